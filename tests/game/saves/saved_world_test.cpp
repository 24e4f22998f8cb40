// A game saved in the middle of a fight, with doors and a lift moving, and loaded by a program that has
// never run a level: tick by tick after the load, the world is the one the uninterrupted game goes on to,
// in every block that the file keeps.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/crc.h"
#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "engine/world/world_value.h"
#include "game/config/config.h"
#include "game/players/player_record.h"
#include "game/saves/savegame.h"
#include "game/sectors/machinery.h"
#include "game/shell/game_state.h"
#include "game/shell/level_objects.h"
#include "platform/controls.h"
#include "platform/game_functions.h"
#include "platform/keyboard.h"
#include "starter/builders/map_builder.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

constexpr int32_t ticks_compared = 150;

playerrec& me() { return players[myconnectindex]; }

// One CRC per entry of each block, so that a difference names the block and the entry.
using BlockSums = std::vector<std::vector<uint32_t>>;

// What the view moves as time passes rather than as ticks do: the picture the save menu captured and the
// drifting of cloudy skies, which each drawn frame advances.
bool drawn_not_ticked(const std::string& name) { return name == "picture" || name == "cloudx" || name == "cloudy"; }

void leave_out_cloud_drift(saveblock& block) {
  if (std::string(block.name) != "sectors") return;
  for (int32_t i = 0; i < cloudsectorcount && i < 128; ++i) {
    const size_t at = static_cast<size_t>(cloudsectors[i]) * sizeof(sectorrec);
    if (at + sizeof(sectorrec) > block.bytes.size()) continue;
    block.bytes[at + offsetof(sectorrec, ceilpanx)] = 0;
    block.bytes[at + offsetof(sectorrec, ceilpany)] = 0;
  }
}

BlockSums block_sums() {
  BlockSums sums;
  for (saveblock& block : saveblocks()) {
    std::vector<uint32_t>& entries = sums.emplace_back();
    if (drawn_not_ticked(block.name)) continue;
    leave_out_cloud_drift(block);
    const size_t record = block.bytes.size() % static_cast<size_t>(block.record) == 0
                              ? static_cast<size_t>(block.record)
                              : block.bytes.size();
    for (size_t at = 0; at + record <= block.bytes.size() && record > 0; at += record)
      entries.push_back(crc32block(block.bytes.data() + at, record));
  }
  return sums;
}

std::vector<std::string> block_names() {
  std::vector<std::string> names;
  for (const saveblock& block : saveblocks()) names.emplace_back(block.name);
  return names;
}

// The states after each tick since the save or the load, by the number of ticks since then.
using Timeline = std::map<int32_t, BlockSums>;

void write_timeline(const std::string& path, const Timeline& timeline) {
  std::ofstream out(path, std::ios::binary);
  for (const auto& [tick, sums] : timeline) {
    out.write(reinterpret_cast<const char*>(&tick), sizeof tick);
    const auto blocks = static_cast<uint32_t>(sums.size());
    out.write(reinterpret_cast<const char*>(&blocks), sizeof blocks);
    for (const auto& entries : sums) {
      const auto count = static_cast<uint32_t>(entries.size());
      out.write(reinterpret_cast<const char*>(&count), sizeof count);
      out.write(reinterpret_cast<const char*>(entries.data()), static_cast<std::streamsize>(count * 4));
    }
  }
}

Timeline read_timeline(const std::string& path) {
  Timeline timeline;
  std::ifstream in(path, std::ios::binary);
  int32_t tick = 0;
  while (in.read(reinterpret_cast<char*>(&tick), sizeof tick)) {
    uint32_t blocks = 0;
    in.read(reinterpret_cast<char*>(&blocks), sizeof blocks);
    BlockSums& sums = timeline[tick];
    sums.resize(blocks);
    for (auto& entries : sums) {
      uint32_t count = 0;
      in.read(reinterpret_cast<char*>(&count), sizeof count);
      entries.resize(count);
      in.read(reinterpret_cast<char*>(entries.data()), static_cast<std::streamsize>(count * 4));
    }
  }
  return timeline;
}

