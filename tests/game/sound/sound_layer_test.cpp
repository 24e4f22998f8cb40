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

// A square tone of 1102.5 Hz (ten samples a period at 11025 Hz), 16-bit mono.
std::vector<uint8_t> tone_file(size_t count) {
  std::vector<uint8_t> file = wave_file(count, 0);
  for (size_t i = 0; i < count; ++i) {
    const int16_t value = i % 10 < 5 ? 12000 : -12000;
    std::memcpy(file.data() + 44 + 2 * i, &value, 2);
  }
  return file;
}

// Sign changes of the left side over eight mixed blocks.
int32_t crossings() {
  AudioCritical critical;
  int32_t count = 0;
  int16_t last = 0;
  for (int32_t block = 0; block < 8; ++block) {
    const uint8_t* frames = TS_MixNextBlock();
    for (int32_t i = 0; i < 256; ++i) {
      int16_t left;
      std::memcpy(&left, frames + 4 * i, 2);
      if ((left < 0) != (last < 0)) ++count;
      last = left;
    }
  }
  return count;
}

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

TEST_F(SoundLayer, UnderWaterOrdinarySoundsDropAndSpeechKeepsItsPitch) {
  folder.write("tone.wav", tone_file(20000));
  VoiceToggle = 1;
  struct Case {
    uint8_t kind;
    int16_t sector_kind;
    int32_t fewest, most;  // sign changes in 2048 frames: 409.6 at its own pitch, 262.8 at -768 cents
  } cases[] = {{0, 0, 400, 420}, {0, 2, 250, 275}, {sound_flag::speech, 2, 400, 420}};
  for (const Case& c : cases) {
    FX_StopAll();
    define(5, "tone.wav", c.kind);
    sectors[0].lotag = c.sector_kind;
    players[0].sector = 0;
    EXPECT_GT(soundfrompoint(5, -1, 0, 0, 0), 0);
    const int32_t count = crossings();
    EXPECT_GE(count, c.fewest) << int{c.kind} << " in sector kind " << c.sector_kind;
    EXPECT_LE(count, c.most) << int{c.kind} << " in sector kind " << c.sector_kind;
  }
  sectors[0].lotag = 0;
  players[0].sector = -1;
}
