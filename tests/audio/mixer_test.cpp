// The voice mixer: levels and placement, priorities and handles, the sample formats and their loops, and
// the output conversion. Blocks are pulled directly while the audio thread is held off.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/fx.h"
#include "audio/sdl_output.h"
#include "audio/voice.h"
#include "audio/voice_mixer.h"

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

std::vector<uint8_t> wav16(const std::vector<int16_t>& samples, uint32_t rate) {
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  put32(out, 16);
  put16(out, 1);
  put16(out, 1);
  put32(out, rate);
  put32(out, rate * 2);
  put16(out, 2);
  put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(out, static_cast<uint32_t>(samples.size() * 2));
  for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
  return out;
}

// A VOC file from its blocks (type, body); the terminator is the caller's.
std::vector<uint8_t> voc(const std::vector<std::pair<uint8_t, std::vector<uint8_t>>>& blocks) {
  std::vector<uint8_t> out(26, 0);
  std::memcpy(out.data(), "Creative Voice File", 19);
  out[19] = 0x1A;
  out[20] = 26;
  for (const auto& [type, body] : blocks) {
    out.push_back(type);
    if (type == 0) continue;
    out.push_back(static_cast<uint8_t>(body.size()));
    out.push_back(static_cast<uint8_t>(body.size() >> 8));
    out.push_back(static_cast<uint8_t>(body.size() >> 16));
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

// An 8-bit sound block of n samples of one value at 11025 Hz (time constant 165).
std::pair<uint8_t, std::vector<uint8_t>> voc_samples(size_t n, uint8_t value) {
  std::vector<uint8_t> body = {165, 0};
  body.insert(body.end(), n, value);
  return {1, body};
}

std::vector<uint32_t> finished;
void record_done(uint32_t value) { finished.push_back(value); }

class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(FX_Startup(8, 8, 2, 16, 11025), FX_Ok) << FX_ErrorText(FX_Error);
    FX_SetDoneCallback(record_done);
    finished.clear();
    critical_ = SDLOUT_BeginCritical();
  }
  // The test's samples are gone by now: silence every voice before the output thread may mix again.
  void TearDown() override {
    FX_StopAll();
    SDLOUT_EndCritical(critical_);
    FX_Teardown();
  }
  // The left and right 16-bit samples of frame `frame` of the next block.
  static std::pair<int16_t, int16_t> next_frame(int frame = 0) {
    const uint8_t* block = TS_MixNextBlock();
    int16_t left, right;
    std::memcpy(&left, block + 4 * frame, 2);
    std::memcpy(&right, block + 4 * frame + 2, 2);
    return {left, right};
  }

 private:
  int32_t critical_ = 0;
};

}  // namespace

TEST_F(Mixer, ConstantSoundAtTheListenerAndBesideIt) {
  const auto data = wav16(std::vector<int16_t>(4000, 16384), 11025);
  const int32_t handle = FX_StartWav3D(data.data(), static_cast<uint32_t>(data.size()), 0, 0, 105, 1, 7);
  ASSERT_GT(handle, 0);
  EXPECT_EQ(next_frame(10), std::make_pair(int16_t{9622}, int16_t{9622}));
  ASSERT_EQ(FX_Position3D(handle, 8, 0), FX_Ok);
  EXPECT_EQ(next_frame(10), std::make_pair(int16_t{0}, int16_t{16384}));
  FX_SetSwapStereo(1);
  ASSERT_EQ(FX_Position3D(handle, 8, 0), FX_Ok);
  EXPECT_EQ(next_frame(10), std::make_pair(int16_t{16384}, int16_t{0}));
  ASSERT_EQ(FX_Position3D(handle, 0, 255), FX_Ok);
  EXPECT_EQ(next_frame(10), std::make_pair(int16_t{0}, int16_t{0}));
}

TEST_F(Mixer, VoiceEndingInABlockIsReportedOnce) {
  const auto data = wav16(std::vector<int16_t>(100, 8000), 11025);
  ASSERT_GT(FX_StartWav(data.data(), static_cast<uint32_t>(data.size()), 0, 255, 255, 255, 1, 42), 0);
  EXPECT_NE(next_frame(50).first, 0);
  EXPECT_EQ(next_frame(200).first, 0);
  EXPECT_EQ(finished, std::vector<uint32_t>{42});
  EXPECT_EQ(FX_ActiveCount(), 0);
}