// The first tick at which the two games part, and where: empty when they agree at every tick both saw.
std::string first_difference(const Timeline& played, const Timeline& loaded, const std::vector<std::string>& names) {
  for (const auto& [tick, sums] : loaded) {
    const auto other = played.find(tick);
    if (other == played.end()) continue;
    std::ostringstream where;
    for (size_t b = 0; b < sums.size() && b < other->second.size(); ++b) {
      const auto& mine = sums[b];
      const auto& theirs = other->second[b];
      if (mine == theirs) continue;
      where << " block " << b + 1 << " (" << (b < names.size() ? names[b] : "?") << ")";
      for (size_t e = 0; e < mine.size() && e < theirs.size(); ++e)
        if (mine[e] != theirs[e]) {
          where << " entry " << e;
          break;
        }
    }
    if (!where.str().empty()) return "after " + std::to_string(tick) + " ticks:" + where.str();
  }
  return "";
}

void bind_keys() {
  ctl_assign_keys(gamefunc::move_forward, 0x11, 0);
  ctl_assign_keys(gamefunc::open, 0x39, 0);
  ctl_assign_keys(gamefunc::fire, 0x1D, 0);
}
void hold(int32_t function, bool down) { kbd_state[ctl_key_assignments[function].key1 & 127] = down ? 1 : 0; }

int16_t sector_at(int32_t x, int32_t y) {
  int16_t sector = -1;
  findsector(x, y, &sector);
  return sector;
}

// Map pieces: a plain wall style, a rectangular room, a sprite.
wallrec wall_style(int16_t tile) {
  wallrec style{};
  style.tile = tile;
  style.repeaty = 8;
  style.aux = -1;
  return style;
}

starter::Room box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t floor, int32_t ceiling, int16_t wall,
                  int8_t shading) {
  starter::Room r;
  r.outline = starter::rectangle(x0, y0, x1, y1);
  r.sector.floorheight = floor;
  r.sector.ceilheight = ceiling;
  r.sector.floortile = r.sector.ceiltile = 6003;
  r.sector.floorshading = r.sector.ceilshading = shading;
  r.sector.aux = -1;
  r.wall = wall_style(wall);
  return r;
}

starter::Thing thing(int16_t tile, int32_t x, int32_t y, int16_t angle = 0) {
  starter::Thing t;
  t.sprite.x = x, t.sprite.y = y;
  t.sprite.tile = tile;
  t.sprite.angle = angle;
  t.sprite.scalex = t.sprite.scaley = 64;
  t.sprite.clipdist = 32;
  t.sprite.parent = -1;
  t.sprite.aux = -1;
  return t;
}

// A hall with a flickering screen and a light cycler; a ceiling door east into a yard under a cloudy sky where
// three guards stand; beyond it a lift up to a loft.
std::vector<uint8_t> fight_map() {
  constexpr int32_t storey = 16384;
  constexpr int16_t screen = 263, cycler = 7, sector_speed = 10, guard = 1680, cloud_sky = 79, player = 1405;
  constexpr int16_t ceiling_door = 20, floor_lift = 16, plain = 6001;
  starter::Room hall = box(0, 0, 2048, 2048, 0, -storey, plain, 20);
  hall.paints.push_back({{0, 0}, {0, 2048}, wall_style(screen)});
  starter::Room door = box(2048, 768, 2176, 1280, 0, 0, 6011, 0);
  door.sector.lotag = ceiling_door;
  starter::Room yard = box(2176, 0, 4096, 2048, 0, -3 * storey, plain, 8);
  yard.sector.ceilflags |= plane_flag::sky;
  yard.sector.ceiltile = cloud_sky;
  starter::Room lift = box(4096, 768, 4608, 1280, 0, -storey, plain, 4);
  lift.sector.lotag = floor_lift;
  starter::Room loft = box(4608, 0, 6144, 2048, -8192, -8192 - storey, plain, 2);
  starter::MapPlan plan;
  plan.split_touching_edges = true;
  plan.rooms = {hall, door, yard, lift, loft};
  starter::Thing light = thing(cycler, 1024, 400, 1536);
  light.sprite.shading = 2;
  starter::Thing speed = thing(sector_speed, 1100, 400);
  speed.sprite.lotag = 96;
  plan.things = {light, speed};
  for (const starter::Point at : {starter::Point{3000, 400}, {3600, 1600}, {3300, 1000}}) {
    starter::Thing t = thing(guard, at.x, at.y, 1024);
    t.sprite.cstat = 0x101;
    t.sprite.scalex = t.sprite.scaley = 40;
    plan.things.push_back(t);
  }
  for (int32_t i = 0; i < 16; ++i) plan.things.push_back(thing(player, 300 + 100 * i, 200));
  plan.start = {512, 1024};
  plan.start_z = 40 * 256;
  const starter::BuildResult built = starter::build_map(plan);
  EXPECT_TRUE(built.map) << built.error;
  return built.map ? starter::map_file_bytes(*built.map) : std::vector<uint8_t>{};
}

