// Switches and the channels they broadcast on: operating a switch flips every switch of its channel and wakes
// the activators, locks, effectors, light cyclers, force fields, master switches and respawn points that
// listen to that channel.
#include <algorithm>
#include <iterator>

#include "engine/files/tiles.h"
#include "engine/world/records.h"
#include "game/actors/actor_record.h"
#include "game/actors/spawn.h"
#include "game/content/effector_kinds.h"
#include "game/content/kinds.h"
#include "game/content/quotes.h"
#include "game/content/sector_kinds.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/players/player_counters.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/player_tick.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/script/sound_requests.h"
#include "game/script/sound_table.h"
#include "game/sectors/level_tables.h"
#include "game/sectors/machinery.h"
#include "transport/player_list.h"

namespace {

// Subtracted from the sparkle's z. Heights grow downward in this world, so a smaller z stands
// higher.
constexpr int32_t respawn_rise = 8192;
constexpr int16_t respawn_delay = 54;

// A switch with this lotag ends the level: useswitch still flips its picture but then returns
// before it broadcasts anything.
constexpr int16_t end_of_level_channel = -1;

// The role settles three things in useswitch: whether busy activators refuse the use, whether a
// combination must come out right first, and which sound is played. A tile with the role none is
// not a switch, and its use is refused.
enum class switch_role { none, card_slot, two_state, four_state, combination, door };

bool is_pair_first(int16_t tile, const int16_t* first, const int16_t* last) {
  return std::find(first, last, tile) != last;
}
bool two_state_first(int16_t t) {
  return is_pair_first(t, std::begin(tile::switch_pairs), std::end(tile::switch_pairs));
}
// Only the first tile of each pair is in the table, and the second picture is the tile right after
// it. So t is a second picture when t - 1 is listed; the combination pairs work the same way.
bool two_state_second(int16_t t) { return two_state_first(static_cast<int16_t>(t - 1)); }
bool combination_first(int16_t t) {
  return is_pair_first(t, std::begin(tile::combination_switches), std::end(tile::combination_switches));
}
bool combination_second(int16_t t) { return combination_first(static_cast<int16_t>(t - 1)); }
bool card_slot(int16_t t) { return t == tile::card_slot || t == tile::card_slot_2; }
// The four pictures lie in one unbroken run of tile numbers. flip_one steps through that run, and
// useswitch takes the offset into it as a channel offset.
bool four_state(int16_t t) { return t >= tile::four_way_switch && t <= tile::four_way_switch_last; }

// The first test that matches wins, so a tile that is both a listed switch and a door counts as a
// switch. flip_one knows the same pictures except doors, which is why a tile with the door role
// keeps its picture when used.
switch_role role_of(int16_t tile) {
  if (card_slot(tile)) return switch_role::card_slot;
  if (two_state_first(tile) || two_state_second(tile)) return switch_role::two_state;
  if (four_state(tile)) return switch_role::four_state;
  if (combination_first(tile) || combination_second(tile)) return switch_role::combination;
  if (isdoortile(tile)) return switch_role::door;
  return switch_role::none;
}

// One switch as the use sees it, wall or sprite.
struct switchuse {
  int16_t player, index, kind;  // a switch_kind
  // Copies made before anything is flipped. After flip_channel the record may show another
  // picture, while tile here is still the one the player touched, and the big-switch test and the
  // four-state channel depend on that.
  int16_t channel, hitag, tile;
  uint8_t palette;
  int32_t x, y;
};

// The three quotes must stand in a row: blue at the base number, red one after it, and every other
// palette two after it.
int32_t missing_card_quote(uint8_t palette) {
  return quote::card_needed + (palette == card_palette::blue ? 0 : palette == card_palette::red ? 1 : 2);
}

// A card slot used while no card is shown: starts the card animation, which uses the switch again later.
void show_card(const switchuse& u) {
  playerrec& p = players[u.player];
  const int16_t bit = keycard_bit(u.palette);
  // A palette that stands for no card makes the slot do nothing, without a message.
  if (bit == 0) return;
  if ((p.keycards & bit) == 0) {
    showquote(missing_card_quote(u.palette), &p, 1);
    return;
  }
  // cardanim is what lets the later use through: useswitch comes here only while it is 0. The
  // index goes into the sprite or the wall field by kind, because the same number can name one of
  // each.
  p.cardanim = 1;
  (u.kind == switch_kind::sprite ? p.cardsprite : p.cardwall) = u.index;
}

// The state of the combination while flipping: switches of the channel, and how many stand right.
struct combination {
  // Counts every combination switch of the channel, the used one included. With three switches and
  // both others standing right, count and right are both 3 and the combination is solved; with one
  // of them wrong, right stays 2.
  int32_t count = 0;
  int32_t right = 1;  // the used switch always counts as right
};

// Works on a bare tile reference, so walls and sprites share it. A tile of the channel that fits
// none of the branches, such as a door or plain scenery, is left as it is.
void flip_one(const switchuse& u, int16_t& tile, int16_t hitag, int16_t kind, int16_t index, combination& combo) {
  const int16_t t = tile;
  if (card_slot(t) || two_state_first(t)) {
    // This pair turns only on sprites; a wall that shows either of its pictures keeps it.
    if (kind == switch_kind::wall && t == tile::sprite_only_switch) return;
    tile = static_cast<int16_t>(t + 1);
  } else if (two_state_second(t)) {
    if (kind == switch_kind::wall && t == tile::sprite_only_switch + 1) return;
    tile = static_cast<int16_t>(t - 1);
  } else if (four_state(t)) {
    // The last picture wraps round to the first, so four uses bring the switch back to where it
    // began.
    tile = static_cast<int16_t>(t == tile::four_way_switch_last ? tile::four_way_switch : t + 1);
  } else if (combination_first(t) || combination_second(t)) {
    ++combo.count;
    // Of the combination switches only the used one turns, while the others are just counted. Kind
    // and index are both compared, since a wall and a sprite may have the same index.
    if (kind == u.kind && index == u.index) {
      tile = static_cast<int16_t>(combination_first(t) ? t + 1 : t - 1);
    } else if ((combination_first(t) && hitag == 0) || (combination_second(t) && hitag == 1)) {
      ++combo.right;
    }
  }
}

// Goes through the static sprites and then every wall, and flips by lotag alone, so all switches
// of a channel keep in step wherever they are in the level. A sprite on another status list is not
// flipped.
combination flip_channel(const switchuse& u) {
  combination combo;
  for (int16_t j = statusspritehead[status::static_sprites]; j >= 0; j = statusspritenext[j]) {
    if (sprites[j].lotag == u.channel) flip_one(u, sprites[j].tile, sprites[j].hitag, switch_kind::sprite, j, combo);
  }
  for (int16_t w = 0; w < mapwallcount; ++w) {
    if (walls[w].lotag == u.channel) flip_one(u, walls[w].tile, walls[w].hitag, switch_kind::wall, w, combo);
  }
  return combo;
}

// A switch sounds at its own place: a sprite at the player's eye height, a wall at its first point.
void play_switch_sound(const switchuse& u, int32_t sound, bool may_follow_player) {
  // Mappers' hitags arrive here as sound numbers, so the number is checked before it indexes
  // sound_kind.
  if (!valid_sound(sound)) return;
  const playerrec& p = players[u.player];
  // Where following is allowed, wall switches and speech come from the player's own sprite and so
  // move along with the player. Other sounds stay at the coordinates taken at the time of use.
  if (may_follow_player && (u.kind == switch_kind::wall || (sound_kind[sound] & sound_flag::speech))) {
    soundfromsprite(sound, p.sprite);
  } else {
    soundfrompoint(sound, u.kind == switch_kind::sprite ? u.index : p.sprite, u.x, u.y, p.eyez);
  }
}

void wake_effectors(const switchuse& u, int16_t channel) {
  for (int16_t j = statusspritehead[status::effectors]; j >= 0; j = statusspritenext[j]) {
    spriterec& e = sprites[j];
    // Effectors listen with their hitag, because their lotag already holds their kind.
    if (e.hitag != channel) continue;
    int32_t* work = actors[j].work.data();
    switch (e.lotag) {
      case effector::switched_light:
        sectors[e.sector].floorpalette = 0;
        // The value 2 is never left standing: from 0, the first use gives 1, the second 3 and the
        // third 4.
        if (++work[0] == 2) work[0] = 3;
        break;
      case effector::dropping_plane:
        showquote(quote::machine_off, &players[viewedplayer], 1);
        break;
      case effector::fast_conveyor:
      case effector::piston:
      case effector::conveyor:
        // Flips between 0 and 1, and any other value becomes 0 first. The message is chosen after
        // the flip, so it tells the new state.
        work[4] = work[4] == 0 ? 1 : 0;
        showquote(work[4] == 1 ? quote::machine_on : quote::machine_off, &players[u.player], 1);
        break;
      default:
        break;
    }
  }
}

bool stands_closed(const sectorrec& s) { return s.floorheight == s.ceilheight; }

// The effector kinds whose work[0] is a running flag that an activator may flip. For kinds outside
// this list run_activator leaves work[0] alone.
bool toggles_with_activator(int16_t kind) {
  return kind == effector::stepping_plane || kind == effector::floor_mover || kind == effector::ceiling_mover ||
         kind == effector::shooter;
}

// Turning the cycler on or off puts ceiling, floor and walls back to the base shade. Without that,
// a light stopped in the middle of its cycle would keep whatever shade it had at that moment.
void toggle_cycler(cyclingrec& c) {
  c.enabled = c.enabled == 0 ? 1 : 0;
  sectorrec& s = sectors[c.sector];
  s.ceilshading = static_cast<int8_t>(c.baseshade);
  s.floorshading = static_cast<int8_t>(c.baseshade);
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w) walls[w].shading = static_cast<int8_t>(c.baseshade);
}

