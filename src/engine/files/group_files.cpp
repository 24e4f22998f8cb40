// The group-file system: archives mounted in slots, loose files that override them, and the handles that
// read either alike.
#include "engine/files/group_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/crc.h"
#include "base/fatal.h"
#include "base/log.h"
#include "base/paths.h"
#include "engine/engine_hooks.h"

// Serves named data from mounted archives or loose files through one table of integer handles.
// Mounting turns an archive's directory into running offsets kept in a slot; opening resolves a
// name to an OS descriptor or an entry index, which the handle carries from then on. Reads, seeks
// and length queries branch on that kind: a loose file leaves its position to the OS, while all
// entries of an archive share one descriptor and each handle keeps its own position. Slots and
// handles are globals without a lock, so calls must not overlap.
std::array<uint32_t, max_archives> groupcrc{};
int32_t groupcount = 0;
char gamedir[512]{};
int32_t debugfileaccess = 0;

namespace {

constexpr char archive_magic[] = "Varnholtgrim";
// Leaves out the terminating zero of the string above, which is not part of the archive header.
constexpr size_t magic_length = 12;
constexpr size_t header_bytes = 16;
constexpr size_t directory_entry_bytes = 16;
constexpr size_t entry_name_length = 12;
constexpr size_t crc_piece_bytes = 1000000;
// Lies outside the slot numbers 0 to 3, so the handle's group byte alone tells a loose file from
// an archive entry.
constexpr uint8_t loose_file = 255;

struct grpentry {
  char name[entry_name_length + 1];  // terminated
  int32_t size;
};

// The entry count of a slot is the size of its directory.
struct ArchiveSlot {
  int groupfd = -1;
  std::vector<grpentry> groupdir;
  // Sizes 10, 0 and 5 give 0, 10, 10, 15: entry k starts at element k and its length is the step
  // to element k + 1.
  std::vector<int64_t> groupoffsets;  // count + 1 running offsets from the start of the data area
  int64_t data_start = 0;             // 16 + 16 x count
  int64_t grouppos = 0;               // the OS file's position relative to the data area; -1 when unknown
};

struct Handle {
  int32_t handlefile = -1;  // -1 free; the OS file of a loose file, else the entry index
  uint8_t handlegroup = loose_file;
  int32_t handlepos = 0;  // inside an archive entry
};

std::array<ArchiveSlot, max_archives> slots;
std::array<Handle, max_open_files> handles;

[[noreturn]] void out_of_memory() { FatalExit(1, "Not enough memory for file grouping system\n"); }

// Reads until count bytes came, the file ended or the OS failed; the bytes read, or -1 on a failure.
int64_t read_fully(int fd, void* buffer, int64_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  int64_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(fd, out + done, static_cast<size_t>(count - done));
    if (got < 0) {
      // A signal that interrupts the read before any data came is no failure, so the loop tries
      // again.
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

// Rewinds first, because read_directory leaves the file just after the directory, and carries the
// CRC from piece to piece so that memory use stays fixed whatever the file's size. The file is
// left at its end, so the caller has to seek again.
uint32_t whole_file_crc(int fd) {
  uint8_t* piece = new (std::nothrow) uint8_t[crc_piece_bytes];
  if (piece == nullptr) out_of_memory();
  uint32_t crc = 0;
  if (::lseek(fd, 0, SEEK_SET) == 0) {
    for (;;) {
      const int64_t got = read_fully(fd, piece, crc_piece_bytes);
      if (got <= 0) break;
      crc = crc32update(piece, static_cast<size_t>(got), crc);
    }
  }
  delete[] piece;
  return crc;
}

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whole names only, without regard to ASCII case.
bool names_match(const char* requested, const char* entry) {
  size_t i = 0;
  for (; requested[i] != '\0'; ++i)
    if (entry[i] == '\0' || ascii_upper(requested[i]) != ascii_upper(entry[i])) return false;
  // The loop only proves that the request is a prefix: "MAP" passes it against "MAP1" and is
  // refused here.
  return entry[i] == '\0';
}

// Reads and checks the header and directory of an open archive into the slot; false refuses the mount.
bool read_directory(int fd, ArchiveSlot& slot) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;

  uint8_t header[header_bytes];
  if (read_fully(fd, header, header_bytes) != static_cast<int64_t>(header_bytes)) return false;
  if (std::memcmp(header, archive_magic, magic_length) != 0) return false;
  ByteReader header_reader(header + magic_length, 4);
  const int32_t count = header_reader.s32();
  // Multiplied in 64 bits, since a large count times 16 would overflow 32.
  const int64_t directory_bytes = int64_t{count} * static_cast<int64_t>(directory_entry_bytes);
  // Checked before anything is allocated, so a damaged count cannot ask for more memory than the
  // file's size justifies. Three entries need 48 bytes after the header, hence a file of at least
  // 64.
  if (count < 0 || directory_bytes > info.st_size - static_cast<int64_t>(header_bytes)) return false;

  std::vector<uint8_t> directory;
  try {
    directory.resize(static_cast<size_t>(directory_bytes));
    slot.groupdir.resize(static_cast<size_t>(count));
    slot.groupoffsets.resize(static_cast<size_t>(count) + 1);
  } catch (const std::bad_alloc&) {
    out_of_memory();
  }
  if (read_fully(fd, directory.data(), directory_bytes) != directory_bytes) return false;

  ByteReader reader(directory);
  int64_t sum = 0;
  for (int32_t k = 0; k < count; ++k) {
    grpentry& entry = slot.groupdir[static_cast<size_t>(k)];
    reader.bytes(entry.name, entry_name_length);
    // A name of the full 12 characters has no terminator in the archive.
    entry.name[entry_name_length] = '\0';
    entry.size = reader.s32();
    // A negative size would make the offsets run backwards, and lengths and read positions are
    // derived from them.
    if (entry.size < 0) return false;
    slot.groupoffsets[static_cast<size_t>(k)] = sum;
    sum += entry.size;
  }
  // The closing offset gives the last entry a length by the same subtraction as the others.
  slot.groupoffsets[static_cast<size_t>(count)] = sum;
  slot.data_start = static_cast<int64_t>(header_bytes) + directory_bytes;
  return reader.ok();
}

Handle* live_handle(int32_t handle) {
  if (handle < 0 || handle >= max_open_files || handles[static_cast<size_t>(handle)].handlefile < 0) return nullptr;
  return &handles[static_cast<size_t>(handle)];
}

// The archive slot of an entry handle, or null when that archive is no longer mounted.
ArchiveSlot* entry_slot(const Handle& h) {
  ArchiveSlot& slot = slots[h.handlegroup];
  return slot.groupfd < 0 ? nullptr : &slot;
}

int32_t entry_length(const ArchiveSlot& slot, int32_t entry) {
  const auto k = static_cast<size_t>(entry);
  return static_cast<int32_t>(slot.groupoffsets[k + 1] - slot.groupoffsets[k]);
}

// Reserves nothing: the handle counts as free until the caller stores a file in it, so an open
// that fails has nothing to undo. The search runs from the highest number down, and a full table
// ends the program.
int32_t take_free_handle() {
  for (int32_t h = max_open_files - 1; h >= 0; --h)
    if (handles[static_cast<size_t>(h)].handlefile < 0) return h;
  FatalExit(1, "Too Many files open!\n");
}

// Opens a loose file of that name (exact, then without regard to case); -1 when there is no regular file.
int open_loose(const char* name) {
  const auto path = find_loose_file("", name);
  if (!path) return -1;
  const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  // Opening a directory for reading succeeds too, so the type is checked on the descriptor itself.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int32_t read_entry(Handle& h, uint8_t* buffer, int32_t count) {
  ArchiveSlot* slot = entry_slot(h);
  if (slot == nullptr || h.handlepos < 0) return 0;
  const int32_t left = entry_length(*slot, h.handlefile) - h.handlepos;
  if (left <= 0) return 0;
  // Keeps the read inside this entry; the bytes that follow belong to the next one.
  if (count > left) count = left;

  const int64_t position = slot->groupoffsets[static_cast<size_t>(h.handlefile)] + h.handlepos;
  // Consecutive reads of one entry need no seek, but a read through another handle of the same
  // archive moves the shared descriptor. An unknown position of -1 never equals a real one, so it
  // forces the seek. With three entries the data starts at 64, so position 120 means byte 184 of
  // the file.
  if (position != slot->grouppos) {
    if (::lseek(slot->groupfd, slot->data_start + position, SEEK_SET) < 0) {
      slot->grouppos = -1;
      return 0;
    }
    slot->grouppos = position;
  }
  const int64_t got = read_fully(slot->groupfd, buffer, count);
  if (got < 0) {
    slot->grouppos = -1;  // where the OS left the file is unknown
    return 0;
  }
  // Both positions advance by what actually came, so they still agree with the OS after a short
  // read.
  h.handlepos += static_cast<int32_t>(got);
  slot->grouppos += got;
  return static_cast<int32_t>(got);
}

// The size of T picks the decoder. On a short read the value is left untouched and the result is
// 0, though the bytes that did come are consumed.
template <typename T>
int32_t read_little_endian(int32_t handle, T* value) {
  uint8_t bytes[sizeof(T)];
  if (grpread(handle, bytes, sizeof(T)) != static_cast<int32_t>(sizeof(T))) return 0;
  ByteReader reader(bytes, sizeof(T));
  if constexpr (sizeof(T) == 1) *value = static_cast<T>(reader.u8());
  if constexpr (sizeof(T) == 2) *value = static_cast<T>(reader.s16());
  if constexpr (sizeof(T) == 4) *value = static_cast<T>(reader.s32());
  return 1;
}

}  // namespace

int32_t grpmount(const char* path) {
  if (path == nullptr) return -1;
  CONSOLE_Log("Loading %s ...\n", path);
  if (groupcount >= max_archives) return -1;
  const auto k = static_cast<size_t>(groupcount);
  // Cleared first so that a refused mount leaves 0 for this slot.
  groupcrc[k] = 0;

  const int fd = open_loose(path);
  if (fd < 0) return -1;
  // Filled as a local and moved into the table only on success, so a refused mount leaves the
  // slots and the count as they were.
  ArchiveSlot slot;
  if (!read_directory(fd, slot)) {
    ::close(fd);
    return -1;
  }
  groupcrc[k] = whole_file_crc(fd);
  // The CRC pass ended at the end of the file, while a new slot claims position 0 of the data
  // area. If the seek fails, the position is marked unknown and the first read seeks for itself.
  if (::lseek(fd, slot.data_start, SEEK_SET) != slot.data_start) slot.grouppos = -1;
  slot.groupfd = fd;
  slots[k] = std::move(slot);
  ++groupcount;
  return fd;
}

int32_t grpopen(const char* name, int32_t archivesonly) {
  // Taken before the name is looked at, so a full table is fatal even for a name that does not
  // exist.
  const int32_t handle = take_free_handle();
  Handle& h = handles[static_cast<size_t>(handle)];
  if (name == nullptr) return -1;

  if (archivesonly == 0) {
    const int fd = open_loose(name);
    if (fd >= 0) {
      h = Handle{fd, loose_file, 0};
      CONSOLE_Log("Reading external %s \n", name);
      return handle;
    }
  }

  // Directory names hold at most 12 characters, so a longer one can only be a loose file, which
  // was tried above.
  if (name[0] == '\0' || std::strlen(name) > entry_name_length) return -1;
  // Searches the newest archive first and, within it, the last entry first, so later data
  // overrides earlier data of the same name.
  for (int32_t k = groupcount - 1; k >= 0; --k) {
    const ArchiveSlot& slot = slots[static_cast<size_t>(k)];
    if (slot.groupfd < 0) continue;
    for (auto e = static_cast<int32_t>(slot.groupdir.size()) - 1; e >= 0; --e) {
      if (!names_match(name, slot.groupdir[static_cast<size_t>(e)].name)) continue;
      h = Handle{e, static_cast<uint8_t>(k), 0};
      return handle;
    }
  }
  return -1;
}

int32_t opendatafile(const char* name, int32_t archivesonly) {
  std::string path = name == nullptr ? "" : name;
  if (gamedir[0] != '\0' && archivesonly == 0) {
    // Only a hit replaces the path; otherwise the plain name goes on to grpopen, which tries loose
    // files and then the archives.
    if (const auto in_game_folder = find_loose_file(gamedir, path)) path = *in_game_folder;
  }
  const int32_t handle = grpopen(path.c_str(), archivesonly);
  if (debugfileaccess != 0)
    CONSOLE_Log("FILE ACCESS: [read] File: (%s) Result: %d, clock: %d\n", path.c_str(), handle, timerclock);
  return handle;
}

// A failed read, a dead handle and the end of the data all give 0, so callers should compare the
// result with the count they asked for.
int32_t grpread(int32_t handle, void* buffer, int32_t count) {
  Handle* h = live_handle(handle);
  if (h == nullptr || count <= 0) return 0;
  if (h->handlegroup == loose_file) {
    const int64_t got = read_fully(h->handlefile, buffer, count);
    return got < 0 ? 0 : static_cast<int32_t>(got);
  }
  return read_entry(*h, static_cast<uint8_t*>(buffer), count);
}

int32_t grpread8(int32_t handle, uint8_t* value) { return read_little_endian(handle, value); }
int32_t grpread16(int32_t handle, int16_t* value) { return read_little_endian(handle, value); }
int32_t grpread32(int32_t handle, int32_t* value) { return read_little_endian(handle, value); }

int32_t grpseek(int32_t handle, int32_t offset, int32_t whence) {
  Handle* h = live_handle(handle);
  if (h == nullptr) return -1;
  if (h->handlegroup == loose_file) {
    const int os_whence = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : whence == 2 ? SEEK_END : -1;
    if (os_whence < 0) return -1;
    const off_t position = ::lseek(h->handlefile, offset, os_whence);
    return position < 0 || position > INT32_MAX ? -1 : static_cast<int32_t>(position);
  }
  const ArchiveSlot* slot = entry_slot(*h);
  if (slot == nullptr) return -1;
  int64_t position = h->handlepos;
  if (whence == 0) position = offset;
  if (whence == 1) position = int64_t{h->handlepos} + offset;
  // Offsets from the end are normally negative: -4 in an entry of 100 bytes gives 96.
  if (whence == 2) position = int64_t{entry_length(*slot, h->handlefile)} + offset;
  // Like the OS seek of a loose file, a position before the start is refused and changes nothing.
  if (position < 0 || position > INT32_MAX) return -1;
  // Only the handle moves; the shared descriptor is repositioned by the next read. A position past
  // the end is accepted, and reads there return 0.
  h->handlepos = static_cast<int32_t>(position);
  return h->handlepos;
}

int32_t grplength(int32_t handle) {
  const Handle* h = live_handle(handle);
  if (h == nullptr) return -1;
  if (h->handlegroup == loose_file) {
    struct stat info {};
    if (::fstat(h->handlefile, &info) != 0 || info.st_size > INT32_MAX) return -1;
    return static_cast<int32_t>(info.st_size);
  }
  const ArchiveSlot* slot = entry_slot(*h);
  return slot == nullptr ? -1 : entry_length(*slot, h->handlefile);
}

void grpclose(int32_t handle) {
  Handle* h = live_handle(handle);
  if (h == nullptr) return;
  // An entry's descriptor belongs to its archive and serves other handles, so only a loose file is
  // closed here.
  if (h->handlegroup == loose_file) ::close(h->handlefile);
  h->handlefile = -1;
}

void grpunmountall() {
  for (int32_t k = groupcount - 1; k >= 0; --k) {
    ArchiveSlot& slot = slots[static_cast<size_t>(k)];
    if (slot.groupfd < 0) continue;
    ::close(slot.groupfd);
    // Resetting the slot puts its descriptor back to -1, by which entry_slot makes reads through
    // leftover entry handles return 0 and seeks return -1. Loose files stay open.
    slot = ArchiveSlot{};
  }
  groupcount = 0;
  groupcrc.fill(0);  // the slots are mounted afresh by a later start-up
}
