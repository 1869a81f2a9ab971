-- Demo game data: a few rows per table, enough for the screens the demo walks through.
-- Loaded after tools/wzdb/schema.sql. Rows are in ascending id and level order, as the
-- screens expect of condition queries.

insert into atkTimes_atkTimes (id, side, position, first_atk_delay) values
  (1, 1, 1, 800), (2, 1, 2, 1000), (3, 1, 3, 1200), (4, 1, 4, 900), (5, 1, 5, 1100),
  (6, 2, 1, 850), (7, 2, 2, 1050), (8, 2, 3, 1250), (9, 2, 7, 700);

insert into bossSays_bossSays (id, scene_xml_id, speaker_side, content, speaker_image, name_image, listener_image) values
  (1, 101003, 2, '你们走不出这片森林。', 'talk_boss.png', 'name_boss.png', 'talk_hero.png'),
  (2, 101003, 1, '那就试试看！', 'talk_hero.png', 'name_hero.png', 'talk_boss.png');

insert into buffs_buffs (id, name, param_1, param_2, param_3, param_4, param_5, description) values
  (1, '迅捷', 10, 0, 0, 0, 0, '速度提升'),
  (2, '坚韧', 0, 15, 0, 0, 0, '生命提升');

insert into dailyMissions_dailyMissions (id, title, description, type, task_num, repeated_times, award_total, award1_type, award1_xml_id, award1_num, award2_type, award2_xml_id, award2_num, is_init, title_file) values
  (1, '每日征战', '完成3次关卡战斗', 1, 3, 1, 1, 4, 0, 500, 0, 0, 0, 1, 'daily_fight.png'),
  (2, '每日升级', '升级英雄1次', 2, 1, 1, 2, 4, 0, 300, 5, 0, 10, 1, 'daily_upgrade.png');

insert into equips_equips (id, name, quality, slot, hero_lv_limit, hp_min, hp_max, atk_min, atk_max, spd_min, spd_max, attr_random_arr, get_type_id, get_info_arr, sell_price, icon) values
  (1001, '铁剑', 1, 1, 1, 0, 0, 10, 20, 0, 0, '1,2', 1, '101001', 100, 'weapon_1001.png'),
  (1002, '皮甲', 1, 2, 1, 50, 80, 0, 0, 0, 0, '1,2', 1, '101002', 120, 'weapon_1002.png'),
  (1003, '疾风靴', 2, 3, 5, 0, 0, 0, 0, 5, 10, '2,3', 1, '101003', 200, 'weapon_1003.png');

insert into guideFights_guideFights (id, army_id, position, hero_id, atk, hp, guide_order) values
  (1, 1, 2, 1, 120, 900, 1), (2, 1, 5, 2, 150, 800, 2), (3, 1, 8, 3, 100, 1000, 3),
  (4, 2, 2, 4, 90, 700, 1), (5, 2, 5, 4, 90, 700, 2), (6, 2, 8, 4, 90, 700, 3);

insert into guideSays_guideSays (id, guide_id, talk_group, speaker_side, content, speaker_image, name_image, listener_image) values
  (1, 1, 1, 1, '欢迎来到战场！', 'guide_girl.png', 'name_girl.png', ''),
  (2, 1, 1, 2, '点击技能图标释放技能。', 'guide_girl.png', 'name_girl.png', ''),
  (3, 2, 1, 1, '去主城看看吧。', 'guide_girl.png', 'name_girl.png', '');

insert into heroDecomposes_heroDecomposes (id, hero_star, need_gold, decompose_num) values
  (1, 1, 100, 1), (2, 2, 300, 3), (3, 3, 800, 6);

insert into heroEvolves_heroEvolves (id, robot_id, robot_name, need_gold, item_types, item1_id, item1_num, item2_id, item2_num) values
  (1, 1, '剑士', 1000, 2, 2001, 3, 2002, 1),
  (2, 2, '弓手', 1200, 1, 2001, 5, 0, 0);

insert into heroExps_heroExps (id, exp_id, level, exp, exp_total, need_gold, need_total_gold) values
  (1, 1, 1, 100, 100, 50, 50), (2, 1, 2, 150, 250, 80, 130), (3, 1, 3, 220, 470, 120, 250),
  (4, 1, 4, 300, 770, 160, 410), (5, 1, 5, 400, 1170, 200, 610);

