#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/pixel.h"
#include "platform/render/raster.h"
#include "platform/render/trig.h"
#include "platform/render/vector.h"

namespace quillon {
namespace {

constexpr int64_t one = 65536;  // 16.16 fixed point

int64_t to_fixed(double v) { return int64_t(std::floor(v * double(one) + 0.5)); }

double clamp01(double v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Steps k in [lo_k, hi_k] (inclusive) with lo < f0 + k * df < hi (or lo <= ..
// when `closed_low`), intersected into [lo_k, hi_k].
void narrow(int64_t f0, int64_t df, int64_t lo, int64_t hi, bool closed_low, int64_t& lo_k, int64_t& hi_k) {
    if (df == 0) {
        bool inside = (closed_low ? f0 >= lo : f0 > lo) && f0 < hi;
        if (!inside) hi_k = lo_k - 1;
        return;
    }
    // Solve on the strict integer bounds lo' <= f <= hi'.
    int64_t low = closed_low ? lo : lo + 1, high = hi - 1;
    int64_t a, b;
    if (df > 0) {
        a = -floor_div(-(low - f0), df);  // ceil((low - f0) / df)
        b = floor_div(high - f0, df);
    } else {
        a = -floor_div(-(high - f0), df);
        b = floor_div(low - f0, df);
    }
    lo_k = std::max(lo_k, a);
    hi_k = std::min(hi_k, b);
}

uint32_t bilinear(uint32_t p00, uint32_t p10, uint32_t p01, uint32_t p11, uint32_t wx, uint32_t wy) {
    return pixel::lerp(pixel::lerp(p00, p10, wx), pixel::lerp(p01, p11, wx), wy);
}

// How the sampled texel is coloured before it is blended.
struct Tint {
    enum class Mode { none, uniform, channels, corners } mode = Mode::none;
    uint32_t m256 = 256;    // uniform
    uint32_t color = 0;     // channels: premultiplied multiplier
    uint32_t corner[4]{};   // corners: premultiplied, tl tr br bl
    int64_t width_fixed = 1, height_fixed = 1;

    uint32_t apply(uint32_t c, int64_t fu, int64_t fv) const {
        switch (mode) {
            case Mode::none: return c;
            case Mode::uniform: return pixel::scale256(c, m256);
            case Mode::channels: return pixel::multiply(c, color);
            case Mode::corners: break;
        }
        uint32_t s = uint32_t(std::clamp<int64_t>(((fu + one / 2) * 256) / width_fixed, 0, 256));
        uint32_t t = uint32_t(std::clamp<int64_t>(((fv + one / 2) * 256) / height_fixed, 0, 256));
        uint32_t m = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            auto ch = [shift](uint32_t p) { return (p >> shift) & 255; };
            uint32_t top = ch(corner[0]) * (256 - s) + ch(corner[1]) * s;
            uint32_t bottom = ch(corner[3]) * (256 - s) + ch(corner[2]) * s;
            uint32_t v = (top * (256 - t) + bottom * t + 32768) >> 16;
            m |= v << shift;
        }
        return pixel::multiply(c, m);
    }
};

Rgba combine(Rgba a, Rgba b, double alpha) {
    auto mul = [](uint8_t x, uint8_t y) { return uint8_t(div255(uint32_t(x) * y)); };
    Rgba c{mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(a.a, b.a)};
    return faded(c, alpha);
}

Tint make_tint(Rgba tint, double alpha, const Rgba* corners, int w, int h) {
    Tint t;
    if (corners) {
        t.mode = Tint::Mode::corners;
        for (int i = 0; i < 4; ++i) t.corner[i] = premultiply(combine(corners[i], tint, alpha));
        t.width_fixed = int64_t(w) * one;
        t.height_fixed = int64_t(h) * one;
        return t;
    }
    Rgba c = faded(tint, alpha);
    if (c.r == 255 && c.g == 255 && c.b == 255) {
        if (c.a == 255) return t;
        t.mode = Tint::Mode::uniform;
        t.m256 = pixel::to256(c.a);
        return t;
    }
    t.mode = Tint::Mode::channels;
    t.color = premultiply(c);
    return t;
}

bool is_clear(const Tint& t) {
    if (t.mode == Tint::Mode::uniform) return t.m256 == 0;
    if (t.mode == Tint::Mode::channels) return alpha_of(t.color) == 0;
    if (t.mode == Tint::Mode::corners) {
        return (t.corner[0] | t.corner[1] | t.corner[2] | t.corner[3]) >> 24 == 0;
    }
    return false;
}

void copy_blit(Image& dst, const Image& src, int left, int top, int w, int h, int dx, int dy, const Tint& tint) {
    int x0 = std::max(dx, 0), y0 = std::max(dy, 0);
    int x1 = std::min(dx + w, dst.width), y1 = std::min(dy + h, dst.height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int y = y0; y < y1; ++y) {
        const uint32_t* s = src.row(top + y - dy) + (left + x0 - dx);
        uint32_t* d = dst.row(y) + x0;
        int n = x1 - x0;
        switch (tint.mode) {
            case Tint::Mode::none:
                for (int i = 0; i < n; ++i) pixel::blend(d[i], s[i]);
                break;
            case Tint::Mode::uniform:
                for (int i = 0; i < n; ++i) {
                    if (s[i]) pixel::blend(d[i], pixel::scale256(s[i], tint.m256));
                }
                break;
            default:
                for (int i = 0; i < n; ++i) {
                    if (s[i]) pixel::blend(d[i], tint.apply(s[i], 0, 0));
                }
                break;
        }
    }
}

// Samples the w x h block at (left, top) of `src`; fu, fv are 16.16 texel
// coordinates (texel centres at whole numbers) relative to that block.
struct Sampler {
    const uint32_t* base;
    int stride, w, h;

    uint32_t texel(int64_t i, int64_t j) const {
        if (i < 0 || j < 0 || i >= w || j >= h) return 0;
        return base[j * stride + i];
    }
    uint32_t checked(int64_t fu, int64_t fv) const {
        int64_t i = fu >> 16, j = fv >> 16;
        uint32_t wx = uint32_t(fu >> 8) & 255, wy = uint32_t(fv >> 8) & 255;
        return bilinear(texel(i, j), texel(i + 1, j), texel(i, j + 1), texel(i + 1, j + 1), wx, wy);
    }
    // Both neighbours exist in both directions.
    uint32_t inside(int64_t fu, int64_t fv) const {
        const uint32_t* p = base + (fv >> 16) * stride + (fu >> 16);
        uint32_t wx = uint32_t(fu >> 8) & 255, wy = uint32_t(fv >> 8) & 255;
        uint32_t p00 = p[0], p10 = p[1], p01 = p[stride], p11 = p[stride + 1];
        if ((p00 | p10 | p01 | p11) == 0) return 0;
        if (wx == 0 && wy == 0) return p00;
        return bilinear(p00, p10, p01, p11, wx, wy);
    }
};

template <bool Inside>
void sample_run(uint32_t* d, int64_t k0, int64_t k1, int64_t fu0, int64_t fv0, int64_t dfu, int64_t dfv,
                const Sampler& s, const Tint& tint) {
    int64_t fu = fu0 + k0 * dfu, fv = fv0 + k0 * dfv;
    for (int64_t k = k0; k <= k1; ++k, fu += dfu, fv += dfv) {
        uint32_t c = Inside ? s.inside(fu, fv) : s.checked(fu, fv);
        if (c == 0) continue;
        if (tint.mode != Tint::Mode::none) c = tint.apply(c, fu, fv);
        pixel::blend(d[k], c);
    }
}

}  // namespace

Renderer::Renderer(int width, int height) : screen_(Image::make(width, height)) {}

Image& Renderer::target() {
    if (!target_stack_.empty()) {
        SurfaceId id = target_stack_.back();
        if (surface_exists(id)) return surfaces_[size_t(id)];
    }
    return screen_;
}

void Renderer::clear(Rgba color) { target().clear(color); }

void Renderer::draw_sprite(const Sprite& sprite, int frame, double x, double y, const DrawParams& params) {
    if (sprite.frames.empty()) return;
    int n = int(sprite.frames.size());
    const Image& image = sprite.frames[size_t(((frame % n) + n) % n)];
    double rs = sprite.raster_scale;
    DrawParams p = params;
    p.xscale /= rs;
    p.yscale /= rs;
    draw_image_part(image, 0, 0, image.width, image.height, sprite.origin_x * rs, sprite.origin_y * rs, x, y, p);
}

void Renderer::draw_sprite_part(const Sprite& sprite, int frame, double left, double top, double width,
                                double height, double x, double y, const DrawParams& params) {
    if (sprite.frames.empty()) return;
    int n = int(sprite.frames.size());
    const Image& image = sprite.frames[size_t(((frame % n) + n) % n)];
    double rs = sprite.raster_scale;
    auto px = [rs](double v) { return int(std::floor(std::clamp(v * rs, -1e9, 1e9) + 0.5)); };
    int l = px(left), t = px(top), r = px(left + width), b = px(top + height);
    DrawParams p = params;
    p.xscale /= rs;
    p.yscale /= rs;
    draw_image_part(image, l, t, r - l, b - t, l, t, x, y, p);
}

void Renderer::draw_sprite_gradient(const Sprite& sprite, int frame, double x, double y, const DrawParams& params,
                                    Rgba top_left, Rgba top_right, Rgba bottom_right, Rgba bottom_left) {
    if (sprite.frames.empty()) return;
    int n = int(sprite.frames.size());
    const Image& image = sprite.frames[size_t(((frame % n) + n) % n)];
    double rs = sprite.raster_scale;
    DrawParams p = params;
    p.xscale /= rs;
    p.yscale /= rs;
    Rgba corners[4] = {top_left, top_right, bottom_right, bottom_left};
    draw_image_part(image, 0, 0, image.width, image.height, sprite.origin_x * rs, sprite.origin_y * rs, x, y, p,
                    corners);
}

void Renderer::draw_image(const Image& image, double x, double y, const DrawParams& params) {
    draw_image_part(image, 0, 0, image.width, image.height, 0, 0, x, y, params);
}

void Renderer::draw_image_gradient(const Image& image, double x, double y, const DrawParams& params,
                                   Rgba top_left, Rgba top_right, Rgba bottom_right, Rgba bottom_left) {
    Rgba corners[4] = {top_left, top_right, bottom_right, bottom_left};
    draw_image_part(image, 0, 0, image.width, image.height, 0, 0, x, y, params, corners);
}

void Renderer::draw_image_part(const Image& image, int left, int top, int width, int height, double anchor_x,
                               double anchor_y, double x, double y, const DrawParams& params,
                               const Rgba* corners) {
    Image& dst = target();
    if (&dst == &image) {
        Image copy = image;
        draw_image_part(copy, left, top, width, height, anchor_x, anchor_y, x, y, params, corners);
        return;
    }
    // The crop, clipped to the image; the gradient spans the clipped block.
    int l = std::max(left, 0), t = std::max(top, 0);
    int r = std::min<int64_t>(int64_t(left) + width, image.width), b = std::min<int64_t>(int64_t(top) + height, image.height);
    if (l >= r || t >= b) return;
    int w = r - l, h = b - t;
    double sx = params.xscale, sy = params.yscale;
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(x) || !std::isfinite(y)) return;
    if (std::fabs(sx * w) < 1e-3 || std::fabs(sy * h) < 1e-3) return;
    Tint tint = make_tint(params.tint, clamp01(params.alpha), corners, w, h);
    if (is_clear(tint)) return;
    double c = cos_deg(params.angle), s = sin_deg(params.angle);

