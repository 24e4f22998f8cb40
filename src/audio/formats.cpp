// The four kinds of voice data (VOC and WAV files, raw and demand-fed 8-bit data), how each hands the mix
// loop one segment at a time with its loops, pitch in cents, and the sample fetch with its history.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "audio/voice.h"
#include "os/little_endian.h"

int32_t enablecubic;

namespace {

constexpr int32_t voc_header_bytes = 26;

uint32_t read24(const uint8_t* p) { return read16(p) | uint32_t{p[2]} << 16; }

const std::array<uint32_t, 300>& pitch_table() {
  static const std::array<uint32_t, 300> table = [] {
    std::array<uint32_t, 300> t{};
    for (int k = 0; k < 300; ++k) t[k] = static_cast<uint32_t>(std::floor(65536.0 * std::exp2(4.0 * k / 1200.0)));
    return t;
  }();
  return table;
}

uint32_t bytes_per_sample(const voicerec& voice) { return voice.bits == 16 ? 2 : 1; }

// Hands out the next segment of the current block: at most 0x8000 samples.
void take_segment(voicerec& voice) {
  voice.position -= voice.segment_length;
  voice.segment += (voice.segment_length >> 16) * bytes_per_sample(voice);
  const uint32_t samples = std::min(voice.block_length, max_segment);
  voice.segment_length = samples << 16;
  voice.block_length -= samples;
}

int32_t end_voice(voicerec& voice) {
  voice.playing = 0;
  return 0;
}

// The given loop of a VOC voice, in samples of its first played block, before that block is known.
struct vocloop {
  int32_t start;
  int32_t end;
};

// One block of a VOC file found by the walk, ready to play.
struct vocblock {
  uint32_t samples_offset;
  uint32_t samples;  // in samples
  uint32_t rate;
  uint8_t bits;
};

// What a block asks of the walk: play its samples, go on to the next block, or end the voice.
enum class blockstep { play, skip, end };

// The block types of a VOC file that the walk knows; the others between them are silence, markers and texts.
namespace voc_block {
constexpr uint8_t terminator = 0, sound = 1, more_sound = 2, repeat_start = 6, repeat_end = 7;
constexpr uint8_t extended = 8, typed_sound = 9, first_unknown = 10;
}  // namespace voc_block

// 8-bit sound at the rate and packing of its header, or of an extended header just before it. Packed or
// stereo sound is skipped.
blockstep sound_block(const voicerec& voice, uint32_t body, uint32_t size, bool after_extended, vocblock& found) {
  const uint8_t* data = voice.data;
  if (size < 2) return blockstep::end;
  uint32_t rate = 256000000u / (65536u - (uint32_t{data[body]} << 8));
  uint8_t packing = data[body + 1];
  if (after_extended) {
    rate = voice.voc_extended_rate;
    packing = voice.voc_extended_packing;
  }
  if (packing != 0 || voice.voc_stereo_pending || size == 2) return blockstep::skip;
  found = {body + 2, size - 2, rate, 8};
  return blockstep::play;
}

// Sound with its own rate, bits, channels and format; only 8-bit plain and 16-bit signed mono are played.
blockstep typed_sound_block(const voicerec& voice, uint32_t body, uint32_t size, vocblock& found) {
  const uint8_t* data = voice.data;
  if (size < 12) return blockstep::end;
  const uint32_t rate = read32(data + body);
  const uint8_t bits = data[body + 4];
  const uint8_t channels = data[body + 5];
  const uint32_t format = read16(data + body + 6);
  const bool eight = bits == 8 && channels == 1 && format == 0;
  const bool sixteen = bits == 16 && channels == 1 && format == 4;
  found = {body + 12, sixteen ? (size - 12) / 2 : size - 12, rate, bits};
  return (!eight && !sixteen) || found.samples == 0 ? blockstep::skip : blockstep::play;
}

// A repeat starts after this block, its count in the block, unless a loop was given when the voice started.
void begin_repeat(voicerec& voice, uint32_t body, uint32_t size) {
  if (size >= 2 && !voice.loop_end.set) {
    voice.loop_count = read16(voice.data + body);
    voice.loop_start = {body + size, true};
  }
  voice.voc_after_repeat = true;
}

// The end of a repeat goes back to its start while repeats are left. Straight after the start, the repeat
// holds nothing and is dropped.
void end_repeat(voicerec& voice, bool after_repeat) {
  if (after_repeat) {
    voice.loop_count = 0;
  } else if (voice.loop_count != 0 && voice.loop_start.set) {
    voice.next_data = voice.loop_start;
    if (voice.loop_count < 0xFFFF && --voice.loop_count == 0) voice.loop_start = {};
  }
}

// An extended header gives the rate and packing of the sound block after it.
void read_extended_header(voicerec& voice, uint32_t body, uint32_t size) {
  const uint8_t* data = voice.data;
  if (size < 4) return;
  voice.voc_extended_rate = 256000000u / (65536u - read16(data + body));
  voice.voc_extended_packing = data[body + 2];
  voice.voc_stereo_pending = data[body + 3] == 1;
  voice.voc_extended = true;
}

// One block by its type; a repeat or an extended header only marks the voice for the blocks after it.
blockstep take_block(voicerec& voice, uint8_t type, uint32_t body, uint32_t size, bool after_extended,
                     bool after_repeat, vocblock& found) {
  switch (type) {
    case voc_block::sound:
      return sound_block(voice, body, size, after_extended, found);
    case voc_block::more_sound:  // at the rate of the last
      found = {body, voice.bits == 16 ? size / 2 : size, voice.rate, voice.bits};
      return found.samples == 0 ? blockstep::skip : blockstep::play;
    case voc_block::repeat_start:
      begin_repeat(voice, body, size);
      return blockstep::skip;
    case voc_block::repeat_end:
      end_repeat(voice, after_repeat);
      return blockstep::skip;
    case voc_block::extended:
      read_extended_header(voice, body, size);
      return blockstep::skip;
    case voc_block::typed_sound:
      return typed_sound_block(voice, body, size, found);
    default:
      return blockstep::skip;  // silence, markers and texts
  }
}

// Walks the blocks from the voice's next block until one with samples can be played. Returns false when the
// voice ends: no more data, a terminator without a loop, an unknown or damaged block, or a walk that finds
// nothing to play however far it repeats.
bool walk_voc_blocks(voicerec& voice, vocblock& found) {
  const uint32_t length = voice.data_length;
  const uint8_t* data = voice.data;
  uint32_t budget = 2 * (length / 4 + 2);
  while (voice.next_data.set && budget-- > 0) {
    const uint32_t at = voice.next_data.value;
    if (at >= length) return false;
    const uint8_t type = data[at];
    if (type == voc_block::terminator) {
      // A repeat block's loop start is a block; a loop given at the start is not one until it is placed.
      if (voice.loop_start.set && !voice.loop_end.set && voice.loop_start.value < at) {
        voice.next_data = voice.loop_start;
        continue;
      }
      return false;
    }
    if (type >= voc_block::first_unknown || at + 4 > length) return false;
    const uint32_t body = at + 4;
    const uint32_t size = std::min(read24(data + at + 1), length - body);
    const bool after_extended = voice.voc_extended;
    const bool after_repeat = voice.voc_after_repeat;
    voice.voc_extended = false;
    voice.voc_after_repeat = false;
    voice.next_data.value = body + size;
    const blockstep step = take_block(voice, type, body, size, after_extended, after_repeat, found);
    if (step != blockstep::skip) return step == blockstep::play;
  }
  return false;
}

// The given loop becomes positions in the first block played; a loop that starts past the block is dropped.
void place_voc_loop(voicerec& voice, const vocblock& block) {
  voice.voc_loop_done = true;
  if (!voice.loop_end.set) return;
  const auto given = vocloop{static_cast<int32_t>(voice.loop_start.value), static_cast<int32_t>(voice.loop_end.value)};
  if (given.start < 0 || static_cast<uint32_t>(given.start) >= voice.block_length) {
    voice.loop_start = voice.loop_end = {};
    return;
  }
  uint32_t end = static_cast<uint32_t>(given.end);
  if (end < voice.block_length)
    voice.block_length = end;
  else
    end = voice.block_length;
  const uint32_t bytes = block.bits == 16 ? 2 : 1;
  voice.loop_start = {block.samples_offset + static_cast<uint32_t>(given.start) * bytes, true};
  voice.loop_end = {block.samples_offset + end * bytes, true};
  voice.loop_length = end - static_cast<uint32_t>(given.start);
}

int32_t start_common(voicerec* voice, int32_t volume, int32_t left, int32_t right) {
  TS_ApplyLevels(*voice, volume, left, right);
  TS_EnlistVoice(*voice);
  return voice->handle;
}

voicerec* take(int32_t priority, uint32_t callback_value) {
  voicerec* voice = TS_TakeVoice(priority);
  if (!voice) {
    TS_SetError(3);
    return nullptr;
  }
  TS_ResetVoiceFields(*voice, priority, callback_value);
  return voice;
}

// A voice taken for a sample held in memory, whose first block `next_block` reads at byte `first_block`; null when
// no voice is free.
voicerec* take_for_sample(int32_t priority, uint32_t callback_value, voice_format format, uint8_t bits,
                          const uint8_t* data, uint32_t length, NextBlockRoutine next_block, uint32_t first_block) {
  voicerec* voice = take(priority, callback_value);
  if (!voice) return nullptr;
  voice->format = format;
  voice->bits = bits;
  voice->data = data;
  voice->data_length = length;
  voice->next_block = next_block;
  voice->next_data = {first_block, true};
  return voice;
}

// The checked layout of a WAV file.
struct wavinfo {
  uint32_t rate;
  uint8_t bits;
  uint32_t samples_offset;
  uint32_t data_bytes;
};

bool read_wav(const uint8_t* data, uint32_t length, wavinfo& info) {
  if (length < 44 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0 ||
      std::memcmp(data + 12, "fmt ", 4) != 0)
    return false;
  const uint32_t format_size = read32(data + 16);
  if (read16(data + 20) != 1 || read16(data + 22) != 1) return false;
  const uint32_t bits = read16(data + 34);
  if (bits != 8 && bits != 16) return false;
  if (format_size > length || 28 + uint64_t{format_size} > length) return false;
  const uint32_t chunk = 20 + format_size;
  if (std::memcmp(data + chunk, "data", 4) != 0) return false;
  info.rate = read32(data + 24);
  if (info.rate == 0) return false;
  info.bits = static_cast<uint8_t>(bits);
  info.samples_offset = chunk + 8;
  info.data_bytes = std::min(read32(data + chunk + 4), length - info.samples_offset);
  return true;
}

}  // namespace

