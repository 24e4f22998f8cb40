// The actor-script compiler: one pass over the text, one keyword at a time, into the code buffer. Labels
// must be defined before they are used. Errors and warnings go to the log with their line; any error
// ends the program once the whole text has been read.
#include "game/script/compiler.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "base/crc.h"
#include "base/fatal.h"
#include "base/log.h"
#include "base/util.h"
#include "engine/files/group_files.h"
#include "engine/files/tiles.h"
#include "game/script/compiler_state.h"
#include "game/script/program_end.h"
#include "os/console.h"

// Turns script text into words in `con_code` by recursion: compile_command reads one keyword and
// emits its opcode, and compile_keyword then either takes that opcode back for a definition or
// compiles the operands and body behind it. Progress lives in this one state and in `emit_ptr`, so
// nested commands simply go on from the shared cursor, while an include swaps the reading position
// and puts it back. Forward jumps are laid down as zero and patched once the body's end is known.
// compile_script_with resets the state, runs the loop, acts on the error count and may start over
// with other scripts.
compilerstate compiling;

namespace {

void log_message(const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  // The measuring call uses up `args`, so the copy taken above serves the call that really writes.
  const int length = std::vsnprintf(nullptr, 0, format, args);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  CONSOLE_Log("%s", text.c_str());
}

}  // namespace

void compile_error(const char* format, ...) {
  ++compiling.errors;
  va_list args;
  va_start(args, format);
  log_message(format, args);
  va_end(args);
}

void compile_warning(const char* format, ...) {
  ++compiling.warnings;
  va_list args;
  va_start(args, format);
  log_message(format, args);
  va_end(args);
}

// ---- Reading ----

bool is_ident_char(unsigned char c) {
  // Braces, slashes and stars are token characters, so "{" or "//" is a keyword only when
  // something else follows it: "{fall" is one token and matches nothing. Commas, quotes, tabs and
  // line ends separate tokens.
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '*':
    case '-':
    case '.':
    case '/':
    case '_':
    case '{':
    case '}':
      return true;
    default:
      return false;
  }
}

void advance() {
  // Does nothing at the end of the text. Lines are counted as their newline is passed, so readers
  // must move through here instead of raising `pos` themselves, or messages would name the wrong
  // line.
  if (at_end()) return;
  if (compiling.text[compiling.pos] == '\n') ++compiling.line;
  ++compiling.pos;
}

void skip_spaces() {
  while (current_char() == ' ') advance();
}

void skip_to_line_end() {
  while (!at_end() && current_char() != '\n') advance();
}

void skip_to_token() {
  while (!at_end() && !is_ident_char(current_char())) advance();
}

std::string read_token() {
  const size_t start = compiling.pos;
  while (!at_end() && is_ident_char(current_char())) advance();
  std::string token(compiling.text.substr(start, compiling.pos - start));
  // The whole word has been consumed by now; only the returned copy is cut, so reading resumes
  // behind the word and not in its middle.
  if (token.size() > max_token_length) {
    compile_error("  * ERROR!(L%ld) Word exceeds the size limit of %d characters.\n", source_line(), max_token_length);
    token.resize(max_token_length);
  }
  return token;
}

int keyword_number(std::string_view token) {
  // Built on the first call. The keys are views of the string literals in `con_keywords`, which
  // live as long as the program.
  static const std::unordered_map<std::string_view, int> numbers = [] {
    std::unordered_map<std::string_view, int> by_name;
    for (int i = 0; i < keyword_count; ++i) by_name.emplace(con_keywords[i].name, i);
    return by_name;
  }();
  const auto found = numbers.find(token);
  return found == numbers.end() ? -1 : found->second;
}

int peek_keyword() {
  // Works on a copy of the position, so nothing is consumed. It yields the opcode of the next
  // token, or -1 when that token is no keyword.
  size_t pos = compiling.pos;
  const std::string_view text = compiling.text;
  while (pos < text.size() && !is_ident_char(static_cast<unsigned char>(text[pos]))) ++pos;
  // At the end of the text the answer is 0, not -1, so that loops collecting numbers "while no
  // keyword follows" stop there.
  if (pos >= text.size()) return 0;
  size_t end = pos;
  while (end < text.size() && is_ident_char(static_cast<unsigned char>(text[end]))) ++end;
  return keyword_number(text.substr(pos, end - pos));
}