    // Block coordinates: texel (i, j) of the block is image texel (l + i, t + j).
    double ax = anchor_x - l, ay = anchor_y - t;
    if (c == 1 && s == 0 && sx == 1 && sy == 1 && !corners) {
        double ox = x - ax, oy = y - ay;
        double rx = std::floor(ox + 0.5), ry = std::floor(oy + 0.5);
        if (std::fabs(ox - rx) < 1e-6 && std::fabs(oy - ry) < 1e-6 && std::fabs(rx) < 1e9 && std::fabs(ry) < 1e9) {
            copy_blit(dst, image, l, t, w, h, int(rx), int(ry), tint);
            return;
        }
    }

    // Screen = (x, y) + R S (block - anchor), R turning counter-clockwise on screen.
    double m00 = c * sx, m01 = s * sy, m10 = -s * sx, m11 = c * sy;
    double bx0 = 1e300, by0 = 1e300, bx1 = -1e300, by1 = -1e300;
    for (int k = 0; k < 4; ++k) {
        double u = (k & 1 ? w + 0.5 : -0.5) - ax, v = (k & 2 ? h + 0.5 : -0.5) - ay;
        double X = x + m00 * u + m01 * v, Y = y + m10 * u + m11 * v;
        bx0 = std::min(bx0, X);
        bx1 = std::max(bx1, X);
        by0 = std::min(by0, Y);
        by1 = std::max(by1, Y);
    }
    int X0 = int(std::clamp(std::floor(bx0), 0.0, double(dst.width)));
    int X1 = int(std::clamp(std::ceil(bx1), 0.0, double(dst.width)));
    int Y0 = int(std::clamp(std::floor(by0), 0.0, double(dst.height)));
    int Y1 = int(std::clamp(std::ceil(by1), 0.0, double(dst.height)));
    if (X0 >= X1 || Y0 >= Y1) return;

