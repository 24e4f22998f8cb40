// The transport selection: which table of operations the game's network calls reach.
#include <gtest/gtest.h>

#include "transport/dispatch.h"
#include "transport/stable.h"
#include "transport/transport.h"
#include "transport/udp.h"

// The selection is shared by the whole process, so each test sets it before looking and ends by
// setting it again, the first with `netmode_stable_off`, the second by writing 0 to
// `net_transport`.
TEST(Dispatch, TheSelectionPicksOneTransportForEveryOperation) {
  netmode_stable_off();
  ASSERT_EQ(selected_transport(), &udp_transport);
  EXPECT_EQ(selected_transport()->send, udp_send);
  EXPECT_EQ(selected_transport()->receive, udp_receive);

  netmode_stable_on();
  ASSERT_EQ(selected_transport(), &stable_transport);
  EXPECT_EQ(selected_transport()->send, stable_send);
  EXPECT_EQ(selected_transport()->receive, stable_receive);
  EXPECT_EQ(selected_transport()->crc16, stable_crc16);
  EXPECT_EQ(selected_transport()->game_setup, udp_game_setup_stub);  // the UDP side's, whichever is chosen
  netmode_stable_off();
}

TEST(Dispatch, NoValidSelectionCallsNothingAndGivesZero) {
  // With 2 no table is selected, so the calls below have to cope with a null selection.
  net_transport = 2;
  EXPECT_EQ(selected_transport(), nullptr);
  // A value other than 0, so that a receive which cleared the sender would show.
  int16_t sender = -7;
  uint8_t buffer[16] = {};
  EXPECT_EQ(net_receive(&sender, buffer), 0);
  EXPECT_EQ(sender, -7);
  EXPECT_EQ(net_output_backlog(), 0);
  EXPECT_EQ(net_unused_call(5), 0);
  net_send(0, buffer, 1);
  net_transport = 0;
}
