// The MIDI device: one software synthesizer for the whole run, driven either at once (immediate mode) or
// through a timed stream of event buffers. Time comes from rendered frames, not from the wall clock: whoever
// pulls audio (the sound output, or a test) renders the synthesizer up to each due event, applies it and
// goes on, so a stream plays the same however the pulls are cut.
#pragma once

#include <cstdint>

// What the device plays into. The default sink is a SoundFont synthesizer; tests install one that records
// timed events. `render` adds nothing: it writes `frames` interleaved stereo frames.
struct MidiSink {
  void* self;
  void (*short_message)(void* self, uint32_t message);                     // status | data1 << 8 | data2 << 16
  void (*long_message)(void* self, const uint8_t* bytes, int32_t length);  // a whole system-exclusive message
  void (*render)(void* self, int16_t* stereo, int32_t frames, int32_t rate);
};

// Stream events, 12 bytes each in a buffer, little-endian: delta ticks, stream id (0), then the event word:
// a short message in its low three bytes (high byte 0), a long message as 0x80000000 | byte count followed by
// the bytes padded to four, or a tempo change as 0x01000000 | microseconds per quarter note.
inline constexpr uint32_t midi_event_long = 0x80000000u;
inline constexpr uint32_t midi_event_tempo = 0x01000000u;

using MidiDone = void (*)(void* buffer_user);

// Devices: one when a SoundFont could be loaded (or a sink is installed), else none.
int32_t midi_device_count();
const char* midi_device_name(int32_t index);
void midi_device_set_sink(const MidiSink* sink);  // nullptr restores the synthesizer
void midi_device_shutdown();
// The rate the synthesizer renders at (8000..96000 Hz; 44100 until set): the output's rate.
void midi_device_set_rate(int32_t rate);

// Immediate mode: messages applied at once.
int32_t midi_out_open(int32_t device);  // 0, or -1 without a device
void midi_out_short(uint32_t message);
void midi_out_long(const uint8_t* bytes, int32_t length);
void midi_out_close();

// Stream mode: opens paused at 500000 microseconds per quarter note.
int32_t midi_stream_open(int32_t device, MidiDone done);
void midi_stream_division(int32_t ticks_per_quarter);
void midi_stream_tempo(int32_t microseconds_per_quarter);
void midi_stream_out(const uint8_t* events, int32_t bytes, void* buffer_user);
void midi_stream_restart();
void midi_stream_pause();  // the clock stops and the notes fall silent
void midi_stream_stop();   // every queued buffer is returned before this returns
void midi_stream_close();

// Renders `frames` stereo frames at `rate` and adds them into `stereo` with clipping, applying the stream's
// events at their frames. Safe to call from the audio thread: it never makes the synthesizer, so until the
// main thread has (opening the device does) it adds nothing.
void midi_device_mix(int16_t* stereo, int32_t frames, int32_t rate);
