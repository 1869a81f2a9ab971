/*
 * Loads and unloads sprite sheets by name. Loading and removal both settle the sheet name with
 * chooseSheet, then let RpTpbSheet::routeFor send that name to a plist method or a tpb method. A
 * load gets its texture from the shared texture cache, adds the frames to m_pSpriteFrames and
 * records the sheet name last. Removal reads the sheet again to learn which frame names to drop.
 * With no manager set, the calls go straight to the base class.
 */
#include "RpSpriteFrameCache.h"

#include <memory>

#include "RpFileData.h"
#include "RpResourceManager.h"
#include "RpTpbSheet.h"
#include "enginehooks.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCPlistObjects.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cocos2d {

namespace {

const char kMetadataKey[] = "metadata";
const char kTextureFileNameKey[] = "textureFileName";

// The sheet's bytes parsed; false (logged) when they cannot be read or make no sheet.
bool readTpb(RpResourceManager* manager, const std::string& sheet, RpTpbSheet& out) {
    // The unique_ptr frees the buffer on every way out. That is fine for the parsed sheet, because
    // the parser copies names and numbers into out and keeps no pointer to the bytes.
    std::unique_ptr<RpFileData> data(manager->getFileData(sheet.c_str()));
    if (!data || !data->getBytes()) {
        CCLog("RpSpriteFrameCache: sprite sheet %s not found", sheet.c_str());
        return false;
    }
    return out.initWithData(data->getBytes(), data->getSize(), sheet);
}

}  // namespace

RpSpriteFrameCache::RpSpriteFrameCache(RpResourceManager* manager) : m_manager(manager) {}

void RpSpriteFrameCache::addSpriteFramesWithFile(const char* pszPlist) {
    if (!m_manager) {
        CCSpriteFrameCache::addSpriteFramesWithFile(pszPlist);
        return;
    }
    if (!pszPlist || !*pszPlist) {
        CCLog("RpSpriteFrameCache: addSpriteFramesWithFile without a name");
        return;
    }
    // From here on the chosen name replaces pszPlist, so the route, the loaded check and the
    // recorded name all refer to the same sheet.
    std::string sheet = chooseSheet(pszPlist);
    switch (RpTpbSheet::routeFor(sheet)) {
        case RpTpbSheet::kRoutePlist:
            addPlistSheet(sheet);
            break;
        case RpTpbSheet::kRouteTpb:
            addTpbSheet(sheet);
            break;
        case RpTpbSheet::kRouteNone:
            CCLog("RpSpriteFrameCache: %s is not a sprite sheet name", sheet.c_str());
            break;
    }
}

void RpSpriteFrameCache::removeSpriteFramesFromFile(const char* plist) {
    if (!m_manager) {
        CCSpriteFrameCache::removeSpriteFramesFromFile(plist);
        return;
    }
    if (!plist) return;
    // The choice depends on which files exist at the time of this call, not on what was recorded
    // when the sheet was loaded.
    std::string sheet = chooseSheet(plist);
    if (RpTpbSheet::routeFor(sheet) == RpTpbSheet::kRouteTpb) {
        removeTpbSheet(sheet);
    } else {
        // Names with neither extension also come this way, unlike in loading, where they are only
        // logged.
        removePlistSheet(sheet);
    }
    // Runs even when the sheet could not be read for removal, so a later load is not stopped by
    // the loaded check.
    m_loadedFileNames.erase(sheet);
}

bool RpSpriteFrameCache::isSheetLoaded(const std::string& sheetName) const {
    // The name as given is tried first, which needs no file lookup. The null test below must come
    // before chooseSheet, whose callback calls through the manager.
    if (CCSpriteFrameCache::isSheetLoaded(sheetName)) return true;
    return m_manager && CCSpriteFrameCache::isSheetLoaded(chooseSheet(sheetName));
}

std::string RpSpriteFrameCache::chooseSheet(const std::string& name) const {
    RpResourceManager* manager = m_manager;
    return RpTpbSheet::chooseSheetName(
        name, [manager](const std::string& candidate) { return manager->fileExists(candidate.c_str()); });
}

void RpSpriteFrameCache::addPlistSheet(const std::string& sheet) {
    // The qualified call skips this class's override, which would run the sheet choice again on a
    // name that has already been through it.
    if (CCSpriteFrameCache::isSheetLoaded(sheet)) return;
    char resolved[RpResourceManager::kPathLength];
    m_manager->getSysPathForFile(sheet.c_str(), resolved);
    // An empty string in the buffer is how an unresolved name shows.
    if (!resolved[0]) {
        CCLog("RpSpriteFrameCache: sprite sheet %s not found", sheet.c_str());
        return;
    }
    CCDictionary* dict = ccDictionaryWithContentsOfFile(resolved);
    if (!dict) return;  // the reader logged it
    std::string textureFileName;
    // dynamic_cast turns both a missing entry and one of another type into null, and
    // textureFileName then stays empty.
    if (CCDictionary* metadata = dynamic_cast<CCDictionary*>(dict->objectForKey(kMetadataKey))) {
        textureFileName = metadata->valueForKey(kTextureFileNameKey)->getCString();
    }
    std::string texturePath = rpPlistTextureName(sheet, textureFileName);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
    if (!texture) return;  // the image loader logged it
    addSpriteFramesWithDictionary(dict, texture);
    m_loadedFileNames.insert(sheet);
}

void RpSpriteFrameCache::addTpbSheet(const std::string& sheet) {
    if (CCSpriteFrameCache::isSheetLoaded(sheet)) return;
    RpTpbSheet parsed;
    if (!readTpb(m_manager, sheet, parsed)) return;
    std::string texturePath = parsed.texturePathFor(sheet);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
    if (!texture) return;  // the image loader logged it; not recorded, so a later call retries
    for (const RpTpbFrame& f : parsed.getFrames()) {
        // This also settles a name that occurs twice in one sheet: the second record finds the
        // first one's frame and is skipped.
        if (m_pSpriteFrames->objectForKey(f.name)) continue;
        CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(texture, CCRect(f.x, f.y, f.width, f.height),
                                                                f.rotated, CCPoint(f.offsetX, f.offsetY),
                                                                CCSize(f.sourceWidth, f.sourceHeight));
        if (!frame) continue;
        frame->setDebugName(f.name);
        m_pSpriteFrames->setObject(frame, f.name);
    }
    m_loadedFileNames.insert(sheet);
}

void RpSpriteFrameCache::removePlistSheet(const std::string& sheet) {
    char resolved[RpResourceManager::kPathLength];
    m_manager->getSysPathForFile(sheet.c_str(), resolved);
    if (!resolved[0]) {
        CCLog("RpSpriteFrameCache: sprite sheet %s not found", sheet.c_str());
        return;
    }
    if (CCDictionary* dict = ccDictionaryWithContentsOfFile(resolved)) removeSpriteFramesFromDictionary(dict);
}

// Removal goes by name alone, so a frame that another sheet cached under one of these names is
// dropped too. The texture itself stays in the texture cache.
void RpSpriteFrameCache::removeTpbSheet(const std::string& sheet) {
    RpTpbSheet parsed;
    if (!readTpb(m_manager, sheet, parsed)) return;
    // The array comes from create and is autoreleased, so it needs no release here.
    CCArray* names = CCArray::create();
    for (const RpTpbFrame& f : parsed.getFrames()) {
        if (m_pSpriteFrames->objectForKey(f.name)) names->addObject(CCString::create(f.name));
    }
    m_pSpriteFrames->removeObjectsForKeys(names);
}

}  // namespace cocos2d
