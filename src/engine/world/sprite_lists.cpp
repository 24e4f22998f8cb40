// The world's arrays and the two families of sprite lists. Lists are last-in first-out with head insertion:
// that fixes the order in which movers meet their sprites, and with it the order of random draws.
#include <vector>

#include "engine/engine_hooks.h"
#include "engine/world/geometry.h"
#include "engine/world/records.h"
#include "engine/world/status_departures.h"

// Keeps every sprite slot linked in one list per family, by sector and by status, with unused
// slots chained at head 1024 of both. allocsprite pops the two free heads, freesprite pushes the
// slot back onto both, and a switch is a removal followed by an addition within one family. The
// two pops yield the same sprite only while both free lists run in the same order. Zeroed arrays
// would put sprite 0 at the head of every list, so resetspritelists or a consistent saved set must
// come before any allocation.
std::array<sectorrec, max_sectors> sectors;
std::array<wallrec, max_walls> walls;
std::array<spriterec, max_sprites> sprites;
int16_t mapsectorcount;
int16_t mapwallcount;

std::array<int16_t, max_sectors + 1> sectorspritehead;
std::array<int16_t, max_sprites> sectorspritenext;
std::array<int16_t, max_sprites> sectorspriteprev;
std::array<int16_t, max_sectors + 1> statusspritehead;
std::array<int16_t, max_sprites> statusspritenext;
std::array<int16_t, max_sprites> statusspriteprev;
uint64_t status_departures;
std::array<uint64_t, max_sprites> status_departed_at;

std::array<uint8_t, max_sectors / 8> seensectorbits;
std::array<uint8_t, max_walls / 8> seenwallbits;
std::array<uint8_t, max_sprites / 8> seenspritebits;

namespace {

// One family of lists: its heads, links and the sprite field that names the list.
struct SpriteListFamily {
  std::array<int16_t, max_sectors + 1>& head;
  std::array<int16_t, max_sprites>& next;
  std::array<int16_t, max_sprites>& prev;
  // A pointer to member, so that the same list code reads and writes either the sector or the
  // status of a record.
  int16_t spriterec::*field;
  std::array<uint64_t, max_sprites>* departed_at;  // stamps of departures, kept for the status lists only
};

SpriteListFamily by_sector{sectorspritehead, sectorspritenext, sectorspriteprev, &spriterec::sector, nullptr};
SpriteListFamily by_status{statusspritehead, statusspritenext, statusspriteprev, &spriterec::status,
                           &status_departed_at};

// Moves the first free slot to the front of list `number` and returns it; the caller cannot choose
// the slot. After a reset, adding to list 5 returns sprite 0, leaves sprite 1 as the free head and
// makes 0 the head of list 5. Returns -1 for a number outside 0..1023 or when no slot is free.
int16_t list_add(SpriteListFamily& family, int16_t number) {
  if (number < 0 || number >= free_list) return -1;
  const int16_t s = family.head[free_list];
  if (s < 0) return -1;
  family.head[free_list] = family.next[s];
  // The first sprite of a list must have -1 as its back link; family_consistent rejects anything
  // else.
  if (family.next[s] >= 0) family.prev[family.next[s]] = -1;

  family.prev[s] = -1;
  family.next[s] = family.head[number];
  if (family.head[number] >= 0) family.prev[family.head[number]] = s;
  family.head[number] = s;
  sprites[s].*family.field = number;
  return s;
}

// Unlinks a sprite and puts it at the front of the free list. A sprite that is already free gives
// -1 and is left alone, so a second removal cannot link it twice.
int32_t list_remove(SpriteListFamily& family, int16_t s) {
  if (!valid_sprite(s)) return -1;
  const int16_t number = sprites[s].*family.field;
  if (number == free_list || number < 0 || number > free_list) return -1;
  const int16_t next = family.next[s];
  const int16_t prev = family.prev[s];
  if (family.head[number] == s) family.head[number] = next;
  if (prev >= 0) family.next[prev] = next;
  if (next >= 0) family.prev[next] = prev;

  // Pushing at the front makes this slot the one that the next list_add takes, which list_switch
  // depends on.
  const int16_t old_free = family.head[free_list];
  if (old_free >= 0) family.prev[old_free] = s;
  family.prev[s] = -1;
  family.next[s] = old_free;
  family.head[free_list] = s;
  sprites[s].*family.field = free_list;
  // Counting up before storing gives this departure a larger stamp than all earlier ones, so it
  // can be compared with a count noted when a walk began.
  if (family.departed_at) (*family.departed_at)[s] = ++status_departures;
  return 0;
}

// Moves a sprite between two lists of one family. The removal leaves it at the free head and the
// addition takes it straight back, so the free list ends as it began and still matches the other
// family's.
int32_t list_switch(SpriteListFamily& family, int16_t s, int16_t number) {
  if (number < 0 || number >= free_list || !valid_sprite(s)) return -1;
  // A switch to the same list keeps the sprite's place in it and stamps no departure.
  if (sprites[s].*family.field == number) return 0;
  if (sprites[s].*family.field == free_list) return -1;
  list_remove(family, s);
  list_add(family, number);
  return 0;
}

// Chains all slots as free in ascending order, 0 to 4095. The fill also clears the free head,
// which is why that head is set after it.
void reset_family(SpriteListFamily& family) {
  family.head.fill(-1);
  for (int16_t s = 0; s < max_sprites; ++s) {
    family.prev[s] = static_cast<int16_t>(s - 1);
    family.next[s] = static_cast<int16_t>(s + 1 < max_sprites ? s + 1 : -1);
    sprites[s].*family.field = free_list;
  }
  family.head[free_list] = 0;
  // Every sprite of the lists before has left them.
  if (family.departed_at) family.departed_at->fill(++status_departures);
}

// One family of lists as read: heads, links, and the sprite field that names each sprite's list.
struct ListCopy {
  const std::array<int16_t, max_sectors + 1>& head;
  const std::array<int16_t, max_sprites>& next;
  const std::array<int16_t, max_sprites>& prev;
  int16_t spriterec::*field;
};

// Passes only if each sprite is reached exactly once over all 1025 lists, with a matching back
// link and a field naming the list it was found in.
bool family_consistent(const std::array<spriterec, max_sprites>& records, const ListCopy& family) {
  std::vector<uint8_t> seen(max_sprites, 0);
  for (int number = 0; number <= free_list; ++number) {
    int16_t previous = -1;
    for (int16_t s = family.head[number]; s != -1; s = family.next[s]) {
      // The range test comes first because the others index by s. The seen mark also ends circular
      // links: 3 to 7 and back to 3 fails on the second visit to 3.
      if (!valid_sprite(s) || seen[s] || family.prev[s] != previous) return false;
      if (records[s].*family.field != number) return false;
      seen[s] = 1;
      previous = s;
    }
  }
  for (uint8_t mark : seen)
    if (!mark) return false;
  return true;
}

// Every operation takes from or gives to both free lists together, so they must hold the same sprites in
// the same order; otherwise one allocation would put two different sprites on its two lists.
bool free_lists_agree(const spritelistcopy& l) {
  int16_t a = l.sectorhead[free_list];
  int16_t b = l.statushead[free_list];
  // Follows both lists in step. With 5, 9 in one and only 5 in the other, the second position
  // compares 9 with -1 and the result is false.
  for (int steps = 0; steps < max_sprites && a == b && a >= 0; ++steps) {
    a = l.sectornext[a];
    b = l.statusnext[b];
  }
  return a == b && a < 0;
}

}  // namespace

