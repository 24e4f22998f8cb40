// The screenshot: the screen as shown, written as a picture into the game folder's "screenshots" folder,
// named after the moment and, in a game of several players, after them and their scores.
#include "game/screens/screenshot.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "base/util.h"
#include "engine/files/group_files.h"
#include "game/content/quotes.h"
#include "game/content/sounds.h"
#include "game/players/player_identity.h"
#include "game/players/player_quotes.h"
#include "game/players/player_record.h"
#include "game/players/running_game.h"
#include "game/players/view_state.h"
#include "game/script/sound_requests.h"
#include "game/script/tables.h"
#include "platform/display.h"
#include "transport/player_list.h"

namespace {

std::string in_game_folder(const std::string& path) { return gamedir[0] ? std::string(gamedir) + "/" + path : path; }

// A name from a peer or a demo may hold anything; the file name gets none of its separators or controls.
std::string file_safe(const char* name) {
  std::string safe = name[0] ? name : "NoName";
  for (char& c : safe)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) c = '_';
  return safe;
}

}  // namespace

std::string screenshot_name() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "xBrax(v%d.%d) %.4d.%.2d.%.2d %.2dh%.2dm%.2ds", version_major, version_minor,
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string name = stamp;
  constexpr size_t longest = 255 - 5;  // room for "].bmp"
  if (gameplayers > 1) {
    std::string list;
    for (int16_t p = playerlisthead; p != -1; p = playerlistnext[p]) {
      std::string entry = file_safe(playernames[p].data());
      if (menugametype == game_type::deathmatch || menugametype == game_type::deathmatch_no_spawn)
        entry += "(" + std::to_string(players[p].fragcount - players[p].suicides) + ") vs ";
      else
        entry += " vs ";
      if (name.size() + 2 + list.size() + entry.size() > longest + 4) break;
      list += entry;
    }
    if (list.size() >= 4) list.resize(list.size() - 4);
    name += " [" + list + "]";
  }
  return name + ".bmp";
}

void takescreenshot() {
  const std::string folder = in_game_folder("screenshots");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string path = folder + "/" + screenshot_name();
  const char* result = "CAN'T WRITE FILE!";
  if (!FileExists(path.c_str()) && display_save_bmp(path.c_str()) == 0) {
    result = "SCREEN SAVED";
    soundatlistener(sound::message_beep);
  }
  std::snprintf(quotetable[quote::game_line].data(), quote_length, "%s", result);
  showquote(quote::game_line, &players[viewedplayer], 1);
}
