// Scene files: any bytes read to a tree or to null, never past the data. A tree that reads
// must encode and read back to the same bytes; sub-files (here: the same bytes under every
// name) must not loop.
#include "extensions/CCBReader/CCBDocumentReader.h"
#include "extensions/CCBReader/CCBDocumentWriter.h"
#include "platform/CCCommon.h"

#include <cstdlib>
#include <string>

using namespace cocos2d::extension;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cocos2d::CCSetLogSink([](const std::string&) {});
    auto doc = CCBDocumentReader::parse(data, size, "fuzz");
    if (!doc) return 0;
    std::vector<unsigned char> written = CCBDocumentWriter::write(*doc);
    if (written.empty()) std::abort();
    auto back = CCBDocumentReader::parse(written.data(), written.size(), "rewritten");
    if (!back || CCBDocumentWriter::write(*back) != written) std::abort();

    auto loader = [&](const std::string&, std::vector<unsigned char>& out) {
        out.assign(data, data + size);
        return true;
    };
    auto withSubFiles = CCBDocumentReader::parseWithSubFiles(data, size, "fuzz.ccbi", loader);
    if (!withSubFiles) std::abort();
    return 0;
}
