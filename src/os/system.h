// What the program learns about the machine it runs on: the system's name and version, and its own file.
#pragma once

#include <string>

struct OsVersion {
  std::string name;     // the system's own name, e.g. "Linux"
  std::string release;  // kernel release
  std::string machine;  // processor architecture, e.g. "x86_64"
  bool wide_process;    // the process runs with 64-bit addresses
};

OsVersion os_version();

// Full path of the running program's file, empty when the system does not tell.
std::string os_program_file();
