// What the shipped program really puts out, captured by SDL's disk audio output: the level's song, the
// first level's wind emitter placed at the player's right, and the player's shots. The disk output paces
// itself, so a loaded machine makes the capture slower to come but not different: the song is timed by the
// frames it renders, and the windows judged here lie at fixed distances in the capture from the moment the
// level was entered. Built with the race checker, the program reports no race while it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "running_program.h"
#include "support/test_folder.h"
#include "support/virtual_display.h"

namespace {

constexpr int32_t rate = 44100;
constexpr int32_t frame_bytes = 4;  // 16-bit stereo
constexpr double level_song_bpm = 132;

struct Capture {
  std::vector<int16_t> left, right;              // from two seconds after the level was entered, for four seconds
  std::vector<int16_t> shots_left, shots_right;  // the two seconds after that, while the player fires
  std::string output;
};

std::uintmax_t size_of(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : size;
}

void split(const std::string& bytes, std::uintmax_t from, std::uintmax_t to, std::vector<int16_t>& left,
           std::vector<int16_t>& right) {
  std::vector<int16_t> samples((to - from) / 2);
  std::memcpy(samples.data(), bytes.data() + from, to - from);
  for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
    left.push_back(samples[i]);
    right.push_back(samples[i + 1]);
  }
}

bool wait_for_size(const std::string& path, std::uintmax_t size) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(50);
  while (size_of(path) < size && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return size_of(path) >= size;
}

// Runs the first level with these sound settings until the capture holds the four seconds judged, then
// fires the pistol for two seconds more.
Capture capture_first_level(const std::string& sound_settings) {
  Capture capture;
  VirtualDisplay display;
  EXPECT_TRUE(display.accepts_clients());
  TestFolder folder;
  folder.write("brax3d.cfg", "[Screen Setup]\nFullscreen = 0\nScreenWidth = 640\nScreenHeight = 480\n[Sound Setup]\n" +
                                 sound_settings);
  const std::string raw = (folder.path() / "out.raw").string();
  RunningProgram program(display, folder.path().string(), "/v1 /l1",
                         "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw + "' SDL_DISKAUDIODELAY=52");
  EXPECT_TRUE(program.prints("filename=E1L1.MAP", 40)) << program.output();
  const std::uintmax_t entered = size_of(raw) / frame_bytes * frame_bytes;
  const std::uintmax_t from = entered + 2 * rate * frame_bytes, to = from + 4 * rate * frame_bytes;
  EXPECT_TRUE(wait_for_size(raw, to)) << "the capture stopped early\n" << program.output();
  display.xdotool("search --sync --name 'Brax Tovar 3D' windowfocus --sync");
  const std::uintmax_t firing = size_of(raw) / frame_bytes * frame_bytes, fired = firing + 2 * rate * frame_bytes;
  for (int shot = 0; shot < 4 && size_of(raw) < fired; ++shot) {
    display.xdotool("keydown Control_L");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    display.xdotool("keyup Control_L");
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  EXPECT_TRUE(wait_for_size(raw, fired)) << "the capture stopped early\n" << program.output();
  const std::string bytes = read_text(raw);
  capture.output = program.output();
  if (bytes.size() < fired) return capture;
  split(bytes, from, to, capture.left, capture.right);
  split(bytes, firing, fired, capture.shots_left, capture.shots_right);
  return capture;
}

double rms(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (const int16_t s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// How strongly the onsets of the sound repeat after `lag` frames: the mean product of the rises of its
// loudness, in windows of 256 frames, a window apart and the best of the neighbouring windows.
class Onsets {
 public:
  explicit Onsets(const Capture& c) {
    constexpr std::size_t window = 256;
    double last = 0;
    for (std::size_t start = 0; start + window <= c.left.size(); start += window) {
      double sum = 0;
      for (std::size_t i = start; i < start + window; ++i) {
        const double mono = static_cast<double>(c.left[i]) + c.right[i];
        sum += mono * mono;
      }
      const double loudness = std::sqrt(sum / window);
      rises_.push_back(std::max(0.0, loudness - last));
      last = loudness;
    }
  }
  double repeat_after(double frames) const {
    const auto lag = static_cast<std::ptrdiff_t>(std::lround(frames / 256));
    double best = 0;
    for (std::ptrdiff_t l = lag - 1; l <= lag + 1; ++l) {
      double sum = 0;
      const auto n = static_cast<std::ptrdiff_t>(rises_.size()) - l;
      for (std::ptrdiff_t i = 0; i < n; ++i) sum += rises_[i] * rises_[i + l];
      if (n > 0) best = std::max(best, sum / static_cast<double>(n));
    }
    return best;
  }

 private:
  std::vector<double> rises_;
};

}  // namespace

TEST(SoundCapture, TheLevelsSongIsHeardOnItsBeat) {
  ASSERT_TRUE(virtual_display_tools_present()) << "the setup installs Xvfb and xdotool";
  const Capture song = capture_first_level("SoundToggle = 0\n");
  ASSERT_FALSE(song.left.empty());
  EXPECT_GT(rms(song.left), 1000);
  EXPECT_GT(rms(song.right), 1000);
  // Notes start on the song's eighths: a beat later the onsets come again, three quarters or five quarters
  // of a beat later they do not.
  const Onsets onsets(song);
  const double beat = rate * 60 / level_song_bpm;
  const double on_beat = onsets.repeat_after(beat);
  EXPECT_GT(on_beat, 1.2 * onsets.repeat_after(0.75 * beat));
  EXPECT_GT(on_beat, 1.2 * onsets.repeat_after(1.25 * beat));
  EXPECT_EQ(song.output.find("ThreadSanitizer"), std::string::npos) << song.output;
}

// Without an effects device nobody else opens the sound device: the music opens it itself.
TEST(SoundCapture, TheSongIsHeardWithoutAnEffectsDevice) {
  ASSERT_TRUE(virtual_display_tools_present()) << "the setup installs Xvfb and xdotool";
  const Capture song = capture_first_level("FXDevice = 13\n");
  ASSERT_FALSE(song.left.empty());
  EXPECT_GT(rms(song.left), 1000);
  EXPECT_GT(rms(song.right), 1000);
  const Onsets onsets(song);
  const double beat = rate * 60 / level_song_bpm;
  EXPECT_GT(onsets.repeat_after(beat), 1.2 * onsets.repeat_after(0.75 * beat));
}

TEST(SoundCapture, TheWindAtThePlayersRightIsHeardOnTheRight) {
  ASSERT_TRUE(virtual_display_tools_present()) << "the setup installs Xvfb and xdotool";
  const Capture wind = capture_first_level("MusicToggle = 0\n");
  ASSERT_FALSE(wind.left.empty());
  EXPECT_GT(rms(wind.right), 500);
  EXPECT_LT(rms(wind.left), rms(wind.right) / 8);
  // The player's own shots sound in the middle, on both sides alike, and louder than the wind.
  EXPECT_GT(rms(wind.shots_left), 2 * rms(wind.left) + 300);
  EXPECT_GT(rms(wind.shots_right), rms(wind.right));
  EXPECT_EQ(wind.output.find("ThreadSanitizer"), std::string::npos) << wind.output;
}
