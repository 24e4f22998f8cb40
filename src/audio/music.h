// The music front end of the sound library: MIDI songs through the sequencer, or music files.
#pragma once

#include <cstdint>

void MUSIC_Pump();
int32_t MUSIC_Stop();
void MUSIC_Pause();
void MUSIC_Resume();
void MUSIC_AcceptPatchBank(const uint8_t* bank);