uint32_t PITCHTAB_Scale(int32_t cents) {
  if (cents == 0) return 0x10000;
  int32_t n = cents % 1200;
  if (n < 0) n += 1200;
  const int32_t octave = (cents - n) / 1200;
  const uint32_t factor = pitch_table()[(n / 100) * 25 + (n % 100) / 4];
  if (octave >= 0) return octave >= 16 ? 0xFFFFFFFFu : factor << octave;
  return -octave >= 32 ? 0 : factor >> -octave;
}

void TS_SetSourceRate(voicerec& voice, uint32_t rate) {
  voice.rate = rate;
  // The product is taken in 64 bits and the step kept in 1..2^23, so a high pitch never stops a voice.
  const uint64_t step = uint64_t{rate} * voice.pitch_factor / std::max<uint32_t>(ts.mix_rate, 1);
  voice.step = static_cast<uint32_t>(std::clamp<uint64_t>(step, 1, 1u << 23));
  voice.lookahead = voice.step * 255;
}

void TS_ComputeStep(voicerec& voice, uint32_t rate, int32_t pitch) {
  voice.pitch_factor = PITCHTAB_Scale(pitch);
  TS_SetSourceRate(voice, rate);
}

int32_t TS_VocNextBlock(voicerec& voice) {
  if (voice.block_length > 0) {
    take_segment(voice);
    return 1;
  }
  if (voice.segment && voice.voc_loop_done && voice.loop_start.set && voice.loop_end.set && voice.loop_length > 0) {
    voice.block_length = voice.loop_length;
    voice.segment = voice.data + voice.loop_start.value;
    voice.segment_length = 0;
    voice.position = 0;
    take_segment(voice);
    return 1;
  }
  voice.playing = 1;
  vocblock block{};
  if (!walk_voc_blocks(voice, block) || block.rate == 0) return end_voice(voice);
  voice.segment = voice.data + block.samples_offset;
  voice.segment_length = 0;
  voice.position = 0;
  voice.bits = block.bits;
  TS_SetSourceRate(voice, block.rate);
  voice.block_length = block.samples;
  if (!voice.voc_loop_done) place_voc_loop(voice, block);
  take_segment(voice);
  TS_ChooseMixRoutine(voice);
  return 1;
}

