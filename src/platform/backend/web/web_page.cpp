#include "platform/backend/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <utility>

#include "platform/backend/headless/headless.h"
#include "platform/backend/web/warm_up.h"

namespace quillon {

namespace {

constexpr const char* canvas_selector = "#canvas";
constexpr long mouse_identifier = -1;  // browsers number touches from 0
constexpr int audio_block_frames = 2048;
constexpr int bar_period = 10;  // game frames between two looks at the frame's edges
// What a refresh may take, its frames and the pictures and sounds made after
// them: a step that would not end in time waits for a refresh without a frame.
constexpr double refresh_budget_ms = 10;

WebPage* the_page = nullptr;  // for the audio callback, which only JavaScript calls

// html5.h hands over whole CSS pixels only, and on a phone one CSS pixel is more
// than one room pixel. This listener runs before every other (window, capture)
// and keeps the exact position of every touch and of the mouse.
// clang-format off
EM_JS(void, keep_precise_points, (), {
  var points = Module.quillonPoints = {};
  var keepTouches = function(event) {
    for (var i = 0; i < event.changedTouches.length; ++i) {
      var touch = event.changedTouches[i];
      points["t" + touch.identifier] = [touch.clientX, touch.clientY];
    }
  };
  // Mouse events carry whole pixels in some browsers; the pointer events before them do not.
  var keepMouse = function(event) {
    if (!event.pointerType || event.pointerType === "mouse") points.mouse = [event.clientX, event.clientY];
  };
  var options = {capture: true, passive: true};
  ["touchstart", "touchmove", "touchend", "touchcancel"].forEach(function(name) {
    window.addEventListener(name, keepTouches, options);
  });
  var mouseEvents = window.PointerEvent ? ["pointerdown", "pointermove", "pointerup"] : ["mousedown", "mousemove", "mouseup"];
  mouseEvents.forEach(function(name) { window.addEventListener(name, keepMouse, options); });
});
// clang-format on

// Overwrites xy with the exact position, when known; a touch that ended is forgotten.
// clang-format off
EM_JS(void, precise_point, (long identifier, int ended, double* xy), {
  var name = identifier < 0 ? "mouse" : "t" + identifier;
  var point = Module.quillonPoints[name];
  if (point) {
    HEAPF64[xy >> 3] = point[0];
    HEAPF64[(xy >> 3) + 1] = point[1];
  }
  if (ended && identifier >= 0) delete Module.quillonPoints[name];
});
// clang-format on

// clang-format off
EM_JS(void, read_canvas_box, (double* box), {
  var rect = document.getElementById("canvas").getBoundingClientRect();
  var at = box >> 3;
  HEAPF64[at] = rect.left;
  HEAPF64[at + 1] = rect.top;
  HEAPF64[at + 2] = rect.width;
  HEAPF64[at + 3] = rect.height;
});
// clang-format on

// The ImageData views the wasm memory, so it is remade when the memory grows
// (the old buffer is then detached) or the framebuffer moves.
// clang-format off
EM_JS(void, put_frame, (const void* pixels, int width, int height), {
  var shown = Module.quillonFrame;
  if (!shown || shown.pixels !== pixels || shown.image.data.buffer !== HEAPU8.buffer) {
    var context = shown ? shown.context : document.getElementById("canvas").getContext("2d", {alpha: false});
    var view = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    shown = Module.quillonFrame = {pixels: pixels, context: context, image: new ImageData(view, width, height)};
  }
  shown.context.putImageData(shown.image, 0, 0);
});
// clang-format on

// The bars beside the letterboxed game take the colours of its top and bottom
// edges (and the browser's own bar the top one), so a tall phone shows one picture.
// clang-format off
EM_JS(void, paint_bars, (int top, int bottom), {
  var hex = function(rgb) { return "#" + (0x1000000 + rgb).toString(16).slice(1); };
  var style = document.documentElement.style;
  style.setProperty("--bar-top", hex(top));
  style.setProperty("--bar-bottom", hex(bottom));
  var meta = document.querySelector('meta[name="theme-color"]');
  if (meta) meta.content = hex(top);
});
// clang-format on

// The mean colour of one row, as 0xRRGGBB (frames are opaque, so premultiplied is plain).
int row_colour(const Image& frame, int y) {
  uint64_t red = 0, green = 0, blue = 0;
  for (int x = 0; x < frame.width; ++x) {
    uint32_t pixel = frame.at(x, y);
    red += red_of(pixel);
    green += green_of(pixel);
    blue += blue_of(pixel);
  }
  uint64_t n = frame.width > 0 ? static_cast<uint64_t>(frame.width) : 1;
  return static_cast<int>((red / n) << 16 | (green / n) << 8 | blue / n);
}

// clang-format off
EM_JS(void, tell_page_started, (), {
  if (Module.quillonStarted) Module.quillonStarted();
});
// clang-format on

// Browsers keep a new audio context suspended until a gesture, and suspend or
// interrupt it again on their own (a call, a hidden page): every gesture and
// every return to the page asks it to run.
// clang-format off
EM_JS(void, open_audio, (int rate, int frames, float* buffer), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  var context;
  try {
    context = new Context({sampleRate: rate, latencyHint: "interactive"});
  } catch (e) {
    try { context = new Context(); } catch (e2) { return; }
  }
  var node = context.createScriptProcessor(frames, 0, 2);
  Module.quillonAudio = context;
  Module.quillonAudioFrames = 0;
  node.onaudioprocess = function(event) {
    var out = event.outputBuffer;
    var count = Math.min(out.length, frames);
    _quillon_web_fill_audio(buffer, count, context.sampleRate);
    var left = out.getChannelData(0), right = out.getChannelData(1);
    var samples = HEAPF32, at = buffer >> 2;
    for (var i = 0; i < count; ++i) {
      left[i] = samples[at + 2 * i];
      right[i] = samples[at + 2 * i + 1];
    }
    Module.quillonAudioFrames += count;
  };
  node.connect(context.destination);
  // A tab whose game another tab took over stays silent (page.js suspends it).
  var resume = function() {
    if (Module.quillonOwnsSave === false) return;
    if (context.state !== "running" && document.visibilityState !== "hidden") context.resume().catch(function() {});
  };
  ["touchend", "pointerup", "mousedown", "keydown"].forEach(function(name) {
    window.addEventListener(name, resume, {capture: true, passive: true});
  });
  document.addEventListener("visibilitychange", function() {
    if (document.visibilityState === "hidden") context.suspend().catch(function() {});
    else resume();
  });
  context.onstatechange = function() {
    if (context.state === "interrupted") resume();
  };
});
// clang-format on

// clang-format off
EM_JS(int, audio_running, (), {
  var context = Module.quillonAudio;
  return context && context.state === "running" ? 1 : 0;
});
// clang-format on

// The rotate hint covers the game exactly when this matches (the page's style
// sheet shows it under the same query).
// clang-format off
EM_JS(int, turned_on_its_side, (), {
  if (!Module.quillonSideways)
    Module.quillonSideways = window.matchMedia("(orientation: landscape) and (max-height: 540px) and (pointer: coarse)");
  return Module.quillonSideways.matches ? 1 : 0;
});
// clang-format on

// Another tab took the game over (page.js): this one shows a card and runs no more frames.
// clang-format off
EM_JS(int, page_plays, (), {
  return Module.quillonOwnsSave === false ? 0 : 1;
});
// clang-format on

void on_frame(void* page) { static_cast<WebPage*>(page)->animation_frame(); }

EM_BOOL on_touch(int type, const EmscriptenTouchEvent* event, void* page) {
  WebPage::Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? WebPage::Phase::start
                         : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? WebPage::Phase::move
                                                              : WebPage::Phase::end;
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& point = event->touches[i];
    if (point.isChanged) static_cast<WebPage*>(page)->pointer(phase, point.identifier, point.clientX, point.clientY);
  }
  return EM_TRUE;  // else the browser follows up with emulated mouse events
}

