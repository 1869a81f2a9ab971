-- Demo game data of the hero screens: the four experience items of the upgrade screen, the
-- next forms of the first two heroes and the curve's levels beyond the fifth.

insert into items_items (id, name, type, sub_type, robot_id, star, race, compose_num, compose_gold, provide_exp, buy_price, buy_currency, sell_currency, sell_price, sell_price_max, drop_scene_ids, icon, description) values
  (20002, '小经验药水', 2, 1, 0, 1, 0, 0, 0, 100, 100, 1, 1, 10, 10, '101001', 'item_2001.png', '提供100点经验'),
  (20005, '中经验药水', 2, 1, 0, 2, 0, 0, 0, 500, 300, 1, 1, 30, 30, '101001,101002', 'item_2001.png', '提供500点经验'),
  (20007, '大经验药水', 2, 1, 0, 3, 0, 0, 0, 1500, 50, 2, 1, 80, 80, '101002', 'item_2001.png', '提供1500点经验'),
  (20010, '超级经验药水', 2, 1, 0, 4, 0, 0, 0, 5000, 100, 2, 1, 200, 200, '101003', 'item_2001.png', '提供5000点经验');

insert into heros_heros (id, next_id, race, name, hero_role, star, level_begin, level_limit, evo_state, item_xml_id, atk_initial, atk_grow, hp_initial, hp_grow, spd_initial, spd_grow, atk_id, skill_id, atk_type, long_rang_atk_type, atk_cd, skill_threshold, flag_boss, buff_id, img_head, img_file, img_atk, img_weapon, exp_id, sell_id, buy_gold, sound_atk_before, sound_atk_after, sound_dead, sound_dubbing, race_desc, description) values
  (11, 0, 1, '剑圣', 1, 4, 1, 40, 2, 2101, 200, 10, 1400, 50, 60, 1, 1, 1, 0, 0, 1500, 3, 0, 0, 'hero_1.png', 'hero_1', '', '', 1, 1, 3000, 'sword.mp3', 'hit_sword.mp3', 'die_man.mp3', 'say_1.mp3', '人族', '近战英雄'),
  (12, 0, 1, '神射手', 2, 4, 1, 40, 2, 2102, 240, 11, 1200, 45, 70, 1, 2, 2, 1, 1, 1700, 3, 0, 0, 'hero_2.png', 'hero_2', '', 'arrow.png', 1, 2, 3200, 'bow.mp3', 'hit_arrow.mp3', 'die_woman.mp3', 'say_2.mp3', '人族', '远程英雄');

insert into heroExps_heroExps (id, exp_id, level, exp, exp_total, need_gold, need_total_gold) values
  (6, 1, 6, 500, 1670, 250, 860), (7, 1, 7, 620, 2290, 300, 1160);