int32_t find_label(std::string_view name) {
  const auto found = compiling.label_index.find(std::string(name));
  return found == compiling.label_index.end() ? -1 : found->second;
}

namespace {

// The decimal number that the leading characters spell, as a 32-bit long would: "12abc" is 12, "-" is 0,
// and a number too large for 32 bits stops at the nearest bound.
int32_t leading_number(std::string_view token) {
  size_t i = 0;
  bool negative = false;
  if (i < token.size() && token[i] == '-') {
    negative = true;
    ++i;
  }
  int64_t value = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    value = value * 10 + (token[i] - '0');
    // Clamping at each digit keeps the 64-bit value from overflowing on long input. The bound is
    // one above INT32_MAX so that -2147483648 can still be reached; a positive number is cut to
    // INT32_MAX below.
    if (value > int64_t{INT32_MAX} + 1) value = int64_t{INT32_MAX} + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}

}  // namespace

std::optional<int32_t> read_value() {
  skip_to_token();
  if (at_end()) return std::nullopt;
  const std::string token = read_token();
  // Labels are tried before numbers because a label may begin with a digit: with "3d" defined as
  // 70, the token "3d" gives 70, and without that definition it gives 3.
  const int32_t label = find_label(token);
  if (label >= 0) return compiling.labels[label].value;
  if ((token[0] >= '0' && token[0] <= '9') || token[0] == '-') return leading_number(token);
  compile_error("  * ERROR!(L%ld) Parameter '%s' is undefined.\n", source_line(), token.c_str());
  return std::nullopt;
}

// ---- Emitting ----

void store_word(int32_t index, int32_t word) {
  // An index outside the buffer is dropped silently; emit is what reports a full buffer.
  if (index >= 0 && index < script_words) con_code[index] = word;
}

void emit(int32_t word) {
  // Reported once per compile. The cursor keeps rising past the end while the words are dropped,
  // so the rest of the text can still be checked before the error ends the program.
  if (emit_ptr >= script_words && !compiling.code_full_reported) {
    compiling.code_full_reported = true;
    compile_error("  * ERROR!(L%ld) Compiled code exceeds the limit of %d words.\n", source_line(), script_words - 1);
  }
  store_word(emit_ptr, word);
  ++emit_ptr;
}

namespace {

int compile_command();

void read_operand() {
  // An undefined name emits no word, so later words shift; the error it raised keeps such code
  // from being used.
  if (const auto value = read_value()) emit(*value);
}

// Every number up to the next keyword, ORed into one value.
int32_t or_of_numbers() {
  int32_t flags = 0;
  while (peek_keyword() == -1) flags |= read_value().value_or(0);
  return flags;
}

// The name of a label-to-be: from the next letter or digit up to a space or a line end, so a tab belongs to it.
std::string read_label_name() {
  while (!at_end()) {
    const unsigned char c = current_char();
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) break;
    advance();
  }
  const size_t start = compiling.pos;
  while (!at_end() && current_char() != ' ' && current_char() != '\r' && current_char() != '\n') advance();
  std::string name(compiling.text.substr(start, compiling.pos - start));
  if (name.size() > max_label_length) {
    compile_error("  * ERROR!(L%ld) Label '%s' exceeds the size limit of %d characters.\n", source_line(),
                  name.substr(0, max_label_length).c_str(), max_label_length);
  }
  return name;
}

bool is_keyword_name(const std::string& name) {
  if (keyword_number(name) < 0) return false;
  compile_error("  * ERROR!(L%ld) Symbol '%s' is a key word.\n", source_line(), name.c_str());
  return true;
}

void add_label(std::string name, int32_t value) {
  if (compiling.labels.size() >= max_labels) {
    compile_error("  * ERROR!(L%ld) Too many labels (limit %d).\n", source_line(), max_labels);
    return;
  }
  // The index is the size before the push, so this must come first; it also copies the name before
  // the next line moves it away.
  compiling.label_index.emplace(name, static_cast<int32_t>(compiling.labels.size()));
  compiling.labels.push_back({std::move(name), value});
}

