// MIDI stream output over the MIDI device.
#include "audio/wmidi.h"

#include <array>
#include <atomic>
#include <cstring>

#include "base/bytes.h"
#include "os/midi_device.h"

// Packs channel messages into timed records in the current buffer and hands that buffer to the
// device once the next record no longer fits. Each record stores the ticks since the one before
// it, taken from wmidi_runningtick and lasteventtick. A buffer's fill count also marks who may use
// it: it stays above zero while the device holds the buffer, and the done callback clears it. Of
// the channel messages, only control and program changes heed immediate mode; the others are
// always queued.
const seqdriverrec wmidi_driver = {WMIDI_NoteOff,
                                   WMIDI_NoteOn,
                                   WMIDI_PolyPressure,
                                   WMIDI_ControlChange,
                                   WMIDI_ProgramChange,
                                   WMIDI_ChannelPressure,
                                   WMIDI_PitchBend,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr};
int32_t wmidi_runningtick;
int32_t wmidi_immediate;

namespace {

constexpr int32_t buffer_count = 6;
constexpr int32_t buffer_bytes = 512;

std::array<std::array<uint8_t, buffer_bytes>, buffer_count> buffers;
std::array<std::atomic<int32_t>, buffer_count> fill;  // bytes; 0 = free (set to 0 only when returned)
std::atomic<int32_t> queued{0};
int32_t current = 0;
int32_t lasteventtick = 0;
bool stream_open = false;  // the device reset's immediate output opens and closes beside the stream

// Clearing the fill count is what lets WMIDI_FreeBuffer offer the buffer again, so it must not
// happen while the device still reads it.
void WMIDI_DoneCallback(void* user) {
  const auto index = static_cast<int32_t>(reinterpret_cast<intptr_t>(user));
  fill[index].store(0);
  queued.fetch_sub(1);
}

// Puts the first byte lowest: 0x90, 60, 100 becomes 0x00643C90. Bytes after the third are masked
// off; a negative count would index outside the table, and the callers rule it out.
uint32_t short_word(const uint8_t* bytes, int32_t count) {
  static constexpr uint32_t masks[4] = {0, 0xFF, 0xFFFF, 0xFFFFFF};
  uint32_t word = 0;
  for (int32_t i = 0; i < count && i < 4; ++i) word |= uint32_t{bytes[i]} << (8 * i);
  return word & masks[count > 3 ? 3 : count];
}

// Makes room for `needed` bytes: hands the current buffer over and takes a free one. False: the event is
// dropped, all buffers being in the device.
bool make_room(int32_t needed) {
  // 42 short events of 12 bytes fill 504 bytes; one more would need 516, so the buffers change
  // over.
  if (fill[current].load() + needed <= buffer_bytes) return true;
  // Looked for before the current buffer is handed over, so there is always one to write into. On
  // failure the current buffer and its contents stay as they are.
  const int32_t free = WMIDI_FreeBuffer();
  if (free < 0) return false;
  WMIDI_QueueBuffer(current);
  current = free;
  return true;
}

void send_or_queue(uint8_t status, int32_t a, int32_t b, int32_t count) {
  const uint8_t bytes[3] = {status, static_cast<uint8_t>(a), static_cast<uint8_t>(b)};
  if (wmidi_immediate)
    WMIDI_SendNow(bytes, count);
  else
    WMIDI_QueueEvent(bytes, count);
}

}  // namespace

// wmidi_immediate decides whether the plain output or the stream is opened, and WMIDI_Close reads
// it again to choose what to close. It must therefore have the same value in both calls of a pair.
int32_t WMIDI_Open(int32_t device) {
  // A stream starts with every buffer free, whatever an earlier song or a failed open left. The immediate
  // handle of a device reset leaves them alone: a paused stream (a seek) may still hold some.
  if (!wmidi_immediate) {
    for (auto& f : fill) f.store(0);
    queued.store(0);
    current = 0;
    wmidi_runningtick = 0;
    lasteventtick = 0;
    stream_open = false;
  }
  if (midi_device_count() == 0) return -1;
  if (wmidi_immediate) return midi_out_open(device) == 0 ? 0 : -1;
  stream_open = midi_stream_open(device, WMIDI_DoneCallback) == 0;
  return stream_open ? 0 : -1;
}

int32_t WMIDI_Close() {
  if (wmidi_immediate) {
    midi_out_close();
    return 0;
  }
  midi_stream_stop();
  midi_stream_close();
  stream_open = false;
  return 0;
}

