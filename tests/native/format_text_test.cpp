// Text formatted into a fixed buffer: a text that fits, one that fills the buffer exactly, and
// one that does not fit, which is cut and still ended. The same table runs under Wine, where
// the formatting is msvcrt's own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/FormatText.h"

namespace {

TEST(FormatText, GivesTheLengthOfATextThatFitsAndCutsOneThatDoesNot) {
    const struct {
        size_t size;
        long number;
        int length;
        const char* text;
    } cases[] = {
        {16, 42, 6, "No. 42"},        // room to spare
        {7, 42, 6, "No. 42"},         // the last character before the NUL: it fits exactly
        {6, 42, -1, "No. 4"},         // one character too many
        {4, 123456789, -1, "No."},    // far too long
        {1, 7, -1, ""},               // room for the NUL alone
    };
    for (const auto& c : cases) {
        char buffer[32];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(FormatText(buffer, c.size, "No. %ld", c.number), c.length) << c.size << " " << c.number;
        EXPECT_STREQ(buffer, c.text) << c.size << " " << c.number;
        EXPECT_EQ(buffer[c.size], '#') << "nothing written past the buffer of " << c.size;
    }
}

} // namespace
