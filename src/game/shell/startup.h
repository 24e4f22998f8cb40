// Program start-up and shutdown.
#pragma once

#include <cstdint>

// The whole program: start-up, the title and game loops, and the exit. Returns only through the exits.
int brax_main(int argc, char** argv);

void startupsubsystems();
// The shutdown routine that the orderly exit runs once (music, sound, clock, engine, controls,
// configuration written, keyboard, console).
void shutdownsubsystems(int code);
void identifyos();
void compileactorscript();
void loadtmb();
void showintro();

extern uint8_t logoshown;       // a demo of the title loop ran to its end: the logo is not shown again
extern int32_t osnt60, osnt61;  // the system is of those versions (never here)
