// The sequencer over the stream driver and the MIDI device, heard through a sink that records what reaches
// the synthesizer and at which frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/sequencer.h"
#include "audio/wmidi.h"
#include "os/midi_device.h"

namespace {

struct Heard {
  int64_t frame;
  uint32_t message;
};

std::vector<Heard> heard;
std::vector<std::vector<uint8_t>> exclusive;
int64_t rendered_frames = 0;

void record_short(void*, uint32_t message) { heard.push_back({rendered_frames, message}); }
void record_long(void*, const uint8_t* bytes, int32_t length) { exclusive.emplace_back(bytes, bytes + length); }
void count_frames(void*, int16_t* stereo, int32_t frames, int32_t) {
  std::memset(stereo, 0, static_cast<size_t>(frames) * 4);
  rendered_frames += frames;
}
const MidiSink recorder = {nullptr, record_short, record_long, count_frames};

// A format-0 song of division 96 from its track's bytes (delta times included).
std::vector<uint8_t> song(const std::vector<uint8_t>& track, uint16_t format = 0, uint16_t tracks = 1) {
  std::vector<uint8_t> out = {
      'M', 'T', 'h', 'd', 0,   0,  0, 6, 0, static_cast<uint8_t>(format), 0, static_cast<uint8_t>(tracks),
      0,   96,  'M', 'T', 'r', 'k'};
  const auto length = static_cast<uint32_t>(track.size());
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(length >> shift));
  out.insert(out.end(), track.begin(), track.end());
  return out;
}

// Tempo 120 at tick 0, then `notes` quarter notes on channel 0, then the end of the track.
std::vector<uint8_t> quarter_notes(int notes, std::vector<uint8_t> before = {}, std::vector<uint8_t> after = {}) {
  std::vector<uint8_t> t = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
  t.insert(t.end(), before.begin(), before.end());
  for (int i = 0; i < notes; ++i) t.insert(t.end(), {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0});
  t.insert(t.end(), after.begin(), after.end());
  t.insert(t.end(), {0x00, 0xFF, 0x2F, 0x00});
  return t;
}

std::vector<int64_t> note_on_frames() {
  std::vector<int64_t> frames;
  for (const Heard& h : heard)
    if ((h.message & 0xF0) == 0x90 && ((h.message >> 16) & 0x7F) > 0) frames.push_back(h.frame);
  return frames;
}

const int32_t device = 0;
const int32_t reverb = 0;

class Sequencer : public ::testing::Test {
 protected:
  void SetUp() override {
    heard.clear();
    exclusive.clear();
    rendered_frames = 0;
    midi_device_set_sink(&recorder);
    MUSIC_DeviceRef = &device;
    MUSIC_ReverbRef = &reverb;
    SEQ_SetDriver(&wmidi_driver);
    SEQ_SetSongLevel(255);
  }
  void TearDown() override {
    SEQ_EndSong();
    midi_device_set_sink(nullptr);
  }
  // Plays `seconds` of the song at 44100 Hz in pieces of 512 frames, servicing it as a frame loop would.
  static void play(double seconds) {
    std::vector<int16_t> out(1024);
    for (int64_t done = 0; done < static_cast<int64_t>(seconds * 44100); done += 512) {
      SEQ_Service();
      midi_device_mix(out.data(), 512, 44100);
    }
  }
  std::vector<uint8_t> data;
};

}  // namespace

TEST_F(Sequencer, QuarterNotesAtTempo120LieHalfASecondApart) {
  data = song(quarter_notes(6));
  ASSERT_EQ(SEQ_StartSong(data.data(), static_cast<int32_t>(data.size()), 0), 0);
  heard.clear();  // the device reset
  play(3.5);
  const std::vector<int64_t> frames = note_on_frames();
  ASSERT_EQ(frames.size(), 6u);
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_NEAR(frames[i] - frames[i - 1], 22050, 64) << i;
  EXPECT_EQ(SEQ_IsPlaying(), 0);
}

