// demoart: writes the demo's placeholder art from a manifest (see ArtManifest.h).
//
//     demoart MANIFEST OUT_DIR
#include "ArtManifest.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

// Returns 2 for a wrong argument count, 1 when the manifest cannot be read or parsed or an asset
// cannot be written, and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: demoart MANIFEST OUT_DIR\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "demoart: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    demoart::Manifest manifest;
    std::string error;
    // The whole text is parsed before the first asset is written, so a bad line leaves the output
    // folder as it was.
    if (!demoart::parseManifest(text.str(), manifest, error)) {
        std::fprintf(stderr, "demoart: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!demoart::writeManifest(manifest, argv[2], error)) {
        std::fprintf(stderr, "demoart: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
