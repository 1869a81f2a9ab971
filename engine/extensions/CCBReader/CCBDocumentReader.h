#pragma once
// Reads ".ccbi" bytes (CocosBuilder's binary scene format, version 5) into a CCBDocument.
// Layout: the magic "ibcc", the version, the script-controlled flag, the string cache, the
// timelines, then the node graph depth first. Every read is bounds-checked: a truncated or
// corrupt file gives null and one log line naming its origin, never a read past the data.
#include "extensions/CCBReader/CCBDocument.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
namespace extension {

class CCBDocumentReader {
public:
    // Reads the bytes of a sub-file by resource name (see subFileResourceName); false when it
    // cannot be found.
    using SubFileLoader =
        std::function<bool(const std::string& resourceName, std::vector<unsigned char>& out)>;

    // One file on its own: CCBFile properties keep their names, subFiles stays empty. origin
    // names the data in log lines. consumed, when given, receives the bytes the document took.
    static std::unique_ptr<CCBDocument> parse(const unsigned char* data, size_t size,
                                              const std::string& origin = "<memory>",
                                              size_t* consumed = nullptr);

    // The file and, through the loader, every sub-file it names (and theirs), each read once
    // into the returned document's subFiles. A sub-file that is missing, corrupt or includes
    // itself is logged and left out; the main document still comes back.
    static std::unique_ptr<CCBDocument> parseWithSubFiles(const unsigned char* data, size_t size,
                                                          const std::string& origin,
                                                          const SubFileLoader& loader,
                                                          const std::string& rootPath = "");

    // The resource a CCBFile property names, as the engine finds it: the root path followed by
    // the name with its extension (if the last path part has one) replaced by ".ccbi".
    // ("ccb/ccb/TestHeader.ccb" → "ccb/ccb/TestHeader.ccbi".)
    static std::string subFileResourceName(const std::string& rootPath, const std::string& name);

    // Deepest node nesting accepted; deeper files are treated as corrupt.
    static constexpr int kMaxDepth = 128;
};

}  // namespace extension
}  // namespace cocos2d
