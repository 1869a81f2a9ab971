/*
 * Sorts a reply before its handler decodes it: a transport failure or an unusable body ends in
 * null, with failure dialogs moved under the host so they can be seen and pressed.
 */
#include "BattleReplies.h"

#include "CCNetDialogLayer.h"
#include "RootLayer.h"
#include "WzModel.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"

namespace {

// Moves the network-failure dialogs of the root's tip container into the host.
void moveDialogs(cocos2d::CCNode* host) {
    cocos2d::CCNode* tips = RootLayer::getInstance()->getTipContainer();
    if (!host || !tips || tips->getChildrenCount() == 0) return;
    // Collected first, because moving a dialog changes the child list being walked.
    std::vector<cocos2d::CCNode*> found;
    for (cocos2d::CCObject* child : tips->getChildren()->data())
        if (auto* dialog = dynamic_cast<CCNetDialogLayer*>(child)) found.push_back(dialog);
    for (cocos2d::CCNode* dialog : found) {
        // Holds the dialog between its two parents, since the removal could destroy it otherwise.
        // The false keeps its timers and actions.
        dialog->retain();
        dialog->removeFromParentAndCleanup(false);
        host->addChild(dialog, BattleReplies::kDialogZ);
        dialog->release();
    }
}

}  // namespace

std::vector<char>* BattleReplies::body(cocos2d::extension::CCHttpResponse* response, cocos2d::CCNode* host) {
    // A response code of 0 stands for no HTTP answer at all.
    if (response && response->getResponseCode() == 0) {
        cocos2d::CCLog("response failed");
        cocos2d::CCLog("error buffer: %s", response->getErrorBuffer());
        // The dialog releases the request's overlay count and offers the retry.
        CCNetDialogLayer::create(response->getHttpRequest());
        moveDialogs(host);
        return nullptr;
    }
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) moveDialogs(host);
    return body;
}