// A head of 0 can mean "no actor" because emitting starts at word 1. The answer decides whether
// `state`, `action`, `move` and `ai` define something or are commands.
bool inside_code() { return compiling.actor_head != 0 || compiling.in_state; }

// Runs `compile` one level deeper, unless the nesting limit is reached (an error, and nothing compiled).
template <typename Compile>
void nested(Compile compile) {
  // Blocks, conditions and `else` all recurse through here, so the limit bounds the call stack
  // however deeply a script nests.
  if (compiling.nesting >= max_command_nesting) {
    compile_error("  * ERROR!(L%ld) Commands nested deeper than %d levels.\n", source_line(), max_command_nesting);
    return;
  }
  ++compiling.nesting;
  compile();
  --compiling.nesting;
}

void compile_until_stop() {
  // Stops at a closing brace, at the end of the current text, or once too many errors have piled
  // up.
  while (compile_command() == 0) {
  }
}

// ---- Definitions ----

void compile_define() {
  remove_opcode();
  const std::string name = read_label_name();
  if (is_keyword_name(name)) return;
  const bool known = find_label(name) >= 0;
  if (known) compile_warning("  * WARNING.(L%ld) Duplicate definition '%s' ignored.\n", source_line(), name.c_str());
  // The value is read even for a duplicate, otherwise the leftover number would be taken for the
  // next keyword.
  const int32_t value = read_value().value_or(0);
  if (!known) add_label(name, value);
}

void compile_state_definition() {
  remove_opcode();
  // With the opcode taken back, the cursor stands where the first command of the body will go, and
  // that address is what a call of this state emits.
  add_label(read_label_name(), script_address(emit_ptr));
  compiling.in_state = true;
}

void compile_state_call() {
  const std::string name = read_label_name();
  if (is_keyword_name(name)) return;
  const int32_t label = find_label(name);
  if (label < 0) compile_error("  * ERROR!(L%ld) State '%s' not found.\n", source_line(), name.c_str());
  emit(label >= 0 ? compiling.labels[label].value : 0);
}

// Up to `count` numbers while no keyword follows, the missing ones zero. With `flags`, one word more: when all
// `count` came and still no keyword follows, the numbers up to the next one ORed together, else zero.
void lay_down_numbers(int count, bool flags = false) {
  // For an `ai` record (count 2, with flags), "5 6 1 2" lays down 5, 6, 3, and "5" alone lays down
  // 5, 0, 0. The record keeps its fixed length, which the readers of records by offset depend on.
  int read = 0;
  for (; read < count; ++read) {
    if (peek_keyword() >= 0) break;
    read_operand();
  }
  if (flags && read == count && peek_keyword() < 0) {
    emit(or_of_numbers());
    ++read;
  }
  for (; read < count + (flags ? 1 : 0); ++read) emit(0);
}

void compile_record_definition(int keyword) {
  remove_opcode();
  const std::string name = read_label_name();
  if (is_keyword_name(name)) return;
  // For a duplicate the numbers are still laid down below, but the name goes on pointing at the
  // first record.
  if (find_label(name) >= 0) {
    const char* what = keyword == opcode::action ? "action" : keyword == opcode::move ? "move" : "ai";
    compile_warning("  * WARNING.(L%ld) Duplicate %s '%s' ignored.\n", source_line(), what, name.c_str());
  } else {
    add_label(name, script_address(emit_ptr));
  }
  // The lengths must match what read_action, read_move and read_ai fetch: five words, two words,
  // and two words plus flags.
  if (keyword == opcode::action) return lay_down_numbers(5);
  if (keyword == opcode::move) return lay_down_numbers(2);
  lay_down_numbers(2, true);
}

void compile_record_command(int keyword) {
  read_operand();
  // The flags word is emitted even when no flags are written, as 0, so a `move` command has two
  // operand words in either case.
  if (keyword == opcode::move) emit(or_of_numbers());
}

