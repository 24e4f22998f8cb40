// Sound effects placed in the world. The end-of-voice callback may run on the audio thread: it only lowers
// the sound's lock byte and notes the ended sound; the main thread does the instance bookkeeping of noted
// ends whenever it enters this layer, with the audio thread held off.
#include "game/sound/sound_layer.h"
#include "game/content/effector_kinds.h"
#include "game/content/quotes.h"
#include "game/content/sector_kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "audio/fx.h"
#include "audio/sdl_output.h"
#include "base/fatal.h"
#include "base/util.h"
#include "engine/files/cache.h"
#include "engine/files/group_files.h"
#include "engine/world/rays.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/content/kinds.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/settings.h"
#include "game/players/view_state.h"
#include "game/script/tables.h"
#include "game/sound/taunts.h"
#include "transport/player_list.h"

uint8_t lowsoundmode;

std::array<soundslotrec, max_sounds> soundslot;
std::array<std::array<soundinstrec, max_sound_instances>, max_sounds> soundinst;
int32_t ambientcount;

namespace {

constexpr int32_t sight_lift = 6144;
constexpr int32_t near_cap = 6144;
constexpr int32_t cut_off = 31444;
constexpr int32_t mixer_distance_floor = 6720;
constexpr int32_t beyond_hearing = 1 << 30;  // silent to the mixer, with room left for the sound's adjustment
constexpr int32_t underwater_pitch = -768;
constexpr int32_t low_sound_drop = -1024;
constexpr uint8_t pin = lock_pinned;

// Sounds that sound close however far they are: capped in distance and lowered further under water.
bool is_near_sound(int32_t sound) {
  return sound == sound::explosion || sound == sound::blast || sound == sound::big_explosion;
}

// Sounds whose voices ended and whose records are still to be removed. Written by the end callback (on the
// audio thread under the audio lock, or on the main thread), drained by the main thread under the same lock.
std::array<int32_t, 1024> ended;
int32_t ended_count = 0;

struct listener {
  int32_t x, y, z;
  int16_t sector;
  int32_t angle;
};

listener viewed_player_listener() {
  const playerrec& p = players[viewedplayer];
  return {p.preveyex, p.preveyey, p.preveyez, p.sector, p.angle + p.sideglance};
}

listener pan_listener() {
  if (viewcamera >= 0 && sprite_in_use(viewcamera)) {
    const spriterec& camera = sprites[viewcamera];
    return {camera.x, camera.y, camera.z, camera.sector, camera.angle};
  }
  return viewed_player_listener();
}

bool is_own_player_sprite(int16_t sprite) {
  return valid_sprite(sprite) && sprites[sprite].tile == tile::player && sprites[sprite].vely == viewedplayer;
}

bool is_emitter(int16_t sprite) {
  return valid_sprite(sprite) && sprites[sprite].tile == control_tile::sector_sound &&
         sprites[sprite].lotag < sector_sound_tag::first_silent;
}

bool listener_under_water(const listener& l) {
  return valid_sector(l.sector) && sectors[l.sector].lotag == sector_kind::under_water;
}

// The lock byte counts the voices that use the block. The audio thread lowers it from the end callback, so
// the main thread changes it with that thread held off.
void lower_hold(int32_t sound) {
  AudioCritical critical;
  uint8_t& hold = soundslot[sound].hold;
  if (lock_read(hold) >= pin) lock_release_one(hold);
}

// One user more; false when the byte can count no further.
bool raise_hold(int32_t sound) {
  AudioCritical critical;
  uint8_t& hold = soundslot[sound].hold;
  const uint8_t now = lock_read(hold);
  if (now == lock_permanent) return false;
  lock_write(hold, now < pin ? pin : static_cast<uint8_t>(now + 1));
  return true;
}

// The records of one ended voice: the newest goes, unless an ambient emitter's record is found first.
void remove_instance(int32_t sound) {
  soundslotrec& slot = soundslot[sound];
  if (slot.instances <= 0) return;
  auto& records = soundinst[sound];
  if (!(sound_kind[sound] & sound_flag::full_volume)) {
    for (int32_t i = 0; i < slot.instances; ++i) {
      const int16_t source = records[i].sprite;
      if (!is_emitter(source) || !sprite_in_use(source) || !valid_sector(sprites[source].sector)) continue;
      if (sectors[sprites[source].sector].lotag > sector_kind::under_water) continue;
      actors[source].work[0] = 0;
      if (i != slot.instances - 1) records[i] = records[slot.instances - 1];
      break;
    }
  }
  --slot.instances;
  records[slot.instances].sprite = -1;
}

void drain_ended() {
  AudioCritical critical;
  for (int32_t i = 0; i < ended_count; ++i) remove_instance(ended[i]);
  ended_count = 0;
}

int32_t random_pitch(int32_t sound) {
  const int32_t a = sound_pitch_start[sound];
  const int32_t b = sound_pitch_end[sound];
  if (a == b) return a;
  return std::min(a, b) + std::rand() % std::abs(a - b);
}

int32_t distance_to(const listener& l, int32_t x, int32_t y, int32_t z) {
  return ApproxDistance3D(l.x - x, l.y - y, (l.z - z) >> 4);
}

// An ambient emitter sounds as far as its radius says: distance x 16384 / (radius + 1). A negative radius
// leaves the distance as it is, and a small one makes the emitter fainter, never louder, however far it is.
int32_t emitter_distance(int32_t sound, int16_t source, int32_t distance) {
  if (source < 0 || (sound_kind[sound] & sound_flag::full_volume) || !is_emitter(source)) return distance;
  const spriterec& emitter = sprites[source];
  if (!valid_sector(emitter.sector) ||
      (sectors[emitter.sector].lotag & sector_kind::low_byte) >= sector_kind::first_operable)
    return distance;
  if (emitter.hitag < 0) return distance;
  const int64_t scaled = (int64_t{distance} << 14) / (emitter.hitag + 1);
  return static_cast<int32_t>(std::min<int64_t>(scaled, beyond_hearing));
}

// A sound heard through something solid sounds a little farther. A point without a source sprite, or one in
// no sector, is never occluded.
int32_t occluded(const listener& l, int16_t source, int32_t x, int32_t y, int32_t z, int32_t distance) {
  if (distance == 0 || !valid_sprite(source) || sprites[source].tile == control_tile::sector_sound) return distance;
  const int16_t source_sector = sprites[source].sector;
  if (!valid_sector(l.sector) || !valid_sector(source_sector)) return distance;
  if (!lineofsight(l.x, l.y, l.z - sight_lift, l.sector, x, y, z - sight_lift, source_sector))
    distance += distance >> 5;
  return distance;
}

int32_t direction_to(const listener& l, int32_t x, int32_t y) {
  return (l.angle + 2048 - vectorangle(l.x - x, l.y - y)) & 2047;
}

bool from_emitter(int16_t source) { return valid_sprite(source) && sprites[source].tile == control_tile::sector_sound; }

// How far a source sounds to the listener: an emitter by its radius, then the sound's own adjustment and a
// wall in between, and the near sounds never farther than their cap. `at_listener` starts from nothing.
int32_t heard_distance(const listener& l, int32_t sound, int16_t source, int32_t x, int32_t y, int32_t z,
                       bool at_listener) {
  int32_t distance = at_listener ? 0 : emitter_distance(sound, source, distance_to(l, x, y, z));
  distance = std::max(distance + sound_volume[sound], 0);
  distance = occluded(l, source, x, y, z, distance);
  return is_near_sound(sound) ? std::min(distance, near_cap) : distance;
}

// Too far to be heard; emitters and the near sounds always are.
bool out_of_hearing(int32_t sound, int16_t source, int32_t distance) {
  return !is_near_sound(sound) && distance > cut_off && !from_emitter(source);
}

// Under water the listener hears most sounds at one low pitch; the near sounds drop from their own.
int32_t pitch_heard(const listener& l, int32_t sound, int32_t pitch) {
  if (!listener_under_water(l)) return pitch;
  if (is_near_sound(sound)) return pitch + low_sound_drop;
  return (sound_kind[sound] & sound_flag::speech) ? pitch : underwater_pitch;
}

// The distance the mixer is told: full-volume sounds sound at the listener, and nothing comes nearer than
// the floor.
int32_t mixer_distance(int32_t sound, int32_t distance) {
  if (sound_kind[sound] & sound_flag::full_volume) distance = 0;
  return std::max(distance, mixer_distance_floor) >> 6;
}

bool is_voc(int32_t sound) { return soundslot[sound].cached && soundslot[sound].cached[0] == 0x43; }

// The loop of a looped sound: from the value at byte 20 of its file to that plus the file's length.
int32_t loop_start_of(int32_t sound) {
  const uint8_t* data = soundslot[sound].cached;
  return sound_bytes[sound] > 21 ? data[20] | data[21] << 8 : 0;
}

bool acquire_data(int32_t sound) {
  if (!soundslot[sound].cached) return fetchsound(sound) == 1;
  return raise_hold(sound);
}

int32_t start_looped(int32_t sound, int32_t pitch, int32_t volume, int32_t left, int32_t right) {
  const uint8_t* data = soundslot[sound].cached;
  const auto length = static_cast<uint32_t>(sound_bytes[sound]);
  const int32_t start = loop_start_of(sound);
  const int32_t end = start + sound_bytes[sound];
  return is_voc(sound) ? FX_StartLoopedVoc(data, length, start, end, pitch, volume, left, right, sound_priority[sound],
                                           static_cast<uint32_t>(sound))
                       : FX_StartLoopedWav(data, length, start, end, pitch, volume, left, right, sound_priority[sound],
                                           static_cast<uint32_t>(sound));
}

int32_t start_placed(int32_t sound, int32_t pitch, int32_t angle, int32_t distance) {
  const uint8_t* data = soundslot[sound].cached;
  const auto length = static_cast<uint32_t>(sound_bytes[sound]);
  return is_voc(sound)
             ? FX_StartVoc3D(data, length, pitch, angle, distance, sound_priority[sound], static_cast<uint32_t>(sound))
             : FX_StartWav3D(data, length, pitch, angle, distance, sound_priority[sound], static_cast<uint32_t>(sound));
}

bool speech_playing() {
  for (int32_t n = 0; n < max_sounds; ++n)
    if ((sound_kind[n] & sound_flag::speech) && soundslot[n].instances > 0) return true;
  return false;
}

// The refusals of a positional start that look at nothing but settings, the player and the mixer.
bool may_start(int32_t sound, int16_t source) {
  if (!valid_sound(sound) || !sound_effects_on()) return false;
  if ((sound_kind[sound] & sound_flag::adult) && Out) return false;
  if (soundslot[sound].instances >= max_sound_instances || !FX_CanTakeVoice(sound_priority[sound])) return false;
  const playerrec& local = local_player();
  if ((local.exittimer >= 1 && local.exittimer <= 78) || (local.mode & player_mode::menu)) return false;
  if (sound_kind[sound] & sound_flag::speech) {
    if (!VoiceToggle) return false;
    if (gameplayers > 1 && valid_sprite(source) && sprites[source].tile == tile::player &&
        sprites[source].vely != viewedplayer && !OpponentSoundToggle)
      return false;
    if (speech_playing()) return false;
  }
  return true;
}

// Stops the sound's newest instance, or the first that the sprite started.
void stop_sound(int32_t sound) {
  if (!valid_sound(sound)) return;
  int32_t voice;
  {
    AudioCritical critical;
    const soundslotrec& slot = soundslot[sound];
    if (slot.instances <= 0) return;
    voice = soundinst[sound][slot.instances - 1].fxvoice;
  }
  FX_StopHandle(voice);
  drain_ended();
}

void stop_sprite_sound(int32_t sound, int16_t sprite) {
  if (!valid_sound(sound)) return;
  int32_t voice = 0;
  {
    AudioCritical critical;
    const soundslotrec& slot = soundslot[sound];
    for (int32_t i = 0; i < slot.instances && !voice; ++i)
      if (soundinst[sound][i].sprite == sprite) voice = soundinst[sound][i].fxvoice;
  }
  if (voice) FX_StopHandle(voice);
  drain_ended();
}

// A sound that plays already makes way for a new start of it, unless it comes from an emitter: its newest
// instance stops when the oldest is the same source's, when two or more play, or when a dying enemy calls.
void make_way(int32_t sound, int16_t source) {
  const soundslotrec& slot = soundslot[sound];
  if (slot.instances == 0 || from_emitter(source)) return;
  const bool oldest_is_source = soundinst[sound][0].sprite == source;
  const bool dying_enemy = valid_sprite(source) && isenemysprite(&sprites[source]) && sprites[source].aux <= 0;
  if (oldest_is_source || slot.instances >= 2 || dying_enemy) stop_sound(sound);
}

void record_instance(int32_t sound, int16_t source, int32_t handle) {
  AudioCritical critical;
  soundslotrec& slot = soundslot[sound];
  soundinst[sound][slot.instances] = {source, handle};
  ++slot.instances;
}

}  // namespace

