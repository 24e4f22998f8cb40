// The valid-mode list and the availability of the table's sizes.
#include "platform/mode_list.h"

#include <array>
#include <cstdlib>
#include <string>

#include "engine/render/screen.h"
#include "platform/driver_log.h"
#include "platform/mode_tables.h"

namespace {

// Keeps the display sizes that may be offered and marks the rows of screenmode_table from them.
// The list is cleared, filled through the two add functions, which accept only sizes found in
// screen_modes, and then tidied. Entries 0 to validmodecnt - 1 of modelist are in use, without
// gaps. mark_available_modes reads the list for full screen, so the list must be complete by then;
// for a window it compares with the desktop instead.
std::array<modesize, max_valid_modes> modelist{};
int32_t validmodecnt = 0;

constexpr size_t max_list_text = 255;

void remove_mode(int32_t index, const char* reason) {
  if (index < 0 || index >= validmodecnt) return;
  // Logged before the shift, which overwrites this entry.
  driver_log("Removing resolution #%d, %dx%d [%s].", index, modelist[index].width, modelist[index].height, reason);
  for (int32_t i = index; i + 1 < validmodecnt; ++i) modelist[i] = modelist[i + 1];
  --validmodecnt;
  modelist[validmodecnt] = {};
}

modesize resolution_ceiling() {
  modesize ceiling{max_screen_width, max_screen_height};
  if (const char* text = std::getenv("QUARN_MAXSCREENRES")) {
    if (!parse_size_text(text, &ceiling.width, &ceiling.height)) {
      driver_log("User's resolution ceiling [%s] is bogus!", text);
      // Both values are set again, as a failed parse may have changed one of them.
      ceiling = {max_screen_width, max_screen_height};
    }
  }
  return ceiling;
}

void apply_ceiling() {
  const modesize ceiling = resolution_ceiling();
  driver_log("Setting resolution ceiling to (%dx%d).", ceiling.width, ceiling.height);
  // The index stays put after a removal because the next entry has moved into its place. With a
  // ceiling of 1280x1024, removing 1600x1200 at 1 brings the old entry 2 to 1, where it is tested
  // next.
  for (int32_t i = 0; i < validmodecnt;) {
    if (modelist[i].width > ceiling.width || modelist[i].height > ceiling.height)
      remove_mode(i, "above resolution ceiling");
    else
      ++i;
  }
}

void drop_duplicates() {
  for (int32_t i = 0; i < validmodecnt; ++i) {
    for (int32_t j = i + 1; j < validmodecnt;) {
      if (modelist[j].width == modelist[i].width && modelist[j].height == modelist[i].height)
        remove_mode(j, "duplicate");
      else
        ++j;
    }
  }
}

// Exchange passes over neighbours; a pair swaps when the first is at least as large both ways. Pairs of which
// neither dominates keep their order.
void sort_modes() {
  // Two equal neighbours would swap on every pass and the loop would never end, so duplicates have
  // to be gone before this runs. 800x600 before 640x480 is exchanged; 1280x720 and 1024x768 stay
  // as they are.
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    for (int32_t i = 0; i + 1 < validmodecnt; ++i) {
      if (modelist[i].width >= modelist[i + 1].width && modelist[i].height >= modelist[i + 1].height) {
        std::swap(modelist[i], modelist[i + 1]);
        exchanged = true;
      }
    }
  }
}

void log_final_list() {
  std::string text;
  for (int32_t i = 0; i < validmodecnt; ++i) {
    const std::string item = " (" + std::to_string(modelist[i].width) + "x" + std::to_string(modelist[i].height) + ")";
    // Only the log text is cut, not the list. At 243 characters, " (1280x1024)" with its 12 would
    // reach 255, so " ..." is added instead.
    if (text.size() + item.size() >= max_list_text) {
      text += " ...";
      break;
    }
    text += item;
  }
  driver_log("Final sorted modelist:%s", text.c_str());
}

}  // namespace

void mode_list_clear() {
  modelist.fill({});
  validmodecnt = 0;
}

// A view into modelist, not a copy: its length is fixed at the call, so fetch it again after the
// list changes.
std::span<const modesize> mode_list() { return {modelist.data(), static_cast<size_t>(validmodecnt)}; }

void mode_list_add(const char* label, int32_t width, int32_t height) {
  for (const screenmoderec& row : screen_modes) {
    if (row.width != width || row.height != height) continue;
    // A full list ignores further sizes without a log line.
    if (validmodecnt == max_valid_modes) return;
    driver_log("Adding %s resolution (%dx%d).", label, width, height);
    modelist[validmodecnt++] = {width, height};
  }
}

void mode_list_add_within(const char* label, int32_t width, int32_t height) {
  for (const screenmoderec& row : screen_modes)
    if (row.width <= width && row.height <= height && !mode_list_has(row.width, row.height))
      mode_list_add(label, row.width, row.height);
}

// The order matters: sort_modes relies on drop_duplicates, and the log shows the finished list.
void mode_list_tidy() {
  apply_ceiling();
  drop_duplicates();
  sort_modes();
  log_final_list();
}

bool mode_list_has(int32_t width, int32_t height) {
  for (const modesize& mode : mode_list())
    if (mode.width == width && mode.height == height) return true;
  return false;
}

void mark_available_modes(bool fullscreen, int32_t desktop_width, int32_t desktop_height) {
  // Starting from a fresh copy discards the marks of an earlier call.
  screenmode_table = screen_modes;
  const bool desktop_unknown = desktop_width <= 0 || desktop_height <= 0;
  bool any = false;
  for (screenmoderec& row : screenmode_table) {
    // A window must be smaller than the desktop both ways: on 1024x768, 800x600 is available but
    // 1024x768 is not. An unknown desktop size rules nothing out.
    if (fullscreen)
      row.available = mode_list_has(row.width, row.height);
    else
      row.available = desktop_unknown || (row.width < desktop_width && row.height < desktop_height);
    any = any || row.available;
  }
  // On a tiny desktop a window still gets the first row; full screen may end with no row
  // available.
  if (!fullscreen && !any) screenmode_table[0].available = 1;
}