insert into heros_heros (id, next_id, race, name, hero_role, star, level_begin, level_limit, evo_state, item_xml_id, atk_initial, atk_grow, hp_initial, hp_grow, spd_initial, spd_grow, atk_id, skill_id, atk_type, long_rang_atk_type, atk_cd, skill_threshold, flag_boss, buff_id, img_head, img_file, img_atk, img_weapon, exp_id, sell_id, buy_gold, sound_atk_before, sound_atk_after, sound_dead, sound_dubbing, race_desc, description) values
  (1, 11, 1, '剑士', 1, 3, 1, 30, 1, 2101, 120, 8, 900, 40, 50, 1, 1, 1, 0, 0, 1500, 3, 0, 0, 'hero_1.png', 'hero_1', 'hero_1', '', 1, 1, 1000, 'sword.mp3', 'hit_sword.mp3', 'die_man.mp3', 'say_1.mp3', '人族', '近战英雄'),
  (2, 12, 1, '弓手', 2, 3, 1, 30, 1, 2102, 150, 9, 800, 35, 60, 1, 2, 2, 1, 1, 1700, 3, 0, 0, 'hero_2.png', 'hero_2', 'hero_2', 'arrow.png', 1, 2, 1200, 'bow.mp3', 'hit_arrow.mp3', 'die_woman.mp3', 'say_2.mp3', '人族', '远程英雄'),
  (3, 13, 3, '法师', 3, 4, 1, 40, 1, 2103, 100, 10, 1000, 45, 40, 1, 3, 3, 1, 3, 1900, 2, 0, 1, 'hero_3.png', 'hero_3', 'hero_3', 'beam.png', 1, 3, 2000, 'magic.mp3', 'hit_magic.mp3', 'die_man.mp3', 'say_3.mp3', '神族', '治疗英雄'),
  (4, 0, 2, '小妖', 1, 1, 1, 20, 1, 0, 90, 5, 700, 30, 45, 1, 4, 1, 0, 0, 1600, 4, 0, 0, 'npc_4.png', 'npc_4', 'npc_4', '', 1, 0, 0, 'claw.mp3', 'hit_claw.mp3', 'die_monster.mp3', '', '妖族', '森林里的小妖'),
  (5, 0, 2, '妖王', 4, 5, 1, 50, 1, 0, 300, 20, 5000, 200, 30, 1, 5, 1, 0, 0, 2000, 2, -1, 2, 'npc_5.png', 'npc_5', 'npc_5', '', 1, 0, 0, 'roar.mp3', 'hit_claw.mp3', 'die_monster.mp3', '', '妖族', '森林之王');

insert into items_items (id, name, type, sub_type, robot_id, star, race, compose_num, compose_gold, provide_exp, buy_price, buy_currency, sell_currency, sell_price, sell_price_max, drop_scene_ids, icon, description) values
  (2001, '经验药水', 2, 1, 0, 1, 0, 0, 0, 200, 100, 4, 4, 20, 20, '101001,101002', 'item_2001.png', '提供英雄经验'),
  (2002, '进化石', 2, 2, 0, 2, 0, 0, 0, 0, 500, 5, 4, 50, 50, '101003', 'item_2002.png', '英雄进化材料'),
  (2101, '剑士碎片', 1, 0, 1, 3, 1, 20, 1000, 0, 0, 0, 4, 10, 10, '101002', 'hero_1.png', '集齐可召唤剑士');

insert into maps_maps (id, left_points, right_points, map_file) values
  (10101, '150,420;250,420;350,420;150,320;250,320;350,320;150,220;250,220;350,220', '610,420;710,420;810,420;610,320;710,320;810,320;610,220;710,220;810,220', 'map_forest.jpg'),
  (10109, '150,420;250,420;350,420;150,320;250,320;350,320;150,220;250,220;350,220', '610,420;710,420;810,420;610,320;710,320;810,320;610,220;710,220;810,220', 'map_guide.jpg');

