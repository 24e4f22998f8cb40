// Script files for the compiler's tests, held in memory and found by name without regard to case.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "game/script/compiler.h"

inline std::map<std::string, std::string>& script_files() {
  static std::map<std::string, std::string> files;
  return files;
}

inline std::string lower_name(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return name;
}

inline std::optional<std::string> read_test_script(const char* name, int32_t) {
  const auto found = script_files().find(lower_name(name));
  if (found == script_files().end()) return std::nullopt;
  return found->second;
}

inline void put_script(const std::string& name, const std::string& text) { script_files()[lower_name(name)] = text; }

// Compiles "GAME.CON" with the given text (and whatever else was put).
inline void compile_text(const std::string& text) {
  put_script("GAME.CON", text);
  compile_script_with("GAME.CON", 0, read_test_script);
}