bool sound_effects_on() { return SoundToggle != 0 && FXDevice != no_sound_device; }

int32_t fetchsound(int32_t sound) {
  if (!valid_sound(sound) || !sound_effects_on()) return 0;
  const int32_t handle = opendatafile(sound_files[sound].data(), 0);
  if (handle < 0) {
    std::snprintf(quotetable[quote::sound_missing].data(), quote_length, "Sound %s(#%d) not found.",
                  sound_files[sound].data(), sound);
    showquote(quote::sound_missing, &local_player(), 1);
    return 0;
  }
  const int32_t length = grplength(handle);
  sound_bytes[sound] = length;
  lock_write(soundslot[sound].hold, pin);
  allocache(&soundslot[sound].cached, std::max(length, 1), &soundslot[sound].hold);
  const int32_t got = grpread(handle, soundslot[sound].cached, length);
  if (got < length) sound_bytes[sound] = std::max(got, 0);
  grpclose(handle);
  return 1;
}

namespace {

// The calls behind the world's sound requests, which every part of the game makes; the two that stop sounds
// stand further up, since the layer stops sounds itself.

void play_sound_at_listener(int32_t sound) {
  drain_ended();
  if (!valid_sound(sound) || !sound_effects_on()) return;
  if ((sound_kind[sound] & sound_flag::speech) && !VoiceToggle) return;
  if ((sound_kind[sound] & sound_flag::adult) && Out) return;
  if (!FX_CanTakeVoice(sound_priority[sound])) return;
  const auto pitch = static_cast<int16_t>(random_pitch(sound));
  if (!acquire_data(sound)) return;
  const int32_t handle = (sound_kind[sound] & sound_flag::looped) ? start_looped(sound, pitch, 150, 150, 150)
                                                                  : start_placed(sound, pitch, 0, 105);
  if (handle < 1) lower_hold(sound);
}

int32_t play_sound_at_point(int32_t sound, int16_t source, int32_t x, int32_t y, int32_t z) {
  drain_ended();
  if (!may_start(sound, source)) return -1;
  if (sound_kind[sound] & sound_flag::unplaced) {
    play_sound_at_listener(sound);
    return 0;
  }
  const listener l = viewed_player_listener();
  int32_t distance = heard_distance(l, sound, source, x, y, z, false);
  const int32_t pitch = pitch_heard(l, sound, random_pitch(sound));
  if (out_of_hearing(sound, source, distance)) return -1;
  make_way(sound, source);
  // The player's own sounds come from the middle, however their distance is adjusted.
  int32_t angle = 0;
  if (is_own_player_sprite(source))
    distance = 0;
  else
    angle = direction_to(l, x, y);
  if (!acquire_data(sound)) return 0;
  const int32_t volume = mixer_distance(sound, distance);
  int32_t handle;
  if (sound_kind[sound] & sound_flag::looped) {
    if (soundslot[sound].instances > 0) {
      lower_hold(sound);
      return -1;
    }
    handle = start_looped(sound, pitch, volume, volume, 0);  // its placement comes with the next pan update
  } else {
    handle = start_placed(sound, pitch, angle >> 6, volume);
  }
  if (handle < 1) {
    lower_hold(sound);
    return handle;
  }
  record_instance(sound, source, handle);
  return handle;
}

int32_t play_sound_from_sprite(int32_t sound, int16_t sprite) {
  if (static_cast<uint16_t>(sound) >= max_sounds || !valid_sprite(sprite)) return -1;
  const spriterec& s = sprites[sprite];
  return play_sound_at_point(sound, sprite, s.x, s.y, s.z);
}

void release_all_sounds() {
  for (soundslotrec& slot : soundslot)
    if (lock_read(slot.hold) >= pin) lock_write(slot.hold, lock_fresh);
  for (uint8_t& lock : rtslumplock)
    if (lock_read(lock) > lock_fresh) lock_write(lock, lock_fresh);
}

int32_t count_sound_instances(int32_t sound) {
  drain_ended();
  return valid_sound(sound) ? soundslot[sound].instances : 0;
}

int16_t first_instance_source(int32_t sound) { return soundinst[sound][0].sprite; }
int32_t placed_ambient_instances() { return ambientcount; }

// The world's sound requests reach this layer through these calls.
[[maybe_unused]] const bool sound_calls_set =
    (sound_calls.set({play_sound_at_point, play_sound_from_sprite, play_sound_at_listener, stop_sound,
                      stop_sprite_sound, release_all_sounds, count_sound_instances, first_instance_source,
                      placed_ambient_instances}),
     true);

}  // namespace

