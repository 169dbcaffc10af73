// The desktop window over SDL2. SDL only presents the finished framebuffer,
// turns mouse, touch and keys into frame input, and pulls sound from the
// mixer; every pixel is drawn by our renderer.
#include "platform/backend/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/backend/headless/headless.h"

namespace quillon {

namespace {

constexpr double frame_seconds = 1.0 / frames_per_second;
constexpr double frame_tolerance = 0.001;
constexpr double longest_step = 0.25;  // a stall runs at most this much game time at once

struct Viewport {
  SDL_Rect destination{0, 0, room_width, room_height};
  double window_to_drawable = 1;
};

Viewport letterbox(SDL_Window* window, SDL_Renderer* renderer) {
  int window_w = 0, window_h = 0, drawable_w = 0, drawable_h = 0;
  SDL_GetWindowSize(window, &window_w, &window_h);
  SDL_GetRendererOutputSize(renderer, &drawable_w, &drawable_h);
  Viewport view;
  view.window_to_drawable = window_w > 0 ? static_cast<double>(drawable_w) / window_w : 1;
  double scale = std::min(static_cast<double>(drawable_w) / room_width, static_cast<double>(drawable_h) / room_height);
  int w = std::max(1, static_cast<int>(room_width * scale + 0.5));
  int h = std::max(1, static_cast<int>(room_height * scale + 0.5));
  view.destination = {(drawable_w - w) / 2, (drawable_h - h) / 2, w, h};
  return view;
}

// Touches that go down and up between two game frames still count as a press.
class TouchLatch {
 public:
  void down(int finger, double x, double y) {
    state_.fingers[finger] = {true, x, y};
    pressed_[finger] = true;
  }
  void move(int finger, double x, double y) {
    state_.fingers[finger].x = x;
    state_.fingers[finger].y = y;
  }
  void up(int finger) { state_.fingers[finger].down = false; }
  void keys(bool up, bool down) {
    state_.key_up = up;
    state_.key_down = down;
  }
  FrameInput take() {
    FrameInput input = state_;
    for (int f = 0; f < finger_count; ++f) {
      if (pressed_[f]) input.fingers[f].down = true;
      pressed_[f] = false;
    }
    return input;
  }

 private:
  FrameInput state_{};
  bool pressed_[finger_count] = {false, false};
};

class Desktop {
 public:
  explicit Desktop(Engine& engine) : engine_(engine) {}
  ~Desktop();
  bool open(const WindowOptions& options);
  int run(const WindowOptions& options);

 private:
  void open_audio();
  void handle(const SDL_Event& event);
  void to_room(double window_x, double window_y, double& x, double& y) const;
  int finger_slot(SDL_FingerID id, bool claim);
  void present();
  bool write_window_png(const std::string& path);

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_AudioDeviceID audio_ = 0;
  Viewport view_;
  TouchLatch input_;
  SDL_FingerID fingers_[finger_count] = {-1, -1};
  bool quit_ = false;
};

Desktop::~Desktop() {
  if (audio_) SDL_CloseAudioDevice(audio_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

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
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
  SpriteId icon = engine_.sprites().find("app_icon");
  if (icon != no_sprite) {
    Image& pixels = const_cast<Image&>(engine_.sprites().get(icon).frames.front());
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.pixels.data(), pixels.width, pixels.height,
                                                                   32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32)) {
      SDL_SetWindowIcon(window_, surface);
      SDL_FreeSurface(surface);
    }
  }
  open_audio();
  view_ = letterbox(window_, renderer_);
  return true;
}

void Desktop::open_audio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no sound device: the game plays silent
  SDL_AudioSpec want{}, have{};
  want.freq = audio_rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = mix_callback;
  want.userdata = &engine_.mixer();
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio_) SDL_PauseAudioDevice(audio_, 0);
}

void Desktop::to_room(double window_x, double window_y, double& x, double& y) const {
  double px = window_x * view_.window_to_drawable, py = window_y * view_.window_to_drawable;
  x = (px - view_.destination.x) * room_width / view_.destination.w;
  y = (py - view_.destination.y) * room_height / view_.destination.h;
}

int Desktop::finger_slot(SDL_FingerID id, bool claim) {
  for (int f = 0; f < finger_count; ++f)
    if (fingers_[f] == id) return f;
  if (!claim) return -1;
  for (int f = 0; f < finger_count; ++f) {
    if (fingers_[f] == -1) {
      fingers_[f] = id;
      return f;
    }
  }
  return -1;
}

void Desktop::handle(const SDL_Event& event) {
  double x = 0, y = 0;
  switch (event.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) view_ = letterbox(window_, renderer_);
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_F11) {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      to_room(event.button.x, event.button.y, x, y);
      input_.down(0, x, y);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      to_room(event.motion.x, event.motion.y, x, y);
      input_.move(0, x, y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      input_.up(0);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int slot = finger_slot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      if (slot < 0) break;
      int window_w = 0, window_h = 0;
      SDL_GetWindowSize(window_, &window_w, &window_h);
      to_room(event.tfinger.x * window_w, event.tfinger.y * window_h, x, y);
      if (event.type == SDL_FINGERDOWN) input_.down(slot, x, y);
      else if (event.type == SDL_FINGERMOTION) input_.move(slot, x, y);
      else {
        input_.up(slot);
        fingers_[slot] = -1;
      }
      break;
    }
    default: break;
  }
}

void Desktop::present() {
  const Image& frame = engine_.renderer().framebuffer();
  SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), frame.width * 4);
  SDL_SetRenderDrawColor(renderer_, 0x3B, 0x24, 0x18, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &view_.destination);
}

bool Desktop::write_window_png(const std::string& path) {
  Image shot = Image::make(view_.destination.w, view_.destination.h);
  if (SDL_RenderReadPixels(renderer_, &view_.destination, SDL_PIXELFORMAT_RGBA32, shot.pixels.data(), shot.width * 4) != 0)
    return false;
  return write_png(path, shot);
}

int Desktop::run(const WindowOptions& options) {
  uint64_t last = SDL_GetPerformanceCounter();
  double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  double accumulator = 0;
  while (!quit_) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    input_.keys(keys[SDL_SCANCODE_UP], keys[SDL_SCANCODE_DOWN]);

    uint64_t now = SDL_GetPerformanceCounter();
    accumulator += std::min(longest_step, (now - last) / frequency);
    last = now;
    bool stepped = false;
    // Tests stepping a set number of frames run them as fast as they can.
    if (options.max_frames >= 0) accumulator = frame_seconds;
    while (accumulator + frame_tolerance >= frame_seconds) {
      engine_.frame(input_.take());
      // Without a sound device one-shots must still end on time.
      if (!audio_) drain_audio(engine_.mixer());
      accumulator -= frame_seconds;
      stepped = true;
      if (options.max_frames >= 0 && engine_.frame_count() >= options.max_frames) break;
    }
    if (accumulator < 0) accumulator = 0;
    if (stepped) present();
    if (options.max_frames >= 0 && engine_.frame_count() >= options.max_frames) {
      SDL_RenderPresent(renderer_);
      if (!options.screenshot.empty() && !write_window_png(options.screenshot)) {
        std::fprintf(stderr, "quillon: cannot write %s\n", options.screenshot.c_str());
        return 2;
      }
      return 0;
    }
    SDL_RenderPresent(renderer_);
    if (!stepped) SDL_Delay(1);
  }
  return 0;
}

}  // namespace

int run_window(Engine& engine, const WindowOptions& options) {
  Desktop desktop(engine);
  if (!desktop.open(options)) return 1;
  return desktop.run(options);
}

}  // namespace quillon
