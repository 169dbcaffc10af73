// The desktop window over SDL2. SDL only presents the finished framebuffer,
// turns mouse, touch and keys into frame input, and pulls sound from the
// mixer; every pixel is drawn by our renderer.
#include "platform/backend/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <future>
#include <memory>
#include <utility>

#include "platform/backend/headless/headless.h"
#include "platform/backend/sdl/desktop_input.h"
#include "platform/render/text.h"
#include "platform/runtime/frame_pacer.h"

namespace quillon {

namespace {

// The note's strip, in window points; the game is letterboxed into what is left below it.
constexpr int note_points = 44;

WindowView letterbox(SDL_Window* window, SDL_Renderer* renderer, int top_points) {
  int window_w = 0, window_h = 0, drawable_w = 0, drawable_h = 0;
  SDL_GetWindowSize(window, &window_w, &window_h);
  SDL_GetRendererOutputSize(renderer, &drawable_w, &drawable_h);
  return letterbox_view(window_w, window_h, drawable_w, drawable_h, top_points);
}

// The first line says what, the second why; a why too long for the strip loses its start.
Image note_picture(Text& text, const std::string& why, int width, int height) {
  Renderer canvas(width, height);
  canvas.clear(rgb(0xFFF6E6));
  double unit = height / 44.0;
  canvas.fill_rect(0, height - 3 * unit, width, height, rgb(0x5B3A29));
  FontId bold = text.add_font(Face::plain, 11 * unit);
  FontId small = text.add_font(Face::plain, 8 * unit);
  TextStyle style;
  style.halign = TextStyle::Align::center;
  style.valign = TextStyle::VAlign::middle;
  style.color = rgb(0x6B4226);
  text.draw_text(canvas, bold, width / 2.0, 13 * unit, "Progress is not being saved", style);
  std::string shown = why;
  while (shown.size() > 8 && text.text_width(small, shown) > width - 16 * unit)
    shown = "…" + shown.substr(std::min<size_t>(shown.size(), 6));
  text.draw_text(canvas, small, width / 2.0, 30 * unit, shown, style);
  return std::move(canvas.framebuffer());
}

class Desktop {
 public:
  Desktop() = default;
  ~Desktop();
  // Before the game is ready: the window (hidden till its first frame) and its renderer.
  bool open(const WindowOptions& options);
  int run(Engine& engine, const WindowOptions& options);

 private:
  void set_icon();
  void first_present(const WindowOptions& options);
  void open_audio();
  void handle(const SDL_Event& event);
  void upload();
  void draw();
  void update_note(const WindowOptions& options);
  bool write_window_png(const std::string& path);

  Engine* engine_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* note_texture_ = nullptr;
  std::string note_;
  SDL_Rect note_rect_{};
  std::unique_ptr<Text> note_text_;
  SDL_AudioDeviceID audio_ = 0;
  DesktopInput input_;
  FramePacer pacer_;
  bool shown_ = false;
  bool quit_ = false;
};

// open can fail at any stage, so each handle is tested. Audio closes first, which ends the
// callbacks into the mixer; then textures go before their renderer, and the renderer before its
// window.
Desktop::~Desktop() {
  if (audio_) SDL_CloseAudioDevice(audio_);
  if (note_texture_) SDL_DestroyTexture(note_texture_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

// Called on SDL's audio thread. A stereo float frame takes 8 bytes, so a buffer of 8192 bytes asks
// the mixer for 1024 frames.
void mix_callback(void* userdata, Uint8* stream, int bytes) {
  auto* mixer = static_cast<Mixer*>(userdata);
  mixer->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

bool Desktop::open(const WindowOptions& options) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "quillon: no display to open a window on (%s)\n", SDL_GetError());
    return false;
  }
  SDL_DisplayMode display{};
  int height = room_height;
  if (SDL_GetDesktopDisplayMode(0, &display) == 0 && display.h > 0) height = std::min(room_height, display.h * 9 / 10);
  int width = height * room_width / room_height;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!window_) {
    std::fprintf(stderr, "quillon: cannot open a window (%s)\n", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, room_width / 4, room_height / 4);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    std::fprintf(stderr, "quillon: cannot draw in the window (%s)\n", SDL_GetError());
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, room_width, room_height);
  if (!texture_) {
    std::fprintf(stderr, "quillon: cannot make the window's picture (%s)\n", SDL_GetError());
    return false;
  }
  input_.set_view(letterbox(window_, renderer_, 0));
  return true;
}

void Desktop::set_icon() {
  SpriteId icon = engine_->sprites().find("app_icon");
  if (icon == no_sprite || engine_->sprites().get(icon).frames.empty()) return;
  Image& pixels = const_cast<Image&>(engine_->sprites().get(icon).frames.front());
  if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.pixels.data(), pixels.width, pixels.height, 32,
                                                                pixels.width * 4, SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
  }
}

// What the first frame does not need waits till it is shown: the sound device (the
// splash is silent) and the workers, which would take the cores the window's opening uses.
void Desktop::first_present(const WindowOptions& options) {
  if (options.on_first_present) options.on_first_present(engine_->frame_count());
  open_audio();
  engine_->workshop().start_threads(options.workshop_threads);
}

void Desktop::open_audio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no sound device: the game plays silent
  SDL_AudioSpec want{}, have{};
  want.freq = audio_rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = mix_callback;
  want.userdata = &engine_->mixer();
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio_) SDL_PauseAudioDevice(audio_, 0);
}

