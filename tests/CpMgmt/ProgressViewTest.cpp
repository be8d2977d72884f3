// The row of a live progress display: the prefix, fifty columns of shades
// (dark for the part done, light for the rest) with the percentage written
// over columns 22 to 26, and the elapsed time.
#include <gtest/gtest.h>

#include <string>

#include "CpMgmt/ProgressView.h"

namespace {

std::string dark(size_t n) { return std::string(n, '\xB2'); }
std::string light(size_t n) { return std::string(n, '\xB0'); }

TEST(ProgressViewRow, ShadesPercentageAndTime) {
    struct Case {
        const char* name;
        uint16_t progress;
        uint16_t elapsed;
        std::string bar;
        const char* time;
    };
    const Case cases[] = {
        {"nothing done", 0, 0, light(23) + "00 %" + light(23), " 00:00:00\n\r"},
        {"5 %: two columns done, the digits 0 and 5", 3277, 59, dark(2) + light(21) + "05 %" + light(23),
         " 00:00:59\n\r"},
        {"just below the end", 65534, 3600, dark(23) + "99 %" + dark(22) + light(1), " 01:00:00\n\r"},
        {"done: 100 from column 22", 65535, 3725, dark(22) + "100 %" + dark(23), " 01:02:05\n\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(progressview::row("P", progressview::percentOf(c.progress), c.elapsed),
                  "P" + c.bar + c.time);
    }
}

}  // namespace
