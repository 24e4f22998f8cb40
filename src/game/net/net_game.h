// Network play: input sampling and exchange, game packets, the handshake, the sync check and prediction.
#pragma once

#include <array>
#include <cstdint>

#include "game/players/player_record.h"

inline constexpr int input_ring_ticks = 256;

extern std::array<std::array<inputrec, max_players>, input_ring_ticks> inputring;
extern std::array<int32_t, max_players> inputcount;
extern int32_t tickslack;
extern inputrec localinput;

extern std::array<std::array<uint8_t, 256>, max_players> syncbytes;
extern std::array<int32_t, max_players> syncwritecount;
extern int32_t syncreadcount;
extern int32_t syncsentcount;
extern int32_t syncmismatch;

extern std::array<std::array<char, 32>, max_players> playernames;
extern std::array<std::array<int32_t, 12>, max_players> playerweaponorder;
extern std::array<std::array<uint8_t, 10>, max_players> playerversion;
extern std::array<int32_t, max_players> playerready;
extern std::array<uint8_t, max_players> playerlive;
extern std::array<int32_t, max_players> playermapcrc;
extern uint8_t tauntcooldown;
extern uint8_t quickexitdone;
extern uint8_t netpacketbuf[576];

struct predictionrec {
  int32_t x, y, z, prevx, prevy, prevz;
  int32_t velx, vely, velz;
  int16_t angle, prevangle, horizon, prevhorizon, horizonadj, prevhorizonadj;
  int16_t sector;
  int16_t jumptime;
  uint8_t jumplatch, grounded, landdip, recentre;
};
extern predictionrec predictstate;
extern int32_t predicttick;

void sampleandsendinput();
void processnetpackets();
void exchangeplayerinfo();
void sendexitkeepalives();
void predictmovement();
void checkprediction();
void checkoutofsync();
void resetinputqueues();
void resetpredictionstate();
