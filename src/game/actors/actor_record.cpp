// Actor records, sprite creation, and the interpolation list.
#include "game/actors/actor_record.h"

#include "base/fixed.h"
#include "game/content/palettes.h"
#include "game/script/compiled.h"
#include "game/script/program_end.h"

// Creates sprites together with their actor records, and keeps the list of world values that are
// drawn smoothly between two ticks. Creation takes a sprite slot, fills both halves, then adds the
// strength, action, move and flags of the tile's script where it has one. The list is three
// parallel arrays that share interp_count: which value, its reading at the last snapshot, and its
// true number set aside while drawing. apply_interpolation writes blended numbers into the world
// itself, so undo_interpolation has to run before game logic reads those values again.
std::array<actorrec, max_sprites> actors;

std::array<worldvalue, max_interpolations> interp_ptrs;
std::array<int32_t, max_interpolations> interp_old;
std::array<int32_t, max_interpolations> interp_saved;
int32_t interp_count;

namespace {

constexpr const char* too_many_sprites =
    " Too many sprites spawned. This may happen (for any brax port) if you have hacked the steroids trail in the "
    "*.con files. If so, delete your *.con files to use the internal ones and try again.";

// What a new sprite inherits from its creator; a decoy is made with no creator and takes its sector's planes.
void inherit_from_parent(actorrec& record, int16_t sector, int16_t parent) {
  if (valid_sprite(parent)) {
    record.hit_tile = sprites[parent].tile;
    record.floor_below = actors[parent].floor_below;
    record.ceiling_above = actors[parent].ceiling_above;
    return;
  }
  record.hit_tile = 0;
  record.floor_below = sectors[sector].floorheight;
  record.ceiling_above = sectors[sector].ceilheight;
}

}  // namespace

int16_t createsprite(int16_t sector, int32_t x, int32_t y, int32_t z, int16_t tile, int8_t shading, uint8_t scalex,
                     uint8_t scaley, int16_t angle, int16_t velx, int16_t velz, int16_t parent, int16_t status) {
  // A bad tile becomes 0, so the actor_code lookup below uses either a tile that passed the check
  // or 0.
  if (!valid_tile(tile)) tile = 0;
  const int16_t index = allocsprite(sector, status);
  if (index < 0) endprogram_failure(too_many_sprites);

  actorrec& record = actors[index];
  // Starting the previous position at the spawn point keeps the view from sliding the sprite in
  // from wherever the slot's last user stood.
  record.prev_x = x;
  record.prev_y = y;
  record.prev_z = z;

  spriterec& sprite = sprites[index];
  sprite.x = x;
  sprite.y = y;
  sprite.z = z;
  sprite.cstat = 0;
  sprite.tile = tile;
  sprite.shading = shading;
  sprite.scalex = scalex;
  sprite.scaley = scaley;
  sprite.angle = angle;
  sprite.velx = velx;
  sprite.velz = velz;
  sprite.parent = parent;
  sprite.spritepal = palette::base;
  sprite.offx = 0;
  sprite.offy = 0;
  sprite.vely = 0;
  sprite.clipdist = 0;
  sprite.lotag = 0;

  inherit_from_parent(record, sector, parent);
  record.goal_x = record.goal_y = 0;
  record.sleeptime = 0;
  record.stayput_sector = -1;
  record.hit_damage = -1;
  record.hit_source = parent;
  record.zprobe_wait = 0;
  record.move_hit = 0;
  record.scratch = 0;
  record.shown_tile = 0;
  // Slots 1 and 4 are missing here because both branches below set them.
  record.work[0] = record.work[2] = record.work[3] = record.work[5] = 0;

  const int32_t head = actor_code[tile];
  if (head != 0) {
    const actorheadrec actor = read_actorhead(head);
    sprite.aux = static_cast<int16_t>(actor.strength);
    record.work[4] = actor.action;
    record.work[1] = actor.move;
    sprite.hitag = static_cast<int16_t>(actor.flags);
  } else {
    record.work[4] = record.work[1] = 0;
    sprite.aux = sprite.hitag = 0;
  }

  // The slot may carry a seen bit from an earlier sprite, so the bit is written either way.
  if (test_bit(seensectorbits.data(), sector))
    set_bit(seenspritebits.data(), index);
  else
    clear_bit(seenspritebits.data(), index);
  return index;
}

void interp_add(worldvalue value) {
  if (interp_count >= max_interpolations) return;
  // A second entry would save the already blended number, and the undo would then leave that
  // number in the world.
  for (int32_t i = interp_count - 1; i >= 0; --i)
    if (interp_ptrs[i] == value) return;
  interp_ptrs[interp_count] = value;
  interp_old[interp_count] = world_value_ref(value);
  ++interp_count;
}

void interp_remove(worldvalue value) {
  for (int32_t i = interp_count - 1; i >= 0; --i) {
    if (interp_ptrs[i] != value) continue;
    // The last entry fills the gap in all three arrays, so list order is not kept.
    const int32_t last = --interp_count;
    interp_ptrs[i] = interp_ptrs[last];
    interp_old[i] = interp_old[last];
    interp_saved[i] = interp_saved[last];
    return;
  }
}

void interp_add_sector_walls(int16_t sprite) {
  const int16_t sector = sprites[sprite].sector;
  if (!valid_sector(sector)) return;
  const sectorrec& s = sectors[sector];
  for (int32_t w = s.firstwall; w < s.firstwall + s.wallcount; ++w) {
    if (!valid_wall(w)) continue;
    interp_add(wall_x(w));
    interp_add(wall_y(w));
    const int16_t other = walls[w].otherwall;
    // A wall with no partner adds just its own point; otherwise both ends of the partner wall are
    // listed too, so the two sides move together.
    if (!valid_wall(other)) continue;
    interp_add(wall_x(other));
    interp_add(wall_y(other));
    const int16_t next = walls[other].nextpoint;
    if (!valid_wall(next)) continue;
    interp_add(wall_x(next));
    interp_add(wall_y(next));
  }
}

void interp_snapshot() {
  for (int32_t i = 0; i < interp_count; ++i) interp_old[i] = world_value_ref(interp_ptrs[i]);
}

void interp_save_all() {
  for (int32_t i = 0; i < interp_count; ++i) interp_saved[i] = world_value_ref(interp_ptrs[i]);
}

void apply_interpolation(int32_t fraction) {
  int32_t previous_delta = 0;
  int32_t previous_step = 0;
  for (int32_t i = interp_count - 1; i >= 0; --i) {
    int32_t& value = world_value_ref(interp_ptrs[i]);
    interp_saved[i] = value;
    const int32_t delta = value - interp_old[i];
    if (delta != previous_delta) {
      // With an old value of 1000, a current one of 1400 and a fraction of 32768 (half of 65536),
      // the step is 200 and 1200 is drawn. Entries that repeat the same delta reuse the step.
      previous_step = mulshift16(delta, fraction);
      previous_delta = delta;
    }
    value = interp_old[i] + previous_step;
  }
}

void undo_interpolation() {
  // The list must not change between apply and undo, because a newly added entry has no saved
  // number yet.
  for (int32_t i = interp_count - 1; i >= 0; --i) world_value_ref(interp_ptrs[i]) = interp_saved[i];
}
