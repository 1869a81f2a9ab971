-- The 27 tables of the game data, columns in the order the record classes read them.
-- Rows come after this file (demo data, test fixtures).

create table atkTimes_atkTimes (
  id integer,
  side integer,
  position integer,
  first_atk_delay integer
);

create table bossSays_bossSays (
  id integer,
  scene_xml_id integer,
  speaker_side integer,
  content text,
  speaker_image text,
  name_image text,
  listener_image text
);

create table buffs_buffs (
  id integer,
  name text,
  param_1 integer,
  param_2 integer,
  param_3 integer,
  param_4 integer,
  param_5 integer,
  description text
);

create table dailyMissions_dailyMissions (
  id integer,
  title text,
  description text,
  type integer,
  task_num integer,
  repeated_times integer,
  award_total integer,
  award1_type integer,
  award1_xml_id integer,
  award1_num integer,
  award2_type integer,
  award2_xml_id integer,
  award2_num integer,
  is_init integer,
  title_file text
);

create table equips_equips (
  id integer,
  name text,
  quality integer,
  slot integer,
  hero_lv_limit integer,
  hp_min integer,
  hp_max integer,
  atk_min integer,
  atk_max integer,
  spd_min integer,
  spd_max integer,
  attr_random_arr text,
  get_type_id integer,
  get_info_arr text,
  sell_price integer,
  icon text
);

create table guideFights_guideFights (
  id integer,
  army_id integer,
  position integer,
  hero_id integer,
  atk integer,
  hp integer,
  guide_order integer
);

create table guideSays_guideSays (
  id integer,
  guide_id integer,
  talk_group integer,
  speaker_side integer,
  content text,
  speaker_image text,
  name_image text,
  listener_image text
);

create table heroDecomposes_heroDecomposes (
  id integer,
  hero_star integer,
  need_gold integer,
  decompose_num integer
);

create table heroEvolves_heroEvolves (
  id integer,
  robot_id integer,
  robot_name text,
  need_gold integer,
  item_types integer,
  item1_id integer,
  item1_num integer,
  item2_id integer,
  item2_num integer,
  item3_id integer,
  item3_num integer,
  item4_id integer,
  item4_num integer,
  item5_id integer,
  item5_num integer,
  item6_id integer,
  item6_num integer
);

create table heroExps_heroExps (
  id integer,
  exp_id integer,
  level integer,
  exp integer,
  exp_total integer,
  need_gold integer,
  need_total_gold integer
);

create table heros_heros (
  id integer,
  next_id integer,
  race integer,
  name text,
  hero_role integer,
  star integer,
  level_begin integer,
  level_limit integer,
  evo_state integer,
  item_xml_id integer,
  atk_initial integer,
  atk_grow integer,
  hp_initial integer,
  hp_grow integer,
  spd_initial integer,
  spd_grow integer,
  atk_id integer,
  skill_id integer,
  atk_type integer,
  long_rang_atk_type integer,
  atk_cd integer,
  skill_threshold integer,
  flag_boss integer,
  buff_id integer,
  img_head text,
  img_file text,
  img_atk text,
  img_weapon text,
  exp_id integer,
  sell_id integer,
  buy_gold integer,
  sound_atk_before text,
  sound_atk_after text,
  sound_dead text,
  sound_dubbing text,
  race_desc text,
  description text
);

create table items_items (
  id integer,
  name text,
  type integer,
  sub_type integer,
  robot_id integer,
  star integer,
  race integer,
  compose_num integer,
  compose_gold integer,
  provide_exp integer,
  buy_price integer,
  buy_currency integer,
  sell_currency integer,
  sell_price integer,
  sell_price_max integer,
  drop_scene_ids text,
  icon text,
  description text
);

create table maps_maps (
  id integer,
  left_points text,
  right_points text,
  map_file text
);

create table missions_missions (
  id integer,
  title text,
  description text,
  type integer,
  next_id integer,
  task_num integer,
  is_acc integer,
  award1_type integer,
  award1_xml_id integer,
  award1_num text,
  is_init integer,
  title_file text
);

