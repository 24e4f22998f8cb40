// The chat: a line is typed, a receiver chosen when there are several, and the line sent.
#include "game/shell/chat.h"
#include "game/content/tiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/engine_hooks.h"
#include "engine/render/screen_tiles.h"
#include "engine/world/trig.h"
#include "game/config/config.h"
#include "game/console/console.h"
#include "game/hud/line_editor.h"
#include "game/hud/messages.h"
#include "game/net/net_game.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"
#include "transport/transport.h"

// Besides -1, the value -2 means send to nobody, a value of gameplayers or more means all, and
// anything between is the index of one player.
int16_t chattarget = -1;

namespace {

constexpr int16_t chat_line_text = text_place::messages_centre | tile_flag::on_screen_top_left;
// handlechat repeats this 30 in the format that copies the console's line, so the two must change
// together.
constexpr int chat_length = 30;
constexpr uint8_t digit_keys[] = {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};

// A number below gameplayers is not enough to know that a player is there; only the linked list
// tells who is still in the game.
bool is_listed(int32_t player) {
  for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p])
    if (p == player) return true;
  return false;
}

// Sends a message of the chat kind: the byte 4, then the text without its terminator.
void send_chat(int32_t to, const char* text) {
  std::string line(1, static_cast<char>(packet::chat));
  line += text;
  net_send(to, line.data(), static_cast<int32_t>(line.size()));
}

// Sends the finished line and closes the chat. It expects chattarget to be settled, except where
// there was no question to ask.
void send_line() {
  std::snprintf(chatline, sizeof chatline, "%s: %s", playernames[myconnectindex].data(), chattext);
  // With one or two players nobody was asked, so the target becomes all.
  if (gameplayers < 3) chattarget = static_cast<int16_t>(gameplayers);
  // A factor of 4 forces the line to everyone, whatever the target holds.
  if (chattarget >= gameplayers || sendfewerfactor == 4) {
    for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p])
      if (p != myconnectindex) send_chat(p, chatline);
    // Only a line to all is added to the sender's own messages; one to a single player is not
    // echoed here.
    addmessageline(chatline);
    // Both positions move by the same 8, so the distance between them stays the same.
    messagey += 8;
    // A target who has left since being chosen gets nothing, and the line is dropped without a
    // message.
    messagetargety += 8;
  } else if (chattarget >= 0 && is_listed(chattarget) && chattarget != myconnectindex) {
    send_chat(chattarget, chatline);
  }
  // Reset for the next line; otherwise handlechat would skip the question and reuse the old
  // receiver.
  chattarget = -1;
  local_player().mode &= static_cast<uint8_t>(~(player_mode::typing | player_mode::chat_recipient));
}

// Draws the list anew on every call and returns at once when no key is waiting. chattarget then
// stays -1, by which handlechat knows to come back.
void choose_receiver(int32_t y) {
  // The console covers this menu, so a line typed there goes to all without a question.
  if (CONSOLE_IsOpen()) {
    chattarget = static_cast<int16_t>(gameplayers);
    return;
  }
  drawfonttext(160, 50, "SEND MESSAGE TO...", 0, text_place::centre | tile_flag::on_screen_top_left);
  int32_t row = 58;
  for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p], row += 7) {
    char text[64];
    // The row of the local player is used for the choice of all, since nobody sends to himself.
    if (p == myconnectindex)
      std::snprintf(text, sizeof text, "A/ENTER - ALL");
    else
      std::snprintf(text, sizeof text, "      %d - %s", p + 1, playernames[p].data());
    const int32_t x = p == myconnectindex ? 120 : 114;
    drawsmalltextshade(x + 1, row + 1, text, 26, 0, chat_line_text);
    drawsmalltext(x, row, text, 0, chat_line_text);
  }
  drawsmalltext(116, row, "    ESC - Abort", 0, chat_line_text);
  drawfonttext(160, y, chattext, 0, text_place::bottom | tile_flag::on_screen_top_left);
  if (!kbd_any_key_hit()) return;
  const uint8_t c = kbd_wait_char();
  // A digit picks the player listed under it; any key past the last player sends to all, and one below '1'
  // (Escape, '0') to nobody, as does the digit of a player who has left.
  const int32_t pick = c == 'A' || c == 'a' || c == 13 ? gameplayers : c - '1';
  // For example, '2' gives 1, the player listed as 2, while Escape (27) gives a negative number.
  if (pick < 0)
    chattarget = -2;
  else if (pick >= gameplayers)
    chattarget = static_cast<int16_t>(gameplayers);
  else
    chattarget = static_cast<int16_t>(is_listed(pick) ? pick : -2);
  // The keys used for choosing are marked as released, so the game does not also take them as its
  // own commands.
  for (uint8_t k : digit_keys) kbd_state[k] = 0;
  kbd_state[key::a] = kbd_state[key::escape] = kbd_state[key::enter] = 0;
}

}  // namespace

// Called again and again while the chat is open. Without the chat_recipient bit it is still
// editing the text; with it, the text is done and a receiver is being chosen. One call may pass
// through both stages and send the line.
void handlechat() {
  playerrec& me = local_player();
  const int32_t y = ScreenSize > 0 ? 189 : 192;
  if (!(me.mode & player_mode::chat_recipient)) {
    int32_t r;
    if (!CONSOLE_IsOpen()) {
      r = textentry(160, y, chattext, chat_length, 1);
    } else {
      // The size counts the terminator, so up to 30 characters of the console's line fit.
      std::snprintf(chattext, chat_length + 1, "%.30s", consolechatline);
      r = 1;
    }
    if (r == 1) {
      // Releases the key that ended the line, so it is not seen as still held.
      kbd_state[key::enter] = 0;
      me.mode |= player_mode::chat_recipient;
    } else if (r == -1) {
      me.mode &= static_cast<uint8_t>(~(player_mode::typing | player_mode::chat_recipient));
      return;
    } else {
      // The line is still being typed: the border is asked to redraw, and nothing more happens in
      // this call.
      redrawborder = 1;
      return;
    }
  }
  if (chattarget == -1 && gameplayers >= 3 && sendfewerfactor != 4) {
    choose_receiver(y);
    // No key yet, so the menu is shown again on the next call.
    if (chattarget == -1) return;
  }
  // The choice was nobody. The target must go back to -1 here, or the next line would be dropped
  // unasked.
  if (chattarget == -2) {
    chattarget = -1;
    me.mode &= static_cast<uint8_t>(~(player_mode::typing | player_mode::chat_recipient));
    return;
  }
  send_line();
}
