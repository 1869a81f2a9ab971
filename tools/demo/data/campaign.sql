-- The campaign: the elite stages of chapter 1, whose list opens once every normal stage has
-- three stars.
insert into scenes_scenes (id, scene_id, name, type, chapter, stage, next_scene_id, open_elite_id, need_energy, round_total, times_max, sun_drop_id, item1_category, item1_id, map_id, bg_file_big, bg_file_small, plist_file, description) values
  (201001, 2001, '森林入口', 2, 1, 1, 201002, 0, 10, 1, 3, 1, 1, 2101, 10101, 'stage_big_1.jpg', 'stage_small_1.png', 'stage/stage.plist', '精英：森林的入口'),
  (201002, 2002, '林间小路', 2, 1, 2, 201003, 0, 10, 1, 3, 1, 2, 2002, 10101, 'stage_big_2.jpg', 'stage_small_2.png', 'stage/stage.plist', '精英：幽暗的小路'),
  (201003, 2003, '妖王巢穴', 2, 1, 3, 0, 0, 12, 2, 3, 2, 2, 2001, 10101, 'stage_big_3.jpg', 'stage_small_3.png', 'stage/stage.plist', '精英：妖王的巢穴');
