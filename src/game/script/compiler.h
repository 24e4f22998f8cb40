// The actor-script compiler: "GAME.CON" and its includes become the code buffer and the game tables.
#pragma once

#include <cstdint>

// Compiles the main file (mode 0: loose files and archives). Returns only on success; a missing file or
// a compile error ends the program with its message.
void compile_script(const char* filename, int32_t mode);
