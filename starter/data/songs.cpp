// A small composer: each song is a chord progression in a key, with a bass line, held chords, a melody
// drawn from the chord's notes and a drum pattern, at 96 ticks to the quarter note. A song's seed picks
// its melody, so every song differs while the same build makes the same bytes.
#include "starter/data/songs.h"

#include <algorithm>
#include <array>

#include "starter/builders/big_endian.h"
#include "starter/data/paint.h"

namespace starter {
namespace {

// Builds each song as a format 1 Standard MIDI File in memory. song_files hands one Style per song
// to compose, which fills five Track lists with events at absolute ticks, not in time order.
// track_chunk then sorts each list, turns ticks into delta times and wraps the bytes as a chunk,
// and compose joins the chunks behind the header.
constexpr int32_t division = 96;
constexpr int32_t bar = division * 4;

struct Event {
  int32_t tick;
  int32_t order;  // note-offs before note-ons at one tick
  std::vector<uint8_t> bytes;
};

struct Track {
  std::vector<Event> events;
  void add(int32_t tick, std::vector<uint8_t> bytes, int32_t order = 1) {
    events.push_back({tick, order, std::move(bytes)});
  }
  // Appends the note-off right behind its note-on, leaving the sorting to track_chunk. The length
  // must be above zero, or the off would sort ahead of its own on and the note would hang. Nothing
  // is masked: channel must be 0..15, pitch and velocity 0..127.
  void note(int32_t channel, int32_t tick, int32_t length, int32_t pitch, int32_t velocity) {
    add(tick, {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(pitch), static_cast<uint8_t>(velocity)});
    add(tick + length, {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(pitch), 0}, 0);
  }
  void controller(int32_t channel, int32_t tick, int32_t number, int32_t value) {
    add(tick, {static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(number), static_cast<uint8_t>(value)});
  }
};

// Splits the value into 7-bit groups, lowest first, then writes them in reverse with the top bit
// set on all but the last. One bar, 384, gives groups 0 and 3, so the bytes 0x83 0x00. Zero still
// writes one byte.
void put_variable(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t bytes[5];
  int32_t n = 0;
  do {
    bytes[n++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (n > 0) {
    --n;
    out.push_back(static_cast<uint8_t>(bytes[n] | (n > 0 ? 0x80 : 0)));
  }
}

std::vector<uint8_t> track_chunk(Track track, int32_t end) {
  // Stable, because at tick 0 the program change and controllers share order 1 with the first
  // notes and must stay ahead of them, as added.
  std::stable_sort(track.events.begin(), track.events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<uint8_t> data;
  int32_t now = 0;
  for (const Event& e : track.events) {
    put_variable(data, static_cast<uint32_t>(e.tick - now));
    data.insert(data.end(), e.bytes.begin(), e.bytes.end());
    now = e.tick;
  }
  // A long lead note on the last eighth stops 40 ticks past the end; the difference is then held
  // at 0 instead of wrapping to a huge delta.
  put_variable(data, static_cast<uint32_t>(std::max(0, end - now)));
  data.insert(data.end(), {0xFF, 0x2F, 0x00});
  std::vector<uint8_t> chunk{'M', 'T', 'r', 'k'};
  put32be(chunk, static_cast<uint32_t>(data.size()));
  chunk.insert(chunk.end(), data.begin(), data.end());
  return chunk;
}

void tempo(Track& t, int32_t tick, int32_t bpm) {
  // Microseconds per quarter note, sent as three bytes: 96 bpm gives 625000, or 09 89 68 in hex.
  // Below 4 bpm it would not fit.
  const uint32_t us = 60000000u / static_cast<uint32_t>(bpm);
  t.add(tick,
        {0xFF, 0x51, 0x03, static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us)});
}

struct Style {
  int32_t root;                   // MIDI note of the key
  std::array<int32_t, 4> chords;  // scale degrees (semitones above the root) of the four chords
  bool minor;
  int32_t bpm;
  int32_t lead, pad, bass;  // programs
  uint32_t seed;
  bool loop_marks = false;  // the loop controllers, and a tempo change halfway
};

std::vector<uint8_t> compose(const Style& style) {
  constexpr int32_t bars = 16;
  const int32_t end = bars * bar;
  Track conductor, lead, pad, bass, drums;
  conductor.add(0, {0xFF, 0x58, 0x04, 4, 2, 24, 8});
  tempo(conductor, 0, style.bpm);
  if (style.loop_marks) tempo(conductor, 8 * bar, style.bpm + 12);
  struct Part {
    Track* track;
    int32_t channel, program, volume;
  };
  const Part parts[] = {
      {&lead, 0, style.lead, 100}, {&pad, 1, style.pad, 80}, {&bass, 2, style.bass, 110}, {&drums, 9, 0, 100}};
  for (const Part& part : parts) {
    if (style.loop_marks) part.track->controller(part.channel, 0, 110, 127);
    part.track->add(0, {static_cast<uint8_t>(0xC0 | part.channel), static_cast<uint8_t>(part.program)});
    part.track->controller(part.channel, 0, 7, part.volume);
    // Pan by channel: 0 gives 44, 1 gives 64, 2 gives 84, and 9 gives 64 + 160 % 64 = 96.
    part.track->controller(part.channel, 0, 10, 64 + (part.channel - 1) * 20 % 64);
    if (style.loop_marks) {
      part.track->controller(part.channel, bar, 118, 0);
      part.track->controller(part.channel, end - 1, 119, 127);
    }
  }
  const int32_t third = style.minor ? 3 : 4;
  for (int32_t b = 0; b < bars; ++b) {
    const int32_t chord_root = style.root + style.chords[b % 4];
    const int32_t start = b * bar;
    const int32_t notes[3] = {chord_root, chord_root + third, chord_root + 7};
    for (const int32_t n : notes) pad.note(1, start, bar - 8, n, 60);
    for (int32_t q = 0; q < 8; ++q)
      bass.note(2, start + q * division / 2, division / 2 - 6, chord_root - 24 + (q % 4 == 3 ? 7 : 0), 90);
    for (int32_t e = 0; e < 8; ++e) {
      // Hashing the bar itself, not its place in the progression, lets the melody change while the
      // chords repeat every four bars.
      const uint32_t h = hash3(b, e, style.seed);
      if (h % 5 == 0) continue;  // a rest
      const int32_t pick = static_cast<int32_t>(h >> 8) % 5;
      // Picks 3 and 4 are the root and third one octave further up: with notes 52, 55 and 59, pick
      // 2 gives 71 and pick 3 gives 76.
      const int32_t pitch = pick < 3 ? notes[pick] + 12 : notes[pick - 3] + 24;
      lead.note(0, start + e * division / 2, (h >> 20) % 2 ? division / 2 - 4 : division - 8, pitch,
                84 + static_cast<int32_t>(h >> 27));
    }
    for (int32_t s = 0; s < 16; ++s) {
      const int32_t t = start + s * division / 4;
      if (s % 8 == 0) drums.note(9, t, 20, 36, 110);            // bass drum
      if (s % 8 == 4) drums.note(9, t, 20, 38, 100);            // snare
      if (s % 2 == 0) drums.note(9, t, 10, 42, 70);             // closed hat
      if (s == 14 && b % 4 == 3) drums.note(9, t, 20, 49, 90);  // crash before the turn
    }
  }
  // The track count 5 must match the list below, and division must stay under 256 to fit its one
  // byte.
  std::vector<uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 5, 0, division};
  for (const Track* t : {&conductor, &lead, &pad, &bass, &drums}) {
    const auto chunk = track_chunk(*t, end);
    file.insert(file.end(), chunk.begin(), chunk.end());
  }
  return file;
}

}  // namespace

// Only the title song sets loop_marks, so it alone gets the loop controllers and the step from 96
// to 108 bpm.
std::vector<ArchiveEntry> song_files() {
  // Programs of the general instrument set: 81 square lead, 30 distortion guitar, 89 warm pad, 39 synth bass...
  return {
      {"BRXTITLE.MID", compose({52, {0, 8, 3, 10}, true, 96, 81, 89, 39, 1, true})},
      {"BRXMENU.MID", compose({57, {0, 5, 7, 5}, true, 84, 11, 89, 33, 2})},
      {"BRXE1L1.MID", compose({45, {0, 3, 10, 7}, true, 132, 30, 50, 34, 3})},
      {"BRXE1L2.MID", compose({50, {0, 10, 8, 7}, true, 120, 81, 89, 39, 4})},
      {"BRXE1L3.MID", compose({48, {0, 8, 10, 7}, true, 140, 30, 49, 34, 5})},
      {"BRXE2L1.MID", compose({43, {0, 5, 3, 7}, true, 112, 62, 90, 38, 6})},
      {"BRXE3L1.MID", compose({47, {0, 7, 5, 0}, false, 126, 80, 88, 39, 7})},
      {"BRXE4L1.MID", compose({41, {0, 3, 5, 8}, true, 104, 91, 95, 38, 8})},
      {"BRXARENA.MID", compose({53, {0, 10, 5, 3}, true, 150, 29, 49, 34, 9})},
  };
}

}  // namespace starter
