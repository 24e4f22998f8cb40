// What a frame of the 3D view costs, against `reference_fill`: a plain loop that fills one 1920 x 1080
// screen with a shaded texture, the cost of one textured screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/engine_hooks.h"
#include "engine/files/tiles.h"
#include "engine/render/masked.h"
#include "engine/render/mirror.h"
#include "engine/render/pixel_loops.h"
#include "engine/render/screen.h"
#include "engine/render/view.h"
#include "engine/world/geometry.h"
#include "engine/world/map_file.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/freed_sprites.h"
#include "game/content/tiles.h"
#include "game/players/player_movement.h"
#include "game/players/player_record.h"
#include "game/script/compiler.h"
#include "game/sectors/machinery.h"
#include "game/shell/level.h"
#include "game/shell/level_objects.h"
#include "game/view/player_view.h"
#include "reference_fill.h"
#include "starter/builders/hand_sectors.h"
#include "starter_data.h"
#include "support/player_placing.h"

namespace {

void reference_fill(benchmark::State& state) {
  ReferenceScreen reference;
  for (auto _ : state) reference.fill();
}
BENCHMARK(reference_fill)->Unit(benchmark::kMillisecond);

struct Eye {
  int32_t x, y, z;
  int16_t angle, sector;
};

// A fixed walk through the first starter level, the way a player crosses it: from the start across the
// hall, north through the doorway, round the pool in the yard, back into the hall and east along the corridor
// into the store room. Steps of equal length along that route, on the floor at eye height, the eye facing
// the way it goes and swaying from side to side.
std::vector<Eye> walk;
std::vector<uint8_t> screen;

struct Waypoint {
  int32_t x, y;
};
constexpr Waypoint route[] = {{512, 1536},   {800, 400},   {1536, -128}, {1200, -1200}, {600, -2800}, {2400, -3000},
                              {2950, -2000}, {2950, -800}, {1536, -500}, {1536, -128},  {2300, 400},  {2700, 1024},
                              {3500, 1024},  {4300, 1024}, {4700, 1500}, {4600, 400}};
constexpr int walk_steps = 64;

double leg_length(size_t leg) { return std::hypot(route[leg].x - route[leg - 1].x, route[leg].y - route[leg - 1].y); }

// Enters the first level afresh, as the game does (its sprites spawned, its mirror and linked areas found, the
// player placed): the gallery and the crowd put worlds of their own in its place. Lays out the walk through it
// once.
bool load_level() {
  if (!mount_starter_data()) return false;
  static const bool compiled = [] {
    report_sprite_freed.set(forget_freed_sprite);
    compile_script("GAME.CON", 0);
    return true;
  }();
  (void)compiled;
  playerrec& start = players[0];
  if (loadmapfile("E1L1.MAP", &start.eyex, &start.eyey, &start.eyez, &start.angle, &start.sector) != 0) return false;
  setblendtable(blendtable);
  actors.fill(actorrec{});
  tileusedbits.fill(0);
  setuplevelobjects(0);
  alignlinkedelevators();
  placeplayersprites(0);
  tilewidth[tile::mirror] = tileheight[tile::mirror] = 0;  // as the game leaves it: mirrors draw no picture
  if (!walk.empty()) return true;
  Eye eye{};
  double length = 0;
  for (size_t leg = 1; leg < std::size(route); ++leg) length += leg_length(leg);
  size_t leg = 1;
  double along = 0;  // the distance walked along the current leg
  for (int step = 0; step < walk_steps; ++step) {
    const Waypoint &from = route[leg - 1], &to = route[leg];
    const double fraction = along / leg_length(leg);
    eye.x = from.x + static_cast<int32_t>((to.x - from.x) * fraction);
    eye.y = from.y + static_cast<int32_t>((to.y - from.y) * fraction);
    findsector(eye.x, eye.y, &eye.sector);
    if (eye.sector < 0) {
      walk.clear();
      return false;
    }
    eye.z = floorheightat(eye.sector, eye.x, eye.y) - (standing_eye << 8);
    const int32_t sway = (step % 16 < 8 ? 1 : -1) * ((step % 8) * 32 - 128);
    eye.angle = static_cast<int16_t>((vectorangle(to.x - from.x, to.y - from.y) + sway) & angle_mask);
    walk.push_back(eye);
    along += length / walk_steps;
    while (leg + 1 < std::size(route) && along >= leg_length(leg)) along -= leg_length(leg++);
  }
  return true;
}

// The player's view from one spot of the walk, as the game draws it: the linked areas and the mirror first.
void draw_view(const Eye& eye) {
  place_eye(players[0], eye.x, eye.y, eye.z, eye.angle, eye.sector);
  drawplayerview(0, 65536);
}

void set_screen(int32_t width, int32_t height) {
  screen.assign(static_cast<size_t>(width) * height, 0);
  setframebuffer(screen.data(), width, height);
}

void frame(benchmark::State& state) {
  if (!load_level()) {
    state.SkipWithError("the starter data set did not load");
    return;
  }
  set_screen(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  // The level's tiles into the cache first; then the walk, frame by frame, as many times over as the
  // iterations run (they are whole walks).
  for (const Eye& eye : walk) draw_view(eye);
  size_t next = 0;
  for (auto _ : state) {
    const Eye& eye = walk[next];
    next = (next + 1) % walk.size();
    draw_view(eye);
    benchmark::DoNotOptimize(screen.data());
  }
  state.counters["per_pixel_ns"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0) * state.range(1)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void frame_1920x1080(benchmark::State& state) { frame(state); }
void frame_2048x1536(benchmark::State& state) { frame(state); }
void frame_2560x1600(benchmark::State& state) { frame(state); }
// A frame's cost is its average over the walk: the iterations are a fixed number of whole walks.
constexpr int walk_frames = 4 * walk_steps;
BENCHMARK(frame_1920x1080)->Args({1920, 1080})->Iterations(walk_frames)->Unit(benchmark::kMillisecond);
BENCHMARK(frame_2048x1536)->Args({2048, 1536})->Iterations(walk_frames)->Unit(benchmark::kMillisecond);
BENCHMARK(frame_2560x1600)->Args({2560, 1600})->Iterations(walk_frames)->Unit(benchmark::kMillisecond);

// The gallery: the costliest things in one place. Slopes in both planes, a mirror, a sky, a grate and
// translucent sprites right in front of the eye.
// A sector of the gallery, under ceiling lamps on a tiled floor.
int16_t add_sector(std::initializer_list<starter::Point> corners, int32_t ceiling, int32_t floor, int16_t walltile) {
  const int16_t s = starter::add_sector({corners.begin(), corners.size()}, ceiling, floor, walltile);
  sectors[s].ceiltile = tile::ceiling_lamps;
  sectors[s].floortile = tile::floor_tiles;
  return s;
}

int16_t gallery_hall, gallery_behind, gallery_mirror;

void build_gallery() {
  mapsectorcount = 0;
  mapwallcount = 0;
  resetspritelists();
  gallery_hall = add_sector({{0, -4096},
                             {2048, -4096},
                             {6144, -4096},
                             {8192, -4096},
                             {8192, -2048},
                             {8192, 2048},
                             {8192, 4096},
                             {4096, 4096},
                             {2048, 4096},
                             {0, 4096}},
                            -16384, 8192, tile::panel_wall);
  const int16_t step =
      add_sector({{8192, -2048}, {12288, -2048}, {12288, 2048}, {8192, 2048}}, -12288, 4096, tile::brick_wall);
  const int16_t sky =
      add_sector({{2048, -8192}, {6144, -8192}, {6144, -4096}, {2048, -4096}}, -24576, 8192, tile::rock_wall);
  gallery_behind =
      add_sector({{4096, 4096}, {4096, 12288}, {2048, 12288}, {2048, 4096}}, -16384, 8192, tile::panel_wall);
  starter::join_sectors(gallery_hall, step);
  starter::join_sectors(gallery_hall, sky);
  starter::join_sectors(gallery_hall, gallery_behind);
  sectors[step].ceilflags = plane_flag::sloped;
  sectors[step].ceilslope = 512;
  sectors[step].floorflags = plane_flag::sloped | plane_flag::align_first_wall;
  sectors[step].floorslope = -384;
  sectors[sky].ceilflags = plane_flag::sky;
  sectors[sky].ceiltile = tile::sky_ridges;
  skytilebits = 3;
  for (int i = 0; i < 8; ++i) skytileoffsets[i] = static_cast<int16_t>(i & 3);
  for (int w = sectors[gallery_hall].firstwall; w < sectors[gallery_hall].firstwall + sectors[gallery_hall].wallcount;
       ++w) {
    if (walls[w].othersector == gallery_behind) {
      gallery_mirror = static_cast<int16_t>(w);
      walls[w].flags = wall_flag::one_way;
      walls[w].masktile = tile::mirror;
    } else if (walls[w].othersector == step) {
      walls[w].flags = wall_flag::masked;
      walls[w].masktile = tile::grate;
    }
  }
  for (int i = 0; i < 3; ++i) {
    const int16_t s = allocsprite(gallery_hall, 5);
    sprites[s] = {};
    sprites[s].x = 2000 + 300 * i;
    sprites[s].y = -800 + 500 * i;
    sprites[s].z = 8192;
    sprites[s].cstat = static_cast<int16_t>(sprite_flag::translucent | (i & 1 ? sprite_flag::reverse_translucent : 0));
    sprites[s].tile = tile::fallback;
    sprites[s].scalex = sprites[s].scaley = 64;
    sprites[s].sector = gallery_hall;
    sprites[s].status = 5;
  }
}

// Views of the gallery, the mirror drawn first as the game draws it.
constexpr Eye gallery_views[] = {
    {1024, 0, 0, 0, 0}, {1024, -3000, 2048, 300, 0}, {3072, 1024, 0, 512, 0}, {6000, 0, -2048, 200, 0}};

void gallery_view(benchmark::State& state) {
  if (!load_level()) {
    state.SkipWithError("the starter data set did not load");
    return;
  }
  // The gallery's sky stays its own: the walk's frames see the first level's.
  const int16_t skybits = skytilebits;
  const auto skyoffsets = skytileoffsets;
  build_gallery();
  set_screen(1920, 1080);
  const Eye& eye = gallery_views[state.range(0)];
  for (auto _ : state) {
    int32_t mx, my;
    int16_t mangle;
    if (beginmirror(eye.x, eye.y, eye.z, eye.angle, 100, gallery_mirror, gallery_hall, &mx, &my, &mangle)) {
      renderview(mx, my, eye.z, mangle, 100, static_cast<int16_t>(gallery_behind + max_sectors));
      rendermasked();
      finishmirror();
    }
    renderview(eye.x, eye.y, eye.z, eye.angle, 100, gallery_hall);
    rendermasked();
    benchmark::DoNotOptimize(screen.data());
  }
  skytilebits = skybits;
  skytileoffsets = skyoffsets;
}
BENCHMARK(gallery_view)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The console's report, and the limits of the renderer, the movers and the mixer as ratios at the end: each benchmark's
// time is the best of its repetitions, which a busy machine disturbs least (or their median, when only aggregates are
// reported).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Reported as aggregates only, the median stands for the repetitions.
      const bool usable = run.run_type == Run::RT_Iteration || run.aggregate_name == "median";
      if (!usable || run.error_occurred || run.iterations == 0) continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      // Named by function and arguments: the fixed iterations of the frames are no part of the name.
      const auto& name = run.run_name;
      auto [at, fresh] =
          best.try_emplace(name.args.empty() ? name.function_name : name.function_name + "/" + name.args, seconds);
      if (!fresh) at->second = std::min(at->second, seconds);
      // The mixer measures its own thread's time against the reference.
      if (const auto mix = run.counters.find("x_reference_fill"); mix != run.counters.end()) {
        auto [entry, first] = mixer_ratio.try_emplace(name.function_name, mix->second.value);
        if (!first) entry->second = std::min(entry->second, mix->second.value);
      }
    }
  }

