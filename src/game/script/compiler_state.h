// What the two halves of the actor-script compiler share: the reading cursor over the current file, the
// emitter into the code buffer, the labels and the line-numbered messages. Only the compiler includes it.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/script/compiled.h"
#include "game/script/compiler.h"

inline constexpr int max_labels = 2816;
inline constexpr int max_label_length = 63;
inline constexpr int max_token_length = 2047;
inline constexpr int max_include_depth = 8;
inline constexpr int max_command_nesting = 256;

struct scriptlabel {
  std::string name;
  int32_t value;
};

struct compilerstate {
  std::string_view text;  // the file being read, up to its first NUL byte
  size_t pos = 0;
  int line = 1;
  int errors = 0;
  int warnings = 0;
  int if_count = 0;        // conditionals of the current actor not yet paired with an "else"
  int brace_depth = 0;     // "{" minus "}" since the last actor began
  int32_t actor_head = 0;  // word index of the head being compiled, 0 outside actors
  bool in_state = false;
  int include_depth = 0;
  int nesting = 0;  // commands compiled inside commands
  int32_t mode = 0;
  bool code_full_reported = false;
  script_reader reader = nullptr;
  std::deque<std::string> files;  // every text read, kept while compiling (a deque keeps them in place)
  std::vector<scriptlabel> labels;
  std::unordered_map<std::string, int32_t> label_index;  // first label of each name
};

extern compilerstate compiling;

// Messages: the format's first conversion is the line ("%ld"), given by the caller as `source_line()`.
void compile_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void compile_warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline long source_line() { return compiling.line; }

// Reading. Every line feed passed adds one to the line, once.
inline bool at_end() { return compiling.pos >= compiling.text.size(); }
inline unsigned char current_char() { return at_end() ? 0 : static_cast<unsigned char>(compiling.text[compiling.pos]); }
void advance();
void skip_spaces();       // spaces only
void skip_to_line_end();  // stops on the line feed
void skip_to_token();     // to the next token character or the end
bool is_ident_char(unsigned char c);
std::string read_token();  // the token at the cursor, which moves past it

int keyword_number(std::string_view token);  // -1 when no keyword
int peek_keyword();                          // -1 no keyword, 0 at the end of the text
std::optional<int32_t> read_value();         // an operand: a label's value or a number; nullopt when undefined
int32_t find_label(std::string_view name);   // index, -1 when absent

// Emitting. The cursor may run past the buffer; words are stored only inside it and the first overflow is an
// error, so removing a word (`--emit_ptr`) stays exact.
void emit(int32_t word);
void store_word(int32_t index, int32_t word);
inline void remove_opcode() { --emit_ptr; }

// The game-table keywords ("definelevelname", "definequote", ...): their opcode is already removed.
void compile_table_keyword(int keyword);