int32_t TS_WavNextBlock(voicerec& voice) {
  if (voice.block_length == 0) {
    if (!voice.loop_start.set || voice.loop_length == 0) return end_voice(voice);
    voice.block_length = voice.loop_length;
    voice.next_data = voice.loop_start;
    voice.segment_length = 0;
    voice.position = 0;
  }
  voice.segment = voice.data + voice.next_data.value;
  voice.position -= voice.segment_length;
  const uint32_t samples = std::min(voice.block_length, max_segment);
  voice.segment_length = samples << 16;
  voice.next_data.value += samples * bytes_per_sample(voice);
  voice.block_length -= samples;
  return 1;
}

int32_t TS_FeedNextBlock(voicerec& voice) {
  if (voice.block_length > 0) {
    take_segment(voice);
    return 1;
  }
  voice.position = 0;
  const uint8_t* data = nullptr;
  uint32_t length = 0;
  if (voice.feed) voice.feed(&data, &length);
  if (!data || length == 0) return 0;
  voice.segment = data;
  voice.segment_length = 0;
  voice.block_length = length;
  take_segment(voice);
  return 1;
}

int32_t TS_FetchU8(voicerec& voice, const uint8_t* samples, uint32_t position) {
  return TS_Fetch<false>(voice, samples, position);
}

