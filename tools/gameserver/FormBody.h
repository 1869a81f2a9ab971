#pragma once
// Decoding of request bodies in the application/x-www-form-urlencoded form the
// client sends: "p0=1234&p1=%E5%B0%8F".
#include <string>
#include <utility>
#include <vector>

namespace wz::gameserver {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Percent-decodes one name or value, '+' standing for a blank. A '%' not followed
// by two hex digits is kept as it stands and counted in `malformed`.
std::string percentDecode(const std::string& text, int* malformed = nullptr);

// Splits a body into decoded name/value pairs in body order. A chunk without '='
// is a name with an empty value; empty chunks ("a=1&&b=2") are skipped.
FormFields parseFormBody(const std::string& body, int* malformed = nullptr);

// The positional values p0, p1, ... in index order, up to the first missing index.
std::vector<std::string> positionalParams(const FormFields& fields);

}  // namespace wz::gameserver
