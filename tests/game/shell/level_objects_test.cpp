// The scan of a freshly loaded map: tables filled, level-start rules applied, limits enforced.
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/world/world_fixture.h"
#include "game/actors/actor_record.h"
#include "game/config/config.h"
#include "game/content/effector_kinds.h"
#include "game/content/tiles.h"
#include "game/players/player_record.h"
#include "game/shell/level_objects.h"
#include "support/output_capture.h"
#include "support/program_exit.h"
#include "support/test_folder.h"

using namespace world_fixture;

namespace {

const loop square = {{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}};

int16_t room() { return add_sector({square}, -8192, 0); }

int16_t put_sprite(int16_t sector, int16_t tile, int16_t statuslist = status::static_sprites) {
  const int16_t i = allocsprite(sector, statuslist);
  sprites[i].tile = tile;
  return i;
}

}  // namespace

TEST(LevelScan, SectorRulesDoorsSecretsAndSky) {
  clear_world();
  const int16_t door = room();
  sectors[door].lotag = 20;
  sectors[door].floorheight = 1024;
  sectors[door].ceilheight = 0;
  const int16_t secret = room();
  sectors[secret].lotag = 32767;
  const int16_t sky = room();
  sectors[sky].ceilflags = plane_flag::sky;
  sectors[sky].ceiltile = tile::sky_clouds;
  skytype = sky_mode::scaled;
  setuplevelobjects(player_mode::in_game);
  EXPECT_EQ(static_cast<uint16_t>(sectors[door].lotag), 0x8014u);
  EXPECT_EQ(sectors[secret].aux, 256);
  EXPECT_EQ(players[0].secretstotal, 1);
  EXPECT_EQ(players[0].skysector, sky);
  ASSERT_EQ(cloudsectorcount, 1);
  EXPECT_EQ(cloudsectors[0], sky);
  EXPECT_EQ(skytype, sky_mode::linear);  // a level's sky is mapped linearly, not as engine start-up leaves it
}

TEST(LevelScan, CyclersAndSectorMarkersBecomeTablesAndDisappear) {
  clear_world();
  const int16_t s = room();
  sectors[s].floorshading = 12;
  const int16_t cycler = put_sprite(s, control_tile::light_cycler);
  sprites[cycler].lotag = 3;
  sprites[cycler].shading = -8;
  sprites[cycler].hitag = 5;
  sprites[cycler].angle = 1536;
  const int16_t marker = put_sprite(s, control_tile::sector_speed);
  sprites[marker].lotag = 77;
  setuplevelobjects(player_mode::in_game);
  ASSERT_EQ(cycling_count, 1);
  const cyclingrec& c = cycling_sectors[0];
  EXPECT_EQ(c.sector, s);
  EXPECT_EQ(c.phase, 3);
  EXPECT_EQ(c.shadelimit, -8);
  EXPECT_EQ(c.baseshade, 12);
  EXPECT_EQ(c.channel, 5);
  EXPECT_EQ(c.enabled, 1);
  EXPECT_EQ(sectors[s].aux, 77);
  EXPECT_EQ(sprites[cycler].status, free_list);
  EXPECT_EQ(sprites[marker].status, free_list);
}

TEST(LevelScan, SwitchesTurnOnTheirLightEffectors) {
  clear_world();
  const int16_t s = room();
  const int16_t sw = put_sprite(s, tile::switches_on[0]);
  sprites[sw].lotag = 9;
  const int16_t light = put_sprite(s, control_tile::effector, status::effectors);
  sprites[light].lotag = 12;
  sprites[light].hitag = 9;
  const int16_t other = put_sprite(s, control_tile::effector, status::effectors);
  sprites[other].lotag = 12;
  sprites[other].hitag = 8;
  setuplevelobjects(player_mode::in_game);
  EXPECT_EQ(actors[light].work[0], 1);
  EXPECT_EQ(actors[other].work[0], 0);
}

TEST(LevelScan, SixtyFiveSwitchLotagsEndTheProgramAsAFailure) {
  for (const int count : {64, 65}) {
    SCOPED_TRACE(count);
    TestFolder folder;
    OutputCapture output;
    clear_world();
    const int16_t s = room();
    for (int i = 0; i < count; ++i) {
      const int16_t a = put_sprite(s, tile::switches_on[8]);
      sprites[a].lotag = static_cast<int16_t>(i);
      const int16_t b = put_sprite(s, tile::switches_on[1]);  // the same lotag again counts once
      sprites[b].lotag = static_cast<int16_t>(i);
    }
    const int status = exit_status_of([] { setuplevelobjects(player_mode::in_game); });
    EXPECT_EQ(status, count == 64 ? -1 : 1);
    EXPECT_EQ(output.contains("Too many switches (64 max)."), count == 65);
  }
}