    // Inverse: block = anchor + S^-1 R^-1 (screen - (x, y)); sample at block - 0.5.
    double i00 = c / sx, i01 = -s / sx, i10 = s / sy, i11 = c / sy;
    int64_t dfu = to_fixed(i00), dfv = to_fixed(i10);
    if (std::fabs(i00) > 1e6 || std::fabs(i10) > 1e6 || std::fabs(i01) > 1e6 || std::fabs(i11) > 1e6) return;
    Sampler sampler{image.row(t) + l, image.width, w, h};
    const int64_t W = int64_t(w) * one, H = int64_t(h) * one;
    for (int Y = Y0; Y < Y1; ++Y) {
        double px = X0 + 0.5 - x, py = Y + 0.5 - y;
        double u = ax + i00 * px + i01 * py - 0.5, v = ay + i10 * px + i11 * py - 0.5;
        if (std::fabs(u) > 1e9 || std::fabs(v) > 1e9) continue;
        int64_t fu0 = to_fixed(u), fv0 = to_fixed(v);
        int64_t k0 = 0, k1 = X1 - X0 - 1;
        narrow(fu0, dfu, -one, W, false, k0, k1);
        narrow(fv0, dfv, -one, H, false, k0, k1);
        if (k0 > k1) continue;
        int64_t i0 = k0, i1 = k1;
        narrow(fu0, dfu, 0, W - one, true, i0, i1);
        narrow(fv0, dfv, 0, H - one, true, i0, i1);
        uint32_t* d = dst.row(Y) + X0;
        if (i0 > i1) {
            sample_run<false>(d, k0, k1, fu0, fv0, dfu, dfv, sampler, tint);
            continue;
        }
        sample_run<false>(d, k0, i0 - 1, fu0, fv0, dfu, dfv, sampler, tint);
        sample_run<true>(d, i0, i1, fu0, fv0, dfu, dfv, sampler, tint);
        sample_run<false>(d, i1 + 1, k1, fu0, fv0, dfu, dfv, sampler, tint);
    }
}

void Renderer::fill_rect(double x1, double y1, double x2, double y2, Rgba color, double alpha) {
    Image& dst = target();
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (!(x2 > 0 && y2 > 0 && x1 < dst.width && y1 < dst.height)) return;
    uint32_t src = premultiply(faded(color, clamp01(alpha)));
    if (src == 0) return;
    x1 = std::max(x1, 0.0);
    y1 = std::max(y1, 0.0);
    x2 = std::min(x2, double(dst.width));
    y2 = std::min(y2, double(dst.height));
    bool aa = antialias_ > 1;
    // Share of pixel p inside [a, b].
    auto share = [aa](int p, double a, double b) {
        double s = std::min(b, p + 1.0) - std::max(a, double(p));
        s = s > 0 ? s : 0;
        if (!aa) return s >= 0.5 ? 255u : 0u;
        return uint32_t(s * 255 + 0.5);
    };
    int X0 = int(std::floor(x1)), X1 = int(std::ceil(x2)), Y0 = int(std::floor(y1)), Y1 = int(std::ceil(y2));
    std::vector<uint32_t> columns(size_t(X1 - X0));
    for (int x = X0; x < X1; ++x) columns[size_t(x - X0)] = share(x, x1, x2);
    for (int y = Y0; y < Y1; ++y) {
        uint32_t ry = share(y, y1, y2);
        if (ry == 0) continue;
        uint32_t* d = dst.row(y);
        for (int x = X0; x < X1; ++x) {
            uint32_t cov = ry == 255 ? columns[size_t(x - X0)] : div255(ry * columns[size_t(x - X0)]);
            if (cov == 255) pixel::blend(d[x], src);
            else if (cov) pixel::blend(d[x], pixel::scale255(src, cov));
        }
    }
}

void Renderer::fill_shape(const Path& path, Rgba color, double alpha) {
    VectorCanvas canvas(target());
    canvas.set_antialias(antialias_ > 1);
    canvas.set_alpha(clamp01(alpha));
    canvas.fill(path, color);
}

void Renderer::fill_ellipse(double x1, double y1, double x2, double y2, Rgba color, double alpha,
                            double softness_px) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    double cx = (x1 + x2) * 0.5, cy = (y1 + y2) * 0.5, rx = (x2 - x1) * 0.5, ry = (y2 - y1) * 0.5;
    if (!(rx > 0 && ry > 0)) return;
    if (!(softness_px > 0)) {
        Path p;
        p.add_ellipse(float(cx), float(cy), float(rx), float(ry));
        fill_shape(p, color, alpha);
        return;
    }
    // Feathered: a smooth step across softness_px centred on the edge, using
    // the ellipse's first-order distance estimate.
    Image& dst = target();
    uint32_t src = premultiply(faded(color, clamp01(alpha)));
    if (src == 0) return;
    double half = softness_px * 0.5;
    int X0 = int(std::clamp(std::floor(x1 - half), 0.0, double(dst.width)));
    int X1 = int(std::clamp(std::ceil(x2 + half), 0.0, double(dst.width)));
    int Y0 = int(std::clamp(std::floor(y1 - half), 0.0, double(dst.height)));
    int Y1 = int(std::clamp(std::ceil(y2 + half), 0.0, double(dst.height)));
    for (int y = Y0; y < Y1; ++y) {
        uint32_t* d = dst.row(y);
        double dy = (y + 0.5 - cy) / ry;
        for (int x = X0; x < X1; ++x) {
            double dx = (x + 0.5 - cx) / rx;
            double q = std::sqrt(dx * dx + dy * dy);
            double g = q > 0 ? std::sqrt(dx * dx / (rx * rx) + dy * dy / (ry * ry)) / q : 1 / std::min(rx, ry);
            double dist = (q - 1) / g;
            double t = clamp01(0.5 - dist / softness_px);
            t = t * t * (3 - 2 * t);
            uint32_t cov = uint32_t(t * 255 + 0.5);
            if (cov == 255) pixel::blend(d[x], src);
            else if (cov) pixel::blend(d[x], pixel::scale255(src, cov));
        }
    }
}

