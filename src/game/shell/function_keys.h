// The keys that act on this machine directly: view size, map, toggles, help, save and load, sound and music,
// brightness, screenshots, chat macros and remote taunts.
#pragma once

void handlefunctionkeys();
void takescreenshot();

// The name of a screenshot taken now: the date, and with several players their names and scores.
#include <string>
std::string screenshot_name();
