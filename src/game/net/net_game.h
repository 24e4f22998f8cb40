// Network play: input sampling and exchange, game packets, the handshake, the sync check and prediction.
#pragma once

#include <array>
#include <cstdint>

#include "game/players/player_identity.h"
#include "game/players/player_record.h"
#include "game/players/predicted_eye.h"

inline constexpr int input_ring_ticks = 256;

// The first byte of a game packet.
namespace packet {
inline constexpr uint8_t master_inputs = 0;
inline constexpr uint8_t slave_input = 1;
inline constexpr uint8_t chat = 4;
inline constexpr uint8_t new_game = 5;
inline constexpr uint8_t name = 6;
inline constexpr uint8_t remote_sound = 7;
inline constexpr uint8_t user_map_game = 8;
inline constexpr uint8_t weapon_order = 9;
inline constexpr uint8_t mouse_aiming = 10;
inline constexpr uint8_t first_peer_input = 16;
inline constexpr uint8_t peer_input = 17;
inline constexpr uint8_t load_game = 126;
inline constexpr uint8_t keep_alive = 127;
inline constexpr uint8_t version = 131;
inline constexpr uint8_t map_checksum = 132;
inline constexpr uint8_t autoaim_refusal = 133;
inline constexpr uint8_t identity = 134;
inline constexpr uint8_t ready = 250;
inline constexpr uint8_t invalid = 253;
inline constexpr uint8_t goodbye = 255;
}  // namespace packet

extern std::array<std::array<inputrec, max_players>, input_ring_ticks> inputring;
extern std::array<int32_t, max_players> inputcount;
extern int32_t tickslack;
extern int32_t reportedlag;     // this machine's lag as the first player last measured it
extern int32_t mastersendtick;  // master/slave play: the next tick the first player relays
extern inputrec localinput;

extern std::array<std::array<uint8_t, 256>, max_players> syncbytes;
extern std::array<int32_t, max_players> syncwritecount;
extern int32_t syncreadcount;
extern int32_t syncsentcount;
extern int32_t syncmismatch;

extern std::array<std::array<uint8_t, 10>, max_players> playerversion;
extern std::array<int32_t, max_players> playerready;
extern std::array<uint8_t, max_players> playerlive;
extern std::array<std::array<uint32_t, 4>, max_players> playergroupcrc;
extern uint8_t tauntcooldown;
extern uint8_t quickexitdone;
extern uint8_t netpacketbuf[576];

// Sends one packet to every player of the list but this machine's own, in list order.
void send_to_others(const void* data, int32_t length);
void sampleandsendinput();
void processnetpackets();
// The same from the input sampler, which runs inside drawing: a packet that starts a game or loads one waits
// for the next call from outside.
void processnetpacketsfromsampler();
void handlenetpacket(int16_t sender, int32_t length);  // the packet in `netpacketbuf`
void checkquickexit();                                 // LCtrl + LAlt + Delete, honoured once
void begin_network_exit();                             // from now on no packet starts a game or another exit
void forget_network_exit();                            // a new start of the program in the same process
// A new game or a loaded one has been taken: the ticks of the level that ends will not all run here, and an
// input past the input ring is read for a leave alone. Until the input queues are reset.
void endlevelinputs();
void forgetinputspastring();
bool leavepastring(int16_t player);  // an input past the ring, read since the level began to end, carries the leave
// Whether an input of the player that carries its leave has come for a tick not yet run: one that every other
// machine has or will have. In master and slave play that is one the first player has relayed.
bool leaveonitsway(int16_t player);
void exchangeplayerinfo();
// Sends the ready message and takes packets until every other machine has sent as many.
void waitforeverybody();
// The same where a new game begins: a new game starts on each machine when its packet comes, at whatever tick
// of the old level each has reached, so a player whose leave was sent but not yet run here may be out of the
// game elsewhere already, its program ended. Such a leave is carried out on every machine before the new
// level, and nobody waits for the leaver.
void waitforeverybodyatnewgame();
void reset_ready_counts();
// Takes a player who leaves out of the game, as the tick that carries its leave does; for the own player the
// program ends.
void carryoutleave(int16_t player);
void sendexitkeepalives();
void predictmovement();
void checkprediction();
void checkoutofsync();
void resetinputqueues();
// The clocks of a level's start, and no motion of the controls pending in the sampler.
void resetclocks();
void resetpredictionstate();

extern std::array<uint32_t, 16> programcrc;
extern uint32_t ownfilecrc;  // CRC-32 of this program's file, for the handshake
extern char chatline[80];    // the last chat line sent or received
extern uint8_t networkmode;
inline constexpr uint8_t network_mode_master_slave = 0;  // the first player relays every other's input
inline constexpr uint8_t network_mode_peer_to_peer = 1;  // every machine sends to every other
inline constexpr uint8_t network_mode_unset = 0xFF;
extern uint8_t sendfewerfactor;
