// The receiving end of network play: every packet another machine sends is taken here, by its first byte.
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>

#include "audio/music.h"
#include "base/fatal.h"
#include "base/log.h"
#include "game/config/config.h"
#include "game/content/sounds.h"
#include "game/content/weapons.h"
#include "game/hud/messages.h"
#include "game/menus/level_entry.h"
#include "game/menus/menus.h"
#include "game/net/input_fields.h"
#include "game/net/lockstep.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/player_start.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/saves/savegame.h"
#include "game/screens/waiting.h"
#include "game/script/compiled.h"
#include "game/script/program_end.h"
#include "game/sound/sound_layer.h"
#include "game/sound/taunts.h"
#include "os/little_endian.h"
#include "platform/game_clock.h"
#include "platform/keyboard.h"
#include "transport/transport.h"

int32_t reportedlag;
int32_t mastersendtick;
std::array<std::array<uint32_t, 4>, max_players> playergroupcrc;

namespace {

// The screens between levels and the films take the packets while they wait.
[[maybe_unused]] const bool waiting_packet_call_set = (take_packets_while_waiting.set(processnetpackets), true);

constexpr uint8_t obsolete_name_bytes[] = {27, 117};

int32_t packetlength;

// Once the orderly exit has begun, packets that would start a game or another exit are not taken.
bool exit_begun = false;

// Lag bytes for the players of the roster after the first, in order; `counts` decides who has one. Returns the
// position after them.
template <typename Counts>
int32_t take_lag_bytes(int32_t at, Counts counts) {
  for_each_roster_player_after_first([&](int16_t p) {
    if (!counts(p)) return;
    if (p == myconnectindex && at < packetlength) reportedlag = static_cast<int8_t>(netpacketbuf[at]);
    ++at;
  });
  return at;
}

// A peer may not run more than the ring ahead of the game's ticks, nor its sync bytes ahead of the check.
bool room_for_input(int16_t player) { return inputcount[player] + sendfewerfactor - gametickcount <= input_ring_ticks; }
void take_sync_byte(int16_t player, uint8_t byte) {
  if (syncwritecount[player] - syncreadcount < 256) append_sync_byte(player, byte);
}

// Decodes a record at `at` into the player's next tick (the copy of its last one, then the fields present).
int32_t take_input(int16_t player, uint8_t flags, int32_t at, int32_t previous_tick, int32_t next_tick) {
  inputrec& record = inputring[next_tick & 255][player];
  record = inputring[previous_tick & 255][player];
  at = decode_input(flags, netpacketbuf, at, packetlength, record);
  ++inputcount[player];
  return at;
}

void report_overrun(int32_t at, uint8_t type) {
  CONSOLE_Log("INVALID GAME PACKET!!! (%ld too many bytes) (j= %d, packbuflen= %d, type: %d)\n",
              static_cast<long>(at - packetlength), at, packetlength, type);
}

// Once a new game or a loaded one has been taken here, the ticks of the level that ends will not run here any
// more: an input past the ring is then read for a leave alone, which every machine must carry out before the
// next level as this one does (each sender's records decode one on top of the other, past the ring as in it).
bool old_level_ending = false;
struct pastring {
  std::array<inputrec, max_players> last{};
  std::array<int32_t, max_players> ticks{};
  std::array<bool, max_players> leave{};
  // Master and slaves: who the first player still relays past the ring.
  std::array<uint8_t, max_players> live{};
};
pastring past;

void read_master_leaves_past_ring();

// The live players of the roster, in order: their flags bytes first, then their fields. A player whose relayed
// record carries the leave is relayed no more, this machine included.
void master_inputs() {
  bool room = true;
  for_each_other_player([&](int16_t p) { room &= room_for_input(p); });
  if (!room) {
    if (old_level_ending) read_master_leaves_past_ring();
    return;
  }
  const int16_t master = roster.first();
  int32_t at = 1;
  if (inputcount[master] % lag_report_ticks == 0) at = take_lag_bytes(at, [](int16_t p) { return playerlive[p]; });
  const int32_t before = inputcount[master] - 1, next = inputcount[master];
  int32_t flags_at = at;
  for_each_roster_player([&](int16_t p) {
    if (playerlive[p]) ++at;
  });
  for_each_roster_player([&](int16_t p) {
    if (!playerlive[p]) return;
    const uint8_t flags = flags_at < packetlength ? netpacketbuf[flags_at] : 0;
    ++flags_at;
    if (p == myconnectindex)
      at += input_field_bytes(flags);
    else
      at = take_input(p, flags, at, before, next);
    if (inputring[next & 255][p].actions & action::leave) playerlive[p] = 0;
  });
  if (at > packetlength) {
    report_overrun(at, 0);
  } else {
    for (; at < packetlength; ++at) for_each_other_player([&](int16_t p) { take_sync_byte(p, netpacketbuf[at]); });
  }
  for_each_other_player([](int16_t p) { repeat_last_input(p, sendfewerfactor - 1); });
  mastersendtick += sendfewerfactor;
}

void read_leave_past_ring(int16_t sender, uint8_t type) {
  int32_t& ticks = past.ticks[sender];
  inputrec& record = past.last[sender];
  if (ticks == 0) record = inputring[(inputcount[sender] - 1) & 255][sender];
  int32_t at = 1;
  if (type != packet::slave_input && sender == roster.first() && (inputcount[sender] + ticks) % lag_report_ticks == 0)
    at += roster.count - 1;
  const uint8_t flags = at < packetlength ? netpacketbuf[at] : 0;
  decode_input(flags, netpacketbuf, at + 1, packetlength, record);
  ticks += sendfewerfactor;
  if (record.actions & action::leave) past.leave[sender] = true;
}

// A relayed tick past the ring, read as the ring's would be: every live player's record, this machine's too,
// decodes on top of its last one, and a leave there is one the first player has relayed to everybody.
void read_master_leaves_past_ring() {
  const int16_t master = roster.first();
  int32_t& ticks = past.ticks[master];
  if (ticks == 0) {
    for_each_roster_player([](int16_t p) { past.last[p] = inputring[(inputcount[roster.first()] - 1) & 255][p]; });
    past.live = playerlive;
  }
  int32_t at = 1;
  if ((inputcount[master] + ticks) % lag_report_ticks == 0)
    for_each_roster_player_after_first([&](int16_t p) { at += past.live[p]; });
  int32_t flags_at = at;
  for_each_roster_player([&](int16_t p) { at += past.live[p]; });
  for_each_roster_player([&](int16_t p) {
    if (!past.live[p]) return;
    const uint8_t flags = flags_at < packetlength ? netpacketbuf[flags_at] : 0;
    ++flags_at;
    at = decode_input(flags, netpacketbuf, at, packetlength, past.last[p]);
    if (past.last[p].actions & action::leave) past.leave[p] = true, past.live[p] = 0;
  });
  ticks += sendfewerfactor;
}

// A slave's input to the master, or a peer's input to everyone.
void player_input(int16_t sender, uint8_t type) {
  if (!room_for_input(sender)) {
    if (old_level_ending && networkmode == network_mode_peer_to_peer) read_leave_past_ring(sender, type);
    return;
  }
  int32_t at = 1;
  if (type != packet::slave_input && sender == roster.first() && inputcount[sender] % lag_report_ticks == 0)
    at = take_lag_bytes(at, [](int16_t) { return true; });
  const uint8_t flags = at < packetlength ? netpacketbuf[at] : 0;
  at = take_input(sender, flags, at + 1, inputcount[sender] - 1, inputcount[sender]);
  if (at > packetlength)
    report_overrun(at, type);
  else
    for (; at < packetlength; ++at) take_sync_byte(sender, netpacketbuf[at]);
  repeat_last_input(sender, sendfewerfactor - 1);
}

void first_peer_input(int16_t sender) {
  mastersendtick = 0;
  predicttick = 0;
  gametickcount = 0;
  inputcount[sender] = 0;
  syncreadcount = 0;
  syncwritecount[sender] = 0;
  player_input(sender, 16);
}

void chat() {
  const int32_t characters = std::min(packetlength - 1, 79);
  std::memcpy(chatline, netpacketbuf + 1, characters);
  chatline[characters] = '\0';
  addmessageline(chatline);
  soundatlistener(sound::message_beep);
  redrawstatusbar = redrawborder = 1;
}

// Level, episode, skill and game type of a new-game or user-map packet index the game's tables.
bool settings_in_range(const uint8_t* settings) {
  return settings[1] <= 10 && settings[2] <= 3 && settings[3] <= 4 && settings[8] <= 2;
}

// A user map is named by a bare file name: no folder, no way out of the game's folder.
bool bare_file_name(const char* name) {
  return name[0] != '\0' && std::strpbrk(name, "/\\:") == nullptr && std::strcmp(name, ".") != 0 &&
         std::strcmp(name, "..") != 0;
}

// Bytes 1 to 9 of a new-game or user-map packet.
void take_game_settings(const uint8_t* settings) {
  menulevel = settings[1];
  menuvolume = settings[2];
  menuskill = settings[3];
  monstersoff = settings[4];
  respawnmonsters = settings[5];
  respawnitems = settings[6];
  respawninventory = settings[7];
  menugametype = settings[8];
  menumarkers = settings[9];
  menurespawnitems = respawnitems;
  menurespawnmonsters = respawnmonsters;
  menurespawninventory = respawninventory;
  menumonstersoff = monstersoff;
  curskill = menuskill;
  curlevel = menulevel;
  curvolume = menuvolume;
  markers = menumarkers;
}

void start_the_game() {
  for_each_listed_player([](int16_t p) {
    givestartweapons(p);
    clearinventory(p);
  });
  launchgame(static_cast<uint8_t>(curvolume), static_cast<uint8_t>(curlevel), static_cast<uint8_t>(curskill));
}

// Starting a level services packets again and reuses the buffer, so the settings are copied out first.
void new_game() {
  uint8_t settings[11];
  std::memcpy(settings, netpacketbuf, sizeof settings);
  if (!settings_in_range(settings)) return;
  take_game_settings(settings);
  menufriendlyfire = settings[10];
  friendlyfire = menufriendlyfire;
  start_the_game();
  gametype = menugametype;
  beginlevel(4);
}

void user_map_game() {
  uint8_t settings[10];
  std::memcpy(settings, netpacketbuf, sizeof settings);
  char name[128];
  const int32_t characters = std::min(packetlength - 10, 127);
  std::memcpy(name, netpacketbuf + 10, characters);
  name[characters] = '\0';
  if (!settings_in_range(settings) || !bare_file_name(name)) return;
  std::memcpy(usermapname, name, sizeof name);
  take_game_settings(settings);
  gametype = menugametype;
  start_the_game();
  beginlevel(4);
}

void name(int16_t sender) {
  char* entry = playernames[sender].data();
  int32_t i = 0;
  for (; i < 10 && 2 + i < packetlength && netpacketbuf[2 + i] != 0; ++i)
    entry[i] = static_cast<char>(netpacketbuf[2 + i]);
  entry[i] = '\0';
  if (std::find(std::begin(obsolete_name_bytes), std::end(obsolete_name_bytes), netpacketbuf[1]) !=
      std::end(obsolete_name_bytes))
    FatalExit(0, "STOP: Your opponent is using an obsolete version\nPlease ask him to update to xBrax v%d.%d!\n",
              version_major, version_minor);
}

void remote_taunt() {
  const int32_t taunt = netpacketbuf[1];
  if (numlumps == 0 || !SoundToggle || Out == 1 || FXDevice == 13 || taunt < 1 || taunt > RTS_SoundCount()) return;
  if (play_taunt(taunt)) tauntcooldown = 7;
}

void load_game(int16_t sender) {
  const uint8_t slot = netpacketbuf[1];
  if (slot > 9) return;
  netsaverequest = {2, 0, slot, static_cast<uint8_t>(sender)};
  loadsavegame(slot);
  netsaverequest[0] = 0;
}

void identity(int16_t sender) {
  for (int i = 0; i < 4; ++i) playergroupcrc[sender][i] = read32(netpacketbuf + 1 + 4 * i);
  con_words_by_player[sender] = static_cast<int16_t>(read16(netpacketbuf + 17));
  con_crc_by_player[sender] = read32(netpacketbuf + 19);
  programcrc[sender] = read32(netpacketbuf + 23);
}

// The fixed layouts' lengths; a shorter packet of these kinds is dropped.
int32_t fixed_length(uint8_t type) {
  switch (type) {
    case packet::new_game:
      return 11;
    case packet::remote_sound:
    case packet::load_game:
      return 2;
    case packet::user_map_game:
      return 10;
    case packet::version:
      return 10;
    case packet::map_checksum:
      return 3;
    case packet::identity:
      return 27;
    case packet::name:
    case packet::autoaim_refusal:
      return 2;
    default:
      return 1;
  }
}

// Inputs come only in the scheme of this game, master packets only from the first player; after the exit has
// begun nothing starts a game or another exit.
bool taken_now(int16_t sender, uint8_t type) {
  switch (type) {
    case packet::master_inputs:
      return networkmode == network_mode_master_slave && sender == roster.first();
    case packet::slave_input:
      return networkmode == network_mode_master_slave;
    case packet::first_peer_input:
    case packet::peer_input:
      return networkmode == network_mode_peer_to_peer;
    case packet::new_game:
    case packet::user_map_game:
    case packet::load_game:
    case packet::goodbye:
      return !exit_begun;
    default:
      return true;
  }
}

}  // namespace

