// The three routines around a network game: the start-up handshake that refuses unlike programs and data,
// the check each frame that the machines' worlds still agree, and the keep-alives of a player who leaves.
#include <cctype>
#include <cstring>

#include "base/bytes.h"
#include "base/fatal.h"
#include "base/log.h"
#include "engine/engine_hooks.h"
#include "engine/files/group_files.h"
#include "engine/render/screen_tiles.h"
#include "game/config/config.h"
#include "game/hud/messages.h"
#include "game/hud/overlays.h"
#include "game/net/lockstep.h"
#include "game/net/net_game.h"
#include "game/players/game_clock.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/weapon_choice.h"
#include "game/script/compiled.h"
#include "game/script/data_set_kind.h"
#include "platform/keyboard.h"
#include "transport/transport.h"

namespace {

constexpr uint8_t sync_text_palette = 23;
constexpr int16_t sync_text_flags = text_place::messages_centre | tile_flag::on_screen_top_left;

// Each packet starts with its type byte, and all go out before the closing waitforeverybody. That
// call takes packets until each listed player has sent as many ready messages as this machine or
// the transport has given up on it. The comparisons in exchangeplayerinfo rely on that wait.
void announce_self(const char* name) {
  const auto name_length = static_cast<int32_t>(std::strlen(name));
  // The caller cuts the name to 10 characters, so type, data set kind, name and closing zero take
  // at most 13 of the 16 bytes. A name of more than 13 characters would overrun the buffer.
  uint8_t packet_bytes[16] = {packet::name, datasetkind};
  std::memcpy(packet_bytes + 2, name, name_length + 1);
  send_to_others(packet_bytes, name_length + 3);

  if (autoaimoffanswer == 2) {
    // The buffer still holds the name packet, so the data set kind and the name go along with the
    // refusal.
    packet_bytes[0] = packet::autoaim_refusal;
    for_each_listed_player([&](int16_t p) { net_send(p, packet_bytes, name_length + 3); });
  }

  const uint8_t version[10] = {packet::version, 2, version_major, version_minor};
  send_to_others(version, sizeof version);

  uint8_t order[11] = {packet::weapon_order};
  for (int i = 0; i < 10; ++i) {
    order[1 + i] = static_cast<uint8_t>(weaponorder[i]);
    playerweaponorder[myconnectindex][i] = weaponorder[i];
  }
  send_to_others(order, sizeof order);

  // Layout: type at 0, four archive CRCs at 1 to 16, script size at 17 and 18, script CRC at 19 to
  // 22, program CRC at 23 to 26, which makes 27 bytes.
  uint8_t identity[27] = {packet::identity};
  for (int i = 0; i < 4; ++i) put32(identity + 1 + 4 * i, groupcrc[i]);
  const auto words = static_cast<uint16_t>(con_words_by_player[myconnectindex]);
  put16(identity + 17, words);
  put32(identity + 19, con_crc_by_player[myconnectindex]);
  put32(identity + 23, programcrc[myconnectindex]);
  send_to_others(identity, sizeof identity);

  // The setting is read from entry 0 and copied to this machine's own entry, which is another one
  // when its index is not 0.
  const auto aiming = static_cast<uint8_t>(players[0].mouseaim);
  local_player().mouseaim = aiming;
  const uint8_t mouse_aiming[2] = {packet::mouse_aiming, aiming};
  send_to_others(mouse_aiming, sizeof mouse_aiming);

  waitforeverybody();
}

// Runs after the meeting, which has already taken the players given up on by the transport out of
// the list, so their entries are not compared. A match is marked by a 1 in entry 0 of the player's
// version.
void check_versions() {
  bool differ = false;
  for_each_listed_player([&](int16_t p) {
    if (playerversion[p][2] == version_major && playerversion[p][3] == version_minor)
      playerversion[p][0] = 1;
    else
      differ = true;
  });
  if (!differ) return;
  CONSOLE_Log("\n*** One or more players do not have the same xBrax version:\n\n");
  for_each_listed_player([](int16_t p) {
    CONSOLE_Log("Player [%-10s] is using xBrax v%d.%d\n", playernames[p].data(), playerversion[p][2],
                playerversion[p][3]);
  });
  mark_exit_as_failure();  // no game starts
  FatalExit(0, "%s", "");
}

// The script's CRC and the program's are exchanged but not compared: only the archives and the size of the
// compiled script must agree.
void check_data_sets() {
  bool differ = false;
  for_each_listed_player([&](int16_t p) {
    differ |= playergroupcrc[p] != playergroupcrc[myconnectindex] ||
              con_words_by_player[p] != con_words_by_player[myconnectindex];
  });
  if (!differ) return;
  CONSOLE_Log("\n*** One or more players do not have the same GRP/CON version:\n\n");
  for_each_listed_player([](int16_t p) {
    // The first zero CRC ends a player's archives: with two CRCs set and two zero, one base line
    // and one add-on line are printed.
    for (int i = 0; i < 4 && playergroupcrc[p][i] != 0; ++i) {
      const uint32_t crc = playergroupcrc[p][i];
      if (i == 0)
        CONSOLE_Log("Player [%-10s] GRP (base)   : %s CRC=%X\n", playernames[p].data(), datasetlabel(crc), crc);
      else
        CONSOLE_Log("                    GRP (Add-on) : %s CRC=%X\n", datasetlabel(crc), crc);
    }
    CONSOLE_Log("                    CON code size: %d\n\n", con_words_by_player[p]);
  });
  mark_exit_as_failure();  // no game starts
  FatalExit(0, "%s", "");
}

}  // namespace

