// The process console: single-key prompts and the question whether anyone is there to answer them.
#pragma once

// Reads one key without echo from a terminal (the terminal is restored afterwards), otherwise one byte of
// standard input. Standard output is flushed first. Returns the key's byte, or -1 at the end of input.
int os_read_console_key();

// True when standard input is a terminal, so that a "press any key" may wait for one.
bool os_console_is_terminal();

// Waits for one of the accepted keys (compared without regard to ASCII case), echoes it and returns it as
// typed; -1 at the end of input, which callers read as "no".
int os_read_accepted_key(const char* accepted);
