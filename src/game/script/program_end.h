// Ending the program from inside the game: the world and the script compiler end it when a map or a script
// turns out broken, the menus and the network when the player leaves. The orderly exit is the shell's, which
// sets itself here before the program starts; a program built of the game alone ends through the fatal exit.
#pragma once

#include "base/upward_call.h"

// The shell's exits, which do not return: `orderly_end` with status 0, `orderly_failure_end` with status 1 (a
// refusal: a missing map, a full table).
extern upward_call<void(const char*)> orderly_end, orderly_failure_end;
[[noreturn]] void endprogram(const char* message);
[[noreturn]] void endprogram_failure(const char* message);
