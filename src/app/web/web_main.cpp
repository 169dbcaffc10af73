// The game's main() in the browser: the game with the wall clock, the save in
// localStorage and links in new tabs, handed to the page's loop. The game and
// the page live as long as the page does, so they are never freed.
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "app/recording.h"
#include "app/rooms.h"
#include "app/version.h"
#include "core/game.h"
#include "hub/board_panel.h"
#include "platform/backend/web/browser_links.h"
#include "platform/backend/web/local_storage.h"
#include "platform/backend/web/page_board.h"
#include "platform/backend/web/page_services.h"
#include "platform/backend/web/web_page.h"
#include "play/results.h"

using namespace quillon;

namespace {

Settings page_settings() {
  Settings settings;
  settings.apply_text(page_settings_text());
  return settings;
}

void add_number(std::string& json, const char* name, double value) {
  char text[64];
  if (std::isfinite(value))
    std::snprintf(text, sizeof text, "\"%s\":%.17g", name, value);
  else
    std::snprintf(text, sizeof text, "\"%s\":null", name);
  json += text;
}

// Each field as "name":value and a comma after it.
void add_numbers(std::string& json, std::initializer_list<std::pair<const char*, double>> fields) {
  for (const auto& [name, value] : fields) {
    add_number(json, name, value);
    json += ",";
  }
}

std::string instance_json(const Instance& instance) {
  std::string json = std::string("{\"kind\":\"") + instance.kind_name() + "\",";
  Box box = instance.box();
  add_numbers(json, {{"x", instance.x},
                     {"y", instance.y},
                     {"xstart", instance.xstart},
                     {"ystart", instance.ystart},
                     {"depth", instance.depth},
                     {"left", box.left},
                     {"top", box.top},
                     {"right", box.right},
                     {"bottom", box.bottom}});
  json += std::string("\"visible\":") + (instance.visible ? "true" : "false") + "}";
  return json;
}

std::string state_json(Game& game) {
  const State& state = game.state();
  std::string json;
  add_numbers(json, {{"frame", static_cast<double>(game.engine().frame_count())},
                     {"coins", state.coins},
                     {"energy", state.energy},
                     {"chosen_char", state.chosen_char},
                     {"char2_got", state.char2_got},
                     {"char3_got", state.char3_got},
                     {"sfx", state.sfx},
                     {"bgm", state.bgm},
                     {"owns_save", game.owns_save() ? 1.0 : 0.0},
                     {"pictures_made_on_the_spot", static_cast<double>(game.engine().sprites().made_on_the_spot())},
                     {"sounds_made_on_the_spot", static_cast<double>(game.engine().mixer().made_on_the_spot())}});
  json.pop_back();  // its caller puts the comma
  return json;
}

std::string fingers_json(const Input& input) {
  std::string json = "\"fingers\":[";
  for (int finger = 0; finger < finger_count; ++finger) {
    json += std::string(finger ? "," : "") + "{\"held\":" + (input.held(finger) ? "true," : "false,");
    add_number(json, "x", input.x(finger));
    json += ",";
    add_number(json, "y", input.y(finger));
    json += "}";
  }
  return json + "]";
}

std::string json_text(const std::string& text) {
  std::string json = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') json += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) json += c;
  }
  return json + "\"";
}

std::string json_list(const std::vector<std::string>& lines) {
  std::string json = "[";
  for (size_t i = 0; i < lines.size(); ++i) json += (i ? "," : "") + json_text(lines[i]);
  return json + "]";
}

// What the world board shows, for the browser test: never the secret.
std::string board_json(Game& game) {
  WorldBoard& board = game.board();
  const char* choice = board.choice() == BoardChoice::yes  ? "yes"
                       : board.choice() == BoardChoice::no ? "no"
                                                           : "unasked";
  std::string json = std::string("\"board\":{\"choice\":\"") + choice +
                     "\",\"joined\":" + (board.joined() ? "true" : "false") + ",\"name\":" + json_text(board.name()) +
                     ",\"waiting\":" + std::to_string(board.waiting().size());
  results* shown = game.engine().first<results>();
  json += ",\"results_line\":" + json_text(shown ? shown->board_line() : "");
  board_panel* panel = game.engine().first<board_panel>();
  if (!panel) return json + ",\"panel\":null}";
  return json + ",\"panel\":{\"title\":" + json_text(panel->title()) + ",\"subtitle\":" + json_text(panel->subtitle()) +
         ",\"rows\":" + json_list(panel->rows()) + ",\"own_line\":" + json_text(panel->own_line()) +
         ",\"notes\":" + json_list(panel->notes()) + ",\"name_line\":" + json_text(panel->name_line()) + "}}";
}

