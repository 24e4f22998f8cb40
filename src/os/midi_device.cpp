// The MIDI device over a SoundFont synthesizer.
#include "os/midi_device.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

#include "os/little_endian.h"

namespace {

constexpr const char* soundfont_paths[] = {"/usr/share/sounds/sf2/default-GM.sf2",
                                           "/usr/share/sounds/sf2/TimGM6mb.sf2"};
constexpr int32_t synth_rate = 44100;
constexpr float synth_gain = 0.8f;

// The SoundFont synthesizer, made once.
struct Synthesizer {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  bool tried = false;
  int32_t rate = synth_rate;
};
Synthesizer synthesizer;

void synth_short(void*, uint32_t message) {
  fluid_synth_t* s = synthesizer.synth;
  const int status = message & 0xF0, channel = message & 0x0F;
  const int a = (message >> 8) & 0x7F, b = (message >> 16) & 0x7F;
  switch (status) {
    case 0x80:
      fluid_synth_noteoff(s, channel, a);
      break;
    case 0x90:
      fluid_synth_noteon(s, channel, a, b);
      break;
    case 0xA0:
      fluid_synth_key_pressure(s, channel, a, b);
      break;
    case 0xB0:
      fluid_synth_cc(s, channel, a, b);
      break;
    case 0xC0:
      fluid_synth_program_change(s, channel, a);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(s, channel, a);
      break;
    case 0xE0:
      fluid_synth_pitch_bend(s, channel, a | b << 7);
      break;
    default:
      break;
  }
}

// The synthesizer takes system-exclusive data without its framing bytes, and ignores the reverb-level
// message, which is therefore applied here.
void synth_long(void*, const uint8_t* bytes, int32_t length) {
  static constexpr uint8_t reverb_level[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x33};
  if (length >= 10 && std::memcmp(bytes, reverb_level, sizeof reverb_level) == 0) {
    fluid_synth_set_reverb_group_level(synthesizer.synth, -1, bytes[8] / 127.0);
    return;
  }
  if (length < 2 || bytes[0] != 0xF0) return;
  const int32_t inner = bytes[length - 1] == 0xF7 ? length - 2 : length - 1;
  fluid_synth_sysex(synthesizer.synth, reinterpret_cast<const char*>(bytes + 1), inner, nullptr, nullptr, nullptr, 0);
}

void synth_render(void*, int16_t* stereo, int32_t frames, int32_t) {
  fluid_synth_write_s16(synthesizer.synth, frames, stereo, 0, 2, stereo, 1, 2);
}

const MidiSink soundfont_sink = {nullptr, synth_short, synth_long, synth_render};
const MidiSink* sink = nullptr;  // installed by a test, or the synthesizer once made

void drop_synthesizer() {
  if (synthesizer.synth) delete_fluid_synth(synthesizer.synth);
  if (synthesizer.settings) delete_fluid_settings(synthesizer.settings);
  synthesizer.synth = nullptr;
  synthesizer.settings = nullptr;
}

bool make_synthesizer() {
  if (synthesizer.tried) return synthesizer.synth != nullptr;
  synthesizer.tried = true;
  fluid_set_log_function(FLUID_PANIC, nullptr, nullptr);
  fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  synthesizer.settings = new_fluid_settings();
  fluid_settings_setnum(synthesizer.settings, "synth.sample-rate", synthesizer.rate);
  fluid_settings_setint(synthesizer.settings, "synth.device-id", 16);
  synthesizer.synth = new_fluid_synth(synthesizer.settings);
  bool loaded = false;
  for (const char* path : soundfont_paths)
    if (!loaded && fluid_synth_sfload(synthesizer.synth, path, 1) != FLUID_FAILED) loaded = true;
  if (!loaded) {
    drop_synthesizer();
    return false;
  }
  fluid_synth_set_gain(synthesizer.synth, synth_gain);
  return true;
}

// The sink, made on first use. Making the synthesizer loads its instruments and allocates, so only the main
// thread calls this; the audio thread takes `made_sink`.
const MidiSink* current_sink() {
  if (sink) return sink;
  return make_synthesizer() ? &soundfont_sink : nullptr;
}

// The sink if it is there now: until the main thread has made the synthesizer, the music is silent.
const MidiSink* made_sink() {
  if (sink) return sink;
  return synthesizer.synth ? &soundfont_sink : nullptr;
}

// The stream: buffers in order, the event being waited for, and the time towards it.
struct QueuedBuffer {
  const uint8_t* events;
  int32_t bytes;
  void* user;
};

// The buffers handed to the stream, first in first out, in a fixed ring: the audio thread, which takes them
// off, never frees memory.
class BufferQueue {
 public:
  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == ring_.size(); }
  const QueuedBuffer& front() const { return ring_[head_]; }
  void push_back(const QueuedBuffer& buffer) { ring_[(head_ + count_++) % ring_.size()] = buffer; }
  void pop_front() {
    head_ = (head_ + 1) % ring_.size();
    --count_;
  }
  void clear() { head_ = count_ = 0; }

