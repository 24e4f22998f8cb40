// Writes the starter data set into a folder: the base archive and the loose files beside it (the taunts,
// a user map and a small add-on archive). With
// "--pictures FOLDER" it also writes every tile as a PNG there, to be looked at.
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/bytes.h"
#include "starter/builders/png.h"
#include "starter/data/data_set.h"
#include "starter/data/levels.h"
#include "starter/data/machines.h"
#include "starter/data/palette.h"
#include "starter/data/sounds.h"

namespace {

bool write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  if (write_file_atomically(path.string(), bytes.data(), bytes.size())) return true;
  std::fprintf(stderr, "Cannot write %s\n", path.string().c_str());
  return false;
}

bool write_pictures(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::array<uint8_t, 768> palette{};
  const auto& base = starter::base_palette();
  for (size_t c = 0; c < 256; ++c)
    palette[c * 3] = base[c].r, palette[c * 3 + 1] = base[c].g, palette[c * 3 + 2] = base[c].b;
  for (const auto& [number, tile] : starter::starter_tiles()) {
    if (!write(folder / ("tile" + std::to_string(number) + ".png"), starter::png_file(tile.picture, palette)))
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--pictures")) {
    std::fprintf(stderr, "usage: %s FOLDER [--pictures FOLDER]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!write(folder / "brax3d.grp", starter::group_archive(starter::archive_entries()))) return 1;
  if (!write(folder / "BRAX.RTS", starter::taunt_file())) return 1;
  const auto user = starter::user_map();
  if (!write(folder / user.name, user.bytes)) return 1;
  const auto machines = starter::machine_hall_map();
  if (!write(folder / machines.name, machines.bytes)) return 1;
  for (const auto& map : starter::broken_machine_maps())
    if (!write(folder / map.name, map.bytes)) return 1;
  if (!write(folder / "addon.grp", starter::addon_archive())) return 1;
  if (argc == 4 && !write_pictures(argv[3])) return 1;
  return 0;
}
