-- Demo guide lines for the scripted guides: one conversation per talk of each script (a new
-- talk_group starts the next one). Loaded after login.sql, whose guide lines these follow.

insert into guideSays_guideSays (id, guide_id, talk_group, speaker_side, content, speaker_image, name_image, listener_image) values
  (10, 2, 2, 1, '新英雄到手了！', 'guide_girl.png', 'name_girl.png', ''),
  (11, 3, 1, 1, '把新英雄放进阵容吧。', 'guide_girl.png', 'name_girl.png', ''),
  (12, 4, 1, 2, '去打第一场仗吧！', 'boot_persong', 'name_girl.png', 'guide_girl.png'),
  (13, 4, 2, 1, '选好关卡就出发。', 'guide_girl.png', 'name_girl.png', ''),
  (14, 6, 1, 1, '装备也有属性。', 'guide_girl.png', 'name_girl.png', ''),
  (15, 6, 2, 1, '刷新一下属性试试。', 'guide_girl.png', 'name_girl.png', ''),
  (16, 7, 1, 1, '给英雄穿上装备吧。', 'guide_girl.png', 'name_girl.png', ''),
  (17, 7, 2, 1, '穿好了，去战斗吧。', 'guide_girl.png', 'name_girl.png', ''),
  (18, 8, 1, 1, '道具能帮你打仗。', 'guide_girl.png', 'name_girl.png', ''),
  (19, 9, 1, 1, '去别人家里抢点东西。', 'guide_girl.png', 'name_girl.png', ''),
  (20, 9, 2, 1, '选一个对手。', 'guide_girl.png', 'name_girl.png', ''),
  (21, 10, 1, 1, '每天都可以挑战一次。', 'guide_girl.png', 'name_girl.png', ''),
  (22, 11, 1, 1, '英雄可以升级。', 'guide_girl.png', 'name_girl.png', ''),
  (23, 11, 2, 1, '升到五级了，真棒！', 'guide_girl.png', 'name_girl.png', ''),
  (24, 12, 1, 1, '碎片可以合成英雄。', 'guide_girl.png', 'name_girl.png', ''),
  (25, 13, 1, 1, '英雄可以进化。', 'guide_girl.png', 'name_girl.png', ''),
  (26, 13, 2, 1, '进化成功！', 'guide_girl.png', 'name_girl.png', ''),
  (27, 14, 1, 1, '摆好阵型再出发。', 'guide_girl.png', 'name_girl.png', '');
