// The mixer's inside: the voice record and the routines that the voice lists, the sample formats and the
// mixers share. Only the sound library includes this.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <type_traits>

#include "audio/voice_mixer.h"

struct voicerec;
using NextBlockRoutine = int32_t (*)(voicerec& voice);

// Adds `frames` frames of the voice's segment, from the 16.16 position at the step, into the mix block at
// the destination; returns the new position and leaves the destination moved on by the frames.
using MixRoutine = uint32_t (*)(voicerec& voice, uint32_t position, uint32_t step, int32_t frames,
                                double*& destination);

enum class voice_format : int32_t { raw = 0, voc = 1, fed = 2, wav = 3 };

// An offset into the voice's data that may be absent.
struct dataoffset {
  uint32_t value = 0;
  bool set = false;
};

struct voicerec {
  voicerec* pNext;
  voicerec* pPrev;
  voice_format format;
  uint8_t bits;
  NextBlockRoutine next_block;
  MixRoutine mix;
  const uint8_t* data;  // the whole file or data; nothing past data + data_length is read
  uint32_t data_length;
  dataoffset next_data;     // byte offset of the next block (VOC) or of the next samples (raw, WAV)
  dataoffset loop_start;    // byte offset of the loop's first sample (VOC: samples until the first block)
  dataoffset loop_end;      // byte offset past the loop (VOC: samples until the first block)
  uint32_t loop_count;      // repeats left of a VOC repeat block, 0xFFFF for ever
  uint32_t loop_length;     // samples in the loop
  uint32_t block_length;    // samples of the current block not yet handed out as segments
  uint32_t pitch_factor;    // 16.16
  uint32_t lookahead;       // step x 255
  const uint8_t* segment;   // first sample of the current segment
  uint32_t segment_length;  // samples << 16
  uint32_t rate;
  uint32_t step;      // 16.16 source samples per output frame
  uint32_t position;  // 16.16 within the segment
  int32_t playing;
  int32_t handle;
  int32_t priority;
  TS_FeedRoutine feed;
  int32_t left_level, right_level;  // 0..63
  int32_t history_position;         // index of the newest sample in the history, -1 none
  int32_t history_slot;
  std::array<int32_t, 4> history;
  uint32_t callback_value;
  // VOC walking state that lives between blocks.
  bool voc_stereo_pending;  // the last extended block asked for stereo
  bool voc_extended;        // the previous block was an extended header
  uint32_t voc_extended_rate;
  uint8_t voc_extended_packing;
  bool voc_after_repeat;  // the previous block was a repeat start
  bool voc_loop_done;     // the given loop offsets have been turned into positions
};

inline constexpr int32_t level_max = 63;
inline constexpr int32_t block_frames = 256;
inline constexpr uint32_t max_segment = 0x8000;

// Output format and state shared by the mixer's files.
struct mixerstate {
  int32_t channels = 1;
  int32_t bits = 8;
  uint32_t mix_rate = 11025;
  int32_t total_volume = 255;
  bool swap_stereo = false;
  bool installed = false;
};
extern mixerstate ts;

// Lists and levels (voices.cpp).
voicerec* TS_TakeVoice(int32_t priority);
void TS_EnlistVoice(voicerec& voice);
void TS_ApplyLevels(voicerec& voice, int32_t volume, int32_t left, int32_t right);
void TS_PanLevels(int32_t angle, int32_t distance, int32_t& volume, int32_t& left, int32_t& right);
void TS_ChooseMixRoutine(voicerec& voice);
void TS_ResetVoiceFields(voicerec& voice, int32_t priority, uint32_t callback_value);
int32_t TS_SetError(int32_t code);

// Formats and pitch (formats.cpp).
// The step of the voice at a source rate with its pitch factor, and its look-ahead; the pitch factor is set
// from a pitch in cents first by `TS_ComputeStep`.
void TS_SetSourceRate(voicerec& voice, uint32_t rate);
void TS_ComputeStep(voicerec& voice, uint32_t rate, int32_t pitch);
int32_t TS_VocNextBlock(voicerec& voice);
int32_t TS_WavNextBlock(voicerec& voice);
int32_t TS_FeedNextBlock(voicerec& voice);
int32_t TS_Cubic(const voicerec& voice, uint32_t position);

