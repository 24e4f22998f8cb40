// The mixers that add a voice into the floating-point block, the conversion to the output format, and the
// floating-point reverb that runs over a finished block.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <vector>

#include "audio/voice.h"

namespace {

// Adds frames into one channel (the other of a stereo block is stepped over) or into both.
template <bool sixteen, bool both_channels>
uint32_t mix_frames(voicerec& voice, uint32_t position, uint32_t step, int32_t frames, double*& destination) {
  // Dividing by 32768 makes 1.0 full scale in the block: at level_max a sample of 16384 adds 0.5.
  // Sums may pass 1.0, since limiting waits until the block is stored.
  const double left = voice.left_level / double{level_max} / 32768.0;
  const double right = voice.right_level / double{level_max} / 32768.0;
  // A one-channel mixer into the right channel of a stereo block uses the right level.
  const bool into_right = !both_channels && ts.channels == 2 && voice.left_level == 0;
  const double single = into_right ? right : left;
  // Steps by the block's channel count even when one channel is written. In a stereo block the
  // destination passed in therefore decides which side receives the voice.
  const int32_t stride = ts.channels;
  const uint8_t* const samples = voice.segment;
  double* out = destination;
  for (int32_t i = 0; i < frames; ++i) {
    const int32_t sample = TS_Fetch<sixteen>(voice, samples, position);
    if constexpr (both_channels) {
      out[0] += sample * left;
      out[1] += sample * right;
    } else {
      out[0] += sample * single;
    }
    out += stride;
    position += step;
  }
  // Handing back both the advanced destination and the position lets a following call carry on in
  // the same block. In stereo, 100 frames move the destination by 200 doubles.
  destination = out;
  return position;
}

constexpr MixRoutine TS_MixU8ToFPMono = mix_frames<false, false>;
constexpr MixRoutine TS_MixS16ToFPMono = mix_frames<true, false>;
constexpr MixRoutine TS_MixU8ToFPStereo = mix_frames<false, true>;
constexpr MixRoutine TS_MixS16ToFPStereo = mix_frames<true, true>;

// Ring buffer reverb of 22 taps at distances given in 22050 Hz samples.
namespace reverb {

constexpr double c0 = 0.8701171875, c1 = 0.622314453125, c2 = -0.5244140625, c3 = 0.53955078125, c4 = -0.50830078125,
                 c5 = -0.69921875, c6 = 0.67578125, c7 = 0.646484375;
constexpr double input_gain = -2.0;

// Settings: written by the main thread, read by the audio thread at its next block.
std::atomic<int32_t> level{0};
std::atomic<int32_t> strength{-1};  // -1: off
// Counted in samples at 22050 Hz like the taps, so 14320 becomes 28640 ring slots at 44100 Hz.
std::atomic<int32_t> delay{14320};
// Held while a whole block is processed, so TS_DropFPReverb cannot set ring_length to 0 between
// two frames.
SDL_mutex* mutex = nullptr;
// Room for the longest delay at the highest mix rate, taken at start-up, so that the audio thread never
// allocates; `ring_length` of it is in use, 0 when the reverb is dropped.
constexpr int32_t max_delay = 0x10000;
// The product is about 6.29 billion, too large for 32 bits; the room comes to 285326 doubles.
constexpr int64_t ring_room = int64_t{max_delay} * 96000 / 22050;
std::vector<double> ring;
int32_t ring_length = 0;
int32_t ring_position = 0;
// TS_ReverbFrame returns only the left output, so the right one has to be read through
// TS_ReverbRight before the next frame overwrites it.
double last_right = 0.0;  // the right output of the last frame

// Widened to 64 bits because 65536 * 44100 already overflows int32_t. The division rounds down:
// tap 227 becomes 454 at 44100 Hz and 113 at 11025 Hz.
int32_t TS_ReverbSamples(int32_t x) { return static_cast<int32_t>(int64_t{x} * ts.mix_rate / 22050); }

// The taps, in samples at 22050 Hz, and their distances at the mix rate, worked out once per block.
constexpr std::array<int32_t, 22> tap_22050 = {227,  169,  3579, 2904, 3337, 2620, 3033, 2419, 2905, 2266, 2265,
                                               1513, 2028, 1200, 1775, 978,  1514, 797,  796,  568,  340,  170};
std::array<int32_t, 22> tap_at_rate{};

template <int32_t x>
int32_t tap() {
  // The table is searched at compile time. A distance missing from it reaches the throw during
  // constant evaluation, which stops the build instead of failing in the audio thread.
  constexpr auto index = [] {
    for (std::size_t i = 0; i < tap_22050.size(); ++i)
      if (tap_22050[i] == x) return i;
    throw "not a tap";
  }();
  return tap_at_rate[index];
}

int32_t reduce(int64_t index) {
  // The fallback length keeps the loops below from stepping by 0 when no ring is in use. With
  // length 28640, position 28000 and tap 3579 at 44100 Hz, the index is 28000 + 4 * 7158 = 56632,
  // which wraps to 27992.
  const int32_t length = ring_length > 0 ? ring_length : TS_ReverbSamples(14320);
  while (index > length - 1) index -= length;
  while (index < 0) index += length;
  return static_cast<int32_t>(index);
}

double get_at(int32_t distance) { return ring[reduce(ring_position + 4 * int64_t{distance})]; }
template <int32_t x>
double TS_ReverbTapGet() {
  return get_at(tap<x>());
}
template <int32_t x>
void TS_ReverbTapPut(double v) {
  ring[reduce(ring_position + 4 * int64_t{tap<x>()})] = v;
}
template <int32_t x>
void TS_ReverbTapPut1(double v) {
  // Writes one slot beyond the one TS_ReverbTapGet reads for the same tap. As the position moves
  // up by one per frame, the next frame's read finds this value.
  ring[reduce(ring_position + 4 * int64_t{tap<x>()} + 1)] = v;
}

void TS_ReverbPrepare() {
  for (std::size_t i = 0; i < tap_22050.size(); ++i) tap_at_rate[i] = TS_ReverbSamples(tap_22050[i]);
  // An empty ring, as after TS_ReverbShutdown, gives length 0, which TS_FPReverb reports instead
  // of indexing into it.
  const int32_t length = std::clamp<int32_t>(TS_ReverbSamples(delay), 0, static_cast<int32_t>(ring.size()));
  // An unchanged length keeps the ring, so echoes carry over from block to block. After a drop
  // ring_length is 0, so the used part is cleared and old echoes do not return.
  if (ring_length > 0 && length == ring_length) return;
  std::fill_n(ring.begin(), length, 0.0);
  ring_length = length;
  ring_position = 0;
}

double TS_ReverbFrame(double in_left, double in_right) {
  const double g1 = TS_ReverbTapGet<2905>() * c5 + in_left * input_gain;
  const double g2 = TS_ReverbTapGet<2266>() * c5 + in_right * input_gain;
  const double g3 = TS_ReverbTapGet<797>() * c5 + in_left * input_gain;
  const double g4 = TS_ReverbTapGet<1514>() * c5 + in_right * input_gain;
  // Smooths the signal over time: about 0.87 of the new value plus 0.13 of this tap's result from
  // the previous frame, which TS_ReverbTapPut1 left there.
  const double h1 = g1 * c0 + TS_ReverbTapGet<3579>() * (1 - c0);
  const double h2 = g2 * c0 + TS_ReverbTapGet<2904>() * (1 - c0);
  const double h3 = g3 * c0 + TS_ReverbTapGet<2265>() * (1 - c0);
  const double h4 = g4 * c0 + TS_ReverbTapGet<1513>() * (1 - c0);
  TS_ReverbTapPut1<3579>(h1);
  TS_ReverbTapPut1<2904>(h2);
  TS_ReverbTapPut1<2265>(h3);
  TS_ReverbTapPut1<1513>(h4);
  const double x = TS_ReverbTapGet<3337>() * c1 + TS_ReverbTapGet<3033>() * c2 + TS_ReverbTapGet<2028>() * c3 +
                   TS_ReverbTapGet<1775>() * c4;
  const double y = TS_ReverbTapGet<2620>() * c1 + TS_ReverbTapGet<2419>() * c2 + TS_ReverbTapGet<1200>() * c3 +
                   TS_ReverbTapGet<978>() * c4;
  // Reads what an earlier frame stored at tap 796. That slot comes within reach after 4 * 227 =
  // 908 frames at 22050 Hz, and the three reads below work likewise.
  const double k1 = get_at(tap<796>() - tap<227>());
  const double k2 = get_at(tap<568>() - tap<227>());
  const double k3 = get_at(tap<340>() - tap<169>());
  const double k4 = get_at(tap<170>() - tap<169>());
  TS_ReverbTapPut<796>(x - k1 * c6);
  TS_ReverbTapPut<568>(y - k2 * c6);
  TS_ReverbTapPut<340>(c6 * x - (c6 - 1) * k1 - k3 * c7);
  TS_ReverbTapPut<170>(c6 * y - (c6 - 1) * k2 - k4 * c7);
  // Picks up values stored just above in this same frame, so the four writes have to come first.
  const double out_left = (TS_ReverbTapGet<796>() + TS_ReverbTapGet<340>()) / 3;
  last_right = (TS_ReverbTapGet<568>() + TS_ReverbTapGet<170>()) / 3;
  ring_position = ring_position + 1 > ring_length - 1 ? 0 : ring_position + 1;
  return out_left;
}

double TS_ReverbRight() { return last_right; }

void TS_DropFPReverb() {
  if (mutex) SDL_mutexP(mutex);
  ring_length = 0;
  if (mutex) SDL_mutexV(mutex);
}

}  // namespace reverb

}  // namespace

