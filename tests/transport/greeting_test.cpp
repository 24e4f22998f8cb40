// The ID a player draws for its start: within the transport's range, never 0, never one another player has
// announced, and not the same in processes that draw it at the same moment.
#include "transport/greeting.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <set>
#include <vector>

TEST(PlayerId, AvoidsEveryIdAlreadyAnnounced) {
  // With every ID of a (small) range but one taken, the draw can only give that one.
  for (const uint16_t mask : {uint16_t{0x000F}, uint16_t{0x00FF}}) {
    const uint16_t free_id = mask / 3;
    std::vector<uint16_t> taken;
    for (uint32_t id = 1; id <= mask; ++id)
      if (id != free_id) taken.push_back(static_cast<uint16_t>(id));
    EXPECT_EQ(draw_player_id(mask, taken), free_id) << "mask " << mask;
  }
}

TEST(PlayerId, DiffersBetweenProcessesThatDrawTogether) {
  // Forty children draw at once and report through a pipe. A draw from a fixed or shared seed would give them
  // all one ID; by chance, forty draws from 65535 values share an ID once in 84 runs, and three IDs once in
  // millions.
  constexpr int children = 40;
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  for (int k = 0; k < children; ++k) {
    if (fork() == 0) {
      const uint16_t id = draw_player_id(0xFFFF);
      _exit(write(pipe_ends[1], &id, sizeof id) == sizeof id ? 0 : 1);
    }
  }
  close(pipe_ends[1]);
  std::set<uint16_t> ids;
  for (uint16_t id; read(pipe_ends[0], &id, sizeof id) == sizeof id;) {
    EXPECT_NE(id, 0);
    ids.insert(id);
  }
  close(pipe_ends[0]);
  for (int k = 0; k < children; ++k) wait(nullptr);
  EXPECT_GE(ids.size(), static_cast<size_t>(children - 2));
}
