// Ending the program from inside the game: the world and the script compiler end it when a map or a script
// turns out broken, the menus and the network when the player leaves. The orderly exit is the shell's, which
// sets itself here before the program starts.
#pragma once

using program_end = void (*)(const char* message);
// `end` ends with status 0, `end_failure` with status 1 (a refusal: a missing map, a full table).
void set_program_end(program_end end, program_end end_failure);
[[noreturn]] void endprogram(const char* message);
[[noreturn]] void endprogram_failure(const char* message);
