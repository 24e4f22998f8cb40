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
void MUSIC_Pump();
void MUSIC_AcceptPatchBank(const uint8_t* bank);
int32_t MUSIC_IsPlaying();
int32_t MUSIC_QueryLevel();
void MUSIC_SetLoop(int32_t flag);
const char* MUSIC_ErrorText(int32_t code);
bool MUSIC_FilePlaying();
