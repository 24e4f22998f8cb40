// What a player's sector does to it (level end, timed exit, secret place, one-shot sound), and the Open
// key: the switch, door, lift, object or camera monitor in front of the player, and camera views.

#include "base/fixed.h"
#include "engine/world/geometry.h"
#include "engine/world/rays.h"
#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/actors/spawn.h"
#include "game/content/effector_kinds.h"
#include "game/content/palettes.h"
#include "game/content/quotes.h"
#include "game/content/sector_kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/players/player_counters.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/settings.h"
#include "game/players/typed_toggles.h"
#include "game/players/view_state.h"
#include "game/script/sound_requests.h"
#include "game/script/sound_table.h"
#include "game/script/tables.h"
#include "game/sectors/machinery.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"

namespace {

// Runs once per player and tick from playersectoruse. The tag of the player's sector is served
// first and can end the tick's use; then come the ways out of a camera view, and last a fresh
// press of Open. That press looks for something tagged ahead and offers it to the sprite handlers,
// then to walls and sectors. The uselatch field makes a held key count once, and a camera's vely
// of 1 marks it as taken until end_camera_view frees it.
constexpr int32_t use_range = 1280;

// Sprites that never react to Open, though a wider search may meet them.
bool unusable(int16_t tile) { return tile::one_of(tile::channel_targets, tile) || tile == tile::silent_channel_target; }

}  // namespace

void next_level_after_exit_sector() {
  // A pending return wins and is used up. As 0 means none, level 0 can't be a return target.
  if (returnlevel != 0) {
    curlevel = menulevel = returnlevel;
    returnlevel = 0;
    return;
  }
  ++curlevel;
  // Volume 0 wraps after level 5 and the others after level 10, so level 5 of volume 0 is followed
  // by level 0.
  if (curlevel > (curvolume != 0 ? 10 : 5)) curlevel = 0;
  menulevel = curlevel;
}

namespace {

// Returns true when the rest of the tick's use is skipped.
bool sector_lotag(playerrec& p, int16_t index) {
  // Each case clears the sector's tag, so it works once, for the first player to arrive. The sound
  // case alone falls through to false, and Open still works in that tick.
  if (!valid_sector(p.sector)) return false;
  sectorrec& sector = sectors[p.sector];
  const int16_t lotag = sector.lotag;
  if (lotag == sector_kind::timed_exit) {
    sector.lotag = 0;
    p.exittimer = 208;
    p.exitsound = sector.hitag;
    return true;
  }
  if (lotag == sector_kind::level_end) {
    for (int16_t q = playerlisthead; q != -1; q = playerlistnext[q]) players[q].mode = player_mode::level_ended;
    sector.lotag = 0;
    next_level_after_exit_sector();
    return true;
  }
  if (lotag == sector_kind::secret) {
    sector.lotag = 0;
    showquote(quote::secret_found, &p, 0);
    ++p.secretsfound;
    return true;
  }
  if (lotag >= sector_kind::first_sound && lotag <= sector_kind::last_sound) {
    const int32_t sound = lotag - sector_kind::first_sound;
    // Only the playing of the sound depends on whose view this machine shows. The tag is cleared
    // outside the test, so the sector ends up the same on every machine.
    if ((index == viewedplayer || gametype == game_type::cooperative) && valid_sound(sound))
      soundfromsprite(sound, p.sprite);
    sector.lotag = 0;
  }
  return false;
}

}  // namespace

void end_camera_view(playerrec& p) {
  p.eyex = p.preveyex;
  p.eyey = p.preveyey;
  p.eyez = p.preveyez;
  p.angle = p.prevangle;
  p.remoteview = -1;
  // The sector must be found from the restored eye before the palette is set, because the palette
  // follows p.sector.
  findsector(p.eyex, p.eyey, &p.sector);
  setplayerpalette(&p);
  for (int16_t i = statusspritehead[status::actors]; i >= 0; i = statusspritenext[i])
    if (sprites[i].tile == tile::camera) sprites[i].vely = 0;
  kbd_state[key::escape] = 0;
}

