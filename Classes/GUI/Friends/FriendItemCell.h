#pragma once
// One row of the friend list's tables: a friend, a gift, a visitor or a search result, each on
// its panel of "ccb/friend_social.ccbi". The row carries its own actions: visiting the
// player's home, sending energy or rob energy, accepting a gift (through "GiftlistID" to the
// list) and asking for friendship. Made and filled once by the list (FrendLayer), owned by
// its table, which keeps it for reuse: a fill replaces everything the previous fill made, so a
// reused row shows only its own record. Its buttons take the priority the list gives (served
// before the list's own swallowing handler). Main thread only.
#include "extensions/GUI/CCScrollView/CCTableViewCell.h"

#include <functional>
#include <string>
#include <vector>

namespace cocos2d {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class FriendItemCell : public cocos2d::extension::CCTableViewCell {
public:
    static constexpr const char* kSceneFile = "ccb/friend_social.ccbi";
    // The contract with the scene file.
    enum Tag {
        kFriendPanel = 1,
        kGiftPanel = 2,
        kVisitorPanel = 3,
        kSearchPanel = 4,
        kName = 3,
        kMedalBase = 20,  // + rank 1 to 3
        kRobEnergyButton = 7,
        kEnergyButton = 9,
        kGiftText = 4,
        kGiftKind = 5,
        kGiftAmount = 7,
        kGiftAccept = 8,
        kVisitText = 4,
        kVisitButton = 5,
        kSearchVisit = 5,
        kSearchAdd = 6,
    };
    // Gift kinds (ItemType).
    static constexpr int kGiftEnergy = 5;
    static constexpr int kGiftRobEnergy = 7;
    static constexpr int kGiftGold = 8;
    static constexpr int kGiftLan = 9;
    static constexpr const char* kFont = "FZLTHJW--GB1-0";
    static constexpr const char* kFullTip = "好友数量已达上限";
    static constexpr const char* kRobEnergyFullTip = "气力已满，不能领取";
    static constexpr const char* kEnergyFullTip = "体力已满，不能领取";
    static constexpr const char* kEnergySentTip = "已赠送体力";
    static constexpr const char* kRobEnergySentTip = "已赠送气力";
    static constexpr const char* kInvitedTip = "已发送邀请";
    static constexpr const char* kExistsTip = "好友已存在";
    static constexpr int kResultAlreadyFriend = 17;

    static FriendItemCell* create(int buttonPriority);

    // One of these fills the row (again, when the table reuses it); each returns true.
    bool initFriendCell(int rank, int leaderId, const char* name, int level, int score, bool robEnergySent,
                        bool energySent, bool self, int charId, bool listFull, int male);
    bool initGiftCell(int leaderId, const char* name, int level, int type, int fightTimes, int amount,
                      int charId, int giftId, bool listFull, int male);
    bool initVisitorCell(int leaderId, const char* name, int level, int itemType, int charId, int male,
                         int itemId, bool listFull);
    bool initSearchCell(int leaderId, const char* name, int level, int charId, bool isFriend, bool listFull,
                        int male);

    // Row actions (touch-up-inside).
    void PlayerHomeBtn(cocos2d::CCObject* sender, unsigned int event);
    void PlayerHomeItem(cocos2d::CCObject* sender);
    void FriendSugarBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void FriendBottleBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void GiftAccessBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void AddFriendBtnCall(cocos2d::CCObject* sender, unsigned int event);

    void onHttpRequestHome(cocos2d::extension::CCHttpClient* client,
                           cocos2d::extension::CCHttpResponse* response);
    void onHttpRequestPresent(cocos2d::extension::CCHttpClient* client,
                              cocos2d::extension::CCHttpResponse* response);
    void onHttpRequestAddFriend(cocos2d::extension::CCHttpClient* client,
                                cocos2d::extension::CCHttpResponse* response);

    // Told the character id and the kind when a gift the row sent has gone through, so the
    // list writes it into the row's record; set by the list, called only while it lives.
    std::function<void(int charId, int kind)> giftSent;

    // The gift row's icon frame by kind; "gold.png" for a kind of its own.
    static const char* giftIconFrame(int type);

    // What the row holds (tests and diagnostics).
    cocos2d::CCNode* getSceneRoot() const { return sceneRoot; }
    cocos2d::CCNode* getPanel() const { return panel; }
    cocos2d::CCNode* getHeroMenu() const { return heroMenu; }
    int getCharId() const { return charId; }

private:
    FriendItemCell() = default;
    void initCommonInfo(int panelTag);
    // Takes away what the last fill made and puts back the scene-file states it changed.
    void clearFill();
    // A node a fill adds to the panel, taken away by the next fill.
    void addMade(cocos2d::CCNode* node);
    // The hero icon, name, level and sex sign of every row kind.
    void commonRow(int leaderId, const char* name, int level, int male, float iconX,
                   const cocos2d::CCPoint* levelAt);
    cocos2d::CCNode* button(int tag) const;

    int buttonPriority = 0;
    cocos2d::CCNode* sceneRoot = nullptr;  // children of the cell
    cocos2d::CCNode* panel = nullptr;
    cocos2d::CCNode* heroMenu = nullptr;
    cocos2d::CCNode* robEnergyButton = nullptr;
    cocos2d::CCNode* energyButton = nullptr;
    cocos2d::CCNode* addButton = nullptr;
    std::vector<cocos2d::CCNode*> made;  // children of the panels
    cocos2d::CCPoint friendNameHome;     // the friend panel's name label, as the scene file places it
    std::string visitTextHome;           // the visitor panel's text, as the scene file has it
    int sentKind = 0;
    int sentCharId = 0;  // the player the request in flight names
    int charId = 0;
    int giftId = 0;
    int giftType = 0;
    int visitItemType = 0;
    bool listFull = false;
};
