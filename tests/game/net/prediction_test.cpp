// The own player's movement predicted ahead of the game ticks agrees with the real movement tick by tick.
#include <gtest/gtest.h>

#include <vector>

#include "../players/player_world.h"
#include "engine/world/records.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/typed_toggles.h"
#include "transport/player_list.h"

using namespace player_world;

namespace {

class Prediction : public ::testing::Test {
 protected:
  void SetUp() override {
    stand_in_square_room(16384, 4096, 8192);
    resetinputqueues();
    resetpredictionstate();
  }
  void TearDown() override { netplayercount = 1; }

  // Queues `input` as the own player's next tick and predicts it.
  static void predict(const inputrec& input) {
    const int32_t tick = inputcount[0];
    inputring[tick & 255][0] = input;
    inputcount[0] = tick + 1;
    predictmovement();
  }

  // Predicts the next tick from `input`, then runs the real tick with it; returns whether the prediction
  // held the real player's eye, angle and horizon.
  static bool predicted_then_real(const inputrec& input) {
    predict(input);
    run(1, input);
    const playerrec& p = players[0];
    return predictstate.x == p.eyex && predictstate.y == p.eyey && predictstate.z == p.eyez &&
           predictstate.angle == p.angle && predictstate.horizon == p.horizon;
  }
};

}  // namespace

TEST_F(Prediction, WalkingTurningAndJumpingAreForeseenExactly) {
  std::vector<inputrec> inputs;
  inputs.reserve(20 + 1 + 12 + 30);
  for (int i = 0; i < 20; ++i) inputs.push_back(with(action::run, 2560, 0, i < 10 ? 8 : 0));
  inputs.push_back(with(action::jump));
  for (int i = 0; i < 12; ++i) inputs.push_back(with(action::jump, 0, 1280));
  for (int i = 0; i < 30; ++i) inputs.push_back(with(0));
  std::vector<int16_t> jump_phases;
  for (const inputrec& input : inputs) {
    ASSERT_TRUE(predicted_then_real(input)) << "tick " << inputcount[0] - 1;
    if (predictstate.jumptime) jump_phases.push_back(predictstate.jumptime);
  }
  EXPECT_GT(players[0].eyex, 6000);
  EXPECT_NE(players[0].angle, 0);
  ASSERT_FALSE(jump_phases.empty());
  EXPECT_EQ(jump_phases.front(), 181);
  EXPECT_EQ(jump_phases.back() % 180, 1);
}

// The real jump goes on once started; the prediction ends it when Jump is let go while the eye is still at
// the floor, and the next real tick puts it right.
TEST_F(Prediction, LettingGoOfJumpOnTheFloorEndsThePredictedJump) {
  ASSERT_TRUE(predicted_then_real(with(action::jump)));
  ASSERT_NE(predictstate.jumptime, 0);
  EXPECT_FALSE(predicted_then_real(with(0)));
  EXPECT_EQ(predictstate.jumptime, 0);
  EXPECT_NE(players[0].jumptime, 0);
}

// Wading, the player's tick holds a low eye 16 units above the floor; the prediction lets a jump under way go
// on from where the eye is.
TEST_F(Prediction, AJumpUnderWayLeavesAWadingEyeWhereItIs) {
  starter::MapPlan plan;
  plan.rooms.push_back(furnished_room(0, 0, 16384, 16384, 0, -32768, 0, 0, 0, 1));  // a water surface
  plan.start = {4096, 4096};
  load(plan);
  stand_player(4096, 8192);
  resetpredictionstate();
  predictstate.z = -2048;  // crouched low in the water
  predictstate.jumptime = 181;
  predictstate.jumplatch = 1;
  predict(with(action::jump));
  EXPECT_NE(predictstate.velz, 0);
  EXPECT_EQ(predictstate.z - predictstate.velz, -2048);
}

// The prediction takes a landing dip after the snap to level, the player's tick before it.
TEST_F(Prediction, ALandingDipComesAfterTheSnapToLevel) {
  players[0].horizon = predictstate.horizon = 120;  // 113 once recentred: too high to snap, and 97 after the dip
  players[0].landdip = predictstate.landdip = 2;
  EXPECT_FALSE(predicted_then_real(with(0)));
  EXPECT_EQ(predictstate.horizon, 97);
  EXPECT_EQ(players[0].horizon, 100);
}

TEST_F(Prediction, ADifferenceRestartsFromTheRealPlayer) {
  netplayercount = 2;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(predicted_then_real(with(0, 2560)));
  // Two more ticks of input sampled ahead; then the real player is moved by something the prediction
  // could not know.
  for (int i = 0; i < 2; ++i) predict(with(0, 2560));
  gametickcount = 5;
  players[0].eyex += 300;
  checkprediction();
  EXPECT_EQ(predicttick, 7);
  EXPECT_GT(predictstate.x, players[0].eyex);  // two ticks ahead of the moved player
  const int32_t before = predictstate.x;
  checkprediction();  // compares with the restarted ring, which now holds the real tick
  EXPECT_EQ(predictstate.x, before);
}

TEST_F(Prediction, ADeadPlayerLooksStraightAheadAndTheSpriteKeepsItsFlags) {
  spriterec& body = sprites[players[0].sprite];
  body.cstat = 0x0101;
  predictstate.horizon = 180;
  body.aux = 0;
  predict(with(action::look_up));
  EXPECT_EQ(predictstate.horizon, 100);
  EXPECT_EQ(body.cstat, 0x0101);
}

TEST_F(Prediction, AFloorThatCarriesThePlayerCarriesThePredictionWithoutARestart) {
  netplayercount = 2;
  ASSERT_TRUE(predicted_then_real(with(0)));
  gametickcount = 1;
  players[0].eyez -= 512;  // a rising floor's step
  const int32_t predicted = predictstate.z;
  carrypredictedeye(-512, players[0].eyez);
  EXPECT_EQ(predictstate.z, predicted - 512);
  predictstate.prevx = 12345;  // a restart would copy the real player over this
  checkprediction();
  EXPECT_EQ(predictstate.prevx, 12345);
}

TEST_F(Prediction, OutsideTheMapThePredictionReadsTheFirstSector) {
  passwalls = 1;
  predictstate.sector = -1;
  predictstate.z = -16384;  // high above the first room's floor
  predict(with(0));
  passwalls = 0;
  EXPECT_GT(predictstate.velz, 0) << "falls toward the first sector's floor";
}
