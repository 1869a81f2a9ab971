// Must not compile: a 64-bit integer handed to %d.
#include <string>

#include "StringUtil.h"

std::string wideIntegerForInt(long long big) {
    return StringUtil::Format("%d", big);
}
