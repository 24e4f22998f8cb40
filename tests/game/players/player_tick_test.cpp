// The player's tick on small maps: walking with friction, jumping once per press, falling and landing,
// crouching, swimming and drowning, and the horizon's recentring.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/records.h"
#include "game/config/config.h"
#include "game/content/quotes.h"
#include "game/content/sounds.h"
#include "game/content/tiles.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/typed_toggles.h"
#include "game/sound/sound_layer.h"
#include "player_world.h"
#include "support/sound_bench.h"

using namespace player_world;

namespace {

// Heights grow downwards, so the default ceiling of -32768 is 128 units of 256 above the floor at
// 0. The room's lotag picks its kind: 0 is dry land and 2 is under water.
starter::MapPlan one_room(int32_t ceiling = -32768, int16_t lotag = 0) {
  starter::MapPlan plan;
  plan.rooms.push_back(room(0, 0, 16384, 16384, 0, ceiling));
  plan.rooms[0].sector.lotag = lotag;
  plan.start = {8192, 8192};
  return plan;
}

}  // namespace

TEST(PlayerWalk, FrictionSettlesTheStrideOfAKeptPush) {
  // load does not touch the player's record. stand_player then clears it, so the two are called in
  // this order at the start of a case.
  load(one_room());
  playerrec& p = stand_player(1024, 8192);
  std::vector<int32_t> steps;
  for (int tick = 0; tick < 40; ++tick) {
    const int32_t before = p.eyex;
    run(1, with(0, 2560));  // running forward at angle 0
    steps.push_back(p.eyex - before);
  }
  // Each step is about three quarters of the one before plus 30: 30, then 22 + 30 = 52, then 39 +
  // 30 = 69. The sum closes in on 30 / (1 - 3/4) = 120, and whole-number rounding leaves it at
  // 119.
  EXPECT_EQ(steps[0], 30);
  EXPECT_EQ(steps[1], 52);
  EXPECT_EQ(steps[2], 69);
  EXPECT_EQ(steps.back(), 119);
  EXPECT_EQ(p.eyey, 8192);
  EXPECT_EQ(sprites[p.sprite].x, p.eyex);
  // The body's z is kept 9728, or 38 units of 256, below the eye, while a standing eye is 40 units
  // above the floor.
  EXPECT_EQ(sprites[p.sprite].z, p.eyez + 9728);

  // Let go: the velocity dies away and falls to zero below 2048.
  run(40);
  EXPECT_EQ(p.velx, 0);
}

TEST(PlayerWalk, TurningDoublesTheInputAndSlowsUnderWater) {
  load(one_room());
  playerrec& p = stand_player(8192, 8192, 2000);
  run(1, with(0, 0, 0, 30));
  // Angles wrap at 2048, so 2000 + 60 = 2060 comes out as 12.
  EXPECT_EQ(p.angle, (2000 + 60) & 2047);
  EXPECT_EQ(p.turnspeed, 60);

  load(one_room(-32768, 2));
  // q is the same record as p, since stand_player clears and refills players[0]; the turn under
  // water starts from a clean state.
  playerrec& q = stand_player(8192, 8192, 100);
  run(1, with(0, 0, 0, -30));
  // The shift rounds down, so -60 >> 3 is -8 and the turn is -52: the angle goes from 100 to 48.
  EXPECT_EQ(q.angle, 100 - 60 + 8);  // -60 - (-60 >> 3)
}

TEST(PlayerJump, OneJumpPerPressAndBackToTheFloor) {
  load(one_room());
  playerrec& p = stand_player(8192, 8192);
  const int32_t standing = p.eyez;
  int32_t highest = standing;
  int32_t ticks_in_air = 0;
  for (int tick = 0; tick < 60; ++tick) {
    run(1, with(action::jump));
    // A smaller z is a higher eye, so the minimum over the ticks is the top of the jump.
    highest = std::min(highest, p.eyez);
    if (!p.grounded) ++ticks_in_air;
  }
  EXPECT_LT(highest, standing - 4096);
  // The tolerance of 511 stays just under two units of 256, so small settling of the eye passes
  // but a second jump would not.
  EXPECT_NEAR(p.eyez, standing, 511);  // held all along: no second jump
  EXPECT_GT(ticks_in_air, 5);
  EXPECT_EQ(p.jumplatch, 1);

  // One tick without the key clears the latch. Only then does the next press count as new.
  run(1);
  EXPECT_EQ(p.jumplatch, 0);
  run(1, with(action::jump));
  // A jump that starts in this very tick shows as 181, so the value also proves that the press was
  // taken at once.
  EXPECT_EQ(p.jumptime, 1 + 180);
}

