#pragma once
// A hero that a reply brings as new (a summon, a compose) joins the stored heroes as a new
// record only when it is one: it carries an id no stored hero has and names its kind, a
// heros_heros row of the game data (the one the request asked for, where it asked for one).
// The one check of every reply handler that appends a hero. Stateless; main thread only.
#include "mesk.pb.h"

namespace cocos2d {
class CCNode;
}

struct NewHeroRecord {
    // Whether `hero` may be appended to the heroes of `login`. When it may not, a log line
    // naming `action` and the tip of WzModel at (x, y) in tipParent (the root layer when null):
    // incompleteReply without an id or a kind, otherRecordReply for an id a stored hero has, a
    // kind the game data does not hold, or a kind other than `kind` (0: any).
    static bool accepted(const char* action, const RobotF& hero, const LoginResp& login, int kind,
                         cocos2d::CCNode* tipParent, float x, float y);
};
