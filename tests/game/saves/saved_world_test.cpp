// A game saved in the middle of a fight, with doors and a lift moving, and loaded by a program that has
// never run a level: tick by tick after the load, the world is the one the uninterrupted game goes on to,
// in every block that the file keeps.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/crc.h"
#include "engine/engine_hooks.h"
#include "engine/files/tiles.h"
#include "engine/render/screen.h"
#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "engine/world/world_value.h"
#include "game/actors/spawn.h"
#include "game/config/config.h"
#include "game/content/effector_kinds.h"
#include "game/content/sector_kinds.h"
#include "game/content/tiles.h"
#include "game/menus/menu_screens.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/saves/savegame.h"
#include "game/sectors/level_tables.h"
#include "game/sectors/machinery.h"
#include "game/shell/ticks.h"
#include "platform/controls.h"
#include "platform/game_functions.h"
#include "platform/keyboard.h"
#include "starter/builders/map_builder.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

constexpr int32_t ticks_compared = 150;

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
      out.write(reinterpret_cast<const char*>(entries.data()), static_cast<std::streamsize>(count) * 4);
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
      in.read(reinterpret_cast<char*>(entries.data()), static_cast<std::streamsize>(count) * 4);
    }
  }
  return timeline;
}

// The first tick at which the two games part, and where: empty when they agree at every tick both saw.
std::string first_difference(const Timeline& played, const Timeline& loaded, const std::vector<std::string>& names) {
  for (const auto& [tick, sums] : loaded) {
    const auto other = played.find(tick);
    if (other == played.end() || tick < 0) continue;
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
void hold(int32_t function, bool down) { GameRun::hold_function(function, down); }

int16_t sector_at(int32_t x, int32_t y) {
  int16_t sector = -1;
  findsector(x, y, &sector);
  return sector;
}

// A rectangular room of plain metal plate.
starter::Room box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t floor, int32_t ceiling, int16_t wall,
                  int8_t shading) {
  return starter::room(starter::rectangle(x0, y0, x1, y1), floor, ceiling, tile::metal_plate, tile::metal_plate, wall,
                       shading);
}

using starter::thing;
using starter::wall_style;

// A hall with a flickering screen and a light cycler; a ceiling door east into a yard under a cloudy sky where
// three guards stand; beyond it a lift up to a loft.
std::vector<uint8_t> fight_map() {
  constexpr int32_t storey = 16384;
  constexpr int16_t screen = 263, cycler = 7, sector_speed = 10, plain = tile::panel_wall;
  starter::Room hall = box(0, 0, 2048, 2048, 0, -storey, plain, 20);
  hall.paints.push_back({{0, 0}, {0, 2048}, wall_style(screen)});
  starter::Room door = box(2048, 768, 2176, 1280, 0, 0, tile::hazard_stripes, 0);
  door.sector.lotag = sector_kind::ceiling_door;
  starter::Room yard = box(2176, 0, 4096, 2048, 0, -3 * storey, plain, 8);
  yard.sector.ceilflags |= plane_flag::sky;
  yard.sector.ceiltile = tile::sky_clouds;
  starter::Room lift = box(4096, 768, 4608, 1280, 0, -storey, plain, 4);
  lift.sector.lotag = sector_kind::floor_lift;
  starter::Room loft = box(4608, 0, 6144, 2048, -8192, -8192 - storey, plain, 2);
  starter::MapPlan plan;
  plan.split_touching_edges = true;
  plan.rooms = {hall, door, yard, lift, loft};
  starter::Thing light = thing(cycler, 1024, 400, 1536);
  light.sprite.shading = 2;
  starter::Thing speed = thing(sector_speed, 1100, 400);
  speed.sprite.lotag = 96;
  starter::Thing bobbing =
      thing(control_tile::effector, 5400, 1000);  // a ceiling that bobs, with its walls' offsets kept
  bobbing.sprite.lotag = effector::bobbing_ceiling;
  bobbing.sprite.angle = 512;
  plan.things = {light, speed, bobbing};
  for (const starter::Point at : {starter::Point{3000, 400}, {3600, 1600}, {3300, 1000}}) {
    starter::Thing t = thing(tile::trooper, at.x, at.y, 1024);
    t.sprite.cstat = 0x101;
    t.sprite.scalex = t.sprite.scaley = 40;
    plan.things.push_back(t);
  }
  for (int32_t i = 0; i < 16; ++i) plan.things.push_back(thing(tile::player, 300 + 100 * i, 200));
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
  // An earlier level with more moving walls than this one left its last entry: this level's count is its own.
  mover_wall_dx.back() = 1;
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
    hold(gamefunc::move_forward, local_player().eyex < 1700);
    if (open_at < 0 && local_player().eyex >= 1700) open_at = gametickcount;
    hold(gamefunc::open, open_at >= 0 && gametickcount - open_at < 3);
    hold(gamefunc::fire, open_at >= 0 && gametickcount - open_at >= 3 && gametickcount - open_at < 8);
    if (open_at >= 0 && gametickcount - open_at == 6) {
      actuatesector(sector_at(4352, 1024), local_player().sprite);  // the lift
      const int16_t far_wall = sectors[sector_at(5000, 1000)].firstwall;
      startheightanim(sector_at(5000, 1000), wall_x(far_wall), walls[far_wall].x - 512, 4);
    }
    // Keys let go a while before the save, so that no input of the ticks after it comes from them.
    if (open_at >= 0 && gametickcount - open_at >= 11 && (gametickcount & 1) == 1) {
      scene = door >= 0 && heightanimcount >= 3;
      if (!scene) std::fprintf(stderr, "at the save: %d moving, eye x %d\n", heightanimcount, local_player().eyex);
      std::snprintf(savetitles[0].data(), savetitles[0].size(), "FIGHT");
      const int16_t quote = local_player().quotenum, time = local_player().quotetime;
      if (writesavegame(0) != 0) return true;
      local_player().quotenum = quote,
      local_player().quotetime = time;  // the message that tells of the save is not the world
      saved_at = gametickcount;
      timeline[0] = block_sums();
    }
    return gametickcount > 2000;
  });
  timeline[-1] = {{static_cast<uint32_t>(mover_wall_count)}};  // taken by the level's set-up, kept by a load
  write_timeline(timeline_path, timeline);
  if (!scene || saved_at < 0)
    std::fprintf(stderr, "saved at %d, door moving %d, heights moving %d, eye x %d\n", saved_at, scene, heightanimcount,
                 local_player().eyex);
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
  int32_t sky = -1;
  {
    OutputCapture output;
    GameRun game;
    int32_t last = -1;
    game.run({"/0"}, [&] {
      if (!levelrunning || !GameRun::frame_shown() || gametickcount == last) return false;
      last = gametickcount;
      if (loaded.empty()) loaded[-1] = {{static_cast<uint32_t>(mover_wall_count)}}, sky = skytype;
      loaded[gametickcount] = block_sums();
      return gametickcount >= ticks_compared;
    });
  }
  const Timeline played = read_timeline(played_path);
  ASSERT_EQ(played.count(0), 1u);
  ASSERT_EQ(loaded.count(0), 1u);
  EXPECT_GT(loaded.size(), ticks_compared / 2u);
  EXPECT_EQ(first_difference(played, loaded, block_names()), "");
  ASSERT_EQ(played.count(-1), 1u);
  EXPECT_GT(played.at(-1)[0][0], 0u);
  EXPECT_EQ(loaded.at(-1), played.at(-1)) << "the moving walls' entries in use";
  EXPECT_EQ(sky, sky_mode::linear) << "the sky is drawn as in a level entered from its start";
}