// The effectors register the values they move as they are set up; each of them then starts with its saved value
// equal to the value itself, whatever a level before left in the list.
TEST(LevelScan, TheValuesTheEffectorsMoveStartSavedAsTheyStand) {
  clear_world();
  const int16_t sliding = room();
  const int16_t lift = room();
  const int16_t door = put_sprite(sliding, control_tile::effector);
  sprites[door].lotag = effector::sliding_sector;
  const int16_t mover = put_sprite(lift, control_tile::effector);
  sprites[mover].lotag = effector::floor_mover;
  sprites[mover].z = -2048;
  interp_saved.fill(0x5A5A5A5A);
  setuplevelobjects(player_mode::in_game);
  ASSERT_EQ(interp_count, 9);  // the four wall points of the sliding sector and the floor of the lift
  EXPECT_EQ(sectors[lift].floorheight, -2048);
  for (int32_t i = 0; i < interp_count; ++i) EXPECT_EQ(interp_saved[i], world_value_ref(interp_ptrs[i])) << i;
}

TEST(LevelScan, WallsAnimatedMirroredAndMarked) {
  clear_world();
  const int16_t front = room();
  const int16_t behind = room();
  wallrec& mirror = walls[sectors[front].firstwall + 1];
  mirror.masktile = tile::mirror;
  mirror.flags = wall_flag::one_way;
  mirror.othersector = behind;
  wallrec& glass = walls[sectors[front].firstwall + 2];
  glass.masktile = tile::grille;
  glass.tile = tile::flickering_screens[0];  // animated as well: two entries
  wallrec& screen = walls[sectors[front].firstwall + 3];
  screen.tile = tile::flickering_screens[10];
  walls[sectors[behind].firstwall].tile = tile::locked_poster;
  setuplevelobjects(player_mode::in_game);

  ASSERT_EQ(mirrorcount, 1);
  EXPECT_EQ(mirrorwall[0], sectors[front].firstwall + 1);
  EXPECT_EQ(mirrorsector[0], behind);
  EXPECT_EQ(sectors[behind].ceiltile, tile::mirror);
  for (int w = sectors[behind].firstwall; w < sectors[behind].firstwall + 4; ++w)
    EXPECT_EQ(walls[w].tile, tile::mirror);
  EXPECT_EQ(walls[0].flags & 0x41, 0x41);  // the map's first wall, not the glass
  EXPECT_EQ(glass.flags & 0x41, 0);
  ASSERT_EQ(activewallcount, 4);
  EXPECT_EQ(activewalls[0].wall, sectors[front].firstwall + 2);
  EXPECT_EQ(activewalls[1].state, tile::flickering_screens[0]);
  EXPECT_EQ(activewalls[2].state, tile::flickering_screens[10]);
  EXPECT_EQ(activewalls[3].state, tile::locked_poster);
  EXPECT_EQ(walls[sectors[behind].firstwall].aux, tile::locked_poster);  // the tile the map gave it
}

TEST(LevelScan, TheAnimatedWallLimitIsTestedAtEveryWall) {
  TestFolder folder;
  OutputCapture output;
  clear_world();
  room();
  mapwallcount = 600;
  for (int w = 0; w < 512; ++w) walls[w].tile = tile::breakable_screens[0];
  EXPECT_EQ(exit_status_of([] { setuplevelobjects(player_mode::in_game); }), 1);
  EXPECT_TRUE(output.contains("Too many 'anim' walls (max 512.)"));
}

// Under the lock the adult pictures show their stand-ins from the level's start; opening the lock gives each
// back its own picture, but not to a screen shot to pieces meanwhile, nor to a force field, whose extra word
// is no picture.
TEST(LevelScan, TheParentalLockCoversAndUncoversOnlyTheAdultPictures) {
  clear_world();
  constexpr int16_t plain_wall = 300, shot_screen = 358;  // pictures of no role: a wall, a screen shot to pieces
  const int16_t s = room();
  wallrec* w = &walls[sectors[s].firstwall];
  w[0].tile = tile::locked_poster;
  w[1].tile = tile::locked_screen;
  w[2].tile = tile::locked_screen_2;
  w[3].tile = plain_wall;
  w[3].masktile = tile::force_field_dim;  // a force field, that keeps the map's extra word
  w[3].aux = 0;
  const int32_t out = Out;
  Out = 1;
  setuplevelobjects(player_mode::in_game);
  ASSERT_EQ(activewallcount, 4);
  EXPECT_EQ(w[0].tile, tile::locked_poster_cover);
  EXPECT_EQ(w[1].tile, tile::screen_static);
  EXPECT_EQ(w[2].tile, tile::screen_static);

  w[2].tile = shot_screen;
  uncover_adult_walls();
  EXPECT_EQ(w[0].tile, tile::locked_poster);
  EXPECT_EQ(w[1].tile, tile::locked_screen);
  EXPECT_EQ(w[2].tile, shot_screen);
  EXPECT_EQ(w[3].tile, plain_wall);

  cover_adult_walls();
  EXPECT_EQ(w[0].tile, tile::locked_poster_cover);
  EXPECT_EQ(w[1].tile, tile::screen_static);
  EXPECT_EQ(w[2].tile, shot_screen);
  EXPECT_EQ(w[3].tile, plain_wall);
  Out = out;
}
