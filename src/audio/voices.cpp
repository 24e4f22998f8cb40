// Voices: the pool and its two lists, priorities and handles, levels and stereo placement, start-up, and the
// service routine that mixes one block on the audio thread.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "audio/sdl_output.h"
#include "audio/voice.h"
#include "base/upward_call.h"

// Keeps a fixed pool of voice records that move between a free and a playing list. A caller takes
// a voice, which is then on neither list, sets it up and enlists it. From then on TS_MixNextBlock,
// handed to the output as its block source, mixes the playing voices into one floating-point
// block, adds reverb and stores the result as integers in the output ring. A voice that has
// finished returns to the free list and is reported through the done callback. Format, master
// volume and the installed flag are shared in ts, so most calls need TS_Startup first.
mixerstate ts;
int32_t TS_LastError;
std::atomic<int32_t> TS_ActiveSounds, TS_AllocateCalls, TS_DeallocateCalls;

namespace {

// The lists are circular with a sentinel each; the playing list is ordered by priority, highest first, and
// by start order among equals. Both are constant-initialised, so that a mixer started during the dynamic
// initialisation of another file finds them already set up.
constexpr voicerec empty_list(voicerec& sentinel) {
  voicerec empty{};
  empty.pNext = empty.pPrev = &sentinel;
  return empty;
}
constinit voicerec playing_list = empty_list(playing_list);
constinit voicerec free_list = empty_list(free_list);
std::vector<voicerec> pool;
// Wider than the handles it yields, so that the step past INT32_MAX can be seen and wrapped
// instead of overflowing.
int64_t handle_counter = 1;
constinit upward_call<void(uint32_t)> done_callback;

// The output: blocks of 256 frames in a 4096-byte area, and the floating-point block they are made from.
constexpr int32_t output_area = 4096;
std::vector<uint8_t> output_buffer;
// Both follow from the format: 8-bit mono gives 256 bytes and 16 blocks, 16-bit stereo 1024 bytes
// and 4 blocks.
int32_t block_bytes = 0;
int32_t block_count = 0;
int32_t block_index = 0;
std::vector<double> mix_block;  // 256 frames of up to two channels, plus room for one frame's overrun

// Indexed by angle (32 steps to the circle), then by distance level; the pair holds left and right
// volume, 0 to 255.
std::array<std::array<std::array<uint8_t, 2>, 64>, 32> pan_table;

void list_clear(voicerec& sentinel) { sentinel.pNext = sentinel.pPrev = &sentinel; }

// The order matters: the old successor must be read and relinked before where.pNext is
// overwritten. In an empty list that successor is the sentinel itself, so both its links end up at
// the voice.
void list_insert_after(voicerec& where, voicerec& voice) {
  voice.pPrev = &where;
  voice.pNext = where.pNext;
  where.pNext->pPrev = &voice;
  where.pNext = &voice;
}

// The links are left null, so a second unlink prints the messages and touches no neighbour.
void list_unlink(voicerec& voice) {
  if (!voice.pPrev) std::printf("(TS_StopVoice) pPrev is NULL, this could be a problem.\n");
  if (!voice.pNext) std::printf("(TS_StopVoice) pNext is NULL, this could be a problem.\n");
  if (voice.pPrev) voice.pPrev->pNext = voice.pNext;
  if (voice.pNext) voice.pNext->pPrev = voice.pPrev;
  voice.pNext = voice.pPrev = nullptr;
}

bool list_empty(const voicerec& sentinel) { return sentinel.pNext == &sentinel; }

// Appends to the tail of the free list while TS_TakeVoice draws from its head, so the voice freed
// last is reused last. It does not report the end; the callers do that, with a callback value read
// beforehand.
void TS_StopVoice(voicerec& voice) {
  AudioCritical critical;
  list_unlink(voice);
  list_insert_after(*free_list.pPrev, voice);
  --TS_ActiveSounds;
  ++TS_DeallocateCalls;
}

// Searches the playing list alone: a handle stops matching once its voice is freed, and does not
// match yet while the voice is taken but not enlisted.
voicerec* TS_FindVoice(int32_t handle) {
  for (voicerec* v = playing_list.pNext; v != &playing_list; v = v->pNext)
    if (v->handle == handle) return v;
  return nullptr;
}

bool handle_in_use(int64_t handle) {
  for (voicerec* v = playing_list.pNext; v != &playing_list; v = v->pNext)
    if (v->handle == handle) return true;
  return false;
}

// Wraps to 1, so handles stay positive, and skips those still playing. With the counter at
// 2147483647 the next try is 1, then 2 if 1 is in use.
int32_t next_handle() {
  do {
    ++handle_counter;
    if (handle_counter > INT32_MAX) handle_counter = 1;
  } while (handle_in_use(handle_counter));
  return static_cast<int32_t>(handle_counter);
}

// Changes the voice of `handle` under the lock and returns 0; `unknown` (error 5 set) when no voice has the
// handle, -1 (error 2) when the mixer is not installed.
template <typename Change>
int32_t change_voice(int32_t handle, int32_t unknown, Change&& change) {
  if (!ts.installed) return TS_SetError(2);
  AudioCritical critical;
  voicerec* voice = TS_FindVoice(handle);
  if (!voice) {
    TS_SetError(5);
    return unknown;
  }
  change(*voice);
  return 0;
}

// Stops a voice and reports it to the done callback, called without the lock held.
int32_t stop_handle(int32_t handle) {
  uint32_t value = 0;
  {
    AudioCritical critical;
    voicerec* voice = TS_FindVoice(handle);
    if (!voice) return TS_SetError(5);
    // Copied out under the lock, because the record may go to another sound as soon as the lock is
    // released.
    value = voice->callback_value;
    TS_StopVoice(*voice);
  }
  done_callback(value);
  return 0;
}

// The strict comparison keeps the first voice met among equals, which by the list's order is the
// one that has played longest. Null when nothing plays.
voicerec* lowest_priority_voice() {
  voicerec* lowest = nullptr;
  for (voicerec* v = playing_list.pNext; v != &playing_list; v = v->pNext)
    if (!lowest || v->priority < lowest->priority) lowest = v;
  return lowest;
}

// Maps 0..255 to 0..63 and then scales by the master volume: 255 gives 63 at full master volume
// and 63 * 128 / 255 = 31 at 128.
int32_t TS_VolumeLevel(int32_t value) { return ((std::clamp(value, 0, 255) * 64) >> 8) * ts.total_volume / 255; }

// For angles 0 to 16 the right side keeps the full level a and the left dips to zero at angle 8;
// beyond 16 the roles change. At level 0 and angle 4 the left is 255 - 127 = 128 and the right
// 255. Both loops write angle 16, with the same pair, since both step tables hold 0 there.
void TS_MakePanTable() {
  constexpr int32_t left_steps[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  constexpr int32_t right_steps[16] = {0, 1, 2, 3, 4, 5, 6, 8, 8, 6, 5, 4, 3, 2, 1, 0};
  for (int32_t level = 0; level < 64; ++level) {
    const int32_t a = (63 - level) * 255 / 63;
    const auto b = [a](int32_t j) { return static_cast<uint8_t>(a - a * j / 8); };
    for (int32_t angle = 0; angle <= 16; ++angle)
      pan_table[angle][level] = {b(left_steps[angle]), static_cast<uint8_t>(a)};
    for (int32_t angle = 16; angle < 32; ++angle)
      pan_table[angle][level] = {static_cast<uint8_t>(a), b(right_steps[angle - 16])};
  }
}

// Mixes one voice into the block. The mixers' odd-count rule moves the position one step further than the
// frames they count; mixing ends once the block's 256 frames are written, so a very short loop cannot run
// past the block or spin.
void TS_MixOneVoice(voicerec& voice) {
  // A length of zero is what TS_ResetVoiceFields leaves, so a new voice fetches its first data
  // here, on its first mix. Any result but 1 from next_block ends this voice's part in the block.
  if (voice.segment_length == 0 && voice.next_block(voice) != 1) return;
  int32_t remaining = block_frames;
  int32_t written = 0;
  uint32_t look = voice.lookahead;
  double* destination = mix_block.data();
  // With the left side silent, writing starts at the second sample of each stereo frame.
  if (ts.channels == 2 && voice.left_level == 0) ++destination;
  while (remaining > 0 && written < block_frames) {
    const uint32_t position = voice.position;
    const uint32_t step = voice.step;
    const uint32_t length = voice.segment_length;
    int32_t frames;
    // When even the last frame still wanted lies inside the segment, all of them can be mixed in
    // one go. The 64-bit sum keeps a large position from wrapping.
    if (uint64_t{position} + look < length) {
      frames = remaining;
    } else if (position >= length) {
      voice.next_block(voice);
      return;
    } else {
      // Rounds up to the number of frames that start before the segment's end: position 900, step
      // 30 and length 1000 give 129 / 30 = 4, at 900, 930, 960 and 990. The branch above has ruled
      // out position >= length, so the subtraction cannot wrap, and the max avoids division by
      // zero.
      frames = static_cast<int32_t>((uint64_t{length} - position - 1 + step) / std::max<uint32_t>(step, 1));
    }
    // After an odd run `remaining` is one more than the frames really left, so it is `written`
    // that bounds the block.
    frames = std::min(frames, block_frames - written);
    voice.position = voice.mix(voice, position, step, frames, destination);
    written += frames;
    if (frames & 1) {
      voice.position += step;
      remaining -= frames - 1;
    } else {
      remaining -= frames;
    }
    if (voice.position >= voice.segment_length) {
      if (voice.next_block(voice) != 1) return;
      // Uses the step as it stands after next_block, which may have changed it. Without the test,
      // a `remaining` of 0 would turn into a huge unsigned distance.
      if (remaining > 0) look = static_cast<uint32_t>(remaining - 1) * voice.step;
    }
  }
}

// The mixer writes in the rate and layout that the device opened with, from its first block on.
void take_device_output(int32_t rate, int32_t format) {
  ts.mix_rate = static_cast<uint32_t>(rate);
  TS_SetOutputFormat((format & TS_Stereo) ? 2 : 1, (format & TS_SixteenBit) ? 16 : 8);
  // Silence is 0 for signed 16-bit samples but the midpoint 0x80 for unsigned 8-bit ones.
  std::memset(output_buffer.data(), ts.bits == 16 ? 0 : 0x80, output_area);
}

void free_output() {
  output_buffer.clear();
  mix_block.clear();
  pool.clear();
  // The links point into the pool just cleared, so the lists have to be emptied with it. The
  // stream must not be running by now, as the service routine walks them.
  list_clear(playing_list);
  list_clear(free_list);
}

}  // namespace

int32_t TS_SetError(int32_t code) {
  TS_LastError = code;
  return -1;
}

// Nulls the list links, so it may be used only on a voice that is on neither list, between
// TS_TakeVoice and TS_EnlistVoice. The handle given by TS_TakeVoice is kept.
void TS_ResetVoiceFields(voicerec& voice, int32_t priority, uint32_t callback_value) {
  voice.history_position = -1;
  voice.history_slot = 0;
  voice.history = {};
  voice.segment_length = 0;
  voice.position = 0;
  voice.callback_value = callback_value;
  voice.priority = priority;
  voice.pNext = voice.pPrev = nullptr;
  voice.loop_start = voice.loop_end = {};
  voice.loop_count = voice.loop_length = voice.block_length = 0;
  voice.next_data = {};
  voice.segment = nullptr;
  voice.feed = nullptr;
  voice.voc_stereo_pending = voice.voc_extended = voice.voc_after_repeat = voice.voc_loop_done = false;
  voice.voc_extended_rate = 0;
  voice.voc_extended_packing = 0;
}

voicerec* TS_TakeVoice(int32_t priority) {
  AudioCritical critical;
  // With no voice free, the lowest-priority one is stopped if the request is at least equal: a
  // request of 5 displaces a 5 but not a 6. stop_handle takes the lock again inside this one, so
  // AudioCritical has to nest.
  if (list_empty(free_list)) {
    voicerec* lowest = lowest_priority_voice();
    if (lowest && priority >= lowest->priority) stop_handle(lowest->handle);
  }
  if (list_empty(free_list)) return nullptr;
  voicerec* voice = free_list.pNext;
  list_unlink(*voice);
  voice->handle = next_handle();
  return voice;
}

// Walks back from the tail past lower priorities only, so a 5 entering 9, 5, 5, 2 lands just
// before the 2. The sentinel is tested first and its priority is never compared.
void TS_EnlistVoice(voicerec& voice) {
  AudioCritical critical;
  voicerec* where = playing_list.pPrev;
  while (where != &playing_list && where->priority < voice.priority) where = where->pPrev;
  list_insert_after(*where, voice);
  ++TS_ActiveSounds;
  ++TS_AllocateCalls;
}

// Builds the routine's index from flags: 4 for 16-bit data, 2 for mono output, 16 for a silent
// right side, 8 for a silent left. A 16-bit voice heard only on the right in stereo gets 12. The
// choice depends on the levels, so it must be repeated whenever they change.
void TS_ChooseMixRoutine(voicerec& voice) {
  int32_t index = voice.bits == 16 ? 4 : 0;
  if (ts.channels != 2)
    index |= 2;
  else if (voice.right_level == 0)
    index |= 16;
  else if (voice.left_level == 0)
    index |= 8;
  voice.mix = TS_MixRoutineFor(index);
}

void TS_ApplyLevels(voicerec& voice, int32_t volume, int32_t left, int32_t right) {
  if (ts.channels != 2) left = right = volume;
  voice.left_level = TS_VolumeLevel(ts.swap_stereo ? right : left);
  voice.right_level = TS_VolumeLevel(ts.swap_stereo ? left : right);
  TS_ChooseMixRoutine(voice);
}

// A negative distance means the opposite direction, half a circle of 16 steps away. Angle 4 at
// distance -100 becomes angle 20 with volume 155 and level 25, which gives left 153 and right 77.
void TS_PanLevels(int32_t angle, int32_t distance, int32_t& volume, int32_t& left, int32_t& right) {
  int32_t magnitude = distance < 0 ? -distance : distance;
  if (distance < 0) angle = (angle - 16) & 31;
  volume = std::max(255 - magnitude, 0);
  const int32_t level = (std::min(magnitude, 255) * 64) >> 8;
  left = pan_table[angle & 31][level][0];
  right = pan_table[angle & 31][level][1];
}

int32_t TS_Startup(int32_t, int32_t mix_rate, int32_t voices, int32_t channels, int32_t bits) {
  if (ts.installed) TS_Teardown();
  TS_LastError = 0;
  pool.assign(static_cast<size_t>(std::max(voices, 1)), voicerec{});
  list_clear(playing_list);
  list_clear(free_list);
  // From here on the lists hold pointers into the pool, so the vector must not grow or move until
  // teardown.
  for (voicerec& voice : pool) list_insert_after(*free_list.pPrev, voice);
  output_buffer.assign(2 * output_area, 0);
  ts.swap_stereo = false;
  if (SDLOUT_Startup() != 0) {
    // TS_Teardown would return at once here, the mixer not being marked as installed yet, so the
    // memory is released directly.
    free_output();
    return TS_SetError(TS_OutputFailed);
  }
  // Set before the format and output calls, since TS_SetOutputFormat refuses to work without it
  // and a failed open needs TS_Teardown to act.
  ts.installed = true;
  done_callback.set(nullptr);
  TS_SetReverbLevel(0);
  ts.mix_rate = static_cast<uint32_t>(std::clamp(mix_rate, 8000, 96000));
  TS_SetOutputFormat(channels, bits);
  TS_SetReverbLength(14320);
  TS_ReverbStartup();
  TS_MakePanTable();
  ts.total_volume = 255;
  // Sized for stereo whatever was asked for, because the device may open with another layout. It
  // must exist before TS_OpenOutput, which hands over the mixing routine.
  mix_block.assign(2 * block_frames + 1024 / sizeof(double), 0.0);
  if (TS_OpenOutput() != 0) {
    // Saved because the teardown's own calls may set another error.
    const int32_t error = TS_LastError;
    TS_Teardown();
    return TS_SetError(error);
  }
  return 0;
}

int32_t TS_SetOutputFormat(int32_t channels, int32_t bits) {
  if (!ts.installed) return TS_SetError(2);
  ts.channels = channels == 2 ? 2 : 1;
  ts.bits = bits == 16 ? 16 : 8;
  block_bytes = ts.channels * (ts.bits / 8) * block_frames;
  block_count = output_area / block_bytes;
  return 0;
}

int32_t TS_OpenOutput() {
  // TS_MixNextBlock advances before it writes, so the first block made is number 2.
  block_index = 1;
  const int32_t format = (ts.channels == 2 ? TS_Stereo : 0) | (ts.bits == 16 ? TS_SixteenBit : 0);
  if (SDLOUT_StartStream(output_buffer.data(), output_area, block_count, static_cast<int32_t>(ts.mix_rate), format,
                         TS_MixNextBlock, take_device_output) != 0)
    return TS_SetError(TS_OutputFailed);
  return 0;
}

void TS_CloseOutput() {
  // The stream stops first, so that no block is being mixed while the remaining voices are stopped
  // and reported.
  SDLOUT_StopStream();
  while (!list_empty(playing_list)) stop_handle(playing_list.pNext->handle);
}

int32_t TS_Teardown() {
  if (!ts.installed) return 0;
  // Has to come before the flag is cleared, as TS_StopAll does nothing on a mixer that is not
  // installed. TS_CloseOutput then catches any voice enlisted since.
  TS_StopAll();
  ts.installed = false;
  TS_CloseOutput();
  TS_ReverbShutdown();
  SDLOUT_Teardown();
  free_output();
  return 0;
}

// TS_Startup resets the callback to null, so it has to be set after start-up.
void TS_SetDoneCallback(TS_DoneCallback callback) { done_callback.set(callback); }

int32_t TS_RejectCard() { return TS_SetError(1); }

const char* TS_ErrorText(int32_t code) {
  // Failed calls return -1 or -2, so their result can be passed straight in to get the text of the
  // last error.
  if (code == -1 || code == -2) code = TS_LastError;
  switch (code) {
    case 0:
      return "Tessaron ok.\n";
    case 1:
      return "Selected sound card is not supported by Tessaron.\n";
    case 2:
      return "Tessaron not installed.\n";
    case 3:
      return "No free voices available to Tessaron.\n";
    case 4:
      return "Out of memory in Tessaron.\n";
    case 5:
      return "No voice with matching handle found.\n";
    case 10:
      return "DPMI Error in Tessaron.\n";
    case 11:
      return "Invalid VOC file passed in to Tessaron.\n";
    case 12:
      return "Invalid WAV file passed in to Tessaron.\n";
    case 13:
      return "Invalid mix mode request in Tessaron.\n";
    case 14:
      return "Sound Source playback failed.\n";
    case 15:
      return "Playback failed, possibly due to an invalid or conflicting IRQ.\n";
    case 16:
      return "Playback failed, possibly due to an invalid or conflicting DMA channel.\n";
    case 17:
      return "Playback failed, possibly due to an invalid or conflicting DMA channel.  \nMake sure the 16-bit DMA "
             "channel is correct.\n";
    case 18:
      return "Null record function passed to TS_StartRecording.\n";
    default:
      return "Unknown Tessaron error code.\n";
  }
}

int32_t TS_StopHandle(int32_t handle) {
  if (!ts.installed) return TS_SetError(2);
  return stop_handle(handle);
}

// Looks up the head afresh each time instead of walking the list, because the lock is released for
// the callback and the list may change meanwhile. A voice that ends by itself in between only sets
// error 5.
int32_t TS_StopAll() {
  if (!ts.installed) return 0;  // nothing plays before the mixer starts
  for (;;) {
    int32_t handle;
    {
      AudioCritical critical;
      if (list_empty(playing_list)) return 0;
      handle = playing_list.pNext->handle;
    }
    stop_handle(handle);
  }
}

int32_t TS_StopLooping(int32_t handle) {
  return change_voice(handle, -2, [](voicerec& voice) {
    voice.loop_count = 0;
    voice.loop_start = voice.loop_end = {};
  });
}

int32_t TS_SetVoiceLevels(int32_t handle, int32_t volume, int32_t left, int32_t right) {
  return change_voice(handle, -2, [&](voicerec& voice) { TS_ApplyLevels(voice, volume, left, right); });
}

int32_t TS_Position3D(int32_t handle, int32_t angle, int32_t distance) {
  int32_t volume, left, right;
  TS_PanLevels(angle, distance, volume, left, right);
  return TS_SetVoiceLevels(handle, volume, left, right);
}

// An unknown handle gives -1 here, the same as a missing mixer; only TS_LastError tells 5 from 2.
// The pitch passed is 0, so an earlier offset is not carried over.
int32_t TS_SetSampleRate(int32_t handle, uint32_t rate) {
  return change_voice(handle, -1, [&](voicerec& voice) { TS_ComputeStep(voice, rate, 0); });
}

int32_t TS_SetPitchOffset(int32_t handle, int32_t pitch) {
  return change_voice(handle, -1, [&](voicerec& voice) { TS_ComputeStep(voice, voice.rate, pitch); });
}

int32_t TS_HandleActive(int32_t handle) {
  if (!ts.installed) {
    TS_SetError(2);
    return 0;
  }
  AudioCritical critical;
  return TS_FindVoice(handle) ? 1 : 0;
}

int32_t TS_ActiveCount() {
  if (!ts.installed) {
    TS_SetError(2);
    return 0;
  }
  AudioCritical critical;
  int32_t count = 0;
  for (voicerec* v = playing_list.pNext; v != &playing_list; v = v->pNext) ++count;
  return count;
}

// Applies the same test as TS_TakeVoice without stopping anything. The lock is released on return,
// so a later take can still fail.
int32_t TS_CanTakeVoice(int32_t priority) {
  if (!ts.installed) {
    TS_SetError(2);
    return 0;
  }
  AudioCritical critical;
  if (!list_empty(free_list)) return 1;
  const voicerec* lowest = lowest_priority_voice();
  return lowest && lowest->priority <= priority ? 1 : 0;
}

// Only stores the value: levels already worked out for playing voices stay until TS_ApplyLevels
// runs for them again.
void TS_SetMasterVolume(int32_t volume) { ts.total_volume = std::clamp(volume, 0, 255); }
int32_t TS_QueryVolume() { return ts.total_volume; }
void TS_SetSwapStereo(int32_t flag) { ts.swap_stereo = flag != 0; }
int32_t TS_QuerySwapStereo() { return ts.swap_stereo ? 1 : 0; }

int32_t TS_BlockBytes() { return block_bytes; }

const uint8_t* TS_MixNextBlock() {
  block_index = (block_index + 1) % block_count;
  uint8_t* block = output_buffer.data() + static_cast<size_t>(block_index) * block_bytes;
  std::fill(mix_block.begin(), mix_block.end(), 0.0);
  for (voicerec* voice = playing_list.pNext; voice != &playing_list;) {
    TS_MixOneVoice(*voice);
    // Read before TS_StopVoice, which moves the voice to the free list and so changes its links.
    voicerec* next = voice->pNext;
    if (!voice->playing) {
      const uint32_t value = voice->callback_value;
      TS_StopVoice(*voice);
      done_callback(value);
    }
    voice = next;
  }
  if (TS_ReverbActive()) TS_FPReverb(mix_block.data());
  const int32_t samples = block_frames * ts.channels;
  if (ts.bits == 16)
    TS_StoreS16(mix_block.data(), block, samples);
  else
    TS_StoreU8(mix_block.data(), block, samples);
  return block;
}
