/*
 * Maps class names from a scene file to the loader objects that build nodes of those classes. A
 * library starts empty and is filled by registerDefaultCCNodeLoaders, which puts in the built-in
 * loaders and then the process-wide list collected by addDefaultLoader. The map owns one reference
 * to each loader in it. The shared library is made on first use and stays until it is purged, so
 * later additions to the list do not reach it.
 */
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"

#include <vector>

#include "extensions/CCBReader/CCBFileLoader.h"
#include "extensions/CCBReader/CCLabelBMFontLoader.h"
#include "extensions/CCBReader/CCLabelTTFLoader.h"
#include "extensions/CCBReader/CCLayerColorLoader.h"
#include "extensions/CCBReader/CCLayerGradientLoader.h"
#include "extensions/CCBReader/CCLayerLoader.h"
#include "extensions/CCBReader/CCMenuItemImageLoader.h"
#include "extensions/CCBReader/CCMenuLoader.h"
#include "extensions/CCBReader/CCNodeLoader.h"
#include "extensions/CCBReader/CCParticleSystemQuadLoader.h"
#include "extensions/CCBReader/CCScale9SpriteLoader.h"
#include "extensions/CCBReader/CCSpriteLoader.h"
#include "extensions/CCBReader/CCWidgetNodeLoader.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "extensions/GUI/CCControlExtension/CCControlButtonLoader.h"
#include "extensions/GUI/CCScrollView/CCScrollView.h"
#include "extensions/GUI/CCScrollView/CCScrollViewLoader.h"
#include "platform/CCPlatformMacros.h"

namespace cocos2d {
namespace extension {

namespace {

CCNodeLoaderLibrary* g_sharedLibrary = nullptr;

// A function-local static is built on first call, so a static CCNodeLoaderRegistration in another
// file can add its loader before this file's own statics would have been set up.
std::vector<std::pair<std::string, CCNodeLoaderLibrary::LoaderFactory>>& addedLoaders() {
    static std::vector<std::pair<std::string, CCNodeLoaderLibrary::LoaderFactory>> loaders;
    return loaders;
}

}  // namespace

CCNodeLoaderLibrary::CCNodeLoaderLibrary() = default;

CCNodeLoaderLibrary::~CCNodeLoaderLibrary() { purge(true); }

// The caller must retain the library to keep it beyond the current autorelease pool.
CCNodeLoaderLibrary* CCNodeLoaderLibrary::library() {
    CCNodeLoaderLibrary* library = new CCNodeLoaderLibrary();
    library->autorelease();
    return library;
}

CCNodeLoaderLibrary* CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary() {
    CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::library();
    library->registerDefaultCCNodeLoaders();
    return library;
}

CCNodeLoaderLibrary* CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary() {
    if (!g_sharedLibrary) {
        // Not autoreleased: the reference from new belongs to the global pointer and is given up
        // in purgeSharedCCNodeLoaderLibrary, after which the next call here builds a fresh
        // library.
        g_sharedLibrary = new CCNodeLoaderLibrary();
        g_sharedLibrary->registerDefaultCCNodeLoaders();
    }
    return g_sharedLibrary;
}

void CCNodeLoaderLibrary::purgeSharedCCNodeLoaderLibrary() { CC_SAFE_RELEASE_NULL(g_sharedLibrary); }

void CCNodeLoaderLibrary::registerDefaultCCNodeLoaders() {
    registerCCNodeLoader("CCNode", CCNodeLoader::loader());
    registerCCNodeLoader("CCLayer", CCLayerLoader::loader());
    registerCCNodeLoader("CCLayerColor", CCLayerColorLoader::loader());
    registerCCNodeLoader("CCLayerGradient", CCLayerGradientLoader::loader());
    registerCCNodeLoader("CCSprite", CCSpriteLoader::loader());
    registerCCNodeLoader("CCLabelTTF", CCLabelTTFLoader::loader());
    registerCCNodeLoader("CCLabelBMFont", CCLabelBMFontLoader::loader());
    registerCCNodeLoader("CCScale9Sprite", CCScale9SpriteLoader::loader());
    registerCCNodeLoader("CCMenu", CCMenuLoader::loader());
    registerCCNodeLoader("CCMenuItemImage", CCMenuItemImageLoader::loader());
    registerCCNodeLoader("CCParticleSystemQuad", CCParticleSystemQuadLoader::loader());
    registerCCNodeLoader("CCBFile", CCBFileLoader::loader());
    registerCCNodeLoader(CCControlButtonLoader::className(), CCWidgetNodeLoader<CCControlButtonLoader>::loader());
    registerCCNodeLoader(CCScrollViewLoader::className(), CCWidgetNodeLoader<CCScrollViewLoader>::loader());
    // The added loaders go in last so that they win over the built-in ones. For example, a factory
    // added for "CCSprite" replaces the CCSpriteLoader registered above. A factory that returns
    // null leaves the earlier entry in place.
    for (const auto& added : addedLoaders()) {
        if (CCNodeLoader* loader = added.second()) registerCCNodeLoader(added.first.c_str(), loader);
    }
}

void CCNodeLoaderLibrary::registerCCNodeLoader(const char* pClassName, CCNodeLoader* pCCNodeLoader) {
    if (!pClassName || !pCCNodeLoader) return;
    // Retain before the release below: when the same loader is registered again under its name,
    // releasing first could destroy it.
    pCCNodeLoader->retain();
    auto it = m_loaders.find(pClassName);
    if (it != m_loaders.end()) {
        it->second->release();
        it->second = pCCNodeLoader;
    } else {
        m_loaders[pClassName] = pCCNodeLoader;
    }
}

void CCNodeLoaderLibrary::unregisterCCNodeLoader(const char* pClassName) {
    if (!pClassName) return;
    auto it = m_loaders.find(pClassName);
    if (it == m_loaders.end()) return;
    it->second->release();
    m_loaders.erase(it);
}

// The returned pointer is borrowed. It stays good while the entry is registered, so a caller that
// keeps it longer must retain it.
CCNodeLoader* CCNodeLoaderLibrary::getCCNodeLoader(const char* pClassName) {
    if (!pClassName) return nullptr;
    auto it = m_loaders.find(pClassName);
    return it == m_loaders.end() ? nullptr : it->second;
}

void CCNodeLoaderLibrary::purge(bool pDelete) {
    if (pDelete) {
        // The references have to be released before clear, because the map holds raw pointers and
        // clearing it releases nothing.
        for (auto& entry : m_loaders) entry.second->release();
    }
    m_loaders.clear();
}

void CCNodeLoaderLibrary::addDefaultLoader(const char* pClassName, LoaderFactory factory) {
    if (!pClassName || !factory) return;
    // A name appears once in the list: adding it again swaps the factory in place, so the last
    // call wins.
    for (auto& added : addedLoaders()) {
        if (added.first == pClassName) {
            added.second = factory;
            return;
        }
    }
    addedLoaders().emplace_back(pClassName, factory);
}

}  // namespace extension
}  // namespace cocos2d
