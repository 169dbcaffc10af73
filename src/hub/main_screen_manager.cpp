#include "hub/main_screen_manager.h"

#include "core/clocks.h"
#include "core/number_text.h"
#include "core/save_keys.h"
#include "core/start_up.h"
#include "hub/front_screen.h"
#include "hub/reward_panels.h"

namespace quillon {

namespace {

RewardHooks hooks;

}  // namespace

void set_reward_hooks(const RewardHooks& given) { hooks = given; }
const RewardHooks& reward_hooks() { return hooks; }

void main_screen_manager::on_create() {
  depth = 10000;
  engine().back_to_own_clock();
  save().open();
  ads_at_start();
  return_to_stats_panel();
  if (full_load(game())) alarm[refill_timer] = 30;
  alarm[achievement_timer] = 45;
  can_check_achievement_ = false;
  if (state().power_bar_use == 1 && state().power_bar_timer > 0) alarm[power_bar_timer] = 30;
  start_music();
  save().close();
  // What waits for the world board goes out at every hub start.
  board().send_waiting();
  State& s = state();
  s.settings_open = 0;
  s.menu_open = 0;
  s.minigame_popup_surface = -1;
  s.achiev_surface = -1;
}

void main_screen_manager::ads_at_start() {
  if (engine().os() != OsKind::android) return;
  const Settings& config = settings();
  engine().video().init(config.video_app_id, config.video_interstitial_zone, config.video_reward_zone);
  AdService& ads = engine().ads();
  ads.show_interstitial();
  ads.load_interstitial();
  ads.add_banner(config.ad_banner_unit, 1);
  double banner_height = ads.banner_height();
  ads.move_banner(room_width / 3.0, room_height - banner_height);
}

void main_screen_manager::return_to_stats_panel() {
  State& s = state();
  s.scroll_set = save().read("scroll", "set", 0);
  s.chosen_char = save().read("scroll", "char", 0);
  if (s.scroll_set != 1) return;
  Instance* opener = nullptr;
  switch (s.chosen()) {
    case 0:
      opener = engine().first<play_button>();
      break;
    case 1:
      opener = engine().first<idle_man>();
      break;
    default:
      opener = engine().first<idle_man2>();
      break;
  }
  if (opener) opener->alarm[open_stats_timer] = 2;
  s.scroll_set = 0;
  save().write("scroll", "set", 0);
}

void rebuild_record_for_play(Game& game) {
  State& s = game.state();
  SaveStore& file = game.save();
  s = State();
  file.open();
  s.scroll_set = file.read("scroll", "set", 0);
  s.chosen_char = file.read("scroll", "char", 0);
  full_load(game, CatchUp::skip);
  // A play is launched from the selector, which stays open to the record until the hub starts again.
  s.menu_open = 1;
  file.close();
}

bool full_load(Game& game, CatchUp catch_up) {
  State& s = game.state();
  SaveStore& file = game.save();
  double now = game.engine().clock().now();

  s.daily_gift_day = file.read("daily", "day", -1);
  s.daily_time = file.read("daily", "time", 0);
  s.daily_hours = file.read("daily", "hours", 0);
  s.daily_minutes = file.read("daily", "minutes", 0);
  s.daily_seconds = file.read("daily", "seconds", 0);
  s.daily_gift_open = 0;
  if (catch_up == CatchUp::run) calculate_time_difference(s, file, now);

  s.energy_filling = file.read("energy", "filling", 0);
  s.energy_seconds = file.read("energy", "seconds", 0);
  s.energy_date = file.read("energy", "date", 0);
  bool refilling = s.energy_filling == 1;
  if (refilling && catch_up == CatchUp::run) energy_catch_up(s, file, now);

  for (int m = 0; m < minigame_count; ++m)
    for (int g = 0; g < grade_count; ++g) s.grade_counters[m][g] = file.read(grade_sections[g], minigame_key(m), 0);
  for (int c = 0; c < character_count; ++c)
    for (int m = 0; m < minigame_count; ++m)
      s.char_global_grade[c][m] = file.read(global_grade_section(c), minigame_key(m), no_grade);

  s.coins = file.read("sec1", "coins", 0);
  s.energy = file.read("sec1", "energy", max_energy);
  s.char2_got = file.read("sec1", "char2", 0);
  s.char3_got = file.read("sec1", "char3", 0);

  static const double start_weights[character_count] = {300, 400, 400};
  for (int c = 0; c < character_count; ++c) s.minigame_allowance_of(c) = file.read("minigame_size", minigame_key(c), 1);
  for (int c = 0; c < character_count; ++c) s.body_state_of(c) = file.read("state", state_key(c), 0);
  for (int c = 0; c < character_count; ++c) s.weight_of(c) = file.read("weight", minigame_key(c), start_weights[c]);

  for (int a = 0; a < achievement_count; ++a) s.achieves[a] = file.read("achievements", achievement_key(a), 0);

  if (s.achieves[11] == 0) {
    s.ace_row = file.read("ace", "row", 0);
    s.ace_grade = file.read("ace", "grade", 0);
  }
  if (s.achieves[12] == 0) s.juice_games = file.read("juice", "games", 0);

  double* owned[item_count] = {&s.head_band, &s.pro_gear, &s.power_bar, &s.vip_pass, &s.energy_drink};
  for (int i = 0; i < item_count; ++i) *owned[i] = file.read("items", item_keys[i], 0);
  s.head_band_use = file.read("using", "headband", 0);
  s.pro_gear_use = file.read("using", "progear", 0);
  s.power_bar_use = file.read("powerbar", "use", 0);
  s.power_bar_timer = file.read("powerbar", "time", 0);

  s.bought_energy_drinks = file.read("bought", "energy_drink", 0);
  s.rope_best = file.read("best", "0", 0);
  s.step_best = file.read("best", "4", 0);
  s.dumbbell_best = file.read("best", "5", 0);
  double* seconds[3] = {&s.barbell_best_seconds, &s.balance_best_seconds, &s.bag_best_seconds};
  double* fractions[3] = {&s.barbell_best_milliseconds, &s.balance_best_milliseconds, &s.bag_best_milliseconds};
  for (int m = 1; m <= 3; ++m) {
    *seconds[m - 1] = file.read("best_time_seconds", best_time_key(m), 0);
    *fractions[m - 1] = file.read("best_time_milliseconds", best_time_key(m), 0);
  }
  s.sfx = file.read("options", "sfx", 1);
  s.bgm = file.read("options", "bgm", 1);
  return refilling;
}

void main_screen_manager::start_music() {
  if (state().bgm != 1) return;
  SoundPlayer& sound = engine().sound();
  if (!sound.is_playing("music_title"))
    sound.play("music_title", true);
  else if (sound.is_paused("music_title"))
    sound.resume("music_title");
}

void main_screen_manager::on_step() {
  State& s = state();
  if (refill_should_run(s)) {
    if (alarm[refill_timer] < 0) alarm[refill_timer] = 30;
    start_refill(s, save());
  }
  if (daily_counting(s) && alarm[daily_timer] < 0) alarm[daily_timer] = 30;
  if (can_check_achievement_) {
    if (reward_hooks().achievement_checker) reward_hooks().achievement_checker(game());
    alarm[achievement_timer] = 60;
    can_check_achievement_ = false;
  }
}

void main_screen_manager::on_alarm(int timer) {
  State& s = state();
  double now = engine().clock().now();
  switch (timer) {
    case power_bar_timer:
      if (power_bar_tick(s, save()))
        alarm[power_bar_timer] = 30;
      else
        for (Instance* instance : engine().all())
          if (auto* watcher = dynamic_cast<PowerBarWatcher*>(instance)) watcher->power_bar_ran_out();
      break;
    case refill_timer:
      if (refill_tick(s, save(), now)) alarm[refill_timer] = 30;
      break;
    case daily_timer:
      if (daily_tick(s, save(), now)) alarm[daily_timer] = 30;
      break;
    case achievement_timer:
      can_check_achievement_ = true;
      break;
    default:
      break;
  }
}

void main_screen_manager::on_async(const AsyncEvent& event) {
  if (event.type != "social") return;
  DebugLog& log = engine().log();
  log.line("Async social event received");
  if (event.number("id", -1) != 101) {
    log.line("Non-101 social async action returned. Nothing awarded.");
    return;
  }
  std::string name = event.text("currname");
  double amount = event.number("curramount", 0);
  log.line("awarded " + number_text(amount) + " " + name);
  state().coins += amount;
  save().open();
  save().write("sec1", "coins", state().coins);
  save().close();
}

void main_screen_manager::on_draw() {
  SpriteId picture = sprite_named("hub_background");
  if (picture != no_sprite) renderer().draw_sprite(engine().sprites().get(picture), 0, 0, 0);
}

}  // namespace quillon
