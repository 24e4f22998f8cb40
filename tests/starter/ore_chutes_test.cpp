// The third episode's ore chutes played by keys through the game, from the start to the episode's end: the
// player boards the ore car, pulls its lever, rides it along the yard, opens the crusher's hall and fells the
// colossus. With BRAX_FRAMES set, pictures of the way and of the ending are kept there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/content/effector_kinds.h"
#include "game/content/tiles.h"
#include "platform/keyboard.h"
#include "starter/walk_by_keys.h"
#include "support/game_run.h"
#include "support/test_folder.h"

namespace {

// The car's engine: the effector that carries the car's sector along the track, at the car's middle.
int16_t car_engine() {
  for (int16_t i = 0; i < max_sprites; ++i)
    if (sprite_in_use(i) && sprites[i].tile == control_tile::effector && sprites[i].lotag == effector::two_way_train)
      return i;
  return -1;
}

bool car_moving(int16_t engine) { return actors[engine].work[4] != 0; }

// Walks onto the car's middle and stands still there; true once it does.
bool stands_on_the_car(int16_t engine) {
  using namespace walk;
  const spriterec& e = sprites[engine];
  const bool there = walk_to(e.x, e.y);
  return there && local_player().sector == e.sector &&
         std::abs(local_player().velx) + std::abs(local_player().vely) < 4096;
}

}  // namespace

class OreChutes : public ::testing::TestWithParam<int32_t> {};

// A shot in a fight by the car may pull its lever and send it off before the player boards: then the player
// boards it where it stands, and the ride goes back the other way.
TEST_P(OreChutes, TheOreCarCarriesThePlayerOnToTheColossus) {
  using namespace walk;
  TestFolder folder;
  link_starter_archive();
  constexpr int16_t lever_tile = tile::lever;  // the next when pulled
  int16_t engine = -1, lever = -1;
  int32_t boarded_y = 0, ridden_y = 0, still_since = 0;
  const std::vector<Step> steps =
      join({arm_in_the_first_hall(),
            {
                go(1850, 1024),
                open_door("open the door", 1850, 1024),
                go(2300, 1024),
                {"aboard",
                 [&](int32_t ticks) {
                   engine = car_engine();
                   for (int16_t i = 0; i < max_sprites; ++i)
                     if (sprite_in_use(i) && (sprites[i].tile == lever_tile || sprites[i].tile == lever_tile + 1))
                       lever = i;
                   if (engine < 0 || lever < 0 || car_moving(engine)) return hold(key::up, false), false;
                   if (!stands_on_the_car(engine)) return false;
                   boarded_y = local_player().eyey;
                   return ticks > 10;
                 },
                 true},
                {"pull the lever",
                 [&](int32_t ticks) {
                   if (!stands_on_the_car(engine)) return false;
                   const spriterec& l = sprites[lever];
                   if (face(vectorangle(l.x - local_player().eyex, l.y - local_player().eyey)))
                     hold(key::space, ticks % 20 < 2);
                   return car_moving(engine);
                 }},
                {"ride",
                 [&](int32_t ticks) {
                   if (ticks == 6) keep_frame("ore-car");
                   // The ride is over once the car has stood still for a second.
                   if (car_moving(engine)) still_since = ticks;
                   ridden_y = local_player().eyey;
                   return ticks - still_since > 30;
                 }},
                look("ride-end", 0),
                go(3400, 2000),
                go(4800, 1024),
                look("to-the-crusher", 0),
                go(5250, 1024),
            },
            fell_the_colossus(5250, 5568, 1024)});
  const Walked walked = walk_level({"/v3", "/l1", "/s1"}, steps, GetParam());
  expect_episode_ended(walked, steps.size());
  EXPECT_GT(std::abs(ridden_y - boarded_y), 1500) << "the car did not carry the player along the yard";
}

INSTANTIATE_TEST_SUITE_P(StartDelays, OreChutes, ::testing::ValuesIn(walk::start_delays), walk::delay_name);