// Only voices that really ended give back their users, so a direct call only settles the ends noted so far.
void sounddone(int32_t) { drain_ended(); }

void onsounddone(int32_t value) {
  if (value < 0) {
    const int32_t lump = -value;
    if (lump < static_cast<int32_t>(rtslumplock.size()) && lock_read(rtslumplock[lump]) >= pin)
      lock_release_one(rtslumplock[lump]);
    return;
  }
  if (!valid_sound(value)) return;
  lower_hold(value);
  AudioCritical critical;
  if (ended_count < static_cast<int32_t>(ended.size())) ended[ended_count++] = value;
}

void updatesoundpans() {
  drain_ended();
  ambientcount = 0;
  const listener l = pan_listener();
  for (int32_t sound = 0; sound < max_sounds; ++sound) {
    for (int32_t j = 0; j < soundslot[sound].instances; ++j) {
      const soundinstrec record = soundinst[sound][j];
      const int16_t source = record.sprite;
      const bool own = is_own_player_sprite(source);
      int32_t x = l.x, y = l.y, z = l.z;
      if (valid_sprite(source)) {
        x = sprites[source].x;
        y = sprites[source].y;
        z = sprites[source].z;
      }
      const int32_t angle = own ? 0 : direction_to(l, x, y);
      const int32_t distance = heard_distance(l, sound, source, x, y, z, own);
      if (is_emitter(source)) ++ambientcount;
      if (out_of_hearing(sound, source, distance)) {
        stop_sound(sound);
        continue;
      }
      if (!soundslot[sound].cached && !fetchsound(sound)) continue;
      FX_Position3D(record.fxvoice, angle >> 6, mixer_distance(sound, distance));
    }
  }
}

