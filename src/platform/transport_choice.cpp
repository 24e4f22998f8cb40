// The transport selection.
#include "platform/transport_choice.h"

// Either call overwrites this one selector; the last call wins.
int32_t net_transport = 0;

void netmode_stable_off() { net_transport = 0; }
void netmode_stable_on() { net_transport = 1; }
