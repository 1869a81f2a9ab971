-- The friend screens: map 1001, where a friend's home stands and rob fights are fought.
insert into maps_maps (id, left_points, right_points, map_file) values
  (1001, '150,420;250,420;350,420;150,320;250,320;350,320;150,220;250,220;350,220', '610,420;710,420;810,420;610,320;710,320;810,320;610,220;710,220;810,220', 'map_forest.jpg');