TEST(PlayerJump, NeedsRoomBetweenFloorAndCeiling) {
  // 0x3800 is 14336, or 56 units of 256. The standing eye takes 40 of them, which leaves 16 above
  // it, too few for a jump to start.
  load(one_room(-0x3800));
  playerrec& p = stand_player(8192, 8192);
  run(5, with(action::jump));
  EXPECT_EQ(p.jumptime, 0);
  EXPECT_EQ(p.grounded, 1);
}

TEST(PlayerCrouch, LowersTheEyeWhileHeld) {
  load(one_room());
  playerrec& p = stand_player(8192, 8192);
  const int32_t standing = p.eyez;
  run(10, with(action::crouch));
  // Lowering the eye makes z larger, hence the plus sign. Twenty ticks without the key are enough
  // to stand up again.
  EXPECT_GT(p.eyez, standing + 2000);
  run(20);
  EXPECT_NEAR(p.eyez, standing, 511);
}

namespace {

// A ledge at floor 0 beside a pit whose floor lies `depth` lower; the player steps off the ledge.
void fall_into_pit(int32_t depth, int16_t pit_lotag, int32_t ticks) {
  starter::MapPlan plan;
  plan.split_touching_edges = true;
  plan.rooms.push_back(room(0, 0, 4096, 8192, 0, -32768));
  // room() measures the ceiling from the room's own floor, so taking depth away again puts both
  // ceilings at -32768. With a depth of 61440 that is 61440 - 32768 - 61440.
  plan.rooms.push_back(room(4096, 0, 16384, 8192, depth, -32768 - depth));
  plan.rooms[1].sector.lotag = pit_lotag;
  plan.start = {2048, 4096};
  load(plan);
  // The player starts 196 short of the edge at x = 4096, facing it at angle 0.
  stand_player(3900, 4096);
  // Only ticks 0 to 7 push forward; the speed gained in them carries the player over the edge, and
  // the remaining ticks cover the fall and the landing.
  for (int tick = 0; tick < ticks; ++tick) run(1, with(0, tick < 8 ? 1280 : 0));
}

}  // namespace

TEST(PlayerFall, ALongFallKillsAndAShortOneOnlyHurts) {
  struct Case {
    int32_t depth;
    int16_t lotag;
    bool dies;
    bool hurt;
  };
  // The last case drops 307200, five times the 61440 that hurts on dry ground, yet lotag 1 at the
  // bottom spares the player altogether. The drop of 8192 is short enough to cost nothing.
  for (const Case c : {Case{1024 * 600, 0, true, true}, Case{1024 * 60, 0, false, true},
                       Case{1024 * 8, 0, false, false}, Case{1024 * 300, 1, false, false}}) {
    fall_into_pit(c.depth, c.lotag, 300);
    const playerrec& p = players[0];
    // fall_into_pit loads a new map and a new body with health 100 each time, so no damage carries
    // over from one case to the next.
    EXPECT_EQ(health() <= 0, c.dies) << c.depth << " " << c.lotag;
    EXPECT_EQ(health() < 100, c.hurt) << c.depth << " " << c.lotag;
    if (!c.dies) {
      EXPECT_EQ(p.grounded, 1) << c.depth;
      EXPECT_EQ(p.falltime, 0) << c.depth;
    }
  }
}

TEST(PlayerFall, TheLongFallScreamsAndTheDeadViewRolls) {
  fall_into_pit(1024 * 600, 0, 300);
  const playerrec& p = players[0];
  EXPECT_LE(health(), 0);
  // Death sets the view back to level, which is 100.
  EXPECT_EQ(p.horizon, 100);
  // The roll is an angle, and no bit above 2047 may be set in it.
  EXPECT_EQ(p.isdead & ~2047, 0);
  EXPECT_EQ(sprites[p.sprite].cstat & 0x8000, 0x8000);
}

TEST(PlayerSwim, KeysLimitTheVerticalSpeed) {
  load(one_room(-65536, 2));
  playerrec& p = stand_player(8192, 8192);
  // Raising the eye to 40240 above the floor, under a ceiling at 65536, leaves space both ways, so
  // the speeds are read in open water.
  p.eyez -= 30000;
  run(10, with(action::jump));
  EXPECT_EQ(p.velz, -1536);
  run(10, with(action::crouch));
  EXPECT_EQ(p.velz, 1536);
  run(10);
  // With neither key held the vertical speed runs down to exactly zero instead of drifting on.
  EXPECT_EQ(p.velz, 0);
}

