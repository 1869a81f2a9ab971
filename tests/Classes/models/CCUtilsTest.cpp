// The byte-order helpers of the reply decoder.
#include "CCUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Runs short byte sequences through an in-place reversal and through the two-byte conversion of a
// length as it stands on the wire, and compares both with results written out by hand.
TEST(CCUtils, EndianSwitchReversesTheBytesAndKeepsAnOddMiddle) {
    struct Case {
        std::vector<unsigned char> in, out;
    } cases[] = {
        {{1, 2, 3, 4}, {4, 3, 2, 1}},
        {{1, 2, 3}, {3, 2, 1}},
        {{1}, {1}},
        {{1, 2}, {2, 1}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}},
    };
    for (Case& c : cases) {
        std::vector<unsigned char> bytes = c.in;
        CCUtils::EndianSwitch(static_cast<int>(bytes.size()), bytes.data());
        EXPECT_EQ(bytes, c.out);
    }
    unsigned char untouched = 7;
    CCUtils::EndianSwitch(0, &untouched);
    EXPECT_EQ(untouched, 7);
}

TEST(CCUtils, NativeToBigEndianReadsAHeaderLengthInHostOrder) {
    struct Case {
        unsigned char wire[2];
        std::uint16_t value;
    } cases[] = {{{0x01, 0x00}, 256}, {{0x00, 0x03}, 3}, {{0xff, 0xff}, 65535}, {{0x12, 0x34}, 0x1234}};
    for (const Case& c : cases) {
        std::uint16_t v;
        // Copying the bytes keeps their wire order in v. On a little-endian host 01 00 first reads
        // as 1, and the conversion turns it into 256.
        std::memcpy(&v, c.wire, 2);
        CCUtils::NativeToBigEndian<2>(&v);
        EXPECT_EQ(v, c.value);
    }
}

}  // namespace