TEST_F(Mixer, PrioritiesChooseWhichVoiceGivesWay) {
  const auto data = wav16(std::vector<int16_t>(20000, 100), 11025);
  const uint32_t size = static_cast<uint32_t>(data.size());
  std::vector<int32_t> handles;
  handles.reserve(8);
  for (int i = 0; i < 8; ++i) handles.push_back(FX_StartWav(data.data(), size, 0, 255, 255, 255, 5 + (i == 0), i));
  EXPECT_EQ(FX_StartWav(data.data(), size, 0, 255, 255, 255, 4, 100), FX_Warning);
  EXPECT_STREQ(FX_ErrorText(FX_Error), "No free voices available to Tessaron.\n");
  EXPECT_TRUE(finished.empty());
  const int32_t replaced = FX_StartWav(data.data(), size, 0, 255, 255, 255, 5, 200);
  EXPECT_GT(replaced, 0);
  EXPECT_EQ(finished, std::vector<uint32_t>{1});  // the oldest of the lowest priority
  for (int32_t h : handles) EXPECT_GE(h, 1);
  EXPECT_EQ(FX_HandleActive(handles[1]), 0);
  EXPECT_EQ(FX_StopHandle(handles[1]), FX_Warning);
  EXPECT_STREQ(FX_ErrorText(FX_Error), "No voice with matching handle found.\n");
}

TEST(Pitch, TableScalesInStepsOfFourCents) {
  EXPECT_EQ(PITCHTAB_Scale(0), 0x10000u);
  EXPECT_EQ(PITCHTAB_Scale(1200), 0x20000u);
  EXPECT_EQ(PITCHTAB_Scale(-1200), 0x8000u);
  EXPECT_EQ(PITCHTAB_Scale(4), 0x10097u);
  EXPECT_EQ(PITCHTAB_Scale(1196), 0x1FED1u);
  EXPECT_EQ(PITCHTAB_Scale(-4), 0x1FED1u >> 1);
  EXPECT_EQ(PITCHTAB_Scale(7), PITCHTAB_Scale(4));
}

// A ramp of samples 4 x index at the mix rate, played at full level: frame f of a voice at step k is the sample
// at k x f, and with the cubic fetch at whole positions the sample three before it, the oldest of the four
// in the history, also when a high step jumps over samples.
TEST_F(Mixer, HighPitchedVoicesSoundAtEveryStep) {
  std::vector<int16_t> ramp(8 * 256);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(4 * i);
  const auto data = wav16(ramp, 11025);
  struct Case {
    int32_t pitch;  // cents
    int32_t cubic;
    int32_t index;  // heard at frame 100
  } cases[] = {{0, 0, 100}, {1200, 0, 200}, {2400, 0, 400}, {3600, 0, 800}, {0, 1, 97}, {2400, 1, 397}, {3600, 1, 797}};
  for (const Case& c : cases) {
    FX_StopAll();
    enablecubic = c.cubic;
    ASSERT_GT(FX_StartWav(data.data(), static_cast<uint32_t>(data.size()), c.pitch, 255, 255, 255, 1, 1), 0);
    EXPECT_EQ(next_frame(100).first, 4 * c.index) << c.pitch << " cents, cubic " << c.cubic;
  }
  enablecubic = 0;
}

TEST_F(Mixer, VocRepeatBlocksPlayTheirCountAndOneMore) {
  // A repeat of count 2 around 300 samples: 900 samples, 3.5 blocks at 11025 Hz.
  const auto data = voc({{6, {2, 0}}, voc_samples(300, 200), {7, {}}, {0, {}}});
  ASSERT_GT(FX_StartVoc(data.data(), static_cast<uint32_t>(data.size()), 0, 255, 255, 255, 1, 9), 0);
  int blocks_heard = 0;
  for (int i = 0; i < 8 && finished.empty(); ++i) {
    if (next_frame(0).first != 0) ++blocks_heard;
  }
  EXPECT_EQ(blocks_heard, 4);
  EXPECT_EQ(finished, std::vector<uint32_t>{9});
}