// The left button acts as one more touch: finger 0 unless a touch holds it.
EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* event, void* page) {
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && event->button != 0) return EM_FALSE;
  WebPage::Phase phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN   ? WebPage::Phase::start
                         : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? WebPage::Phase::move
                                                              : WebPage::Phase::end;
  static_cast<WebPage*>(page)->pointer(phase, mouse_identifier, event->clientX, event->clientY);
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* event, void* page) {
  std::string_view name = event->key;
  if (name != "ArrowUp" && name != "ArrowDown") return EM_FALSE;
  static_cast<WebPage*>(page)->key(name == "ArrowUp" ? Key::up : Key::down, type == EMSCRIPTEN_EVENT_KEYDOWN);
  return EM_TRUE;  // arrows would scroll the page
}

EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void* page) {
  static_cast<WebPage*>(page)->let_go();
  return EM_FALSE;
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* event, void* page) {
  if (event->hidden) static_cast<WebPage*>(page)->let_go();
  return EM_FALSE;
}

}  // namespace

WebPage::WebPage(Engine& engine)
    : engine_(engine), audio_([&engine](float* out, int frames) { engine.mixer().mix(out, frames); }, mixer_rate) {}

void WebPage::start() {
  the_page = this;
  keep_precise_points();
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_touchstart_callback(canvas_selector, this, EM_TRUE, on_touch);
  emscripten_set_touchmove_callback(canvas_selector, this, EM_TRUE, on_touch);
  emscripten_set_touchend_callback(canvas_selector, this, EM_TRUE, on_touch);
  emscripten_set_touchcancel_callback(canvas_selector, this, EM_TRUE, on_touch);
  // A drag that leaves the canvas still moves and ends the touch of the mouse.
  emscripten_set_mousedown_callback(canvas_selector, this, EM_TRUE, on_mouse);
  emscripten_set_mousemove_callback(window, this, EM_TRUE, on_mouse);
  emscripten_set_mouseup_callback(window, this, EM_TRUE, on_mouse);
  emscripten_set_keydown_callback(window, this, EM_TRUE, on_key);
  emscripten_set_keyup_callback(window, this, EM_TRUE, on_key);
  emscripten_set_blur_callback(window, this, EM_TRUE, on_blur);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, on_visibility);
  static float audio_buffer[2 * audio_block_frames];
  open_audio(mixer_rate, audio_block_frames, audio_buffer);
  // The first frame is drawn at once, not at the browser's first refresh:
  // the splash shows as soon as the page can paint.
  FrameInput first = latch_.take();
  if (on_input_) on_input_(engine_.frame_count(), first);
  engine_.frame(first);
  if (!audio_running()) drain_audio(engine_.mixer());
  present();
  engine_.workshop().add(warm_up_drawing(), "warm-up");
  last_ms_ = emscripten_get_now();
  // fps 0: called at every requestAnimationFrame, whatever the display's rate.
  emscripten_set_main_loop_arg(on_frame, this, 0, EM_FALSE);
}

