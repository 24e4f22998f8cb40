// The interpreter: actors run from compiled scripts in a one-room world, tick by tick.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "engine/world/records.h"
#include "engine/world/trig.h"
#include "game/actors/actor_record.h"
#include "game/content/tiles.h"
#include "game/content/weapons.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/saves/savegame.h"
#include "game/script/actor_movement.h"
#include "game/script/compiled.h"
#include "game/script/interpreter.h"
#include "game/script/script_commands.h"
#include "game/script/script_files.h"
#include "game/script/tables.h"
#include "support/output_capture.h"
#include "support/program_exit.h"
#include "support/trig_tables.h"

namespace {

// Compiles small actor scripts, places actors of their tiles in a single square room and runs them
// tick by tick, checking the sprite, the actor's work words and the player afterwards. A tick runs
// the script first and then the move step, which adds one to the count in work[0], so a script
// sees 0 on its first tick. The scripts must be compiled before an actor is placed, because
// creation reads the strength and the first action from the actor's head. World, players and
// random state are globals, so cases that change them call SetUp again. The room reaches from
// -8192 to 8192 on both axes.
constexpr int32_t room_half = 8192;

// The engine's sine table, as its start-up loads it: sin(a) * 16384 for 2048 units a turn.
// One square room, floor at 0 and ceiling at -32768, with the player's sprite standing far away in it.
void build_room() {
  resetspritelists();
  sectors = {};
  walls = {};
  sectorrec& room = sectors[0];
  room.firstwall = 0;
  room.wallcount = 4;
  room.floorheight = 0;
  room.ceilheight = -32768;
  const int32_t corners[4][2] = {
      {-room_half, -room_half}, {room_half, -room_half}, {room_half, room_half}, {-room_half, room_half}};
  for (int16_t i = 0; i < 4; ++i) {
    walls[i].x = corners[i][0];
    walls[i].y = corners[i][1];
    // The four walls form a closed loop, 0 to 1 to 2 to 3 and back to 0.
    walls[i].nextpoint = static_cast<int16_t>((i + 1) % 4);
    // -1 stands for no neighbour, which makes the wall solid.
    walls[i].otherwall = -1;
    walls[i].othersector = -1;
  }
  mapsectorcount = 1;
  mapwallcount = 4;
}

class Interpreter : public ScriptTest {
 protected:
  // Several tests call this again between cases to get a fresh world, so it has to reset all that
  // a case may change.
  void SetUp() override {
    ScriptTest::SetUp();
    fill_sine_table();
    initsqrttables();
    // The room has to exist before the player's sprite is created in its sector 0.
    build_room();
    players = {};
    tickinputs = {};
    tickrate = 120;  // an animation's clock goes on by the tick's length
    // A tick is 120 / 26 = 4 clock units long in whole numbers, which is what the animation delays
    // are measured against.
    ticksperframe = 26;
    gameplayers = 1;
    gametype = 0;
    curskill = 1;
    full_health = 100;
    playerrec& player = players[0];
    player.sprite = createsprite(0, 4000, 4000, 0, 1405, 0, 42, 36, 0, 0, 0, 0, status::player_sprites);
    player.eyex = 4000;
    player.eyey = 4000;
    player.eyez = -9728;
    // Zero is a valid sprite number, so "no sprite" has to be set as -1 after the players were
    // cleared.
    player.decoysprite = -1;
    player.kicktarget = -1;
    player.remoteview = -1;
    // A sprite's strength, and the player's health, is kept in aux.
    sprites[player.sprite].aux = 100;
    // A fixed seed makes the random draws of each test repeatable.
    randstate = 1;
  }
  // An actor of the tile at (0, 0) on the floor, set up from its head as sprite creation does.
  int16_t place(int16_t tile, int16_t list = status::actors) {
    return createsprite(0, 0, 0, 0, tile, 0, 32, 32, 0, 0, 0, 0, list);
  }
  // The script runs for player 0. The distance is passed in, so a test can pick near or far
  // without moving anything.
  void tick(int16_t actor, int32_t distance = 20000) { run_actor_script(actor, 0, distance); }
};

TEST_F(Interpreter, ExampleActorAnimatesCountsAndDiesOnItsEleventhTick) {
  compile_ok("define T 5000 action A 0 4 1 1 8 move M 64 0 actor T 30 A ifcount 10 { debug 7 killit } enda\r\n");
  const int16_t actor = place(5000);
  ASSERT_EQ(sprites[actor].aux, 30);
  // The delay is 8 and a tick adds 4: the clock reads 4, 8, then 12, which is over the delay, so
  // the frame changes on the third tick and every third tick after it.
  const int32_t expected_frame[] = {0, 0, 1, 1, 1, 2, 2, 2, 3, 3};
  for (int t = 0; t < 10; ++t) {
    tick(actor);
    ASSERT_TRUE(sprite_in_use(actor));
    // The tile stays as it is; the animation is an offset held in work[3].
    EXPECT_EQ(sprites[actor].tile + actors[actor].work[3], 5000 + expected_frame[t]) << "tick " << t + 1;
  }
  EXPECT_FALSE(output.contains("7\n"));
  // Ten ticks have brought the count to 10, so the condition holds for the first time.
  tick(actor);
  EXPECT_TRUE(output.contains("7\n"));
  EXPECT_FALSE(sprite_in_use(actor));
}

TEST_F(Interpreter, BreakInAStateLeavesOnlyTheState) {
  // The break skips "strength 6" and returns to the actor, which then makes 5 into 6.
  compile_ok("state S strength 5 break strength 6 ends actor 10 state S addstrength 1 enda");
  const int16_t actor = place(10);
  tick(actor);
  EXPECT_EQ(sprites[actor].aux, 6);
}

TEST_F(Interpreter, BreakInAThenBlockEndsTheTick) {
  // "ifrnd 255" holds for any draw, so the block is certain to run; its break also skips the
  // command behind the block.
  compile_ok("actor 10 ifrnd 255 { strength 5 break } strength 6 enda");
  const int16_t actor = place(10);
  tick(actor);
  EXPECT_EQ(sprites[actor].aux, 5);
}

TEST_F(Interpreter, ElseRunsWhenAnyNestedConditionIsFalse) {
  struct elsecase {
    int32_t count;
    int16_t strength;
  };
  // ifcount 2 { ifcount 5 then } else: the else-command runs unless both hold.
  compile_ok("actor 10 ifcount 2 ifcount 5 strength 1 else strength 2 enda");
  // At count 0 the outer condition fails, at 3 the inner one, and at 6 both hold.
  for (const elsecase c : {elsecase{0, 2}, elsecase{3, 2}, elsecase{6, 1}}) {
    const int16_t actor = place(10);
    actors[actor].work[0] = c.count;
    tick(actor);
    EXPECT_EQ(sprites[actor].aux, c.strength) << c.count;
    // Freed so that the actor of the next count is the one being run.
    freesprite(actor);
  }
}

TEST_F(Interpreter, KillitEndsEverythingAndDeletes) {
  compile_ok("state S killit strength 9 ends actor 10 state S strength 8 enda");
  const int16_t actor = place(10);
  // The player points at the actor, to show that deleting it also clears the reference, which
  // would otherwise name a freed sprite.
  players[0].kicktarget = actor;
  tick(actor);
  EXPECT_FALSE(sprite_in_use(actor));
  EXPECT_EQ(players[0].kicktarget, -1);
}

TEST_F(Interpreter, NumbersInPlaceOfAddressesAreKeptButReadAsZeros) {
  // The 0 and the 1 are plain numbers where addresses are expected. "move 1" stays in work[1], so
  // "ifmove 1" matches it and the strength goes from 3 to 4.
  compile_ok("actor 10 ai 0 ifai 0 strength 3 move 1 ifmove 1 addstrength 1 enda");
  const int16_t actor = place(10);
  tick(actor);
  EXPECT_EQ(sprites[actor].aux, 4);
  EXPECT_EQ(actors[actor].work[5], 0);
  EXPECT_EQ(actors[actor].work[1], 1);
  EXPECT_EQ(actors[actor].work[4], 0);
  EXPECT_TRUE(sprite_in_use(actor));
}

TEST_F(Interpreter, RunawayCodeStopsTheTickAndKeepsTheActor) {
  // A state that calls itself, and a "state" whose name is a number: both end the run, the actor stays.
  compile_ok(
      "define N 12345 state S addstrength 1 state S ends actor 10 state S enda actor 11 state N strength 4 enda");
  const int16_t looping = place(10);
  tick(looping);
  EXPECT_TRUE(sprite_in_use(looping));
  // Each nested call adds one, so the strength counts the levels entered: 1023.
  EXPECT_EQ(sprites[looping].aux, 1024 - 1);  // the nesting limit, less the actor's own level
  const int16_t numbered = place(11);
  tick(numbered);
  EXPECT_TRUE(sprite_in_use(numbered));
  // The run ended at the bad call, so "strength 4" was not reached.
  EXPECT_EQ(sprites[numbered].aux, 0);
}

TEST_F(Interpreter, AnOpcodeWithoutMeaningDeletesTheActor) {
  compile_ok("actor 10 nullop nullop enda");
  // The head takes words 0 to 3 and the first nullop word 4, so this replaces the second one.
  // define has a meaning to the compiler but none at run time.
  con_code[script_index(actor_code[10]) + 5] = opcode::define;
  const int16_t actor = place(10);
  tick(actor);
  EXPECT_FALSE(sprite_in_use(actor));
}

TEST_F(Interpreter, ActorOutsideEverySectorIsDeletedFirst) {
  compile_ok("actor 10 strength 1 enda");
  const int16_t actor = place(10);
  // Sector 1024 does not exist. The strength stays 0, which shows that the actor was removed
  // before its script ran.
  sprites[actor].sector = 1024;
  tick(actor);
  EXPECT_EQ(sprites[actor].aux, 0);
  EXPECT_EQ(sprites[actor].status, free_list);
}

TEST_F(Interpreter, ConditionsOnTheActorAndPlayer) {
  // The condition under test, a change made to the world after the actor is placed, and whether
  // the condition must then hold.
  struct conditioncase {
    const char* condition;
    void (*arrange)(int16_t actor);
    bool truth;
  };
  // Many rows sit on either side of a limit. At distance 20000, "ifpdistl 20001" holds and
  // "ifpdistg 20000" does not. A strength of 0 is not yet dead, -1 is. 8191 above the surface
  // counts as on water, 8192 does not. A gap of 32768 is 128 units of 256, which is not less than
  // 128. Angles 2040 and 2 are 10 apart across the wrap at 2048, and 2040 and 3 are 11 apart.
  const conditioncase cases[] = {
      {"ifrnd 255", [](int16_t) {}, true},
      {"ifpdistl 20001", [](int16_t) {}, true},
      {"ifpdistg 20000", [](int16_t) {}, false},
      {"ifdead", [](int16_t a) { sprites[a].aux = 0; }, false},
      {"ifdead", [](int16_t a) { sprites[a].aux = -1; }, true},
      {"ifstrength 5", [](int16_t a) { sprites[a].aux = 5; }, true},
      {"ifactioncount 2", [](int16_t a) { actors[a].work[2] = 2; }, true},
      {"ifcount 3", [](int16_t a) { actors[a].work[0] = 2; }, false},
      {"ifspritepal 21", [](int16_t a) { sprites[a].spritepal = 21; }, true},
      {"ifactor 10", [](int16_t) {}, true},
      {"ifinwater", [](int16_t) { sectors[0].lotag = 2; }, true},
      {"ifonwater", [](int16_t a) { sectors[0].lotag = 1, sprites[a].z = -8191; }, true},
      {"ifonwater", [](int16_t a) { sectors[0].lotag = 1, sprites[a].z = -8192; }, false},
      {"ifoutside", [](int16_t) { sectors[0].ceilflags = 1; }, true},
      {"ifmultiplayer", [](int16_t) {}, false},
      {"ifphealthl 101", [](int16_t) {}, true},
      {"ifp 1", [](int16_t a) { sprites[a].velx = 7; }, true},
      {"ifp 2", [](int16_t a) { sprites[a].velx = 8; }, true},
      {"ifp 4", [](int16_t a) { sprites[a].velx = 8; }, false},
      {"ifp 4", [](int16_t a) { sprites[a].velx = 8, tickinputs[0].actions = action::run; }, true},
      {"ifp 32768", [](int16_t) {}, false},
      {"ifpinventory 1 0", [](int16_t) { players[0].armour = 100; }, false},
      {"ifpinventory 0 5", [](int16_t) { players[0].steroidcharge = 4; }, true},
      {"ifhitspace", [](int16_t) { tickinputs[0].actions = action::open; }, true},
      {"ifnotmoving", [](int16_t a) { actors[a].move_hit = static_cast<int16_t>(0xC000 + 3); }, true},
      {"ifnotmoving", [](int16_t a) { actors[a].move_hit = 0x4000 + 3; }, false},
      {"iffloordistl 4", [](int16_t a) { actors[a].floor_below = 1024, sprites[a].z = 0; }, true},
      {"ifgapzl 128", [](int16_t a) { actors[a].floor_below = 0, actors[a].ceiling_above = -32768; }, false},
      {"ifawayfromwall", [](int16_t) {}, true},
      {"ifawayfromwall", [](int16_t a) { sprites[a].x = room_half - 50; }, false},
      {"ifangdiffl 10", [](int16_t a) { sprites[a].angle = 2040, players[0].angle = 2; }, true},
      {"ifangdiffl 10", [](int16_t a) { sprites[a].angle = 2040, players[0].angle = 3; }, false},
      {"ifgotweaponce 0", [](int16_t) {}, false},
      {"ifcanseetarget", [](int16_t) {}, true},
      {"ifcansee", [](int16_t) {}, true},
  };
  for (const conditioncase& c : cases) {
    // The arrangements change globals such as the sector's lotag, so each case starts from a new
    // world.
    SetUp();
    // The strength tells which branch ran: 1 for true, 2 for false.
    compile_ok(std::string("actor 10 ") + c.condition + " strength 1 else strength 2 enda");
    const int16_t actor = place(10);
    c.arrange(actor);
    tick(actor);
    EXPECT_EQ(sprites[actor].aux, c.truth ? 1 : 2) << c.condition;
  }
}

TEST_F(Interpreter, RandomConditionDrawsOnceAndZeroIsRare) {
  compile_ok("actor 10 ifrnd 0 addstrength 1 enda");
  const int16_t actor = place(10);
  randstate = 1;
  int expected = 0;
  for (int i = 0; i < 2000; ++i) {
    // The condition's own test for a parameter of 0: the draw's high byte must be 255, about one
    // draw in 256, or about 8 in 2000.
    if ((enginerand() >> 8) >= 255) ++expected;
  }
  // Back to the same seed, so the ticks see the draws counted above. This works as long as a tick
  // of this actor draws exactly once.
  randstate = 1;
  for (int i = 0; i < 2000; ++i) tick(actor);
  EXPECT_EQ(sprites[actor].aux, expected);
  EXPECT_LT(expected, 30);
}

TEST_F(Interpreter, DistanceConditionsWakeAFarActor) {
  compile_ok("actor 10 ifpdistl 100 nullop enda");
  const int16_t actor = place(10);
  // One unit beyond 16384 wakes the actor; exactly 16384 further down does not.
  tick(actor, 16385);
  EXPECT_EQ(actors[actor].sleeptime, 1536 - 1);  // woken, then one tick of idle time counted
  actors[actor].sleeptime = 0;
  tick(actor, 16384);
  EXPECT_EQ(actors[actor].sleeptime, 0);
}

TEST_F(Interpreter, ActionMoveAndAiSetTheWorkWords) {
  compile_ok(
      "action A 2 3 1 1 0 move M 100 4 ai I A M 2 4 actor 10 ai I enda actor 11 action 2048 enda "
      "actor 12 action A move M 8 count 70000 enda");
  const int16_t with_ai = place(10);
  tick(with_ai);
  const auto& work = actors[with_ai].work;
  EXPECT_EQ(read_action(work[4]).start, 2);
  EXPECT_EQ(read_move(work[1]).hspeed, 100);
  // The ai's flags 2 and 4 joined.
  EXPECT_EQ(sprites[with_ai].hitag, 6);
  EXPECT_EQ(work[0], 1);  // reset by "ai", then counted by the move step

  const int16_t none = place(11);
  // A value that must disappear: 2048 names no action, and the word has to end as 0.
  actors[none].work[4] = 99;
  tick(none);
  EXPECT_EQ(actors[none].work[4], 0);

  const int16_t moving = place(12);
  randstate = 7;
  tick(moving);
  EXPECT_EQ(sprites[moving].hitag, 8);
  // The count is kept in 16 bits: 70000 becomes 4464, and the move step makes it 4465.
  EXPECT_EQ(actors[moving].work[0], static_cast<int16_t>(70000) + 1);
  // The same seed again, to repeat the draw that picked the angle for flag 8.
  randstate = 7;
  EXPECT_EQ(sprites[moving].angle, enginerand() & 2047);
}

TEST_F(Interpreter, AnimationCyclesBackwardsWithNegativeIncrement) {
  compile_ok("action A 0 3 1 -1 0 actor 10 0 A enda");
  const int16_t actor = place(10);
  // Three frames going down by one with no delay: -1, -2, and then -3 has run through all three
  // and starts over at 0.
  const int32_t frames[] = {-1, -2, 0, -1};
  for (const int32_t frame : frames) {
    tick(actor);
    EXPECT_EQ(actors[actor].work[3], frame);
  }
}

TEST_F(Interpreter, AmmunitionAtItsLimitKeepsThePickup) {
  compile_ok("actor 10 addammo 1 10 killit enda actor 11 addammo 12 10 killit enda");
  ammo_limit[weapon::pistol] = 200;
  // The player already holds the limit, so addammo ends the script before killit and the pickup
  // stays in the world.
  players[0].ammo[weapon::pistol] = 200;
  const int16_t pickup = place(10);
  tick(pickup);
  EXPECT_TRUE(sprite_in_use(pickup));
  const int16_t bad = place(11);  // weapon 12 names none: the command is stepped over
  tick(bad);
  EXPECT_FALSE(sprite_in_use(bad));
}

TEST_F(Interpreter, PlayerHealthIsCappedByItsKind) {
  struct healthcase {
    int16_t tile;
    int16_t before;
    int16_t amount;
    int16_t after;
  };
  // With tile 10 the cap is the full health of 100, with tile 100 it is 200. Health that is
  // already over the cap stays: 120 remains 120. A loss stops at 0.
  const healthcase cases[] = {
      {10, 50, 30, 80}, {10, 90, 30, 100}, {10, 120, 30, 120}, {100, 120, 100, 200}, {10, 10, -30, 0}};
  for (const healthcase& c : cases) {
    SetUp();
    compile_ok("actor " + std::to_string(c.tile) + " addphealth " + std::to_string(c.amount) + " enda");
    sprites[players[0].sprite].aux = c.before;
    tick(place(c.tile));
    EXPECT_EQ(sprites[players[0].sprite].aux, c.after) << c.tile << " " << c.before << " " << c.amount;
  }
}

TEST_F(Interpreter, InventoryItemsFillTheirCharges) {
  struct inventorycase {
    int32_t item;
    int32_t amount;
    uint8_t palette;
    // A pointer to the field of the player that the item fills, so one loop can check them all.
    int16_t playerrec::*charge;  // nullptr: a key card
    int16_t expected;
    int16_t item_shown;
  };
  const inventorycase cases[] = {
      {0, 400, 0, &playerrec::steroidcharge, 400, 2},
      {1, 50, 0, &playerrec::armour, 80, 0},      // 30 + 50
      {1, 90, 0, &playerrec::armour, 100, 0},     // capped at full health
      {1, 65486, 0, &playerrec::armour, 100, 0},  // the whole amount counts, not its low 16 bits (-50)
      {4, 1600, 0, &playerrec::jetfuel, 1600, 4},
      {9, 100, 0, &playerrec::firstaidcharge, 100, 1},
      {6, 0, 21, nullptr, 2, 0},
      {6, 0, 23, nullptr, 4, 0},
      {6, 0, 5, nullptr, 0, 0},  // no card of that colour
      {8, 100, 0, nullptr, 0, 0},
  };
  for (const inventorycase& c : cases) {
    SetUp();
    compile_ok("actor 10 addinventory " + std::to_string(c.item) + " " + std::to_string(c.amount) + " enda");
    players[0].armour = 30;
    const int16_t pickup = place(10);
    // The palette picks the key card, so it has to be set before the tick: 21 gives the value 2,
    // and 23 gives 4.
    sprites[pickup].spritepal = c.palette;
    tick(pickup);
    const playerrec& player = players[0];
    const int32_t got = c.charge ? player.*c.charge : player.keycards;
    EXPECT_EQ(got, c.expected) << "item " << c.item << " amount " << c.amount;
    EXPECT_EQ(player.invitem, c.item_shown) << "item " << c.item;
  }
}

TEST_F(Interpreter, DebrisDrawsInItsOrderAndMakesPieces) {
  compile_ok("actor 10 debris 4000 2 debris 4000 0 enda");
  const int16_t actor = place(10);
  sprites[actor].spritepal = 3;
  randstate = 99;
  int32_t expected_tiles[2];
  int32_t expected_x[2];
  // Repeats the draws of the two pieces: one for the tile variant, seven more, and one for the x
  // offset. Nine draws a piece must match, or the second piece would come out different.
  for (int j = 0; j < 2; ++j) {
    expected_tiles[j] = 4000 + enginerand() % 3;
    for (int draw = 0; draw < 7; ++draw) enginerand();
    expected_x[j] = -128 + (enginerand() & 255);
  }
  randstate = 99;
  // The second debris command asks for 0 pieces and adds none, so the list ends up with two.
  tick(actor);
  int pieces = 0;
  for (int16_t i = statusspritehead[status::effects]; i >= 0; i = statusspritenext[i]) {
    EXPECT_EQ(sprites[i].vely, -1);
    EXPECT_EQ(sprites[i].spritepal, 3);
    EXPECT_EQ(sprites[i].parent, actor);
    ++pieces;
  }
  EXPECT_EQ(pieces, 2);
  // The list holds the newest piece first.
  const int16_t newest = statusspritehead[status::effects];
  EXPECT_EQ(sprites[newest].tile, expected_tiles[1]);
  EXPECT_EQ(sprites[newest].x, expected_x[1]);
}

TEST_F(Interpreter, BlimpScrapTakesItsViewsFromATableAndDrawsNoVariant) {
  compile_ok("actor " + std::to_string(tile::blimp) + " debris " + std::to_string(tile::carried_scrap) + " 3 enda");
  const int16_t blimp = place(tile::blimp);
  randstate = 5;
  // Eight draws a piece, one less than for other debris, because the tile variant is not drawn.
  for (int draw = 0; draw < 3 * 8; ++draw) enginerand();
  const int32_t expected_state = randstate;
  randstate = 5;
  tick(blimp);
  // Equal states mean that exactly 24 draws were made, not just that the pieces look right.
  EXPECT_EQ(randstate, expected_state);
  const int16_t views[] = {23, 22, 42};  // pieces are made for j = 2, 1, 0; the newest is j = 0
  int j = 0;
  for (int16_t i = statusspritehead[status::effects]; i >= 0; i = statusspritenext[i], ++j) {
    EXPECT_EQ(sprites[i].tile, tile::carried_scrap);
    EXPECT_EQ(sprites[i].vely, views[j]);
  }
  EXPECT_EQ(j, 3);
}

TEST_F(Interpreter, SizeToStepsOneUnitAndTheHeightOnlyWhenItFits) {
  compile_ok("actor 10 sizeto 40 40 enda");
  const int16_t actor = place(10);
  actors[actor].floor_below = 0;
  actors[actor].ceiling_above = -32768;
  tick(actor);
  EXPECT_EQ(sprites[actor].scalex, 33);
  EXPECT_EQ(sprites[actor].scaley, 33);  // 32 * (0 + 8) * 4 is below the gap
  // The gap is now 1000, less than the 1024 or so that the sprite needs, so the height stops
  // growing at 33.
  actors[actor].ceiling_above = -1000;
  tick(actor);
  EXPECT_EQ(sprites[actor].scaley, 33);
}

TEST_F(Interpreter, PalettesAreSavedAndRestored) {
  // On the first tick the count is 0 and the palette becomes 7; on the second it is 1 and the
  // saved 4 comes back, which also empties the scratch word.
  compile_ok("actor 10 ifcount 1 getlastpal else spritepal 7 enda");
  const int16_t actor = place(10);
  sprites[actor].spritepal = 4;
  tick(actor);
  EXPECT_EQ(sprites[actor].spritepal, 7);
  tick(actor);
  EXPECT_EQ(sprites[actor].spritepal, 4);
  EXPECT_EQ(actors[actor].scratch, 0);
}

TEST_F(Interpreter, ResetPlayerAloneRestartsTheLevel) {
  compile_ok("actor 1405 resetplayer strength 9 enda");
  lastsaveslot = -1;
  const int16_t body = players[0].sprite;
  // Runs the script on the player's own sprite. Its health of 100 is left as it was, so the
  // commands behind resetplayer did not run.
  run_actor_script(body, 0, 0);
  EXPECT_EQ(players[0].mode, 0x20);
  EXPECT_EQ(sprites[body].aux, 100);
  EXPECT_TRUE(sprite_in_use(body));
}

TEST_F(Interpreter, IdleActorsGoDormant) {
  compile_ok("actor 10 nullop enda");
  const int16_t actor = place(10);
  // The idle time counts down by one a tick, and reaching 0 moves the sprite to the dormant list.
  actors[actor].sleeptime = 2;
  tick(actor);
  EXPECT_EQ(actors[actor].sleeptime, 1);
  EXPECT_EQ(sprites[actor].status, status::actors);
  tick(actor);
  EXPECT_EQ(sprites[actor].status, status::dormant);
}

TEST_F(Interpreter, EndOfGameAndQuoteNumbers) {
  compile_ok("actor 10 endofgame 52 enda");
  // SetUp does not reset this flag, so it is cleared here before the script raises it.
  episodeended = 0;
  tick(place(10));
  EXPECT_EQ(players[0].exittimer, 52);
  EXPECT_EQ(players[0].exitsound, -1);
  EXPECT_EQ(episodeended, 1);
}

TEST(ActorRoutines, AngleDelta) {
  struct deltacase {
    int32_t a, b;
    int16_t delta;
  };
  // The turn is the short way round a circle of 2048: from 100 to 2000 is 1900, or 148 backwards.
  // Angles over a full turn are reduced first, so 2053 counts as 5. A half turn keeps the sign of
  // the plain difference.
  for (const deltacase c : {deltacase{0, 1024, 1024}, deltacase{1024, 0, -1024}, deltacase{100, 2000, -148},
                            deltacase{2000, 100, 148}, deltacase{2048 + 5, 10, 5}}) {
    EXPECT_EQ(angle_delta(c.a, c.b), c.delta) << c.a << " " << c.b;
  }
}

TEST_F(Interpreter, FarthestOpenAngleReversesWhenItIsNotTimeToLook) {
  compile_ok("actor 10 enda");
  const int16_t actor = place(10);
  sprites[actor].angle = 100;
  actors[actor].work[0] = 10;
  tick(actor);  // the count becomes 11: no scan
  // 11 is not a moment for scanning the walls, so the answer is the actor's angle plus half a
  // turn.
  EXPECT_EQ(farthest_open_angle(actor, 2), 100 + 1024);
  sprites[actor].angle = 1500;
  EXPECT_EQ(farthest_open_angle(actor, 2), 1500 + 1024);  // not masked
}

TEST_F(Interpreter, SpriteFallCapsAndSlowsInWater) {
  const int16_t sprite = place(10, status::effects);
  sprites[sprite].z = -20000;
  sprites[sprite].velz = 6144;
  gravity = 176;
  sprite_fall(sprite);
  // 6144 is the top speed; gravity may not push it higher.
  EXPECT_EQ(sprites[sprite].velz, 6144);
  EXPECT_EQ(sprites[sprite].z, -20000 + 6144);
  sectors[0].lotag = 2;
  sprites[sprite].z = -20000;
  sprites[sprite].velz = 3200;
  sprite_fall(sprite);
  // In water the speed is first cut from 3200 to 3144 and then gains a sixth of gravity, 29, which
  // gives 3173.
  EXPECT_EQ(sprites[sprite].velz, 3144 + 176 / 6);
  sprites[sprite].z = -10;
  sprite_fall(sprite);
  // The sprite comes to rest 256 above the floor's height of 0, and landing clears its speed.
  EXPECT_EQ(sprites[sprite].z, -256);
  EXPECT_EQ(sprites[sprite].velz, 0);
}

TEST_F(Interpreter, TurnFlagsFaceAndSwingAroundThePlayer) {
  compile_ok("move M 0 0 actor 10 0 0 M 16 enda actor 11 0 0 M 1 enda");
  // The player stands at angle 512 from (0, 0) when at (0, 4000).
  players[0].eyex = 0;
  players[0].eyey = 4000;
  const int16_t turner = place(10);
  sprites[turner].angle = 500;
  tick(turner);
  // Flag 16 turns in fixed steps, so the actor swings past the player's 512.
  EXPECT_EQ(sprites[turner].angle, 532);  // a full 32 even though 12 were left
  const int16_t facer = place(11);
  sprites[facer].angle = 0;
  tick(facer);
  // Flag 1 turns by a quarter of the difference: 512 / 4.
  EXPECT_EQ(sprites[facer].angle, 128);
}

TEST_F(Interpreter, SeekingMeasuresFromTheAngleTheStepBeganWith) {
  // Facing the player (at angle 256) turns first; the seek towards the goal (at angle 512) then compares
  // the goal with the angle the actor had before it turned.
  compile_ok("move M 100 0 actor 10 0 0 M 513 enda");
  const int16_t seeker = place(10);
  sprites[seeker].angle = 0;
  actors[seeker].goal_x = 0;
  actors[seeker].goal_y = 4000;
  actors[seeker].work[0] = 19;  // a phase of 20: the steering phase
  tick(seeker);
  // The face turn gives 256 / 4 = 64 and the seek adds 512 / 4 = 128, so 192. Measured from the
  // turned angle, the seek would add 112.
  EXPECT_EQ(sprites[seeker].angle, 64 + (512 >> 2));
}

}  // namespace

