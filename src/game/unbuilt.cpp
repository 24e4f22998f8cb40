// Empty bodies of what is declared but not built yet. Each part of the game takes its own out of here;
// no stand-in lives anywhere else. This file goes when the game is complete.
#include <cstdarg>
#include <cstdlib>

#include "audio/music.h"
#include "engine/files/cache.h"
#include "engine/files/group_files.h"
#include "engine/files/map_file.h"
#include "engine/files/packed.h"
#include "engine/files/tiles.h"
#include "engine/render/frame.h"
#include "engine/render/overhead.h"
#include "engine/render/screen.h"
#include "engine/render/screen_tiles.h"
#include "engine/render/view.h"
#include "game/actors/movers.h"
#include "game/actors/spawn.h"
#include "game/config/config.h"
#include "game/console/console.h"
#include "game/content/kinds.h"
#include "game/effectors/effector_spawn.h"
#include "game/hud/hud_layout.h"
#include "game/hud/messages.h"
#include "game/hud/overlays.h"
#include "game/hud/typed_codes.h"
#include "game/menus/menus.h"
#include "game/net/net_game.h"
#include "game/players/player_tick.h"
#include "game/saves/savegame.h"
#include "game/screens/cutscenes.h"
#include "game/screens/results.h"
#include "game/script/compiler.h"
#include "game/script/interpreter.h"
#include "game/sectors/machinery.h"
#include "game/shell/chat.h"
#include "game/shell/demos.h"
#include "game/shell/exit.h"
#include "game/shell/level.h"
#include "game/shell/startup.h"
#include "game/shell/ticks.h"
#include "game/sound/music.h"
#include "game/sound/sound_layer.h"
#include "game/view/player_view.h"
#include "game/weapons/weapon_view.h"

// game/actors/spawn.h
int32_t floorpushx{};
int32_t floorpushy{};

// game/saves/savegame.h
std::array<uint8_t, 4> netsaverequest{};
char usermapname[128]{};

// game/net/net_game.h

// game/players/player_tick.h

// game/saves/savegame.h

// game/screens/cutscenes.h

// game/screens/results.h

// game/sectors/machinery.h

// game/weapons/weapon_view.h

// transport/stable.h
