/*
 * Holds an accepted prop upgrade for one second and then writes it into the stored login. start
 * hands a timer object to the engine's scheduler, and fire takes the object back off it, applies
 * the change and tells the screen. The list behind pending is shared state: the constructor adds
 * to it, and fire and the destructor take entries out, so pendingRow can look up rows that have
 * not reached the login yet.
 */
#include "PropUpgrade.h"

#include "UserInfoParam.h"
#include "WzModelCenter.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "platform/CCCommon.h"
#include "support/CCNotificationCenter.h"

#include <algorithm>
#include <vector>

using namespace cocos2d;

namespace {

// The upgrades whose timers have not fired yet, oldest first (borrowed: each leaves in its
// destructor).
std::vector<PropUpgrade*>& pending() {
    static std::vector<PropUpgrade*> timers;
    return timers;
}

}  // namespace

// The gold still goes when the bag lacks the material, since that case is only logged. With 5 in
// the bag, a count of 3 leaves 2, and a count of 5 or more removes the entry.
void PropUpgrade::applyTo(const Change& change, LoginResp* login) {
    if (!login) return;
    if (change.materialItemId != 0 && change.materialCount > 0) {
        auto* bag = login->mutable_bagitems();
        int found = -1;
        for (int i = 0; i < bag->size(); ++i) {
            if (bag->Get(i).itemid() == change.materialItemId) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            CCLog("prop upgrade: no bag entry of material %d to take %d from", change.materialItemId,
                  change.materialCount);
        } else if (bag->Get(found).count() <= change.materialCount) {
            // Never a negative count: an entry that cannot cover the upgrade is used up.
            bag->SwapElements(found, bag->size() - 1);
            bag->RemoveLast();
        } else {
            bag->Mutable(found)->set_count(bag->Get(found).count() - change.materialCount);
        }
    }
    Characters* c = login->mutable_characters();
    c->set_gold(c->gold() - change.goldCost);
    if (change.newPropXmlId == 0) {
        CCLog("prop upgrade: the reply for prop %d names no new row; the prop keeps its row", change.propId);
        return;
    }
    for (CharPropsStatus& p : *login->mutable_props())
        if (p.prop().id() == change.propId) p.mutable_prop()->set_propxmlid(change.newPropXmlId);
}

void PropUpgrade::start(const Change& change, std::weak_ptr<void> owner,
                        std::function<void(const Change&)> landed) {
    auto* timer = new PropUpgrade(change, std::move(owner), std::move(landed));
    // The selector repeats every kDelay seconds until it is unscheduled, so fire has to unschedule
    // itself for the change to be applied once.
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(schedule_selector(PropUpgrade::fire),
                                                                   timer, kDelay, false);
    timer->release();  // the scheduler holds it until it fires
}

PropUpgrade::PropUpgrade(const Change& change, std::weak_ptr<void> o, std::function<void(const Change&)> l)
    : captured(change),
      session(WzModelCenter::getSingleton()->sessionSerial()),
      owner(std::move(o)),
      landed(std::move(l)) {
    pending().push_back(this);
}

PropUpgrade::~PropUpgrade() {
    auto& timers = pending();
    // Does nothing after fire, which has already taken the timer out; it matters for a timer
    // destroyed without firing, whose pointer would otherwise dangle in the list.
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

int PropUpgrade::pendingRow(int propId) {
    const unsigned now = WzModelCenter::getSingleton()->sessionSerial();
    const auto& timers = pending();
    // Searching from the newest end lets the latest upgrade win: with rows 102 and then 103
    // pending for one prop, the answer is 103.
    for (auto it = timers.rbegin(); it != timers.rend(); ++it) {
        const PropUpgrade* timer = *it;
        if (timer->session == now && timer->captured.propId == propId && timer->captured.newPropXmlId != 0)
            return timer->captured.newPropXmlId;
    }
    return 0;
}

void PropUpgrade::fire(float) {
    retain();  // unscheduling drops the scheduler's reference
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(schedule_selector(PropUpgrade::fire),
                                                                     this);
    // Landing now: a later upgrade of the prop reads its row from the stored login.
    auto& timers = pending();
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
    if (session != WzModelCenter::getSingleton()->sessionSerial()) {
        CCLog("prop upgrade: prop %d was upgraded in an earlier login; nothing applied", captured.propId);
        release();
        return;
    }
    applyTo(captured, WzModelCenter::getSingleton()->getLoginInfo());
    UserInfoParam* param = UserInfoParam::create();
    param->goldChanged = true;
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_UIINFO", param);
    if (!owner.expired() && landed) landed(captured);
    // This can drop the last reference and delete the timer, so no member may be touched after it.
    release();
}
