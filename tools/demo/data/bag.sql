-- Demo game data of the bag: a material bought and sold for gold, and a premium-sale
-- material whose whole stack sells for premium coin.
insert into items_items (id, name, type, sub_type, robot_id, star, race, compose_num, compose_gold, provide_exp, buy_price, buy_currency, sell_currency, sell_price, sell_price_max, drop_scene_ids, icon, description) values
  (2003, '强化石', 2, 1, 0, 1, 0, 0, 0, 0, 150, 1, 1, 30, 30, '101001', 'item_2003.png', '强化装备的材料'),
  (2004, '蓝宝石', 2, 3, 0, 3, 0, 0, 0, 0, 20, 2, 2, 0, 0, '', 'item_2004.png', '可兑换兰钻的宝石');
