// The process console: single-key prompts and the question whether anyone is there to answer them.
#pragma once

// Gives a closed standard input, output or error the null device, before any file is opened: otherwise the
// first file opened would take its number, and a prompt would read its answers from that file.
void os_fill_closed_standard_streams();

// Reads one key without echo from a terminal (the terminal is restored afterwards), otherwise one byte of
// standard input. Standard output is flushed first. Returns the key's byte, or -1 at the end of input.
int os_read_console_key();

// The same, waiting at most `wait_ms` for the key: `console_no_key` when none came. A caller that must keep
// other work going while a prompt waits asks again and again.
inline constexpr int console_no_key = -2;
int os_poll_console_key(int wait_ms);

// True when standard input is a terminal, so that a "press any key" may wait for one.
bool os_console_is_terminal();

// Waits for one of the accepted keys (compared without regard to ASCII case), echoes it in lower case and
// returns it so; -1 at the end of input, which callers read as "no".
int os_read_accepted_key(const char* accepted);