// The whole song is queued before its first note sounds; the change to 60 beats a minute still waits for its beat.
TEST_F(Sequencer, ATempoChangeTakesEffectOnItsBeat) {
  std::vector<uint8_t> track = quarter_notes(2);
  track.resize(track.size() - 4);  // the end of the track comes after the slower notes
  track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40});
  for (int i = 0; i < 2; ++i) track.insert(track.end(), {0x00, 0x90, 62, 100, 0x60, 0x80, 62, 0});
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
  data = song(track);
  ASSERT_EQ(SEQ_StartSong(data.data(), static_cast<int32_t>(data.size()), 0), 0);
  heard.clear();
  play(4.5);
  const std::vector<int64_t> frames = note_on_frames();
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_NEAR(frames[1] - frames[0], 22050, 64);
  EXPECT_NEAR(frames[2] - frames[1], 22050, 64);
  EXPECT_NEAR(frames[3] - frames[2], 44100, 64);
}

TEST_F(Sequencer, SongLoopPlaysItsCountAndOneMore) {
  data = song(quarter_notes(2, {0x00, 0xB0, 118, 2}, {0x00, 0xB0, 119, 127}));
  ASSERT_EQ(SEQ_StartSong(data.data(), static_cast<int32_t>(data.size()), 0), 0);
  heard.clear();
  play(4.0);
  EXPECT_EQ(note_on_frames().size(), 6u);
}

TEST_F(Sequencer, TrackLoopPlaysItsCountAndOneMoreThenTheRestOfTheTrack) {
  data = song(quarter_notes(2, {0x00, 0xB0, 116, 2}, {0x00, 0xB0, 117, 127, 0x00, 0x90, 64, 100, 0x60, 0x80, 64, 0}));
  ASSERT_EQ(SEQ_StartSong(data.data(), static_cast<int32_t>(data.size()), 0), 0);
  heard.clear();
  play(4.0);
  const std::vector<int64_t> frames = note_on_frames();
  ASSERT_EQ(frames.size(), 7u);
  EXPECT_NEAR(frames[6] - frames[0], 6 * 22050, 6 * 64);
  EXPECT_EQ(heard.back().message & 0xFFFF, 0x80u | 64 << 8) << "the note after the loop ends the song";
}

TEST_F(Sequencer, PauseSilencesAndResumeGoesOnInPlace) {
  data = song(quarter_notes(4));
  ASSERT_EQ(SEQ_StartSong(data.data(), static_cast<int32_t>(data.size()), 0), 0);
  heard.clear();
  play(0.75);
  ASSERT_EQ(note_on_frames().size(), 2u);
  SEQ_Pause();
  const size_t at_pause = heard.size();
  play(2.0);
  EXPECT_EQ(note_on_frames().size(), 2u);
  bool silenced = false;
  for (size_t i = at_pause - 16 < heard.size() ? at_pause - 16 : 0; i < heard.size(); ++i)
    silenced |= (heard[i].message & 0xFFF0) == (0xB0 | 123 << 8);
  EXPECT_TRUE(silenced);
  SEQ_Resume();
  play(1.2);
  EXPECT_EQ(note_on_frames().size(), 4u);
}

// Seeking back rewinds the song and resets the device on its way; the stream then goes on playing.
TEST_F(Sequencer, SeekingBackPlaysOnAfterTheDeviceReset) {
  data = song(quarter_notes(200));  // longer than the stream holds ahead
  ASSERT_EQ(SEQ_StartSong(data.data(), static_cast<int32_t>(data.size()), 0), 0);
  play(2.25);
  songposrec at{};
  ASSERT_GT(SEQ_QueryPosition(&at)->tickposition, 96);
  SEQ_SeekTick(96);
  EXPECT_EQ(SEQ_IsPlaying(), 1);
  heard.clear();
  play(2.0);
  EXPECT_GE(note_on_frames().size(), 3u);
}

