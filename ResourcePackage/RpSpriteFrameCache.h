#pragma once
// The sprite-frame cache the client installs in the engine. A ".plist" sheet whose binary
// twin ".tpb" exists (in a package or on disk) is read from the twin instead; ".tpb"
// sheets are read through the resource manager and their texture through the installed
// texture cache (so a missing ".png" falls back to ".webp"). ".plist" sheets themselves
// are always loose files. The loaded-sheet set holds the name actually read, so loading
// "bag/bag.plist" with "bag/bag.tpb" present records "bag/bag.tpb".
//
// Installed by RpEngineHooks; the manager is borrowed and must outlive its binding
// (the manager unbinds itself when it goes, and the cache then loads as the engine does).
#include <string>

#include "sprite_nodes/CCSpriteFrameCache.h"

namespace cocos2d {

class RpResourceManager;

class RpSpriteFrameCache : public CCSpriteFrameCache {
public:
    explicit RpSpriteFrameCache(RpResourceManager* manager);

    // A missing sheet or texture adds nothing, leaves the sheet unrecorded (a later call
    // tries again) and logs one line. Frames already cached under a name are kept.
    void addSpriteFramesWithFile(const char* pszPlist) override;
    using CCSpriteFrameCache::addSpriteFramesWithFile;
    // Makes the same sheet choice as loading, removes the frames that sheet names and
    // forgets the sheet.
    void removeSpriteFramesFromFile(const char* plist) override;
    // Loaded under the name asked for or under the twin that loading chose for it.
    bool isSheetLoaded(const std::string& sheetName) const override;

    RpResourceManager* getManager() const { return m_manager; }
    void setManager(RpResourceManager* manager) { m_manager = manager; }

private:
    // The ".tpb" twin of a ".plist" name when it exists, else the name as given.
    std::string chooseSheet(const std::string& name) const;
    void addPlistSheet(const std::string& sheet);
    void addTpbSheet(const std::string& sheet);
    void removePlistSheet(const std::string& sheet);
    void removeTpbSheet(const std::string& sheet);

    RpResourceManager* m_manager;  // borrowed
};

}  // namespace cocos2d
