// A world holding every kind of effector, each in a room of its own and started, runs twice from the same
// start to the same world: nothing a machine does depends on anything but the world and the random draws.
#include "effector_fixture.h"
#include "support/world_hash.h"

using namespace world_fixture;

namespace {

constexpr int32_t room = 4096;

// A room along the row, and a track room beside it (trains and the turret look for an unclaimed neighbour).
int16_t add_room(int32_t slot, int32_t ceil = -16384, int32_t floor = 16384) {
  return add_box(slot * room, 0, slot * room + 2048, 2048, ceil, floor);
}

}  // namespace

class EveryKind : public EffectorWorld {
 protected:
  void build() {
    SetUp();
    effectors.clear();
    int32_t slot = 0;
    std::vector<std::pair<int16_t, int16_t>> planned;  // sector, kind
    const int16_t kinds[] = {0,  2,  3,  4,  5,  6,  8,  9,  10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21,  22,  24, 25,
                             26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 40, 41, 42, 43, 44, 45, 128, 130, 131};
    for (const int16_t kind : kinds) planned.emplace_back(add_room(slot++), kind);
    const int16_t track = add_box(5 * room + 2048, 0, 5 * room + 4096, 2048);  // beside the subway's room
    const int16_t turret_track = add_box(4 * room + 2048, 0, 4 * room + 4096, 2048);
    const int16_t train_track = add_box(26 * room + 2048, 0, 26 * room + 4096, 2048);
    link_portals();
    for (int16_t s = 0; s < mapsectorcount; ++s) sectors[s].aux = 256;
    sectors[planned[9].first].lotag = 23;   // swinging door
    sectors[planned[12].first].lotag = 25;  // sliding sector
    sectors[planned[26].first].lotag = 31;  // two-way train
    sectors[planned[26].first].hitag = 0;
    add_locator(turret_track, 4 * room + 3000, 500, 0);
    add_locator(turret_track, 4 * room + 3500, 1500, 1);
    add_locator(track, 5 * room + 3000, 1000, 0, 1);
    add_locator(track, 5 * room + 3000, 1800, 1);
    add_locator(train_track, 26 * room + 3000, 1000, 0);
    add_locator(train_track, 26 * room + 3500, 1000, 1);
    int32_t channel = 1;
    for (const auto& [sector, kind] : planned) {
      const int32_t x = sectors[sector].firstwall >= 0 ? walls[sectors[sector].firstwall].x + 1024 : 0;
      if (kind == effector::rotating_sector) place_effector(sector, x - 512, 1024, 0, effector::pivot, 100);
      // The subway counts its locators from its channel and comes round to locator 0 of its track.
      const int16_t e = place_effector(sector, x, 1024, kind == effector::blast_opening ? 4000 : 8000, kind,
                                       static_cast<int16_t>(kind == 0                         ? 100
                                                            : kind == effector::subway_engine ? 0
                                                                                              : channel++));
      if (kind == effector::subway_engine) place_effector(sector, x + 200, 1024, 0, effector::subway_car, 0);
      add_sprite(sector, x + 300, 1300, sectors[sector].floorheight, 0, 100);
      effectors.push_back(e);
    }
    for (int16_t i = 0; i < max_sprites; ++i)
      if (sprite_in_use(i) && sprites[i].tile == control_tile::effector && sprites[i].status == 0) set_up_effector(i);
    const int16_t here = add_room(slot++);
    const int16_t there = add_room(slot++);
    const int16_t pad = place_effector(here, slot * room - 7000, 1000, 16384, effector::teleporter, 500);
    const int16_t far = place_effector(there, slot * room - 3000, 1000, 16384, effector::teleporter, 500);
    set_up_effector(pad);
    set_up_effector(far);
    place_player(here, slot * room - 7000, 1000);
    cycling_count = 1;
    cycling_sectors[0] = {planned[3].first, 0, 0, 24, 0, 1};
    add_fixtures(planned[1].first, planned[11].first);
    start_all();
  }

  // A chain of charges on the blast opening's channel, set counting, and an armed master switch at the quake.
  static void add_fixtures(int16_t quake_room, int16_t blast_room) {
    const int16_t charge = add_sprite(blast_room, walls[sectors[blast_room].firstwall].x + 200, 500, 0, 0, 1079);
    sprites[charge].lotag = 9;
    sprites[charge].hitag = sprites[statusspritehead[status::effectors]].hitag;
    sprites[charge].shading = -32;
    switchspritestatus(charge, status::fixtures);
    actors[charge].hit_damage = -1;
    const int16_t master = add_sprite(quake_room, walls[sectors[quake_room].firstwall].x + 200, 500, 0, 0, 8);
    sprites[master].vely = 1;
    sprites[master].hitag = 30;
    switchspritestatus(master, status::fixtures);
    actors[master].hit_damage = -1;
  }

  // Every machine that waits for a start gets one.
  void start_all() {
    for (const int16_t e : effectors) {
      if (!sprite_in_use(e)) continue;
      actorrec& a = actors[e];
      switch (sprites[e].lotag) {
        case effector::earthquake:
        case effector::switched_light:
        case effector::stepping_plane:
        case effector::dropping_plane:
        case effector::floor_mover:
        case effector::ceiling_mover:
        case effector::shooter:
          a.work[0] = 1;
          break;
        case effector::shot_out_light:
        case effector::swinging_door:
        case effector::two_way_train:
          a.work[4] = 1;
          break;
        case effector::sliding_sector:
          a.work[4] = 2;
          break;
        case effector::sliding_wall_pair:
          a.work[0] = 1;
          break;
        case effector::blast_opening:
          a.work[2] = 1;
          break;
        case effector::breaking_masked_wall:
          a.work[1] = 20;
          a.work[2] = sectors[sprites[e].sector].firstwall;
          break;
        default:
          break;
      }
    }
  }

  static uint32_t run(int32_t ticks) {
    for (int32_t t = 0; t < ticks; ++t) {
      tickrandom = static_cast<int16_t>(enginerand());
      tick_teleporters();
      tick_effectors();
      tick_fixtures();
      if (t & 1) tick_cycling_sectors();
      if (quake_timer > 0) --quake_timer;
    }
    return world_hash();
  }

  std::vector<int16_t> effectors;
};

TEST_F(EveryKind, RunsAndReplaysToTheSameWorld) {
  build();
  const uint32_t start = world_hash();
  const uint32_t first = run(400);
  EXPECT_NE(first, start);
  build();
  EXPECT_EQ(world_hash(), start);
  EXPECT_EQ(run(400), first);
  EXPECT_TRUE(spritelists_consistent());
}
