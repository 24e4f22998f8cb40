// The console's lines, its window and its line editor. Every log line is kept (the log's sink) until
// "clear" or shutdown; typed lines go into a history.
#include "game/console/console.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <iterator>
#include <list>
#include <string>

#include "audio/music.h"
#include "base/log.h"
#include "engine/engine_hooks.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "game/config/config.h"
#include "game/content/tiles.h"
#include "game/hud/messages.h"
#include "game/hud/overlays.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "platform/controls.h"
#include "platform/keyboard.h"
#include "transport/player_list.h"

// Each pass of CONSOLE_ProcessKeys takes at most one key and hands it to the line editor, which
// changes the input line, walks the history or moves the view over the log. Enter puts the line
// into the history, then either runs it as a command, when it begins with a slash or backslash, or
// sets the typing mode for the chat. Log lines arrive through the sink that CONSOLE_Start
// installs, and CONSOLE_Draw shows those that end at consoleview. The two list iterators are
// shared state: whoever empties a list must set its iterator back to end().
char consolechatline[31];

namespace {

constexpr int16_t console_text = text_place::left | tile_flag::on_screen_top_left;
constexpr size_t line_chars = 69;
// With the terminator a full input line fills the 31 bytes of consolechatline exactly.
constexpr size_t input_chars = 30;

std::list<std::string> consoleoutput;  // oldest first
// Appending to a list leaves its iterators valid, so a scrolled view stays on its line while new
// ones arrive.
std::list<std::string>::iterator consoleview =
    consoleoutput.end();                // the line drawn at the bottom; end() follows the newest
std::list<std::string> consolehistory;  // oldest first
// end() means that no line has been recalled since the last one was entered.
std::list<std::string>::iterator consolehistorypos = consolehistory.end();
std::string consoleinput;
// Slots from consoleargcount on keep words of earlier lines, so a handler checks the count before
// it uses an argument.
std::array<std::string, 10> consoleargs;
int32_t consoleargcount = 0;
// Written by each drawing of the window and read by shifted paging. It is one less than the number
// of lines drawn, hence the + 1 in edit().
int32_t consolelines = 0;
bool consolehint = true;

void keep_output_line(const char* text) { consoleoutput.emplace_back(std::string(text).substr(0, line_chars)); }

// The key codes the line editor passes over.
bool ignored_key(uint8_t code) {
  static const char* const names[] = {"Tab",    "LCtrl",  "`",    "LShift", "RShift", "LAlt", "CapLck",
                                      "NumLck", "Insert", "RAlt", "RCtrl",  "PrtScn", "Left", "Right"};
  if (code == 255) return true;
  for (const char* name : names)
    if (code == kbd_code_from_name(name)) return true;
  return false;
}

// Shared by the two keys that close the console, the toggle and Escape. The console pauses only a
// game with one player, so only there is a pause lifted and the music resumed.
void closing_steps() {
  if (gameplayers > 1 && gametype != game_type::cooperative) drawfragbar();
  if (gameplayers == 1) {
    pausemode = pause_mode::running;
    if (MusicToggle) MUSIC_Resume();
  }
}

void toggle() {
  consoleopen = !consoleopen;
  if (ScreenSize > 8) redrawborder = 1;
  // Releasing the function makes one press count once; still active, it would toggle the console
  // again on the next pass.
  ctl_function_release(gamefunc::console);
  if (!consoleopen) {
    closing_steps();
  } else if (gameplayers == 1) {
    // A demo goes on running behind the open console.
    pausemode = demomode ? pause_mode::running : pause_mode::shown;
  }
}

void enter_line() {
  // This comes first because it also fills consolechatline, the text that the typing mode below is
  // about.
  CONSOLE_AddHistory(consoleinput.c_str());
  if (!consoleinput.empty() && (consoleinput[0] == '/' || consoleinput[0] == '\\')) {
    CONSOLE_Log("]%s\n", consoleinput.c_str());
    CONSOLE_Execute(consoleinput.c_str() + 1);
  } else {
    local_player().mode |= player_mode::typing;
  }
  consoleinput.clear();
}

// Moves the line at the bottom of the window `count` lines older (negative: newer).
void scroll(int32_t count) {
  // An empty list has no last element for std::prev to reach.
  if (consoleoutput.empty()) return;
  auto at = consoleview == consoleoutput.end() ? std::prev(consoleoutput.end()) : consoleview;
  while (count > 0 && at != consoleoutput.begin()) {
    --at;
    --count;
  }
  while (count < 0 && std::next(at) != consoleoutput.end()) {
    ++at;
    ++count;
  }
  // Reaching the newest line becomes end() again, so that the view follows the log. With five
  // lines, scroll(1) from end() rests on the fourth, and scroll(-1) from there lands on the fifth
  // and stores end().
  consoleview = std::next(at) == consoleoutput.end() ? consoleoutput.end() : at;
}

void edit(uint8_t code) {
  if (code == key::escape) {
    // The first Escape only empties a line that has text; the next one closes the console.
    if (!consoleinput.empty()) {
      consoleinput.clear();
      return;
    }
    consoleopen = 0;
    if (ScreenSize > 8) redrawborder = 1;
    // Cleared so that code looking at the key state later does not take the same press for its
    // own.
    kbd_state[key::escape] = 0;
    closing_steps();
  } else if (code == kbd_code_from_name("BakSpc") || code == key::del) {
    if (!consoleinput.empty()) consoleinput.pop_back();
  } else if (code == key::enter || code == key::kpad_enter) {
    enter_line();
  } else if (code == key::up) {
    // With A, B and C entered in that order, Up recalls C, B, A and then stays at A; Down goes
    // back through B to C and stops there, without returning to an empty line.
    if (consolehistory.empty()) return;
    if (consolehistorypos == consolehistory.end())
      consolehistorypos = std::prev(consolehistory.end());
    else if (consolehistorypos != consolehistory.begin())
      --consolehistorypos;
    consoleinput = *consolehistorypos;
  } else if (code == key::down) {
    if (consolehistorypos == consolehistory.end() || std::next(consolehistorypos) == consolehistory.end()) return;
    ++consolehistorypos;
    consoleinput = *consolehistorypos;
  } else if (code == kbd_code_from_name("Home")) {
    // The oldest line may be the newest too: then the view goes on following the log.
    if (!consoleoutput.empty())
      consoleview =
          std::next(consoleoutput.begin()) == consoleoutput.end() ? consoleoutput.end() : consoleoutput.begin();
  } else if (code == kbd_code_from_name("End")) {
    consoleview = consoleoutput.end();
  } else if (code == key::pgup) {
    scroll(shift_held() ? consolelines + 1 : 1);
  } else if (code == key::pgdn) {
    scroll(shift_held() ? -(consolelines + 1) : -1);
  } else if (!ignored_key(code)) {
    const uint8_t c = kbd_wait_char();
    // Takes printable ASCII in upper case; once the line is full, further characters are dropped.
    if (c >= 32 && c <= 126 && consoleinput.size() < input_chars)
      consoleinput += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
}

// Tokens of a line: the first ends at blanks and line ends, the others at blanks only; line ends are cut off.
void split_arguments(const std::string& line, std::string& command) {
  size_t at = line.find_first_not_of(" \r\n");
  command.clear();
  consoleargcount = 0;
  if (at == std::string::npos) return;
  const size_t end = line.find_first_of(" \r\n", at);
  command = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
  // The command may have ended at a line end. For "quit\n" the loop then finds a word made of the
  // line end alone, which is stripped to nothing and not counted.
  at = end;
  while (at != std::string::npos && consoleargcount < 10) {
    at = line.find_first_not_of(' ', at);
    if (at == std::string::npos) break;
    const size_t stop = line.find(' ', at);
    std::string word = line.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
    while (!word.empty() && (word.back() == '\r' || word.back() == '\n')) word.pop_back();
    if (!word.empty()) consoleargs[consoleargcount++] = word.substr(0, line_chars);
    at = stop;
  }
}

void draw_background() {
  const int32_t bottom = screenheight / 2 - 3;
  const int16_t translucent = transconsole ? tile_flag::translucent : 0;
  // At 640 by 480 this lays five columns and two rows, with row 237 passed as the lower bound so
  // that the second row is cut off above the frame bar.
  for (int32_t x = 0; x < screenwidth; x += 128)
    for (int32_t y = 0; y < screenheight / 2 - 2; y += 128)
      drawscreentile(x << 16, y << 16, 65536, 0, tile::backdrop, 8, 0,
                     static_cast<int16_t>(tile_flag::whole_screen | tile_flag::top_left | tile_flag::opaque |
                                          tile_flag::persistent | translucent),
                     0, 0, screenwidth - 1, bottom);
  for (int32_t x = 0; x < screenwidth; x += 160)
    drawscreentile(x << 16, (screenheight / 2) << 16, 65536, 1536, tile::frame_bar, 24, 0,
                   static_cast<int16_t>(tile_flag::whole_screen | tile_flag::top_left | translucent), 0, 0,
                   screenwidth - 1, screenheight - 1);
}

void draw_lines() {
  int32_t positions = 0;
  // Starts one past the bottom line, because the loop steps back before it draws.
  auto line = consoleview == consoleoutput.end() ? consoleoutput.end() : std::next(consoleview);
  for (int32_t a = 1; line != consoleoutput.begin(); ++a) {
    // The bottom line stands at 73, just above the input line at 81, and each older one 8 higher,
    // until messageypos gives a negative position.
    const int32_t y = 81 - 8 * a;
    if (messageypos(y, 'C') < 0) break;
    --line;
    drawfonttext(2, y, line->c_str(), 0, console_text);
    ++positions;
  }
  consolelines = positions - 1;
}

}  // namespace

void CONSOLE_FreeOutput() {
  consoleoutput.clear();
  consoleview = consoleoutput.end();
}

void CONSOLE_FreeHistory() {
  consolehistory.clear();
  consolehistorypos = consolehistory.end();
}

// The order matters: the sink is set before the script so that its output is kept, and the
// commands are registered before it because registering also sets variables to their initial
// values, which would undo what the script had set.
void CONSOLE_Start() {
  CONSOLE_FreeOutput();
  log_sink.set(keep_output_line);
  console_open_query.set(CONSOLE_IsOpen);
  CONSOLE_InitCommands();
  CONSOLE_RunStartupScript();
}

void CONSOLE_Shutdown() {
  CONSOLE_FreeOutput();
  CONSOLE_FreeHistory();
}

int32_t CONSOLE_IsOpen() { return consoleopen; }

// Changes the flag alone; the pause, the music and the border are left as they are, unlike with
// the toggle key.
int32_t CONSOLE_SetOpen(int32_t flag) { return consoleopen = flag != 0; }

int32_t CONSOLE_ArgCount() { return consoleargcount; }

// The pointer leads into the stored word, which a later command line may overwrite.
const char* CONSOLE_Arg(int32_t index) { return index >= 0 && index < 10 ? consoleargs[index].c_str() : ""; }

void CONSOLE_AddHistory(const char* line) {
  consolehistory.emplace_back(std::string(line).substr(0, line_chars));
  // The next Up starts from the line just added, even if an older one had been recalled.
  consolehistorypos = consolehistory.end();
  std::snprintf(consolechatline, sizeof consolechatline, "%s", line);
}

// Names match without regard to case and the first match in table order runs; an unknown command
// is passed over without a message.
void CONSOLE_Execute(const char* line) {
  std::string command;
  split_arguments(line, command);
  if (command.empty()) return;
  for (int32_t i = 0; i < CONSOLE_CommandCount(); ++i) {
    const consolecmdrec* entry = CONSOLE_CommandAt(i);
    if (strcasecmp(entry->name, command.c_str()) != 0) continue;
    entry->handler(*entry);
    return;
  }
}

// Each line runs whole or cut to its first 126 characters: the rest of a long line is no command of its own.
void CONSOLE_RunStartupScript() {
  std::FILE* script = std::fopen("startup.cfg", "r");
  if (!script) return;
  constexpr size_t longest = 126;
  std::string line;
  for (int c = std::fgetc(script);; c = std::fgetc(script)) {
    // The end of the file counts as a line end, so a last line without one still runs. Script
    // lines go straight to CONSOLE_Execute and so carry no leading slash.
    if (c == EOF || c == '\n') {
      if (!line.empty()) CONSOLE_Execute(line.c_str());
      line.clear();
      if (c == EOF) break;
    } else if (line.size() < longest) {
      line += static_cast<char>(c);
    }
  }
  std::fclose(script);
}

void CONSOLE_ProcessKeys() {
  if (ctl_function_active(gamefunc::console)) {
    toggle();
    return;
  }
  if (!consoleopen) return;
  // The editor reads the typed character from the latest key, so that is cleared only afterwards.
  const uint8_t code = kbd_latest_key;
  if (code) edit(code);
  kbd_latest_key = 0;
}

void CONSOLE_Draw() {
  CONSOLE_DrawOverlays();
  if (!consoleopen || !framebuffer) return;
  if (consolehint) {
    // Logged before the lines are drawn, so the hint already shows in the first window.
    CONSOLE_Log("Type '\\cmdlist' for console command list\n");
    consolehint = false;
  }
  draw_background();
  draw_lines();
  drawfonttext(2, 81, "]", 0, console_text);
  const int32_t end = drawfonttext(11, 81, consoleinput.c_str(), 0, console_text);
  drawfonttext(319 - 8 * 5, 89, "v19.8", 0, text_place::right | tile_flag::on_screen_top_left);
  // The cursor is visible for the first 64 of every 128 clock units, at the place where the input
  // text ended.
  if (timerclock % 128 < 64) drawfonttext(end, 81, "_", 0, console_text);
}
