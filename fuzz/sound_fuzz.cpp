// The mixer on arbitrary sound files: the first byte picks VOC or WAV, plain or looped, and the voice is
// mixed until it ends or for a few seconds; a file is played, cut short or refused, never read past its end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "audio/fx.h"
#include "audio/sdl_output.h"
#include "audio/voice_mixer.h"

namespace {

constexpr int max_blocks = 400;  // about nine seconds at 11025 Hz

int32_t held = 0;

}  // namespace

// The output goes to SDL's silent driver, held off while the process runs, so that the blocks are pulled
// here alone; it is let go at the end, so that the audio thread can stop. The mixer starts here, once every
// file's own start-up has run, and a mixer that will not start ends the run rather than fuzz nothing.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (FX_Startup(8, 8, 2, 16, 11025) != FX_Ok) {
    std::fprintf(stderr, "the mixer will not start: %s", FX_ErrorText(FX_Error));
    std::exit(1);
  }
  held = SDLOUT_BeginCritical();
  std::atexit([] { SDLOUT_EndCritical(held); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t choice = data[0];
  const int32_t pitch = static_cast<int8_t>(data[1]) * 16;
  // The file is copied, so that a read past its end is a read past the buffer.
  const std::vector<uint8_t> file(data + 2, data + size);
  const auto length = static_cast<uint32_t>(file.size());
  const bool wav = (choice & 1) != 0;
  int32_t handle = 0;
  if (choice & 2) {
    const int32_t loop_start = choice >> 2;
    const int32_t loop_end = loop_start + static_cast<int32_t>(data[1]);
    handle = wav ? FX_StartLoopedWav(file.data(), length, loop_start, loop_end, pitch, 255, 255, 255, 1, 1)
                 : FX_StartLoopedVoc(file.data(), length, loop_start, loop_end, pitch, 255, 255, 255, 1, 1);
  } else {
    handle = wav ? FX_StartWav3D(file.data(), length, pitch, choice >> 3, data[1], 1, 1)
                 : FX_StartVoc(file.data(), length, pitch, 255, 128, 255, 1, 1);
  }
  for (int block = 0; handle > 0 && block < max_blocks && FX_HandleActive(handle); ++block) TS_MixNextBlock();
  FX_StopAll();
  return 0;
}