void compile_actor(int keyword) {
  const bool user = keyword == opcode::useractor;
  if (compiling.in_state) {
    compile_error(user ? "  * ERROR!(L%ld) Found 'useritem' within 'state'.\n"
                       : "  * ERROR!(L%ld) Found 'actor' within 'state'.\n",
                  source_line());
  }
  if (compiling.actor_head != 0) {
    compile_error(user ? "  * ERROR!(L%ld) Found 'useritem' within 'actor'.\n"
                       : "  * ERROR!(L%ld) Found 'actor' within 'actor'.\n",
                  source_line());
  }
  // Starts the brace count afresh, so an imbalance left by earlier code is not blamed on this
  // actor.
  compiling.brace_depth = 0;
  remove_opcode();
  // Taken after the opcode is removed and before any number is emitted, so the head address is
  // that of the strength word.
  const int32_t head = emit_ptr;
  const int32_t kind = user ? read_value().value_or(0) : 0;
  const std::optional<int32_t> tile = read_value();
  if (tile && (*tile < 0 || *tile >= max_tiles)) {
    compile_error("  * ERROR!(L%ld) Tile number %ld is outside 0..%d.\n", source_line(), static_cast<long>(*tile),
                  max_tiles - 1);
  } else if (tile && head < script_words) {
    actor_code[*tile] = script_address(head);
    if (user) useractor_kind[*tile] = static_cast<uint8_t>(kind);
  }
  // The head is four words however few are written, and the body follows directly. With the head
  // at word 100, "30 fall" stores 30, 0, 0, 0 in words 100 to 103 and the opcode of `fall` in word
  // 104.
  lay_down_numbers(3, true);
  // Conditions finished before this actor must not be matched by an `else` inside it.
  compiling.if_count = 0;
  compiling.actor_head = head;
}

void compile_enda() {
  if (compiling.actor_head == 0) {
    compile_error("  * ERROR!(L%ld) Found 'enda' without defining 'actor'.\n", source_line());
  }
  if (compiling.brace_depth > 0) {
    compile_error("  * ERROR!(L%ld) Found more '{' than '}' before 'enda'.\n", source_line());
  }
  compiling.actor_head = 0;
}

void compile_ends() {
  if (!compiling.in_state) compile_error("  * ERROR!(L%ld) Found 'ends' with no 'state'.\n", source_line());
  if (compiling.brace_depth > 0) {
    compile_error("  * ERROR!(L%ld) Found more '{' than '}' before 'ends'.\n", source_line());
  } else if (compiling.brace_depth < 0) {
    compile_error("  * ERROR!(L%ld) Found more '}' than '{' before 'ends'.\n", source_line());
  }
  compiling.in_state = false;
}

void compile_line_comment() {
  remove_opcode();
  skip_to_line_end();
}

void compile_block_comment() {
  remove_opcode();
  // Kept because, when the end marker is missing, the current line has run on to the end of the
  // text.
  const long start_line = source_line();
  while (!at_end()) {
    if (current_char() == '*' && compiling.pos + 1 < compiling.text.size() &&
        compiling.text[compiling.pos + 1] == '/') {
      advance();
      advance();
      return;
    }
    advance();
  }
  compile_error("  * ERROR!(L%ld) Found '/*' with no '*/'.\n", start_line);
}

void compile_include() {
  remove_opcode();
  skip_to_token();
  std::string name = read_token();
  PreparePath(name.data());
  if (compiling.include_depth >= max_include_depth) {
    compile_error("  * ERROR!(L%ld) Includes nested deeper than %d files at '%s'.\n", source_line(), max_include_depth,
                  name.c_str());
    return;
  }
  std::optional<std::string> text = compiling.reader(name.c_str(), compiling.mode);
  if (!text) {
    ++compiling.errors;
    CONSOLE_Log("  * ERROR!(ln%ld) Could not find '%s'.\n", source_line(), name.c_str());
    CONSOLE_Log("ERROR: could not open (%s)\n", name.c_str());
    endprogram_failure("");
  }
  CONSOLE_Log("Including: '%s'.\n", name.c_str());
  // Continues the checksum of the texts read so far, so the result depends on each included text
  // and on the order of the includes.
  con_crc_by_player[0] = crc32update(text->data(), text->size(), con_crc_by_player[0]);
  // `compiling.text` is only a view, so the string has to live on in `files`. Earlier entries must
  // stay in place as well, because the saved view of the including text points into one of them.
  compiling.files.push_back(std::move(*text));

  const std::string_view saved_text = compiling.text;
  const size_t saved_pos = compiling.pos;
  const int saved_line = compiling.line;
  const int saved_if_count = compiling.if_count;
  const std::string& included = compiling.files.back();
  // The text ends at its first NUL byte, if it has one.
  compiling.text = std::string_view(included).substr(0, included.find('\0'));
  compiling.pos = 0;
  compiling.line = 1;
  // An `else` in the included text cannot pair with a condition before the include. The brace
  // depth, the open actor and the open state are left as they are, so the text compiles in the
  // surrounding context.
  compiling.if_count = 0;
  ++compiling.include_depth;
  compile_until_stop();
  --compiling.include_depth;
  compiling.text = saved_text;
  compiling.pos = saved_pos;
  compiling.line = saved_line;
  compiling.if_count = saved_if_count;
}