void Renderer::draw_line(double x1, double y1, double x2, double y2, double width, Rgba color, double alpha) {
    double dx = x2 - x1, dy = y2 - y1, len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0) || !(width > 0)) return;
    double nx = -dy / len * width * 0.5, ny = dx / len * width * 0.5;
    Path p;
    p.move_to(float(x1 + nx), float(y1 + ny))
        .line_to(float(x2 + nx), float(y2 + ny))
        .line_to(float(x2 - nx), float(y2 - ny))
        .line_to(float(x1 - nx), float(y1 - ny))
        .close();
    fill_shape(p, color, alpha);
}

SurfaceId Renderer::surface_create(int width, int height) {
    SurfaceId id = SurfaceId(surfaces_.size());
    surfaces_.push_back(Image::make(std::max(width, 1), std::max(height, 1)));
    surface_alive_.push_back(true);
    return id;
}

bool Renderer::surface_exists(SurfaceId id) const {
    return id >= 0 && size_t(id) < surfaces_.size() && surface_alive_[size_t(id)];
}

void Renderer::surface_free(SurfaceId id) {
    if (!surface_exists(id)) return;
    surface_alive_[size_t(id)] = false;
    surfaces_[size_t(id)] = Image{};
}

bool Renderer::surface_set_target(SurfaceId id) {
    if (!surface_exists(id)) return false;
    target_stack_.push_back(id);
    return true;
}

void Renderer::surface_reset_target() {
    if (!target_stack_.empty()) target_stack_.pop_back();
}

void Renderer::surface_clear(SurfaceId id, Rgba color) {
    if (surface_exists(id)) surfaces_[size_t(id)].clear(color);
}

void Renderer::draw_surface(SurfaceId id, double x, double y, const DrawParams& params) {
    if (surface_exists(id)) draw_image(surfaces_[size_t(id)], x, y, params);
}

const Image* Renderer::surface_image(SurfaceId id) const {
    return surface_exists(id) ? &surfaces_[size_t(id)] : nullptr;
}

void Renderer::lose_surfaces() {
    for (size_t i = 0; i < surfaces_.size(); ++i) {
        surface_alive_[i] = false;
        surfaces_[i] = Image{};
    }
    target_stack_.clear();
}

SpriteId Renderer::snapshot(SpriteBank& bank, std::string name) const {
    return bank.add_image(std::move(name), screen_, 0, 0);
}

}  // namespace quillon
