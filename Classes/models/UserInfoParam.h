#pragma once
// The object posted with "UPDATE_WARN" (a copy of a reply header, posted by the reply
// decoder only) and with "UPDATE_UIINFO" (flags naming the player's numbers a screen has
// just changed in the stored login reply). The poster creates it and hands it to the
// autorelease pool before posting, so it lives until the end of the frame; observers only
// read it during their call, and one that keeps it retains it.
#include "cocoa/CCObject.h"
#include "mesk.pb.h"

class UserInfoParam : public cocos2d::CCObject {
public:
    UserInfoParam();
    ~UserInfoParam() override;
    // A new, autoreleased parameter with every flag false.
    static UserInfoParam* create();

    // Which numbers of the stored Characters changed.
    bool goldChanged = false;
    bool lancoinChanged = false;
    bool energyChanged = false;
    bool robEnergyChanged = false;
    // The reply header posted with "UPDATE_WARN".
    RespHead head;
    // When 1 or more, the hub badge the "UPDATE_WARN" observer handles instead of `head`.
    int badgeTag = 0;
};
