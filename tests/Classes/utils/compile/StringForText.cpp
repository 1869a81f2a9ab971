// Must not compile: a std::string object handed to %s.
#include <string>

#include "StringUtil.h"

std::string stringForText(const std::string& name) {
    return StringUtil::Format("%s", name);
}
