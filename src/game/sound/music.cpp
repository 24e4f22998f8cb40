// The game's side of music: the device chosen at start-up, and a song name turned into a music file from the
// game folder or the folder "tunes", or else into a MIDI song from the archives.
#include "game/sound/music.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "audio/fx.h"
#include "audio/music.h"
#include "base/crc.h"
#include "base/log.h"
#include "base/paths.h"
#include "engine/files/group_files.h"
#include "game/players/settings.h"
#include "game/sound/sound_layer.h"
#include "os/midi_device.h"
#include "transport/player_list.h"

uint8_t currentmusic;
std::array<std::string, 10> mididevicenames;
int32_t mididevicecount;

namespace {

constexpr const char* music_extensions[] = {".ogg", ".mp3", ".mod", ".s3m", ".it", ".xm", ".wav"};

void list_devices() {
  mididevicecount = midi_device_count();
  if (mididevicecount == 0) {
    CONSOLE_Log("Could not find any MIDI device available\n");
    return;
  }
  CONSOLE_Log("Available MIDI devices found:\n");
  for (int32_t i = 0; i < mididevicecount && i < 10; ++i) {
    mididevicenames[i] = midi_device_name(i);
    CONSOLE_Log("Device %d: %s\n", i, mididevicenames[i].c_str());
  }
  if (MusicDevice < -1 || MusicDevice > mididevicecount - 1) {
    CONSOLE_Log("The selected MIDI device is out of range\n");
    CONSOLE_Log("You can use the '\\selectmididevice' cmd\n");
    CONSOLE_Log("Using MIDI device selected in Windows\n");
    MusicDevice = -1;
  } else if (MusicDevice == -1) {
    CONSOLE_Log("Using MIDI device selected in Windows\n");
  } else {
    CONSOLE_Log("Using: %s\n", mididevicenames[MusicDevice].c_str());
  }
}

// A music file for the song's base name, searched in the game folder when one is given, else in "tunes" and
// then in the working folder. Names match without regard to case: the script's tables and the console give
// them in capitals.
bool start_music_file(const std::string& base) {
  for (const char* extension : music_extensions) {
    const std::string name = base + extension;
    std::optional<std::string> found = find_loose_file(gamedir[0] ? gamedir : "tunes", name);
    if (!found && !gamedir[0]) found = find_loose_file("", name);
    if (!found) continue;
    MUSIC_StartFile(found->c_str());
    return true;
  }
  return false;
}

// Two known songs carry damaged bytes that are mended before they play, where the file is long enough.
void repair_known_song(uint8_t* song, int32_t length) {
  const uint32_t crc = crc32block(song, static_cast<size_t>(length));
  if (crc == 0x15EBCEC3u && length > 4258)
    for (int32_t offset : {4249, 4252, 4255, 4258}) song[offset] = 110;
  if (crc == 0x26B4D403u && length > 23125) song[23125] = 0;
}

}  // namespace

bool music_blocked() { return MusicDevice == no_sound_device || (lowsoundmode && netplayercount > 1); }

void openmusic() {
  if (music_blocked()) return;
  blastersetuprec card = blastersetup;
  card.midi_port = MidiPort;
  if (FXDevice == 0 || FXDevice == 6) FX_CardSettings(&card);
  list_devices();
  MUSIC_Startup(&MusicDevice, MidiPort, &MaxMidiReverb);
  MUSIC_SetLevel(MusicVolume);
}

void closemusic() {
  if (music_blocked()) return;
  MUSIC_Teardown();
}

void startsong(const char* name) {
  if (!MusicToggle || music_blocked() || !name || !name[0]) return;
  const std::string song_name = name;
  if (start_music_file(song_name.substr(0, song_name.find('.')))) return;
  const int32_t handle = grpopen(name, 0);
  if (handle < 0) return;
  const int32_t length = grplength(handle);
  auto* song = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length > 0 ? length : 1)));
  const int32_t got = song ? grpread(handle, song, length) : 0;
  grpclose(handle);
  if (!song || got <= 0) {
    std::free(song);
    return;
  }
  repair_known_song(song, got);
  MUSIC_StartMidi(song, got, 1);
}