namespace {

// Such a sector is left to its activator or master switch: Open does not actuate it directly.
bool holds_activator_or_master(int16_t sector) {
  for (int16_t i = sectorspritehead[sector]; i >= 0; i = sectorspritenext[i])
    if (sprites[i].tile == control_tile::activator || sprites[i].tile == control_tile::master_switch) return true;
  return false;
}

// The tagged things in front of the player: lower and lower searches, then one for either tag.
taghit search(const playerrec& p) {
  taghit found{-1, -1, -1, 0};
  const int16_t sector = sprites[p.sprite].sector;
  // While a camera is watched, one search runs from the eye and angle of the tick before, for low
  // tags only.
  if (p.remoteview >= 0) {
    nearesttagged(p.preveyex, p.preveyey, p.preveyez, sector, p.prevangle, &found, use_range, tag_search::low_tags);
    return found;
  }
  for (const int32_t lower : {0, 2048, 4096}) {
    nearesttagged(p.eyex, p.eyey, p.eyez + lower, sector, p.prevangle, &found, use_range, tag_search::low_tags);
    if (found.sector >= 0 || found.wall >= 0 || found.sprite >= 0) return found;
  }
  // This last search serves only to notice an unusable sprite. Whatever else it meets is dropped,
  // and the caller gets an empty hit.
  nearesttagged(p.eyex, p.eyey, p.eyez + 4096, sector, p.prevangle, &found, use_range, tag_search::both);
  if (found.sprite >= 0 && unusable(sprites[found.sprite].tile)) {
    found.distance = -1;  // tells the caller to stop
    return found;
  }
  return taghit{-1, -1, -1, 0};
}

void drink(playerrec& p, int16_t fountain) {
  actorrec& a = actors[fountain];
  // A work[0] of 1 means the fountain is busy, and further presses do nothing until it is cleared.
  // A player at full health still sets it, but gains nothing and hears no sound.
  if (a.work[0] == 1) return;
  a.work[0] = 1;
  sprites[fountain].parent = p.sprite;
  int16_t& health = sprites[p.sprite].aux;
  if (health < full_health) {
    ++health;
    soundfromsprite(sound::drink, p.sprite);
  }
}

void press_exit_button(playerrec& p, int16_t button) {
  int16_t wall = -1;
  lookhitwall(&p, &wall);
  // The button works only with an unmasked wall behind it, in the player's line of view.
  if (!valid_wall(wall) || walls[wall].masktile != 0) return;
  actorrec& a = actors[button];
  // The first press is the one that counts; later ones can't change the parent or the exit chosen.
  if (a.work[0]) return;
  a.work[0] = 1;
  spriterec& b = sprites[button];
  b.parent = p.sprite;
  p.exitpal = b.spritepal;
  // Only a button with a palette of its own passes its lotag on as the secret level; a plain one
  // resets the target to 0.
  secretlevel = b.spritepal != palette_mark::none ? b.lotag : 0;
}

// Takes the first free camera whose lotag equals the monitor's hitag. With two such cameras, the
// first press shows one, the next press the other, and a third finds none free and ends the view,
// which frees both.
void watch_monitor(playerrec& p, int16_t monitor) {
  spriterec& m = sprites[monitor];
  for (int16_t i = statusspritehead[status::actors]; i >= 0; i = statusspritenext[i]) {
    spriterec& camera = sprites[i];
    if (camera.tile != tile::camera || camera.vely != 0 || camera.lotag != m.hitag) continue;
    camera.vely = 1;
    soundfromsprite(sound::monitor_on, monitor);
    m.parent = i;
    m.vely = 1;
    // The palette of the camera's place.
    const int16_t own = p.sector;
    p.sector = camera.sector;
    setplayerpalette(&p);
    p.sector = own;
    p.remoteview = i;
    return;
  }
  end_camera_view(p);
}

void relieve(playerrec& p) {
  // While relieftime runs, a new use gives no health, only a sound, and that not on top of itself.
  if (p.relieftime != 0) {
    if (sound_instances(sound::relief_done) == 0) soundfromsprite(sound::relief_done, p.sprite);
    return;
  }
  if (!Out) soundfromsprite(sound::relief, p.sprite);
  p.relieftime = relief_time;
  p.teleporthold = 58;
  if (!p.holstered) {
    p.holstered = 1;
    p.gunraise = -1;
  }
  int16_t& health = sprites[p.sprite].aux;
  const int32_t tenth = full_health / 10;
  // The last tenth is topped up to exactly full, and health above full is kept. With a full_health
  // of 100, 95 becomes 100, 40 becomes 50 and 120 stays.
  if (health > full_health - tenth) {
    if (health < full_health) health = static_cast<int16_t>(full_health);
  } else {
    health = static_cast<int16_t>(health + tenth);
    p.prevhealth = health;
  }
}

// Returns true when the use ends with the sprite.
bool use_sprite(playerrec& p, int16_t index, int16_t sprite) {
  // Switches go first, so the tile is looked at only when useswitch did not take the sprite.
  if (useswitch(index, sprite, switch_kind::sprite)) return true;
  switch (sprites[sprite].tile) {
    case tile::fountain:
      drink(p, sprite);
      return true;
    case tile::exit_button:
      press_exit_button(p, sprite);
      return true;
    case tile::viewing_screen:
    case tile::viewing_screen_2:
      watch_monitor(p, sprite);
      return true;
    case tile::relief_fixture:
    case tile::relief_fixture_2:
      relieve(p);
      return true;
    case tile::shocking_fixture: {
      soundfromsprite(sound::scald, p.sprite);
      // Costs 2 to 5 health. Returning false lets the same press go on to the wall or sector, or
      // end a camera view.
      const int32_t hurt = 2 + (enginerand() & 3);
      sprites[p.sprite].aux = static_cast<int16_t>(sprites[p.sprite].aux - hurt);
      p.flashrgb = {48, 48, 64};
      p.flashtime = 32;
      return false;
    }
    default:
      return false;
  }
}

// Tries, in this order, a tagged door wall, the sector found and the player's own sector. The
// first that applies ends the use, even when its activator then keeps it from moving.
void use_wall_or_sector(playerrec& p, int16_t index, const taghit& found, int16_t facing_wall) {
  if (found.sector < 0 && found.wall < 0 && found.sprite < 0) {
    if (intabs(lookhitdist(p.sprite)) < 512) {
      // Pressing Open against something close but untagged gives a grunt, or in 16 of 256 cases
      // the dying sound.
      const int32_t r = enginerand() & 255;
      soundfromsprite(r < 16 ? sound::player_dies : sound::grunt, p.sprite);
    }
    return;
  }
  if (found.wall >= 0 && walls[found.wall].lotag > 0 && isdoortile(walls[found.wall].tile)) {
    // The door must be the wall faced, or no wall may be faced at all, so a door behind another
    // wall stays shut.
    if (facing_wall == found.wall || facing_wall == -1) useswitch(index, found.wall, switch_kind::wall);
    return;
  }
  if (found.sector >= 0 && !(sectors[found.sector].lotag & sector_kind::locked) &&
      isuseoperated(sectors[found.sector].lotag)) {
    if (!holds_activator_or_master(found.sector)) actuatesector(found.sector, p.sprite);
    return;
  }
  const int16_t own = sprites[p.sprite].sector;
  if (!valid_sector(own) || (sectors[own].lotag & sector_kind::locked)) return;
  // In a foot-operated sector, such as a lift, the press moves that sector; elsewhere it goes to
  // the wall found, door tile or not.
  if (!isfootoperated(sectors[own].lotag)) {
    if (found.wall >= 0) useswitch(index, found.wall, switch_kind::wall);
  } else if (!holds_activator_or_master(own)) {
    actuatesector(own, p.sprite);
  }
}

void open_key(playerrec& p, int16_t index) {
  // Set before any of the returns below, so a press that achieves nothing is used up too.
  p.uselatch = 1;
  int16_t facing_wall = -1;
  const int32_t d = lookhitwall(&p, &facing_wall);
  if (valid_wall(facing_wall)) {
    const wallrec& w = walls[facing_wall];
    // The mirror's voice is for the viewing machine's ears only; the use ends on every machine.
    if (d < use_range && w.masktile == tile::mirror && w.lotag > 0) {
      if (index == viewedplayer && valid_sound(w.lotag) && sound_instances(w.lotag) == 0)
        soundfromsprite(w.lotag, p.sprite);
      return;
    }
    // A masked wall with a tag stops the use here, so nothing behind it can be reached.
    if ((w.flags & wall_flag::masked) && w.lotag != 0) return;
  }
  taghit found = search(p);
  if (found.distance == -1) return;
  const int16_t own = player_read_sector(p);
  const bool watching = p.remoteview >= 0;
  // Counts the foot-operated sector underfoot as found. Otherwise use_wall_or_sector would take
  // the empty hit for a press at nothing and return before it reached that sector.
  if (!watching && found.sector < 0 && found.wall < 0 && found.sprite < 0 && isfootoperated(sectors[own].lotag))
    found.sector = own;
  if (found.sector >= 0 && (sectors[found.sector].lotag & sector_kind::locked)) return;
  // Under water a sprite without a tag can be used as well, if the player faces it within reach.
  if (sectors[own].lotag == sector_kind::under_water && found.sprite < 0 && found.wall < 0) {
    int16_t faced = -1;
    if (lookhitsprite(p.sprite, &faced) <= use_range) found.sprite = faced;
  }
  if (sprite_in_use(found.sprite) && use_sprite(p, index, found.sprite)) return;
  // A watching player's press that no sprite has taken ends the view and touches no wall or
  // sector.
  if (watching)
    end_camera_view(p);
  else
    use_wall_or_sector(p, index, found, facing_wall);
}

}  // namespace

void playersectoruse(int16_t index) {
  playerrec& p = players[index];
  if (sector_lotag(p, index)) return;
  if ((p.mode & player_mode::typing) || sprites[p.sprite].aux <= 0) return;
  const inputrec& in = tickinputs[index];
  const uint32_t a = in.actions;
  // Stands before the latch test, so it repeats on each tick that Open is held.
  if (moneymode && (a & action::open)) money(p.sprite, 2);
  if (p.remoteview >= 0) {
    // Moving by more than 768 on either axis leaves the camera; smaller movements keep the view.
    const int32_t mx = in.movex;
    const int32_t my = in.movey;
    if (intabs(mx) > 768 || intabs(my) > 768) end_camera_view(p);
  }
  // The latch opens again only when both keys are up.
  if (!(a & (action::open | action::escape))) {
    p.uselatch = 0;
    return;
  }
  if (p.uselatch) return;
  // Escape wins when both keys are down, and it leaves the latch unset.
  if (a & action::escape) {
    if (p.remoteview >= 0) end_camera_view(p);
    return;
  }
  open_key(p, index);
}