namespace {

// Whatever the code holds, a tick ends: the actor runs, stops, is deleted, or the game exits in order.
TEST_F(Interpreter, AnyCodeEndsItsTickCleanly) {
  // A fixed seed, so a failing run number stands for the same code each time.
  std::mt19937 draw(99);
  // Values around the limits of tables and of the code itself, mixed in as operands: addresses at
  // and just past word 20459, sound and quote numbers at their limits, and the extremes of a
  // number.
  const int32_t numbers[] = {0,
                             1,
                             -1,
                             2,
                             7,
                             11,
                             12,
                             191,
                             192,
                             449,
                             450,
                             1405,
                             2048,
                             9215,
                             9216,
                             32767,
                             -32768,
                             script_address(1),
                             script_address(5),
                             script_address(20459),
                             script_address(20460),
                             0x7FFFFFFF};
  for (int run = 0; run < 200; ++run) {
    SetUp();
    compile_ok("actor 10 nullop enda");
    // Skips the four words of the head, so that the actor can still be created normally and just
    // its commands are random.
    const int32_t start = script_index(actor_code[10]) + 4;
    for (int32_t i = start; i < start + 40; ++i) {
      con_code[i] = draw() % 2 ? static_cast<int32_t>(draw() % keyword_count) : numbers[draw() % std::size(numbers)];
    }
    // Closes the random stretch, so that a run without jumps meets an end.
    con_code[start + 40] = opcode::enda;
    const int16_t actor = place(10);
    // A program exit is an accepted ending, so it is caught and its status is not looked at.
    exit_status_of([&] {
      for (int t = 0; t < 8 && sprite_in_use(actor) && sprites[actor].status == status::actors; ++t) tick(actor);
    });
    // Whatever the commands did, the sprite lists must still hold together, as everything else in
    // the world walks them.
    EXPECT_TRUE(spritelists_consistent()) << "run " << run;
  }
}

}  // namespace

