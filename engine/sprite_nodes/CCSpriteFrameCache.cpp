/*
 * Fills a name-to-frame dictionary from sprite sheets and looks frames up by name or alias.
 * Loading by sheet name finds the texture, then passes the parsed dictionary to
 * addSpriteFramesWithDictionary, which reads the format number and has frameFromEntry turn each
 * entry into a frame. Aliases sit in a second dictionary that maps to frame names, so a lookup
 * through one takes two steps. A set of loaded sheet names prevents repeated reading, and the
 * removal methods must keep it in step, or a sheet whose frames are gone could not be loaded
 * again.
 */
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <cmath>
#include <vector>

#include "platform/CCCommon.h"
#include "platform/CCPlatformMacros.h"
#include "sprite_nodes/CCNS.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCPlistObjects.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {

namespace {

// Holds one reference to the shared cache, whether made on first use or installed by a client.
CCSpriteFrameCache* g_sharedSpriteFrameCache = nullptr;

// Relies on valueForKey giving an object for an absent key too, as cocos2d-x does.
float floatOf(CCDictionary* dict, const char* key) {
    return dict->valueForKey(key)->floatValue();
}

const char* textOf(CCDictionary* dict, const char* key) {
    return dict->valueForKey(key)->getCString();
}

// A frame of a sheet dictionary in the sheet's format; null (logged by the caller) for an
// unknown format.
CCSpriteFrame* frameFromEntry(CCDictionary* entry, int format, CCTexture2D* texture) {
    // The formats differ in keys and layout: 0 has a separate number per key, 1 and 2 pack
    // geometry into strings, and 3 uses strings under other key names.
    switch (format) {
        case 0: {
            // The sign is dropped, so an original width of -64 counts as 64.
            float ow = std::fabs(floatOf(entry, "originalWidth"));
            float oh = std::fabs(floatOf(entry, "originalHeight"));
            return CCSpriteFrame::createWithTexture(
                texture,
                CCRect(floatOf(entry, "x"), floatOf(entry, "y"), floatOf(entry, "width"),
                       floatOf(entry, "height")),
                false, CCPoint(floatOf(entry, "offsetX"), floatOf(entry, "offsetY")), CCSize(ow, oh));
        }
        case 1:
        case 2: {
            // Format 1 has no rotation: the test stops at the format and the key is not read.
            bool rotated = format == 2 && entry->valueForKey("rotated")->boolValue();
            return CCSpriteFrame::createWithTexture(texture, CCRectFromString(textOf(entry, "frame")),
                                                    rotated, CCPointFromString(textOf(entry, "offset")),
                                                    CCSizeFromString(textOf(entry, "sourceSize")));
        }
        case 3: {
            CCSize spriteSize = CCSizeFromString(textOf(entry, "spriteSize"));
            CCRect textureRect = CCRectFromString(textOf(entry, "textureRect"));
            // The position comes from textureRect but the size from spriteSize. With a textureRect
            // of {{10,20},{30,40}} and a spriteSize of {40,30}, the frame's rectangle is at 10,20
            // and measures 40 by 30.
            return CCSpriteFrame::createWithTexture(
                texture,
                CCRect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height),
                entry->valueForKey("textureRotated")->boolValue(),
                CCPointFromString(textOf(entry, "spriteOffset")),
                CCSizeFromString(textOf(entry, "spriteSourceSize")));
        }
        default:
            return nullptr;
    }
}

}  // namespace

CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache() {
    if (!g_sharedSpriteFrameCache) g_sharedSpriteFrameCache = new CCSpriteFrameCache();
    return g_sharedSpriteFrameCache;
}

// Takes its own reference, so the caller still has to release the one it holds. Installing the
// current cache again changes nothing.
void CCSpriteFrameCache::setSharedSpriteFrameCache(CCSpriteFrameCache* cache) {
    if (cache == g_sharedSpriteFrameCache) return;
    CC_SAFE_RETAIN(cache);
    CC_SAFE_RELEASE(g_sharedSpriteFrameCache);
    g_sharedSpriteFrameCache = cache;
}

// The next call for the shared cache starts an empty one; frames that others have retained live on
// outside it.
void CCSpriteFrameCache::purgeSharedSpriteFrameCache() {
    CC_SAFE_RELEASE_NULL(g_sharedSpriteFrameCache);
}

