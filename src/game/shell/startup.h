// Program start-up and shutdown.
#pragma once

// The whole program: start-up, the title and game loops, and the exit. Returns only through the exits.
int brax_main(int argc, char** argv);

// The shutdown routine that the orderly exit runs once (music, sound, clock, engine, controls,
// configuration written, keyboard, console).
void shutdownsubsystems(int code);