int32_t TS_FetchS16(voicerec& voice, const uint8_t* samples, uint32_t position) {
  return TS_Fetch<true>(voice, samples, position);
}

int32_t TS_Cubic(const voicerec& voice, uint32_t position) {
  const int64_t s0 = voice.history[voice.history_slot];
  const int64_t s1 = voice.history[(voice.history_slot + 1) & 3];
  const int64_t s2 = voice.history[(voice.history_slot + 2) & 3];
  const int64_t s3 = voice.history[(voice.history_slot + 3) & 3];
  const int64_t t = (position & 0xFFFF) >> 1;
  const int64_t u = ((t - 65536) / 6) * (s3 - 3 * s2 + 3 * s1 - s0) >> 15;
  const int64_t v = ((t - 32768) >> 1) * (s2 - 2 * s1 + s0 + u) >> 15;
  const int64_t w = t * (s1 - s0 + v) >> 15;
  return static_cast<int32_t>(s0 + w);
}

int32_t TS_StartLoopedVoc(const uint8_t* data, uint32_t length, int32_t loop_start, int32_t loop_end, int32_t pitch,
                          int32_t volume, int32_t left, int32_t right, int32_t priority, uint32_t callback_value) {
  if (!ts.installed) return TS_SetError(2);
  if (!data || length < voc_header_bytes || std::memcmp(data, "Creative Voice File", 19) != 0 ||
      read16(data + 20) >= length)
    return TS_SetError(11);
  voicerec* voice =
      take_for_sample(priority, callback_value, voice_format::voc, 8, data, length, TS_VocNextBlock, read16(data + 20));
  if (!voice) return -1;
  voice->pitch_factor = PITCHTAB_Scale(pitch);
  if (loop_start >= 0) {
    // Sample offsets of the first played block, placed when that block is read.
    voice->loop_start = {static_cast<uint32_t>(loop_start), true};
    voice->loop_end = {static_cast<uint32_t>(std::max(loop_end, loop_start)), true};
    voice->loop_length = static_cast<uint32_t>(loop_end - loop_start + 1);
  }
  voice->playing = 1;
  voice->rate = 11025;
  return start_common(voice, volume, left, right);
}

int32_t TS_StartVoc(const uint8_t* data, uint32_t length, int32_t pitch, int32_t volume, int32_t left, int32_t right,
                    int32_t priority, uint32_t callback_value) {
  return TS_StartLoopedVoc(data, length, -1, -1, pitch, volume, left, right, priority, callback_value);
}

int32_t TS_StartVoc3D(const uint8_t* data, uint32_t length, int32_t pitch, int32_t angle, int32_t distance,
                      int32_t priority, uint32_t callback_value) {
  int32_t volume, left, right;
  TS_PanLevels(angle, distance, volume, left, right);
  return TS_StartVoc(data, length, pitch, volume, left, right, priority, callback_value);
}

