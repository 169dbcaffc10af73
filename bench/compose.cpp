// One heavy frame composed three ways: by our renderer, by SDL2's software
// renderer and by cairo, from the same pixels (the scene of compose_scene.h).
// After the Google Benchmark runs it times the three again taking turns round
// by round, and prints the median milliseconds per frame of each and the
// median of each round's ratios, and beside them its floor: a copy of as many
// bytes as the scene's draws cover. Goal: ours within 5 times the floor.
// BM_compose_part times each part of our frame alone, on the frame the parts
// before it left. A second benchmark rasterizes a batch of vector pictures the
// size of the game's art.
//
//   bench_compose --counting   only composes our frame, 100 times after 10, with
//                              callgrind counting just those: under
//                              valgrind --tool=callgrind --instr-atstart=no
//                              its "Collected" figure over 100 is the
//                              instructions per frame, which a busy machine
//                              does not move

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "compose_scene.h"
#include "platform/render/renderer.h"
#include "platform/render/text.h"
#include "platform/render/trig.h"

namespace quillon {
namespace {

using namespace compose_scene;

struct Assets : SceneArt {
  // The two lines as images, for the other renderers, with room for the shadow around them.
  static constexpr int text_margin = 4;
  Image text_lines[2];

  Assets() {
    FontId fonts[2] = {normal, big};
    const char* lines[2] = {line1, line2};
    for (int i = 0; i < 2; ++i) {
      Renderer r(int(text.text_width(fonts[i], lines[i])) + 2 * text_margin,
                 int(text.line_height(fonts[i])) + 2 * text_margin);
      TextStyle st;
      st.shadow = black;
      text.draw_text(r, fonts[i], text_margin, text_margin, lines[i], st);
      text_lines[i] = r.framebuffer();
    }
  }
};

Assets& assets() {
  static Assets a;
  return a;
}

// SDL and cairo get straight or native-order copies of the same pixels.
std::vector<uint32_t> straight_rgba(const Image& image) {
  std::vector<uint32_t> out(image.pixels.size());
  for (size_t i = 0; i < out.size(); ++i) {
    Rgba c = unpremultiply(image.pixels[i]);
    out[i] = pack(c.r, c.g, c.b, c.a);
  }
  return out;
}

std::vector<uint32_t> cairo_argb(const Image& image) {
  std::vector<uint32_t> out(image.pixels.size());
  for (size_t i = 0; i < out.size(); ++i) {
    uint32_t p = image.pixels[i];
    out[i] = (uint32_t(alpha_of(p)) << 24) | (uint32_t(red_of(p)) << 16) | (uint32_t(green_of(p)) << 8) | blue_of(p);
  }
  return out;
}

struct SdlScene {
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<std::vector<uint32_t>> pixels;
  std::vector<SDL_Surface*> surfaces;
  std::vector<SDL_Texture*> textures;  // background, 3 figures, 2 text lines

  explicit SdlScene(const Assets& a) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    target = SDL_CreateRGBSurfaceWithFormat(0, screen_w, screen_h, 32, SDL_PIXELFORMAT_ABGR8888);
    renderer = SDL_CreateSoftwareRenderer(target);
    std::vector<const Image*> images = {&a.background, &a.figures[0],    &a.figures[1],
                                        &a.figures[2], &a.text_lines[0], &a.text_lines[1]};
    for (const Image* im : images) {
      pixels.push_back(straight_rgba(*im));
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.back().data(), im->width, im->height, 32,
                                                          im->width * 4, SDL_PIXELFORMAT_ABGR8888);
      surfaces.push_back(s);
      SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      textures.push_back(t);
    }
  }
  ~SdlScene() {
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }

  void compose(const Assets& a) {
    SDL_Rect full{0, 0, screen_w, screen_h};
    SDL_RenderCopy(renderer, textures[0], nullptr, &full);
    for (size_t i = 0; i < a.where.size(); ++i) {
      const Placement& p = a.where[i];
      SDL_Texture* t = textures[1 + i % 3];
      SDL_SetTextureAlphaMod(t, Uint8(p.alpha * 255 + 0.5));
      double w = a.figures[0].width * p.scale, h = a.figures[0].height * p.scale;
      double ax = figure_anchor_x * p.scale, ay = figure_anchor_y * p.scale;
      SDL_FRect dst{float(p.x - ax), float(p.y - ay), float(w), float(h)};
      SDL_FPoint centre{float(ax), float(ay)};
      SDL_RenderCopyExF(renderer, t, nullptr, &dst, -p.angle, &centre, SDL_FLIP_NONE);
      SDL_SetTextureAlphaMod(t, 255);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 64);
    SDL_RenderFillRect(renderer, &full);
    const int m = Assets::text_margin;
    SDL_Rect l1{int(line1_x) - m, int(line1_y) - m, a.text_lines[0].width, a.text_lines[0].height};
    SDL_Rect l2{int(line2_x) - a.text_lines[1].width / 2, int(line2_y) - m, a.text_lines[1].width,
                a.text_lines[1].height};
    SDL_RenderCopy(renderer, textures[4], nullptr, &l1);
    SDL_RenderCopy(renderer, textures[5], nullptr, &l2);
    SDL_RenderFlush(renderer);
  }
};

struct CairoScene {
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, screen_w, screen_h);
  cairo_t* cr = cairo_create(target);
  std::vector<std::vector<uint32_t>> pixels;
  std::vector<cairo_surface_t*> sources;

  explicit CairoScene(const Assets& a) {
    std::vector<const Image*> images = {&a.background, &a.figures[0],    &a.figures[1],
                                        &a.figures[2], &a.text_lines[0], &a.text_lines[1]};
    for (const Image* im : images) {
      pixels.push_back(cairo_argb(*im));
      sources.push_back(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.back().data()),
                                                            CAIRO_FORMAT_ARGB32, im->width, im->height, im->width * 4));
    }
  }
  ~CairoScene() {
    for (cairo_surface_t* s : sources) cairo_surface_destroy(s);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
  }

  void image(cairo_surface_t* s, double x, double y) {
    cairo_set_source_surface(cr, s, x, y);
    cairo_paint(cr);
  }

  void compose(const Assets& a) {
    image(sources[0], 0, 0);
    for (size_t i = 0; i < a.where.size(); ++i) {
      const Placement& p = a.where[i];
      cairo_save(cr);
      cairo_translate(cr, p.x, p.y);
      cairo_rotate(cr, -p.angle * 3.14159265358979323846 / 180);
      cairo_scale(cr, p.scale, p.scale);
      cairo_set_source_surface(cr, sources[1 + i % 3], -figure_anchor_x, -figure_anchor_y);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
      if (p.alpha < 1)
        cairo_paint_with_alpha(cr, p.alpha);
      else
        cairo_paint(cr);
      cairo_restore(cr);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_rectangle(cr, 0, 0, screen_w, screen_h);
    cairo_fill(cr);
    const int m = Assets::text_margin;
    image(sources[4], line1_x - m, line1_y - m);
    image(sources[5], line2_x - a.text_lines[1].width / 2, line2_y - m);
    cairo_surface_flush(target);
  }
};

void BM_compose_ours(benchmark::State& state) {
  Assets& a = assets();
  Renderer r(screen_w, screen_h);
  for (auto _ : state) {
    compose_ours(r, a, a.text);
    benchmark::DoNotOptimize(r.framebuffer().pixels.data());
  }
}
BENCHMARK(BM_compose_ours)->Unit(benchmark::kMillisecond);

void BM_compose_part(benchmark::State& state) {
  Assets& a = assets();
  Renderer r(screen_w, screen_h);
  const Part part = parts[state.range(0)];
  state.SetLabel(part_names[state.range(0)]);
  for (auto _ : state) {
    state.PauseTiming();
    for (Part before : parts) {
      if (before == part) break;
      compose_part(r, a, a.text, before);
    }
    state.ResumeTiming();
    compose_part(r, a, a.text, part);
    benchmark::DoNotOptimize(r.framebuffer().pixels.data());
  }
}
BENCHMARK(BM_compose_part)->DenseRange(0, std::size(parts) - 1)->Unit(benchmark::kMicrosecond);