void WMIDI_NoteOff(int32_t channel, int32_t note, int32_t speed) {
  const uint8_t bytes[3] = {static_cast<uint8_t>(0x80 + channel), static_cast<uint8_t>(note),
                            static_cast<uint8_t>(speed)};
  WMIDI_QueueEvent(bytes, 3);
}
void WMIDI_NoteOn(int32_t channel, int32_t note, int32_t speed) {
  const uint8_t bytes[3] = {static_cast<uint8_t>(0x90 + channel), static_cast<uint8_t>(note),
                            static_cast<uint8_t>(speed)};
  WMIDI_QueueEvent(bytes, 3);
}
void WMIDI_PolyPressure(int32_t channel, int32_t note, int32_t pressure) {
  const uint8_t bytes[3] = {static_cast<uint8_t>(0xA0 + channel), static_cast<uint8_t>(note),
                            static_cast<uint8_t>(pressure)};
  WMIDI_QueueEvent(bytes, 3);
}
void WMIDI_ControlChange(int32_t channel, int32_t controller, int32_t value) {
  send_or_queue(static_cast<uint8_t>(0xB0 + channel), controller, value, 3);
}
void WMIDI_ProgramChange(int32_t channel, int32_t program) {
  send_or_queue(static_cast<uint8_t>(0xC0 + channel), program, 0, 2);
}
void WMIDI_ChannelPressure(int32_t channel, int32_t pressure) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(0xD0 + channel), static_cast<uint8_t>(pressure)};
  WMIDI_QueueEvent(bytes, 2);
}
void WMIDI_PitchBend(int32_t channel, int32_t low, int32_t high) {
  const uint8_t bytes[3] = {static_cast<uint8_t>(0xE0 + channel), static_cast<uint8_t>(low),
                            static_cast<uint8_t>(high)};
  WMIDI_QueueEvent(bytes, 3);
}

// Stores three words (delta, zero, event) and, for messages over three bytes, the data padded to a
// multiple of four: 5 bytes take 12 + 8 = 20. Returns the running tick, 0 for an empty message, or
// -1 when the event is dropped. A drop leaves lasteventtick alone, so the next delta still spans
// the gap and later events keep their time.
int32_t WMIDI_QueueEvent(const uint8_t* bytes, int32_t count) {
  if (count < 1) return 0;
  const int32_t padded = count > 3 ? (count + 3) & ~3 : 0;
  if (12 + padded > buffer_bytes || !make_room(12 + padded)) return -1;
  // Computed after make_room, which may have switched the current buffer.
  uint8_t* at = buffers[current].data() + fill[current].load();
  put32(at, static_cast<uint32_t>(wmidi_runningtick - lasteventtick));
  put32(at + 4, 0);
  if (count > 3) {
    // The top bit sets long records apart; the length below it is the true one, without the
    // padding.
    put32(at + 8, 0x80000000u | static_cast<uint32_t>(count));
    std::memset(at + 12, 0, static_cast<size_t>(padded));
    std::memcpy(at + 12, bytes, static_cast<size_t>(count));
  } else {
    put32(at + 8, short_word(bytes, count));
  }
  fill[current].fetch_add(12 + padded);
  lasteventtick = wmidi_runningtick;
  return wmidi_runningtick;
}

void WMIDI_SendNow(const uint8_t* bytes, int32_t count) {
  if (count <= 0) return;
  if (count > 3)
    midi_out_long(bytes, count);
  else
    midi_out_short(short_word(bytes, count));
}

void WMIDI_QueueBuffer(int32_t index) {
  if (index < 0 || index >= buffer_count || fill[index].load() == 0) return;
  // Counted before the hand-over, so that a buffer returned at once cannot take the count below
  // zero.
  queued.fetch_add(1);
  // The device hands the word back with the finished buffer: it carries the buffer's index, not an address.
  midi_stream_out(buffers[index].data(), fill[index].load(),
                  reinterpret_cast<void*>(static_cast<intptr_t>(index)));  // NOLINT(performance-no-int-to-ptr)
}

// The current buffer is skipped because it also has a fill of 0 while nothing has been written to
// it.
int32_t WMIDI_FreeBuffer() {
  for (int32_t i = 0; i < buffer_count; ++i)
    if (i != current && fill[i].load() == 0) return i;
  return -1;
}

void WMIDI_Flush() {
  if (fill[current].load() == 0) return;
  const int32_t free = WMIDI_FreeBuffer();
  // With no successor free, the buffer is kept and goes out with a later flush or when it is full.
  if (free < 0) return;
  WMIDI_QueueBuffer(current);
  current = free;
}

void WMIDI_StreamDivision(int32_t division) { midi_stream_division(division); }

void WMIDI_StreamTempo(int32_t bpm) {
  if (bpm <= 0) return;
  // Microseconds per beat: 120 bpm gives 500000. The value shares its word with the event code, so
  // only the low 24 bits are used.
  const uint32_t microseconds = 60000000u / static_cast<uint32_t>(bpm);
  uint8_t event[12];
  if (!make_room(12)) return;
  uint8_t* at = buffers[current].data() + fill[current].load();
  put32(event, static_cast<uint32_t>(wmidi_runningtick - lasteventtick));
  put32(event + 4, 0);
  put32(event + 8, midi_event_tempo | (microseconds & 0xFFFFFF));
  std::memcpy(at, event, sizeof event);
  fill[current].fetch_add(12);
  lasteventtick = wmidi_runningtick;
}

void WMIDI_Continue() {
  // Makes the present tick the new base, so ticks that passed since the last event do not become a
  // delay before the next. WMIDI_Restart leaves the base alone.
  lasteventtick = wmidi_runningtick;
  if (stream_open) midi_stream_restart();
}

int32_t WMIDI_Restart() {
  if (stream_open) midi_stream_restart();
  return 0;
}

void WMIDI_HoldStream() {
  if (stream_open) midi_stream_pause();
}

int32_t WMIDI_QueuedCount() { return queued.load(); }
