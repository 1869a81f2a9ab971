#pragma once
// The scene-file route the client installs in the engine's CCBReader: a scene name gets
// ".ccbi" appended unless it ends so, and its bytes come through the resource manager
// (packages first, then loose files). Every reader uses it, sub-files included, so
// readNodeGraphFromFile("ccb/shop") and ("ccb/shop.ccbi") both read "ccb/shop.ccbi".
//
// Installed by RpEngineHooks; the manager is borrowed and must outlive its binding
// (the manager unbinds itself when it goes, and readers then use the engine's route).
#include "cocoa/CCGeometry.h"

namespace cocos2d {

class CCNode;
class CCObject;
class RpResourceManager;

namespace extension {
class CCBReader;
}

class RpCCBReaderHook {
public:
    static void install(RpResourceManager* manager);
    // Unbound, the hook reads through the engine's own route.
    static void unbind(RpResourceManager* manager);
    static RpResourceManager* getManager();

    // Logs the name, then reads the scene file; null for an empty name or a missing file
    // (logged) and for corrupt data (logged by the reader). This is the installed hook.
    static CCNode* readNodeGraphFromFile(extension::CCBReader* reader, const char* name, CCObject* owner,
                                         const CCSize& parentSize);
};

}  // namespace cocos2d