void begin_network_exit() { exit_begun = true; }

void endlevelinputs() { old_level_ending = true; }

void forgetinputspastring() {
  old_level_ending = false;
  past = {};
}

bool leavepastring(int16_t player) { return valid_player(player) && past.leave[player]; }

void handlenetpacket(int16_t sender, int32_t length) {
  packetlength = std::clamp<int32_t>(length, 0, sizeof netpacketbuf);
  if (packetlength < 1 || !valid_player(sender)) return;
  const uint8_t type = netpacketbuf[0];
  if (packetlength < fixed_length(type)) return;
  if (!taken_now(sender, type)) return;
  switch (type) {
    case packet::master_inputs:
      master_inputs();
      break;
    case packet::slave_input:
    case packet::peer_input:
      player_input(sender, type);
      break;
    case packet::first_peer_input:
      first_peer_input(sender);
      break;
    case packet::chat:
      chat();
      break;
    case packet::new_game:
      new_game();
      break;
    case packet::name:
      name(sender);
      break;
    case packet::remote_sound:
      remote_taunt();
      break;
    case packet::user_map_game:
      user_map_game();
      break;
    case packet::weapon_order:
      for (int32_t i = 1; i < std::min(packetlength, 11); ++i)
        if (weapon::valid(netpacketbuf[i])) playerweaponorder[sender][i - 1] = netpacketbuf[i];
      break;
    case packet::load_game:
      load_game(sender);
      break;
    case packet::version:
      std::memcpy(playerversion[sender].data(), netpacketbuf, 10);
      break;
    case packet::map_checksum:
      playermapcrc[sender] = netpacketbuf[1] + 256 * netpacketbuf[2];
      break;
    case packet::autoaim_refusal:
      FatalExit(0,
                "One or more players refused to play with AutoAim OFF because this breaks\nthe official Brax's "
                "gameplay. Please restart without this option...\n");
    case packet::identity:
      identity(sender);
      break;
    case packet::ready:
      ++playerready[sender];
      CONSOLE_Log("Player %d '%s' is ready...\n", sender, playernames[sender].data());
      break;
    case packet::invalid:
      CONSOLE_Log("Invalid Packet: %d\n", packet::invalid);
      break;
    case packet::goodbye:
      requestquit();
      break;
    default:
      break;
  }
}