CCSpriteFrameCache::CCSpriteFrameCache()
    : m_pSpriteFrames(new CCDictionary()), m_pSpriteFramesAliases(new CCDictionary()) {}

CCSpriteFrameCache::~CCSpriteFrameCache() {
    CC_SAFE_RELEASE(m_pSpriteFrames);
    CC_SAFE_RELEASE(m_pSpriteFramesAliases);
}

// For "ui/menu.plist", a texture name of "atlas.png" gives "ui/atlas.png", and an empty one gives
// "ui/menu.png". The cut at slash + 1 keeps the slash itself.
std::string CCSpriteFrameCache::textureNameForSheet(const std::string& sheetName,
                                                    const std::string& textureFileName) {
    if (!textureFileName.empty()) {
        size_t slash = sheetName.rfind('/');
        return slash == std::string::npos ? textureFileName
                                          : sheetName.substr(0, slash + 1) + textureFileName;
    }
    size_t dot = sheetName.rfind('.');
    return (dot == std::string::npos ? sheetName : sheetName.substr(0, dot)) + ".png";
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* pszPlist) {
    if (!pszPlist || !*pszPlist) {
        CCLog("CCSpriteFrameCache: addSpriteFramesWithFile without a name");
        return;
    }
    std::string sheet(pszPlist);
    if (isSheetLoaded(sheet)) return;
    CCDictionary* dict = ccDictionaryWithContentsOfFile(pszPlist);
    if (!dict) return;  // the reader logged it
    std::string textureFileName;
    if (CCDictionary* metadata = dynamic_cast<CCDictionary*>(dict->objectForKey("metadata"))) {
        textureFileName = textOf(metadata, "textureFileName");
    }
    std::string texturePath = textureNameForSheet(sheet, textureFileName);
    // The texture is fetched before a frame is added, so a failure leaves the cache unchanged. The
    // sheet name is not recorded either, and a later call tries again.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
    if (!texture) {
        CCLog("CCSpriteFrameCache: %s: cannot load its texture %s", pszPlist, texturePath.c_str());
        return;
    }
    addSpriteFramesWithDictionary(dict, texture);
    m_loadedFileNames.insert(sheet);
}

// Resolves the texture, then hands over to the overload that takes one, which is virtual, so a
// subclass override of it is used here too.
void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist, const char* textureFileName) {
    CCTexture2D* texture =
        textureFileName ? CCTextureCache::sharedTextureCache()->addImage(textureFileName) : nullptr;
    if (!texture) {
        CCLog("CCSpriteFrameCache: %s: cannot load its texture %s", plist ? plist : "",
              textureFileName ? textureFileName : "");
        return;
    }
    addSpriteFramesWithFile(plist, texture);
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* pszPlist, CCTexture2D* pobTexture) {
    if (!pszPlist || !pobTexture) return;
    if (CCDictionary* dict = ccDictionaryWithContentsOfFile(pszPlist))
        addSpriteFramesWithDictionary(dict, pobTexture);
}

void CCSpriteFrameCache::addSpriteFramesWithDictionary(CCDictionary* pobDictionary, CCTexture2D* pobTexture) {
    if (!pobDictionary || !pobTexture) return;
    CCDictionary* frames = dynamic_cast<CCDictionary*>(pobDictionary->objectForKey("frames"));
    if (!frames) {
        CCLog("CCSpriteFrameCache: a sheet without frames");
        return;
    }
    // A sheet without metadata is read as format 0.
    int format = 0;
    if (CCDictionary* metadata = dynamic_cast<CCDictionary*>(pobDictionary->objectForKey("metadata"))) {
        format = metadata->valueForKey("format")->intValue();
    }
    // Rejects the whole sheet up front, so the loop below does not meet the null that
    // frameFromEntry gives for an unknown format.
    if (format < 0 || format > 3) {
        CCLog("CCSpriteFrameCache: unsupported sheet format %d", format);
        return;
    }
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(frames, element) {
        CCDictionary* entry = dynamic_cast<CCDictionary*>(element->getObject());
        std::string name = element->getStrKey();
        // The frame cached first keeps its name. Skipping the entry also skips its aliases.
        if (!entry || m_pSpriteFrames->objectForKey(name)) continue;
        CCSpriteFrame* frame = frameFromEntry(entry, format, pobTexture);
        if (!frame) continue;
        if (format == 3) {
            if (CCArray* aliases = dynamic_cast<CCArray*>(entry->objectForKey("aliases"))) {
                for (CCObject* alias : aliases->data()) {
                    if (CCString* text = dynamic_cast<CCString*>(alias)) {
                        // The alias stores the frame's name, not the frame, so it follows along
                        // when addSpriteFrame replaces the frame under that name.
                        m_pSpriteFramesAliases->setObject(CCString::create(name), text->getCString());
                    }
                }
            }
        }
        frame->setDebugName(name);
        m_pSpriteFrames->setObject(frame, name);
    }
}

