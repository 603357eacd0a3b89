// The harness's own waits: reading the display number Xvfb writes gives up at its limit, whether the server
// writes nothing, stops half-way, or ends before the line is whole.
#include "XDesktop.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace {
struct TDisplayNumberCase
{
    const char* Name;
    const char* Written;
    bool ServerEnds; // the writing end is closed after what was written
    const char* Expected;
};

TEST(Harness, ReadDisplayNumberGivesTheNumberOrNothingWithinItsLimit)
{
    const TDisplayNumberCase cases[] = {
        {"a whole line", "42\n", false, "42"},
        {"nothing written", "", false, ""},
        {"half a line", "4", false, ""},
        {"ended before the line break", "4", true, ""},
    };
    for (const TDisplayNumberCase& c : cases) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const auto length = static_cast<ssize_t>(std::strlen(c.Written));
        ASSERT_EQ(write(fds[1], c.Written, static_cast<size_t>(length)), length);
        if (c.ServerEnds)
            close(fds[1]);
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(ReadDisplayNumber(fds[0], 300), QByteArray(c.Expected)) << c.Name;
        EXPECT_LT(timer.elapsed(), 5000) << c.Name << ": the time limit did not hold";
        close(fds[0]);
        if (!c.ServerEnds)
            close(fds[1]);
    }
}
} // namespace
