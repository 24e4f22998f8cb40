// The sector machinery: height animations of doors and lifts, animated walls, force fields, operating sectors.
#pragma once

#include <cstdint>

void tickheightanims();
void tickactivewalls();
void updatecamerascreen();
void alignlinkedelevators();
void actuatesector(int16_t sector, int16_t sprite);
void toggleforcefields(int16_t sprite, int16_t lotag);

extern int32_t heightanimcount;