create table props_props (
  id integer,
  name text,
  type integer,
  unlock_lv integer,
  level integer,
  next_id integer,
  target_obj integer,
  consume_num integer,
  rand_obj text,
  cd integer,
  effect_attack_factor integer,
  effect_control integer,
  effect_gold integer,
  evo_item_id integer,
  evo_item_num integer,
  evo_need_gold integer,
  description text,
  next_desc text,
  img_file text,
  icon_bg text
);

create table sceneNpcs_sceneNpcs (
  id integer,
  scene_id integer,
  round integer,
  position integer,
  npc_hero_id integer,
  npc_hero_lv integer,
  atk integer,
  hp integer,
  spd integer,
  skill_threshold integer
);

create table sceneSays_sceneSays (
  id integer,
  chapter integer,
  stage integer,
  before_after integer,
  speaker_side integer,
  content text,
  speaker_image text,
  name_image text,
  listener_image text
);

create table sceneStarsAwards_sceneStarsAwards (
  id integer,
  chapter integer,
  type integer,
  award_type integer,
  award_xml_id integer,
  award_num integer
);

create table scenes_scenes (
  id integer,
  scene_id integer,
  name text,
  type integer,
  chapter integer,
  stage integer,
  next_scene_id integer,
  open_elite_id integer,
  need_energy integer,
  round_total integer,
  times_max integer,
  sun_drop_id integer,
  item1_category integer,
  item1_id integer,
  item1_prob integer,
  item2_category integer,
  item2_id integer,
  item2_prob integer,
  item3_category integer,
  item3_id integer,
  item3_prob integer,
  item4_category integer,
  item4_id integer,
  item4_prob integer,
  map_id integer,
  bg_file_big text,
  bg_file_small text,
  plist_file text,
  description text
);

create table skills_skills (
  id integer,
  name text,
  target_obj integer,
  target_num integer,
  target_area integer,
  effect_type integer,
  delivery_type integer,
  poison_time integer,
  poison_interval integer,
  damage_factor integer,
  cast_effect text,
  cast_effect_2 text,
  hit_effect text,
  hit_effect_2 text,
  weapon_effect text,
  icon text,
  sound_hero text,
  sound_skill text,
  sound_hit text,
  desc_prefix text,
  desc_suffix text
);

create table sosNpcs_sosNpcs (
  id integer,
  sos_id integer,
  round integer,
  position integer,
  npc_hero_id integer,
  npc_hero_lv integer,
  atk integer,
  hp integer,
  spd integer
);

create table soss_soss (
  id integer,
  sos_id integer,
  name text,
  type integer,
  difficult_lv integer,
  need_user_lv integer,
  need_energy integer,
  round_total integer,
  times_max integer,
  open_cd integer,
  reset_need_lan integer,
  npc_num integer,
  produce_num_min integer,
  produce_num_max integer,
  sun_drop_id integer,
  award_gold integer,
  award_lan_min integer,
  award_lan_max integer,
  award_exp integer,
  drop_id integer,
  map_id integer
);

create table sunDrops_sunDrops (
  id integer,
  first_drop_delay integer,
  next_drop_delay integer,
  drop_num_min integer,
  drop_num_max integer
);

create table systemTipss_systemTipss (
  id integer,
  content text
);

create table userLevels_userLevels (
  id integer,
  level integer,
  exp integer,
  robots_max integer,
  fightq_max integer,
  friends_max integer,
  energy_max integer,
  rob_energy_max integer,
  evolve_max integer,
  props_xml_id integer,
  func_max integer
);

create table vipDescs_vipDescs (
  id integer,
  vip_lv integer,
  value integer,
  description text
);

create table vips_vips (
  id integer,
  vip_lv integer,
  recharge_to_next integer,
  next_lv integer,
  max_wipe_out integer,
  max_buy_gold integer,
  max_buy_energy integer,
  max_buy_rob_energy integer,
  max_buy_robot_fragment integer,
  max_rob_friend integer,
  max_reset_pve_elite integer,
  max_reset_sos integer,
  max_fight_dual_sun integer,
  award_bag_xml_id integer,
  description text
);
