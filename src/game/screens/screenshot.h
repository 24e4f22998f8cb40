// The screenshot of the screen as shown.
#pragma once

#include <string>

// Writes the screen as a picture and says in a quote whether it was written.
void takescreenshot();
// The name of a screenshot taken now: the date, and with several players their names and scores.
std::string screenshot_name();
