// MIDI music in the sound device's buffer: it is added in whatever layout the device is open in, also after
// the effects output has opened it again in another one.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <vector>

#include "audio/fx.h"
#include "audio/music.h"
#include "audio/sdl_output.h"
#include "os/midi_device.h"

namespace {

// A synthesizer that plays one steady level on each side and notes the rate it is asked for.
int32_t rendered_rate = 0;
void steady(void*, int16_t* stereo, int32_t frames, int32_t rate) {
  rendered_rate = rate;
  for (int32_t f = 0; f < frames; ++f) stereo[2 * f] = 2048, stereo[2 * f + 1] = 1024;
}
const MidiSink steady_sink = {nullptr, [](void*, uint32_t) {}, [](void*, const uint8_t*, int32_t) {}, steady};

}  // namespace

TEST(MusicOutput, MixesInTheLayoutTheEffectsOutputOpenedLast) {
  midi_device_set_sink(&steady_sink);
  ASSERT_EQ(FX_Startup(8, 8, 2, 16, 22050), FX_Ok) << FX_ErrorText(FX_Error);
  const int32_t device = 0, reverb = 0;
  MUSIC_Startup(&device, 0, &reverb);

  // Each start tears the earlier output down and opens the device anew. Silence is 128 in 8-bit unsigned.
  struct Case {
    int32_t channels, bits, rate;
    std::vector<int> frame;  // one frame of music over silence
  } cases[] = {{1, 8, 11025, {128 + 6}},
               {2, 16, 22050, {2048, 1024}},
               {2, 8, 44100, {128 + 8, 128 + 4}},
               {1, 16, 11025, {1536}}};
  constexpr int frames = 300;  // more than one piece of the mixing
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " x " << c.bits << " bits at " << c.rate);
    ASSERT_EQ(FX_Startup(8, 8, c.channels, c.bits, c.rate), FX_Ok) << FX_ErrorText(FX_Error);
    const int sample_bytes = c.bits / 8;
    const int bytes = frames * c.channels * sample_bytes;
    std::vector<uint8_t> buffer(static_cast<size_t>(bytes) + 16, 0x5A);
    std::fill_n(buffer.begin(), bytes, c.bits == 8 ? 128 : 0);
    {
      AudioCritical critical;
      MUSIC_MixMidi(nullptr, buffer.data(), bytes);
    }
    EXPECT_EQ(rendered_rate, c.rate);
    for (int f = 0; f < frames; f += frames - 1)
      for (int ch = 0; ch < c.channels; ++ch) {
        const size_t at = static_cast<size_t>(f * c.channels + ch) * static_cast<size_t>(sample_bytes);
        const int sample = c.bits == 8 ? buffer[at] : static_cast<int16_t>(buffer[at] | buffer[at + 1] << 8);
        EXPECT_EQ(sample, c.frame[ch]) << "frame " << f << ", channel " << ch;
      }
    EXPECT_EQ(buffer[bytes], 0x5A) << "music wrote past the buffer";
  }
  MUSIC_Teardown();
  FX_Teardown();
  midi_device_set_sink(nullptr);
}

// Music opens the device itself while the effects are off. An effects output started later shares that open
// when it asks for the same layout, and replaces it for any other; either way, music letting go of the device
// leaves the effects theirs.
TEST(MusicOutput, LettingGoOfTheDeviceLeavesTheEffectsTheirs) {
  struct Layout {
    int32_t channels, bits;
  };
  const std::vector<Layout> cases[] = {{{2, 16}}, {{1, 8}}, {{1, 8}, {2, 16}}};
  const int32_t device = 0, reverb = 0;
  int rate = 0, channels = 0;
  uint16_t format = 0;
  for (const std::vector<Layout>& starts : cases) {
    SCOPED_TRACE(testing::Message() << starts.size() << " starts, the first " << starts[0].channels << " x "
                                    << starts[0].bits << " bits");
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 0);
    MUSIC_Startup(&device, 0, &reverb);
    for (const Layout& layout : starts)
      ASSERT_EQ(FX_Startup(8, 8, layout.channels, layout.bits, 22050), FX_Ok) << FX_ErrorText(FX_Error);
    MUSIC_Teardown();
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0) << "the effects' device was closed";
    EXPECT_EQ(channels, starts.back().channels);
    EXPECT_EQ(format, starts.back().bits == 16 ? AUDIO_S16LSB : AUDIO_U8);
    FX_Teardown();
    EXPECT_EQ(Mix_QuerySpec(&rate, &format, &channels), 0);
  }
}
