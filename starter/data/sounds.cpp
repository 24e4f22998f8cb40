// Sound effects made from a few voices: tones that glide, filtered noise, and envelopes, all in integers
// (the one sine table is rounded once), so that every build makes the same bytes.
#include "starter/data/sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

#include "base/bytes.h"
#include "starter/data/paint.h"

namespace starter {
namespace {

constexpr int32_t rate = 11025;

// One turn in 4096 steps, amplitude 32767.
const std::array<int16_t, 4096>& sine_table() {
  static const auto table = [] {
    std::array<int16_t, 4096> t{};
    for (int32_t i = 0; i < 4096; ++i)
      t[i] = static_cast<int16_t>(std::lround(32767.0 * std::sin(2 * std::numbers::pi * i / 4096)));
    return t;
  }();
  return table;
}

// A sound as signed samples of full scale 32767, written as it is built.
struct Sound {
  std::vector<int32_t> samples;
  explicit Sound(int32_t milliseconds) : samples(static_cast<size_t>(rate) * milliseconds / 1000) {}
  int32_t size() const { return static_cast<int32_t>(samples.size()); }
};

// Envelope: a quick attack of `attack` samples, then a fall to silence by the end; 0..256.
int32_t envelope(int32_t i, int32_t length, int32_t attack) {
  if (i < attack) return i * 256 / attack;
  const int32_t left = length - i;
  return std::clamp(left * 256 / std::max(1, length - attack), 0, 256) *
         std::clamp(left * 256 / std::max(1, length - attack), 0, 256) / 256;
}

// A tone gliding from one frequency to another (Hz), at a level 0..256; `square` adds a hard edge.
void tone(Sound& s, int32_t from_hz, int32_t to_hz, int32_t level, int32_t attack = 40, bool square = false) {
  uint32_t phase = 0;
  const auto& table = sine_table();
  for (int32_t i = 0; i < s.size(); ++i) {
    const int32_t hz = from_hz + (to_hz - from_hz) * i / s.size();
    phase += static_cast<uint32_t>(hz) * 65536u / rate * 4096u;
    int32_t v = table[(phase >> 16) & 4095];
    if (square) v = v > 0 ? 24000 : -24000;
    s.samples[i] += v * level / 256 * envelope(i, s.size(), attack) / 256;
  }
}

// Noise through a one-pole low-pass filter; `smooth` 0 (bright) .. 250 (dull).
void noise(Sound& s, int32_t level, int32_t smooth, int32_t attack = 20, uint32_t seed = 1) {
  int32_t filtered = 0;
  for (int32_t i = 0; i < s.size(); ++i) {
    const int32_t white = static_cast<int32_t>(hash3(i, 0, seed) & 0xFFFF) - 32768;
    filtered = (filtered * smooth + white * (256 - smooth)) / 256;
    s.samples[i] += filtered * level / 256 * envelope(i, s.size(), attack) / 256;
  }
}

int32_t clip(int32_t v) { return std::clamp(v, -32767, 32767); }

std::vector<uint8_t> to_u8(const Sound& s) {
  std::vector<uint8_t> out;
  for (const int32_t v : s.samples) out.push_back(static_cast<uint8_t>((clip(v) >> 8) + 128));
  return out;
}

std::vector<int16_t> to_s16(const Sound& s) {
  std::vector<int16_t> out;
  for (const int32_t v : s.samples) out.push_back(static_cast<int16_t>(clip(v)));
  return out;
}

// One voice of a mixed sound: a tone that glides from one pitch to another, plain or square, or filtered noise.
struct Voice {
  bool noisy = false;
  int32_t from_hz = 0, to_hz = 0;
  int32_t level = 0, attack = 0;
  bool square = false;
  int32_t smooth = 0;
  uint32_t seed = 1;
};

constexpr Voice glide(int32_t from_hz, int32_t to_hz, int32_t level, int32_t attack) {
  return {.from_hz = from_hz, .to_hz = to_hz, .level = level, .attack = attack};
}
constexpr Voice buzz(int32_t from_hz, int32_t to_hz, int32_t level, int32_t attack) {
  return {.from_hz = from_hz, .to_hz = to_hz, .level = level, .attack = attack, .square = true};
}
constexpr Voice hiss(int32_t level, int32_t smooth, int32_t attack, uint32_t seed = 1) {
  return {.noisy = true, .level = level, .attack = attack, .smooth = smooth, .seed = seed};
}

// A sound of `ms` milliseconds made of these voices, added in turn.
Sound mix(int32_t ms, std::initializer_list<Voice> voices) {
  Sound s(ms);
  for (const Voice& v : voices) {
    if (v.noisy)
      noise(s, v.level, v.smooth, v.attack, v.seed);
    else
      tone(s, v.from_hz, v.to_hz, v.level, v.attack, v.square);
  }
  return s;
}

Sound make(int32_t ms, const std::function<void(Sound&)>& voices) {
  Sound s(ms);
  voices(s);
  return s;
}

// A spoken-sounding burst: a buzz whose pitch steps through the syllables.
Sound voice(std::initializer_list<int32_t> syllables) {
  Sound s(static_cast<int32_t>(syllables.size()) * 140);
  int32_t at = 0;
  for (const int32_t hz : syllables) {
    Sound syllable(140);
    tone(syllable, hz, hz * 9 / 10, 150, 200, true);
    tone(syllable, hz * 3, hz * 5 / 2, 60, 200);
    for (int32_t i = 0; i < syllable.size(); ++i) s.samples[at + i] += syllable.samples[i];
    at += syllable.size();
  }
  return s;
}

}  // namespace

std::vector<uint8_t> voc_file(const std::vector<uint8_t>& samples, int32_t sample_rate) {
  ByteWriter out;
  out.bytes("Creative Voice File\x1A", 20);
  out.u16(26), out.u16(0x010A), out.u16(0x1129);
  const auto size = static_cast<uint32_t>(samples.size() + 2);
  out.u8(1), out.u8(size & 0xFF), out.u8(size >> 8 & 0xFF), out.u8(size >> 16 & 0xFF);
  out.u8(static_cast<uint8_t>(256 - 1000000 / sample_rate)), out.u8(0);
  out.bytes(samples.data(), samples.size());
  out.u8(0);
  return std::move(out.data());
}

std::vector<uint8_t> voc16_file(const std::vector<int16_t>& samples, int32_t sample_rate) {
  ByteWriter out;
  out.bytes("Creative Voice File\x1A", 20);
  out.u16(26), out.u16(0x0114), out.u16(0x111F);
  const auto size = static_cast<uint32_t>(samples.size() * 2 + 12);
  out.u8(9), out.u8(size & 0xFF), out.u8(size >> 8 & 0xFF), out.u8(size >> 16 & 0xFF);
  out.u32(static_cast<uint32_t>(sample_rate)), out.u8(16), out.u8(1), out.u16(4), out.u32(0);
  for (const int16_t v : samples) out.s16(v);
  out.u8(0);
  return std::move(out.data());
}

namespace {
std::vector<uint8_t> wav(const void* data, uint32_t bytes, int32_t sample_rate, int32_t bits) {
  ByteWriter out;
  out.bytes("RIFF", 4), out.u32(36 + bytes), out.bytes("WAVEfmt ", 8), out.u32(16);
  out.u16(1), out.u16(1), out.u32(static_cast<uint32_t>(sample_rate));
  out.u32(static_cast<uint32_t>(sample_rate * bits / 8)), out.u16(static_cast<uint16_t>(bits / 8)),
      out.u16(static_cast<uint16_t>(bits));
  out.bytes("data", 4), out.u32(bytes);
  out.bytes(data, bytes);
  return std::move(out.data());
}
}  // namespace

std::vector<uint8_t> wav_file(const std::vector<uint8_t>& samples, int32_t sample_rate) {
  return wav(samples.data(), static_cast<uint32_t>(samples.size()), sample_rate, 8);
}

std::vector<uint8_t> wav16_file(const std::vector<int16_t>& samples, int32_t sample_rate) {
  ByteWriter little;
  for (const int16_t v : samples) little.s16(v);
  return wav(little.data().data(), static_cast<uint32_t>(little.size()), sample_rate, 16);
}

std::vector<ArchiveEntry> sound_files() {
  std::vector<ArchiveEntry> files;
  auto voc = [&](const char* name, const Sound& s) { files.push_back({name, voc_file(to_u8(s), rate)}); };
  auto wav8 = [&](const char* name, const Sound& s) { files.push_back({name, wav_file(to_u8(s), rate)}); };
  auto wav16 = [&](const char* name, const Sound& s) { files.push_back({name, wav16_file(to_s16(s), rate)}); };

  voc("BOOT.VOC", mix(180, {hiss(200, 230, 400)}));
  voc("CLICK.VOC", mix(60, {hiss(240, 60, 4), glide(1800, 1200, 80, 4)}));
  wav16("PISTOL.WAV", mix(320, {hiss(256, 120, 8, 3), glide(220, 90, 160, 8)}));
  voc("RELOAD.VOC", mix(260, {hiss(120, 30, 10, 5), buzz(900, 700, 100, 10)}));
  voc("RICOCHET.VOC", mix(400, {glide(3200, 1400, 140, 10), hiss(60, 100, 10, 7)}));
  wav8("NAILER.WAV", mix(140, {hiss(230, 90, 4, 9), buzz(600, 300, 120, 4)}));
  wav16("HOWLER.WAV", mix(700, {hiss(200, 200, 60, 11), glide(160, 420, 120, 60)}));
  wav16("BLAST.WAV", mix(3200, {hiss(256, 235, 30, 13), glide(70, 30, 200, 30)}));
  voc("ARC.VOC", mix(380, {buzz(1400, 300, 150, 10), hiss(90, 20, 10, 15)}));
  voc("SHARD.VOC", mix(300, {glide(2600, 2000, 110, 10), glide(3900, 3100, 70, 10), hiss(80, 40, 10, 17)}));
  voc("DOORRUN.VOC", mix(900, {hiss(150, 245, 600, 19), buzz(55, 60, 140, 600)}));
  voc("DOORHIT.VOC", mix(350, {hiss(220, 220, 6, 21), glide(90, 50, 200, 6)}));
  voc("SWITCH.VOC", mix(120, {buzz(700, 700, 160, 4), hiss(80, 80, 4, 23)}));
  voc("PICKUP.VOC", mix(300, {glide(880, 880, 120, 20), glide(1320, 1760, 90, 20)}));
  voc("WEAPON.VOC", mix(450, {buzz(330, 660, 140, 20), hiss(70, 40, 20, 25)}));
  voc("DEEP.VOC", mix(900, {hiss(150, 240, 80, 41), glide(110, 80, 90, 80)}));
  voc("SCREAM.VOC", voice({560, 520, 470, 420, 370, 320}));
  voc("HURT.VOC", voice({260, 200}));
  voc("DIE.VOC", voice({240, 190, 140, 100}));
  voc("LAND.VOC", mix(200, {hiss(200, 240, 6, 27), glide(80, 50, 180, 6)}));
  wav8("SPLASH.WAV", mix(600, {hiss(210, 150, 30, 29)}));
  voc("HUM.VOC", make(1000, [](Sound& s) {
        for (int32_t i = 0; i < s.size(); ++i) s.samples[i] = sine_table()[(i * 4096 * 60 / rate) & 4095] / 3;
      }));
  voc("WIND.VOC", make(2000, [](Sound& s) {
        int32_t f = 0;
        for (int32_t i = 0; i < s.size(); ++i) {
          f = (f * 250 + (static_cast<int32_t>(hash3(i, 1, 31) & 0xFFFF) - 32768) * 6) / 256;
          s.samples[i] = f * 3 / 2;
        }
      }));
  voc("SEE.VOC", voice({330, 420}));
  voc("GROWL.VOC", voice({110, 90, 120}));
  wav16("ROAR.WAV", mix(1400, {buzz(90, 60, 200, 200), hiss(120, 200, 200, 33)}));
  voc("SQUISH.VOC", mix(350, {hiss(220, 200, 10, 35), glide(140, 60, 100, 10)}));
  voc("MENU.VOC", mix(70, {buzz(1200, 1200, 150, 4)}));
  // Exactly 12288 bytes: 26 of header, 4 + 2 of block header, the samples and the terminator.
  Sound beep(0);
  beep.samples.resize(12288 - 33);
  tone(beep, 660, 660, 140, 20);
  voc("BEEP.VOC", beep);
  voc("STEAM.VOC", mix(800, {hiss(160, 10, 200, 37)}));
  // Glass breaking: a bright crash, and shards ringing high as they fall.
  voc("GLASS.VOC", make(700, [](Sound& s) {
        noise(s, 220, 30, 4, 43);
        for (int32_t k = 0; k < 5; ++k) {
          Sound ring(240 - k * 30);
          tone(ring, 3100 + k * 530, 2900 + k * 470, 70, 4);
          const int32_t at = k * s.size() / 7;
          for (int32_t i = 0; i < ring.size() && at + i < s.size(); ++i) s.samples[at + i] += ring.samples[i];
        }
      }));
  // A bite: a wet snap of jaws and a low thud.
  voc("BITE.VOC", mix(220, {hiss(230, 120, 2, 45), glide(180, 70, 150, 2)}));
  // Gulps: three swallows, each a low tone that drops.
  voc("DRINK.VOC", make(900, [](Sound& s) {
        for (int32_t k = 0; k < 3; ++k) {
          Sound gulp(220);
          tone(gulp, 340, 150, 160, 30);
          noise(gulp, 40, 200, 30, static_cast<uint32_t>(47 + k));
          const int32_t at = k * 300;
          for (int32_t i = 0; i < gulp.size() && at * rate / 1000 + i < s.size(); ++i)
            s.samples[at * rate / 1000 + i] += gulp.samples[i];
        }
      }));
  // A floorboard creaking under a foot: a rough squeal that bends down and back.
  voc("CREAK.VOC", make(450, [](Sound& s) {
        tone(s, 520, 380, 110, 60, true);
        tone(s, 1040, 820, 50, 60);
        noise(s, 40, 160, 60, 49);
      }));
  // Water let go: a rush of noise that swirls and drains away with a gurgle.
  voc("FLUSH.VOC", make(1800, [](Sound& s) {
        noise(s, 200, 190, 300, 51);
        tone(s, 240, 90, 70, 400);
      }));
  // A quake: a long low rumble, deep noise under a rolling growl.
  voc("QUAKE.VOC", mix(2600, {hiss(240, 248, 500, 53), buzz(45, 32, 110, 700), glide(60, 40, 90, 700)}));
  voc("DRIP.VOC", mix(150, {glide(1800, 900, 150, 4)}));
  const Sound chime = mix(500, {glide(1320, 1320, 120, 10), glide(1980, 1980, 60, 10)});
  files.push_back({"CHIME16.VOC", voc16_file(to_s16(chime), rate)});
  // The skill voices: short and never looped.
  voc("SKILL1.VOC", voice({300, 360}));
  voc("SKILL2.VOC", voice({280, 330, 280}));
  voc("SKILL3.VOC", voice({240, 200, 260}));
  voc("SKILL4.VOC", voice({180, 150, 120}));
  voc("TAUNT.VOC", voice({350, 280, 420, 300}));
  // Brax's quip as he cracks his knuckles, and the lines spoken over the films.
  voc("QUIP.VOC", voice({300, 250, 330}));
  const std::initializer_list<int32_t> film_lines[5] = {
      {220, 260, 240, 200, 230}, {250, 290, 270}, {200, 240, 280, 250, 210, 190}, {260, 230, 250, 220}, {240, 210}};
  for (int32_t n = 0; n < 5; ++n) {
    char name[13];
    std::snprintf(name, sizeof name, "VOICE%d.VOC", n + 1);
    voc(name, voice(film_lines[n]));
  }
  return files;
}

}  // namespace starter

