// The first level's mirror and the surface of its deep water, seen in the running game: each is drawn by a
// view pass of its own before the main view, so a frame in front of them leaves nothing of the view window
// from an earlier frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/picture.h"
#include "support/player_placing.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

constexpr uint8_t unpainted = 255;

int32_t frames = 0, bare = 0;

// After each frame shown: counts what it left of the last fill, and fills the view window again.
void count_and_refill() {
  if (!GameRun::frame_shown()) return;
  bare = 0;
  each_view_pixel([](uint8_t& p) { bare += p == unpainted; });
  each_view_pixel([](uint8_t& p) { p = unpainted; });
  ++frames;
}

void stand(int32_t x, int32_t y, int32_t above_floor, int16_t angle, int32_t horizon) {
  ASSERT_TRUE(stand_on_floor(local_player(), x, y, above_floor, angle, horizon));
}

struct Spot {
  const char* name;
  int32_t x, y, above_floor;
  int16_t angle;
  int32_t horizon;
};

}  // namespace

TEST(View, TheMirrorAndTheWaterSurfaceLeaveNothingOfAnEarlierFrame) {
  const Spot spots[] = {
      {"mirror", 900, 1150, 10240, 1024, 100},           // the hall's west wall
      {"under_water", 10624, -1300, 5000, 1536, 100},    // up at the pool's surface from the deep water
      {"pool_from_yard", 2432, -1000, 10240, 1536, 60},  // down through the pool's surface from the yard
  };
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  GameRun game;
  size_t at = 0;
  int32_t since = -1;
  game.run({"/v1", "/l1", "/m"}, [&] {
    if (!levelrunning) return false;
    watch_shown_palette();
    count_and_refill();
    const Spot& spot = spots[at];
    if (since < 0) {
      since = frames;
      stand(spot.x, spot.y, spot.above_floor, spot.angle, spot.horizon);
    }
    if (frames - since < 30) return false;  // the mirror is drawn from the frame after it was first seen
    // The reflection and the main view may round the top of the glass a row apart at a pixel or two; a
    // stale edge column or plane would leave hundreds.
    EXPECT_LT(bare, 16) << spot.name;
    if (const char* pictures = std::getenv("BRAX_FRAMES"))
      save_shown_frame_png(std::string(pictures) + "/" + spot.name + ".png");
    since = -1;
    return ++at == std::size(spots);
  });
  EXPECT_EQ(at, std::size(spots));
}