void checkquickexit() {
  if (quickexitdone == 0 && kbd_state[key::lctrl] && kbd_state[key::lalt] && kbd_state[key::del]) {
    quickexitdone = 1;
    endprogram("Quick Exit.");
  }
}

namespace {

// Packets that cannot be taken yet wait, each sender's in the order they came: an input that finds the ring
// full waits until the ticks have run (the stream brings it only once, and without it every later tick of that
// player would be a tick early), and whatever the same sender sent after it waits behind it. The other senders'
// packets go on being taken: the ticks that make room may need them. A packet that replaces the world waits
// while the packets are taken from inside drawing, and stops all taking until the next call from outside, so
// that the order across senders stays too.
bool inside_drawing = false;
struct waitingpacket {
  int32_t length = 0;
  std::array<uint8_t, sizeof netpacketbuf> bytes;
};
std::array<std::deque<waitingpacket>, max_players> waiting;
// A player samples at most 200 ticks ahead of the slowest it hears from, so an honest sender's inputs lie less
// than two rings ahead of the ticks here; past this many waiting packets the sender does not keep that rule.
constexpr size_t most_waiting = input_ring_ticks;

bool replaces_the_world(uint8_t type) {
  return type == packet::new_game || type == packet::user_map_game || type == packet::load_game;
}

bool waits_for_room(int16_t sender, uint8_t type) {
  if (old_level_ending || !taken_now(sender, type)) return false;
  switch (type) {
    case packet::master_inputs: {
      bool room = true;
      for_each_other_player([&](int16_t p) { room &= room_for_input(p); });
      return !room;
    }
    case packet::slave_input:
    case packet::peer_input:
      return !room_for_input(sender);
    default:
      return false;
  }
}

bool stops_the_taking(uint8_t type) { return inside_drawing && replaces_the_world(type); }

void wait(int16_t sender, int16_t length) {
  if (waiting[sender].size() >= most_waiting) return;
  waitingpacket& packet = waiting[sender].emplace_back();
  packet.length = std::min<int32_t>(length, sizeof netpacketbuf);
  std::memcpy(packet.bytes.data(), netpacketbuf, packet.length);
}

// Takes every waiting packet that may go now; false while one that stops the taking is first of its sender.
bool take_waiting_packets() {
  for (bool taken = true; taken;) {
    taken = false;
    for (int16_t sender = 0; sender < max_players; ++sender) {
      if (waiting[sender].empty()) continue;
      const waitingpacket& first = waiting[sender].front();
      if (stops_the_taking(first.bytes[0])) return false;
      if (waits_for_room(sender, first.bytes[0])) continue;
      // Taking it may take packets again, from inside: it leaves the queue first.
      const int32_t length = first.length;
      std::memcpy(netpacketbuf, first.bytes.data(), length);
      waiting[sender].pop_front();
      handlenetpacket(sender, length);
      taken = true;
    }
  }
  return true;
}

}  // namespace

void processnetpackets() {
  MUSIC_Pump();
  clock_advance();
  checkquickexit();
  if (netplayercount <= 1) return;
  if (!take_waiting_packets()) return;
  int16_t sender = 0;
  for (int16_t length; (length = net_receive(&sender, netpacketbuf)) > 0;) {
    if (!valid_player(sender)) continue;
    const uint8_t type = netpacketbuf[0];
    if (!waiting[sender].empty() || stops_the_taking(type) || waits_for_room(sender, type)) {
      wait(sender, length);
      if (stops_the_taking(type)) return;
      continue;
    }
    handlenetpacket(sender, length);
  }
}

void forget_network_exit() {
  exit_begun = false;
  for (auto& queue : waiting) queue.clear();
}

void processnetpacketsfromsampler() {
  inside_drawing = true;
  processnetpackets();
  inside_drawing = false;
}