int32_t TS_StartLoopedWav(const uint8_t* data, uint32_t length, int32_t loop_start, int32_t loop_end, int32_t pitch,
                          int32_t volume, int32_t left, int32_t right, int32_t priority, uint32_t callback_value) {
  if (!ts.installed) return TS_SetError(2);
  wavinfo info{};
  if (!data || !read_wav(data, length, info)) return TS_SetError(12);
  voicerec* voice = take_for_sample(priority, callback_value, voice_format::wav, info.bits, data, length,
                                    TS_WavNextBlock, info.samples_offset);
  if (!voice) return -1;
  const uint32_t bytes = info.bits == 16 ? 2 : 1;
  const uint32_t samples = (info.data_bytes & ~(bytes - 1)) / bytes;
  voice->playing = 1;
  if (loop_start >= 0 && static_cast<uint32_t>(loop_start) < samples) {
    const uint32_t end = std::min<uint32_t>(static_cast<uint32_t>(std::max(loop_end, loop_start)), samples);
    voice->block_length = end;
    voice->loop_start = {info.samples_offset + static_cast<uint32_t>(loop_start) * bytes, true};
    voice->loop_end = {info.samples_offset + end * bytes, true};
    voice->loop_length = end - static_cast<uint32_t>(loop_start);
  } else {
    voice->block_length = samples;
  }
  TS_ComputeStep(*voice, info.rate, pitch);
  return start_common(voice, volume, left, right);
}

int32_t TS_StartWav(const uint8_t* data, uint32_t length, int32_t pitch, int32_t volume, int32_t left, int32_t right,
                    int32_t priority, uint32_t callback_value) {
  return TS_StartLoopedWav(data, length, -1, -1, pitch, volume, left, right, priority, callback_value);
}

int32_t TS_StartWav3D(const uint8_t* data, uint32_t length, int32_t pitch, int32_t angle, int32_t distance,
                      int32_t priority, uint32_t callback_value) {
  int32_t volume, left, right;
  TS_PanLevels(angle, distance, volume, left, right);
  return TS_StartWav(data, length, pitch, volume, left, right, priority, callback_value);
}

int32_t TS_StartLoopedRaw(const uint8_t* data, uint32_t length, int32_t loop_start, int32_t loop_end, uint32_t rate,
                          int32_t pitch, int32_t volume, int32_t left, int32_t right, int32_t priority,
                          uint32_t callback_value) {
  if (!ts.installed) return TS_SetError(2);
  voicerec* voice = take_for_sample(priority, callback_value, voice_format::raw, 8, data, length, TS_WavNextBlock, 0);
  if (!voice) return -1;
  voice->block_length = data ? length : 0;
  if (data && loop_start >= 0 && static_cast<uint32_t>(loop_start) < length) {
    const uint32_t end = std::min<uint32_t>(static_cast<uint32_t>(std::max(loop_end, loop_start)), length - 1);
    voice->loop_start = {static_cast<uint32_t>(loop_start), true};
    voice->loop_end = {end, true};
    voice->loop_length = end - static_cast<uint32_t>(loop_start) + 1;
  }
  voice->playing = 1;
  TS_ComputeStep(*voice, rate, pitch);
  return start_common(voice, volume, left, right);
}

int32_t TS_StartRaw(const uint8_t* data, uint32_t length, uint32_t rate, int32_t pitch, int32_t volume, int32_t left,
                    int32_t right, int32_t priority, uint32_t callback_value) {
  return TS_StartLoopedRaw(data, length, -1, -1, rate, pitch, volume, left, right, priority, callback_value);
}

int32_t TS_StartFedVoice(TS_FeedRoutine feed, uint32_t rate, int32_t pitch, int32_t volume, int32_t left, int32_t right,
                         int32_t priority, uint32_t callback_value) {
  if (!ts.installed) return TS_SetError(2);
  voicerec* voice = take(priority, callback_value);
  if (!voice) return -1;
  voice->format = voice_format::fed;
  voice->bits = 8;
  voice->feed = feed;
  voice->next_block = TS_FeedNextBlock;
  voice->playing = 1;
  TS_ComputeStep(*voice, rate, pitch);
  return start_common(voice, volume, left, right);
}