void BM_compose_sdl_software(benchmark::State& state) {
  Assets& a = assets();
  SdlScene scene(a);
  for (auto _ : state) {
    scene.compose(a);
    benchmark::DoNotOptimize(scene.target->pixels);
  }
}
BENCHMARK(BM_compose_sdl_software)->Unit(benchmark::kMillisecond);

void BM_compose_cairo(benchmark::State& state) {
  Assets& a = assets();
  CairoScene scene(a);
  for (auto _ : state) {
    scene.compose(a);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(scene.target));
  }
}
BENCHMARK(BM_compose_cairo)->Unit(benchmark::kMillisecond);

// About a tenth of the game's art: 15 pictures of 5 frames, a mix of big
// scenes and small props, built from scratch each iteration.
void BM_rasterize_pictures(benchmark::State& state) {
  for (auto _ : state) {
    SpriteBank bank;
    for (int i = 0; i < 15; ++i) {
      PictureDecl d;
      d.name = "picture" + std::to_string(i);
      d.frames = 5;
      d.width = i % 5 == 0 ? 300 : 120;
      d.height = i % 5 == 0 ? 400 : 160;
      d.raster_scale = 1;
      d.draw = [i](VectorCanvas& c, int frame) {
        c.scale(c.image().width / 200.0, c.image().height / 300.0);
        c.translate(100, 150);
        c.rotate(frame * 3.0 + i);
        c.translate(-100, -150);
        const Rgba dark = rgb(0x3B2418);
        Path body;
        body.add_ellipse(100, 165, 55.0f - frame, 65);
        c.fill(body, rgb(0xFF6FA5));
        c.stroke(body, 6, dark);
        Path arms;
        arms.move_to(50, 140).quad_to(20, 170.0f + frame * 4, 30, 210).move_to(150, 140).quad_to(180, 170, 170, 210);
        c.stroke(arms, 20, dark);
        c.stroke(arms, 13, rgb(0xF2C7A5));
        Path head;
        head.add_circle(100, 70, 48);
        c.fill(head, Paint::radial(85, 55, 60, {{0, rgb(0xFBD9BE)}, {1, rgb(0xF2C7A5)}}));
        c.stroke(head, 6, dark);
        Path eyes;
        eyes.add_ellipse(83, 68, 7, 10).add_ellipse(117, 68, 7, 10);
        c.fill(eyes, dark);
        Path star;
        star.add_star(100, 250, 40, 18, 5);
        c.fill(star, rgb(0xFFD34E));
        c.stroke(star, 4, dark);
      };
      bank.declare(std::move(d));
    }
    bank.build();
    benchmark::DoNotOptimize(bank.size());
  }
}
BENCHMARK(BM_rasterize_pictures)->Unit(benchmark::kMillisecond);

double milliseconds(const std::function<void()>& frame) {
  auto t0 = std::chrono::steady_clock::now();
  frame();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// The renderers take turns frame by frame, in an order that rotates each
// round, so that a machine busy with other work slows all of them alike: a
// ratio within a round is steadier than one between runs timed apart.
struct Interleaved {
  std::vector<std::vector<double>> ms;      // per renderer, one a round
  std::vector<std::vector<double>> ratios;  // per renderer, its time over the first's, one a round
};

Interleaved time_interleaved(const std::vector<std::function<void()>>& frames, int rounds) {
  Interleaved out{std::vector<std::vector<double>>(frames.size()), std::vector<std::vector<double>>(frames.size())};
  for (const auto& frame : frames)
    for (int i = 0; i < 10; ++i) frame();
  std::vector<double> round(frames.size());
  for (int r = 0; r < rounds; ++r) {
    for (size_t k = 0; k < frames.size(); ++k) {
      size_t which = (k + size_t(r)) % frames.size();
      round[which] = milliseconds(frames[which]);
    }
    for (size_t k = 0; k < frames.size(); ++k) {
      out.ms[k].push_back(round[k]);
      out.ratios[k].push_back(round[k] / round[0]);
    }
  }
  return out;
}

// The three results side by side, to compare how they look.
void write_frames(const std::string& dir, const Renderer& r, const SdlScene& sdl, CairoScene& cairo) {
  Image from_sdl = Image::make(screen_w, screen_h), from_cairo = Image::make(screen_w, screen_h);
  const auto* sdl_pixels = static_cast<const uint32_t*>(sdl.target->pixels);
  const auto* cairo_pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(cairo.target));
  for (int y = 0; y < screen_h; ++y) {
    for (int x = 0; x < screen_w; ++x) {
      uint32_t p = sdl_pixels[y * sdl.target->pitch / 4 + x];
      from_sdl.at(x, y) = premultiply({red_of(p), green_of(p), blue_of(p), 255});
      uint32_t q = cairo_pixels[y * cairo_image_surface_get_stride(cairo.target) / 4 + x];
      from_cairo.at(x, y) = pack((q >> 16) & 255, (q >> 8) & 255, q & 255, q >> 24);
    }
  }
  write_png(dir + "/compose_ours.png", r.framebuffer());
  write_png(dir + "/compose_sdl.png", from_sdl);
  write_png(dir + "/compose_cairo.png", from_cairo);
}