TEST_F(Mixer, DamagedFilesAreRefusedOrCutShort) {
  const auto data = voc({voc_samples(300, 200)});
  std::vector<uint8_t> cut(data.begin(), data.begin() + 100);  // block size runs past the end, no terminator
  ASSERT_GT(FX_StartVoc(cut.data(), static_cast<uint32_t>(cut.size()), 0, 255, 255, 255, 1, 3), 0);
  for (int i = 0; i < 4; ++i) next_frame();
  EXPECT_EQ(finished, std::vector<uint32_t>{3});

  const auto silent_loop = voc({{6, {0xFF, 0xFF}}, {3, {1, 2, 3}}, {7, {}}, {0, {}}});  // repeats nothing for ever
  ASSERT_GT(FX_StartVoc(silent_loop.data(), static_cast<uint32_t>(silent_loop.size()), 0, 255, 255, 255, 1, 4), 0);
  next_frame();
  EXPECT_EQ(finished.back(), 4u);

  const auto after_empty = voc({voc_samples(0, 0), {2, {}}, voc_samples(300, 200), {0, {}}});  // empty blocks pass
  ASSERT_GT(FX_StartVoc(after_empty.data(), static_cast<uint32_t>(after_empty.size()), 0, 255, 255, 255, 1, 5), 0);
  EXPECT_NE(next_frame(100).first, 0);
  EXPECT_EQ(finished.back(), 4u);

  std::vector<uint8_t> not_voc = data;
  not_voc[0] = 'X';
  EXPECT_EQ(FX_StartVoc(not_voc.data(), static_cast<uint32_t>(not_voc.size()), 0, 255, 255, 255, 1, 5), FX_Warning);
  EXPECT_STREQ(FX_ErrorText(FX_Error), "Invalid VOC file passed in to Tessaron.\n");
  auto wav = wav16({1, 2, 3}, 11025);
  wav[36] = 'x';  // no "data" chunk after the format chunk
  EXPECT_EQ(FX_StartWav(wav.data(), static_cast<uint32_t>(wav.size()), 0, 255, 255, 255, 1, 6), FX_Warning);
  EXPECT_STREQ(FX_ErrorText(FX_Error), "Invalid WAV file passed in to Tessaron.\n");
}

TEST_F(Mixer, LoopedWavRepeatsUntilItsLoopingStops) {
  const auto data = wav16(std::vector<int16_t>(64, 12000), 11025);
  const int32_t handle =
      FX_StartLoopedWav(data.data(), static_cast<uint32_t>(data.size()), 10, 64, 0, 255, 255, 255, 1, 8);
  ASSERT_GT(handle, 0);
  for (int i = 0; i < 20; ++i) ASSERT_NE(next_frame(255).first, 0) << i;
  EXPECT_EQ(FX_StopLooping(handle), FX_Ok);
  next_frame();
  next_frame();
  EXPECT_EQ(finished, std::vector<uint32_t>{8});
}

TEST_F(Mixer, ReverbSettings) {
  EXPECT_EQ(FX_SetReverbLength(0), 14320);
  EXPECT_EQ(FX_SetReverbLength(100), 256);
  EXPECT_EQ(FX_SetReverbLength(1 << 20), 0x10000);
  EXPECT_EQ(FX_SetReverbLevel(40), 16);
  const auto data = wav16(std::vector<int16_t>(256 * 40, 8192), 11025);
  ASSERT_GT(FX_StartWav(data.data(), static_cast<uint32_t>(data.size()), 0, 255, 255, 255, 1, 1), 0);
  EXPECT_EQ(next_frame(100).first, 8192);  // the integer level is no reverb at all
  FX_SetFPReverbLevel(200);
  bool wet = false;
  for (int i = 0; i < 30; ++i) wet |= next_frame(100).first != 8192;
  EXPECT_TRUE(wet);
  FX_SetFPReverbLevel(0);
  EXPECT_EQ(next_frame(100).first, 8192);
}

TEST(Mixer_Errors, UnsupportedDeviceAndUnknownCodes) {
  EXPECT_EQ(FX_Startup(3, 8, 2, 16, 11025), FX_Error);
  EXPECT_STREQ(FX_ErrorText(FX_Error), "Invalid Sound Fx device.\n");
  EXPECT_STREQ(FX_ErrorText(2), "Unknown Fx error code.\n");
  EXPECT_EQ(FX_StopHandle(2), FX_Warning);  // no mixer runs
  EXPECT_STREQ(TS_ErrorText(-1), "Tessaron not installed.\n");
  EXPECT_EQ(FX_CanTakeVoice(255), 0);
  EXPECT_STREQ(TS_ErrorText(6), "Unknown Tessaron error code.\n");
}

