// The game's sound layer over the real mixer: sounds loaded from loose files into the cache, placed and
// unplaced starts, instance limits and the bookkeeping when voices end.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "audio/fx.h"
#include "audio/sdl_output.h"
#include "engine/files/cache.h"
#include "engine/world/records.h"
#include "game/config/config.h"
#include "game/players/player_record.h"
#include "game/script/tables.h"
#include "game/shell/game_state.h"
#include "game/sound/sound_layer.h"
#include "support/sound_bench.h"
#include "support/test_folder.h"
#include "transport/player_list.h"

namespace {

class SoundLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    arena.assign(1 << 20, 0);
    setupcache(arena.data(), static_cast<int32_t>(arena.size()));
    folder.write("steady.wav", wave_file(20000, 16384));
    folder.write("short.wav", wave_file(100, 8000));
    define(1, "steady.wav", 0);
    define(2, "short.wav", 0);
    define(3, "steady.wav", 0x01);
    define(4, "missing.wav", 0);
    FXDevice = 8;
    NumVoices = 8;
    MixRate = 11025;
    SoundToggle = 1;
    viewedplayer = 0;
    players[0] = {};
    players[0].sector = -1;
    resetspritelists();
    opensoundfx();
  }
  void TearDown() override {
    closesoundfx();
    soundslot = {};
    soundinst = {};
  }

  static void define(int32_t sound, const char* file, uint8_t kind) {
    std::snprintf(sound_files[sound].data(), 14, "%s", file);
    sound_kind[sound] = kind;
    sound_priority[sound] = 10;
    sound_pitch_start[sound] = sound_pitch_end[sound] = 0;
    sound_volume[sound] = 0;
  }

  // The left and right samples of frame 10 of the next mixed block.
  static std::pair<int16_t, int16_t> next_frame() {
    AudioCritical critical;
    const uint8_t* block = TS_MixNextBlock();
    int16_t left, right;
    std::memcpy(&left, block + 40, 2);
    std::memcpy(&right, block + 42, 2);
    return {left, right};
  }

  TestFolder folder;
  std::vector<uint8_t> arena;
};

}  // namespace

TEST_F(SoundLayer, UnplacedSoundPlaysAtTheListenersLevel) {
  soundatlistener(1);
  EXPECT_EQ(next_frame(), std::make_pair(int16_t{9622}, int16_t{9622}));
  EXPECT_GE(soundslot[1].hold, 200);
  EXPECT_EQ(sound_bytes[1], 44 + 40000);
}

TEST_F(SoundLayer, RepeatedStartsReplaceTheNewestInstance) {
  EXPECT_GT(soundfrompoint(1, 20, 0, 0, 0), 0);
  EXPECT_GT(soundfrompoint(1, 21, 0, 0, 0), 0);
  EXPECT_EQ(sound_instances(1), 2);
  EXPECT_GT(soundfrompoint(1, 22, 0, 0, 0), 0);  // two play already: the newest makes way
  EXPECT_EQ(sound_instances(1), 2);
  EXPECT_GT(soundfrompoint(1, 20, 0, 0, 0), 0);  // the oldest is the same source's
  EXPECT_EQ(sound_instances(1), 2);
  EXPECT_EQ(soundslot[1].hold, 201);
}

TEST_F(SoundLayer, EmittersKeepUpToFourInstances) {
  for (int16_t s = 0; s < 5; ++s) {
    const int16_t emitter = allocsprite(0, 11);
    sprites[emitter].tile = 5;
    sprites[emitter].lotag = 1000;
  }
  for (int16_t s = 0; s < 4; ++s) EXPECT_GT(soundfrompoint(1, s, 0, 0, 0), 0) << s;
  EXPECT_EQ(sound_instances(1), 4);
  EXPECT_EQ(soundfrompoint(1, -1, 0, 0, 0), -1);
  EXPECT_EQ(soundslot[1].hold, 203);  // one user each
  killsound(1);
  EXPECT_EQ(sound_instances(1), 3);
  EXPECT_EQ(soundslot[1].hold, 202);
}

TEST_F(SoundLayer, EndedVoicesGiveBackTheirUsers) {
  EXPECT_GT(soundfrompoint(2, -1, 0, 0, 0), 0);
  EXPECT_EQ(sound_instances(2), 1);
  next_frame();
  EXPECT_EQ(sound_instances(2), 0);
  EXPECT_EQ(soundslot[2].hold, 199);
  sounddone(2);  // no voice of it ended since: nothing more is given back
  EXPECT_EQ(soundslot[2].hold, 199);
}

TEST_F(SoundLayer, LoopedSoundPlaysOnceAndMenusSilencePlacedStarts) {
  const int16_t emitter = allocsprite(0, 11);
  sprites[emitter].tile = 5;
  sprites[emitter].lotag = 1000;
  EXPECT_GT(soundfrompoint(3, emitter, 0, 0, 0), 0);
  const uint8_t hold = soundslot[3].hold;
  EXPECT_EQ(soundfrompoint(3, emitter, 0, 0, 0), -1);
  EXPECT_EQ(soundslot[3].hold, hold);
  players[myconnectindex].mode |= 0x01;
  EXPECT_EQ(soundfrompoint(1, -1, 0, 0, 0), -1);
  players[myconnectindex].mode = 0;
  EXPECT_EQ(soundfrompoint(450, -1, 0, 0, 0), -1);
  EXPECT_EQ(soundfromsprite(-5, 0), -1);
}

TEST_F(SoundLayer, MissingFileIsToldInAQuote) {
  EXPECT_EQ(soundfrompoint(4, -1, 0, 0, 0), 0);
  EXPECT_STREQ(quotetable[113].data(), "Sound missing.wav(#4) not found.");
}

TEST_F(SoundLayer, FarSoundIsRefusedAndNearOneIsPlaced) {
  players[0].preveyex = 0;
  EXPECT_EQ(soundfrompoint(1, -1, 40000, 0, 0), -1);
  EXPECT_GT(soundfrompoint(1, -1, 2000, 0, 0), 0);
}
