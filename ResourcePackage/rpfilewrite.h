#pragma once
// Whole-file writes that never leave a torn file behind: the bytes go to a temporary
// file beside the target, which is renamed over it only once every byte is written.
#include <cstddef>
#include <string>

namespace cocos2d {

// False (and one log line) when the file cannot be written; the old file then stays.
bool rpWriteFileReplacing(const std::string& path, const void* bytes, size_t size);

// The last path component, for log lines that name a file without its folders.
std::string rpBaseName(const std::string& path);

}  // namespace cocos2d