// ---- Code ----

void compile_condition(int keyword) {
  // All flags of `ifp` share one operand word, so "ifp 1 4 8" emits the single value 13.
  if (keyword == opcode::ifp) {
    int32_t flags = read_value().value_or(0);
    flags |= or_of_numbers();
    emit(flags);
  } else {
    for (int i = 0; i < con_keywords[keyword].operands; ++i) read_operand();
  }
  // Remembers where the jump word goes. With `ifdead` at word 100, the jump is word 101, a lone
  // `fall` is word 102, and the jump is patched to the address of word 103, where the opcode of a
  // following `else` would land.
  const int32_t jump = emit_ptr;
  emit(0);
  nested([] {
    const auto comment_next = [] {
      const int next = peek_keyword();
      return next == opcode::line_comment || next == opcode::comment_open;
    };
    // Comments before the then-command are compiled away first; otherwise a comment would count as
    // the command and the real one would run unconditionally.
    while (comment_next()) {
      if (compile_command() != 0) return;  // reading has stopped
    }
    compile_command();
  });
  store_word(jump, script_address(emit_ptr));
  // Counted only after the body is compiled, so the condition is open to an `else` that comes
  // behind its then-command.
  ++compiling.if_count;
}

void compile_else() {
  if (compiling.if_count == 0) {
    remove_opcode();
    compile_error("  * ERROR!(L%ld) Found 'else' with no 'if'.\n", source_line());
    return;
  }
  --compiling.if_count;
  // Same patching as for a condition: the word receives the address just behind the else-command.
  const int32_t jump = emit_ptr;
  emit(0);
  nested([] { compile_command(); });
  store_word(jump, script_address(emit_ptr));
}

void compile_palfrom() {
  int read = 0;
  // Missing numbers become zero, so "palfrom 8 2" emits 8, 2, 0, 0 and the command keeps its four
  // operand words.
  for (; read < 4 && peek_keyword() < 0; ++read) read_operand();
  for (; read < 4; ++read) emit(0);
}

// The keyword whose opcode was just emitted. Returns 1 to stop the enclosing loop.
int compile_keyword(int keyword) {
  switch (keyword) {
    case opcode::define:
      compile_define();
      return 0;
    case opcode::state:
      if (inside_code()) {
        compile_state_call();
      } else {
        compile_state_definition();
      }
      return 0;
    case opcode::ends:
      compile_ends();
      return 0;
    case opcode::action:
    case opcode::move:
    case opcode::ai:
      if (inside_code()) {
        compile_record_command(keyword);
      } else {
        compile_record_definition(keyword);
      }
      return 0;
    case opcode::actor:
    case opcode::useractor:
      compile_actor(keyword);
      return 0;
    case opcode::enda:
      compile_enda();
      return 0;
    case opcode::block_open:
      ++compiling.brace_depth;
      // The inner loop runs up to the matching closing brace. That brace returns 1 to end only
      // this loop; the 0 returned here lets the enclosing one go on.
      nested(compile_until_stop);
      return 0;
    case opcode::block_close:
      if (--compiling.brace_depth < 0) compile_error("  * ERROR!(L%ld) Found more '}' than '{'.\n", source_line());
      return 1;
    case opcode::else_:
      compile_else();
      return 0;
    case opcode::line_comment:
      compile_line_comment();
      return 0;
    case opcode::comment_open:
      compile_block_comment();
      return 0;
    case opcode::include:
      compile_include();
      return 0;
    case opcode::palfrom:
      compile_palfrom();
      return 0;
    case opcode::definelevelname:
    case opcode::definequote:
    case opcode::definevolumename:
    case opcode::defineskillname:
    case opcode::definesound:
    case opcode::music:
    case opcode::betaname:
    case opcode::gamestartup:
      remove_opcode();
      compile_table_keyword(keyword);
      return 0;
    default:
      break;
  }
  // What is left needs no special reading: conditions get their jump and body, other keywords just
  // the operand count from the table.
  if (con_keywords[keyword].kind == keyword_kind::condition) {
    compile_condition(keyword);
  } else {
    for (int i = 0; i < con_keywords[keyword].operands; ++i) read_operand();
  }
  return 0;
}