namespace {

TEST_F(Interpreter, SpeedsAreEasedTwiceAndSmallOnesStop) {
  // A script and the two speeds expected after one tick from rest.
  struct easecase {
    const char* script;
    int16_t velx, velz;
  };
  // The vertical speed of a move is scaled by 16, so the 4 in the first case aims at 64: halfway
  // is 32, and a fifth of the remaining 32 adds 6 to give 38.
  const easecase cases[] = {
      // Halfway by the flags, then a fifth of the rest by the steering: 50 + 50 / 5, 32 + 32 / 5.
      {"move M 100 4 actor 10 0 0 M 6 enda", 60, 38},
      // 4 + 4 / 5 is 4, which is too slow to move at all.
      {"move M 8 0 actor 10 0 0 M 2 enda", 0, 0},
      // Without the flags only the steering eases: 100 / 5.
      {"move M 100 0 actor 10 0 0 M 1 enda", 20, 0},
  };
  for (const easecase& c : cases) {
    SetUp();
    compile_ok(c.script);
    const int16_t actor = place(10);
    tick(actor);
    EXPECT_EQ(sprites[actor].velx, c.velx) << c.script;
    EXPECT_EQ(sprites[actor].velz, c.velz) << c.script;
  }
}

TEST_F(Interpreter, WobbleAndJumpArcFollowTheCount) {
  compile_ok("move M 0 0 actor 10 0 0 M 32 enda actor 11 0 0 M 257 enda");
  players[0].eyex = 0;  // straight ahead, so facing turns nothing
  players[0].eyey = 4000;
  const int16_t wobbler = place(10);
  tick(wobbler);
  // One tick has brought the count to 1, and the wobble is read from the sine table there.
  EXPECT_EQ(sprites[wobbler].angle, sine(8) >> 6);
  const int16_t jumper = place(11);
  sprites[jumper].angle = 512;
  tick(jumper);
  const int32_t lift = -(sine(16 + 512) >> 5);             // the arc at a count of 1
  EXPECT_EQ(sprites[jumper].velz, lift + (0 - lift) / 5);  // then eased towards the move's 0
}

TEST_F(Interpreter, OpenSpaceTurnsToTheFartherWallEverySixtyFourTicks) {
  compile_ok("move M 0 0 actor 10 0 0 M 128 enda");
  const int16_t actor = place(10);
  sprites[actor].x = 4000;
  placesprite(actor, 4000, 0, 0);
  actors[actor].prev_x = 4000;
  // The scan falls on multiples of 64, so the count starts one short of it.
  actors[actor].work[0] = 63;  // counted to 64 by this tick's move step: time to look
  tick(actor);
  EXPECT_EQ(sprites[actor].angle, 1024);  // west, 12192 units to the wall against 4192 east
  actors[actor].work[0] = 31;             // to 32: the count says not to look, so the actor just turns round
  tick(actor);
  EXPECT_EQ(sprites[actor].angle, 1024 + 1024);
}

TEST_F(Interpreter, FallPullsDownAndLandsOnTheFloor) {
  compile_ok("actor 10 fall enda");
  gravity = 176;
  const int16_t actor = place(10);
  sprites[actor].z = -20000;
  tick(actor);
  // From rest, one tick adds gravity once, and the sprite moves by the new speed in the same tick.
  EXPECT_EQ(sprites[actor].velz, 176);
  EXPECT_EQ(sprites[actor].z, -20000 + 176);
  EXPECT_EQ(actors[actor].zprobe_wait, 6);
  sprites[actor].z = -100;
  tick(actor);
  EXPECT_EQ(sprites[actor].z, -256);
  EXPECT_EQ(sprites[actor].velz, 0);
  sectors[0].lotag = 1;  // water: the actor sinks in
  tick(actor);
  // On a water surface the landing height is lowered by 6144, so the actor ends below the floor's
  // height of 0.
  EXPECT_EQ(sprites[actor].z, -256 + 6144);
}

}  // namespace

