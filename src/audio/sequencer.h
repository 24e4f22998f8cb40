// The MIDI sequencer: plays a Standard MIDI File of format 0 or 1 held in memory, walking all tracks tick by
// tick and handing each due event to an output driver, with the song position, tempo and time signature,
// channel volumes, the device reset, and the extended controllers 110..119 for track selection, locks,
// saved contexts and loops. Damaged files are refused or cut short at the end of their data.
#pragma once

#include <cstdint>

struct seqdriverrec {
  void (*note_off)(int32_t channel, int32_t note, int32_t speed);
  void (*note_on)(int32_t channel, int32_t note, int32_t speed);
  void (*poly_pressure)(int32_t channel, int32_t note, int32_t pressure);
  void (*control_change)(int32_t channel, int32_t controller, int32_t value);
  void (*program_change)(int32_t channel, int32_t program);
  void (*channel_pressure)(int32_t channel, int32_t pressure);
  void (*pitch_bend)(int32_t channel, int32_t low, int32_t high);
  void (*release_patches)();
  void (*fetch_patch)(int32_t patch);
  void (*set_volume)(int32_t volume);
  int32_t (*get_volume)();
};

struct songposrec {
  int32_t tickposition;
  int32_t milliseconds;
  int32_t measure;
  int32_t beat;
  int32_t tick;
};

// A channel's event hook: 0 swallows the event.
using SEQ_ChannelHook = int32_t (*)(int32_t status, int32_t data1, int32_t data2);

// The settings the sequencer reads when it opens or resets the device (the music front end points them at
// the configuration).
extern const int32_t* MUSIC_DeviceRef;
extern const int32_t* MUSIC_ReverbRef;
extern const uint8_t* seq_program_map;  // 128 entries

// 0 ok; 1 no driver; 2 no "MThd" (or a damaged header); 3 format above 1; 4 no tracks; 5 a chunk is not
// "MTrk" (or lies outside the file); 6 no memory.
int32_t SEQ_StartSong(const uint8_t* data, int32_t length, int32_t loop);
void SEQ_EndSong();
void SEQ_Service();
void SEQ_Pause();
void SEQ_Resume();
int32_t SEQ_IsPlaying();
void SEQ_SetLoop(int32_t flag);
void SEQ_SetDriver(const seqdriverrec* driver);
int32_t SEQ_SetSongLevel(int32_t volume);
void SEQ_SetChannelTrim(int32_t channel, int32_t trim);
void SEQ_DefaultChannelLevels();
void SEQ_SetChannelHook(int32_t channel, SEQ_ChannelHook hook);
void SEQ_SelectContext(int32_t context);
void SEQ_SeekMeasure(int32_t measure, int32_t beat, int32_t tick);
void SEQ_SeekTick(int32_t tick);
void SEQ_SeekTime(int32_t milliseconds);
songposrec* SEQ_QueryPosition(songposrec* position);
songposrec* SEQ_QueryLength(songposrec* length);
int32_t SEQ_QueryTempo();
int32_t SEQ_QueryContext();
int32_t SEQ_QueryVolume();
int32_t SEQ_ResetDevice();
int32_t SEQ_SilenceAll();