void resetspritelists() {
  reset_family(by_sector);
  reset_family(by_status);
}

// These four touch one family only. An addition or removal here needs its counterpart in the other
// family, or the free lists stop matching.
int16_t sectorlistadd(int16_t sector) { return list_add(by_sector, sector); }
int16_t statuslistadd(int16_t status) { return list_add(by_status, status); }
int32_t sectorlistremove(int16_t sprite) { return list_remove(by_sector, sprite); }
int32_t statuslistremove(int16_t sprite) { return list_remove(by_status, sprite); }

int16_t allocsprite(int16_t sector, int16_t status) {
  // Both numbers are checked before either list changes, since a failure halfway would leave the
  // sprite in one family only.
  if (sector < 0 || sector >= free_list || status < 0 || status >= free_list) return -1;
  if (statusspritehead[free_list] < 0) return -1;
  const int16_t s = statuslistadd(status);
  sectorlistadd(sector);
  return s;
}

// Frees the slot in both families and returns the sector removal's result. The hook runs once the
// slot is already on both free lists, and does not run for a sprite that was free before.
int32_t freesprite(int16_t sprite) {
  if (!valid_sprite(sprite)) return -1;
  statuslistremove(sprite);
  const int32_t result = sectorlistremove(sprite);
  if (result == 0) report_sprite_freed(sprite);
  return result;
}

int32_t switchspritesector(int16_t sprite, int16_t sector) { return list_switch(by_sector, sprite, sector); }
int32_t switchspritestatus(int16_t sprite, int16_t status) { return list_switch(by_status, sprite, status); }

int32_t placesprite(int16_t sprite, int32_t x, int32_t y, int32_t z) {
  if (!valid_sprite(sprite)) return -1;
  spriterec& s = sprites[sprite];
  s.x = x;
  s.y = y;
  s.z = z;
  // The search gets a local copy, so the record's sector changes only through the list switch. If
  // the search ends negative, the new coordinates stay, the sprite keeps its old list and the
  // result is -1.
  int16_t sector = s.sector;
  findsector(x, y, &sector);
  if (sector < 0) return -1;
  if (sector != s.sector) switchspritesector(sprite, sector);
  return 0;
}

bool spritelists_consistent(const spritelistcopy& l) {
  // The family checks must come first: free_lists_agree indexes with the links without testing
  // their range.
  return family_consistent(l.sprites, {l.sectorhead, l.sectornext, l.sectorprev, &spriterec::sector}) &&
         family_consistent(l.sprites, {l.statushead, l.statusnext, l.statusprev, &spriterec::status}) &&
         free_lists_agree(l);
}

bool spritelists_consistent() {
  return spritelists_consistent({sprites, sectorspritehead, sectorspriteprev, sectorspritenext, statusspritehead,
                                 statusspriteprev, statusspritenext});
}
