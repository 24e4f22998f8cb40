// The configuration file: defaults on a first run, values that fall back when unusable, bindings, and what an
// orderly exit writes back.
#include <gtest/gtest.h>

#include <string>

#include "game/config/config.h"
#include "platform/controls.h"
#include "platform/keyboard.h"
#include "support/output_capture.h"
#include "support/test_folder.h"
#include "support/virtual_clock.h"

namespace {

class Config : public ::testing::Test {
 protected:
  void SetUp() override { kbd_make_tables(); }
  std::string written() const {
    const auto bytes = folder.read("brax3d.cfg");
    return {bytes.begin(), bytes.end()};
  }
  VirtualClock clock;
  TestFolder folder;
  OutputCapture output;
};

}  // namespace

TEST_F(Config, FirstRunCreatesTheFileAndWritesEverySectionBack) {
  CONFIG_ChooseSetupFile();
  CONFIG_ReadSetup();
  EXPECT_TRUE(output.contains("brax3d.cfg does not exist. Don't forget to set it up!\n"));
  EXPECT_EQ(ScreenSize, 8);
  EXPECT_EQ(FXDevice, 8);
  EXPECT_STREQ(PlayerName, "XBRAX");
  EXPECT_EQ(ctl_key_assignments[gamefunc::move_forward].key1, key::up);
  CONFIG_WriteSetup();
  const std::string text = written();
  const size_t screen = text.find("[Screen Setup]"), sound = text.find("[Sound Setup]"), misc = text.find("[Misc]"),
               controls = text.find("[Controls]"), keys = text.find("[KeyDefinitions]"),
               comm = text.find("[Comm Setup]");
  ASSERT_NE(comm, std::string::npos);
  EXPECT_TRUE(screen < sound && sound < misc && misc < controls && controls < keys && keys < comm) << text;
  EXPECT_NE(text.find("Move_Forward = \"Up\" \"Kpad8\""), std::string::npos);
  EXPECT_NE(text.find("Executions = 1"), std::string::npos);
}

TEST_F(Config, UnusableValuesFallBackAndBindingsFollowTheFile) {
  folder.write("brax3d.cfg",
               "[Misc]\nAutoAim = 0\n[Sound Setup]\nFXDevice = 3\nNumVoices = 0\nMixRate = 5\n"
               "[Screen Setup]\nFragBarLayout = -1\n[Controls]\nMouseSensitivity_X_Tallow = 65\n"
               "[KeyDefinitions]\nFire = \"Z\" \"X\"\nJump = \"A\"\nFly = \"F\" \"G\"\n"
               "[Comm Setup]\nPlayerName = \"A name far longer than the thirty-two characters it may hold\"\n");
  CONFIG_ChooseSetupFile();
  CONFIG_ReadSetup();
  EXPECT_EQ(AutoAim, 2);
  EXPECT_EQ(FXDevice, 8);
  EXPECT_EQ(NumVoices, 32);
  EXPECT_EQ(MixRate, 44100);
  EXPECT_EQ(FragBarLayout, 0);
  EXPECT_EQ(ctl_mouse_sens_x(), 4);
  EXPECT_EQ(ctl_key_assignments[gamefunc::fire].key1, kbd_code_from_name("Z"));
  EXPECT_EQ(ctl_key_assignments[gamefunc::jump].key1, 0);  // one string clears the keys
  EXPECT_EQ(std::string(PlayerName).size(), 32u);
  CONFIG_WriteSetup();
}

TEST_F(Config, ThePasswordIsStoredOnlyAsAHash) {
  folder.write("brax3d.cfg", "[Screen Setup]\nPassword = \"letmein\"\n");
  CONFIG_ChooseSetupFile();
  CONFIG_ReadSetup();
  EXPECT_TRUE(CONFIG_PasswordMatches("letmein"));
  CONFIG_WriteSetup();
  const std::string text = written();
  EXPECT_EQ(text.find("letmein"), std::string::npos) << text;
  CONFIG_ReadSetup();
  EXPECT_TRUE(CONFIG_PasswordSet());
  EXPECT_TRUE(CONFIG_PasswordMatches("letmein"));
  EXPECT_FALSE(CONFIG_PasswordMatches("guess"));
  CONFIG_WriteSetup();
}
