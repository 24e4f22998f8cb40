// The sequencer's output driver: each MIDI message becomes a timed event in one of six rotating 512-byte
// stream buffers handed to the MIDI device, or, in immediate mode (the device reset), is sent at once.
#pragma once

#include <cstdint>

#include "audio/sequencer.h"

extern int32_t wmidi_runningtick;  // grows by one per sequencer tick
extern int32_t wmidi_immediate;    // immediate mode: messages go out at once

// The sequencer's driver table of this output: the channel messages, with no patches and no volume of its own.
extern const seqdriverrec wmidi_driver;

int32_t WMIDI_Open(int32_t device);
int32_t WMIDI_Close();
void WMIDI_NoteOff(int32_t channel, int32_t note, int32_t speed);
void WMIDI_NoteOn(int32_t channel, int32_t note, int32_t speed);
void WMIDI_PolyPressure(int32_t channel, int32_t note, int32_t pressure);
void WMIDI_ControlChange(int32_t channel, int32_t controller, int32_t value);
void WMIDI_ProgramChange(int32_t channel, int32_t program);
void WMIDI_ChannelPressure(int32_t channel, int32_t pressure);
void WMIDI_PitchBend(int32_t channel, int32_t low, int32_t high);
int32_t WMIDI_QueueEvent(const uint8_t* bytes, int32_t count);
void WMIDI_SendNow(const uint8_t* bytes, int32_t count);
void WMIDI_QueueBuffer(int32_t index);
int32_t WMIDI_FreeBuffer();
// Hands the buffer being filled to the device now (the end of a song).
void WMIDI_Flush();
void WMIDI_StreamDivision(int32_t division);
// Tempo changes travel in the stream with the events, so they take effect when they are heard.
void WMIDI_StreamTempo(int32_t bpm);
void WMIDI_Continue();
int32_t WMIDI_Restart();
void WMIDI_HoldStream();
int32_t WMIDI_QueuedCount();  // buffers handed to the device and not yet returned
