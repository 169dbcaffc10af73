/*
 * Runs the hub room from its start: the save file is read into the shared state record, the time
 * that has passed is caught up, and alarms then pace the energy refill, daily gift, power bar and
 * achievement checks. Creation loads everything within one open and close of the file; later,
 * steps arm idle timers and alarms do the ticks. rebuild_record_for_play uses the same full_load,
 * but from a blank record and without catch-ups.
 */
#include "hub/main_screen_manager.h"

#include "art/groups.h"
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
  // Must come before the figure is prefetched: it loads chosen_char, which full_load does not. It
  // needs the save file open.
  return_to_stats_panel();
  // True when the file had a refill running, even if the catch-up has just finished it;
  // refill_tick then decides whether the timer goes on.
  if (full_load(game())) alarm[refill_timer] = 30;
  // The stats screen's figure, made behind the front screen: its first frame would make it on the spot.
  engine().prefetch_pictures({{picture_groups::hub, state().chosen_figure()}});
  alarm[achievement_timer] = 45;
  can_check_achievement_ = false;
  if (state().power_bar_use == 1 && state().power_bar_timer > 0) alarm[power_bar_timer] = 30;
  start_music();
  save().close();
  // What waits for the world board goes out at every hub start.
  board().send_waiting();
  // The marks of open panels are cleared for the new room; rebuild_record_for_play, for one,
  // leaves menu_open at 1.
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

// scroll_set is a one-time request: 1 opens the stats panel through an alarm on the object that
// belongs to the chosen character. It is then cleared in record and file alike, even when no
// opener is found, so the next hub start stays on the front screen unless asked again.
void main_screen_manager::return_to_stats_panel() {
  State& s = state();
  save_key::scroll_set.load(save(), s);
  save_key::chosen_char.load(save(), s);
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
  save_key::scroll_set.write(save(), 0);
}

void rebuild_record_for_play(Game& game) {
  State& s = game.state();
  SaveStore& file = game.save();
  // Whatever was not written to the file is lost here, so it must be saved before. The two keys
  // below are loaded by hand because full_load leaves them out.
  s = State();
  file.open();
  save_key::scroll_set.load(file, s);
  save_key::chosen_char.load(file, s);
  full_load(game, CatchUp::skip);
  // A play is launched from the selector, which stays open to the record until the hub starts again.
  s.menu_open = 1;
  file.close();
}

bool full_load(Game& game, CatchUp catch_up) {
  State& s = game.state();
  SaveStore& file = game.save();
  double now = game.engine().clock().now();
  auto load = [&](const SaveKey& key) { key.load(file, s); };
  auto load_all = [&](std::span<const SaveKey> keys) {
    for (const SaveKey& key : keys) load(key);
  };

  for (const SaveKey& key : {save_key::daily_gift_day, save_key::daily_time, save_key::daily_hours,
                             save_key::daily_minutes, save_key::daily_seconds})
    load(key);
  s.daily_gift_open = 0;
  if (catch_up == CatchUp::run) calculate_time_difference(s, file, now);

  for (const SaveKey& key : {save_key::energy_filling, save_key::energy_seconds, save_key::energy_date}) load(key);
  bool refilling = s.energy_filling == 1;
  // The catch-up runs before energy is loaded further down, so the record ends with the energy the
  // file holds afterwards, not with a value left in s.
  if (refilling && catch_up == CatchUp::run) energy_catch_up(s, file, now);

  load_all(save_key::all_grade_counters());
  load_all(save_key::all_global_grades());

  for (const SaveKey& key : {save_key::coins, save_key::energy, save_key::char2_got, save_key::char3_got}) load(key);

  load_all(save_key::minigame_allowances);
  load_all(save_key::body_states);
  load_all(save_key::weights);

  load_all(save_key::achievements);

  // Needs the achievements loaded just above. The counters behind 11 and 12 are read only while
  // those are unearned; otherwise the record keeps what it had.
  if (s.achieves[11] == 0) {
    load(save_key::ace_row);
    load(save_key::ace_grade);
  }
  if (s.achieves[12] == 0) load(save_key::juice_games);

  load_all(save_key::owned_items);
  for (const SaveKey& key :
       {save_key::head_band_use, save_key::pro_gear_use, save_key::power_bar_use, save_key::power_bar_timer})
    load(key);

  load(save_key::bought_energy_drinks);
  load(save_key::rope_best);
  for (int m = 0; m < 3; ++m) {
    load(save_key::best_time_seconds[m]);
    load(save_key::best_time_fractions[m]);
  }
  load(save_key::sfx);
  load(save_key::bgm);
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
    // Armed only when idle (below 0); setting 30 in every step would keep the alarm from ever
    // running out.
    if (alarm[refill_timer] < 0) alarm[refill_timer] = 30;
    start_refill(s, save());
  }
  if (daily_counting(s) && alarm[daily_timer] < 0) alarm[daily_timer] = 30;
  // The alarm only raises the flag; the step does the work and rearms, so checks come about 60
  // frames apart, the first after 45.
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
      // Each tick returns whether its clock goes on, and only then is its alarm set again.
      // Watchers of the power bar are found by interface, whatever their kind.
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
  save().open();
  state().coins = save_key::coins.write(save(), state().coins + amount);
  save().close();
}

void main_screen_manager::on_draw() {
  SpriteId picture = sprite_named("hub_background");
  if (picture != no_sprite) renderer().draw_sprite(engine().sprites().get(picture), 0, 0, 0);
}

}  // namespace quillon
