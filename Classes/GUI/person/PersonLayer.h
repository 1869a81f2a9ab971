#pragma once
// The hero roster: every hero of the player (up to the level's hero cap, in server order) in
// a snapping carousel of figures, the battle lineup as a strip of portraits, the lineup's
// fight power and a hero counter; five buttons act on the lit hero (the carousel rests centred
// on one; while it moves none is lit and they do nothing): upgrade, evolution, equipment, join
// or quit the lineup ("hero"/"joinArmy", "quitArmy") and decomposition ("hero"/"decompose")
// into fragments for gold. The leader button hands over to the leader choice; close returns
// to the hub.
//
// Replies change the stored login only on success, for the hero the request named (a reply
// about another hero, or without the fragments and cost of a decomposition, is a failure with
// the tip), also when the screen has gone meanwhile: a join or quit sets the hero's fightable, the lineup ids and
// the formation, and the screen (while it runs) re-derives its lineup sign and join button
// from the stored record. A decomposition takes the gold, removes the hero with its model,
// frees its equipment (back into the bag) and adds its fragments to the bag. A framed dialog
// at -9, its controls at -10. Main thread only.
#include "PersonBase.h"
#include "mesk.pb.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"

#include <array>
#include <memory>
#include <vector>

class HeroModel;
class WzConfirmDialog;
namespace cocos2d {
class CCArray;
class CCLabelTTF;
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class PersonLayer : public PersonBase,
                    public cocos2d::extension::CCTableViewDataSource,
                    public cocos2d::extension::CCTableViewDelegate {
public:
    static constexpr int kTouchPriority = -9;
    static constexpr int kControlPriority = -10;
    static constexpr int kHeroTableTag = 1;
    static constexpr int kLineupTableTag = 2;
    static constexpr int kFigureTag = 400;
    static constexpr int kDimTag = 401;
    static constexpr int kLightTag = 500;
    static constexpr int kLineupSignTag = 600;
    static constexpr int kStripContentTag = 1;
    static constexpr int kStripLockTag = 2;
    static constexpr int kStripCells = 8;
    static constexpr int kBadgeTag = 700;
    static constexpr const char* kSheet = "person/person.plist";
    static constexpr const char* kLeaderTip = "领队不可分解";
    static constexpr const char* kInLineupTip = "已上阵不可分解";
    static constexpr const char* kFullTip = "上阵人数已满";
    static constexpr const char* kLastOneTip = "上阵角色至少一人";
    static constexpr const char* kGoldTip = "金币不足";
    static constexpr const char* kTopEvolutionTip = "当前进阶已达最高";
    static constexpr const char* kUnlockTip = "等级%d解锁";
    // The hero a decomposition confirm showed is no longer one to decompose.
    static constexpr const char* kHeroChangedTip = "该英雄已变化，请重新选择";

    // The join button's look for the hero: in the lineup or not, its current tag, the lineup
    // count n and size c. Frame, touch on, new tag; a null frame keeps the look and touch.
    struct JoinLook {
        const char* frame;
        bool touch;
        int tag;
    };
    static JoinLook joinLook(bool inLineup, int tag, int n, int c);

    static PersonLayer* create();
    PersonLayer();
    ~PersonLayer() override;
    bool init() override;
    // A decomposition's gain not yet taken by the result's OK reaches the bag when the roster
    // leaves.
    void onExit() override;

    void initData();
    void initDownButton();
    void initTeamInfo();
    void initHerosList();
    void initJoinBattleHerosList();
    void showBattleFight();
    void reloadinfo(cocos2d::CCObject* obj);
    void RemoveSelf(cocos2d::CCObject* obj);
    void initRolePos(int robotId);
    void CheckTableAniUpdate(float dt);
    void TableAniFinish(float dt);
    void onSetChooseCell();
    void updateButtonBySelectHero();
    void onSetFightlabel();

    void upgradeButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void evolutionButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void equipmentButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void shutButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void LeaderBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void joinBattleButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void DecomposeBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void oKButtonCallBack(cocos2d::CCObject* sender, unsigned int event);
    void oKDecomposeobgainBack(cocos2d::CCObject* sender, unsigned int event);
    void onHttpRequestJoinArmy(cocos2d::extension::CCHttpClient* client,
                               cocos2d::extension::CCHttpResponse* response);
    void onHttpRequestQuitArmy(cocos2d::extension::CCHttpClient* client,
                               cocos2d::extension::CCHttpResponse* response);
    void onHttpRequestdecompose(cocos2d::extension::CCHttpClient* client,
                                cocos2d::extension::CCHttpResponse* response);

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    void scrollViewDidScroll(cocos2d::extension::CCScrollView* view) override;
    void scrollViewDidZoom(cocos2d::extension::CCScrollView*) override {}
    void tableCellTouched(cocos2d::extension::CCTableView* table,
                          cocos2d::extension::CCTableViewCell* cell) override;
    cocos2d::CCSize tableCellSizeForIndex(cocos2d::extension::CCTableView* table, unsigned int idx) override;
    cocos2d::extension::CCTableViewCell* tableCellAtIndex(cocos2d::extension::CCTableView* table,
                                                          unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cocos2d::extension::CCTableView* table) override;

    // The selected hero, or null when none is selected or the index is out of range.
    HeroModel* selectedHero() const;
    // Whether some hero of the roster is out of the lineup (one the join can put in).
    bool heroOutOfLineup() const;
    // The roster's hero of robot `robotId`, or null when none (or `robotId` is 0).
    HeroModel* heroWithId(int robotId) const;
    // Whether the carousel still moves (a finger, a glide, a snap or a pending snap): the
    // selection is not the player's yet.
    bool carouselMoving() const;
    // The player's lineup size (userLevels fightq_max of the player's level).
    static int lineupSize();

    cocos2d::CCLabelTTF* fightPowerLabel = nullptr;
    cocos2d::extension::CCControlButton* upgradeButton = nullptr;
    cocos2d::extension::CCControlButton* evolutionButton = nullptr;
    cocos2d::extension::CCControlButton* equipmentButton = nullptr;
    cocos2d::extension::CCControlButton* joinButton = nullptr;
    cocos2d::extension::CCControlButton* decomposeButton = nullptr;
    cocos2d::extension::CCControlButton* leaderButton = nullptr;
    cocos2d::CCArray* carouselCells = nullptr;
    cocos2d::extension::CCTableView* heroTable = nullptr;
    cocos2d::extension::CCTableView* lineupTable = nullptr;
    std::vector<std::unique_ptr<HeroModel>> heroList;
    std::vector<HeroModel*> lineupList;
    cocos2d::extension::CCTableViewCell* selectedCell = nullptr;
    int selectedIndex = -1;
    cocos2d::CCLabelTTF* heroCountLabel = nullptr;
    CharBag decomposeGain;
    bool isSnapping = false;
    std::array<int, 6> decomposedEquips{};
    WzConfirmDialog* decomposeDialog = nullptr;
    bool leaderOpened = false;
    // Set from the decompose send until its reply: a second OK sends nothing.
    bool decomposePending = false;
    // Set from a decomposition reply until its pieces and fragments are in the bag.
    bool decomposeGainPending = false;
    // The heroes the lineup and the decomposition requests in flight name (Robot.id).
    int lineupRobotId = 0;
    int decomposeRobotId = 0;
    // The fragment (items_items id) the decomposition in flight is to give; 0 when its row names none.
    int decomposeFragmentId = 0;
    // The hero the open decomposition confirm shows (Robot.id); 0 when none is open. Its OK
    // acts on this hero, never on whatever is selected by then.
    int decomposeShownId = 0;

private:
    int endCellCount() const;
    void reskin(cocos2d::extension::CCControlButton* button, const char* frame);
    void openGrowth(int kind);
    void centreOn(int heroIndex, float duration, float finish);
    bool lineupReply(cocos2d::extension::CCHttpResponse* response, bool join);
    // The last decomposed hero's pieces and its fragments into the stored bag, once.
    void putDecomposedInBag();
};