namespace {

// What the saving game knew when it saved, for the program that loads it.
struct AtSave {
  int32_t randstate;
  int32_t eyex, eyey;
  uint32_t sprites;
  std::array<uint8_t, 16000> picture;
};

uint32_t sprites_checksum() { return crc32block(sprites.data(), sizeof sprites); }

// The first level at skill 2, saved in slot 0 as "FIRST" with a captured picture; slot 1 gets the first half
// of the same file.
bool save_first_level(const TestFolder& folder) {
  link_starter_archive();
  OutputCapture output;
  GameRun game;
  levelrunning = 0;
  AtSave at{};
  bool saved = false;
  game.run({"/v1", "/l1", "/s2"}, [&] {
    if (!levelrunning || !GameRun::frame_shown() || gametickcount < 40) return false;
    capture_thumbnail();
    std::memcpy(at.picture.data(), tilepixels[tile::save_thumbnail], at.picture.size());
    std::snprintf(savetitles[0].data(), savetitles[0].size(), "FIRST");
    at.randstate = randstate, at.eyex = local_player().eyex, at.eyey = local_player().eyey,
    at.sprites = sprites_checksum();
    saved = writesavegame(0) == 0;
    return true;
  });
  if (!saved) return false;
  const std::vector<uint8_t> whole = folder.read("game0.sav");
  folder.write("game1.sav", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)));
  const auto* bytes = reinterpret_cast<const uint8_t*>(&at);
  folder.write("at_save", std::vector<uint8_t>(bytes, bytes + sizeof at));
  return true;
}