  // Prints each ratio that this run measured with its bound, and returns the number of ratios over theirs.
  int print_ratios() const {
    const auto time_of = [&](const std::string& name) {
      const auto at = best.find(name);
      return at == best.end() ? 0.0 : at->second;
    };
    int over = 0;
    const auto report = [&](const std::string& what, double ratio, double bound) {
      const bool missed = ratio > bound;
      std::printf("%s: %.2f (at most %g)%s\n", what.c_str(), ratio, bound, missed ? " OVER ITS BOUND" : "");
      over += missed ? 1 : 0;
    };
    const double reference = time_of("reference_fill"), full_hd = time_of("frame_1920x1080/1920/1080");
    double worst_gallery = 0;
    std::string worst_name;
    for (const auto& [name, seconds] : best) {
      if (name.starts_with("gallery_view/") && seconds > worst_gallery) {
        worst_gallery = seconds;
        worst_name = name;
      }
    }
    if (reference > 0 && full_hd > 0) report("frame_1920x1080 / reference_fill", full_hd / reference, 1.6);
    if (reference > 0 && worst_gallery > 0)
      report("worst gallery view (" + worst_name + ") / reference_fill", worst_gallery / reference, 6);
    for (const std::string name : {"frame_2048x1536/2048/1536", "frame_2560x1600/2560/1600"}) {
      const double seconds = time_of(name);
      if (full_hd <= 0 || seconds <= 0) continue;
      int width = 0, height = 0;
      std::sscanf(name.c_str(), "frame_%dx%d", &width, &height);
      const double per_pixel = seconds / (static_cast<double>(width) * height);
      report(name.substr(0, name.find('/')) + " per pixel / frame_1920x1080 per pixel",
             per_pixel / (full_hd / (1920.0 * 1080.0)), 1.5);
    }
    const double crowd = time_of("tick_crowd/1000"), double_crowd = time_of("tick_crowd/2000");
    if (reference > 0 && crowd > 0) report("tick_crowd/1000 / reference_fill", crowd / reference, 2);
    if (crowd > 0 && double_crowd > 0) report("tick_crowd/2000 / tick_crowd/1000", double_crowd / crowd, 2.5);
    if (const auto mix = mixer_ratio.find("mix_second"); mix != mixer_ratio.end())
      report("mix_second / reference_fill", mix->second, 10);
    return over;
  }

 private:
  std::map<std::string, double> best;
  std::map<std::string, double> mixer_ratio;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const int over = reporter.print_ratios();
  benchmark::Shutdown();
  if (over > 0) std::printf("%d ratio%s over %s bound\n", over, over == 1 ? "" : "s", over == 1 ? "its" : "their");
  return over > 0 ? 1 : 0;
}
