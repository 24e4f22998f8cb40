// The machine hall, the starter's map of every sector machine: it loads with each kind in place, the touch
// plate under the start sets them going, and the view walks along the bays. With BRAX_FRAMES set, each bay
// is kept there as a picture early in the run and again later.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "game/content/effector_kinds.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

constexpr int32_t bay_count = 24;

// Every kind placed in the map, found on the lists the spawn gives effectors.
std::set<int16_t> kinds_in_place() {
  std::set<int16_t> kinds;
  for (int16_t s = 0; s < max_sprites; ++s)
    if (sprite_in_use(s) && sprites[s].tile == control_tile::effector) kinds.insert(sprites[s].lotag);
  return kinds;
}

// Stands the player in the hall before bay `bay`, looking into it.
void look_into_bay(int32_t bay) {
  playerrec& p = local_player();
  p.eyex = p.preveyex = 256 + bay * 1536 + 640;
  p.eyey = p.preveyey = -64;
  p.angle = p.prevangle = 1536;
  int16_t sector = p.sector;
  findsector(p.eyex, p.eyey, &sector);
  p.sector = sector;
  p.eyez = p.preveyez = sectors[sector].floorheight - 40 * 256;
  p.horizon = p.prevhorizon = 85;  // a little down, onto the bay's floor
  p.velx = p.vely = p.velz = 0;
  if (sprite_in_use(p.sprite)) placesprite(p.sprite, p.eyex, p.eyey, sectors[sector].floorheight);
}

}  // namespace

TEST(MachineHall, EveryKindIsInPlaceAndTheStartSetsThemGoing) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  link_starter_file("machines.map");
  std::set<int16_t> kinds;
  int32_t door_opening = 0;
  const char* frames = std::getenv("BRAX_FRAMES");
  int32_t shot = 0;  // bays looked at so far, over both rounds
  int32_t shown = 0;
  GameRun game("y", 2000);
  const GameRunResult result = game.run({"-map", "machines.map"}, [&] {
    if (!levelrunning || gametickcount < 1) return false;
    if (kinds.empty()) kinds = kinds_in_place();
    {  // the plate's broadcast opens the ceiling doors of bay 8, and the closer beside them shuts them again
      int16_t door = -1;
      findsector(256 + 8 * 1536 + 928, -1024, &door);
      if (door >= 0) door_opening = std::max(door_opening, sectors[door].floorheight - sectors[door].ceilheight);
    }
    if (gametickcount < 240) return false;
    if (!frames) return true;
    const int32_t round = shot / bay_count;
    if (round == 2) return true;
    if (round == 1 && gametickcount < 600) return false;
    if (shown == 0) look_into_bay(shot % bay_count);
    if (!GameRun::frame_shown() || ++shown < 3) return false;
    save_frame_png(std::string(frames) + "/machines-bay" + std::to_string(shot % bay_count) + "-" +
                   (round == 0 ? "early" : "late") + ".png");
    shown = 0;
    ++shot;
    return false;
  });
  std::fflush(stdout);
  EXPECT_EQ(result.status, -1) << output.text();
  for (const int16_t kind : {effector::rotating_sector,   effector::pivot,
                             effector::earthquake,        effector::shot_out_light,
                             effector::flickering_light,  effector::flying_turret,
                             effector::subway_engine,     effector::teleporter,
                             effector::door_shade,        effector::door_shade_reversed,
                             effector::door_closer,       effector::swinging_door,
                             effector::switched_light,    effector::blast_opening,
                             effector::subway_car,        effector::sliding_sector,
                             effector::bobbing_ceiling,   effector::transport_elevator,
                             effector::stepping_plane,    effector::ceiling_collapse,
                             effector::sliding_wall_pair, effector::dropping_plane,
                             effector::following_ceiling, effector::receiving_teleporter,
                             effector::fast_conveyor,     effector::piston,
                             effector::escalator,         effector::demo_camera,
                             effector::lightning,         effector::wave_floor,
                             effector::two_way_train,     effector::floor_mover,
                             effector::ceiling_mover,     effector::quake_debris,
                             effector::conveyor,          effector::smoking_ceiling,
                             effector::shooter,           effector::floor_anchor,
                             effector::ceiling_anchor,    effector::view_floor_marker,
                             effector::ceiling_link,      effector::floor_link,
                             effector::ceiling_link_2,    effector::long_explosions,
                             effector::short_explosions})
    EXPECT_TRUE(kinds.count(kind)) << "kind " << kind;
  EXPECT_EQ(door_opening, 16384);  // opened up to the bay's ceiling
}

// The three broken maps beside it: each ends the program with the message of its machine, at level start or
// in the first tick.
TEST(MachineHall, BrokenMachinesEndTheGameWithTheirMessage) {
  const std::pair<const char*, const char*> cases[] = {
      {"lonely.map", "Found lonely Sector Effector (lotag 0) at (1024,2048)"},
      {"nolocate.map", "Could not find any locators for SE# 6 and 14 with a hitag of 3."},
      {"notrack.map", "Subway found no zero'd sectors with locators\nat (1024,2048)."},
  };
  for (const auto& [map, message] : cases) {
    SCOPED_TRACE(map);
    TestFolder folder;
    OutputCapture output;
    link_starter_archive();
    link_starter_file(map);
    int32_t ticks = 0;
    GameRun game("y", 2000);
    const GameRunResult result = game.run({"-map", map}, [&] {
      if (levelrunning) ticks = gametickcount;
      return ticks > 30;  // it should not get this far
    });
    std::fflush(stdout);
    EXPECT_NE(result.status, -1);
    EXPECT_LE(ticks, 1);
    EXPECT_TRUE(output.contains(message)) << output.text();
  }
}