// A press made once the screen has stood a while; arrow keys are let go a moment later.
struct Step {
  int32_t screen;  // -1: the level running with the menus closed
  uint8_t key;
  const char* picture;
};

}  // namespace

TEST(SavedWorld, ANewProgramPreviewsAndLoadsTheSaveAndRefusesAHalfFile) {
  TestFolder folder;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) _exit(save_first_level(folder) ? 0 : 1);
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first level was never saved";
  const std::vector<uint8_t> file = folder.read("game0.sav");
  const std::vector<uint8_t> header{8, 0, 4, 0, 0, 0, 119, 0, 0, 0, 8, 0, 4, 0, 0, 0, 1, 0, 0, 0};
  ASSERT_GE(file.size(), header.size());
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 20), header);  // version 119, one player
  AtSave at{};
  const std::vector<uint8_t> at_bytes = folder.read("at_save");
  ASSERT_EQ(at_bytes.size(), sizeof at);
  std::memcpy(&at, at_bytes.data(), sizeof at);

  link_starter_archive();
  OutputCapture output;
  GameRun game;
  constexpr uint8_t down = 0x50, enter = 0x1C, escape = 0x01, key_y = 0x15;
  const std::vector<Step> steps{
      {0, down, "new-0-title"},
      {0, down, nullptr},
      {0, enter, nullptr},
      {300, enter, "new-1-list"},
      {1000, key_y, "new-2-confirm"},
      {-1, escape, "new-3-loaded"},
      {50, down, nullptr},
      {50, down, nullptr},
      {50, enter, nullptr},
      {300, down, nullptr},
      {300, enter, nullptr},
      {1001, key_y, nullptr},
      {1010, escape, "new-4-refused"},
      {300, escape, nullptr},
      {-1, 0, "new-5-goes-on"},
  };
  size_t next = 0;
  ScreenWait wait;
  int32_t held = 0, release_at = 0;
  std::array<int32_t, 4> preview{-1, -1, -1, -1};
  bool picture_shown = false, loaded_as_saved = false;
  uint32_t loaded_sprites = 0;
  int32_t ticks_after_refusal = -1, refused_at = -1;
  game.run({}, [&] {
    if (next == steps.size()) return true;
    if (held != 0 && timerclock >= release_at) kbd_state[held] = 0, held = 0;
    const Step& step = steps[next];
    const bool settled = wait.settled(step.screen, 40);
    if (wait.arrived()) {
      if (step.screen == -1 && next == 5) {  // the first look at the loaded game, before it has run a tick
        loaded_sprites = sprites_checksum();
        loaded_as_saved = gametickcount == 0 && randstate == at.randstate && local_player().eyex == at.eyex &&
                          local_player().eyey == at.eyey && loaded_sprites == at.sprites;
      }
      if (step.screen == 1010) refused_at = gametickcount;
    }
    if (!settled || !GameRun::frame_shown()) return wait.stuck(240 * 120);
    if (step.picture) keep_frame(step.picture);
    if (step.screen == 300 && next == 3) {
      preview = {previewplayers, previewvolume, previewlevel, previewskill};
      picture_shown = tilepixels[tile::slot_preview] &&
                      std::memcmp(tilepixels[tile::slot_preview], at.picture.data(), at.picture.size()) == 0;
    }
    if (next == steps.size() - 1) ticks_after_refusal = gametickcount - refused_at;
    if (step.key != 0) GameRun::press(step.key);
    if (step.key == down) held = step.key, release_at = timerclock + 4;
    wait.next();
    ++next;
    return false;
  });
  EXPECT_EQ(next, steps.size()) << "stopped before step " << next;
  EXPECT_EQ(preview, (std::array<int32_t, 4>{1, 0, 0, 2}));  // "EPISODE: 1  / LEVEL: 1  / SKILL: 2 "
  EXPECT_TRUE(picture_shown);
  EXPECT_TRUE(loaded_as_saved) << "sprites " << loaded_sprites << " saved " << at.sprites;
  EXPECT_TRUE(std::memcmp(tilepixels[tile::slot_preview], at.picture.data(), at.picture.size()) == 0);
  EXPECT_GT(ticks_after_refusal, 0);  // the running game went on after the refused load
}