MixRoutine TS_MixRoutineFor(int32_t index) {
  // Indexes 0 and 4 write both channels and the others one. Any index not listed falls back to the
  // 8-bit one-channel routine.
  switch (index) {
    case 0:
      return TS_MixU8ToFPStereo;
    case 4:
      return TS_MixS16ToFPStereo;
    case 6:
    case 12:
    case 20:
      return TS_MixS16ToFPMono;
    default:
      return TS_MixU8ToFPMono;
  }
}

void TS_StoreS16(const double* block, uint8_t* out, int32_t samples) {
  for (int32_t i = 0; i < samples; ++i) {
    // The wide clamp bounds extreme sums, then the fraction is cut towards zero. The next line
    // saturates: 1.0 gives 32768 and is stored as 32767, while -1.0 fits exactly as -32768.
    const double scaled = std::trunc(std::clamp(block[i] * 32768.0, -1.0e9, 1.0e9));
    const auto value = static_cast<int16_t>(std::clamp<double>(scaled, -32768.0, 32767.0));
    // Written byte by byte, low byte first, so the output order does not depend on the host.
    out[2 * i] = static_cast<uint8_t>(value);
    out[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
  }
}

void TS_StoreU8(const double* block, uint8_t* out, int32_t samples) {
  for (int32_t i = 0; i < samples; ++i) {
    const double a = std::trunc(std::clamp(block[i] * 128.0, -1.0e9, 1.0e9));
    // Unsigned output has silence at 128: 0.5 gives 64 and is stored as 192, while 1.0 gives 128
    // and saturates to 255.
    out[i] = a < -128 ? 0 : (a < 128 ? static_cast<uint8_t>(static_cast<int32_t>(a) + 128) : 255);
  }
}

void TS_ReverbStartup() {
  if (!reverb::mutex) reverb::mutex = SDL_CreateMutex();
  // Replaces the ring without taking the mutex, so no block may be in TS_FPReverb during this
  // call.
  reverb::ring.assign(static_cast<size_t>(reverb::ring_room), 0.0);
  reverb::ring_length = 0;
}

void TS_ReverbShutdown() {
  reverb::TS_DropFPReverb();
  // The audio thread must have finished with the reverb by now, as a block still holding or
  // awaiting the mutex would be left with a destroyed one.
  if (reverb::mutex) SDL_DestroyMutex(reverb::mutex);
  reverb::mutex = nullptr;
  reverb::ring.clear();
  reverb::ring.shrink_to_fit();
}

bool TS_ReverbActive() { return reverb::level > 0 && reverb::strength != -1; }

void TS_FPReverb(double* block) {
  if (reverb::mutex) SDL_mutexP(reverb::mutex);
  reverb::TS_ReverbPrepare();
  if (reverb::ring_length == 0) {
    std::printf("Error! TS_FPReverb() delay==0\n");
  } else {
    // 63 is the highest level TS_SetFPReverbLevel can produce, so the wet signal is added at a
    // gain of at most 1.0 when total_volume is at most 255.
    const double strength = reverb::strength / 63.0;
    for (int32_t i = 0; i < block_frames; ++i) {
      if (ts.channels == 1) {
        // One channel feeds both reverb inputs, and the two outputs are averaged back into it.
        const double x = block[i];
        const double l = reverb::TS_ReverbFrame(x, x);
        block[i] = x + (l + reverb::TS_ReverbRight()) * 0.5 * strength;
      } else {
        const double l = reverb::TS_ReverbFrame(block[2 * i], block[2 * i + 1]);
        block[2 * i] += l * strength;
        block[2 * i + 1] += reverb::TS_ReverbRight() * strength;
      }
    }
  }
  if (reverb::mutex) SDL_mutexV(reverb::mutex);
}

int32_t TS_SetReverbLevel(int32_t level) {
  reverb::level = std::clamp(level, 0, 16);
  // -1 makes TS_ReverbActive false whatever the level, so only TS_SetFPReverbLevel can switch the
  // floating-point reverb on.
  reverb::strength = -1;
  return reverb::level.load();
}

void TS_SetFPReverbLevel(int32_t strength) {
  // Maps 0 to 255 onto 0 to 63: 128 gives 32, while 1 to 3 round down to 0 and leave the reverb
  // inactive.
  const int32_t level = (std::clamp(strength, 0, 255) * 64) >> 8;
  reverb::level = level;
  // The volume is folded in at the time of the call, so the stored strength does not follow a
  // later change of total_volume by itself.
  reverb::strength = level * ts.total_volume / 255;
  if (strength <= 0) reverb::TS_DropFPReverb();
}

int32_t TS_SetReverbLength(int32_t delay) {
  // 0 is a query, not a length; other values are held between 256 and 65536.
  if (delay == 0) return reverb::delay;
  reverb::delay = std::clamp(delay, 256, TS_ReverbDelayLimit());
  return reverb::delay.load();
}

int32_t TS_QueryReverbDelay() { return reverb::delay; }
int32_t TS_ReverbDelayLimit() { return reverb::max_delay; }
