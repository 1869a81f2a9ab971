/*
 * Builds the whole index in one string: magic, version, scale, reserved zeros, package names, then
 * entries. Integers go out low byte first whatever the host's byte order. Entries keep the
 * caller's order, so sorting has to happen before encoding.
 */
#include "indexwriter.h"

#include <algorithm>
#include <cstring>

#include "CCMD5.h"

namespace respack {

namespace {

const char kMagic[] = "!rpidx";
const size_t kReservedLength = 24;

void putU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

void keyOfPath(const std::string& path, unsigned char key[16]) {
    cocos2d::CCMD5 md5;
    md5.GenerateMD5(reinterpret_cast<unsigned char*>(const_cast<char*>(path.data())),
                    static_cast<int>(path.size()));
    std::memcpy(key, md5.getDigest(), 16);
}

std::string encodeIndex(uint32_t version, float scale, const std::vector<std::string>& packages,
                        const std::vector<IndexEntry>& entries) {
    std::string out(kMagic, 6);
    putU32(out, version);
    uint32_t scaleBits;
    // Copies the float's bit pattern instead of converting its value: 1.0f becomes 0x3F800000,
    // stored as 00 00 80 3F.
    std::memcpy(&scaleBits, &scale, sizeof(scaleBits));
    putU32(out, scaleBits);
    out.append(kReservedLength, '\0');
    putU16(out, static_cast<uint16_t>(packages.size()));
    for (const std::string& name : packages) {
        // The length takes one byte, so a name may have at most 255; packFolder checks this
        // beforehand.
        out.push_back(static_cast<char>(name.size()));
        out.append(name);
    }
    putU32(out, static_cast<uint32_t>(entries.size()));
    for (const IndexEntry& e : entries) {
        out.append(reinterpret_cast<const char*>(e.key), 16);
        putU16(out, e.package);
        putU32(out, e.offset);
        putU32(out, e.size);
        out.push_back(static_cast<char>(e.compressed));
        // Entries vary in length, 27 bytes when stored plain and 31 when compressed, so a reader
        // has to walk them in order.
        if (e.compressed) putU32(out, e.rawSize);
    }
    return out;
}

void sortByKey(std::vector<IndexEntry>& entries) {
    std::sort(entries.begin(), entries.end(),
              [](const IndexEntry& a, const IndexEntry& b) { return std::memcmp(a.key, b.key, 16) < 0; });
}

}  // namespace respack
