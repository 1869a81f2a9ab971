-- Demo game data of the skills screen's prop cards: a fire ball of two levels, the first
-- upgraded with two experience potions (item 2001) and 800 gold.

insert into props_props (id, name, type, unlock_lv, level, next_id, target_obj, consume_num, rand_obj, cd, effect_attack_factor, effect_control, effect_gold, evo_item_id, evo_item_num, evo_need_gold, description, next_desc, img_file, icon_bg) values
  (5101, '火球', 1, 1, 1, 5102, 2, 3, '', 8000, 15000, 0, 0, 2001, 2, 800, '对敌人造成伤害\n火焰灼烧', '伤害提高到180%', 'prop_cat.png', 'prop_bg.png'),
  (5102, '火球', 1, 1, 2, 0, 2, 3, '', 8000, 18000, 0, 0, 0, 0, 0, '对敌人造成更多伤害', '', 'prop_cat.png', 'prop_bg.png');
