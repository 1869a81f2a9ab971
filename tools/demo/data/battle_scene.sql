-- Demo game data of the battle scene: the tutorial fight's four props and the guide lines of
-- its later steps (guide 1's lines 3 to 5, one conversation each). Loaded after login.sql.

insert into props_props (id, name, type, unlock_lv, level, next_id, target_obj, consume_num, rand_obj, cd, effect_attack_factor, effect_control, effect_gold, evo_item_id, evo_item_num, evo_need_gold, description, next_desc, img_file, icon_bg) values
  (1210, '猫爪', 1, 1, 1, 0, 2, 3, '', 8000, 15000, 0, 0, 0, 0, 0, '对敌人造成伤害', '', 'prop_cat.png', 'prop_bg.png'),
  (2210, '绵羊', 2, 1, 1, 0, 2, 4, '', 12000, 0, 3000, 0, 0, 0, 0, '让敌人睡着', '', 'prop_sheep.png', 'prop_bg.png'),
  (3110, '血瓶', 3, 1, 1, 0, 1, 2, '', 6000, 5000, 0, 0, 0, 0, 0, '治疗己方', '', 'prop_treat.png', 'prop_bg.png'),
  (4210, '口哨', 4, 1, 1, 0, 2, 5, '1,2', 15000, 10000, 0, 0, 0, 0, 0, '召唤援军', '', 'prop_whistle.png', 'prop_bg.png');

insert into guideSays_guideSays (id, guide_id, talk_group, speaker_side, content, speaker_image, name_image, listener_image) values
  (101, 1, 2, 1, '点击太阳收集阳光。', 'guide_girl.png', 'name_girl.png', ''),
  (102, 1, 3, 1, '敌人太强了，用道具吧！', 'guide_girl.png', 'name_girl.png', ''),
  (103, 1, 4, 2, '我们会变得更强的！', 'boot_persong', 'name_girl.png', 'guide_girl.png');