// A device may open in another layout than asked: the mixer writes into it when it can, mono or stereo, 8-bit
// unsigned or 16-bit signed little-endian, and refuses any other.
TEST(SoundDevice, TheMixerFeedsEveryLayoutItCanWrite) {
  struct Case {
    uint16_t format;
    int32_t channels;
    int32_t written;
  } cases[] = {{AUDIO_U8, 1, 0},
               {AUDIO_U8, 2, TS_Stereo},
               {AUDIO_S16LSB, 1, TS_SixteenBit},
               {AUDIO_S16LSB, 2, TS_Stereo | TS_SixteenBit},
               {AUDIO_S8, 1, -1},
               {AUDIO_U16LSB, 2, -1},
               {AUDIO_S16MSB, 2, -1},
               {AUDIO_S16LSB, 0, -1},
               {AUDIO_U8, 4, -1},
               {AUDIO_S16LSB, 6, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(SDLOUT_FormatForDevice(c.format, c.channels), c.written) << c.format << " x " << c.channels;
}

// Sound that cannot start says why in the output's words.
TEST(SoundDevice, AnOutputThatCannotStartSaysWhy) {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_EQ(FX_Startup(8, 8, 1, 8, 11025), FX_Error);
  EXPECT_STREQ(FX_ErrorText(FX_Error), "SDL Mixer initialization failed.");
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(FX_Startup(8, 8, 1, 8, 11025), FX_Ok) << FX_ErrorText(FX_Error);
  EXPECT_EQ(FX_Teardown(), FX_Ok);
}

TEST(Conversion, FullScaleIsClippedToTheOutputRange) {
  const double block[4] = {1.0, -1.0, 2.5, 0.5};
  uint8_t wide[8];
  TS_StoreS16(block, wide, 4);
  int16_t samples[4];
  std::memcpy(samples, wide, sizeof samples);
  EXPECT_EQ(samples[0], 32767);
  EXPECT_EQ(samples[1], -32768);
  EXPECT_EQ(samples[2], 32767);
  EXPECT_EQ(samples[3], 16384);
  uint8_t narrow[4];
  TS_StoreU8(block, narrow, 4);
  EXPECT_EQ(narrow[0], 255);
  EXPECT_EQ(narrow[1], 0);
  EXPECT_EQ(narrow[2], 255);
  EXPECT_EQ(narrow[3], 192);
}

// The integer mixers add s x level / 63 and saturate at their output's range: 16-bit signed, or 8-bit
// unsigned about 128.
TEST(IntegerMixers, AddTheLevelledSampleAndSaturate) {
  const int16_t source[] = {32767, -32768, 16384, -16384};
  voicerec voice{};
  voice.segment = reinterpret_cast<const uint8_t*>(source);
  voice.history_position = -1;
  voice.left_level = 63;
  voice.right_level = 21;
  int16_t wide[8] = {30000, 30000, -30000, -30000, 100, 100, 0, 0};
  int16_t* out = wide;
  EXPECT_EQ(TS_MixS16ToS16Stereo(voice, 0, 1 << 16, 4, out), 4u << 16);
  EXPECT_EQ(out, wide + 8);
  const int16_t expected_wide[8] = {32767, 32767, -32768, -32768, 16484, 100 + 16384 / 3, -16384, -16384 / 3};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(wide[i], expected_wide[i]) << i;

  const uint8_t bytes[] = {255, 0, 128, 192};  // about 128: +127, -128, 0, +64 times 256
  voicerec narrow_voice{};
  narrow_voice.segment = bytes;
  narrow_voice.history_position = -1;
  narrow_voice.left_level = 63;
  uint8_t narrow[4] = {250, 5, 128, 128};
  uint8_t* to = narrow;
  TS_MixU8ToU8Mono(narrow_voice, 0, 1 << 16, 4, to);
  const uint8_t expected_narrow[4] = {255, 0, 128, 192};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(narrow[i], expected_narrow[i]) << i;

  const int16_t halves_from[] = {-4, 7};
  int16_t halves[2];
  TS_ShiftCopy16(halves_from, halves, 2, 1);
  EXPECT_EQ(halves[0], -2);
  EXPECT_EQ(halves[1], 3);
}
