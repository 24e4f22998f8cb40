// The sector machinery: height animations of doors and lifts, animated walls, force fields, operating sectors.
#pragma once

#include <cstdint>

void tickheightanims();
void tickactivewalls();
void updatecamerascreen();
void alignlinkedelevators();
void actuatesector(int16_t sector, int16_t sprite);
int32_t isuseoperated(int16_t lotag);  // 1 for the kinds that the Open key operates
void triggerrespawns(int16_t lotag);
void toggleforcefields(int16_t sprite, int16_t lotag);

extern int32_t heightanimcount;