// The player walks to the door, opens it and shoots into the yard while its guards come; the lift past the
// yard is sent up and a wall point of the loft slides. The game is saved while all of it moves, then runs on
// with no key held. Returns false when the scene never came about.
bool play_and_save(const std::string& timeline_path) {
  link_starter_archive();
  OutputCapture output;
  GameRun game;
  levelrunning = 0;
  Timeline timeline;
  int32_t saved_at = -1, last = -1, open_at = -1;
  bool scene = false;
  game.run({"/v1", "/l1"}, [&] {
    if (last < 0) bind_keys();
    if (!levelrunning || !GameRun::frame_shown() || gametickcount == last) return false;
    last = gametickcount;
    if (saved_at >= 0) {
      timeline[gametickcount - saved_at] = block_sums();
      return gametickcount - saved_at >= ticks_compared;
    }
    const int32_t door = sector_at(2100, 1024);
    hold(gamefunc::move_forward, me().eyex < 1700);
    if (open_at < 0 && me().eyex >= 1700) open_at = gametickcount;
    hold(gamefunc::open, open_at >= 0 && gametickcount - open_at < 3);
    hold(gamefunc::fire, open_at >= 0 && gametickcount - open_at >= 3 && gametickcount - open_at < 8);
    if (open_at >= 0 && gametickcount - open_at == 6) {
      actuatesector(sector_at(4352, 1024), me().sprite);  // the lift
      const int16_t far_wall = sectors[sector_at(5000, 1000)].firstwall;
      startheightanim(sector_at(5000, 1000), wall_x(far_wall), walls[far_wall].x - 512, 4);
    }
    // Keys let go a while before the save, so that no input of the ticks after it comes from them.
    if (open_at >= 0 && gametickcount - open_at >= 11 && (gametickcount & 1) == 1) {
      scene = door >= 0 && heightanimcount >= 3;
      if (!scene) std::fprintf(stderr, "at the save: %d moving, eye x %d\n", heightanimcount, me().eyex);
      std::snprintf(slottitles[0].data(), slottitles[0].size(), "FIGHT");
      const int16_t quote = me().quotenum, time = me().quotetime;
      if (writesavegame(0) != 0) return true;
      me().quotenum = quote, me().quotetime = time;  // the message that tells of the save is not the world
      saved_at = gametickcount;
      timeline[0] = block_sums();
    }
    return gametickcount > 2000;
  });
  write_timeline(timeline_path, timeline);
  if (!scene || saved_at < 0)
    std::fprintf(stderr, "saved at %d, door moving %d, heights moving %d, eye x %d\n", saved_at, scene, heightanimcount,
                 me().eyex);
  return scene && saved_at >= 0;
}

}  // namespace

TEST(SavedWorld, ALoadInANewProgramGoesOnToTheWorldOfTheUninterruptedGame) {
  TestFolder folder;
  const std::string played_path = folder.file("played.timeline");
  folder.write("E1L1.MAP", fight_map());
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) _exit(play_and_save(played_path) ? 0 : 1);
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the fight was never saved";
  ASSERT_TRUE(folder.exists("game0.sav"));

  // This process has run no level: the saved game comes in at start-up.
  link_starter_archive();
  Timeline loaded;
  {
    OutputCapture output;
    GameRun game;
    int32_t last = -1;
    game.run({"/0"}, [&] {
      if (!levelrunning || !GameRun::frame_shown() || gametickcount == last) return false;
      last = gametickcount;
      loaded[gametickcount] = block_sums();
      return gametickcount >= ticks_compared;
    });
  }
  const Timeline played = read_timeline(played_path);
  ASSERT_EQ(played.count(0), 1u);
  ASSERT_EQ(loaded.count(0), 1u);
  EXPECT_GT(loaded.size(), ticks_compared / 2u);
  EXPECT_EQ(first_difference(played, loaded, block_names()), "");
}
