// A small ray caster for solids. Angles come from one rounded table and square roots are exact, so the
// pictures are the same bytes with every compiler.
#include "starter/data/models.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>

#include "game/content/tiles.h"
#include "starter/data/figure_frames.h"
#include "starter/data/paint.h"

namespace starter {
namespace {

// Sine and cosine of a fraction of a turn in 1/256 steps, rounded to 1/65536.
float turn_sin(float turns) {
  const int32_t step = static_cast<int32_t>(std::lround(turns * 256)) & 255;
  static const auto table = [] {
    std::array<float, 256> t{};
    for (int32_t i = 0; i < 256; ++i)
      t[i] = static_cast<float>(std::lround(65536 * std::sin(2 * std::numbers::pi * i / 256))) / 65536.0f;
    return t;
  }();
  return table[step];
}
float turn_cos(float turns) { return turn_sin(turns + 0.25f); }

struct Vec {
  float x, y, z;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(Vec a, float k) { return {a.x * k, a.y * k, a.z * k}; }
float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec normalised(Vec a) {
  const float length = std::sqrt(dot(a, a));
  return {a.x / length, a.y / length, a.z / length};
}

// Turns by a fraction of a turn: about x (the front rises), about y (the right side drops) and about z (the
// front swings left).
Vec about_x(Vec p, float turns) {
  const float c = turn_cos(turns), s = turn_sin(turns);
  return {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
}
Vec about_y(Vec p, float turns) {
  const float c = turn_cos(turns), s = turn_sin(turns);
  return {p.x * c + p.z * s, p.y, p.z * c - p.x * s};
}
Vec about_z(Vec p, float turns) {
  const float c = turn_cos(turns), s = turn_sin(turns);
  return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

// Turns about the x axis by the solid's tilt, around its top (the joint of a limb).
Vec untilt(const Solid& s, Vec p, bool direction) {
  if (s.tilt == 0) return p;
  const float c = turn_cos(s.tilt), sn = direction ? -turn_sin(s.tilt) : turn_sin(s.tilt);
  const float top = s.cz + s.rz;
  const float y = p.y - s.cy, z = p.z - top;
  return {p.x, s.cy + y * c - z * sn, top + y * sn + z * c};
}

// Entry and exit of a ray through the slab -1..1 of one axis; false when it misses.
bool slab(float o, float d, float& t0, float& t1) {
  if (d == 0) {
    t0 = -std::numeric_limits<float>::max(), t1 = std::numeric_limits<float>::max();
    return o >= -1 && o <= 1;
  }
  t0 = (-1 - o) / d, t1 = (1 - o) / d;
  if (t0 > t1) std::swap(t0, t1);
  return true;
}

// A cheap first test: whether the ray passes within the sphere round everything the solid may cover.
bool near_enough(const Solid& s, Vec o, Vec d) {
  const Vec pivot = {s.cx, s.cy, s.tilt == 0 ? s.cz : s.cz + s.rz};
  const float reach = s.rx * s.rx + s.ry * s.ry + (s.tilt == 0 ? s.rz * s.rz : 4 * s.rz * s.rz);
  const Vec to = pivot - o;
  const float along = dot(to, d) / dot(d, d);
  const Vec closest = to - d * along;
  return dot(closest, closest) <= reach * 1.01f;
}

// Nearest hit of a ray (origin o, direction d) with a solid seen from outside it: distance and normal, or false.
bool hit(const Solid& s, Vec o, Vec d, float& t, Vec& normal) {
  if (!near_enough(s, o, d)) return false;
  o = untilt(s, o, false);
  const Vec od = untilt(s, {d.x, d.y, d.z}, false), zero = untilt(s, {0, 0, 0}, false);
  d = od - zero;
  const Vec rel = {(o.x - s.cx) / s.rx, (o.y - s.cy) / s.ry, (o.z - s.cz) / s.rz};
  const Vec dir = {d.x / s.rx, d.y / s.ry, d.z / s.rz};
  const float o3[3] = {rel.x, rel.y, rel.z}, d3[3] = {dir.x, dir.y, dir.z};
  float n3[3] = {0, 0, 0};
  if (s.shape == Solid::ellipsoid) {
    const float a = dot(dir, dir), b = 2 * dot(rel, dir), c = dot(rel, rel) - 1;
    const float disc = b * b - 4 * a * c;
    if (disc < 0) return false;
    t = (-b - std::sqrt(disc)) / (2 * a);
    if (t < 0) return false;
    for (int32_t i = 0; i < 3; ++i) n3[i] = o3[i] + d3[i] * t;
  } else if (s.shape == Solid::box) {
    float near = -std::numeric_limits<float>::max(), far = std::numeric_limits<float>::max();
    int32_t axis = 0;
    for (int32_t i = 0; i < 3; ++i) {
      float t0, t1;
      if (!slab(o3[i], d3[i], t0, t1)) return false;
      if (t0 > near) near = t0, axis = i;
      far = std::min(far, t1);
    }
    if (near > far || near < 0) return false;
    t = near;
    n3[axis] = d3[axis] > 0 ? -1.0f : 1.0f;
  } else {
    // A rod: a round section across two axes, cut square at both ends of the third.
    const int32_t axis = s.shape == Solid::rod_x ? 0 : s.shape == Solid::rod_y ? 1 : 2;
    const int32_t u = (axis + 1) % 3, v = (axis + 2) % 3;
    float near, far;
    if (!slab(o3[axis], d3[axis], near, far)) return false;
    const float a = d3[u] * d3[u] + d3[v] * d3[v], b = 2 * (o3[u] * d3[u] + o3[v] * d3[v]);
    const float c = o3[u] * o3[u] + o3[v] * o3[v] - 1;
    bool side = false;
    if (a == 0) {
      if (c > 0) return false;
    } else {
      const float disc = b * b - 4 * a * c;
      if (disc < 0) return false;
      const float root = std::sqrt(disc);
      const float t0 = (-b - root) / (2 * a), t1 = (-b + root) / (2 * a);
      if (t0 > near) near = t0, side = true;
      far = std::min(far, t1);
    }
    if (near > far || near < 0) return false;
    t = near;
    if (side) {
      n3[u] = o3[u] + d3[u] * t, n3[v] = o3[v] + d3[v] * t;
    } else {
      n3[axis] = d3[axis] > 0 ? -1.0f : 1.0f;
    }
  }
  // Back from the solid's unit shape: a normal scales by the inverse of the radii.
  normal = {n3[0] / s.rx, n3[1] / s.ry, n3[2] / s.rz};
  const Vec n = untilt(s, normal, true), n0 = untilt(s, {0, 0, 0}, true);
  normal = normalised(n - n0);
  return true;
}

// What a ray finds first.
struct Sample {
  float depth = std::numeric_limits<float>::max();
  int32_t solid = -1;
  uint8_t colour = transparent;
};

// The colour of a lit point: a floor of ambient light, the diffuse part, a highlight where the surface
// mirrors the light towards the eye, and a fine grain that also breaks up the bands between ramp steps.
uint8_t lit(const Solid& s, Vec normal, Vec light, Vec to_eye, uint32_t grain) {
  const float jitter = static_cast<float>(grain & 255) / 256.0f - 0.5f;
  if (s.glow) return colour(s.ramp, static_cast<int32_t>(std::lround(static_cast<float>(s.brightest) + jitter)));
  constexpr float ambient = 0.3f;
  const float diffuse = std::max(0.0f, dot(normal, light));
  float highlight = std::max(0.0f, dot(normal, normalised(light + to_eye)));
  for (int32_t i = 0; i < 4; ++i) highlight *= highlight;  // to the 16th power
  const float level = 1 + static_cast<float>(s.brightest - 1) * (ambient + (1 - ambient) * diffuse) +
                      highlight * s.shine * 6 + jitter * 0.9f;
  return colour(s.ramp, std::clamp(static_cast<int32_t>(std::lround(level)), 1, 15));
}

// Casts one ray per pixel: `ray(px, py, origin, direction)` gives it in model space. Pixels at the
// silhouette, and those just behind a nearer part, are drawn darker, so that the parts read apart.
template <class Ray>
Picture cast(const Model& model, int32_t width, int32_t height, Vec light, float edge, uint32_t seed, Ray ray) {
  std::vector<Sample> samples(static_cast<size_t>(width) * height);
  for (int32_t py = 0; py < height; ++py)
    for (int32_t px = 0; px < width; ++px) {
      Vec origin, direction;
      ray(px, py, origin, direction);
      Sample& sample = samples[static_cast<size_t>(py) * width + px];
      Vec normal_at{};
      for (size_t i = 0; i < model.size(); ++i) {
        float t;
        Vec normal;
        if (!hit(model[i], origin, direction, t, normal) || t >= sample.depth) continue;
        sample.depth = t, sample.solid = static_cast<int32_t>(i), normal_at = normal;
      }
      if (sample.solid < 0) continue;
      const Vec to_eye = normalised(direction * -1);
      sample.colour = lit(model[static_cast<size_t>(sample.solid)], normal_at, light, to_eye, hash3(px, py, seed));
    }
  Picture p(width, height);
  const float reach = edge * 1;
  for (int32_t py = 0; py < height; ++py)
    for (int32_t px = 0; px < width; ++px) {
      const Sample& here = samples[static_cast<size_t>(py) * width + px];
      if (here.solid < 0) continue;
      uint8_t c = here.colour;
      if (!model[static_cast<size_t>(here.solid)].glow) {
        bool rim = false, behind = false;
        const int32_t dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
        for (int32_t k = 0; k < 4; ++k) {
          const int32_t x = px + dx[k], y = py + dy[k];
          if (x < 0 || y < 0 || x >= width || y >= height) continue;
          const Sample& next = samples[static_cast<size_t>(y) * width + x];
          if (next.solid < 0)
            rim = true;
          else if (next.depth + reach < here.depth)
            behind = true;
        }
        if (rim)
          c = colour(ramp_of(c), std::min(level_of(c), 3));
        else if (behind)
          c = colour(ramp_of(c), std::max(1, level_of(c) - 4));
      }
      p.at(px, py) = c;
    }
  return p;
}

}  // namespace

float turn_sine(float turns) { return turn_sin(turns); }
float turn_cosine(float turns) { return turn_cos(turns); }

Solid ball(float x, float y, float z, float rx, float ry, float rz, Ramp ramp, int32_t brightest) {
  return {Solid::ellipsoid, x, y, z, rx, ry, rz, ramp, brightest};
}

Solid block(float x, float y, float z, float rx, float ry, float rz, Ramp ramp, int32_t brightest, float tilt) {
  return {Solid::box, x, y, z, rx, ry, rz, ramp, brightest, tilt};
}

Solid glowing_ball(float x, float y, float z, float rx, float ry, float rz, Ramp ramp, int32_t brightest) {
  Solid s{Solid::ellipsoid, x, y, z, rx, ry, rz, ramp, brightest};
  s.glow = true;
  return s;
}

namespace {

// The viewer looks along -y of the model turned by `angle` turns, from in front of it; light comes from the
// upper left.
Picture render_turned(const Model& model, float angle, uint32_t seed, int32_t width, int32_t height) {
  const float c = turn_cos(angle), s = turn_sin(angle);
  // The light turns with the viewer, so that every view is lit from the same side of the picture.
  const Vec light = normalised({-0.5f, 0.8f, 0.7f});
  const Vec light_model = {light.x * c + light.y * s, -light.x * s + light.y * c, light.z};
  return cast(model, width, height, light_model, 4, seed, [&](int32_t px, int32_t py, Vec& origin, Vec& direction) {
    const float sx = static_cast<float>(px) - width / 2.0f + 0.5f;
    const float sz = static_cast<float>(height - py) - 0.5f;
    origin = {sx * c + 1000 * s, -sx * s + 1000 * c, sz};
    direction = {-s, -c, 0};
  });
}

}  // namespace

Picture render_model(const Model& model, int32_t view, int32_t width, int32_t height) {
  return render_turned(model, static_cast<float>(view) / 8, static_cast<uint32_t>(view + width * 8 + height * 4096),
                       width, height);
}

Picture render_model_twelfths(const Model& model, int32_t view, int32_t width, int32_t height) {
  return render_turned(model, static_cast<float>(view) / 12,
                       static_cast<uint32_t>(view + 16 + width * 8 + height * 4096), width, height);
}

Picture render_view(const Model& model, const Pose& pose, int32_t cx, int32_t cy, int32_t width, int32_t height) {
  // Into model space: undo the move, then the turns in the opposite order.
  const auto inward = [&](Vec v) { return about_x(about_y(about_z(v, -pose.yaw), -pose.roll), -pose.pitch); };
  const Vec eye = inward(Vec{0, 0, 0} - Vec{pose.x, pose.y, pose.z});
  // Light from above, a little from the left and from behind the shoulder.
  const Vec light = inward(normalised({-0.45f, -0.4f, 0.8f}));
  return cast(model, width, height, light, 3, static_cast<uint32_t>(cx * 977 + cy * 131 + width),
              [&, left = cx - width / 2, top = cy - height / 2](int32_t px, int32_t py, Vec& origin, Vec& direction) {
                const float sx = static_cast<float>(left + px) + 0.5f - 160;
                const float sy = static_cast<float>(top + py) + 0.5f - 100;
                origin = eye;
                direction = inward({sx / 160, 1, -sy / 160});
              });
}

namespace {

// A round limb standing upright, swung by `tilt` about its top.
Solid limb(float x, float y, float z, float r, float half, Ramp ramp, int32_t bright = 13, float tilt = 0) {
  return {Solid::rod_z, x, y, z, r, r, half, ramp, bright, tilt};
}

// Brax crouching: knees bent forward so the thighs run level, the body leant over them, the arms bringing
// the gun up before the chest. `stride` rocks the legs, for a crouched walk.
Model brax_crouched(float stride) {
  const float hip = 17, knee = 15;
  return {
      // Shins down from the knees, and the boots.
      limb(-5, 8 + stride * 20, knee / 2, 4, knee / 2, Ramp::steel, 11, stride),
      limb(5, 8 - stride * 20, knee / 2, 4, knee / 2, Ramp::steel, 11, -stride),
      block(-5, 10 + stride * 20, 2, 4.5f, 6, 2, Ramp::grey, 9),
      block(5, 10 - stride * 20, 2, 4.5f, 6, 2, Ramp::grey, 9),
      // Thighs, level from the hips forward to the knees.
      {Solid::rod_y, -5, 2 + stride * 10, hip, 4.5f, 7, 4.5f, Ramp::steel, 12},
      {Solid::rod_y, 5, 2 - stride * 10, hip, 4.5f, 7, 4.5f, Ramp::steel, 12},
      ball(0, -4, hip + 1, 10, 6, 5, Ramp::grey, 8),
      // The body, leant forward over the thighs.
      block(0, 3, hip + 12, 10, 6, 10, Ramp::olive, 12, 0.06f),
      block(0, 8.5f, hip + 13, 7, 2, 6, Ramp::gold, 12, 0.06f),
      ball(-11, 5, hip + 21, 4.5f, 5, 3.5f, Ramp::olive, 13),
      ball(11, 5, hip + 21, 4.5f, 5, 3.5f, Ramp::olive, 13),
      // Arms reaching forward to the gun.
      limb(-12, 6, hip + 13, 3, 8, Ramp::olive, 11, -0.12f),
      limb(12, 6, hip + 13, 3, 8, Ramp::olive, 11, -0.12f),
      block(10, 14, hip + 12, 2, 7, 2.5f, Ramp::grey, 8),
      // The helmet, thrust forward.
      limb(0, 6, hip + 24, 3, 2, Ramp::grey, 9),
      ball(0, 7, hip + 29, 7, 7, 7, Ramp::steel, 13),
      ball(0, 11.5f, hip + 28.5f, 5.5f, 3, 2.8f, Ramp::sky, 15),
  };
}

// Brax Tovar: a marshal in a salvage suit with a rebreather helmet. `stride` swings the legs and arms.
Model brax(float stride) {
  const float hip = 30;
  Model m = {
      limb(-5, 0, hip / 2, 4, hip / 2, Ramp::steel, 11, stride),
      limb(5, 0, hip / 2, 4, hip / 2, Ramp::steel, 11, -stride),
      block(-5, 2, 2, 4.5f, 6, 2, Ramp::grey, 9),
      block(5, 2, 2, 4.5f, 6, 2, Ramp::grey, 9),
      block(0, 0, hip + 12, 10, 6, 12, Ramp::olive, 12),
      block(0, 5, hip + 14, 7, 2, 7, Ramp::gold, 12),
      block(0, 0, hip + 1, 10.4f, 6.4f, 1.4f, Ramp::grey, 8),
      limb(-13, 0, hip + 12, 3, 10, Ramp::olive, 11, -stride),
      limb(13, 0, hip + 12, 3, 10, Ramp::olive, 11, stride),
      ball(-11, 0, hip + 22, 4.5f, 5, 3.5f, Ramp::olive, 13),
      ball(11, 0, hip + 22, 4.5f, 5, 3.5f, Ramp::olive, 13),
      limb(0, 0, hip + 25, 3, 2, Ramp::grey, 9),
      ball(0, 0, hip + 31, 7, 7, 7, Ramp::steel, 13),
      ball(0, 4.5f, hip + 31, 5.5f, 3, 2.8f, Ramp::sky, 15),
      block(12, 10, hip + 8, 2, 8, 2.5f, Ramp::grey, 8),  // the gun, last
  };
  return m;
}

// The scrapper: a squat salvage drone on two legs, with one red eye and a slag nozzle.
Model scrapper(float stride) {
  return {
      ball(0, 0, 28, 14, 12, 11, Ramp::rust, 12),       ball(0, 10, 31, 4, 3, 4, Ramp::red, 15),
      limb(-8, 0, 9, 3, 9, Ramp::grey, 9, stride),      limb(8, 0, 9, 3, 9, Ramp::grey, 9, -stride),
      block(0, 13, 22, 2.5f, 6, 2.5f, Ramp::steel, 11), block(0, -8, 36, 8, 3, 3, Ramp::gold, 11),
  };
}

Model sentry() {
  return {
      block(0, 0, 6, 12, 12, 6, Ramp::grey, 8),
      ball(0, 0, 22, 10, 10, 10, Ramp::steel, 13),
      block(0, 14, 22, 2.5f, 10, 2.5f, Ramp::grey, 10),
      ball(0, 8, 27, 3, 2, 2, Ramp::red, 15),
  };
}

// The warden: a hovering guard drone. An armoured hull with a belt round it, one lens in a hooded socket, a
// thruster pod on a pylon either side glowing at the back, tail fins, a sensor mast and the nozzle underneath
// that throws its goo. `bob` lifts it; a hurt warden tips over, its lens flaring red and its thrusters out.
Model warden(float bob, bool hurt = false) {
  const float z = 30 + bob;
  const Ramp lens = hurt ? Ramp::red : Ramp::teal;
  Model m = {
      {Solid::ellipsoid, 0, 0, z, 12, 13, 11, Ramp::violet, 12, 0, 0.45f},
      {Solid::rod_z, 0, 0, z, 12.6f, 13.6f, 1.8f, Ramp::steel, 11, 0, 0.5f},
      ball(0, -1, z + 10, 6, 6, 3.5f, Ramp::steel, 13),
      limb(0, -3, z + 16, 0.8f, 4, Ramp::grey, 10),
      {Solid::ellipsoid, 0, -3, z + 20.5f, 1.5f, 1.5f, 1.5f, Ramp::red, 14, 0, 0, true},
      // The lens in its hood.
      ball(0, 9.5f, z + 2, 6.5f, 4.5f, 6.5f, Ramp::grey, 6),
      {Solid::ellipsoid, 0, 12.5f, z + 2, 4, 2.2f, 4, lens, 15, 0, 0, true},
      block(0, 10.5f, z + 8, 6.5f, 3, 1.2f, Ramp::steel, 12),
      // The goo nozzle.
      {Solid::rod_z, 0, 5, z - 12, 2.2f, 2.2f, 3, Ramp::grey, 9},
      {Solid::ellipsoid, 0, 5.5f, z - 15.5f, 2.5f, 2.5f, 1.8f, lens, 13, 0, 0, true},
      // The fins.
      block(-5, -11, z + 5, 0.8f, 4, 4, Ramp::steel, 11),
      block(5, -11, z + 5, 0.8f, 4, 4, Ramp::steel, 11),
  };
  for (const float side : {-1.0f, 1.0f}) {
    m.push_back(block(side * 12, 0, z - 1, 4, 3, 1.5f, Ramp::grey, 9));
    m.push_back({Solid::rod_y, side * 16, 0, z - 1, 4, 9, 4, Ramp::steel, 12, 0, 0.5f});
    m.push_back({Solid::rod_y, side * 16, 9.5f, z - 1, 3, 0.8f, 3, Ramp::grey, 4});
    m.push_back({Solid::rod_y, side * 16, -9.2f, z - 1, 3, 0.6f, 3, hurt ? Ramp::grey : Ramp::fire, hurt ? 5 : 14, 0, 0,
                 !hurt});
  }
  if (hurt)
    for (Solid& s : m) {
      // Tipped over to its left: each solid turned about the hull's forward axis.
      const float c = turn_cos(0.05f), sn = turn_sin(0.05f);
      const float x = s.cx, dz = s.cz - z;
      s.cx = x * c - dz * sn;
      s.cz = z + x * sn + dz * c;
    }
  return m;
}

Model husk(float stride) {
  return {
      limb(-5, 0, 14, 4, 14, Ramp::olive, 9, stride),
      limb(5, 0, 14, 4, 14, Ramp::olive, 9, -stride),
      block(0, 2, 40, 11, 7, 12, Ramp::green, 10, 0.03f),
      limb(-14, 4, 40, 3, 12, Ramp::green, 9, 0.15f - stride),
      limb(14, 4, 40, 3, 12, Ramp::green, 9, 0.15f + stride),
      ball(-12, 2, 50, 4.5f, 5, 3.5f, Ramp::green, 11),
      ball(12, 2, 50, 4.5f, 5, 3.5f, Ramp::green, 11),
      ball(0, 5, 58, 7, 7, 7, Ramp::flesh, 11),
      ball(0, 10, 59, 5, 2, 3, Ramp::teal, 14),
  };
}

Model colossus(float stride) {
  return {
      limb(-14, 0, 30, 9, 30, Ramp::rust, 10, stride / 2), limb(14, 0, 30, 9, 30, Ramp::rust, 10, -stride / 2),
      block(-14, 3, 4, 11, 13, 4, Ramp::grey, 8),          block(14, 3, 4, 11, 13, 4, Ramp::grey, 8),
      block(0, 0, 86, 30, 18, 28, Ramp::brick, 12),        limb(-38, 6, 84, 8, 24, Ramp::rust, 11, -stride / 2),
      ball(-36, 2, 108, 11, 11, 9, Ramp::brick, 13),       block(38, 6, 84, 8, 12, 10, Ramp::grey, 10),
      block(38, 22, 84, 4, 10, 4, Ramp::grey, 8),          ball(0, 8, 122, 12, 10, 10, Ramp::steel, 13),
      block(0, 18, 124, 8, 2, 2, Ramp::fire, 14),
  };
}

// The mite: a duct critter with a carapace of three plates, six legs that scuttle three at a time, two eyes
// on stalks and feelers. `stride` moves one set of three legs forward and the other back.
Model mite(float stride) {
  const float step = stride * 30;
  Model m = {
      ball(0, -5, 5, 5.5f, 5, 3.8f, Ramp::rust, 11),
      ball(0, 1, 5.5f, 6, 4.5f, 4.2f, Ramp::rust, 12),
      ball(0, 6, 5, 4.5f, 3.5f, 3.5f, Ramp::rust, 12),
      {Solid::rod_x, 0, -2, 8.6f, 4.8f, 0.9f, 0.9f, Ramp::sand, 12},  // the ridges between the plates
      {Solid::rod_x, 0, 3.5f, 8.6f, 4.8f, 0.9f, 0.9f, Ramp::sand, 12},
      {Solid::ellipsoid, -2, 9.5f, 6.5f, 1.3f, 1.3f, 1.3f, Ramp::gold, 15, 0, 0.6f},
      {Solid::ellipsoid, 2, 9.5f, 6.5f, 1.3f, 1.3f, 1.3f, Ramp::gold, 15, 0, 0.6f},
      limb(-1.5f, 10.5f, 8, 0.5f, 2.5f, Ramp::grey, 8, -0.12f),
      limb(1.5f, 10.5f, 8, 0.5f, 2.5f, Ramp::grey, 8, -0.12f),
  };
  // Legs: out from the body, then down to the floor; the two sets of three swing opposite ways.
  const float leg_y[] = {-5, 0.5f, 5.5f};
  for (int32_t i = 0; i < 3; ++i)
    for (const float side : {-1.0f, 1.0f}) {
      const bool first_set = (i % 2 == 0) == (side < 0);
      const float y = leg_y[i] + (first_set ? step : -step);
      m.push_back({Solid::rod_x, side * 7.5f, y, 6.5f, 3, 0.8f, 0.8f, Ramp::brick, 8});
      m.push_back(limb(side * 10.5f, y, 3.3f, 0.8f, 3.3f, Ramp::brick, 7));
    }
  return m;
}

// A run of five views for each frame, frame after frame, from the tile of the first.
void add_views(TileSet& tiles, int32_t first, const std::vector<Model>& frames, int32_t w, int32_t h) {
  for (size_t f = 0; f < frames.size(); ++f)
    for (int32_t v = 0; v < 5; ++v) tiles[first + static_cast<int32_t>(f) * 5 + v] = {render_model(frames[f], v, w, h)};
}

// A figure falling over: seen from the side, a little lower each frame.
Model toppled(Model m, float amount) {
  for (Solid& s : m) {
    s.cz = s.cz * (1 - amount) + 4 * amount;
    s.rz = s.rz * (1 - amount * 0.7f);
  }
  return m;
}

// A solid turned about the level line across the model through (y, z) = (at_y, at_z) by `turns` (positive
// tips it forward). A solid turns about its own joint by its tilt, so the joint is carried round the line and
// the turn added to the tilt.
Solid pitched(Solid s, float turns, float at_y, float at_z) {
  const float c = turn_cos(turns), sn = turn_sin(turns);
  const float y = s.cy - at_y, z = s.cz + s.rz - at_z;
  s.cy = at_y + y * c + z * sn;
  s.cz = at_z - y * sn + z * c - s.rz;
  s.tilt += turns;
  return s;
}
Model pitched(Model m, float turns, float at_y, float at_z) {
  for (Solid& s : m) s = pitched(s, turns, at_y, at_z);
  return m;
}
Model moved(Model m, float dy, float dz) {
  for (Solid& s : m) s.cy += dy, s.cz += dz;
  return m;
}
Model joined(Model a, const Model& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A whole figure turned about the level line across it at height `pivot_z` (through y 0) by `turns` (positive
// tips it forward, face down) and moved forward by `shift`.
Model turned_over(Model m, float turns, float pivot_z, float shift = 0) {
  return moved(pitched(std::move(m), turns, 0, pivot_z), shift, 0);
}

// Brax falling on his back, the gun dropped: `amount` 0 stands, 1 lies. The hips stay over the sprite's place.
Model brax_falling(float amount) {
  Model m = brax(0);
  m.pop_back();
  return turned_over(m, -0.25f * amount, 6, 30 * amount);
}

// Brax swimming, face down and stretched out; `stroke` swings the limbs.
Model brax_swimming(float stroke) { return turned_over(brax(stroke), 0.23f, 30, -4); }

// The scrapper shot to pieces, seen from its right side: `stage` 0 jolted back by the blow with sparks flying
// from its eye, 1 its legs buckling, the nozzle torn off and the back plate sprung, 2 crashing down on its
// back, its dome split, 3 the wreck at rest with its eye out, a leg torn off and its parts strewn about, 4 the
// same heap gone cold.
Model scrapper_wrecked(int32_t stage) {
  struct Step {
    float lean, hip;          // the body's turn back about the hips, and their height
    float near_leg, far_leg;  // the legs' swing, negative to the front
    int32_t eye;              // how bright the eye still burns, 0 when it is out
  };
  static constexpr Step steps[] = {
      {-0.03f, 18, -0.03f, 0.04f, 15}, {-0.07f, 15, -0.1f, 0.1f, 11}, {-0.15f, 10, -0.13f, -0.24f, 6},
      {-0.2f, 8, 0, -0.32f, 0},        {-0.2f, 8, 0, -0.32f, 0},
  };
  const Step& at = steps[stage];
  const int32_t shell = stage == 4 ? 8 : 12;
  Model body = {
      ball(0, 0, 28, 14, 12, 11, Ramp::rust, shell),
      at.eye > 0 ? Solid{Solid::ellipsoid, 0, 10, 31, 4, 3, 4, Ramp::red, at.eye, 0, 0.2f, at.eye > 12}
                 : ball(0, 10, 31, 4, 3, 4, Ramp::grey, 3),
  };
  // The nozzle and the back plate hold on at first, then come away; the dome splits open as it lands.
  if (stage == 0) body.push_back(block(0, 13, 22, 2.5f, 6, 2.5f, Ramp::steel, 11));
  if (stage <= 1)
    body.push_back(block(0, stage == 0 ? -8 : -11, stage == 0 ? 36 : 39, 8, 3, 3, Ramp::gold, 11, -0.04f * stage));
  if (stage >= 2) body.push_back(ball(0, 3, 37.5f, 8, 7, 2.5f, Ramp::grey, 2));
  Model m = moved(pitched(body, at.lean, 0, 18), 0, at.hip - 18);
  m.push_back(limb(-8, 0, at.hip - 9, 3, 9, Ramp::grey, 9, at.far_leg));
  if (stage <= 2) m.push_back(limb(8, 0, at.hip - 9, 3, 9, Ramp::grey, 9, at.near_leg));
  if (stage == 1) m.push_back(block(0, 21, 12, 2.5f, 6, 2.5f, Ramp::steel, 11, 0.08f));
  if (stage >= 2) m.push_back(block(-4, 27, 2.5f, 2.5f, 6, 2.5f, Ramp::steel, stage == 4 ? 8 : 11));
  if (stage == 2) m.push_back(block(0, -22, 12, 8, 3, 3, Ramp::gold, 11, -0.12f));
  if (stage >= 3) {
    const int32_t metal = stage == 4 ? 7 : 9;
    m.push_back(limb(10, 9, -6, 3, 9, Ramp::grey, metal, -0.25f));  // the torn-off leg, lying along the floor
    m.push_back(block(-2, -25, 3, 8, 3, 3, Ramp::gold, stage == 4 ? 8 : 11));
    // The broken piece of the dome, and bolts.
    m.push_back(ball(-6, 21, 2, 6, 4.5f, 2, Ramp::rust, shell - 1));
    m.push_back(block(5, 32, 1, 1.5f, 1.5f, 1, Ramp::grey, metal));
    m.push_back(block(-6, -17, 1, 1.2f, 2, 1, Ramp::grey, metal));
  }
  if (stage <= 1) {
    // Sparks spitting from the broken eye.
    const float lift = stage == 0 ? 0 : -3;
    m.push_back({Solid::ellipsoid, 0, 17, 37 + lift, 1.4f, 1.4f, 1.4f, Ramp::gold, 15, 0, 0, true});
    m.push_back({Solid::ellipsoid, 2, 21, 31 + lift, 1, 1, 1, Ramp::fire, 15, 0, 0, true});
    m.push_back({Solid::ellipsoid, -1, 19, 42 + lift * 2, 0.8f, 0.8f, 0.8f, Ramp::cream, 15, 0, 0, true});
  }
  return m;
}

// The husk knocked flat on its back, one arm flung over its head; it gets up again unless it is stamped on.
Model husk_down() {
  Model m = husk(0);
  m[0].tilt = 0.02f;
  m[1].tilt = -0.03f;
  m[3].tilt = -0.32f;
  m[4].tilt = 0.08f;
  return turned_over(m, -0.25f, 6, 30);
}

// The colossus brought down, seen from its right side: `stage` 0 reels back from the blow with its arm flung
// up, 1 drops onto its knees, 2 topples forward from them, 3 lies on its face with its visor dark. The knees
// stay over the sprite's place.
Model colossus_falling(int32_t stage) {
  // Above the hips, standing; the left arm hangs from its shoulder at 108.
  Model upper = {
      block(0, 0, 86, 30, 18, 28, Ramp::brick, 12),
      limb(-38, 6, 84, 8, 24, Ramp::rust, 11,
           stage == 0   ? -0.12f
           : stage == 2 ? -0.2f
                        : 0.02f),
      ball(-36, 2, 108, 11, 11, 9, Ramp::brick, 13),
      block(38, 6, 84, 8, 12, 10, Ramp::grey, 10),
      block(38, 22, 84, 4, 10, 4, Ramp::grey, 8),
      ball(0, 8, 122, 12, 10, 10, Ramp::steel, 13),
      stage == 3 ? block(0, 18, 124, 8, 2, 2, Ramp::grey, 3)
                 : block(0, 18, 124, 8, 2, 2, Ramp::fire, stage == 0 ? 15 : 14),
  };
  const Model thighs = {limb(-14, 0, 45, 9, 15, Ramp::rust, 10), limb(14, 0, 45, 9, 15, Ramp::rust, 10)};
  const Model shins = {limb(-14, 0, 15, 9, 15, Ramp::rust, 10), limb(14, 0, 15, 9, 15, Ramp::rust, 10),
                       block(-14, 3, 4, 11, 13, 4, Ramp::grey, 8), block(14, 3, 4, 11, 13, 4, Ramp::grey, 8)};
  if (stage == 0) return joined(joined(pitched(upper, -0.04f, 0, 60), thighs), shins);
  // Kneeling: the shins laid back along the floor, the knees 10 above it, the body slumped forward a little.
  constexpr float knee = 10;
  const Model kneeling_shins = moved(pitched(shins, 0.25f, 0, 30), 0, knee - 30);
  Model above = moved(joined(pitched(upper, 0.03f, 0, 60), thighs), 0, knee - 30);
  const float fall = stage == 1 ? 0 : stage == 2 ? 0.1f : 0.22f;
  return joined(pitched(above, fall, 0, knee), kneeling_shins);
}

// The sentry post blown apart, seen from its side: its base still bolted down with the torn stump of the
// swivel on top, the dome thrown off behind it and split, the gun snapped off and lying in front, all of it
// blackened by the blast. While `smoking`, embers glow in the stump and smoke rises from it; then it is cold.
Model sentry_wrecked(bool smoking) {
  const int32_t char_dim = smoking ? 1 : 0;  // the fresh wreck still catches a little more light
  Model m = {
      block(0, 0, 6, 12, 12, 6, Ramp::grey, 5 + char_dim),
      {Solid::rod_z, 0, 0, 13, 6, 6, 1.5f, Ramp::grey, 3},
      block(2, 3, 15, 1.5f, 1, 1.5f, Ramp::steel, 6 + char_dim),  // a twisted bracket left on the stump
      // The dome on its side behind the base, a piece split off it, and its eye gone dark.
      ball(0, -22, 8, 10, 9, 8, Ramp::steel, 7 + char_dim),
      ball(0, -21, 15.5f, 6, 5, 1.5f, Ramp::grey, 3),
      ball(-4, -9, 2.5f, 6, 4, 2.5f, Ramp::steel, 6 + char_dim),
      ball(3, -30, 6, 2, 2, 2, Ramp::grey, 3),
      // The gun, snapped off and propped on its broken end, and bolts thrown clear.
      block(3, 22, 3, 2.5f, 10, 2.5f, Ramp::grey, 6 + char_dim, 0.02f),
      block(-6, 15, 1, 1.2f, 1.5f, 1, Ramp::grey, 7),
      block(7, -34, 1, 1.5f, 1.2f, 1, Ramp::grey, 7),
  };
  if (!smoking) return m;
  m.push_back({Solid::ellipsoid, 0, 1, 14.5f, 3, 3, 1.2f, Ramp::fire, 13, 0, 0, true});
  m.push_back({Solid::ellipsoid, 1, -20, 13, 1.2f, 1.2f, 1, Ramp::fire, 12, 0, 0, true});
  // Smoke from the stump, thinning and drifting back as it rises.
  for (const Solid& puff : {Solid{Solid::ellipsoid, 0, -1, 20, 4, 4, 4, Ramp::grey, 7, 0, 0.05f},
                            Solid{Solid::ellipsoid, 0, -4, 27, 5, 5, 4.5f, Ramp::grey, 9, 0, 0.05f},
                            Solid{Solid::ellipsoid, 0, -9, 34.5f, 4.5f, 4.5f, 4, Ramp::grey, 11, 0, 0.05f}})
    m.push_back(puff);
  return m;
}

// The flying turret: a warden with a gun under its lens. Turning hard it dips its nose into the turn and its
// thrusters burn long flames.
Model flying_turret(bool turning) {
  Model m = warden(0);
  m.push_back(block(0, 14, 26, 2, 8, 2, Ramp::grey, 10));
  if (!turning) return m;
  for (const float side : {-1.0f, 1.0f})
    m.push_back({Solid::ellipsoid, side * 16, -13, 29, 2, 4, 2, Ramp::fire, 15, 0, 0, true});
  return pitched(m, 0.04f, 0, 30);
}

void add_single(TileSet& tiles, int32_t tile, const Model& model, int32_t w, int32_t h, int32_t view = 1) {
  tiles[tile] = {render_model(model, view, w, h)};
}

// Pickups: small objects with a colour of their own.
Model crate(Ramp ramp, float w, float h) {
  return {block(0, 0, h / 2, w / 2, w / 2, h / 2, ramp, 12),
          block(0, 0, h, w / 2 - 1, w / 2 - 1, 0.8f, Ramp::grey, 10)};
}
Model gun(Ramp ramp, float length, float bore) {
  return {block(0, 0, 6, 3, length / 2, 3, ramp, 12), block(0, length / 2, 7, bore, 4, bore, Ramp::grey, 9),
          block(0, -length / 4, 1.5f, 2, 3, 4, Ramp::rust, 9)};
}
Model medical(Ramp body) {
  return {block(0, 0, 5, 7, 5, 5, body, 14), block(0, 5.2f, 5, 1.5f, 0.5f, 4, Ramp::red, 13),
          block(0, 5.2f, 5, 4, 0.5f, 1.5f, Ramp::red, 13)};
}

// The items a player carries: their pickups, and the icons of the status bar drawn from the same models.
Model field_surgeon() {
  return {block(0, 0, 6, 7, 6, 6, Ramp::cream, 13), block(0, 6.2f, 6, 1.2f, 0.5f, 4, Ramp::red, 14),
          block(0, 6.2f, 6, 4, 0.5f, 1.2f, Ramp::red, 14), block(0, 0, 12.5f, 3, 1, 0.8f, Ramp::grey, 10)};
}
Model adrenal_shot() { return {block(0, 0, 6, 2, 2, 6, Ramp::green, 14), block(0, 0, 13, 1, 1, 2, Ramp::grey, 12)}; }
Model rebreather() { return {ball(0, 0, 8, 7, 6, 7, Ramp::sky, 13), block(0, 6, 8, 4, 1, 3, Ramp::teal, 15)}; }
Model thruster_pack() {
  return {block(-4, 0, 10, 3, 3, 9, Ramp::grey, 12), block(4, 0, 10, 3, 3, 9, Ramp::grey, 12),
          ball(-4, 0, 1, 2, 2, 2, Ramp::fire, 14), ball(4, 0, 1, 2, 2, 2, Ramp::fire, 14)};
}
Model night_goggles() {
  return {block(0, 0, 5, 8, 3, 3, Ramp::olive, 11), ball(-4, 3, 5, 2.5f, 1, 2.5f, Ramp::green, 15),
          ball(4, 3, 5, 2.5f, 1, 2.5f, Ramp::green, 15)};
}
Model access_card() { return {block(0, 0, 6, 6, 0.8f, 4, Ramp::blue, 14), block(0, 1, 7, 4, 0.5f, 1, Ramp::grey, 6)}; }
Model mag_boots() {
  return {block(-4, 0, 5, 3, 6, 5, Ramp::steel, 12), block(4, 0, 5, 3, 6, 5, Ramp::steel, 12),
          block(-4, 0, 0.8f, 3.2f, 6.2f, 0.8f, Ramp::gold, 13), block(4, 0, 0.8f, 3.2f, 6.2f, 0.8f, Ramp::gold, 13)};
}
Model decoy_puppet() { return {ball(0, 0, 6, 5, 5, 6, Ramp::flesh, 12), ball(0, 0, 15, 4, 4, 4, Ramp::flesh, 13)}; }

// A model made larger about its foot, for an icon drawn closer than the pickup lies.
Model enlarged(Model m, float factor) {
  for (Solid& s : m) {
    s.cx *= factor, s.cy *= factor, s.cz *= factor;
    s.rx *= factor, s.ry *= factor, s.rz *= factor;
  }
  return m;
}

}  // namespace

// The status bar's item icons sit in its item field beside their words ("AUTO" begins 18 design pixels to
// the right) and above the amount (its digits begin 13 rows below the icon's top), so they are at most 18
// wide and 12 high. The mini HUD's health and ammunition signs and the frame of its item are drawn in the red
// palette: each sign stands above its number, whose digits begin 11 rows below the sign's top, and the frame
// holds the item with its amount, "%" and "ON", "OFF" or "AUTO" (42 by 30 from the frame's corner).
void add_hud_icons(TileSet& tiles) {
  constexpr int32_t w = 18, h = 12;
  tiles[tile::field_surgeon_icon] = {render_model(field_surgeon(), 1, w, h)};
  tiles[tile::night_goggles_icon] = {render_model(enlarged(night_goggles(), 1.5f), 0, w, h)};
  tiles[tile::mag_boots_icon] = {render_model(mag_boots(), 1, w, h)};
  tiles[tile::thruster_pack_icon] = {render_model(enlarged(thruster_pack(), 0.75f), 1, w, h)};
  tiles[tile::rebreather_icon] = {render_model(rebreather(), 1, w, h)};
  tiles[tile::adrenal_shot_icon] = {render_model(enlarged(adrenal_shot(), 1.1f), 1, w, h)};
  tiles[tile::decoy_puppet_icon] = {render_model(enlarged(decoy_puppet(), 0.75f), 1, w, h)};
  tiles[tile::key_sign] = {render_model(enlarged(access_card(), 0.75f), 0, 10, 6)};  // palettes 21 and 23 recolour it
  tiles[tile::mini_hud_health] = {
      render_model({block(0, 0, 6, 2, 1, 6, Ramp::steel, 14), block(0, 0, 6, 6, 1, 2, Ramp::steel, 14)}, 0, 16, 10)};
  tiles[tile::mini_hud_ammo] = {
      render_model({block(-4, 0, 4, 1.5f, 1.5f, 4, Ramp::steel, 14), block(0, 0, 4, 1.5f, 1.5f, 4, Ramp::steel, 14),
                    block(4, 0, 4, 1.5f, 1.5f, 4, Ramp::steel, 14), ball(-4, 0, 9, 1.5f, 1.5f, 1.5f, Ramp::steel, 15),
                    ball(0, 0, 9, 1.5f, 1.5f, 1.5f, Ramp::steel, 15), ball(4, 0, 9, 1.5f, 1.5f, 1.5f, Ramp::steel, 15)},
                   0, 16, 10)};
  Picture frame(42, 30);
  fill_rect(frame, 0, 0, 42, 30, colour(Ramp::steel, 3));
  bevel(frame, 0, 0, 42, 30, -1);
  tiles[tile::mini_hud_item_frame] = {frame};
  // The selection mark under the chosen item, drawn turned half round: a chevron that then points up at it.
  Picture mark(9, 5);
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = y; x < 9 - y; ++x) mark.at(x, y) = colour(Ramp::red, 14 - y * 2);
  tiles[tile::item_selection] = {mark};
}

namespace {

// Brax: standing, walking, crouching, jumping, falling, swimming, dying.
void add_player_figures(TileSet& tiles) {
  add_views(tiles, tile::player, {brax(0)}, 48, 80);
  add_views(tiles, tile::player_walking, {brax(0.06f), brax(0), brax(-0.06f), brax(0)}, 48, 80);
  add_views(tiles, tile::player + player_frame::crouching, {brax_crouched(0)}, 48, 80);
  add_views(tiles, tile::player + player_frame::half_step, {brax(0.02f)}, 48, 80);
  add_views(tiles, tile::player + player_frame::jumping, {brax(0.1f)}, 48, 80);
  add_views(tiles, tile::player + player_frame::falling, {brax(-0.1f)}, 48, 80);
  add_views(tiles, tile::player + player_frame::swimming, {brax_swimming(0.05f), brax_swimming(-0.05f)}, 96, 80);
  // The rest of the block that other players' figures load: a crouching stride, the rise and the top of a
  // jump, a swimming stroke, the fall to the floor and lying there.
  add_views(tiles, tile::player + player_frame::crouch_walking, {brax_crouched(0.05f)}, 48, 80);
  add_views(tiles, tile::player + player_frame::rising, {brax(0.04f), brax(0.07f)}, 48, 80);
  add_views(tiles, tile::player + player_frame::treading_water, {brax_swimming(0)}, 96, 80);
  add_views(tiles, tile::player + player_frame::toppling,
            {brax_falling(0.2f), brax_falling(0.4f), brax_falling(0.6f), brax_falling(0.8f)}, 96, 80);
  add_views(tiles, tile::player + player_frame::lying, {brax_falling(1)}, 96, 80);
  add_views(tiles, tile::body_under_water, {brax(0.04f)}, 48, 80);
  for (int32_t f = 0; f < 5; ++f)
    add_single(tiles, tile::player + player_frame::dying + f, brax_falling(static_cast<float>(f + 1) / 5), 96, 80, 2);
}

// The scrapper: stand, walk, aim, fire, flinch, dying.
void add_scrapper_figures(TileSet& tiles) {
  // Its first two tiles show it before its first action; its standing views follow its dying pictures, since
  // the sentry post's tile lies between.
  add_single(tiles, tile::trooper, scrapper(0), 40, 48, 0);
  add_single(tiles, tile::trooper_turned, scrapper(0), 40, 48, 2);
  add_views(tiles, tile::trooper_standing, {scrapper(0)}, 40, 48);
  add_views(tiles, tile::trooper + scrapper_frame::walking,
            {scrapper(0.07f), scrapper(0), scrapper(-0.07f), scrapper(0)}, 40, 48);
  add_views(tiles, tile::trooper + scrapper_frame::aiming, {scrapper(0)}, 40, 48);
  Model firing = scrapper(0);
  firing.push_back(ball(0, 22, 22, 4, 4, 4, Ramp::fire, 15));
  add_views(tiles, tile::trooper + scrapper_frame::firing, {firing}, 40, 48);
  add_views(tiles, tile::trooper_crouching, {toppled(scrapper(0.1f), 0.15f)}, 40, 48);
  // Its dying pictures and the last of them, where it lies, are seen from one side whichever way it faces.
  for (int32_t f = 0; f < 4; ++f)
    add_single(tiles, tile::trooper + scrapper_frame::dying + f, scrapper_wrecked(f), 72, 48, 2);
  add_single(tiles, tile::trooper_on_post, sentry(), 40, 40, 0);
  // The rest of the scrapper's block, loaded with it: its back and right side before its first action, its
  // heap, a crouched stride seen all round, a crouched shot, and two heaps of the sentry's wreck.
  add_single(tiles, tile::trooper + scrapper_frame::waiting_back, scrapper(0), 40, 48, 4);
  add_single(tiles, tile::trooper + scrapper_frame::waiting_right, scrapper(0), 40, 48, 6);
  add_single(tiles, tile::trooper + scrapper_frame::heap, scrapper_wrecked(4), 72, 48, 2);
  add_views(tiles, tile::trooper + scrapper_frame::crouch_walking,
            {toppled(scrapper(0.07f), 0.3f), toppled(scrapper(0), 0.3f), toppled(scrapper(-0.07f), 0.3f)}, 40, 48);
  Model crouched_firing = toppled(scrapper(0), 0.3f);
  crouched_firing.push_back(ball(0, 22, 16, 4, 4, 4, Ramp::fire, 15));
  add_views(tiles, tile::trooper + scrapper_frame::crouched_firing, {crouched_firing}, 40, 48);
  add_single(tiles, tile::trooper + scrapper_frame::sentry_wreck, sentry_wrecked(true), 72, 40, 2);
  add_single(tiles, tile::trooper + scrapper_frame::sentry_wreck + 1, sentry_wrecked(false), 72, 40, 2);
}

// The warden, the husk, the colossus, and the scripts' mite and beacon.
void add_enemy_figures(TileSet& tiles) {
  add_views(tiles, tile::gun_pilot, {warden(0), warden(2)}, 48, 52);
  add_views(tiles, tile::gun_pilot + warden_frame::hurt, {warden(-2, true)}, 48, 52);
  add_views(tiles, tile::crawler, {husk(0)}, 44, 72);
  add_views(tiles, tile::crawler + husk_frame::walking, {husk(0.05f), husk(0), husk(-0.05f), husk(0)}, 44, 72);
  add_single(tiles, tile::crawler + husk_frame::down, husk_down(), 96, 40, 2);
  add_views(tiles, tile::large_walker, {colossus(0)}, 112, 140);
  add_views(tiles, tile::large_walker + colossus_frame::walking,
            {colossus(0.05f), colossus(0), colossus(-0.05f), colossus(0)}, 112, 140);
  for (int32_t f = 0; f < 4; ++f)
    add_single(tiles, tile::large_walker + colossus_frame::falling + f, colossus_falling(f), 224, 140, 2);
  add_views(tiles, script_tile::mite, {mite(0.08f), mite(-0.08f)}, 28, 16);
  add_single(tiles, script_tile::beacon,
             {ball(0, 0, 10, 5, 5, 5, Ramp::red, 15), block(0, 0, 3, 3, 3, 3, Ramp::grey, 9)}, 16, 20);
}

// Ammunition and gear lying about (the weapons themselves are modelled with their views).
void add_pickups(TileSet& tiles) {
  add_single(tiles, tile::wall_mine_pickup,
             {block(0, 0, 4, 6, 6, 4, Ramp::olive, 11), ball(0, 0, 9, 2, 2, 2, Ramp::red, 15)}, 18, 16);
  add_single(tiles, tile::shard_spread_model, gun(Ramp::violet, 20, 3), 32, 18);
  const std::pair<int32_t, Ramp> ammo[] = {
      {tile::arc_cells, Ramp::teal},    {tile::scatter_shells, Ramp::rust},  {tile::nailer_belt, Ramp::gold},
      {tile::twin_rockets, Ramp::sky},  {tile::howler_rockets, Ramp::olive}, {tile::shatter_box, Ramp::brick},
      {tile::shard_pack, Ramp::violet}, {tile::bomb_crate, Ramp::red},       {tile::pellet_box, Ramp::sand}};
  for (const auto& [tile, ramp] : ammo) add_single(tiles, tile, crate(ramp, 12, 9), 20, 16);
  add_single(tiles, tile::medpatch, medical(Ramp::cream), 20, 16);
  add_single(tiles, tile::medkit, medical(Ramp::grey), 24, 18);
  add_single(tiles, tile::field_surgeon, field_surgeon(), 22, 18);
  add_single(tiles, tile::plate_vest,
             {block(0, 0, 10, 9, 4, 10, Ramp::steel, 13), block(0, 4, 14, 6, 1, 4, Ramp::gold, 12)}, 24, 24);
  add_single(tiles, tile::adrenal_shot, adrenal_shot(), 12, 18);
  add_single(tiles, tile::rebreather, rebreather(), 20, 18);
  add_single(tiles, tile::thruster_pack, thruster_pack(), 20, 22);
  add_single(tiles, tile::night_goggles, night_goggles(), 22, 12);
  // The access card is blue; palettes 21 and 23 make the red and the yellow one.
  add_single(tiles, tile::access_card, access_card(), 16, 14);
  add_single(tiles, tile::mag_boots, mag_boots(), 20, 14);
  add_single(tiles, tile::double_health,
             {ball(0, 0, 10, 8, 8, 8, Ramp::sky, 15), ball(0, 0, 10, 4, 4, 4, Ramp::cream, 15)}, 20, 20);
  add_single(tiles, tile::decoy_puppet, decoy_puppet(), 14, 22);
}

// Machines and creatures the game runs itself.
void add_machines(TileSet& tiles) {
  const Model reactor = {block(0, 0, 20, 12, 12, 20, Ramp::steel, 12), ball(0, 0, 44, 9, 9, 6, Ramp::teal, 15),
                         block(0, 12, 24, 6, 1, 6, Ramp::gold, 13)};
  const Model spent = {block(0, 0, 8, 12, 12, 8, Ramp::grey, 7), ball(0, 0, 18, 6, 6, 3, Ramp::grey, 5)};
  for (const int32_t t : {tile::machine, tile::machine_2}) add_single(tiles, t, reactor, 32, 56);
  for (const int32_t t : {tile::spent_machine, tile::spent_machine_2}) add_single(tiles, t, spent, 32, 56);
  for (const int32_t t : std::initializer_list<int32_t>{tile::machine_part, tile::machine_part + 1, tile::machine_2 + 1,
                                                        tile::machine_2 + 2, tile::machine_2 + 3, tile::machine_part_2})
    add_single(tiles, t, {block(0, 0, 6, 6, 6, 6, Ramp::steel, 11)}, 16, 16);
  add_single(tiles, tile::ball, {ball(0, 0, 4, 4, 4, 4, Ramp::red, 14)}, 10, 10);
  add_single(tiles, tile::striped_ball, {ball(0, 0, 4, 4, 4, 4, Ramp::cream, 15)}, 10, 10);
  add_single(tiles, tile::ball_pocket, {block(0, 0, 1, 6, 6, 1, Ramp::grey, 2)}, 14, 4);
  for (int32_t f = 0; f < 5; ++f)
    add_single(tiles, tile::critter + f,
               {ball(0, 0, 8, 6, 6, 8 - f, Ramp::gold, 14 - f), block(0, 0, 18, 1, 1, 4, Ramp::grey, 8)}, 16, 24);
  // The flying turret, seen from seven sides over half a turn, level and then turning hard. Shot down, it
  // spins as it falls through the same pictures.
  for (int32_t v = 0; v < seven_views; ++v) {
    tiles[tile::flying_gun + v] = {render_model_twelfths(flying_turret(false), v, 48, 52)};
    tiles[tile::flying_gun + seven_views + v] = {render_model_twelfths(flying_turret(true), v, 48, 52)};
  }
  // The clinging creature: a flat crawler, waiting, leaping and holding on.
  for (int32_t f = 0; f < 8; ++f)
    add_single(tiles, tile::clinging_creature + f, mite(f % 2 ? 0.1f : -0.1f), 28, 16, f % 5);
  add_single(tiles, tile::burst, {ball(0, 0, 8, 6, 6, 8, Ramp::violet, 13)}, 16, 18);
  for (const int32_t t : {tile::flame_column, tile::flame_column_tall})
    add_single(tiles, t, {block(0, 0, 4, 4, 4, 4, Ramp::rust, 11)}, 12, 10);
  add_single(tiles, tile::shootable_switch, {block(0, 0, 14, 2, 8, 14, Ramp::gold, 12)}, 20, 30);
  add_single(tiles, tile::shootable_switch_2, {block(0, 0, 2, 8, 14, 2, Ramp::gold, 10)}, 32, 8);
  for (const int32_t t : {tile::falling_wreck, tile::falling_wreck_2})
    add_single(tiles, t, {block(0, 0, 6, 4, 4, 6, Ramp::red, 12)}, 12, 14);
  // Seen from five sides.
  for (int32_t f = 0; f < 5; ++f)
    add_single(tiles, tile::many_sided_prop + f, {ball(0, 0, 6, 5, 5, 6, Ramp::olive, 10 + f)}, 14, 14);
  for (int32_t f = 0; f < 4; ++f)
    add_single(tiles, tile::shard_spread_shot + f, {ball(0, 0, 4, 3, 3, 3, Ramp::violet, 12 + f)}, 10, 10);
}

}  // namespace

void add_figures(TileSet& tiles) {
  add_player_figures(tiles);
  add_scrapper_figures(tiles);
  add_enemy_figures(tiles);
  add_pickups(tiles);
  add_machines(tiles);
}

}  // namespace starter