// The own entries are filled first because announce_self sends some of them and both checks
// compare the others against them. It needs the player list and myconnectindex to be settled.
// Alone, it returns before any packet is sent.
void exchangeplayerinfo() {
  char name[11]{};
  // Ten characters at most are copied into eleven zeroed bytes, so the text stays terminated:
  // "longername12" becomes "LONGERNAME". The cast matters because toupper is undefined for
  // negative char values.
  for (int i = 0; i < 10 && PlayerName[i] != '\0'; ++i)
    name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(PlayerName[i])));
  std::memcpy(playernames[myconnectindex].data(), name, sizeof name);
  playerversion[myconnectindex] = {1, 2, version_major, version_minor};
  for (int i = 0; i < 4; ++i) playergroupcrc[myconnectindex][i] = groupcrc[i];
  // The script was compiled before the transport gave this machine its index: its figures are in entry 0.
  con_words_by_player[myconnectindex] = con_words_by_player[0];
  con_crc_by_player[myconnectindex] = con_crc_by_player[0];
  programcrc[myconnectindex] = ownfilecrc;
  if (netplayercount < 2) {
    // With nobody to send a refusal to, the answer is settled here: it is cleared and AutoAim set
    // to 2.
    if (autoaimoffanswer == 2) {
      autoaimoffanswer = 0;
      AutoAim = 2;
    }
    return;
  }
  announce_self(name);
  check_versions();
  check_data_sets();
}

void checkoutofsync() {
  const int32_t was_mismatched = syncmismatch;
  // An empty list must start as false. Both tests over the players would otherwise stay true with
  // nobody to fail them, and the loop below would never end.
  bool all_ahead = playerlisthead != -1;
  for_each_listed_player([&](int16_t p) { all_ahead &= syncwritecount[p] > syncreadcount; });
  if (all_ahead) {
    // The verdict is renewed only when everybody has delivered something new. Until then the last
    // one stands, and its warning is drawn again on each call.
    syncmismatch = 0;
    for (;;) {
      bool every_player_has_it = true;
      for_each_listed_player([&](int16_t p) { every_player_has_it &= syncwritecount[p] > syncreadcount; });
      if (!every_player_has_it) break;
      // The counts run on and just the index wraps at 256. With 300 compared and write counts of
      // 303 and 305, slots 44, 45 and 46 are compared and the loop stops at 303.
      const int32_t i = syncreadcount & 255;
      // Comparing everybody with the head of the list is enough to find any difference. One
      // unequal slot marks the whole batch, and equal slots after it do not clear the mark.
      for (int16_t p = playerlistnext[playerlisthead]; p != -1; p = playerlistnext[p])
        if (syncbytes[p][i] != syncbytes[playerlisthead][i]) syncmismatch = 1;
      ++syncreadcount;
    }
  }
  // A player left alone has nobody to differ from, so a mismatch found before the others left is
  // dropped.
  if (playerlisthead != -1 && playerlistnext[playerlisthead] == -1) syncmismatch = 0;
  if (!syncmismatch) return;
  // The console keeps a record of the moment the worlds drifted apart; the warning itself stays on screen.
  if (!was_mismatched) CONSOLE_Log("Out Of Sync - Please restart game\n");
  drawsmalltext(21, 95, "Out Of Sync - Please restart game", sync_text_palette, sync_text_flags);
  for_each_listed_player([](int16_t p) {
    // The own checksum is kept signed, the received ones are not: only their 16 bits count.
    if ((playermapcrc[p] & 0xFFFF) == (playermapcrc[playerlisthead] & 0xFFFF)) {
      drawsmalltext(21, 102, "Verify the con files. Close your P2P if any", sync_text_palette, sync_text_flags);
    } else {
      drawsmalltext(21, 102, "Map CRC mismatching. Please use exactly the same map.", sync_text_palette,
                    sync_text_flags);
      drawmapcrclist();
    }
  });
}

void sendexitkeepalives() {
  begin_network_exit();
  // With this at 0, sampleandsendinput returns before it takes or sends another tick of input.
  levelrunning = 0;
  const uint8_t keep_alive = packet::keep_alive;
  // Eight rounds of one tick each, with a keep-alive at the end of each. Packets are still taken
  // while waiting, and Escape ends everything at once, without the keep-alive of that round.
  for (int i = 0; i < 8; ++i) {
    const int32_t until = timerclock + tick_units();
    while (timerclock < until) {
      processnetpackets();
      if (kbd_state[key::escape]) return;
    }
    send_to_others(&keep_alive, 1);
  }
}