 private:
  std::array<QueuedBuffer, 32> ring_{};
  size_t head_ = 0, count_ = 0;
};

struct Stream {
  std::recursive_mutex lock;
  bool open = false;
  bool playing = false;
  MidiDone done = nullptr;
  BufferQueue queue;
  int32_t offset = 0;        // of the next event in the front buffer
  bool waiting = false;      // a delta of the next event is being counted down
  uint32_t ticks_left = 0;   // of that delta
  int64_t into_tick_ns = 0;  // time already spent in the current tick
  int32_t division = 96;
  int32_t tempo_us = 500000;
};
Stream stream;

int64_t tick_ns() { return int64_t{stream.tempo_us} * 1000 / std::max(stream.division, 1); }

void return_front_buffer() {
  const QueuedBuffer buffer = stream.queue.front();
  stream.queue.pop_front();
  stream.offset = 0;
  if (stream.done) stream.done(buffer.user);
}

// Applies every event that is due now; leaves `waiting` set when the next one lies in the future.
void apply_due_events(const MidiSink* out) {
  while (!stream.queue.empty()) {
    const QueuedBuffer& buffer = stream.queue.front();
    if (stream.offset + 12 > buffer.bytes) {
      return_front_buffer();
      continue;
    }
    const uint8_t* event = buffer.events + stream.offset;
    if (!stream.waiting) {
      stream.ticks_left = read32(event);
      stream.waiting = true;
    }
    if (stream.ticks_left > 0) return;
    stream.waiting = false;
    const uint32_t word = read32(event + 8);
    int32_t size = 12;
    if (word & midi_event_long) {
      const int32_t length = static_cast<int32_t>(word & 0xFFFFFF);
      const int32_t padded = (length + 3) & ~3;
      if (stream.offset + 12 + padded <= buffer.bytes && out) out->long_message(out->self, event + 12, length);
      size += padded;
    } else if ((word >> 24) == (midi_event_tempo >> 24)) {
      stream.tempo_us = static_cast<int32_t>(std::max<uint32_t>(word & 0xFFFFFF, 1));
    } else if (out) {
      out->short_message(out->self, word & 0xFFFFFF);
    }
    stream.offset += size;
  }
}

void silence_notes(const MidiSink* out) {
  if (!out) return;
  for (uint32_t channel = 0; channel < 16; ++channel) out->short_message(out->self, 0xB0 | channel | 123 << 8);
}

}  // namespace

int32_t midi_device_count() { return current_sink() ? 1 : 0; }

const char* midi_device_name(int32_t index) { return index == 0 || index == -1 ? "SoundFont synthesizer" : nullptr; }

void midi_device_set_sink(const MidiSink* installed) {
  std::lock_guard guard(stream.lock);
  sink = installed;
}

void midi_device_shutdown() {
  midi_stream_close();
  std::lock_guard guard(stream.lock);
  drop_synthesizer();
  synthesizer.tried = false;
}

void midi_device_set_rate(int32_t rate) {
  std::lock_guard guard(stream.lock);
  rate = std::clamp(rate, 8000, 96000);
  if (rate == synthesizer.rate) return;
  // A synthesizer in use is made again at once, here on the main thread, for the audio thread never makes one.
  const bool in_use = synthesizer.synth != nullptr;
  drop_synthesizer();
  synthesizer.tried = false;
  synthesizer.rate = rate;
  if (in_use) make_synthesizer();
}

