/*
 * Passes a share request to the function held in the one Functions slot, and refuses it with a log
 * line while that function is empty.
 */
#include "ShareBridge.h"

#include "platform/CCCommon.h"

#include <utility>

namespace {

// Built on first use, so install() works even from another file's static initialiser.
ShareBridge::Functions& installed() {
    static ShareBridge::Functions functions;
    return functions;
}

}  // namespace

void ShareBridge::install(Functions functions) {
    installed() = std::move(functions);
}

void ShareBridge::shareToMicroblog(const std::string& folder) {
    if (!installed().microblog) {
        cocos2d::CCLog("microblog share: no sharing client; nothing sent");
        return;
    }
    installed().microblog(folder);
}

bool ShareBridge::shareToChat(const std::string& folder) {
    if (!installed().chat) {
        cocos2d::CCLog("chat share: no sharing client; nothing sent");
        return false;
    }
    return installed().chat(folder);
}