TEST(PlayerSwim, BreathLastsThenEightTicksTakeAPoint) {
  load(one_room(-65536, 2));
  playerrec& p = stand_player(8192, 8192);
  // stand_player gives 390 of breath and each tick under water takes one, so the last is gone here
  // with no health lost yet.
  run(390);
  EXPECT_EQ(p.breath, 0);
  EXPECT_EQ(health(), 100);
  // Eighty-one ticks without air cost ten points, one for every eight.
  run(8 * 10 + 1);
  EXPECT_EQ(health(), 90);
  EXPECT_EQ(p.scubaactive, 0);
}

TEST(PlayerSwim, GearGoesOnUnderWater) {
  load(one_room(-65536, 2));
  playerrec& p = stand_player(8192, 8192);
  p.scubacharge = 5;
  run(1);
  EXPECT_EQ(p.scubaactive, 1);
  // Putting the gear on also selects it in the inventory.
  EXPECT_EQ(p.invitem, 6);
  // With the first tick this makes six, enough to use up a charge of 5 and switch the gear off.
  run(5);
  EXPECT_EQ(p.scubacharge, 0);
  EXPECT_EQ(p.scubaactive, 0);
  // Without the gear those six ticks would have left 384.
  EXPECT_EQ(p.breath, 390);  // the gear kept the breath
}

TEST(PlayerJetpack, LiftsForTenTicksAndHumsFromTheTickItIsUp) {
  SoundBench bench({sound::thruster_loop});
  load(one_room(-65536));
  playerrec& p = stand_player(8192, 8192);
  // jetlift starts at 1 and rises by one a tick, so it is 10 after nine ticks. The hum begins only
  // in the tick that brings it to 11.
  p.jetlift = 1;
  p.jetfuel = 100;
  const int32_t standing = p.eyez;
  run(9);
  EXPECT_EQ(p.jetlift, 10);
  EXPECT_EQ(sound_instances(sound::thruster_loop), 0);
  run(1);
  EXPECT_EQ(p.jetlift, 11);
  EXPECT_EQ(sound_instances(sound::thruster_loop), 1);
  // The sum 2 to 11 holds the value of jetlift after each of the ten ticks. It comes to 65, so the
  // eye must have risen by more than 128 * 65 / 2 = 4160.
  EXPECT_LT(p.eyez, standing - 128 * (2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11) / 2);
}

TEST(PlayerSteps, FloorboardsCreakOnDryLandOnly) {
  SoundBench bench({sound::splash, sound::creaky_step});
  for (const int16_t kind : {0, 2}) {
    starter::MapPlan plan = one_room(-65536, kind);
    // Both rooms get the creaking floor, so the sector's kind is the only difference between the
    // two passes.
    plan.rooms[0].sector.floortile = tile::creaky_floor;
    load(plan);
    playerrec& p = stand_player(1024, 8192);
    int32_t creaks = 0;
    for (int tick = 0; tick < 60; ++tick) {
      run(1, with(0, 1280));
      creaks += sound_instances(sound::creaky_step);
      // Stopping the sound after each count keeps one long creak from being counted again in the
      // next tick.
      killsound(sound::creaky_step);
    }
    EXPECT_EQ(creaks > 0, kind == 0) << kind;
    EXPECT_EQ(p.grounded, 1) << kind;  // under water too: only the floor's kind keeps it quiet
  }
}

TEST(PlayerView, RecentringAfterALookSettlesAtLevel) {
  load(one_room());
  playerrec& p = stand_player(8192, 8192);
  p.horizon = 140;
  p.recentre = 9;
  std::vector<int32_t> horizons;
  for (int tick = 0; tick < 6; ++tick) {
    run(1);
    horizons.push_back(p.horizon);
  }
  // The values follow h + 33 - h / 3 in whole numbers: 140 gives 140 + 33 - 46 = 127, and 127
  // gives 118. From 105 the rule alone would give 103, but that tick lands on 100.
  EXPECT_EQ(horizons, (std::vector<int32_t>{127, 118, 112, 108, 105, 100}));
}

