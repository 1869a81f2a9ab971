/*
 * Writes a file by filling a temporary one, named after the process, and renaming it over the
 * target; a failed step removes the temporary.
 */
#include "rpfilewrite.h"

#include <unistd.h>

#include <cstdio>

#include "platform/CCCommon.h"

namespace cocos2d {

bool rpWriteFileReplacing(const std::string& path, const void* bytes, size_t size) {
    std::string temp = path + ".tmp." + std::to_string(static_cast<long>(::getpid()));
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        CCLog("cannot write %s", rpBaseName(path).c_str());
        return false;
    }
    bool ok = size == 0 || std::fwrite(bytes, 1, size, file) == size;
    // Each step stands before "&& ok" so that it runs even after a failure; otherwise the file
    // could stay open.
    ok = std::fflush(file) == 0 && ok;
    // fsync sees only what fflush has handed over, and must come before the rename so that the new
    // name does not reach the disk ahead of its bytes.
    ok = ::fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        CCLog("cannot write %s", rpBaseName(path).c_str());
    }
    return ok;
}

std::string rpBaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace cocos2d
