// The first level's wind, as the player hears it: the emitter at the start's right hand plays from the
// start, on the right side only, and moves to the left side when the player turns round.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "audio/sdl_output.h"
#include "audio/voice_mixer.h"
#include "game/content/sounds.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/sound/sound_layer.h"
#include "support/game_run.h"
#include "support/output_capture.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

// The loudness of the left and right sides of the next few mixed blocks (16-bit stereo), once the short
// sounds of the level's start have played out: virtual time runs ahead of the sound output.
std::pair<double, double> sides() {
  AudioCritical critical;
  for (int32_t block = 0; block < 10000 && TS_ActiveCount() > 1; ++block) TS_MixNextBlock();
  double left = 0, right = 0;
  for (int32_t block = 0; block < 4; ++block) {
    const uint8_t* frames = TS_MixNextBlock();
    for (int32_t i = 0; i < 256; ++i) {
      int16_t l, r;
      std::memcpy(&l, frames + 4 * i, 2);
      std::memcpy(&r, frames + 4 * i + 2, 2);
      left += std::abs(l);
      right += std::abs(r);
    }
  }
  return {left / 1024, right / 1024};
}

}  // namespace

TEST(LevelSounds, TheHallsWindIsHeardFromTheSideItStandsOn) {
  TestFolder folder;
  OutputCapture output;
  link_starter_archive();
  GameRun game;
  int32_t since = -1;
  std::pair<double, double> facing_north{}, facing_south{};
  game.run({"/v1", "/l1", "/m"}, [&] {
    if (!levelrunning || !GameRun::frame_shown()) return false;
    if (since < 0) since = gametickcount;
    if (gametickcount - since == 20) {
      EXPECT_EQ(sound_instances(sound::wind_loop), 1);
      facing_north = sides();
      EXPECT_EQ(TS_ActiveCount(), 1);
      local_player().angle = 512;  // the wind now stands at the player's left hand
    }
    if (gametickcount - since < 30) return false;
    facing_south = sides();
    return true;
  });
  EXPECT_GT(facing_north.second, 100) << "the wind is heard on the right";
  EXPECT_LT(facing_north.first, facing_north.second / 8);
  EXPECT_GT(facing_south.first, 100) << "and after the turn on the left";
  EXPECT_LT(facing_south.second, facing_south.first / 8);
}
