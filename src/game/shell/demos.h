// Demo recording and playback.
#pragma once

void finishdemorecording();