namespace starter {

std::vector<uint8_t> taunt_file() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> lumps;
  lumps.push_back({"RTSSTART", voc_file(to_u8(Sound(50)), rate)});
  const std::initializer_list<int32_t> lines[10] = {
      {300, 360, 420}, {420, 300},      {260, 260, 330}, {380, 320, 260, 200}, {240, 360},
      {330, 440, 330}, {200, 240, 280}, {460, 400, 340}, {280, 210},           {350, 350, 280, 420}};
  for (int32_t n = 0; n < 10; ++n) {
    const Sound s = voice(lines[n]);
    char name[9];
    std::snprintf(name, sizeof name, "TAUNT%02d", n + 1);
    lumps.push_back({name, n % 2 ? wav_file(to_u8(s), rate) : voc_file(to_u8(s), rate)});
  }
  ByteWriter out;
  out.bytes("IWAD", 4);
  out.s32(static_cast<int32_t>(lumps.size()));
  size_t directory = 12;
  for (const auto& lump : lumps) directory += lump.second.size();
  out.s32(static_cast<int32_t>(directory));
  for (const auto& lump : lumps) out.bytes(lump.second.data(), lump.second.size());
  int32_t position = 12;
  for (const auto& [name, bytes] : lumps) {
    out.s32(position);
    out.s32(static_cast<int32_t>(bytes.size()));
    out.text(name, 8);
    position += static_cast<int32_t>(bytes.size());
  }
  return std::move(out.data());
}

}  // namespace starter