insert into missions_missions (id, title, description, type, next_id, task_num, is_acc, award1_type, award1_xml_id, award1_num, is_init, title_file) values
  (1, '初出茅庐', '通关第1章第1关', 1, 2, 1, 0, 4, 0, '1000', 1, 'mission_1.png'),
  (2, '小有名气', '通关第1章第3关', 1, 0, 1, 0, 5, 0, '20', 0, 'mission_2.png');

insert into props_props (id, name, type, unlock_lv, level, next_id, target_obj, consume_num, rand_obj, cd, effect_attack_factor, effect_control, effect_gold, evo_item_id, evo_item_num, evo_need_gold, description, next_desc, img_file, icon_bg) values
  (1, '猫爪', 1, 1, 1, 0, 2, 3, '', 8000, 15000, 0, 0, 0, 0, 0, '对敌人造成伤害', '', 'prop_cat.png', 'prop_bg.png'),
  (2, '绵羊', 2, 3, 1, 0, 2, 4, '', 12000, 0, 3000, 0, 0, 0, 0, '让敌人睡着', '', 'prop_sheep.png', 'prop_bg.png'),
  (3, '血瓶', 3, 1, 1, 0, 1, 2, '', 6000, 5000, 0, 0, 0, 0, 0, '治疗己方', '', 'prop_blood.png', 'prop_bg.png'),
  (4, '口哨', 4, 5, 1, 0, 2, 5, '1,2', 15000, 10000, 0, 0, 0, 0, 0, '召唤援军', '', 'prop_whistle.png', 'prop_bg.png');

insert into sceneNpcs_sceneNpcs (id, scene_id, round, position, npc_hero_id, npc_hero_lv, atk, hp, spd, skill_threshold) values
  (1, 1001, 1, 2, 4, 1, 60, 500, 40, 4), (2, 1001, 1, 5, 4, 1, 60, 500, 40, 4),
  (3, 1002, 1, 5, 4, 2, 80, 650, 45, 4), (4, 1003, 1, 5, 4, 3, 90, 700, 45, 4),
  (5, 1003, 2, 7, 5, 5, 200, 3000, 30, 2);

insert into sceneSays_sceneSays (id, chapter, stage, before_after, speaker_side, content, speaker_image, name_image, listener_image) values
  (1, 1, 1, 1, 1, '前面就是森林了。', 'talk_hero.png', 'name_hero.png', ''),
  (2, 1, 1, 2, 1, '森林安全了。', 'talk_hero.png', 'name_hero.png', '');

insert into sceneStarsAwards_sceneStarsAwards (id, chapter, type, award_type, award_xml_id, award_num) values
  (1, 1, 1, 4, 0, 2000), (2, 1, 2, 5, 0, 50);

insert into scenes_scenes (id, scene_id, name, type, chapter, stage, next_scene_id, open_elite_id, need_energy, round_total, times_max, sun_drop_id, map_id, bg_file_big, bg_file_small, plist_file, description) values
  (101001, 1001, '森林入口', 1, 1, 1, 101002, 0, 5, 1, 99, 1, 10101, 'stage_big_1.jpg', 'stage_small_1.png', 'stage/stage.plist', '森林的入口'),
  (101002, 1002, '林间小路', 1, 1, 2, 101003, 0, 5, 1, 99, 1, 10101, 'stage_big_2.jpg', 'stage_small_2.png', 'stage/stage.plist', '幽暗的小路'),
  (101003, 1003, '妖王巢穴', 1, 1, 3, 0, 201001, 6, 2, 99, 2, 10101, 'stage_big_3.jpg', 'stage_small_3.png', 'stage/stage.plist', '妖王的巢穴');