// A format-1 song of division 96 from its tracks' bytes.
std::vector<uint8_t> tracks(const std::vector<std::vector<uint8_t>>& each) {
  std::vector<uint8_t> out = song(each[0], 1, static_cast<uint16_t>(each.size()));
  for (size_t i = 1; i < each.size(); ++i) {
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    const auto length = static_cast<uint32_t>(each[i].size());
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(length >> shift));
    out.insert(out.end(), each[i].begin(), each[i].end());
  }
  return out;
}

// A context chosen by the player may hold no loop point: the track that takes it ends when a song loop later
// sends it back there, and the song plays on to its end.
TEST_F(Sequencer, ATrackSentBackToALoopPointItHasNotGotEnds) {
  // The first track's context 1 is saved after a loop end, which leaves no loop point; the track takes the
  // context once the loop count that the song loop gave it has run out.
  const std::vector<uint8_t> first = {0xCB, 0x32, 0xB0, 117, 127,  0x00, 0xB0, 114,  1,
                                      0x00, 0xB0, 115,  0,   0xCB, 0x32, 0xFF, 0x2F, 0x00};
  // The second plays the song loop (118, 119): three passes of 9700 ticks.
  const std::vector<uint8_t> second = quarter_notes(100, {0x00, 0xB0, 118, 2}, {0x64, 0xB0, 119, 127});
  data = tracks({first, second});
  ASSERT_EQ(SEQ_StartSong(data.data(), static_cast<int32_t>(data.size()), 0), 0);
  SEQ_SelectContext(1);
  heard.clear();
  play(160.0);
  EXPECT_EQ(SEQ_IsPlaying(), 0);
  EXPECT_EQ(note_on_frames().size(), 300u);  // the song loop's three passes
}

TEST_F(Sequencer, ChannelVolumeFollowsTheSongLevel) {
  data = song(quarter_notes(1, {0x00, 0xB0, 7, 100}));
  SEQ_SetSongLevel(128);
  ASSERT_EQ(SEQ_StartSong(data.data(), static_cast<int32_t>(data.size()), 0), 0);
  heard.clear();
  play(0.2);
  bool found = false;
  for (const Heard& h : heard)
    if ((h.message & 0xFFFF) == (0xB0 | 7 << 8)) found = ((h.message >> 16) & 0x7F) == 50;
  EXPECT_TRUE(found);
}

TEST_F(Sequencer, ResetMessageInASongIsNotSentAgain) {
  const std::vector<uint8_t> reset = {0x00, 0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
  const std::vector<uint8_t> other = {0x00, 0xF0, 0x04, 0x7E, 0x7F, 0x09, 0xF7};
  std::vector<uint8_t> before = reset;
  before.insert(before.end(), other.begin(), other.end());
  data = song(quarter_notes(1, before));
  ASSERT_EQ(SEQ_StartSong(data.data(), static_cast<int32_t>(data.size()), 0), 0);
  exclusive.clear();  // the device reset sends its own
  play(0.5);
  ASSERT_EQ(exclusive.size(), 1u);
  EXPECT_EQ(exclusive[0], (std::vector<uint8_t>{0xF0, 0x7E, 0x7F, 0x09, 0xF7}));
}

// The program run again in one process installs its driver again: the device it opens has not been reset, so
// its first song resets it, as the first run's did, although the last song of the earlier run ended with one.
TEST_F(Sequencer, ADriverInstalledAgainIsResetBeforeItsFirstSong) {
  const std::vector<uint8_t> gs_reset = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
  data = song(quarter_notes(1));
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    SEQ_SetDriver(&wmidi_driver);
    exclusive.clear();
    ASSERT_EQ(SEQ_StartSong(data.data(), static_cast<int32_t>(data.size()), 0), 0);
    EXPECT_EQ(std::count(exclusive.begin(), exclusive.end(), gs_reset), 1);
    play(0.2);
    SEQ_EndSong();
  }
}

