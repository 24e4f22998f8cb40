# System libraries, all from the distribution. SDL 1.2 must be linked by name and ahead of FluidSynth:
# FluidSynth's own flags pull in SDL 2, which must not win the symbol race.
find_package(Threads REQUIRED)
find_package(X11 REQUIRED)
find_path(SDL12_INCLUDE_DIR SDL.h PATH_SUFFIXES SDL REQUIRED NO_DEFAULT_PATH PATHS /usr/include /usr/local/include)
find_library(SDL12_LIBRARY NAMES SDL-1.2 SDL REQUIRED)
find_library(SDL12_MIXER_LIBRARY NAMES SDL_mixer REQUIRED)
find_library(FLUIDSYNTH_LIBRARY NAMES fluidsynth REQUIRED)
find_library(ENET_LIBRARY NAMES enet REQUIRED)
find_package(GTest)
find_package(benchmark)

add_library(brax_sdl INTERFACE)
target_include_directories(brax_sdl SYSTEM INTERFACE ${SDL12_INCLUDE_DIR})
target_compile_definitions(brax_sdl INTERFACE _GNU_SOURCE=1 _REENTRANT)
target_link_libraries(brax_sdl INTERFACE ${SDL12_MIXER_LIBRARY} ${SDL12_LIBRARY} ${FLUIDSYNTH_LIBRARY} X11::X11
                      Threads::Threads)

add_library(brax_enet INTERFACE)
target_link_libraries(brax_enet INTERFACE ${ENET_LIBRARY})
