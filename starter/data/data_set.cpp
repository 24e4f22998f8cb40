// Gathers every file of the data set in the order the archive holds them.
#include "starter/data/data_set.h"

#include "starter/data/equipment.h"
#include "starter/data/films.h"
#include "starter/data/fixtures.h"
#include "starter/data/lettering.h"
#include "starter/data/levels.h"
#include "starter/data/models.h"
#include "starter/data/palette.h"
#include "starter/data/props.h"
#include "starter/data/screens.h"
#include "starter/data/scripts.h"
#include "starter/data/songs.h"
#include "starter/data/sounds.h"
#include "starter/data/tables.h"
#include "starter/data/textures.h"

namespace starter {

// Every step adds to the same set. The weapon, effect and frag bar steps assign their pictures by
// tile number, so if two steps write the same number, the later call's picture stays.
TileSet starter_tiles() {
  TileSet tiles;
  add_surfaces(tiles);
  add_skies(tiles);
  add_fonts(tiles);
  add_status_bar(tiles);
  add_screens(tiles);
  add_menu_pieces(tiles);
  add_figures(tiles);
  add_weapon_views(tiles);
  add_weapon_pickups(tiles);
  add_effects(tiles);
  add_hud_icons(tiles);
  add_frag_bar(tiles);
  add_fixtures(tiles);
  add_props(tiles);
  return tiles;
}

// Entries stand in the order they are pushed: the three tables first, then art, maps, scripts,
// sounds, songs and films.
std::vector<ArchiveEntry> archive_entries() {
  std::vector<ArchiveEntry> entries{
      {"tables.dat", tables_file()}, {"palette.dat", palette_file()}, {"lookup.dat", lookup_file()}};
  // The art is cut from the finished tile set, and a file's position in the result gives it its
  // name, so `k` must number both alike.
  const auto art = art_files(starter_tiles());
  for (size_t k = 0; k < art.size(); ++k) entries.push_back({art_file_name(static_cast<int32_t>(k)), art[k]});
  // The loop variable is a plain reference so that `std::move` can hand over each entry's contents
  // instead of copying them.
  for (auto& map : level_maps()) entries.push_back(std::move(map));
  for (auto& script : script_files()) entries.push_back(std::move(script));
  for (auto& sound : sound_files()) entries.push_back(std::move(sound));
  for (auto& song : song_files()) entries.push_back(std::move(song));
  for (auto& film : film_files()) entries.push_back(std::move(film));
  return entries;
}

}  // namespace starter
