// The first level's pool: a player wades in its shallow water, dives by crouching into the deep water below
// and comes back up by swimming up against its surface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "platform/game_functions.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

// Compared with a sector's `lotag`, to tell which side of the water surface the player is on.
constexpr int16_t shallow = 1, deep = 2;

// Puts the player at the middle of the pool, on its floor.
void step_into_pool() {
  playerrec& p = local_player();
  // Current and previous eye positions are set together, so no jump from the old place is left
  // between them.
  p.eyex = p.preveyex = 2432;
  p.eyey = p.preveyey = -1792;
  // A failed ASSERT leaves only this helper; the calling lambda still goes on to `wading`.
  int16_t sector = -1;
  findsector(p.eyex, p.eyey, &sector);
  ASSERT_GE(sector, 0);
  ASSERT_EQ(sectors[sector].lotag, shallow);
  // Heights grow downward, so subtracting 1024 puts the eye above the floor, while the sprite
  // stands on it.
  p.eyez = p.preveyez = sectors[sector].floorheight - 1024;
  switchspritesector(p.sprite, sector);
  p.sector = sector;
  sprites[p.sprite].x = p.eyex;
  sprites[p.sprite].y = p.eyey;
  sprites[p.sprite].z = sectors[sector].floorheight;
}

}  // namespace

TEST(Water, CrouchingInThePoolDivesAndSwimmingUpSurfaces) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  GameRun game;
  // Captured by reference, so the stage outlives each call; one call runs one case, and `since`
  // restarts with each wait.
  enum { entering, wading, diving, under, swimming_up, done } stage = entering;
  // -1 means it never happened; otherwise the ticks it took, so crouching at tick 100 and reaching
  // deep water at 130 gives 30.
  int32_t since = 0, dived_at = -1, surfaced_at = -1;
  game.run({"/v1", "/l1", "/m"}, [&] {
    if (!levelrunning) return false;
    // Outside every sector the kind is -1, which matches neither water and avoids a negative
    // index.
    const int16_t kind = local_player().sector >= 0 ? sectors[local_player().sector].lotag : -1;
    switch (stage) {
      case entering:
        step_into_pool();
        since = gametickcount;
        stage = wading;
        break;
      case wading:
        if (gametickcount - since < 15) break;
        EXPECT_EQ(kind, shallow);
        keep_frame("pool");
        GameRun::hold_function(gamefunc::crouch, true);
        since = gametickcount;
        stage = diving;
        break;
      case diving:
        if (kind == deep) {
          dived_at = gametickcount - since;
          // Crouch is let go here so that `under` watches a swimmer with no key held.
          GameRun::hold_function(gamefunc::crouch, false);
          since = gametickcount;
          stage = under;
        } else if (gametickcount - since > 60) {
          // Giving up after 60 ticks leaves both results at -1, so both final checks fail instead
          // of the run hanging.
          stage = done;
        }
        break;
      case under:
        if (gametickcount - since < 15) break;
        EXPECT_EQ(kind, deep) << "the deep water holds a swimmer who does nothing";
        keep_frame("deep");
        GameRun::hold_function(gamefunc::jump, true);
        since = gametickcount;
        stage = swimming_up;
        break;
      case swimming_up:
        if (kind == shallow) {
          surfaced_at = gametickcount - since;
          stage = done;
        } else if (gametickcount - since > 120) {
          stage = done;
        }
        break;
      case done:
        // Reached one call after the stage is set; jump is released before true ends the run.
        GameRun::hold_function(gamefunc::jump, false);
        return true;
    }
    return false;
  });
  EXPECT_GE(dived_at, 0) << "crouching in the pool never reached the deep water";
  EXPECT_GE(surfaced_at, 0) << "swimming up never reached the surface";
}