// Works on the sector that holds the activator. split_door_sound is shared by all activators of
// one broadcast and is -1 until a split door has sounded; later split doors of the same channel
// then move without starting another sound.
void run_activator(int16_t a, int32_t& split_door_sound) {
  const spriterec& act = sprites[a];
  const int16_t s = act.sector;
  sectorrec& sec = sectors[s];
  // An activator's hitag may let it only open its sector, or only close it.
  constexpr int16_t opens_only = 1, closes_only = 2;
  if (act.hitag == opens_only && !stands_closed(sec)) return;
  if (act.hitag == closes_only && stands_closed(sec)) return;
  if (sec.lotag <= sector_kind::under_water) {
    for (int16_t j = sectorspritehead[s]; j >= 0; j = sectorspritenext[j]) {
      if (sprites[j].status != status::effectors || !toggles_with_activator(sprites[j].lotag)) continue;
      int32_t& running = actors[j].work[0];
      // Sets the flag to 1 when it was 0 and to 0 otherwise, then calls the sector's sound for
      // this effector, once for each one toggled.
      running = running == 0 ? 1 : 0;
      togglesectorsound(s, j);
    }
  }
  // Only the low byte is compared, so flags in the higher bits of the lotag do not hide a split
  // door.
  if ((sec.lotag & sector_kind::low_byte) == sector_kind::split_door && split_door_sound == -1)
    split_door_sound = togglesectorsound(s, a);
  // Runs for every activator that passed the hitag tests, whether or not effectors were toggled
  // above.
  actuatesector(s, a);
}

}  // namespace