insert into skills_skills (id, name, target_obj, target_num, target_area, effect_type, delivery_type, poison_time, poison_interval, damage_factor, cast_effect, cast_effect_2, hit_effect, hit_effect_2, weapon_effect, icon, sound_hero, sound_skill, sound_hit, desc_prefix, desc_suffix) values
  (1, '旋风斩', 2, 0, 1, 1, 1, 0, 0, 15000, 'whirl', '', 'hit_whirl', '', '', 'skill_1.png', 'voice_1.mp3', 'whirl.mp3', 'hit_1.mp3', '对一排敌人造成', '伤害'),
  (2, '穿云箭', 2, 2, 7, 1, 2, 0, 0, 18000, 'arrow_cast', '', 'hit_arrow', '', 'arrow_fly', 'skill_2.png', 'voice_2.mp3', 'arrow.mp3', 'hit_2.mp3', '对最近的敌人造成', '伤害'),
  (3, '治愈术', 1, 3, 8, 2, 1, 0, 0, 8000, 'heal_cast', '', 'heal_hit', '', '', 'skill_3.png', 'voice_3.mp3', 'heal.mp3', 'heal_hit.mp3', '治疗生命最低的', '名队友'),
  (4, '撕咬', 2, 1, 7, 3, 1, 3000, 1000, 12000, 'bite', '', 'hit_bite', '', '', 'skill_4.png', '', 'bite.mp3', 'hit_4.mp3', '', ''),
  (5, '怒吼', 2, 0, 4, 1, 4, 0, 0, 20000, 'roar', '', 'hit_roar', '', 'roar_beam', 'skill_5.png', '', 'roar.mp3', 'hit_5.mp3', '', '');

insert into sosNpcs_sosNpcs (id, sos_id, round, position, npc_hero_id, npc_hero_lv, atk, hp, spd) values
  (1, 1, 1, 5, 4, 5, 120, 900, 45), (2, 1, 1, 8, 4, 5, 120, 900, 45);

insert into soss_soss (id, sos_id, name, type, difficult_lv, need_user_lv, need_energy, round_total, times_max, open_cd, reset_need_lan, npc_num, produce_num_min, produce_num_max, sun_drop_id, award_gold, award_lan_min, award_lan_max, award_exp, drop_id, map_id) values
  (1, 1, '金币挑战', 1, 1, 5, 5, 1, 3, 600, 10, 2, 1, 3, 1, 1000, 0, 0, 50, 0, 10101);

insert into sunDrops_sunDrops (id, first_drop_delay, next_drop_delay, drop_num_min, drop_num_max) values
  (1, 2000, 5000, 1, 2), (2, 1500, 4000, 1, 3);

insert into systemTipss_systemTipss (id, content) values
  (1, '升级英雄可以提升战斗力。'), (2, '每天记得签到领奖励。'), (3, '好友可以在战斗中助阵。');

insert into userLevels_userLevels (id, level, exp, robots_max, fightq_max, friends_max, energy_max, rob_energy_max, evolve_max, props_xml_id, func_max) values
  (1, 1, 100, 10, 3, 10, 50, 5, 1, 1, 1), (2, 2, 200, 12, 3, 12, 52, 5, 1, 1, 2),
  (3, 3, 350, 14, 4, 14, 54, 6, 2, 3, 3), (4, 4, 500, 16, 4, 16, 56, 6, 2, 3, 4),
  (5, 5, 700, 18, 5, 18, 58, 7, 3, 4, 5), (6, 6, 720, 18, 5, 18, 58, 7, 3, 4, 6),
  (7, 7, 740, 18, 5, 18, 58, 7, 3, 4, 7), (8, 8, 760, 18, 5, 18, 58, 7, 3, 4, 8),
  (9, 9, 780, 18, 5, 18, 58, 7, 3, 4, 9), (10, 10, 800, 18, 5, 18, 58, 7, 3, 4, 10);

insert into vipDescs_vipDescs (id, vip_lv, value, description) values
  (1, 1, 10, '每日可购买金币10次'), (2, 2, 20, '每日可购买金币20次');

insert into vips_vips (id, vip_lv, recharge_to_next, next_lv, max_wipe_out, max_buy_gold, max_buy_energy, max_buy_rob_energy, max_buy_robot_fragment, max_rob_friend, max_reset_pve_elite, max_reset_sos, max_fight_dual_sun, award_bag_xml_id, description) values
  (1, 0, 100, 1, 0, 5, 2, 2, 1, 3, 0, 0, 0, 0, '普通玩家'),
  (2, 1, 500, 2, 10, 10, 4, 4, 2, 5, 1, 1, 1, 2001, 'VIP1');
