// Demo recording and playback, and the title loop that plays the demos between games.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int demo_block_records = 2520;

extern std::string demofilename;  // a demo named with /d, played in place of demo1
extern uint8_t demonumber;        // the demo the title loop plays next, 1..9
extern int32_t demobuffered;      // recording: records buffered; playing: records still to play
extern int32_t demototal;         // records recorded so far

void opendemorecording();
void recorddemotick();
void finishdemorecording();
// Recording is on only with a file to record into; without one it is switched off, and says so.
void check_demo_recording();
// Closes whatever demo file is still open (recorded or played).
void closedemofiles();
// Closes the files and puts the values above back to their start values, for a program started again in the
// same process.
void reset_demos();
// Finishes a recording whose file is still open, whatever the mode says: a loaded game switches the mode off
// under it, and closing the window ends it with the program.
void finish_open_recording();
int32_t opendemoplayback(int32_t number);
// Playback: runs the ticks that the clock has made due, each with its players' records of the demo. False
// when the demo is over or its next block is short or damaged.
bool play_due_ticks();
// How the title loop ended.
enum class titleend { game_started, demo_played };  // game_started also when the program is quitting
titleend runtitleloop();

// Whole ticks of one block for a player count: every block holds whole ticks only.
constexpr int32_t demo_block_ticks(int32_t players) { return demo_block_records / players; }