void CCSpriteFrameCache::addSpriteFrame(CCSpriteFrame* pobFrame, const char* pszFrameName) {
    if (!pobFrame || !pszFrameName) return;
    // A frame added under a second name keeps the debug name it got first.
    if (pobFrame->getDebugName().empty()) pobFrame->setDebugName(pszFrameName);
    m_pSpriteFrames->setObject(pobFrame, pszFrameName);
}

CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const char* pszName) {
    CCSpriteFrame* frame = findSpriteFrame(pszName);
    if (!frame) CCLog("CCSpriteFrameCache: frame '%s' not found", pszName ? pszName : "");
    return frame;
}

// A frame's own name wins over an equal alias. An alias is followed one step, to a frame name and
// not to another alias, and gives null if that frame has been removed. A null name is looked up as
// "".
CCSpriteFrame* CCSpriteFrameCache::findSpriteFrame(const char* pszName) {
    std::string name = pszName ? pszName : "";
    CCSpriteFrame* frame = static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(name));
    if (!frame) {
        if (CCString* key = dynamic_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(name))) {
            frame = static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(key->m_sString));
        }
    }
    return frame;
}

void CCSpriteFrameCache::removeSpriteFrames() {
    m_pSpriteFrames->removeAllObjects();
    m_pSpriteFramesAliases->removeAllObjects();
    m_loadedFileNames.clear();
}

void CCSpriteFrameCache::removeUnusedSpriteFrames() {
    bool removed = false;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pSpriteFrames, element) {
        // A count of 1 means that the dictionary alone holds the frame. A frame still waiting in
        // the autorelease pool has a higher count and survives this pass.
        if (element->getObject()->retainCount() == 1) {
            m_pSpriteFrames->removeObjectForElememt(element);
            removed = true;
        }
    }
    // Sheet names are forgotten if something was removed, so that loading a sheet again can bring
    // its frames back.
    if (removed) m_loadedFileNames.clear();
}

void CCSpriteFrameCache::removeSpriteFrameByName(const char* pszName) {
    if (!pszName) return;
    std::string name(pszName);
    // Given an alias, this removes the frame behind it as well as the alias entry. Other aliases
    // of that frame stay and then find nothing.
    if (CCString* key = dynamic_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(name))) {
        std::string target = key->m_sString;
        m_pSpriteFrames->removeObjectForKey(target);
        m_pSpriteFramesAliases->removeObjectForKey(name);
    } else {
        m_pSpriteFrames->removeObjectForKey(name);
    }
    m_loadedFileNames.clear();
}

// The sheet is read again to learn which names it lists. Its own name is forgotten even when that
// read fails.
void CCSpriteFrameCache::removeSpriteFramesFromFile(const char* plist) {
    if (!plist) return;
    if (CCDictionary* dict = ccDictionaryWithContentsOfFile(plist)) removeSpriteFramesFromDictionary(dict);
    m_loadedFileNames.erase(plist);
}

void CCSpriteFrameCache::removeSpriteFramesFromDictionary(CCDictionary* dictionary) {
    if (!dictionary) return;
    CCDictionary* frames = dynamic_cast<CCDictionary*>(dictionary->objectForKey("frames"));
    if (!frames) return;
    CCDictElement* element = nullptr;
    // Frames go by name alone, whichever sheet or call put them there.
    CCDICT_FOREACH(frames, element) m_pSpriteFrames->removeObjectForKey(std::string(element->getStrKey()));
}

void CCSpriteFrameCache::removeSpriteFramesFromTexture(CCTexture2D* texture) {
    if (!texture) return;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pSpriteFrames, element) {
        CCSpriteFrame* frame = static_cast<CCSpriteFrame*>(element->getObject());
        // getTexture may load the image of a frame made from a file name, just for this
        // comparison.
        if (frame->getTexture() == texture) m_pSpriteFrames->removeObjectForElememt(element);
    }
}

}  // namespace cocos2d
