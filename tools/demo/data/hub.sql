-- Demo game data of the main hub: the player levels past the demo account's, so each
-- padlocked lineup slot names the level that opens it and the shop's level exists.
insert into userLevels_userLevels (id, level, exp, robots_max, fightq_max, friends_max, energy_max, rob_energy_max, evolve_max, props_xml_id, func_max) values
  (11, 11, 900, 20, 6, 20, 60, 7, 3, 4, 11), (12, 12, 1100, 22, 7, 22, 62, 8, 3, 0, 12),
  (13, 13, 1400, 24, 8, 24, 64, 8, 4, 0, 13);
