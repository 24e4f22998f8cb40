// The game's sound layer over the real mixer: sounds loaded from loose files into the cache, placed and
// unplaced starts, instance limits and the bookkeeping when voices end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/fx.h"
#include "audio/sdl_output.h"
#include "engine/files/cache.h"
#include "engine/world/records.h"
#include "game/actors/actor_world.h"
#include "game/actors/movers.h"
#include "game/config/config.h"
#include "game/content/effector_kinds.h"
#include "game/content/tiles.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/view_state.h"
#include "game/script/tables.h"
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
    sprites.fill({});  // the sources are plain sprites, not an earlier world's emitters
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
    const int16_t emitter = allocsprite(0, status::ambient);
    sprites[emitter].tile = control_tile::sector_sound;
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
  const int16_t emitter = allocsprite(0, status::ambient);
  sprites[emitter].tile = control_tile::sector_sound;
  sprites[emitter].lotag = 1000;
  EXPECT_GT(soundfrompoint(3, emitter, 0, 0, 0), 0);
  const uint8_t hold = soundslot[3].hold;
  EXPECT_EQ(soundfrompoint(3, emitter, 0, 0, 0), -1);
  EXPECT_EQ(soundslot[3].hold, hold);
  local_player().mode |= 0x01;
  EXPECT_EQ(soundfrompoint(1, -1, 0, 0, 0), -1);
  local_player().mode = 0;
  EXPECT_EQ(soundfrompoint(450, -1, 0, 0, 0), -1);
  EXPECT_EQ(soundfromsprite(-5, 0), -1);
}

