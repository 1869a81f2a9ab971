#include "RpCCBReaderHook.h"

#include <memory>

#include "RpFileData.h"
#include "RpResourceManager.h"
#include "cocoa/CCData.h"
#include "enginehooks.h"
#include "extensions/CCBReader/CCBReader.h"
#include "platform/CCCommon.h"

namespace cocos2d {

namespace {

RpResourceManager* g_manager = nullptr;  // borrowed; the one the installed hook reads through

}  // namespace

void RpCCBReaderHook::install(RpResourceManager* manager) {
    g_manager = manager;
    extension::CCBReader::setReadNodeGraphFromFileHook(&RpCCBReaderHook::readNodeGraphFromFile);
}

// The hook itself stays installed and, unbound, hands over to the engine's route: the
// manager may go at exit, after the engine's hook holder is already destroyed.
void RpCCBReaderHook::unbind(RpResourceManager* manager) {
    if (manager && g_manager == manager) g_manager = nullptr;
}

RpResourceManager* RpCCBReaderHook::getManager() {
    return g_manager;
}

CCNode* RpCCBReaderHook::readNodeGraphFromFile(extension::CCBReader* reader, const char* name,
                                               CCObject* owner, const CCSize& parentSize) {
    if (!reader) return nullptr;
    if (!g_manager) return reader->readNodeGraphFromFileDefault(name, owner, parentSize);
    if (!name || !*name) {
        CCLog("CCBReader: no scene file name");
        return nullptr;
    }
    CCLog("%s", name);
    std::string file = rpSceneFileName(name);
    std::unique_ptr<RpFileData> data(g_manager->getFileData(file.c_str()));
    if (!data || !data->getBytes() || data->getSize() == 0) {
        CCLog("CCBReader: cannot read %s", file.c_str());
        return nullptr;
    }
    CCData* bytes = new CCData(data->getBytes(), data->getSize());
    data.reset();
    CCNode* root = reader->readNodeGraphFromData(bytes, owner, parentSize);
    bytes->release();
    return root;
}

}  // namespace cocos2d
