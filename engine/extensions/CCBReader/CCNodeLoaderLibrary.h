#pragma once
// The node loaders a scene-file reader uses, by the class name the file gives. The default
// library holds the engine's own loaders (CCNode, CCLayer, CCLayerColor, CCLayerGradient as a
// colour layer, CCSprite, CCLabelTTF, CCLabelBMFont as a TTF label, CCScale9Sprite, CCMenu,
// CCMenuItemImage, CCParticleSystemQuad, CCBFile), the widget loaders of CCControlButton and
// CCScrollView, and every loader added with addDefaultLoader, which is how classes outside
// this folder plug theirs in. A class without a loader is built as a plain CCNode by the reader.
//
// Registration from another file: call CCNodeLoaderLibrary::addDefaultLoader("CCControlButton",
// &CCControlButtonLoader::loader) before the first library is made, or give a file the program
// already links a static CCNodeLoaderRegistration (an object file of a static library that
// nothing references is not linked, and its registration would not run).
#include <functional>
#include <map>
#include <string>

#include "cocoa/CCObject.h"

namespace cocos2d {
namespace extension {

class CCNodeLoader;

class CCNodeLoaderLibrary : public CCObject {
public:
    // Returns an autoreleased loader; a loader class's static loader() serves.
    typedef std::function<CCNodeLoader*()> LoaderFactory;

    CCNodeLoaderLibrary();
    ~CCNodeLoaderLibrary() override;

    // An empty library, autoreleased.
    static CCNodeLoaderLibrary* library();
    // A library with the default loaders, autoreleased.
    static CCNodeLoaderLibrary* newDefaultCCNodeLoaderLibrary();
    static CCNodeLoaderLibrary* sharedCCNodeLoaderLibrary();
    static void purgeSharedCCNodeLoaderLibrary();

    void registerDefaultCCNodeLoaders();
    // Retains the loader; a class registered again gets the new one.
    void registerCCNodeLoader(const char* pClassName, CCNodeLoader* pCCNodeLoader);
    void unregisterCCNodeLoader(const char* pClassName);
    // Null when the class has none.
    CCNodeLoader* getCCNodeLoader(const char* pClassName);
    void purge(bool pDelete);

    // Adds a loader to every default library made from now on (and replaces the engine's own
    // for that class). Process-wide; registrations stay until the program ends.
    static void addDefaultLoader(const char* pClassName, LoaderFactory factory);

private:
    std::map<std::string, CCNodeLoader*> m_loaders;  // retained
};

// Registers a default loader when constructed; for a static object in a linked file.
struct CCNodeLoaderRegistration {
    CCNodeLoaderRegistration(const char* className, CCNodeLoaderLibrary::LoaderFactory factory) {
        CCNodeLoaderLibrary::addDefaultLoader(className, factory);
    }
};

}  // namespace extension
}  // namespace cocos2d
