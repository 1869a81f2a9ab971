#pragma once
// The row records of the friend list's four tabs (plain values copied out of the replies) and
// the two objects posted between the friend screens: "GiftlistID" (a gift row asks the list to
// open its gift dialog) and "BtnType" (the home's action panel reports a successful action);
// and the rob threshold that the home and the rob screen share.
#include "cocoa/CCObject.h"

#include <string>

// One ranking entry of social/friends.
struct sFriendInfo {
    bool bSendRobEnergy = false;
    bool bSendEnergy = false;
    int iRank = 0;
    int iLeaderXmlId = 0;
    int iLevel = 0;
    int iScore = 0;
    int iCharId = 0;
    bool bIsMale = false;
    std::string sNickName;
};

// One gift of social/listGifts; iType is 5, 7, 8 or 9, else 0.
struct sGiftInfo {
    int iGiftlistID = 0;
    int iLeaderXmlId = 0;
    int iLevel = 0;
    std::string sNickName;
    int iType = 0;
    int iFightTimes = 1;
    int iAmount = 0;
    int iCharId = 0;
    bool bIsMale = false;
};

// One visit of social/listVisits.
struct sVisitorInfo {
    int iLeaderXmlId = 0;
    int iLevel = 0;
    std::string sNickName;
    int iItemType = 0;
    int iItemId = 0;
    int iCharId = 0;
    bool bIsMale = false;
};

// One player of social/references or social/search.
struct sSearchInfo {
    bool bIsFriend = false;
    int iLeaderXmlId = 0;
    int iLevel = 0;
    int iCharId = 0;
    bool bIsMale = false;
    std::string sNickName;
};

// Posted autoreleased with "GiftlistID"; observers only read it.
class sGiftlistID : public cocos2d::CCObject {
public:
    static sGiftlistID* create(int id) {
        auto* object = new sGiftlistID();
        object->iGiftlistID = id;
        object->autorelease();
        return object;
    }
    int iGiftlistID = 0;
};

// Posted autoreleased with "BtnType": 1 heart, 2 "shit", 4 rob.
class sBtnType : public cocos2d::CCObject {
public:
    static sBtnType* create(int type) {
        auto* object = new sBtnType();
        object->iBtnType = type;
        object->autorelease();
        return object;
    }
    int iBtnType = 0;
};

namespace friendrules {
// The least rob energy a rob needs, on the home and the rob screen alike: a client value,
// whatever a reply names.
constexpr int kRobEnergyNeeded = 4;
}  // namespace friendrules

namespace friendnote {
constexpr const char* kGiftlistID = "GiftlistID";
constexpr const char* kFriendReload = "FriendReload";
constexpr const char* kBtnType = "BtnType";
constexpr const char* kEnterFriendHome = "EnterFriendHome";
constexpr const char* kUpdateUiInfo = "UPDATE_UIINFO";
}  // namespace friendnote
