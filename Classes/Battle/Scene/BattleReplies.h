#pragma once
// The first steps of the battle scene's reply handlers. Beyond the shared pattern
// (WzModel::replyBody), a transport failure opens the network-failure dialog's retry too,
// and the dialog is moved from the root layer (whose scene is hidden under the battle
// scene) into the battle scene: a fight's end or start must never leave the player under
// an overlay with nothing to press.
#include <vector>

namespace cocos2d {
class CCNode;
namespace extension {
class CCHttpResponse;
}
}  // namespace cocos2d

class BattleReplies {
public:
    // The body to decode, or null when the handler has nothing more to do (the overlay
    // count of the request has then been released, and a retry offered where there was a
    // request to retry).
    // A dialog opened goes into `host` (the running battle scene's layer) when given.
    static std::vector<char>* body(cocos2d::extension::CCHttpResponse* response, cocos2d::CCNode* host);
    static constexpr int kDialogZ = 1000;
};