// The sample at a 16.16 position of the segment, through the history of the last four source samples. A
// jump back of four samples or more, to a new segment or a loop's start, takes nothing and leaves the samples
// before it in the history; a jump forward as far, by a high step, takes the four samples up to the position.
// Inline, for the mixers' inner loops.
template <bool sixteen>
inline int32_t TS_Fetch(voicerec& voice, const uint8_t* samples, uint32_t position) {
  const int32_t index = static_cast<int32_t>(position >> 16);
  const int32_t gap = index - voice.history_position;
  if (gap > 3 || gap < -3) [[unlikely]]
    voice.history_position = gap < 0 ? index : index - 4;
  while (voice.history_position < index) {
    ++voice.history_position;
    int32_t sample;
    if constexpr (sixteen) {
      const uint8_t* p = samples + 2 * voice.history_position;
      sample = static_cast<int16_t>(p[0] | p[1] << 8);
    } else {
      sample = (samples[voice.history_position] - 128) * 256;
    }
    voice.history[voice.history_slot] = sample;
    voice.history_slot = (voice.history_slot + 1) & 3;
  }
  if (std::atomic_ref<int32_t>(enablecubic).load(std::memory_order_relaxed)) return TS_Cubic(voice, position);
  return voice.history[(voice.history_slot + 3) & 3];
}
int32_t TS_FetchU8(voicerec& voice, const uint8_t* samples, uint32_t position);
int32_t TS_FetchS16(voicerec& voice, const uint8_t* samples, uint32_t position);

// Mixers, reverb and conversion (mixers.cpp).
MixRoutine TS_MixRoutineFor(int32_t index);
// The integer forms of the mixers: s x level / 63 added into a signed 16-bit output, or into an unsigned 8-bit
// one about its middle value, saturating at the output's range; and copies of samples shifted right. The mix
// loop does not use them.
template <bool sixteen, typename Out, bool both_channels>
uint32_t TS_MixIntoOutput(voicerec& voice, uint32_t position, uint32_t step, int32_t frames, Out*& destination) {
  auto add = [](Out& to, int32_t amount) {
    if constexpr (std::is_same_v<Out, int16_t>) {
      to = static_cast<int16_t>(std::clamp(to + amount, -32768, 32767));
    } else {
      to = static_cast<uint8_t>(std::clamp((((to - 128) * 256 + amount) >> 8) + 128, 0, 255));
    }
  };
  Out* out = destination;
  for (int32_t i = 0; i < frames; ++i) {
    const int32_t sample = TS_Fetch<sixteen>(voice, voice.segment, position);
    add(out[0], sample * voice.left_level / level_max);
    if constexpr (both_channels) add(out[1], sample * voice.right_level / level_max);
    out += both_channels ? 2 : 1;
    position += step;
  }
  destination = out;
  return position;
}
inline constexpr auto TS_MixU8ToS16Mono = TS_MixIntoOutput<false, int16_t, false>;
inline constexpr auto TS_MixS16ToS16Mono = TS_MixIntoOutput<true, int16_t, false>;
inline constexpr auto TS_MixU8ToS16Stereo = TS_MixIntoOutput<false, int16_t, true>;
inline constexpr auto TS_MixS16ToS16Stereo = TS_MixIntoOutput<true, int16_t, true>;
inline constexpr auto TS_MixU8ToU8Mono = TS_MixIntoOutput<false, uint8_t, false>;
inline constexpr auto TS_MixS16ToU8Mono = TS_MixIntoOutput<true, uint8_t, false>;
inline constexpr auto TS_MixU8ToU8Stereo = TS_MixIntoOutput<false, uint8_t, true>;
inline constexpr auto TS_MixS16ToU8Stereo = TS_MixIntoOutput<true, uint8_t, true>;

template <typename Sample>
void TS_ShiftCopy(const Sample* from, Sample* to, int32_t count, int32_t shift) {
  for (int32_t i = 0; i < count; ++i) to[i] = static_cast<Sample>(from[i] >> shift);
}
inline constexpr auto TS_ShiftCopy16 = TS_ShiftCopy<int16_t>;
inline constexpr auto TS_ShiftCopy8 = TS_ShiftCopy<uint8_t>;
void TS_StoreS16(const double* block, uint8_t* out, int32_t samples);
void TS_StoreU8(const double* block, uint8_t* out, int32_t samples);
void TS_ReverbStartup();
void TS_ReverbShutdown();
bool TS_ReverbActive();
void TS_FPReverb(double* block);
