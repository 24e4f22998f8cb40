// The sine and arctangent tables as the data set defines them, worked out here apart from the engine, for tests
// that run without the data set.
#pragma once

void fill_sine_table();
void fill_atan_table();
