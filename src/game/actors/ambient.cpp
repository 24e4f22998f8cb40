// Ambient sound emitters, reverb zones and the delayed spawners.
#include "audio/fx.h"
#include "game/actors/actor_record.h"
#include "game/actors/movers.h"
#include "game/actors/spawn.h"
#include "game/actors/status_walk.h"
#include "game/content/effector_kinds.h"
#include "game/content/sector_kinds.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/settings.h"
#include "game/players/view_state.h"
#include "game/script/sound_requests.h"
#include "game/script/sound_table.h"
#include "transport/player_list.h"

namespace {

// Drives the sprites of the ambient list: sound emitters and respawn points. An emitter's lotag
// picks a reverb zone or a sound, and the sound's kind bits decide whether it loops by distance
// from the viewed player or plays now and then in the local player's sector. Each emitter keeps
// its state in its record's work array: slot 0 tells whether it is playing or the viewer is
// inside, slot 1 holds the last SoundToggle, and slot 4 is the one-shot countdown.
constexpr uint8_t looped_ambient = 0x2;
constexpr uint8_t random_one_shots = 0x10;

const spriterec* viewed_sprite() {
  if (!valid_player(viewedplayer)) return nullptr;
  const int16_t sprite = players[viewedplayer].sprite;
  return sprite_in_use(sprite) ? &sprites[sprite] : nullptr;
}

void tick_reverb_zone(int16_t index, const spriterec& viewer) {
  spriterec& zone = sprites[index];
  int32_t& inside = actors[index].work[0];
  const int32_t distance = spritedist2d(&viewer, &zone);
  // The flag limits the reverb calls to the moment the viewer crosses the edge.
  if (distance < zone.hitag && inside == 0) {
    FX_SetFPReverbLevel(zone.lotag - sector_sound_tag::first_reverb);
    inside = 1;
  } else if (distance >= zone.hitag && inside == 1) {
    FX_SetFPReverbLevel(0);
    FX_SetReverbLength(0);
    inside = 0;
  }
}

// With every voice taken, the first playing emitter farther from the viewer gives up its voice.
bool free_a_voice(int16_t index, const spriterec& viewer, int32_t distance) {
  if (placed_ambient_count() < NumVoices) return true;
  int16_t farther = -1;
  walk_status_list(status::ambient, [&](int16_t other) {
    const spriterec& o = sprites[other];
    // The walk goes on after a match, so this test keeps the first one found.
    if (farther >= 0 || other == index || o.tile != control_tile::sector_sound ||
        o.lotag >= sector_sound_tag::first_silent)
      return;
    if (actors[other].work[0] == 1 && spritedist3d(&viewer, &o) > distance) farther = other;
  });
  if (farther < 0) return false;
  killspritesound(sprites[farther].lotag, farther);
  return true;
}

void tick_looped_ambient(int16_t index, const spriterec& viewer) {
  const spriterec& emitter = sprites[index];
  int32_t& playing = actors[index].work[0];
  const int32_t sound = emitter.lotag;
  const int32_t distance = spritedist3d(&viewer, &emitter);
  if (distance < emitter.hitag && playing == 0 && FX_CanTakeVoice(sound_priority[sound] - 1)) {
    if (!free_a_voice(index, viewer, distance)) return;
    soundfromsprite(sound, index);
    playing = 1;
  } else if (distance >= emitter.hitag && playing == 1) {
    playing = 0;
    killspritesound(sound, index);
  }
}

void tick_random_ambient(int16_t index) {
  const spriterec& emitter = sprites[index];
  int32_t& countdown = actors[index].work[4];
  if (countdown >= 1) {
    --countdown;
    return;
  }
  if (!valid_player(myconnectindex)) return;
  // Leaving here keeps the countdown at zero, so a sound can play as soon as the local player
  // enters the sector.
  if (local_player().sector != emitter.sector) return;
  // The pick runs from lotag to lotag + hitag, so a hitag of 3 gives four sounds. A hitag of -1
  // would make the range zero and the remainder a division by zero, hence the 1.
  const int32_t range = emitter.hitag + 1 == 0 ? 1 : emitter.hitag + 1;
  const uint32_t pick = static_cast<uint32_t>(static_cast<int32_t>(tickrandom)) % static_cast<uint32_t>(range);
  const int32_t sound = emitter.lotag + static_cast<int32_t>(pick);
  if (valid_sound(sound)) soundatlistener(sound);
  countdown = (tickrandom % 1040) + 1040;
}

void tick_emitter(int16_t index) {
  spriterec& emitter = sprites[index];
  std::array<int32_t, 6>& work = actors[index].work;
  // When sound is switched off or on, the playing flag is dropped so that loops and zones can
  // start afresh.
  if (work[1] != SoundToggle) {
    work[1] = SoundToggle;
    work[0] = 0;
  }
  const spriterec* viewer = viewed_sprite();
  const int32_t sound = emitter.lotag;
  if (sound >= sector_sound_tag::first_reverb && sound < 2 * sector_sound_tag::first_reverb) {
    if (viewer) tick_reverb_zone(index, *viewer);
    return;
  }
  if (!valid_sound(sound) || sound >= sector_sound_tag::first_silent) return;
  const sectorrec& sector = sectors[emitter.sector];
  // Read as unsigned, a negative lotag such as -1 becomes 65535 and counts as operable too. A
  // sector closed to zero height is also left alone.
  if (static_cast<uint16_t>(sector.lotag) >= sector_kind::first_operable || !AmbienceToggle ||
      sector.floorheight == sector.ceilheight)
    return;
  if ((sound_kind[sound] & looped_ambient) && viewer) tick_looped_ambient(index, *viewer);
  if (sound_kind[sound] & random_one_shots) tick_random_ambient(index);
}

void tick_delayed_spawner(int16_t index) {
  spriterec& spawner = sprites[index];
  // A waiting spawner has an aux of 53 or less and does nothing. Once set to 54 it reaches 66
  // after 12 calls, and the 13th spawns the tile in hitag and frees the spawner.
  if (spawner.aux == 66) {
    spawn(index, spawner.hitag);
    freesprite(index);
    return;
  }
  if (spawner.aux > 53) ++spawner.aux;
}

}  // namespace

void tick_ambient() {
  walk_status_list(status::ambient, [](int16_t index) {
    // tick_emitter indexes the sector table without a check of its own.
    if (!valid_sector(sprites[index].sector)) return;
    if (sprites[index].tile == control_tile::sector_sound) tick_emitter(index);
    if (sprites[index].tile == control_tile::respawn_point) tick_delayed_spawner(index);
  });
}
