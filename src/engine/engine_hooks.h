// The engine's calls upwards, installed by the game shell at start-up. The engine works without them.
#pragma once

// Called from inside the long drawing and loading loops and after every page flip, so that input keeps its
// rate while a frame is drawn. It may end the program. No engine query calls it.
using InputSampler = void (*)();
void set_input_sampler(InputSampler sampler);
void sample_input();  // calls the installed sampler, if any