// Returns 1 when the use took effect. It returns 0 when the use was refused, when the card
// animation has just been started, and when a combination is still wrong, although in that last
// case the switch has turned and clicked. The player must be a valid index, because its record is
// read for the card, the sounds and the force fields.
int32_t useswitch(int16_t player, int16_t index, int16_t kind) {
  if (index < 0) return 0;
  if (kind == switch_kind::sprite ? !sprite_in_use(index) : index >= mapwallcount) return 0;
  switchuse u{player, index, kind, 0, 0, 0, 0, 0, 0};
  if (kind == switch_kind::sprite) {
    const spriterec& s = sprites[index];
    u.channel = s.lotag, u.hitag = s.hitag, u.tile = s.tile, u.palette = s.spritepal, u.x = s.x, u.y = s.y;
  } else {
    const wallrec& w = walls[index];
    u.channel = w.lotag, u.hitag = w.hitag, u.tile = w.tile, u.palette = w.palette, u.x = w.x, u.y = w.y;
  }
  // Lotag 0 means no channel. Without this test flip_channel would match every switch picture in
  // the level that carries no lotag.
  if (u.channel == 0) return 0;
  const switch_role role = role_of(u.tile);
  // The first use of a slot ends here with the animation started. The repeated use finds cardanim
  // set and goes on like that of any other switch.
  if (role == switch_role::card_slot && players[player].cardanim == 0) {
    show_card(u);
    return 0;
  }
  if (role == switch_role::none) return 0;
  const bool tested =
      role == switch_role::card_slot || role == switch_role::two_state || role == switch_role::four_state;
  // This must come before the flip: a use refused while a sector of the channel is still moving
  // may not change any picture, or switches and machinery would fall out of step. Combinations and
  // doors are not held back.
  if (tested && activatorsbusy(u.channel)) return 0;

  // Flips before the end-of-level test, so a switch that ends the level is also seen to turn.
  const combination combo = flip_channel(u);
  if (u.channel == end_of_level_channel) {
    // Assigns the whole mode, which drops all other mode bits, such as those of the chat.
    local_player().mode = player_mode::level_ended;
    next_level_after_exit_sector();
    return 1;
  }
  if (role == switch_role::combination) {
    const bool big = u.tile == tile::big_combination_switch || u.tile == tile::big_combination_switch + 1;
    play_switch_sound(u, big ? sound::combination_dial : sound::switch_click, false);
    // An unsolved combination wakes nothing, but the switch stays turned, so the player can go on
    // setting the others one at a time.
    if (combo.count != combo.right) return 0;
    play_switch_sound(u, sound::combination_right, false);
  }
  // A four-state switch broadcasts on a different channel for each picture, counted from the
  // picture before the flip. With lotag 10 it sends 10 when used on its first picture, 11 on its
  // second and 13 on its fourth.
  const int16_t channel =
      role == switch_role::four_state ? static_cast<int16_t>(u.channel + (u.tile - tile::four_way_switch)) : u.channel;
  wake_effectors(u, channel);
  triggerlotag(channel, player);
  // The player's sprite goes along as the one responsible; toggleforcefields looks at it only to
  // tell a train from everybody else.
  toggleforcefields(players[player].sprite, channel);
  armmasterswitches(channel);
  // Combinations have made their sounds already, and their hitag is a wanted position rather than
  // a sound number.
  if (role != switch_role::combination) {
    if (u.hitag != 0) {
      // A door without a hitag stays silent here, while every other switch without one falls back
      // to the click.
      play_switch_sound(u, u.hitag, true);
    } else if (role != switch_role::door) {
      play_switch_sound(u, sound::switch_click, false);
    }
  }
  return 1;
}

