#include "sim/SimConsole.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/Keyboard.h"
#include "platform/VxPlatform.h"

TEST(SimConsole, FedKeysComeFirstAndKeyTestDoesNotConsume) {
    auto& c = sim::SimConsole::instance();
    c.reset();
    c.setFeedOnly(true);
    EXPECT_EQ(keyPressed(), 0);
    EXPECT_EQ(readKey(), -1);
    c.feedKeys("a");
    c.feedKey(27);
    EXPECT_NE(keyPressed(), 0);
    EXPECT_NE(keyPressed(), 0);
    EXPECT_EQ(OsKeyboard::getInstance()->getKey(), 'a');
    EXPECT_EQ(readKey(), 27);
    EXPECT_EQ(keyPressed(), 0);
    c.reset();
}

TEST(SimConsole, KeysFromStandardInputAndEndOfInputNeverBlocks) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "xy", 2), 2);
    close(fds[1]);
    ASSERT_EQ(dup2(fds[0], STDIN_FILENO), STDIN_FILENO);  // this test's process only
    close(fds[0]);
    sim::SimConsole::instance().reset();

    EXPECT_NE(_kbhit(), 0);
    EXPECT_EQ(_getch(), 'x');  // the key seen by the test
    EXPECT_EQ(_getch(), 'y');
    EXPECT_EQ(_getch(), -1);
    EXPECT_EQ(_kbhit(), 0);
    EXPECT_EQ(_getch(), -1);
}

TEST(SimConsole, ClearScreenUsesEscapeSequences) {
    auto& c = sim::SimConsole::instance();
    c.reset();
    testing::internal::CaptureStdout();
    VxClearScreen();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\x1b[H\x1b[2J");
    EXPECT_EQ(c.clearCount(), 1u);
}
