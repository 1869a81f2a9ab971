#pragma once
// Encodes a CCBDocument as ".ccbi" bytes (format version 5) that CCBDocumentReader, and the
// engine's own reader, read back to the same tree. Used to make scene files for tests and demo
// data. Sub-files are not included: each is a file of its own, named by its CCBFile property.
#include "extensions/CCBReader/CCBDocument.h"

#include <string>
#include <vector>

namespace cocos2d {
namespace extension {

class CCBDocumentWriter {
public:
    // The file's bytes; empty, with one log line, when the tree cannot be encoded (a value that
    // does not fit its property type, a negative count-like field, a string over 65535 bytes).
    static std::vector<unsigned char> write(const CCBDocument& doc);
};

}  // namespace extension
}  // namespace cocos2d
