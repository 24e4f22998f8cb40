// Chat lines and texts to the other players.
#pragma once

void sendtexttoall(const char* text);
