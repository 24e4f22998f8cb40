// The network configuration file: addresses, keywords and the refusals that leave the rest standing.
#include <gtest/gtest.h>

#include "support/output_capture.h"
#include "transport/network_file.h"

// Hands text straight to the two parsers, with no file on disk, and checks both what they return
// and, for a whole configuration, what they print about each accepted or refused word.
TEST(NetworkFile, AddressesWithAndWithoutPorts) {
  struct Case {
    const char* text;
    uint32_t address;
    uint16_t port;
  };
  // Without a port the result is 1635, while `any` gives 0 for either part. A number over 255
  // keeps its low eight bits: 300 - 256 = 44, which is 0x2C.
  const Case cases[] = {{"10.0.0.2", 0x0A000002, 1635},
                        {"10.0.0.2:any", 0x0A000002, 0},
                        {"300.1.1.1", 0x2C010101, 1635},
                        {"any:2000", 0, 2000},
                        {"127.0.0.3:1700", 0x7F000003, 1700}};
  for (const Case& c : cases) {
    const auto address = parse_address(c.text);
    ASSERT_TRUE(address) << c.text;
    EXPECT_EQ(address->address, c.address) << c.text;
    EXPECT_EQ(address->port, c.port) << c.text;
  }
  // 70000 is refused rather than cut to sixteen bits, unlike the 300 above.
  for (const char* bad : {"10.0.0", "host.example", "1.2.3.4:70000", "1.2.3.4:-1", ""})
    EXPECT_FALSE(parse_address(bad)) << bad;
}

TEST(NetworkFile, KeywordsInAnyCaseAndAtMostFifteenPlayers) {
  std::string text = "INTERFACE 127.0.0.1:1700\nMode Peer\n";
  // One line more than the list holds: the sixteenth address is dropped and reported as a bogus
  // token.
  for (int i = 1; i <= 16; ++i) text += "allow 10.0.0." + std::to_string(i) + "\n";
  text += "frobnicate\nbroadcast -2\n";
  // Made before the parse, whose messages it has to catch.
  OutputCapture output;
  const networkfile file = parse_network_file(text);
  EXPECT_EQ(file.interface_address, (netaddress{0x7F000001, 1700}));
  EXPECT_EQ(file.mode, netmode::peer);
  EXPECT_EQ(file.allowed.size(), 15u);
  EXPECT_EQ(file.broadcast, 0);
  EXPECT_TRUE(output.contains("Interface 127.0.0.1:1700 chosen.\n"));
  EXPECT_TRUE(output.contains("You want to be in [Peer] mode\n"));
  EXPECT_TRUE(output.contains("WARNING: Too many allowed IP addresses.\nbogus token! [10.0.0.16]\n"));
  EXPECT_TRUE(output.contains("bogus token! [frobnicate]\n"));
  EXPECT_TRUE(output.contains("bogus token! [-2]\n"));
}

TEST(NetworkFile, BroadcastCountIsCappedAtFifteen) {
  // The last count exceeds even 64 bits, yet must be capped like the others.
  for (const char* count : {"40", "2000000", "99999999999999999999"}) {
    OutputCapture output;
    EXPECT_EQ(parse_network_file(std::string("broadcast ") + count).broadcast, 15) << count;
    EXPECT_TRUE(output.contains("WARNING: Too many broadcast players.\n")) << count;
    EXPECT_FALSE(output.contains("bogus token!")) << count;
  }
}
