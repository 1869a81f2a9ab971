#pragma once
// Plugs the resource manager into the engine's extension points, so that the engine
// finds every file through the manager (and so inside resource packages) while staying
// free of client code: the file source (name resolution and reads, hence CCImage), the
// texture cache (".webp" fallback), the sprite-frame cache (".tpb" sheets), the scene-file
// route of CCBReader (RpCCBReaderHook), and the skeletal atlases' texture loader (the
// texture cache).
//
// RpResourceManager::initialize installs them; the manager's destructor unbinds the
// caches still bound to it. Purging an engine cache drops its hook: install again after.
namespace cocos2d {

class RpResourceManager;

class RpEngineHooks {
public:
    // Installs hooks bound to `manager` (borrowed; it must outlive the binding), replacing
    // the engine's caches and whatever they held.
    static void install(RpResourceManager* manager);
    // Unbinds the installed caches and the scene-file route from `manager` (they then load
    // as the engine does) and removes it as the file source, when they are bound to it.
    static void unbind(RpResourceManager* manager);
};

}  // namespace cocos2d