// The next token as a keyword, its opcode emitted; -1 (an error unless the text ended) otherwise.
int read_keyword() {
  skip_to_token();
  if (at_end()) return -1;
  const std::string token = read_token();
  const int keyword = keyword_number(token);
  if (keyword >= 0) {
    // The opcode goes out before the keyword is handled, which is why each definition begins by
    // taking it back.
    emit(keyword);
    return keyword;
  }
  const auto starts = [&token](const char* prefix) {
    return token.size() > std::char_traits<char>::length(prefix) && token.starts_with(prefix);
  };
  if (starts("{")) {
    compile_error("  * ERROR!(L%ld) Expecting a SPACE or CR between '{' and '%s'.\n", source_line(), token.c_str() + 1);
  } else if (starts("}")) {
    compile_error("  * ERROR!(L%ld) Expecting a SPACE or CR between '}' and '%s'.\n", source_line(), token.c_str() + 1);
  } else if (starts("//")) {
    compile_error("  * ERROR!(L%ld) Expecting a SPACE between '//' and '%s'.\n", source_line(), token.c_str() + 2);
  } else if (starts("/*")) {
    compile_error("  * ERROR!(L%ld) Expecting a SPACE between '/*' and '%s'.\n", source_line(), token.c_str() + 2);
  } else if (starts("*/")) {
    compile_error("  * ERROR!(L%ld) Expecting a SPACE between '*/' and '%s'.\n", source_line(), token.c_str() + 2);
  } else {
    compile_error("  * ERROR!(L%ld) Expecting key word, but found '%s'.\n", source_line(), token.c_str());
  }
  return -1;
}

int compile_command() {
  if (compiling.errors > 12 || at_end()) return 1;
  const int keyword = read_keyword();
  // An unknown word does not stop the loop: it has been consumed, and reading goes on so that one
  // run can report several errors. The thirteenth error ends it.
  if (keyword < 0) return 0;
  return compile_keyword(keyword);
}

void compile_loop() {
  compile_until_stop();
  // Warnings count for this message but do not stop the reading by themselves.
  if (compiling.errors + compiling.warnings > 12) CONSOLE_Log("  * ERROR! Too many warnings or errors.\n");
}

struct datasetcheck {
  uint32_t crc;
  uint8_t skip_version;  // the version that fits this data set
  const char* message;
};

constexpr datasetcheck dataset_checks[] = {
    {0x983ad923, 13,
     "\nYou are trying to use a v1.3D Shareware/Full *.GRP with v1.4 or v1.5\nexternal *.CON files. You may run in "
     "troubles by doing so and/or get\nOut Of Synch errors. You can safely delete those files so xBrax will\nalways "
     "use the GRP internal CON files.\n\nReload normal GRP internal *.CON files? (Y/N) : "},
    {0xbbc9ce44, 13,
     "\nYou are trying to use a v1.3D Shareware/Full *.GRP with v1.4 or v1.5\nexternal *.CON files. You may run in "
     "troubles by doing so and/or get\nOut Of Synch errors. You can safely delete those files so xBrax will\nalways "
     "use the GRP internal CON files.\n\nReload normal GRP internal *.CON files? (Y/N) : "},
    {0xfd3dcff1, 15,
     "\nYou are trying to use a v1.5 PLASMA *.GRP with v1.4 or v1.3D\nexternal *.CON files. You may run in troubles "
     "by doing so and/or get\nOut Of Synch errors. You can safely delete those files so xBrax will\nalways use the "
     "GRP internal CON files.\n\nReload normal GRP internal *.CON files? (Y/N) : "},
    {0xf514a6ac, 14,
     "\nYou are trying to use a v1.4 PLASMA *.GRP with v1.3D or v1.5\nexternal *.CON files. You may run in troubles "
     "by doing so and/or get\nOut Of Synch errors. You can safely delete those files so xBrax will\nalways use the "
     "GRP internal CON files.\n\nReload normal GRP internal *.CON files? (Y/N) : "},
};