TEST_F(Sequencer, DamagedFilesAreRefusedOrCutShort) {
  std::vector<uint8_t> bad = song(quarter_notes(1));
  bad[0] = 'X';
  EXPECT_EQ(SEQ_StartSong(bad.data(), static_cast<int32_t>(bad.size()), 0), 2);
  bad = song(quarter_notes(1), 2);
  EXPECT_EQ(SEQ_StartSong(bad.data(), static_cast<int32_t>(bad.size()), 0), 3);
  bad = song(quarter_notes(1), 1, 0);
  EXPECT_EQ(SEQ_StartSong(bad.data(), static_cast<int32_t>(bad.size()), 0), 4);
  bad = song(quarter_notes(1), 1, 2);  // the second chunk is missing
  EXPECT_EQ(SEQ_StartSong(bad.data(), static_cast<int32_t>(bad.size()), 0), 5);
  bad = song(quarter_notes(1));
  bad[13] = 0;  // division 0
  EXPECT_EQ(SEQ_StartSong(bad.data(), static_cast<int32_t>(bad.size()), 0), 2);
  // A track cut in the middle of its notes, looping: it plays what it has and never spins.
  data = song(quarter_notes(3));
  data.resize(data.size() - 9);
  ASSERT_EQ(SEQ_StartSong(data.data(), static_cast<int32_t>(data.size()), 1), 0);
  play(2.0);
  EXPECT_GE(note_on_frames().size(), 2u);
  // A looping song with nothing in it ends instead of holding the frame loop.
  data = song({0x00, 0xFF, 0x2F, 0x00});
  ASSERT_EQ(SEQ_StartSong(data.data(), static_cast<int32_t>(data.size()), 1), 0);
  SEQ_Service();
  EXPECT_EQ(SEQ_IsPlaying(), 0);
}

// The longest rest a file can hold (2^28 - 1 ticks) is counted in measures, beats and ticks; a beat of a
// microsecond at the finest division is still that tempo, with ticks too short to count in time.
TEST_F(Sequencer, ExtremeRestsAndTemposAreMeasured) {
  data = song({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0x00});
  ASSERT_EQ(SEQ_StartSong(data.data(), static_cast<int32_t>(data.size()), 0), 0);
  songposrec length{};
  SEQ_QueryLength(&length);
  EXPECT_EQ(length.measure, 699051);
  EXPECT_EQ(length.beat, 3);
  EXPECT_EQ(length.tick, 63);

  data =
      song({0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x01, 0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00});
  data[12] = 0x7F, data[13] = 0xFF;
  ASSERT_EQ(SEQ_StartSong(data.data(), static_cast<int32_t>(data.size()), 1), 0);
  EXPECT_EQ(SEQ_QueryTempo(), 60000000);
  play(0.1);
  SEQ_QueryLength(&length);
  EXPECT_EQ(length.milliseconds, 0);
}

TEST(Sequencer_Timing, TempoAndDivisionGiveSecondsPerTick) {
  heard.clear();
  midi_device_set_sink(&recorder);
  MUSIC_DeviceRef = &device;
  SEQ_SetDriver(&wmidi_driver);
  const std::vector<uint8_t> data = song(quarter_notes(1));
  ASSERT_EQ(SEQ_StartSong(data.data(), static_cast<int32_t>(data.size()), 0), 0);
  EXPECT_EQ(SEQ_QueryTempo(), 120);
  songposrec length{};
  SEQ_QueryLength(&length);
  EXPECT_EQ(length.milliseconds, 499);  // 96 ticks of 341/65536 seconds
  SEQ_EndSong();
  midi_device_set_sink(nullptr);
}

TEST(MidiDevice, TheSoundFontSynthesizerSoundsANote) {
  ASSERT_EQ(midi_device_count(), 1) << "the General MIDI SoundFont is a dependency of the project";
  ASSERT_EQ(midi_out_open(-1), 0);
  midi_out_short(0x90 | 60 << 8 | 120 << 16);
  std::vector<int16_t> out(2 * 4410, 0);
  midi_device_mix(out.data(), 4410, 44100);
  int32_t loudest = 0;
  for (int16_t sample : out) loudest = std::max<int32_t>(loudest, std::abs(sample));
  EXPECT_GT(loudest, 1000);
  midi_out_short(0x80 | 60 << 8);
  midi_out_close();
}