void WebPage::animation_frame() {
  if (!page_plays()) return;
  double now = emscripten_get_now();
  int frames = pacer_.advance((now - last_ms_) / 1000);
  last_ms_ = now;
  bool silent = !audio_running();
  if (turned_on_its_side()) latch_.interrupt();
  for (int f = 0; f < frames; ++f) {
    FrameInput input = latch_.take();
    if (on_input_) on_input_(engine_.frame_count(), input);
    engine_.frame(input);
    if (silent) drain_audio(engine_.mixer());
  }
  const double framed = emscripten_get_now();
  if (frames > 0) {
    if (after_frames_) after_frames_();
    present();
  }
  const double presented = emscripten_get_now();
  // What the coming rooms need is made in what is left of the refresh's budget.
  // A refresh without a game frame makes one step at least, whatever it is expected to take.
  engine_.workshop().run_for(std::max(0.0, refresh_budget_ms - (presented - now)), frames == 0);
  const double end = emscripten_get_now();
  double took = end - now;
  std::string scene = scene_ ? scene_() : engine_.room().name;
  note_if_long(scene, frames, took, framed - now, presented - framed, end - presented);
  RefreshTimes& times = times_[scene];
  if (scene != entered_scene_) {
    entered_scene_ = scene;
    entered_at_ = engine_.frame_count();
    times.entering_ms = took;
  }
  times.longest_ms = std::max(times.longest_ms, took);
  if (engine_.frame_count() - entered_at_ <= frames_per_second)
    times.first_second_ms = std::max(times.first_second_ms, took);
  times.busy_ms += took;
  times.refreshes += 1;
}

