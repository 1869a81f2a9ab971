#pragma once
// Decoding of request bodies in the form the game's clients send: positional values written
// raw, byte for byte ("p0=1234&p3={hiredFriendCharId:2001}&p4=小明"). The only escapes are
// %XX for the bytes a raw value cannot hold: "&", "=", "%", "+" and control bytes.
#include <string>
#include <utility>
#include <vector>

namespace wz::gameserver {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Decodes the escapes of one name or value: %26, %3D, %25, %2B and %00 to %1F (either case of
// hex digit). Every other byte, "+" and any other "%" among them, is kept as it stands; a "%"
// that starts none of those escapes is counted in `malformed`.
std::string decodeValue(const std::string& text, int* malformed = nullptr);

// Splits a body into decoded name/value pairs in body order. A chunk without '='
// is a name with an empty value; empty chunks ("a=1&&b=2") are skipped.
FormFields parseFormBody(const std::string& body, int* malformed = nullptr);

// The positional values p0, p1, ... in index order, up to the first missing index.
std::vector<std::string> positionalParams(const FormFields& fields);

}  // namespace wz::gameserver
