// The program's entry: the game shell takes it from here.
#include "game/shell/startup.h"

int main(int argc, char** argv) { return brax_main(argc, argv); }

#if defined(__SANITIZE_THREAD__)
// The synthesizer library loads SoundFonts with threads that the race checker cannot see into.
extern "C" const char* __tsan_default_suppressions() { return "race:libgomp.so\n"; }
#endif