// The scene's overdraw in pixels: what each of its draws covers, the text lines at their image size.
double overdraw_pixels(const Assets& a) {
  double pixels = 2.0 * screen_w * screen_h;  // the background and the veil
  for (size_t i = 0; i < a.where.size(); ++i) {
    const Image& figure = a.figures[i % 3];
    pixels += double(figure.width) * figure.height * a.where[i].scale * a.where[i].scale;
  }
  for (const Image& line : a.text_lines) pixels += double(line.width) * line.height * 2;  // with its shadow
  return pixels;
}

void print_summary() {
  Assets& a = assets();
  Renderer r(screen_w, screen_h);
  SdlScene sdl(a);
  CairoScene cairo(a);
  // The floor: copying into one framebuffer as many bytes as the scene's draws cover there,
  // which no compositor beats.
  size_t frame_bytes = size_t(screen_w) * screen_h * 4, floor_bytes = size_t(overdraw_pixels(a)) * 4;
  std::vector<unsigned char> from(frame_bytes, 1), to(frame_bytes);
  Interleaved timed =
      time_interleaved({[&] { compose_ours(r, a, a.text); }, [&] { sdl.compose(a); }, [&] { cairo.compose(a); },
                        [&] {
                          for (size_t done = 0; done < floor_bytes; done += frame_bytes) {
                            size_t n = std::min(frame_bytes, floor_bytes - done);
                            std::copy(from.begin(), from.begin() + ptrdiff_t(n), to.begin());
                          }
                          benchmark::DoNotOptimize(to.data());
                        }},
                       300);
  std::printf("\ninterleaved, 300 rounds: median ms per frame: ours %.3f, SDL2 software %.3f, cairo %.3f\n",
              median(timed.ms[0]), median(timed.ms[1]), median(timed.ms[2]));
  std::printf("median of the rounds' ratios: SDL2 / ours = %.2f, cairo / ours = %.2f\n", median(timed.ratios[1]),
              median(timed.ratios[2]));
  std::printf(
      "floor: a copy of the %.2f frames the scene covers (%.1f MB) takes %.3f ms; ours / floor = %.1f (goal 5 or "
      "less)\n",
      overdraw_pixels(a) / (screen_w * screen_h), floor_bytes / 1e6, median(timed.ms[3]),
      median(timed.ms[0]) / median(timed.ms[3]));
  if (const char* dir = std::getenv("QUILLON_COMPOSE_PNG_DIR")) write_frames(dir, r, sdl, cairo);
}

int count_instructions() {
  Assets& a = assets();
  Renderer r(screen_w, screen_h);
  for (int i = 0; i < 10; ++i) compose_ours(r, a, a.text);
  CALLGRIND_ZERO_STATS;
  CALLGRIND_START_INSTRUMENTATION;
  for (int i = 0; i < 100; ++i) compose_ours(r, a, a.text);
  CALLGRIND_STOP_INSTRUMENTATION;
  return 0;
}

}  // namespace
}  // namespace quillon

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--counting") return quillon::count_instructions();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  quillon::print_summary();
  return 0;
}