void WebPage::note_if_long(const std::string& scene, int frames, double ms, double frames_ms, double present_ms,
                           double work_ms) {
  const std::vector<Workshop::Step>& steps = engine_.workshop().last_slice();
  auto note_step = [this](const std::string& label, double ms) {
    double& longest = longest_steps_[label];
    longest = std::max(longest, ms);
  };
  for (const Workshop::Step& step : steps) note_step(step.label, step.ms);
  // The game's own frames count beside the making, as the longest of each room.
  if (frames > 0) note_step("frames in " + scene, frames_ms + present_ms);
  // Only a refresh that is kept is copied.
  constexpr size_t kept = 16;
  if (longest_.size() == kept && ms <= longest_.back().ms) return;
  auto at = std::upper_bound(longest_.begin(), longest_.end(), ms,
                             [](double ms, const LongRefresh& other) { return ms > other.ms; });
  longest_.insert(at, {scene, engine_.frame_count(), frames, ms, frames_ms, present_ms, work_ms, steps});
  if (longest_.size() > kept) longest_.pop_back();
}

void WebPage::present() {
  const Image& frame = std::as_const(engine_.renderer()).framebuffer();
  put_frame(frame.pixels.data(), frame.width, frame.height);
  if (!shown_ || engine_.frame_count() % bar_period == 0) paint_bars_like(frame);
  if (!shown_) tell_page_started();
  shown_ = true;
}

void WebPage::paint_bars_like(const Image& frame) {
  if (frame.empty()) return;
  std::array<int, 2> edges{row_colour(frame, 0), row_colour(frame, frame.height - 1)};
  if (edges == bars_) return;
  bars_ = edges;
  paint_bars(edges[0], edges[1]);
}

RoomPoint WebPage::room_point(double page_x, double page_y) const {
  double box[4];
  read_canvas_box(box);
  return to_room(ViewBox{box[0], box[1], box[2], box[3]}, page_x, page_y);
}

void WebPage::pointer(Phase phase, long identifier, double page_x, double page_y) {
  double xy[2] = {page_x, page_y};
  precise_point(identifier, phase == Phase::end, xy);
  RoomPoint at = room_point(xy[0], xy[1]);
  if (phase == Phase::start) {
    if (auto finger = slots_.claim(identifier)) latch_.down(*finger, at.x, at.y);
    return;
  }
  auto finger = phase == Phase::end ? slots_.release(identifier) : slots_.find(identifier);
  if (!finger) return;
  latch_.move(*finger, at.x, at.y);
  if (phase == Phase::end) latch_.up(*finger);
}

void WebPage::let_go() {
  latch_.release_all();
  slots_.clear();
  latch_.interrupt();
}

void WebPage::fill_audio(float* out, int frames, double rate) {
  audio_.set_output_rate(rate);
  audio_.fill(out, frames);
}

}  // namespace quillon

extern "C" EMSCRIPTEN_KEEPALIVE void quillon_web_fill_audio(float* out, int frames, double rate) {
  if (quillon::the_page) quillon::the_page->fill_audio(out, frames, rate);
}