void menuentrysound() {
  static constexpr int16_t menu_sounds[] = {
      sound::big_explosion, sound::crane_grab,  sound::player_hurt, sound::nailer_fire, sound::body_thud,
      sound::kick_swing,    sound::ricochet,    sound::click,       sound::pistol_fire, sound::scattergun_fire,
      sound::menu_blip,     sound::explosion,   sound::bomb_bounce, sound::blast,       sound::game_begins,
      sound::rocket_fire,   sound::pickup_chime};
  static size_t next = 0;
  play_sound_at_listener(menu_sounds[next]);
  next = (next + 1) % std::size(menu_sounds);
}

void opensoundfx() {
  // A mixer of an earlier start still plays and calls back: it goes first, and then the slots are cleared,
  // since the cache was set up anew before and holds no sound of that start.
  if (FX_Teardown() != FX_Ok) FatalExit(1, "%s", FX_ErrorText(FX_Error));
  ended_count = ambientcount = 0;
  for (soundslotrec& slot : soundslot) slot.cached = nullptr, lock_write(slot.hold, 0), slot.instances = 0;
  if (FXDevice == no_sound_device) return;
  if (FXDevice == 0 || FXDevice == 6) FX_CardSettings(&blastersetup);
  const bool slow_link = netplayercount > 1 && lowsoundmode;
  const int32_t voices = std::max(1, slow_link ? std::min(NumVoices, 4) : NumVoices);
  const int32_t result = slow_link ? FX_Startup(FXDevice, voices, 1, 8, 8000)
                                   : FX_Startup(FXDevice, voices, NumChannels, NumBits, MixRate);
  if (result != FX_Ok) FatalExit(1, "%s", FX_ErrorText(FX_Error));
  FX_SetMasterVolume(FXVolume);
  if (ReverseStereo == 1) FX_SetSwapStereo(!FX_QuerySwapStereo());
  if (FX_SetDoneCallback([](uint32_t value) { onsounddone(static_cast<int32_t>(value)); }) != FX_Ok)
    FatalExit(1, "%s", FX_ErrorText(FX_Error));
}

void closesoundfx() {
  if (FXDevice == no_sound_device) return;
  if (FX_Teardown() != FX_Ok) FatalExit(1, "%s", FX_ErrorText(FX_Error));
  ended_count = 0;
}
