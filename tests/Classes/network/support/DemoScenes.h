#pragma once
// The demo's scene descriptions compiled into a test's resource folder as "res/ccb/<name>.ccbi".
// Header only: the tests that use it link the scene compiler (ccbc_lib).
#include "SceneCompiler.h"
#include "TempDir.h"
#include "extensions/CCBReader/CCBDocumentWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clienttest {

// Compiles `xml` as the scene file `name` into the resource folder below `dir`.
inline void installSceneText(const wztest::TempDir& dir, const std::string& name, const std::string& xml) {
    ASSERT_FALSE(xml.empty()) << name;
    ccbc::SceneCompiler compiler;
    auto document = compiler.compile(xml, name + ".xml");
    ASSERT_NE(document, nullptr) << compiler.error();
    std::vector<unsigned char> bytes = cocos2d::extension::CCBDocumentWriter::write(*document);
    dir.write("res/ccb/" + name + ".ccbi", std::string(bytes.begin(), bytes.end()));
}

// The description of tools/demo/scenes/<name>.xml, compiled as above.
inline void installDemoScene(const wztest::TempDir& dir, const std::string& name) {
    installSceneText(dir, name,
                     wztest::readFile(std::string(WZ_SOURCE_DIR) + "/tools/demo/scenes/" + name + ".xml"));
}

}  // namespace clienttest
