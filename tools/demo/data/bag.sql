-- Demo game data of the bag: a material bought and sold for gold, a premium-sale material
-- whose whole stack sells for premium coin, and the archer's fragments, of which the demo
-- player holds enough to compose him.
insert into items_items (id, name, type, sub_type, robot_id, star, race, compose_num, compose_gold, provide_exp, buy_price, buy_currency, sell_currency, sell_price, sell_price_max, drop_scene_ids, icon, description) values
  (2003, '强化石', 2, 1, 0, 1, 0, 0, 0, 0, 150, 1, 1, 30, 30, '101001', 'item_2003.png', '强化装备的材料'),
  (2004, '蓝宝石', 2, 3, 0, 3, 0, 0, 0, 0, 20, 2, 2, 0, 0, '', 'item_2004.png', '可兑换兰钻的宝石'),
  (2102, '弓手碎片', 1, 0, 2, 3, 1, 10, 1000, 0, 0, 0, 4, 10, 10, '101003', 'hero_2.png', '集齐可召唤弓手');
