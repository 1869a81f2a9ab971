#pragma once
// The reply number carried by the sharing stand-ins' reopening URLs.
#include <string>

namespace wzplatform {

// A positive decimal number without sign or blanks; 0 for anything else.
int parseReplyId(const std::string& text);

}  // namespace wzplatform
