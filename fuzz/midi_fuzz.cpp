// The sequencer on arbitrary song files: a song is refused or played for a while, looped, sought and ended,
// without reading past the file or hanging. Events go to a sink that only counts them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/sequencer.h"
#include "audio/wmidi.h"
#include "os/clock.h"
#include "os/midi_device.h"

namespace {

int64_t events = 0;

const MidiSink counting_sink = {nullptr, [](void*, uint32_t) { ++events; },
                                [](void*, const uint8_t*, int32_t) { ++events; },
                                [](void*, int16_t*, int32_t, int32_t) {}};

const int32_t device = 0;
const int32_t reverb = 0;

// The device's rests after a reset pass in virtual time.
uint64_t virtual_us = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  os_set_clock_source({[] { return virtual_us; }, [](int ms) { virtual_us += static_cast<uint64_t>(ms) * 1000; }});
  midi_device_set_sink(&counting_sink);
  MUSIC_DeviceRef = &device;
  MUSIC_ReverbRef = &reverb;
  SEQ_SetDriver(&wmidi_driver);
  SEQ_SetSongLevel(255);
  return 0;
}

namespace {

// Plays `pieces` pieces of 512 frames at 44100 Hz, servicing the song as a frame loop would.
void play(int pieces) {
  std::vector<int16_t> out(1024);
  for (int k = 0; k < pieces && SEQ_IsPlaying(); ++k) {
    SEQ_Service();
    midi_device_mix(out.data(), 512, 44100);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::vector<uint8_t> song(data + 1, data + size);
  if (SEQ_StartSong(song.data(), static_cast<int32_t>(song.size()), data[0] & 1) == 0) {
    play(200);
    songposrec position{};
    SEQ_QueryLength(&position);
    SEQ_SeekTime(data[0] * 40);
    play(50);
    SEQ_SeekMeasure(data[0] & 7, 1, 0);
    play(50);
    SEQ_EndSong();
  }
  return 0;
}
