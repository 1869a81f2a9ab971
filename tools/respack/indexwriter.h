#pragma once
// Index bytes ("res.idx") from a plain list of entries, written in the order given.
// The packer sorts its entries by key; tests also use this to build damaged indexes.
#include <cstdint>
#include <string>
#include <vector>

namespace respack {

struct IndexEntry {
    unsigned char key[16] = {};
    uint16_t package = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
    uint8_t compressed = 0;
    uint32_t rawSize = 0;  // written only when compressed
};

// The MD5 key of an asset path, exactly as spelled.
void keyOfPath(const std::string& path, unsigned char key[16]);

// `packages` are bare names (no ".pak"). Sorts nothing.
std::string encodeIndex(uint32_t version, float scale, const std::vector<std::string>& packages,
                        const std::vector<IndexEntry>& entries);

// Sorts entries by key, unsigned bytes from the first, as the reader expects.
void sortByKey(std::vector<IndexEntry>& entries);

}  // namespace respack
