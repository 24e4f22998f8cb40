// "lookup.dat": the screen palettes it holds, and a file cut short.
#include <gtest/gtest.h>

#include <vector>

#include "game/shell/palettes.h"
#include "support/output_capture.h"
#include "support/program_exit.h"
#include "support/test_folder.h"

namespace {

// Writes a "lookup.dat" of one uniform value and checks how it is loaded: a zero count byte, then
// five palettes of 768 bytes.
std::vector<uint8_t> lookup_without_records(uint8_t fill) {
  std::vector<uint8_t> file(1 + 5 * 768, fill);
  file[0] = 0;
  return file;
}

TEST(Lookup, ScreenPalettesAreHeldToSixBitsAndColour255IsBlackUnderWater) {
  TestFolder folder;
  folder.write("lookup.dat", lookup_without_records(200));
  genspriteremaps();
  // 200 is clamped to 63; masking to six bits would give 8.
  EXPECT_EQ(titlepalette[0], 63);
  EXPECT_EQ(titlepalette[767], 63);
  // Index 767 is the last component of colour 255, 255 * 3 + 2.
  EXPECT_EQ(waterpalette[767], 0);
  EXPECT_EQ(nightvisionpalette[765], 0);
}

TEST(Lookup, AFileCutShortEndsTheProgramNamingIt) {
  TestFolder folder;
  std::vector<uint8_t> cut = lookup_without_records(10);
  // A whole file needs 3841 bytes.
  cut.resize(2000);
  folder.write("lookup.dat", cut);
  OutputCapture output;
  EXPECT_EQ(exit_status_of([] { genspriteremaps(); }), 1);
  EXPECT_TRUE(output.contains("LOOKUP.DAT"));
}

}  // namespace
