/*
 * Writes and splits the length-prefixed body of a reply: lengthPrefix encodes the size that
 * splitReply decodes, so the two must keep the same byte order.
 */
#include "ReplyFrame.h"

#include "mesk.pb.h"

namespace wz::gameserver {

namespace {
constexpr std::size_t kLengthBytes = 2;

std::string lengthPrefix(std::size_t n) {
    std::string out(kLengthBytes, '\0');
    // High byte first: 300 is 0x012c and becomes 0x01, 0x2c.
    out[0] = static_cast<char>((n >> 8) & 0xff);
    out[1] = static_cast<char>(n & 0xff);
    return out;
}
}  // namespace

bool frameReply(const RespHead& head, const std::string& messageBytes, std::string* body) {
    std::string headBytes;
    if (!head.SerializePartialToString(&headBytes) || headBytes.size() > kMaxHeadBytes) return false;
    *body = lengthPrefix(headBytes.size()) + headBytes + messageBytes;
    return true;
}

std::string frameHeadless(const std::string& messageBytes) {
    return lengthPrefix(0) + messageBytes;
}

bool splitReply(const std::string& body, std::string* headBytes, std::string* messageBytes) {
    if (body.size() < kLengthBytes) return false;
    // Without the unsigned casts a byte from 0x80 up could turn negative and spoil the length.
    const std::size_t n = (static_cast<unsigned char>(body[0]) << 8) | static_cast<unsigned char>(body[1]);
    // The size check above keeps this subtraction from wrapping.
    if (body.size() - kLengthBytes < n) return false;
    headBytes->assign(body, kLengthBytes, n);
    messageBytes->assign(body, kLengthBytes + n, std::string::npos);
    return true;
}

}  // namespace wz::gameserver
