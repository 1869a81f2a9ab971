/*
 * Tests a hero from a reply before a caller appends it. The checks run in order and the first
 * failure reports through WzModel and returns, so a refused hero gives one report. The login is
 * only read, and appending is left to the caller.
 */
#include "NewHeroRecord.h"

#include "DataBaseTable.h"
#include "WzModel.h"
#include "heros_heros.h"

bool NewHeroRecord::accepted(const char* action, const RobotF& hero, const LoginResp& login, int kind,
                             cocos2d::CCNode* tipParent, float x, float y) {
    // Protobuf returns a default instance for an unset field, so this reference is valid even
    // before has_robot() is tested.
    const Robot& r = hero.robot();
    if (!hero.has_robot() || !r.has_id() || r.id() == 0) {
        WzModel::incompleteReply(action, "new hero's id", tipParent, x, y);
        return false;
    }
    if (!r.has_robotid() || r.robotid() == 0) {
        WzModel::incompleteReply(action, "new hero's kind", tipParent, x, y);
        return false;
    }
    for (const RobotF& stored : login.robotfs())
        if (stored.robot().id() == r.id()) {
            // Appended, two records would share the id: the reply is about a hero already held.
            WzModel::otherRecordReply(action, "new hero with a stored hero's id", 0, r.id(), tipParent, x, y);
            return false;
        }
    if (kind != 0 && r.robotid() != kind) {
        WzModel::otherRecordReply(action, "hero kind", kind, r.robotid(), tipParent, x, y);
        return false;
    }
    if (heros_heros::findDataById(r.robotid())._id == kRecordNotFound) {
        WzModel::otherRecordReply(action, "hero kind without a heros_heros row", kind, r.robotid(), tipParent,
                                  x, y);
        return false;
    }
    return true;
}
