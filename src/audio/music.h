// The music front end of the sound library: a MIDI song through the sequencer, or a music file through
// SDL_mixer, which then shares the device with the effects. Results: 0, or -1/-2 with `MUSIC_LastError`.
#pragma once

#include <cstdint>

#include "audio/sequencer.h"

extern int32_t MUSIC_LastError;

int32_t MUSIC_Startup(const int32_t* device, int32_t port, const int32_t* max_reverb);
int32_t MUSIC_FillDriverTable(int32_t device, seqdriverrec* table, int32_t port);
int32_t MUSIC_StartFile(const char* path);
// The song stays in the caller's hands until the music stops; `length` bytes of it are read.
int32_t MUSIC_StartMidi(uint8_t* song, int32_t length, int32_t loop);
int32_t MUSIC_Stop();
int32_t MUSIC_Teardown();
void MUSIC_Suspend();
void MUSIC_Resume();
void MUSIC_SetLevel(int32_t volume);
// Services the MIDI song once per frame, and keeps its synthesizer at the rate the device has now.
void MUSIC_Pump();
// SDL_mixer's post-mix routine: adds the MIDI device's music into the device buffer, in the sample format,
// channel count and rate that the device is open in at that moment.
void MUSIC_MixMidi(void* user, uint8_t* stream, int bytes);
void MUSIC_AcceptPatchBank(const uint8_t* bank);
// The sequencer's song controls, as the front end offers them.
int32_t MUSIC_IsPlaying();
int32_t MUSIC_QueryLevel();
void MUSIC_SetLoop(int32_t flag);
int32_t MUSIC_SetMidiLevel(int32_t volume);
void MUSIC_SetChannelLevel(int32_t channel, int32_t trim);
void MUSIC_DefaultChannelLevels();
void MUSIC_SetChannelHook(int32_t channel, SEQ_ChannelHook hook);
void MUSIC_SelectContext(int32_t context);
int32_t MUSIC_QueryContext();
songposrec* MUSIC_QueryPosition(songposrec* position);
songposrec* MUSIC_QueryLength(songposrec* length);
void MUSIC_SeekMeasure(int32_t measure, int32_t beat, int32_t tick);
void MUSIC_SeekTick(int32_t tick);
void MUSIC_SeekTime(int32_t milliseconds);
const char* MUSIC_ErrorText(int32_t code);
bool MUSIC_FilePlaying();
