// The remote-taunt file: the header and directory are checked against the file's length; lumps that lie
// outside it count as empty and are never loaded.
#include "game/sound/taunts.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "audio/fx.h"
#include "audio/sdl_output.h"
#include "base/bytes.h"
#include "base/fatal.h"
#include "base/log.h"
#include "base/util.h"
#include "engine/files/cache.h"

int32_t numlumps;
std::array<uint8_t, max_taunt_lumps> rtslumplock;
int32_t rtsready;

namespace {

struct rtslumprec {
  char name[8];
  int32_t handle;
  int32_t position;
  int32_t size;
};

std::vector<rtslumprec> rtslumps;
// The cache pointers of the lumps that can be loaded, those with a lock byte. The cache keeps their addresses
// as the blocks' owners for as long as it holds the blocks, so they never move, whatever file comes next.
std::array<uint8_t*, max_taunt_lumps> rtslumpdata{};
std::vector<int> rtsfiles;  // the open files the lumps are read from

int32_t file_length(int handle) {
  struct stat info {};
  return fstat(handle, &info) == 0 ? static_cast<int32_t>(info.st_size) : 0;
}

}  // namespace

void RTS_Startup(const char* filename) {
  // A manager started again lets go of the files it had.
  for (const int handle : rtsfiles) close(handle);
  rtsfiles.clear();
  numlumps = 0;
  rtslumps.clear();
  rtsready = 0;
  CONSOLE_Log("RTS Manager Started.\n");
  if (FileAccessible(filename)) RTS_LoadFile(filename);
  // The blocks of an earlier file stay in the cache, no longer named by their owners, until evicted.
  rtslumpdata.fill(nullptr);
  if (numlumps > 0) rtsready = 1;
}

void RTS_LoadFile(const char* filename) {
  const int handle = SafeOpenInput(filename);
  rtsfiles.push_back(handle);
  CONSOLE_Log("    Adding %s.\n", filename);
  uint8_t header[12];
  SafeReadBlock(handle, header, sizeof header);
  if (std::memcmp(header, "IWAD", 4) != 0) FatalExit(1, "RTS file %s doesn't have IWAD id\n", filename);
  ByteReader fields(header + 4, 8);
  const int32_t count = fields.s32();
  const int32_t directory = fields.s32();
  const int32_t length = file_length(handle);
  if (count < 0 || directory < 0 || int64_t{directory} + int64_t{count} * 16 > length)
    FatalExit(1, "File read failure reading %ld bytes", static_cast<long>(int64_t{count} * 16));
  std::vector<uint8_t> entries(static_cast<size_t>(count) * 16);
  lseek(handle, directory, SEEK_SET);
  SafeReadBlock(handle, entries.data(), static_cast<int32_t>(entries.size()));
  ByteReader reader(entries);
  for (int32_t i = 0; i < count; ++i) {
    rtslumprec lump{};
    lump.handle = handle;
    lump.position = reader.s32();
    lump.size = reader.s32();
    reader.bytes(lump.name, sizeof lump.name);
    if (lump.position < 0 || lump.size < 0 || int64_t{lump.position} + lump.size > length) lump.size = 0;
    rtslumps.push_back(lump);
  }
  numlumps += count;
}

int32_t RTS_SoundCount() { return numlumps - 1; }

uint8_t* RTS_GetSound(int32_t taunt) {
  const int32_t lump = taunt + 1;
  if (static_cast<uint32_t>(lump) >= static_cast<uint32_t>(numlumps))
    FatalExit(1, "RTS_GetSound: %i >= %i\n", lump, numlumps);
  if (lump >= max_taunt_lumps || rtslumps[lump].size == 0) return nullptr;
  uint8_t& lock = rtslumplock[lump];
  if (rtslumpdata[lump]) {
    // The end of a taunt's voice lowers the lock on the audio thread, which is held off meanwhile.
    AudioCritical critical;
    const uint8_t now = lock_read(lock);
    if (now == lock_permanent) return nullptr;  // the lock counts no more users
    lock_write(lock, now < lock_pinned ? lock_pinned : static_cast<uint8_t>(now + 1));
  } else {
    lock_write(lock, lock_pinned);
    allocache(&rtslumpdata[lump], rtslumps[lump].size, &lock);
    RTS_ReadLump(lump, rtslumpdata[lump]);
  }
  return rtslumpdata[lump];
}

int32_t RTS_SoundLength(int32_t taunt) {
  const int32_t lump = taunt + 1;
  if (lump < 0 || lump >= numlumps) FatalExit(1, "RTS_SoundLength: %i >= numlumps", lump);
  return rtslumps[lump].size;
}

const char* RTS_GetSoundName(int32_t taunt) {
  const int32_t lump = taunt + 1;
  if (lump < 0 || lump >= numlumps) FatalExit(1, "RTS_GetSoundName: %i >= numlumps", lump);
  return rtslumps[lump].name;
}

void RTS_ReadLump(int32_t lump, void* buffer) {
  if (lump >= numlumps) FatalExit(1, "RTS_ReadLump: %i >= numlumps", lump);
  if (lump < 0) FatalExit(1, "RTS_ReadLump: %i < 0", lump);
  const rtslumprec& entry = rtslumps[lump];
  lseek(entry.handle, entry.position, SEEK_SET);
  SafeReadBlock(entry.handle, buffer, entry.size);
}

bool play_taunt(int32_t number) {
  const uint8_t* sound = RTS_GetSound(number - 1);
  if (!sound) return false;
  const auto length = static_cast<uint32_t>(RTS_SoundLength(number - 1));
  const auto callback = static_cast<uint32_t>(-number);
  const int32_t handle = sound[0] == 'C' ? FX_StartVoc3D(sound, length, 0, 0, 0, 255, callback)
                                         : FX_StartWav3D(sound, length, 0, 0, 0, 255, callback);
  if (handle < 1) {
    // No voice took it: the lump's user goes again.
    AudioCritical critical;
    uint8_t& lock = rtslumplock[number];
    if (lock_read(lock) >= lock_pinned) lock_release_one(lock);
  }
  return true;
}