// How long each room's refreshes took: the browser test's frame-time figures.
std::string refresh_times_json(const WebPage& page) {
  std::string json = "\"refresh_ms\":{";
  const char* separator = "";
  for (const auto& [scene, times] : page.refresh_times()) {
    json += separator + json_text(scene) + ":{";
    add_number(json, "entering", times.entering_ms);
    json += ",";
    add_number(json, "longest", times.longest_ms);
    json += ",";
    add_number(json, "first_second", times.first_second_ms);
    json += ",";
    add_number(json, "busy", times.refreshes ? times.busy_ms / static_cast<double>(times.refreshes) : 0);
    json += ",";
    add_number(json, "refreshes", static_cast<double>(times.refreshes));
    json += "}";
    separator = ",";
  }
  json += "},\"long_refreshes\":[";
  separator = "";
  for (const WebPage::LongRefresh& refresh : page.long_refreshes()) {
    json += separator + std::string("{\"scene\":") + json_text(refresh.scene) + ",";
    add_numbers(json, {{"frame", static_cast<double>(refresh.frame)},
                       {"frames", refresh.frames},
                       {"ms", refresh.ms},
                       {"frames_ms", refresh.frames_ms},
                       {"present_ms", refresh.present_ms},
                       {"work_ms", refresh.work_ms}});
    json += "\"steps\":[";
    for (size_t i = 0; i < refresh.steps.size(); ++i) {
      json += (i ? ",{\"label\":" : "{\"label\":") + json_text(refresh.steps[i].label) + ",";
      add_number(json, "ms", refresh.steps[i].ms);
      json += "}";
    }
    json += "]}";
    separator = ",";
  }
  json += "],\"longest_steps\":{";
  separator = "";
  for (const auto& [label, ms] : page.longest_steps()) {
    char number[32];
    std::snprintf(number, sizeof number, ":%.3f", ms);
    json += separator + json_text(label) + number;
    separator = ",";
  }
  return json + "}";
}

std::string debug_state_json(Game& game, const WebPage& page) {
  Engine& engine = game.engine();
  std::string json = "{\"room\":\"" + engine.room().name + "\"," + state_json(game) + "," +
                     fingers_json(engine.input()) + "," + refresh_times_json(page) + "," + board_json(game) +
                     ",\"instances\":[";
  const char* separator = "";
  for (const Instance* instance : engine.all()) {
    json += separator + instance_json(*instance);
    separator = ",";
  }
  return json + "]}";
}

}  // namespace

int main() {
  bool storage = LocalStorageSave::available();
  if (!storage) show_unsaved_note(true);

  GameOptions options;
  options.settings = page_settings();
  options.clock = std::make_unique<SystemClock>();
  options.save_backend = std::make_unique<LocalStorageSave>();
  // The board identity and the waiting plays under a key of their own: the save stays numbers only.
  options.board_store = std::make_unique<LocalStorageSave>("quillon-board");
  // The page's world board is on its own address unless the deployment names another.
  std::optional<BoardAddress> board = BoardAddress{};
  if (!options.settings.board_url.empty()) board = parse_board_address(options.settings.board_url);
  if (board) options.board_client = std::make_unique<PageBoard>(*board);
  options.video_count = std::make_unique<LocalStorageSave>(LocalRewardedVideo::count_storage_key);
  options.os = OsKind::web;
  options.rooms = add_game_rooms;
  options.version = game_version();
  options.save_problem = [](const std::string& why) {
    std::fprintf(stderr, "quillon: progress is not being saved: %s\n", why.c_str());
  };
  // Each visit plays differently; replays and tests seed the headless builds themselves.
  options.seed = static_cast<uint64_t>(SystemClock().now() * seconds_per_day * 1000) ^
                 static_cast<uint64_t>(page_milliseconds() * 1000);

  // ?record: the play runs on game time and is offered as a file the desktop binary replays.
  // The world board's answers join it as the game takes them, each on its frame, after the header.
  std::string* recording = nullptr;
  if (page_asks_to_record()) {
    recording = new std::string;
    auto board_lines = [recording](const std::string& text) { *recording += text; };
    *recording = format_replay_header(start_recording(options, std::nullopt, board_lines));
  }

  auto* game = new Game(std::move(options));
  Engine& engine = game->engine();
  // No threads here: the page makes pictures and sounds in slices between frames.
  engine.make_behind_frames(true);
  engine.set_links(std::make_unique<BrowserLinks>(engine.calls()));
  engine.log().set_echo([](const std::string& line) { console_line(line); });

  auto* page = new WebPage(engine);
  // The results open over the play's room: their refreshes are counted apart.
  page->set_scene([&engine]() -> std::string { return engine.exists<results>() ? "results" : engine.room().name; });
  // The note stays while stores fail, and from the start where the probe found no storage
  // until a store goes through after all.
  page->set_after_frames([game, storage, shown = !storage]() mutable {
    SaveStore& save = game->save();
    bool unsaved = !save.problem().empty() || (!storage && save.stores() == 0);
    if (unsaved != shown) show_unsaved_note(unsaved);
    shown = unsaved;
  });
  install_debug_hooks({[game, page] { return debug_state_json(*game, *page); },
                       [game] { return game->save().document().serialize(); },
                       [&engine](const std::string& address) { engine.links().open(address); }});
  if (recording) {
    page->set_on_input([recording, game, recorder = InputRecorder()](int64_t frame, const FrameInput& input) mutable {
      if (frame > 0 && frame % check_every_frames == 0) *recording += check_state(*game).line(frame);
      *recording += recorder.lines(frame, input);
    });
    offer_recording([recording, &engine] { return *recording + InputRecorder::end_line(engine.frame_count()); });
  }
  // Read before the first frame: a tab that took the game over plays from what the other stored.
  game->save().open();
  game->save().close();
  page->start();
  return 0;
}
