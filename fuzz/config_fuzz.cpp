// The configuration file on arbitrary text: the script library reads it into a tree, every entry reads back
// by each type and the tree writes out and reads in again; then the configuration reader takes it as
// "brax3d.cfg", where every setting passes its test or keeps its default. Both read each input into the one
// handle they hold, as a reader that reads its file again does.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "game/config/config.h"
#include "game/config/scriplib.h"

namespace {

constexpr const char* sections[] = {"Setup",      "Screen Setup",   "Sound Setup", "Misc", "Controls",
                                    "Comm Setup", "KeyDefinitions", "Controls",    "",     "UserDefined"};

void read_every_entry(int32_t handle) {
  for (const char* section : sections) {
    const int32_t count = SCRIPLIB_CountEntries(handle, section);
    for (int32_t index = 0; index < count; ++index) {
      const char* key = SCRIPLIB_EntryName(handle, section, index);
      if (key == nullptr) continue;
      int32_t number = 0;
      float real = 0;
      char first[64], second[64];
      SCRIPLIB_ReadNumber(handle, section, key, &number);
      SCRIPLIB_ReadFloat(handle, section, key, &real);
      SCRIPLIB_ReadString(handle, section, key, first, sizeof first);
      SCRIPLIB_ReadStringPair(handle, section, key, first, second, 7);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::write_input("fuzz.ini", data, size);
  static const int32_t handle = SCRIPLIB_LoadFile("fuzz.ini");
  if (handle < 0 || !SCRIPLIB_Reload(handle, "fuzz.ini")) return 0;
  read_every_entry(handle);
  SCRIPLIB_WriteNumber(handle, "Setup", "Number", -5, 0, 0);
  SCRIPLIB_WriteNumber(handle, "Setup", "Hex", 0x7F, 1, 0);
  SCRIPLIB_WriteString(handle, "Misc", "Text", "a \"quoted\" text");
  SCRIPLIB_WriteStringPair(handle, "KeyDefinitions", "Fire", "LCtrl", "");
  if (SCRIPLIB_SaveFile(handle, "written.ini") && SCRIPLIB_Reload(handle, "written.ini")) read_every_entry(handle);

  fuzz::write_input("brax3d.cfg", data, size);
  fuzz::until_exit([] { CONFIG_ReadSetup(); });
  return 0;
}