TEST_F(SoundLayer, ALockByteThatCountsNoFurtherRefusesTheStart) {
  ASSERT_GT(soundfrompoint(1, -1, 0, 0, 0), 0);
  lock_write(soundslot[1].hold, lock_permanent);
  EXPECT_EQ(soundfrompoint(1, 20, 0, 0, 0), 0);
  soundatlistener(1);
  EXPECT_EQ(soundslot[1].hold, lock_permanent);
  EXPECT_EQ(sound_instances(1), 1);
  EXPECT_EQ(TS_ActiveCount(), 1);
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

namespace {

// Four rooms of side 4096 in a row along x; the listener stands in the first at (512, 2048), eyes at -1024.
class SoundsInRooms : public SoundLayer {
 protected:
  void SetUp() override {
    SoundLayer::SetUp();
    actor_world::build_rooms(4);
    players[0].sector = 0;
    players[0].preveyex = 512;
    players[0].preveyey = 2048;
    players[0].preveyez = -1024;
    players[0].sprite = actor_world::place(0, 512, 2048, -1024, tile::player, status::player_sprites);
    sprites[players[0].sprite].vely = 0;
    viewcamera = -1;
  }
  void TearDown() override {
    viewcamera = -1;
    FX_SetFPReverbLevel(0);
    SoundLayer::TearDown();
  }

  // Closes the wall between rooms r and r + 1.
  static void wall_up(int16_t r) {
    for (int16_t wall : {static_cast<int16_t>(4 * r + 1), static_cast<int16_t>(4 * (r + 1) + 3)})
      walls[wall].otherwall = walls[wall].othersector = -1;
  }

  // The loudness of the left side of the next `blocks` mixed blocks.
  static double loudness(int32_t blocks) {
    AudioCritical critical;
    double sum = 0;
    for (int32_t block = 0; block < blocks; ++block) {
      const uint8_t* frames = TS_MixNextBlock();
      for (int32_t i = 0; i < 256; ++i) {
        int16_t left;
        std::memcpy(&left, frames + 4 * i, 2);
        sum += std::abs(left);
      }
    }
    return sum;
  }
};

}  // namespace

// The source is 13664 units east, 12810 by the distance the mixer uses: level 13 of 63 on each side, 16384 x 13 / 63.
// Through a wall the distance grows by a 32nd to 13210, level 12. A point without a source sprite is never occluded.
TEST_F(SoundsInRooms, AWallBetweenSourceAndListenerMakesTheSoundFarther) {
  struct Case {
    bool wall;
    bool from_sprite;
    int16_t heard;
  } cases[] = {{false, true, 3380}, {true, true, 3120}, {true, false, 3380}};
  for (const Case& c : cases) {
    actor_world::build_rooms(4);
    if (c.wall) wall_up(2);
    const int16_t source = actor_world::place(3, 512 + 13664, 2048, -1024, 1, status::actors);
    FX_StopAll();
    EXPECT_GT(c.from_sprite ? soundfromsprite(1, source) : soundfrompoint(1, -1, 512 + 13664, 2048, -1024), 0);
    EXPECT_EQ(next_frame(), std::make_pair(c.heard, c.heard)) << "wall " << c.wall << ", sprite " << c.from_sprite;
  }
}

// An emitter's radius scales its distance by 16384 / (radius + 1): 13664 units east are 12810 to the mixer,
// level 13 (3380) unscaled, and half of that, under the mixer's floor, at full level 37 (9622). However far it
// stands and whatever its radius, an emitter only grows fainter, in the start and in the pan update alike.
TEST_F(SoundsInRooms, AnEmittersRadiusScalesItsDistanceAndNeverWraps) {
  struct Case {
    int32_t east;
    int16_t radius;
    int16_t heard;
  } cases[] = {{13664, 16383, 3380}, {13664, 32767, 9622},  {13664, 8191, 0}, {13664, -1, 3380},
               {13664, -2, 3380},    {13664, -32768, 3380}, {200000, 0, 0},   {200000, 16383, 0}};
  for (const Case& c : cases) {
    FX_StopAll();
    const int16_t emitter =
        actor_world::place(3, 512 + c.east, 2048, -1024, control_tile::sector_sound, status::ambient);
    sprites[emitter].lotag = 1;
    sprites[emitter].hitag = c.radius;
    EXPECT_GT(soundfromsprite(1, emitter), 0);
    EXPECT_EQ(next_frame(), std::make_pair(c.heard, c.heard)) << c.east << " east, radius " << c.radius;
    updatesoundpans();
    EXPECT_EQ(next_frame(), std::make_pair(c.heard, c.heard)) << c.east << " east, radius " << c.radius << ", panned";
  }
}

// A camera takes the player's place as the listener of the pan update: the source east of the player, at the
// player's right hand, stands at the camera's left.
TEST_F(SoundsInRooms, TheCameraListensInThePlayersPlace) {
  players[0].angle = 1536;
  const int16_t source = actor_world::place(0, 2560, 2048, -1024, 1, status::actors);
  ASSERT_GT(soundfromsprite(1, source), 0);
  EXPECT_EQ(next_frame(), std::make_pair(int16_t{0}, int16_t{9622}));
  viewcamera = actor_world::place(0, 2560, 3584, -1024, 4, status::static_sprites);
  updatesoundpans();
  EXPECT_EQ(next_frame(), std::make_pair(int16_t{9622}, int16_t{0}));
  viewcamera = -1;
  updatesoundpans();
  EXPECT_EQ(next_frame(), std::make_pair(int16_t{0}, int16_t{9622}));
}

// Inside a reverb zone's radius a short sound rings on after its voice has ended; leaving the zone ends it.
TEST_F(SoundsInRooms, AReverbZoneRingsWhileThePlayerIsInsideIt) {
  AmbienceToggle = 1;
  const int16_t zone = actor_world::place(0, 1024, 2048, -1024, control_tile::sector_sound, status::ambient);
  sprites[zone].lotag = 1040;
  sprites[zone].hitag = 4096;
  const auto tail = [] {
    soundatlistener(2);
    loudness(1);  // the voice, 100 samples
    return loudness(30);
  };
  EXPECT_EQ(tail(), 0) << "no reverb before the zone is entered";
  tick_ambient();
  EXPECT_EQ(actors[zone].work[0], 1);
  EXPECT_GT(tail(), 1000);
  sprites[players[0].sprite].x = 8000;
  tick_ambient();
  EXPECT_EQ(actors[zone].work[0], 0);
  EXPECT_EQ(tail(), 0);
  EXPECT_EQ(FX_QueryReverbDelay(), 14320) << "the zone's end leaves the delay as it was";
}

// An emitter of one-shots plays one of its sounds at the listener when the local player is in its sector, then
// waits 1040 ticks and up to 1039 more.
TEST_F(SoundsInRooms, DripsFallWhileTheLocalPlayerIsInTheirRoom) {
  AmbienceToggle = 1;
  define(6, "short.wav", sound_flag::full_volume);
  const int16_t drips = actor_world::place(0, 3000, 3000, 0, control_tile::sector_sound, status::ambient);
  sprites[drips].lotag = 6;
  local_player().sector = 1;
  tick_ambient();
  EXPECT_EQ(TS_ActiveCount(), 0) << "not heard from the next room";
  local_player().sector = 0;
  tickrandom = 12345;
  tick_ambient();
  EXPECT_EQ(next_frame(), std::make_pair(int16_t{4698}, int16_t{4698}));  // 8000 x 37 / 63, at the listener
  EXPECT_EQ(actors[drips].work[4], 1040 + 12345 % 1040);
  tick_ambient();
  EXPECT_EQ(TS_ActiveCount(), 0);
  EXPECT_EQ(actors[drips].work[4], 1040 + 12345 % 1040 - 1);
}

// Looped emitters give up voices by the count of the last pan update: until one has run, a third emitter starts
// beside the two that play; after it, the next one in reach takes the voice of the one farther away than itself.
TEST_F(SoundsInRooms, EmittersShareTheVoicesByTheLastPanUpdatesCount) {
  AmbienceToggle = 1;
  NumVoices = 2;
  define(7, "steady.wav", 0x02);
  const auto emitter = [](int32_t distance) {
    const int16_t e = actor_world::place(0, 512 + distance, 2048, -1024, control_tile::sector_sound, status::ambient);
    sprites[e].lotag = 7;
    sprites[e].hitag = 8000;
    return e;
  };
  const int16_t far = emitter(3000);
  emitter(1000);
  tick_ambient();
  ASSERT_EQ(TS_ActiveCount(), 2);
  const int16_t third = emitter(2000);
  tick_ambient();
  EXPECT_EQ(actors[third].work[0], 1);
  EXPECT_EQ(TS_ActiveCount(), 3) << "no pan update has counted the emitters yet";
  updatesoundpans();
  EXPECT_EQ(ambientcount, 3);
  int32_t far_voice = 0;
  for (int32_t j = 0; j < soundslot[7].instances; ++j)
    if (soundinst[7][j].sprite == far) far_voice = soundinst[7][j].fxvoice;
  ASSERT_TRUE(FX_HandleActive(far_voice));
  const int16_t fourth = emitter(2500);
  tick_ambient();
  EXPECT_EQ(actors[fourth].work[0], 1);
  EXPECT_EQ(TS_ActiveCount(), 3);
  EXPECT_FALSE(FX_HandleActive(far_voice)) << "the one emitter farther than the new one gave up its voice";
}
