// The keyboard layer: decodes the set-1 byte stream into key states, and gives characters and key names.
#include "platform/keyboard.h"

#include <strings.h>

#include <utility>

#include "platform/controls.h"
#include "platform/events.h"

// Each byte from the event pump goes through kbd_feed_byte, which strips the release bit, remaps a
// prefixed code, records the result in kbd_state and passes it to ctl_key_hook. Presses also set
// kbd_latest_key and, unless the key is a modifier, kbd_hit; kbd_wait_char works from these two.
// kbd_make_tables has to run before the first byte arrives, since it fills the remap and character
// tables.
std::array<uint8_t, 128> kbd_state{};
uint8_t kbd_latest_key = 0;
uint8_t kbd_hit = 0;

namespace {

constexpr uint8_t pause_prefix = 0xE1;

uint8_t pending_scancode = 0;
// Set by an 0xE0 byte and used up by the code byte after it. kbd_clear_state leaves it alone.
bool kbd_e0_pending = false;
std::array<uint8_t, 128> kbd_ascii{};
std::array<uint8_t, 128> kbd_ascii_shifted{};
std::array<uint8_t, 128> kbd_e0_remap{};

struct CharacterKey {
  uint8_t code;
  uint8_t plain;
  uint8_t shifted;
};

// Indexed by code after any remapping. A code without a row, such as keypad Enter (0x68) or a
// keypad digit, types nothing, because kbd_make_tables first fills both tables with no_character.
constexpr CharacterKey character_keys[] = {
    {0x01, 27, no_character},  {0x02, '1', '!'},        {0x03, '2', '@'},        {0x04, '3', '#'},
    {0x05, '4', '$'},          {0x06, '5', '%'},        {0x07, '6', '^'},        {0x08, '7', '&'},
    {0x09, '8', '*'},          {0x0A, '9', '('},        {0x0B, '0', ')'},        {0x0C, '-', '_'},
    {0x0D, '=', '+'},          {0x0E, 8, no_character}, {0x0F, 9, no_character}, {0x10, 'q', 'Q'},
    {0x11, 'w', 'W'},          {0x12, 'e', 'E'},        {0x13, 'r', 'R'},        {0x14, 't', 'T'},
    {0x15, 'y', 'Y'},          {0x16, 'u', 'U'},        {0x17, 'i', 'I'},        {0x18, 'o', 'O'},
    {0x19, 'p', 'P'},          {0x1A, '[', '{'},        {0x1B, ']', '}'},        {0x1C, 13, no_character},
    {0x1E, 'a', 'A'},          {0x1F, 's', 'S'},        {0x20, 'd', 'D'},        {0x21, 'f', 'F'},
    {0x22, 'g', 'G'},          {0x23, 'h', 'H'},        {0x24, 'j', 'J'},        {0x25, 'k', 'K'},
    {0x26, 'l', 'L'},          {0x27, ';', ':'},        {0x28, '\'', '"'},       {0x29, '`', '~'},
    {0x2B, '\\', '|'},         {0x2C, 'z', 'Z'},        {0x2D, 'x', 'X'},        {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'},          {0x30, 'b', 'B'},        {0x31, 'n', 'N'},        {0x32, 'm', 'M'},
    {0x33, ',', '<'},          {0x34, '.', '>'},        {0x35, '/', '?'},        {0x37, '*', '*'},
    {0x39, ' ', no_character}, {0x4A, '-', '-'},        {0x4E, '+', '+'},        {0x53, '.', '.'},
};
static_assert(std::size(character_keys) == 56);

// Extended keys: the code after the 0xE0 prefix, and the code they get in the key-state array.
constexpr std::pair<uint8_t, uint8_t> extended_keys[] = {
    {0x48, key::up},   {0x50, key::down},       {0x52, key::insert},       {0x4B, key::left},
    {0x53, key::del},  {0x4D, key::right},      {0x47, key::home},         {0x38, key::ralt},
    {0x4F, key::end},  {0x1D, key::rctrl},      {0x49, key::pgup},         {0x35, key::kpad_divide},
    {0x51, key::pgdn}, {0x1C, key::kpad_enter}, {0x37, key::print_screen},
};

struct keynamerec {
  const char* name;
  uint8_t code;
};

// The configuration file's key names. A code's name is its first entry here, so 0x0D is "=", not "+".
constexpr keynamerec kbd_names[] = {
    {",", 0x33},     {".", 0x34},      {"Enter", 0x1C},  {"Escape", 0x01}, {"Space", 0x39},  {"BakSpc", 0x0E},
    {"Tab", 0x0F},   {"LAlt", 0x38},   {"LCtrl", 0x1D},  {"CapLck", 0x3A}, {"LShift", 0x2A}, {"RShift", 0x36},
    {"F1", 0x3B},    {"F2", 0x3C},     {"F3", 0x3D},     {"F4", 0x3E},     {"F5", 0x3F},     {"F6", 0x40},
    {"F7", 0x41},    {"F8", 0x42},     {"F9", 0x43},     {"F10", 0x44},    {"F11", 0x57},    {"F12", 0x58},
    {"Kpad*", 0x37}, {"Pause", 0x59},  {"ScrLck", 0x46}, {"NumLck", 0x45}, {"/", 0x35},      {";", 0x27},
    {"'", 0x28},     {"`", 0x29},      {"\\", 0x2B},     {"[", 0x1A},      {"]", 0x1B},      {"1", 0x02},
    {"2", 0x03},     {"3", 0x04},      {"4", 0x05},      {"5", 0x06},      {"6", 0x07},      {"7", 0x08},
    {"8", 0x09},     {"9", 0x0A},      {"0", 0x0B},      {"-", 0x0C},      {"=", 0x0D},      {"+", 0x0D},
    {"Kpad1", 0x4F}, {"Kpad2", 0x50},  {"Kpad3", 0x51},  {"Kpad4", 0x4B},  {"Kpad5", 0x4C},  {"Kpad6", 0x4D},
    {"Kpad7", 0x47}, {"Kpad8", 0x48},  {"Kpad9", 0x49},  {"Kpad0", 0x52},  {"Kpad-", 0x4A},  {"Kpad+", 0x4E},
    {"Kpad.", 0x53}, {"A", 0x1E},      {"B", 0x30},      {"C", 0x2E},      {"D", 0x20},      {"E", 0x12},
    {"F", 0x21},     {"G", 0x22},      {"H", 0x23},      {"I", 0x17},      {"J", 0x24},      {"K", 0x25},
    {"L", 0x26},     {"M", 0x32},      {"N", 0x31},      {"O", 0x18},      {"P", 0x19},      {"Q", 0x10},
    {"R", 0x13},     {"S", 0x1F},      {"T", 0x14},      {"U", 0x16},      {"V", 0x2F},      {"W", 0x11},
    {"X", 0x2D},     {"Y", 0x15},      {"Z", 0x2C},      {"Up", 0x5A},     {"Down", 0x6A},   {"Left", 0x6B},
    {"Right", 0x6C}, {"Insert", 0x5E}, {"Delete", 0x5F}, {"Home", 0x61},   {"End", 0x62},    {"PgUp", 0x63},
    {"PgDn", 0x64},  {"RAlt", 0x65},   {"RCtrl", 0x66},  {"Kpad/", 0x67},  {"KpdEnt", 0x68}, {"PrtScn", 0x69},
};
static_assert(std::size(kbd_names) == 102);

// Shift, Ctrl and Alt are held with other keys rather than pressed for themselves. They go down in the key
// state and become the latest key, so they can be bound and held, but they are no key hit: a screen that
// waits for a key, a text entry that waits for a character, is not answered by the first key of a chord or
// by Alt+Tab to another window.
bool is_modifier(uint8_t code) {
  // The codes tested are the remapped ones: right Ctrl arrives here as 0x66, not as the 0x1D that
  // follows its prefix.
  switch (code) {
    case key::lshift:
    case key::rshift:
    case key::lctrl:
    case key::rctrl:
    case key::lalt:
    case key::ralt:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The fills come first so that codes without a row get a defined answer: no_character in the two
// character tables, 0 in the remap table. Calling it again rebuilds the same tables and also drops
// all key states.
void kbd_make_tables() {
  kbd_ascii.fill(no_character);
  kbd_ascii_shifted.fill(no_character);
  kbd_e0_remap.fill(0);
  for (const CharacterKey& entry : character_keys) {
    kbd_ascii[entry.code] = entry.plain;
    kbd_ascii_shifted[entry.code] = entry.shifted;
  }
  for (const auto& [after_prefix, code] : extended_keys) kbd_e0_remap[after_prefix] = code;
  kbd_clear_state();
}

// kbd_latest_key keeps its value, and ctl_key_hook is not told of any release. A key still held
// shows as up until its next press arrives.
void kbd_clear_state() {
  kbd_state.fill(0);
  kbd_hit = 0;
}

void kbd_release_all() { kbd_clear_state(); }

// Pumping first matters: events still queued are turned into key states and then wiped, so an old
// key press cannot answer a kbd_wait_char that follows.
void kbd_pump_and_clear() {
  events_pump();
  kbd_clear_state();
}

uint8_t kbd_any_key_hit() {
  events_pump();
  // The hit is not consumed here; later calls keep returning 1 until someone clears kbd_hit.
  return kbd_hit;
}

void kbd_feed_byte(uint8_t byte) {
  // The byte is stored before ctl_key_hook runs, so driver_read_scancode still gives the raw byte,
  // release bit included, during that call.
  pending_scancode = byte;
  const uint8_t b = driver_read_scancode();
  if (b == kbd_extended_prefix && !kbd_e0_pending) {
    kbd_e0_pending = true;
    return;
  }
  if (b == pause_prefix) return;
  // Masking to seven bits keeps the index inside the 128 entries of kbd_state, and the codes in
  // the remap table stay below 128 too.
  uint8_t code = b & 0x7F;
  const bool pressed = (b & kbd_release_bit) == 0;
  // The right arrow sends 0xE0 0x4D and becomes 0x6C; its release, 0xE0 0xCD, is masked to 0x4D
  // and becomes 0x6C as well. Without the remap it would share an entry with keypad 6 (0x4D).
  if (kbd_e0_pending) {
    kbd_e0_pending = false;
    code = kbd_e0_remap[code];
  }
  kbd_state[code] = pressed ? 1 : 0;
  if (pressed) {
    // Only presses change the latest key, so after a key is let go its code can still be read.
    kbd_latest_key = code;
    if (!is_modifier(code)) kbd_hit = 1;
  }
  ctl_key_hook(code, pressed ? 1 : 0);
}

uint8_t driver_read_scancode() { return pending_scancode; }

// constinit sets this up before any dynamic initialisation runs, so a handler stored by another
// file's start-up code is not overwritten later.
constinit upward_call<int32_t()> console_open_query;

uint8_t kbd_wait_char() {
  // A hit left over from before the call ends the wait at once. With the console open there is no
  // wait and kbd_hit stays as it was; the answer comes from whatever key was pressed last.
  if (!console_open_query()) {
    while (!kbd_hit) events_pump_idle();
    kbd_hit = 0;
  }
  const uint8_t code = kbd_latest_key & 0x7F;
  // Shift is looked up now, not when the key went down: code 0x02 gives '!' if a Shift key is down
  // at this moment, else '1'.
  return shift_held() ? kbd_ascii_shifted[code] : kbd_ascii[code];
}

// Returns null for a code without a name. The text is a string literal, so the caller may keep the
// pointer but must not free it.
const char* kbd_code_name(int32_t code) {
  for (const keynamerec& entry : kbd_names)
    if (entry.code == code) return entry.name;
  return nullptr;
}

// Case is ignored, and 0 stands for a null or unknown name. "+" gives 0x0D, which kbd_code_name
// turns back into "=", so a name need not survive the round trip.
int32_t kbd_code_from_name(const char* name) {
  if (!name) return 0;
  for (const keynamerec& entry : kbd_names)
    if (strcasecmp(entry.name, name) == 0) return entry.code;
  return 0;
}
