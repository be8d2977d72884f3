/*
 * Drives the simulated console through three key sources: keys fed by the test, a pipe and a
 * pseudo-terminal. The key test must report a waiting key without losing it, and reading must
 * return -1 at the end of input. On a terminal, keys must arrive without Enter or echo, and the
 * former mode must come back afterwards. The tests share one console instance, so each sets up the
 * source it needs.
 */
#include "sim/os/SimConsole.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "core/Keyboard.h"
#include "platform/VxPlatform.h"

TEST(SimConsole, FedKeysComeFirstAndKeyTestDoesNotConsume) {
    auto& c = sim::SimConsole::instance();
    c.reset();
    // With feeding only, an empty queue gives -1 at once instead of turning to the standard input
    // of the test run.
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
    // Closing the write end turns the drained pipe into end of input; while it stayed open, a
    // third read could wait forever.
    close(fds[1]);
    sim::SimConsole::instance().setInput(fds[0]);

    EXPECT_NE(_kbhit(), 0);
    EXPECT_EQ(_getch(), 'x');  // the key seen by the test
    EXPECT_EQ(_getch(), 'y');
    EXPECT_EQ(_getch(), -1);
    EXPECT_EQ(_kbhit(), 0);
    EXPECT_EQ(_getch(), -1);
    close(fds[0]);
}

TEST(SimConsole, ClearScreenUsesEscapeSequences) {
    auto& c = sim::SimConsole::instance();
    c.reset();
    testing::internal::CaptureStdout();
    VxClearScreen();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\x1b[H\x1b[2J");
    EXPECT_EQ(c.clearCount(), 1u);
}

TEST(SimConsole, TerminalKeysAreReadOneAtATimeWithoutEcho) {
    // A pipe has no line mode or echo, so a pseudo-terminal is needed: the test types on the
    // master side and the console reads the slave. O_NOCTTY keeps it from becoming the controlling
    // terminal of the test process.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    sim::SimConsole::instance().setInput(slave);

    EXPECT_EQ(_kbhit(), 0);  // nothing typed yet, and no wait
    // A key typed while the program waits: handed over without Enter, not echoed.
    std::thread typist([master, slave] {
        // Types once the program has the terminal in key-at-a-time mode.
        termios t{};
        // A key written while line mode is still on could be echoed and held back until Enter. The
        // wait is bounded at 500 steps of 10 ms, about five seconds.
        for (int i = 0; i < 500 && tcgetattr(slave, &t) == 0 && (t.c_lflag & ICANON); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(write(master, "z", 1), 1);
    });
    EXPECT_EQ(_getch(), 'z');
    typist.join();
    pollfd echo{master, POLLIN, 0};
    // Echoed characters would become readable on the master side, so 100 ms without input there
    // shows that echo was off.
    EXPECT_EQ(poll(&echo, 1, 100), 0) << "the key was echoed";

    termios after{};
    ASSERT_EQ(tcgetattr(slave, &after), 0);  // the terminal is as it was
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_TRUE(after.c_lflag & ECHO);
    close(slave);
    close(master);
}
