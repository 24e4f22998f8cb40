// The orderly exit: farewell to the other players, demo closed, totals and exit screens, shutdown routine,
// archives closed, and the end through the fatal exit.
#pragma once

[[noreturn]] void exitprogram(const char* message);
// The same for a refusal (a missing map, a full table): the process status becomes 1.
[[noreturn]] void exitprogram_failure(const char* message);
void showexitscreens();
void exithook();
