// Compiles: every argument fits its conversion.
#include <string>

#include "StringUtil.h"

std::string fitting(const std::string& name, long long big) {
    return StringUtil::Format("%s:%d %lld", name.c_str(), 7, big);
}
