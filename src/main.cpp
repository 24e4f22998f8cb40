// The program's entry: the game shell takes it from here.
#include "game/shell/startup.h"

int main(int argc, char** argv) { return brax_main(argc, argv); }
