// ccbc: compiles a scene description (XML, see README.md) into a ".ccbi" scene file, or dumps
// a ".ccbi" file as text.
//   ccbc [-o out.ccbi] scene.xml
//   ccbc --dump file.ccbi
#include "SceneCompiler.h"
#include "extensions/CCBReader/CCBDocumentReader.h"
#include "extensions/CCBReader/CCBDocumentWriter.h"
#include "sceneDump.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// False means the file could not be opened. An empty file still gives true, with out left empty,
// so the parser or compiler gets zero bytes to judge.
bool readAll(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: ccbc [-o out.ccbi] scene.xml\n       ccbc --dump file.ccbi\n");
    return 2;
}

}  // namespace

// Exit codes are 2 for a bad command line, 1 for a failed read, parse, compile or write, and 0 for
// success.
int main(int argc, char** argv) {
    std::string input, output;
    bool dump = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--dump")) {
            dump = true;
        } else if (!std::strcmp(argv[i], "-o") && i + 1 < argc) {
            // The ++i consumes the file name. An -o in last place has no name to take, so it falls
            // through to the '-' test below and ends in usage, as does a second input file.
            output = argv[++i];
        } else if (argv[i][0] == '-' || !input.empty()) {
            return usage();
        } else {
            input = argv[i];
        }
    }
    if (input.empty()) return usage();

    std::vector<unsigned char> bytes;
    if (!readAll(input, bytes)) {
        std::fprintf(stderr, "ccbc: cannot read %s\n", input.c_str());
        return 1;
    }
    // Dump mode returns before anything is written, so an -o given with it has no effect.
    if (dump) {
        auto doc = cocos2d::extension::CCBDocumentReader::parse(bytes.data(), bytes.size(), input);
        if (!doc) return 1;
        std::fputs(ccbc::dumpDocument(*doc).c_str(), stdout);
        return 0;
    }

    ccbc::SceneCompiler compiler;
    std::string text(bytes.begin(), bytes.end());
    auto doc = compiler.compile(text, input);
    if (!doc) {
        std::fprintf(stderr, "ccbc: %s\n", compiler.error().c_str());
        return 1;
    }
    std::vector<unsigned char> out = cocos2d::extension::CCBDocumentWriter::write(*doc);
    if (out.empty()) return 1;
    if (output.empty()) {
        output = input;
        size_t dot = output.rfind('.');
        size_t slash = output.rfind('/');
        // Drops the extension only when the last dot belongs to the file name. "ui/menu.xml" has
        // its dot at 7 and slash at 2 and becomes "ui/menu.ccbi"; "art.v2/menu" has its dot at 3
        // and slash at 6, so nothing is cut and it becomes "art.v2/menu.ccbi".
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) output.erase(dot);
        output += ".ccbi";
    }
    std::ofstream file(output, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) {
        std::fprintf(stderr, "ccbc: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
