// The keywords that fill the game's tables instead of the code: level names and par times, quotes, episode
// and skill titles, the sound table, music names, the title text and the tuning values. Free text is read by
// characters at fixed places; every copy is bounded by its table and by the end of the text.
#include <algorithm>
#include <array>
#include <string>

#include "base/log.h"
#include "base/util.h"
#include "game/actors/spawn.h"
#include "game/content/sounds.h"
#include "game/content/weapons.h"
#include "game/script/compiler_state.h"
#include "game/script/sound_table.h"
#include "game/script/tables.h"

namespace {

// Reads the arguments of one table-filling keyword at the compiler's shared cursor and writes them
// to the global tables. compile_table_keyword picks the handler; a handler reads its numbers,
// checks the index, copies text with copy_text, passes over what does not fit with skip_rest and
// stores the result with store_text. The cursor is the state they share, so a handler that rejects
// an index must still move past its arguments, or the next read would start in the middle of them.
enum class copy_stop { line_end, space, space_or_line_end };

bool stops(copy_stop stop, unsigned char c) {
  switch (stop) {
    case copy_stop::line_end:
      return c == '\n';
    case copy_stop::space:
      return c == ' ';
    case copy_stop::space_or_line_end:
      return c == ' ' || c == '\n';
  }
  // A value outside the enumeration counts as a stop, so the copying and skipping loops end at
  // once.
  return true;
}

// Changes ASCII a to z alone, whatever the locale: 'a' (97) becomes 65, and digits, signs and
// bytes above 127 pass through.
unsigned char upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

// After an overflow, text holds the first limit - 1 characters and the cursor stands on the one
// that did not fit; the caller has to skip the rest itself.
struct copiedtext {
  std::string text;
  bool overflow = false;
};

// Copies up to the stop; the `limit`-th character is one too many: the copy ends there and the rest up to
// the stop is skipped.
copiedtext copy_text(int limit, copy_stop stop, bool upper_case) {
  copiedtext copied;
  while (!at_end() && !stops(stop, current_char())) {
    // Tested before the character is added, so with a limit of 32 a text of 31 characters followed
    // by its stop is accepted, and a 32nd character sets overflow.
    if (static_cast<int>(copied.text.size()) == limit - 1) {
      copied.overflow = true;
      break;
    }
    copied.text.push_back(static_cast<char>(upper_case ? upper(current_char()) : current_char()));
    advance();
  }
  return copied;
}

// Leaves the stop character itself unread, as copy_text does, so the cursor ends in the same place
// whether or not the text was too long.
void skip_rest(copy_stop stop) {
  while (!at_end() && !stops(stop, current_char())) advance();
}

// A title loses a carriage return of a CR LF line end, and nothing else.
std::string without_carriage_return(std::string title) {
  // Takes off one character at most; the empty check is needed because back() on an empty string
  // is undefined.
  if (!title.empty() && title.back() == '\r') title.pop_back();
  return title;
}

template <size_t N>
void store_text(std::array<char, N>& slot, const std::string& text) {
  // Zeroing the whole slot first removes a longer earlier text and supplies the terminator, which
  // string::copy does not write. At most N - 1 characters are copied, so the last byte stays 0.
  slot.fill(0);
  text.copy(slot.data(), std::min(text.size(), N - 1));
}

// "mm:ss" read by columns, each character worth its code minus that of "0"; in 26ths of a second.
int32_t read_time() {
  // "01:45" gives 1 minute and 45 seconds, 105 * 26 = 2730. The colon lands in digits[2] and is
  // ignored. The columns are fixed, so minutes need their leading zero; columns past the end of
  // the text count as 0.
  std::array<int32_t, 5> digits{};
  for (int32_t& digit : digits) {
    if (at_end()) break;
    digit = current_char() - '0';
    advance();
  }
  const int32_t minutes = digits[0] * 10 + digits[1];
  const int32_t seconds = digits[3] * 10 + digits[4];
  return (minutes * 60 + seconds) * 26;
}

// Arguments come in a fixed order: volume, level, map file, par time, author time, title up to the
// line end. A number that cannot be read counts as 0.
void define_level_name() {
  const int32_t volume = read_value().value_or(0);
  const int32_t level = read_value().value_or(0);
  // Both parts are checked, not just the slot: level 11 of volume 0 would give slot 11, which
  // belongs to level 0 of volume 1.
  if (!in_range(volume, 0, 3) || !in_range(level, 0, 10)) {
    compile_error("  * ERROR!(L%ld) Level %ld of volume %ld is outside the table of 4 volumes of 11 levels.\n",
                  source_line(), static_cast<long>(level), static_cast<long>(volume));
    skip_to_line_end();
    return;
  }
  // Volume 1, level 4 is slot 15; the highest pair, 3 and 10, gives 43, the last of the 44 slots.
  const int slot = volume * 11 + level;
  skip_spaces();
  const copiedtext file = copy_text(128, copy_stop::space_or_line_end, false);
  if (file.overflow) {
    compile_error("  * ERROR!(L%ld) Level file name exceeds character size limit of 128.\n", source_line());
    skip_rest(copy_stop::space);
  }
  store_text(levelmapfiles[slot], file.text);
  skip_spaces();
  levelparticks[slot] = read_time();
  skip_spaces();
  levelauthorticks[slot] = read_time();
  skip_spaces();
  const copiedtext title = copy_text(32, copy_stop::line_end, true);
  if (title.overflow) {
    compile_error("  * ERROR!(L%ld) Level name exceeds character size limit of 32.\n", source_line());
    skip_rest(copy_stop::line_end);
  }
  store_text(leveltitles[slot], without_carriage_return(title.text));
}

// Quotes hold up to 63 characters and keep their letter case, unlike titles. A longer quote is
// reported and stored cut off.
void define_quote() {
  const int32_t number = read_value().value_or(0);
  if (!in_range(number, 0, max_quotes - 1)) {
    compile_error("  * ERROR!(L%ld) Quote amount exceeds limit of %ld characters.\n", source_line(),
                  static_cast<long>(max_quotes));
    skip_to_line_end();
    return;
  }
  skip_spaces();
  const copiedtext quote = copy_text(quote_length, copy_stop::line_end, false);
  if (quote.overflow) {
    compile_error("  * ERROR!(L%ld) Quote exceeds character size limit of 64.\n", source_line());
    skip_rest(copy_stop::line_end);
  }
  store_text(quotetable[number], quote.text);
}

// Shared by episode and skill titles. The message is used as a format string and must take exactly
// one long, the line number.
template <size_t N>
void define_title(std::array<char, N>& slot, const char* overflow_message) {
  skip_spaces();
  const copiedtext title = copy_text(32, copy_stop::line_end, true);
  if (title.overflow) {
    compile_error(overflow_message, source_line());
    skip_rest(copy_stop::line_end);
  }
  store_text(slot, without_carriage_return(title.text));
}

void define_volume_name() {
  const int32_t volume = read_value().value_or(0);
  // The index is checked before episodetitles is touched; a rejected line is skipped whole, so its
  // title is not taken for script.
  if (!in_range(volume, 0, 3)) {
    compile_error("  * ERROR!(L%ld) Volume %ld is outside 0..3.\n", source_line(), static_cast<long>(volume));
    skip_to_line_end();
    return;
  }
  define_title(episodetitles[volume], "  * ERROR!(L%ld) Volume name exceeds character size limit of 32.\n");
}

void define_skill_name() {
  const int32_t skill = read_value().value_or(0);
  // Skills have five slots, one more than episodes.
  if (!in_range(skill, 0, 4)) {
    compile_error("  * ERROR!(L%ld) Skill %ld is outside 0..4.\n", source_line(), static_cast<long>(skill));
    skip_to_line_end();
    return;
  }
  define_title(skilltitles[skill], "  * ERROR!(L%ld) Skill name exceeds character size limit of 32.\n");
}

// An invalid number is reported at once, but the name and the five values are still read so that
// the cursor ends behind the definition.
void define_sound() {
  const int32_t number = read_value().value_or(0);
  const bool valid = in_range(number, 0, max_sounds - 1);
  if (!valid) {
    compile_error("  * ERROR!(L%ld) Exceeded sound limit of %ld.\n", source_line(), static_cast<long>(max_sounds));
  }
  skip_spaces();
  const copiedtext file = copy_text(13, copy_stop::space, false);
  if (file.overflow) {
    CONSOLE_Log("%s\n", file.text.c_str());
    compile_error("  * ERROR!(L%ld) Sound filename exceeded limit of 13 characters.\n", source_line());
    skip_rest(copy_stop::space);
  }
  std::array<int32_t, 5> values{};
  // The order is pitch start, pitch end, priority, kind, volume. The stores below narrow the
  // values without a range check: a priority of 256 becomes 0.
  for (int32_t& value : values) value = read_value().value_or(0);
  if (!valid) return;
  store_text(sound_files[number], file.text);
  sound_pitch_start[number] = static_cast<int16_t>(values[0]);
  sound_pitch_end[number] = static_cast<int16_t>(values[1]);
  sound_priority[number] = static_cast<uint8_t>(values[2]);
  sound_kind[number] = static_cast<uint8_t>(values[3]);
  sound_volume[number] = static_cast<int16_t>(values[4]);
  // This sound gets the looped flag whatever kind the script gave it.
  if (number == sound::machine_hum) sound_kind[number] |= 0x01;
}

// The music slots are 13 characters wide, 12 plus the terminator.
constexpr int music_name_length = 12;
constexpr int menu_music_count = 4;

// Volume 0 names the menu music and volumes 1 to 4 the level music of episodes 0 to 3. Names are
// taken until a keyword follows or 11 have been read.
void define_music() {
  const int32_t volume = read_value().value_or(0);
  const bool valid = in_range(volume, 0, 4);
  if (!valid) {
    compile_error("  * ERROR!(L%ld) Music volume %ld is outside 0..4.\n", source_line(), static_cast<long>(volume));
  }
  for (int k = 0; k < 11 && peek_keyword() == -1; ++k) {
    skip_to_token();
    const std::string name = read_token();
    // Names of an invalid volume are read and dropped, so they are not left for the next keyword
    // read.
    if (!valid) continue;
    if (static_cast<int>(name.size()) > music_name_length) {
      compile_error("  * ERROR!(L%ld) Music name '%s' exceeds the limit of %d characters.\n", source_line(),
                    name.c_str(), music_name_length);
    } else if (volume == 0 && k >= menu_music_count) {
      compile_error("  * ERROR!(L%ld) Music name '%s' is more than volume 0's %d.\n", source_line(), name.c_str(),
                    menu_music_count);
    } else if (volume == 0) {
      store_text(menumusicfiles[k], name);
    } else {
      // Volume 2 with k = 3 writes slot 14. A name rejected above still uses up its k, so later
      // names keep their level.
      store_text(levelmusicfiles[(volume - 1) * 11 + k], name);
    }
  }
}

// Spaces at the cursor are kept, since none are skipped first. A text over 79 characters leaves
// the stored one unchanged instead of being cut.
void define_betaname() {
  const copiedtext text = copy_text(static_cast<int>(betaname_text.size()), copy_stop::line_end, false);
  if (text.overflow) {
    compile_error("  * ERROR!(L%ld) Title text exceeds the limit of %d characters.\n", source_line(),
                  static_cast<int>(betaname_text.size()) - 1);
    skip_rest(copy_stop::line_end);
    return;
  }
  store_text(betaname_text, text.text);
}

// 26 values, or 30 for the long form, which also makes the script version 15.
void game_startup() {
  std::array<int32_t, 30> values{};
  int count = 0;
  while (count < 30) {
    values[count] = read_value().value_or(0);
    ++count;
    // The form is recognised by what follows the 26th value: a keyword ends the short form,
    // anything else makes the loop read four more.
    if (count == 26 && peek_keyword() != -1) break;
  }
  const bool long_form = count == 30;
  if (long_form) con_version = 15;

  // One pointer walks the values in script order. The long form's extra values advance it in that
  // form alone; otherwise each later setting would take its neighbour's value.
  const int32_t* next = values.data();
  default_visibility = *next++;
  collision_damage = *next++;
  full_health = *next++;
  reset_armor = *next++;
  actor_respawn_time = *next++;
  item_respawn_time = *next++;
  player_friction = *next++;
  // The short form gives the values only the long one holds their defaults; the debris queue keeps its length.
  gravity = long_form ? *next++ : 176;
  // The list order is the order of the values in the script, not that of the numbers in the names.
  for (int32_t* radius : {&blast_radius_2605, &blast_radius_26, &blast_radius_1646, &blast_radius_2566,
                          &blast_radius_1650, &blast_radius_940, &blast_radius_916}) {
    *radius = *next++;
  }
  for (int w = weapon::pistol; w <= weapon::arc_lance; ++w) ammo_limit[w] = *next++;
  ammo_limit[weapon::shard_spread] = long_form ? *next++ : 50;
  cameras_shootable = static_cast<uint8_t>(*next++);
  bounces_1641 = *next++;
  hurts_owner_1641 = static_cast<uint8_t>(*next++);
  // The value is cut to 16 bits before the clamp: 2000 becomes 1024, while 40000 turns into -25536
  // and ends as 0.
  if (long_form) debris_queue_size = std::clamp(static_cast<int32_t>(static_cast<int16_t>(*next++)), 0, 1024);
  tripwire_mode = long_form ? static_cast<uint8_t>(*next++) : 0;
}

}  // namespace

// Expects the cursor just behind the keyword, where the handlers start reading. Other keywords are
// ignored and leave the cursor where it is.
void compile_table_keyword(int keyword) {
  switch (keyword) {
    case opcode::definelevelname:
      return define_level_name();
    case opcode::definequote:
      return define_quote();
    case opcode::definevolumename:
      return define_volume_name();
    case opcode::defineskillname:
      return define_skill_name();
    case opcode::definesound:
      return define_sound();
    case opcode::music:
      return define_music();
    case opcode::betaname:
      return define_betaname();
    case opcode::gamestartup:
      return game_startup();
    default:
      return;
  }
}