namespace {

TEST(KeywordTable, EveryCommandAndConditionHasItsHandler) {
  for (int op = 0; op < keyword_count; ++op) {
    const keyword_kind kind = con_keywords[op].kind;
    // Records such as actions and moves are also commands at run time, so they need a handler as
    // well.
    const bool command = kind == keyword_kind::command || kind == keyword_kind::record;
    EXPECT_EQ(command_for(op) != nullptr, command) << con_keywords[op].name;
    EXPECT_EQ(condition_for(op) != nullptr, kind == keyword_kind::condition) << con_keywords[op].name;
    if (kind == keyword_kind::condition) {
      EXPECT_EQ(std::string(con_keywords[op].name).substr(0, 2), "if");
    }
  }
  // Numbers outside the table must give no handler instead of reading past it, since broken code
  // can hold any opcode.
  EXPECT_EQ(command_for(-1), nullptr);
  EXPECT_EQ(condition_for(keyword_count), nullptr);
}

}  // namespace

namespace {

TEST_F(Interpreter, ANearEnemyStopsThePlayerAndBacksAway) {
  compile_ok("move M 200 0 useractor 1 5100 10 0 M 2 enda");
  players[0].eyex = 2000;
  players[0].eyey = 0;
  // The player is given a speed on both axes, so that the zeros below show it was stopped.
  players[0].velx = 3000;
  players[0].vely = -3000;
  const int16_t enemy = place(5100);
  placesprite(enemy, 1500, 0, 0);
  actors[enemy].prev_x = 1500;
  // The distance of 500 is passed by hand and matches the eyes at 2000 and the enemy at 1500.
  tick(enemy, 500);
  EXPECT_EQ(players[0].velx, 0);
  EXPECT_EQ(players[0].vely, 0);
  EXPECT_LT(sprites[enemy].x, 1500);  // away from the player, at 1024 - 500 = 524 a tick before scaling
  EXPECT_GT(sprites[enemy].x, 1500 - 524 * 4);
  EXPECT_EQ(sprites[enemy].y, 0);
}

TEST_F(Interpreter, InACameraViewFacingSeesTheEyesLeftBehindWhileLeadingAndBackingAwaySeeTheCamera) {
  compile_ok("move M 0 0 move N 200 0 actor 11 0 0 M 1 enda actor 12 0 0 M 64 enda useractor 1 5100 10 0 N 2 enda");
  playerrec& player = players[0];
  // A sprite number in remoteview means the player is looking through that camera, while the eyes
  // left behind stay in the previous position.
  player.remoteview = createsprite(0, 4000, 0, -9728, tile::camera, 0, 32, 32, 0, 0, 0, 0, status::actors);
  player.eyex = 4000;  // the camera, at angle 0 from the origin
  player.eyey = 0;
  player.preveyex = 0;  // the eyes the player left, at angle 512
  player.preveyey = 4000;
  const int16_t facer = place(11);
  sprites[facer].angle = 0;
  tick(facer);
  // A quarter of the way to 512, where the old eyes are. Facing the camera at angle 0 would have
  // left the actor unturned.
  EXPECT_EQ(sprites[facer].angle, 128);
  const int16_t leader = place(12);
  sprites[leader].angle = 512;
  tick(leader);
  // A quarter of the way from 512 down to the camera's angle 0.
  EXPECT_EQ(sprites[leader].angle, 512 - 128);
  const int16_t enemy = place(5100);  // near: backs away from the camera, straight along x
  placesprite(enemy, 1500, 0, 0);
  actors[enemy].prev_x = 1500;
  tick(enemy, 500);
  EXPECT_LT(sprites[enemy].x, 1500);
  EXPECT_EQ(sprites[enemy].y, 0);
}

TEST_F(Interpreter, AFarEnemyOnLevelGroundMovesEverySecondTickTwiceAsFar) {
  compile_ok("move M 200 0 useractor 1 5100 10 0 M 2 enda");
  const int16_t enemy = place(5100);
  actors[enemy].prev_z = sprites[enemy].z;
  int32_t moved_on[4] = {};
  for (int t = 0; t < 4; ++t) {
    const int32_t before = sprites[enemy].x;
    // The previous position is brought up to date before each tick, as no game loop does it here;
    // equal heights are what make the ground count as level.
    actors[enemy].prev_x = sprites[enemy].x;
    actors[enemy].prev_y = sprites[enemy].y;
    actors[enemy].prev_z = sprites[enemy].z;
    tick(enemy, 20000);
    moved_on[t] = sprites[enemy].x - before;
  }
  // The count after the move step is 1, 2, 3, 4: odd counts skip in a one-player game below skill 2.
  EXPECT_EQ(moved_on[0], 0);
  EXPECT_GT(moved_on[1], 0);
  EXPECT_EQ(moved_on[2], 0);
  EXPECT_GT(moved_on[3], 0);
}

}  // namespace
