// The start and the end of the engine.
#include "engine/render/engine_start.h"

#include "engine/engine_hooks.h"
#include "engine/files/tiles.h"
#include "engine/render/pixel_loops.h"
#include "engine/render/screen.h"
#include "engine/render/view.h"
#include "engine/world/records.h"

namespace {

// Start-up sets this and shutdown clears it; while it is set, another start returns at once and
// setcpuflag changes nothing.
bool engine_started = false;
int32_t cpu_flag = 1;

}  // namespace

void setcpuflag(int32_t flag) {
  if (!engine_started) cpu_flag = flag;
}

int32_t cpuflag() { return cpu_flag; }

void enginestartup() {
  if (engine_started) return;
  engine_started = true;
  loadtablesfile();

  skytileoffsets[0] = 0;
  skytilebits = 0;
  skytype = sky_mode::scaled;
  skyyoffset = 0;
  skyyscale = 0x10000;
  showhidden = 0;
  markseen = 0;
  viewvis = 512;
  skyvis = 512;
  // The view set-up rebuilds its tables on the first view.
  aspectxy = -1;
  builtaspectxy = builtviewwidth = builtviewrange = -1;
  // With null pixels, the drawers call fetchtile before they first use a tile.
  tilepixels.fill(nullptr);
  seensectorbits.fill(0);
  seenwallbits.fill(0);
  seenspritebits.fill(0);
  timerclock = 0;
  resetspritelists();

  // Must precede the next two calls, since it allocates the tables they pass on; a missing or
  // short file ends the program here.
  loadpalettefile();
  setspanpalette(shadetables[0]);
  setblendtable(blendtable);
}

void engineshutdown() {
  release_engine_files();
  // The tables set at start-up have just been freed.
  setspanpalette(nullptr);
  setblendtable(nullptr);
  engine_started = false;
}
