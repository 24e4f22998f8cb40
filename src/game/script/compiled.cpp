// The compiled actor script's buffers.
#include "game/script/compiled.h"

// Storage that a compile clears and refills; slot 0 of the per-player arrays takes that compile's
// results.
std::array<int32_t, script_words> con_code;
std::array<int32_t, max_tiles> actor_code;
std::array<uint8_t, max_tiles> useractor_kind;
std::array<int16_t, 16> con_words_by_player;
std::array<uint32_t, 16> con_crc_by_player;
uint8_t con_version = 13;
int32_t emit_ptr;
int32_t exec_ptr;
