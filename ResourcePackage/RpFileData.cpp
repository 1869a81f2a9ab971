/*
 * Loads a regular file into one heap buffer, or adopts a buffer built elsewhere, and frees it with
 * the object. The members are set only after a completed read, so each early return leaves a null
 * buffer and size 0, which callers test through getBytes.
 */
#include "RpFileData.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/CCCommon.h"
#include "rpfilewrite.h"

namespace cocos2d {

RpFileData::RpFileData(const char* path, const char* mode) {
    if (!path || !mode) return;
    FILE* file = std::fopen(path, mode);
    if (!file) return;
    // A folder opens for reading on Linux but has no bytes to give; its reported
    // length is meaningless, so only regular files are read.
    struct stat st;
    if (::fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
        CCLog("RpFileData: %s is not a regular file", rpBaseName(path).c_str());
        std::fclose(file);
        return;
    }
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        CCLog("RpFileData: cannot size %s", rpBaseName(path).c_str());
        std::fclose(file);
        return;
    }
    const bool binary = std::strchr(mode, 'b') != nullptr;
    // A 10-byte file takes 10 bytes with "rb" and 11 with "r". An empty file in binary mode still
    // gets a one-byte buffer, so it differs from a failed read.
    size_t capacity = static_cast<size_t>(length) + (binary ? 0 : 1);
    unsigned char* buffer = new (std::nothrow) unsigned char[capacity > 0 ? capacity : 1];
    if (!buffer) {
        CCLog("RpFileData: no memory for %s (%ld bytes)", rpBaseName(path).c_str(), length);
        std::fclose(file);
        return;
    }
    size_t read = std::fread(buffer, 1, static_cast<size_t>(length), file);
    if (!binary) buffer[read] = '\0';
    std::fclose(file);
    m_bytes = buffer;
    // The size is what fread delivered, which may be less than the measured length.
    m_size = static_cast<unsigned long>(read);
}

RpFileData::RpFileData(unsigned char* bytes, unsigned long size) : m_bytes(bytes), m_size(size) {}

RpFileData::~RpFileData() {
    delete[] m_bytes;
}

}  // namespace cocos2d