int32_t midi_out_open(int32_t device) { return (device == -1 || device == 0) && current_sink() ? 0 : -1; }

void midi_out_short(uint32_t message) {
  std::lock_guard guard(stream.lock);
  if (const MidiSink* out = current_sink()) out->short_message(out->self, message);
}

void midi_out_long(const uint8_t* bytes, int32_t length) {
  std::lock_guard guard(stream.lock);
  if (const MidiSink* out = current_sink()) out->long_message(out->self, bytes, length);
}

void midi_out_close() {}

int32_t midi_stream_open(int32_t device, MidiDone done) {
  if (midi_out_open(device) != 0) return -1;
  std::lock_guard guard(stream.lock);
  stream.open = true;
  stream.playing = false;
  stream.done = done;
  stream.queue.clear();
  stream.offset = 0;
  stream.waiting = false;
  stream.into_tick_ns = 0;
  stream.tempo_us = 500000;
  return 0;
}

void midi_stream_division(int32_t ticks_per_quarter) {
  std::lock_guard guard(stream.lock);
  stream.division = std::max(ticks_per_quarter, 1);
}

void midi_stream_tempo(int32_t microseconds_per_quarter) {
  std::lock_guard guard(stream.lock);
  stream.tempo_us = std::max(microseconds_per_quarter, 1);
}

void midi_stream_out(const uint8_t* events, int32_t bytes, void* user) {
  std::lock_guard guard(stream.lock);
  if (!stream.open || stream.queue.full()) {
    if (stream.done) stream.done(user);
    return;
  }
  stream.queue.push_back({events, bytes, user});
}

void midi_stream_restart() {
  std::lock_guard guard(stream.lock);
  if (stream.open) stream.playing = true;
}

void midi_stream_pause() {
  std::lock_guard guard(stream.lock);
  stream.playing = false;
  silence_notes(current_sink());
}

void midi_stream_stop() {
  std::lock_guard guard(stream.lock);
  stream.playing = false;
  silence_notes(current_sink());
  while (!stream.queue.empty()) return_front_buffer();
  stream.waiting = false;
  stream.into_tick_ns = 0;
}

void midi_stream_close() {
  midi_stream_stop();
  std::lock_guard guard(stream.lock);
  stream.open = false;
}

void midi_device_mix(int16_t* stereo, int32_t frames, int32_t rate) {
  std::lock_guard guard(stream.lock);
  const MidiSink* out = made_sink();
  if (!out || frames <= 0 || rate <= 0) return;
  // Rendered a piece at a time into a buffer on the stack: the audio thread allocates nothing.
  constexpr int32_t most_frames = 1024;
  std::array<int16_t, 2 * most_frames> rendered;
  const int64_t frame_ns = 1000000000LL / rate;
  int32_t done = 0;
  while (done < frames) {
    int32_t piece = std::min(frames - done, most_frames);
    if (stream.open && stream.playing) {
      apply_due_events(out);
      if (stream.waiting && !stream.queue.empty()) {
        const int64_t until_ns = int64_t{stream.ticks_left} * tick_ns() - stream.into_tick_ns;
        piece = static_cast<int32_t>(std::clamp<int64_t>((until_ns + frame_ns - 1) / frame_ns, 1, piece));
      }
    }
    out->render(out->self, rendered.data(), piece, rate);
    for (int32_t i = 0; i < 2 * piece; ++i) {
      int16_t& sample = stereo[2 * done + i];
      sample = static_cast<int16_t>(std::clamp(sample + rendered[i], -32768, 32767));
    }
    if (stream.open && stream.playing && stream.waiting && !stream.queue.empty()) {
      stream.into_tick_ns += int64_t{piece} * frame_ns;
      const int64_t tick = std::max<int64_t>(tick_ns(), 1);
      while (stream.ticks_left > 0 && stream.into_tick_ns >= tick) {
        stream.into_tick_ns -= tick;
        --stream.ticks_left;
      }
    }
    done += piece;
  }
}
