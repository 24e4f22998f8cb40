// The main of every test program: no display and no sound card are needed, so SDL gets its dummy drivers
// unless the caller chose others, and tests find the starter data and the program of this build, and the folder
// where it keeps the demos it records for other builds to play back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

pid_t test_process = 0;

// Code under test that ends the process in the middle of a test (the program's fatal exit outside
// `exit_status_of`, say) would leave the status it exits with, often 0, and the test would pass unseen.
void refuse_exit_inside_a_test() {
  if (getpid() != test_process) return;  // a child of a test ends as it likes
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test == nullptr) return;
  std::fprintf(stderr, "\n%s.%s ended the test program before it finished\n", test->test_suite_name(), test->name());
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  test_process = getpid();
  std::atexit(refuse_exit_inside_a_test);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("BRAX_STARTER", BRAX_STARTER_FOLDER, 0);
  setenv("BRAX_PROGRAM", BRAX_PROGRAM_FILE, 0);
  setenv("BRAX_REPLAYS", BRAX_REPLAY_FOLDER, 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#if defined(__SANITIZE_THREAD__)
// The synthesizer library loads SoundFonts with threads that the race checker cannot see into.
extern "C" const char* __tsan_default_suppressions() { return "race:libgomp.so\n"; }
#endif