TEST(PlayerView, LookingUpWithRunClampsAtTheTop) {
  load(one_room());
  playerrec& p = stand_player(8192, 8192);
  run(10, with(action::look_up | action::run));
  // From 100 the view has to climb 199 in ten ticks, so it takes a step of about 20 or more to
  // reach the limit here.
  EXPECT_EQ(p.horizon, 299);
  run(1, with(action::look_down));
  // Without the run key one tick moves the view by 12.
  EXPECT_EQ(p.horizon, 287);
}

TEST(PlayerView, MouseAimingAddsHalfThePitch) {
  load(one_room());
  playerrec& p = stand_player(8192, 8192);
  p.mouseaim = 1;
  inputrec in{};
  in.pitch = -41;
  run(1, in);
  // The half is rounded down: -41 becomes -21, not -20. By the same rule a pitch of 1 becomes 0,
  // so the horizon stays at 79 below.
  EXPECT_EQ(p.horizon, 100 - 21);
  in.pitch = 1;  // no motion, as the sampling sends it
  run(1, in);
  EXPECT_EQ(p.horizon, 79);
}

TEST(PlayerOutside, OutsideTheMapDiesUnlessPassingWalls) {
  load(one_room());
  playerrec& p = stand_player(8192, 8192);
  // A sector of -1 means that the player is in no sector at all.
  p.sector = -1;
  run(1);
  EXPECT_EQ(health(), 0);

  load(one_room());
  playerrec& q = stand_player(8192, 8192);
  q.sector = -1;
  // load sets passwalls to 0, so it has to be switched on after the loading.
  passwalls = 1;
  run(1);
  EXPECT_EQ(health(), 100);
  passwalls = 0;
}

TEST(PlayerExit, TheTimedExitEndsTheLevelWithoutWrapping) {
  load(one_room());
  playerrec& p = stand_player(8192, 8192);
  curlevel = 10;
  // load leaves the level variables alone, so a value from an earlier test would otherwise carry
  // over into this one.
  returnlevel = 0;
  // The first tick brings the timer to 2 and play goes on; the second brings it to 1 and ends the
  // level.
  p.exittimer = 3;
  run(1);
  EXPECT_EQ(p.mode, player_mode::in_game);
  run(1);
  EXPECT_EQ(p.mode, player_mode::level_ended);
  // Level 10 goes on to 11 here, whereas the punched exit goes from 10 back to 0.
  EXPECT_EQ(curlevel, 11);
  EXPECT_EQ(menulevel, 11);
}

TEST(PlayerExit, TheTimedExitAnnouncesItselfEvenWithASoundOutOfRange) {
  struct Case {
    int16_t sound;
    bool quoted;
  };
  Messages = 1;
  for (const Case c : {Case{10, true}, Case{900, true}, Case{-1, false}}) {
    load(one_room());
    playerrec& p = stand_player(8192, 8192);
    // The announcement comes when the timer reaches 130, so it is missing after the first tick and
    // there after the second.
    p.exittimer = 132;
    p.exitsound = c.sound;
    run(1);
    EXPECT_EQ(p.quotenum, 0) << c.sound;
    run(1);
    EXPECT_EQ(p.exittimer, 130);
    // A sound number of 900 does not hold the message back; only the negative one, which stands
    // for no sound, does.
    EXPECT_EQ(p.quotenum == quote::timed_exit, c.quoted) << c.sound;
  }
}

TEST(PlayerExit, ThePunchWrapsAndASecretExitRemembersTheWayBack) {
  struct Case {
    uint8_t exitpal;
    int16_t secret;
    int32_t level;
    int32_t next;
    int16_t back;
  };
  // In the last case secretlevel 7 counts from one and so leads to index 6, while returnlevel
  // keeps 4, the level after the one being left.
  for (const Case c : {Case{0, 0, 10, 0, 0}, Case{0, 0, 3, 4, 0}, Case{1, 7, 3, 6, 4}}) {
    load(one_room());
    playerrec& p = stand_player(8192, 8192);
    curlevel = c.level;
    returnlevel = 0;
    secretlevel = c.secret;
    p.exitpal = c.exitpal;
    p.punchanim = 1;
    // The punch runs for 42 ticks in all: it is still going after 41, and the next one ends the
    // level and clears punchanim.
    run(41);
    EXPECT_EQ(p.mode, player_mode::in_game);
    run(1);
    EXPECT_EQ(p.mode, player_mode::level_ended);
    EXPECT_EQ(curlevel, c.next);
    EXPECT_EQ(returnlevel, c.back);
    EXPECT_EQ(p.punchanim, 0);
  }
  // load does not reset these two, so they are put back for the tests that follow.
  secretlevel = 0;
  returnlevel = 0;
}
