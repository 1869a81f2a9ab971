// The reply framing: 16-bit big-endian header length, header, message.
#include "ReplyFrame.h"

#include "mesk.pb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using wz::gameserver::frameHeadless;
using wz::gameserver::frameReply;
using wz::gameserver::splitReply;

// A result of 200 encodes as three bytes, 08 c8 01, so the length in front reads 00 03. The
// expected string is built with an explicit size of 5, because a plain literal would end at its
// leading zero byte.
TEST(ReplyFrame, FramesHeaderLengthBigEndian) {
    RespHead head;
    head.set_result(200);
    std::string body;
    ASSERT_TRUE(frameReply(head, "MSG", &body));
    EXPECT_EQ(body, std::string("\x00\x03\x08\xc8\x01", 5) + "MSG");

    // A header of 256 bytes announces itself as 0x01 0x00.
    head.set_prompt(std::string(256 - 3 - 3, 'x'));
    // The result takes 3 bytes and the prompt field 3 more, one for its tag and two for a length
    // above 127, so 250 characters make exactly 256.
    ASSERT_EQ(head.ByteSizeLong(), 256u);
    ASSERT_TRUE(frameReply(head, "", &body));
    EXPECT_EQ(body.substr(0, 2), std::string("\x01\x00", 2));
    EXPECT_EQ(body.size(), 258u);

    EXPECT_EQ(frameHeadless("M"), std::string("\x00\x00M", 3));
}

// The prompt alone is 65536 bytes, one more than 16 bits can announce. A refusal must leave the
// caller's output string as it was.
TEST(ReplyFrame, RefusesHeaderTooLongForItsLength) {
    RespHead head;
    head.set_prompt(std::string(0x10000, 'x'));
    std::string body = "untouched";
    EXPECT_FALSE(frameReply(head, "", &body));
    EXPECT_EQ(body, "untouched");
}

TEST(ReplyFrame, SplitsOnlyBodiesThatHoldTheirHeader) {
    struct Case {
        std::string body;
        bool ok;
        std::string head;
        std::string message;
    };
    // A zero header length is valid, with or without a message after it. The last two cases sit on
    // either side of the limit for an announced 256: 255 bytes are refused and 256 leave an empty
    // message. They also catch swapped length bytes, as 01 00 would then read as 1.
    const std::vector<Case> cases = {
        {"", false, "", ""},
        {std::string("\x00", 1), false, "", ""},
        {std::string("\x00\x00", 2), true, "", ""},
        {std::string("\x00\x00MSG", 5), true, "", "MSG"},
        {std::string("\x00\x02HHMSG", 7), true, "HH", "MSG"},
        {std::string("\x00\x03HH", 4), false, "", ""},
        {std::string("\x01\x00", 2) + std::string(255, 'H'), false, "", ""},
        {std::string("\x01\x00", 2) + std::string(256, 'H'), true, std::string(256, 'H'), ""},
    };
    for (const Case& c : cases) {
        std::string head = "old", message = "old";
        EXPECT_EQ(splitReply(c.body, &head, &message), c.ok) << c.body.size() << " bytes";
        if (c.ok) {
            EXPECT_EQ(head, c.head);
            EXPECT_EQ(message, c.message);
        }
    }
}

}  // namespace
