#pragma once
// The process-wide cache of sprite frames by name, filled from sprite sheets (property lists
// in the engine's frame-dictionary formats 0 to 3, with aliases in format 3). Loading a sheet
// never replaces a frame already cached under the same name. The cache remembers which
// sheet files it loaded, so loading one again does nothing until it is removed.
//
// Replaceable like the texture cache: a client that reads sheets its own way (other sheet
// formats, resource packages) subclasses the cache, overrides addSpriteFramesWithFile and
// removeSpriteFramesFromFile, and installs its instance with setSharedSpriteFrameCache before
// the first load. The frame dictionary and the loaded-sheet set are protected for it.
#include <set>
#include <string>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCObject.h"

namespace cocos2d {

class CCSpriteFrame;
class CCTexture2D;

class CCSpriteFrameCache : public CCObject {
public:
    static CCSpriteFrameCache* sharedSpriteFrameCache();
    // Installs the cache later sharedSpriteFrameCache() calls return (retained; the previous
    // one is released). Null drops the current one; a stock cache is made on next use.
    static void setSharedSpriteFrameCache(CCSpriteFrameCache* cache);
    static void purgeSharedSpriteFrameCache();

    CCSpriteFrameCache();
    ~CCSpriteFrameCache() override;

    // Loads a ".plist" sheet and its texture: the metadata's "textureFileName" in the sheet's
    // folder, or the sheet name with its extension replaced by ".png". Nothing happens when
    // the sheet is already loaded; a missing sheet or texture adds nothing and logs one line.
    virtual void addSpriteFramesWithFile(const char* pszPlist);
    // The same with the texture given by file name or as a texture (not recorded as loaded).
    virtual void addSpriteFramesWithFile(const char* plist, const char* textureFileName);
    virtual void addSpriteFramesWithFile(const char* pszPlist, CCTexture2D* pobTexture);
    // Adds the frames a sheet dictionary describes ("frames" and "metadata"), all in texture.
    void addSpriteFramesWithDictionary(CCDictionary* pobDictionary, CCTexture2D* pobTexture);
    // Adds or replaces one frame.
    void addSpriteFrame(CCSpriteFrame* pobFrame, const char* pszFrameName);

    // Null, with one log line, when no frame (or alias) has the name.
    CCSpriteFrame* spriteFrameByName(const char* pszName);
    // The same without the log line, for callers that report a miss their own way.
    CCSpriteFrame* findSpriteFrame(const char* pszName);

    // Removing frames one by one, or the unused ones, forgets every loaded sheet name (the
    // cache cannot tell which sheet a frame came from), as the engine does.
    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const char* pszName);
    // Removes the frames the sheet lists and forgets the sheet.
    virtual void removeSpriteFramesFromFile(const char* plist);
    void removeSpriteFramesFromDictionary(CCDictionary* dictionary);
    void removeSpriteFramesFromTexture(CCTexture2D* texture);

    // The sheet names loaded and not removed since. A cache that reads a sheet under
    // another name than the one asked for answers for both names.
    virtual bool isSheetLoaded(const std::string& sheetName) const {
        return m_loadedFileNames.count(sheetName) > 0;
    }
    const std::set<std::string>& loadedSheetNames() const { return m_loadedFileNames; }
    unsigned int frameCount() const { return m_pSpriteFrames->count(); }

    // The texture a ".plist" sheet names: textureFileName in the sheet's folder, or without
    // one the sheet name with everything from its last "." replaced by ".png".
    static std::string textureNameForSheet(const std::string& sheetName, const std::string& textureFileName);

protected:
    CCDictionary* m_pSpriteFrames;         // owned; name → CCSpriteFrame
    CCDictionary* m_pSpriteFramesAliases;  // owned; alias → CCString of the frame name
    std::set<std::string> m_loadedFileNames;
};

}  // namespace cocos2d