// A player below 0 means that nobody in particular caused the broadcast: everything happens as
// usual, but no lock message is shown.
void triggerlotag(int16_t lotag, int16_t player) {
  for (int32_t i = cycling_count - 1; i >= 0; --i) {
    if (cycling_sectors[i].channel == lotag) toggle_cycler(cycling_sectors[i]);
  }
  // Lives for one broadcast, so the next one may sound its split doors again.
  int32_t split_door_sound = -1;
  for (int16_t j = statusspritehead[status::activators]; j >= 0; j = statusspritenext[j]) {
    if (sprites[j].lotag != lotag) continue;
    if (sprites[j].tile == control_tile::lock) {
      sectorrec& s = sectors[sprites[j].sector];
      // Each broadcast turns the lock over rather than setting it, and the message is chosen from
      // the new state. The other bits of the lotag are kept.
      s.lotag = static_cast<int16_t>(s.lotag ^ sector_kind::locked);
      if (player >= 0)
        showquote((s.lotag & sector_kind::locked) ? quote::locked : quote::unlocked, &players[player], 0);
    } else {
      run_activator(j, split_door_sound);
    }
  }
  triggerrespawns(lotag);
}

// Broadcasts once for each activator in the sector, so other sectors on the same channels react
// too. Only a sector without an activator is operated directly, on behalf of the given sprite.
void triggersector(int16_t sector, int16_t sprite) {
  if (!valid_sector(sector)) return;
  bool any = false;
  for (int16_t j = sectorspritehead[sector]; j >= 0; j = sectorspritenext[j]) {
    if (sprites[j].tile != control_tile::activator) continue;
    any = true;
    triggerlotag(sprites[j].lotag, -1);
  }
  if (!any) actuatesector(sector, sprite);
}

