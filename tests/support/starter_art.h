// The starter data set's art for tests that draw with it.
#pragma once

// Mounts the data set's archive from the folder that BRAX_STARTER names, starts the engine and loads the art, the
// engine's lines caught. The test fails where the data set is missing or its art is refused.
void open_starter_art();
// Shuts the engine down and unmounts the archives again, so that the next test opens its own.
void close_starter_art();
