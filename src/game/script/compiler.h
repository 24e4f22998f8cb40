// The actor-script compiler: "GAME.CON" and its includes become the code buffer and the game tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Reads a whole script file by name (mode 0: loose files before the archives; 1: the archives only).
using script_reader = std::optional<std::string> (*)(const char* name, int32_t mode);

// The reader over the group-file system.
std::optional<std::string> read_script_file(const char* name, int32_t mode);

// Compiles the main file. Returns only on success; a missing file or a compile error ends the program with
// its message and a failing status.
void compile_script(const char* filename, int32_t mode);
void compile_script_with(const char* filename, int32_t mode, script_reader reader);