// Whether the user wants the archive's own scripts instead of loose ones that do not fit the data set.
bool wants_archive_scripts() {
  if (groupcrc[1] != 0) return false;
  for (const datasetcheck& check : dataset_checks) {
    // A question is asked only when the data set is known and the compiled scripts have a version
    // other than the one that fits it.
    if (groupcrc[0] != check.crc || con_version == check.skip_version) continue;
    CONSOLE_Log("%s", check.message);
    const int key = os_read_accepted_key("yn");
    std::printf("\n");
    if (key != 'y') return false;
    // compile_script_with clears the code buffers but not the version, so it is put back here
    // before the scripts are compiled again.
    if (check.skip_version == 13) con_version = 13;
    return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> read_script_file(const char* name, int32_t mode) {
  const int32_t handle = opendatafile(name, mode);
  if (handle < 0) return std::nullopt;
  std::string text(static_cast<size_t>(std::max(grplength(handle), 0)), '\0');
  const int32_t got = grpread(handle, text.data(), static_cast<int32_t>(text.size()));
  // Keeps only the bytes actually read. A failed read therefore gives an empty text, while nullopt
  // is left for a file that could not be opened.
  text.resize(static_cast<size_t>(std::max(got, 0)));
  grpclose(handle);
  return text;
}

void compile_script(const char* filename, int32_t mode) { compile_script_with(filename, mode, read_script_file); }

void compile_script_with(const char* filename, int32_t mode, script_reader reader) {
  con_code.fill(0);
  std::optional<std::string> text = reader(filename, mode);
  if (!text) {
    mark_exit_as_failure();
    FatalExit(0, "ERROR: CON(%s) not found.\n", filename);
  }
  CONSOLE_Log("Compiling: '%s'.\n", filename);
  con_crc_by_player[0] = crc32update(text->data(), text->size(), 0);

  compiling = compilerstate{};
  compiling.mode = mode;
  compiling.reader = reader;
  compiling.files.push_back(std::move(*text));
  const std::string& main_text = compiling.files.back();
  compiling.text = std::string_view(main_text).substr(0, main_text.find('\0'));
  actor_code.fill(0);
  useractor_kind.fill(0);
  // Word 0 is reserved for the end address stored after the loop, and starting at 1 keeps a real
  // actor head from being 0.
  emit_ptr = 1;

  compile_loop();
  // The cursor may have run past the buffer, so the end address is capped at one past the last
  // word.
  con_code[0] = script_address(std::min(emit_ptr, script_words));

  if (compiling.warnings > 0 || compiling.errors > 0) {
    CONSOLE_Log("Found %ld warning(s), %ld error(s).\n", static_cast<long>(compiling.warnings),
                static_cast<long>(compiling.errors));
  }
  // Both counts are copied before the tables are emptied, as they are needed for the messages and
  // the version test below.
  const int errors = compiling.errors;
  const long labels = static_cast<long>(compiling.labels.size());
  compiling.files.clear();
  compiling.labels.clear();
  compiling.label_index.clear();
  // The view would otherwise point into the strings just released.
  compiling.text = {};
  if (errors > 0) {
    mark_exit_as_failure();
    FatalExit(0, "ERROR in CON(%s)\n", filename);
  }

  const int32_t words = emit_ptr - 1;
  CONSOLE_Log("Code Size:%ld bytes(%ld labels).\n", static_cast<long>(words) * 4, labels);
  con_words_by_player[0] = static_cast<int16_t>(words);
  // Size and label count must both match exactly, and only a version already set to 15 is lowered.
  if (words == 16208 && labels == 1794 && con_version == 15) con_version = 14;
  CONSOLE_Log("Con version: Looks like v%d\n", con_version);

  // Runs after a compile without errors. The second pass repeats everything from cleared buffers,
  // with mode 1 for the main script and its includes alike.
  if (wants_archive_scripts()) compile_script_with(filename, 1, reader);
}
