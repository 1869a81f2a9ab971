#pragma once
// A prop upgrade the server has accepted ("props"/"evolve"), captured when its reply arrives:
// which prop, its material and the gold, and the new props_props row. The stored login takes
// the change one second later on the engine's scheduler, whether or not the skills screen is
// still open (the server has already made it), unless the player has logged out or in again
// meanwhile; the screen only hears of it while it lives.
// A tap on another card or a rebuilt card list meanwhile changes nothing of what is applied.
//
// The scheduler holds the timer's reference from start until it fires. Main thread only.
#include "cocoa/CCObject.h"
#include "mesk.pb.h"

#include <functional>
#include <memory>

class PropUpgrade : public cocos2d::CCObject {
public:
    static constexpr float kDelay = 1.0f;

    struct Change {
        int propId = 0;          // CharProps.id
        int newPropXmlId = 0;    // the reply's propsXmlId; 0 leaves the prop's row as it was
        int materialItemId = 0;  // items_items id of the material
        int materialCount = 0;   // taken out of the bag
        int goldCost = 0;        // taken out of Characters.gold
    };

    // The rule: the first bag entry of the material loses the count (an entry left with
    // none is removed, the last entry taking its place), the gold goes, and every stored prop
    // with the id takes the new row. A null login changes nothing.
    static void applyTo(const Change& change, LoginResp* login);

    // Applies the change to the stored login after kDelay seconds and posts "UPDATE_UIINFO"
    // (gold changed); then calls `landed` only while `owner` still lives. A login other than
    // the one of the start takes nothing.
    static void start(const Change& change, std::weak_ptr<void> owner,
                      std::function<void(const Change&)> landed);

    const Change& change() const { return captured; }
    // The row a prop stands at once the upgrades accepted for it have landed: the newest
    // pending one's new row in this login, or 0 when none is pending. An upgrade accepted
    // meanwhile starts from there, so it is charged its own level's material and gold.
    static int pendingRow(int propId);

    ~PropUpgrade() override;

private:
    PropUpgrade(const Change& change, std::weak_ptr<void> owner, std::function<void(const Change&)> landed);
    void fire(float);

    Change captured;
    unsigned session;  // WzModelCenter::sessionSerial() at the start
    std::weak_ptr<void> owner;
    std::function<void(const Change&)> landed;
};
