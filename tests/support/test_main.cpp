// The main of every test program: no display and no sound card are needed, so SDL gets its dummy drivers
// unless the caller chose others, and tests find the starter data and the program of this build.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("BRAX_STARTER", BRAX_STARTER_FOLDER, 0);
  setenv("BRAX_PROGRAM", BRAX_PROGRAM_FILE, 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#if defined(__SANITIZE_THREAD__)
// The synthesizer library loads SoundFonts with threads that the race checker cannot see into.
extern "C" const char* __tsan_default_suppressions() { return "race:libgomp.so\n"; }
#endif
