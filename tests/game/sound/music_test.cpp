// Song choice: a music file of the song's base name wins over the MIDI song; a song found nowhere plays
// nothing.
#include <gtest/gtest.h>

#include <vector>

#include "audio/music.h"
#include "audio/sequencer.h"
#include "game/config/config.h"
#include "game/sound/music.h"
#include "support/output_capture.h"
#include "support/test_folder.h"

namespace {

std::vector<uint8_t> tiny_song() {
  return {'M', 'T', 'h', 'd', 0,  0,    0,    6,  0,   0,    0,    1,  0, 96,   'M',  'T',  'r',
          'k', 0,   0,   0,   12, 0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
}

// A short silent WAV file, which SDL_mixer plays as music.
std::vector<uint8_t> silent_wav() {
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 44, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
                              ' ', 16,  0,   0,   0,  1, 0,   1,   0,   0x44, 0xAC, 0,   0,   0x88, 0x58,
                              1,   0,   2,   0,   16, 0, 'd', 'a', 't', 'a',  8,    0,   0,   0};
  out.insert(out.end(), 8, 0);
  return out;
}

class Music : public ::testing::Test {
 protected:
  void SetUp() override {
    MusicDevice = -1;
    MusicToggle = 1;
    FXDevice = 13;  // no effects: music opens the device itself
    openmusic();
  }
  void TearDown() override {
    MUSIC_Stop();
    closemusic();
  }
  TestFolder folder;
};

}  // namespace

TEST_F(Music, MidiSongFromTheDataFiles) {
  folder.write("theme.mid", tiny_song());
  startsong("theme.mid");
  EXPECT_EQ(SEQ_IsPlaying(), 1);
  EXPECT_FALSE(MUSIC_FilePlaying());
}

// The script's tables and the console give song names in capitals.
TEST_F(Music, MusicFileInTunesIsPlayedInsteadWhateverTheCaseOfTheName) {
  folder.write("theme.mid", tiny_song());
  folder.write("tunes/theme.wav", silent_wav());
  for (const char* name : {"theme.mid", "THEME.MID"}) {
    MUSIC_Stop();
    startsong(name);
    EXPECT_TRUE(MUSIC_FilePlaying()) << name;
    EXPECT_EQ(SEQ_IsPlaying(), 0) << name;
  }
}

TEST_F(Music, SongFoundNowherePlaysNothing) {
  startsong("absent.mid");
  EXPECT_EQ(SEQ_IsPlaying(), 0);
  EXPECT_FALSE(MUSIC_FilePlaying());
}

TEST(MusicDevices, AnOutOfRangeDeviceFallsBackToTheSystemsChoice) {
  MusicDevice = 5;
  FXDevice = 13;
  OutputCapture output;
  openmusic();
  EXPECT_EQ(MusicDevice, -1);
  EXPECT_TRUE(output.contains("Device 0: "));
  EXPECT_TRUE(
      output.contains("The selected MIDI device is out of range\nYou can use the '\\selectmididevice' cmd\n"
                      "Using MIDI device selected in Windows\n"));
  closemusic();
}
