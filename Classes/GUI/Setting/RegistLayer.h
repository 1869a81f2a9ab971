#pragma once
// The registration dialog's account creation from a microblog account: when the microblog
// client reports a successful authorisation while the dialog stands in the root layer's tip
// container under tag 20, the root layer's TipCallBack calls WeiBoCall, which sends
// user/createAccountByWeiboId. Its view and who opens it are not part of the game yet; the
// dialog is a plain layer with one node that carries its floating tips. Main thread only.
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace cocos2d {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class RegistLayer : public cocos2d::CCLayer {
public:
    // Null when init fails; otherwise autoreleased. The opener adds it to the tip container
    // with RootLayer::kRegistDialogTag.
    static RegistLayer* create();
    bool init() override;

    // Sends user/createAccountByWeiboId when the stored authorisation result is "0".
    void WeiBoCall();
    void onHttpRequestWeiBo(cocos2d::extension::CCHttpClient* client,
                            cocos2d::extension::CCHttpResponse* response);

    // The parent of the dialog's floating tips (a child of the dialog).
    cocos2d::CCNode* getTipParent() const { return m_tipParent; }

private:
    cocos2d::CCNode* m_tipParent = nullptr;
};
