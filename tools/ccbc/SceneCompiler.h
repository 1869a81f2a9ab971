#pragma once
// Compiles a scene description (a small XML format, see README.md) into a scene-file tree that
// CCBDocumentWriter encodes as ".ccbi". Element names pick the node class and its property
// set as CocosBuilder writes them; attributes set the common and class properties; <prop>
// children set any property by name and type.
#include "extensions/CCBReader/CCBDocument.h"

#include <memory>
#include <string>

namespace ccbc {

class SceneCompiler {
public:
    // The tree, or null with error() saying what and where (origin names the text).
    std::unique_ptr<cocos2d::extension::CCBDocument> compile(const std::string& xml,
                                                             const std::string& origin = "<text>");
    const std::string& error() const { return m_error; }

private:
    std::string m_error;
};

}  // namespace ccbc
