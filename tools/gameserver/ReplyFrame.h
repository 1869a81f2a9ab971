#pragma once
// The framing of every game-server reply body: a 16-bit big-endian header
// length N, N bytes of serialised RespHead, then the serialised reply message
// (possibly empty). N = 0 means the body carries no header at all.
#include <cstddef>
#include <string>

class RespHead;

namespace wz::gameserver {

// Largest header the 16-bit length can announce.
constexpr std::size_t kMaxHeadBytes = 0xffff;

// Frames a header and message bytes. Returns false, leaving `body` untouched,
// when the serialised header does not fit the 16-bit length.
bool frameReply(const RespHead& head, const std::string& messageBytes, std::string* body);

// Frames message bytes behind a zero header length.
std::string frameHeadless(const std::string& messageBytes);

// Splits a framed body. `headBytes` is empty for a zero header length. Returns
// false for a body shorter than two bytes or a header length that runs past the end.
bool splitReply(const std::string& body, std::string* headBytes, std::string* messageBytes);

}  // namespace wz::gameserver