// Tells whether any sector with an activator of this channel is still in motion, by a running
// height animation or by an effector inside it. A channel without activators is not busy.
int32_t activatorsbusy(int16_t lotag) {
  for (int16_t a = statusspritehead[status::activators]; a >= 0; a = statusspritenext[a]) {
    if (sprites[a].lotag != lotag) continue;
    const int16_t s = sprites[a].sector;
    for (int32_t i = 0; i < heightanimcount; ++i) {
      if (heightanimsector[i] == s) return 1;
    }
    for (int16_t j = sectorspritehead[s]; j >= 0; j = sectorspritenext[j]) {
      if (sprites[j].status != status::effectors) continue;
      const int16_t kind = sprites[j].lotag;
      const actorrec& e = actors[j];
      // These two kinds show their motion in work[4], the ones below in work[0]; testing the wrong
      // slot would misread their state.
      if ((kind == effector::swinging_door || kind == effector::two_way_train) && e.work[4] != 0) return 1;
      if ((kind == effector::stepping_plane || kind == effector::sliding_wall_pair || kind == effector::floor_mover ||
           kind == effector::ceiling_mover) &&
          e.work[0] != 0)
        return 1;
    }
  }
  return 0;
}

// Looks only at the walls in the active list. A lotag of -1 means the force fields of every
// channel, and any other lotag must match exactly.
void toggleforcefields(int16_t sprite, int16_t lotag) {
  const bool from_train = sprite_in_use(sprite) && sprites[sprite].tile == control_tile::effector &&
                          sprites[sprite].lotag == effector::two_way_train;
  for (int32_t i = activewallcount - 1; i >= 0; --i) {
    wallrec& w = walls[activewalls[i].wall];
    if (lotag != -1 && w.lotag != lotag) continue;
    const int16_t m = w.masktile;
    // One force field tile is tested on its own, the others as an inclusive range, since the
    // single one need not lie inside that range.
    if (m != tile::force_field && (m < tile::force_field_bright || m > tile::force_field_last)) continue;
    activewalls[i].state = 0;
    // Flags of 0 mean the field is off. Any other flags count as on and are cleared as a whole.
    if (w.flags == 0) {
      // Blocking, masked and stopping shots again.
      w.flags = wall_flag::blocks_move | wall_flag::anchor_other | wall_flag::masked | wall_flag::blocks_hitscan;
    } else {
      w.flags = 0;
      // A field switched off by a train loses its channel, so a later broadcast on that channel
      // does not switch it on again.
      if (from_train) w.lotag = 0;
    }
  }
}

void armmasterswitches(int16_t lotag) {
  for (int16_t j = statusspritehead[status::fixtures]; j >= 0; j = statusspritenext[j]) {
    spriterec& s = sprites[j];
    // vely serves as the armed mark. A switch already past 0 is left alone, so a repeated
    // broadcast does not set it back to 1.
    if (s.tile == control_tile::master_switch && s.lotag == lotag && s.vely == 0) s.vely = 1;
  }
}

// The hitag of a respawn point holds the tile of what shall appear. This only shows the sparkle
// and sets the delay in aux; the thing itself is not spawned here.
void triggerrespawns(int16_t lotag) {
  for (int16_t j = statusspritehead[status::ambient]; j >= 0; j = statusspritenext[j]) {
    spriterec& point = sprites[j];
    if (point.tile != control_tile::respawn_point || point.lotag != lotag) continue;
    if (!valid_tile(point.hitag)) continue;
    // Enemies do not come back in a game without monsters, but items on the same channel still do.
    if (isenemytile(point.hitag) && monstersoff) continue;
    const int16_t effect = spawn(j, tile::sparkle);
    // spawn can come back with a negative index, which must not be used on the sprite table. The
    // delay below is set in either case.
    if (effect >= 0) sprites[effect].z -= respawn_rise;
    point.aux = respawn_delay;
  }
}