void Desktop::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        input_.set_view(letterbox(window_, renderer_, note_.empty() ? 0 : note_points));
        if (note_texture_) SDL_DestroyTexture(note_texture_);
        note_texture_ = nullptr;  // made again at the new size
      }
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_F11) {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
      }
      break;
    default:
      break;
  }
  input_.handle(event);
}

void Desktop::update_note(const WindowOptions& options) {
  std::string note = options.note ? options.note() : std::string();
  if (note != note_) {
    bool strip_changed = note.empty() != note_.empty();
    note_ = note;
    if (note_texture_) SDL_DestroyTexture(note_texture_);
    note_texture_ = nullptr;
    if (strip_changed) input_.set_view(letterbox(window_, renderer_, note_.empty() ? 0 : note_points));
  }
  if (note_.empty() || note_texture_) return;
  int drawable_w = 0, drawable_h = 0;
  SDL_GetRendererOutputSize(renderer_, &drawable_w, &drawable_h);
  int height = std::min(drawable_h / 2, static_cast<int>(note_points * input_.view().window_to_drawable + 0.5));
  if (drawable_w <= 0 || height <= 0) return;
  if (!note_text_) note_text_ = std::make_unique<Text>();
  Image picture = note_picture(*note_text_, note_, drawable_w, height);
  note_texture_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
  if (!note_texture_) return;
  SDL_UpdateTexture(note_texture_, nullptr, picture.pixels.data(), picture.width * 4);
  note_rect_ = {0, 0, picture.width, picture.height};
}

void Desktop::upload() {
  const Image& frame = std::as_const(engine_->renderer()).framebuffer();
  SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), frame.width * 4);
}

// Every present draws anew: what the back buffer held is undefined after the last one.
void Desktop::draw() {
  SDL_SetRenderDrawColor(renderer_, 0x3B, 0x24, 0x18, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &input_.view().destination);
  if (note_texture_ && !note_.empty()) SDL_RenderCopy(renderer_, note_texture_, nullptr, &note_rect_);
}

bool Desktop::write_window_png(const std::string& path) {
  // The file gets the room's picture alone, without borders or note, at its size in drawable
  // pixels.
  const SDL_Rect& shown = input_.view().destination;
  Image shot = Image::make(shown.w, shown.h);
  if (SDL_RenderReadPixels(renderer_, &shown, SDL_PIXELFORMAT_RGBA32, shot.pixels.data(), shot.width * 4) != 0)
    return false;
  return write_png(path, shot);
}

int Desktop::run(Engine& engine, const WindowOptions& options) {
  engine_ = &engine;
  set_icon();
  uint64_t last = SDL_GetPerformanceCounter();
  double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  // Tests stepping a set number of frames run them as fast as they can.
  bool counted = options.max_frames >= 0;
  while (!quit_) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);

    uint64_t now = SDL_GetPerformanceCounter();
    int frames = counted ? 1 : pacer_.advance((now - last) / frequency);
    last = now;
    if (!shown_) frames = std::max(frames, 1);  // the window opens on the game's first frame
    if (options.watched_input && options.watch_frames >= 0 && engine_->frame_count() >= options.watch_frames)
      frames = 0;
    for (int f = 0; f < frames; ++f) {
      FrameInput input = input_.take();
      if (options.watched_input) input = options.watched_input(engine_->frame_count());
      if (options.on_input) options.on_input(engine_->frame_count(), input);
      engine_->frame(input);
      // Without a sound device one-shots must still end on time.
      if (!audio_) drain_audio(engine_->mixer());
      if (counted && engine_->frame_count() >= options.max_frames) break;
    }
    bool first = !shown_;
    if (first) {
      // Shown once its first frame is ready; a hidden window's size may not be the shown one's.
      SDL_ShowWindow(window_);
      shown_ = true;
      input_.set_view(letterbox(window_, renderer_, 0));
    }
    if (frames > 0 || first) {
      update_note(options);
      upload();
    }
    draw();
    if (counted && engine_->frame_count() >= options.max_frames) {
      if (options.on_end) options.on_end();
      SDL_RenderPresent(renderer_);
      if (first) first_present(options);
      if (!options.screenshot.empty() && !write_window_png(options.screenshot)) {
        std::fprintf(stderr, "quillon: cannot write %s\n", options.screenshot.c_str());
        return 2;
      }
      return 0;
    }
    SDL_RenderPresent(renderer_);
    if (first) first_present(options);
    if (frames == 0) SDL_Delay(1);
  }
  if (options.on_end) options.on_end();
  // Closed by the player: the last frame drawn once more, to be read back.
  if (!options.screenshot.empty()) {
    draw();
    if (!write_window_png(options.screenshot)) {
      std::fprintf(stderr, "quillon: cannot write %s\n", options.screenshot.c_str());
      return 2;
    }
  }
  return 0;
}

}  // namespace

int run_window(const std::function<Engine&()>& make_engine, const WindowOptions& options) {
  // The game's start and the window's opening take about as long each, and share nothing.
  std::future<Engine*> made = std::async(std::launch::async, [&make_engine] { return &make_engine(); });
  Desktop desktop;
  bool opened = desktop.open(options);
  Engine& engine = *made.get();
  if (!opened) return 1;
  return desktop.run(engine, options);
}

}  // namespace quillon
