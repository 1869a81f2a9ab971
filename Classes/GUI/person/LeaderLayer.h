#pragma once
// The leader choice: the player's heroes (up to the level's hero cap, as in the roster) in a
// snapping carousel (CarouselSnap's leader
// timings); the lit hero the carousel rests on becomes the candidate, shown beside the
// current leader with its leader buff. Select sends the lit candidate ("hero"/"leader"; nothing
// while the carousel moves); on success the leader mark moves, the hub shows the new head
// portrait and a fresh roster opens centred on the new leader (the mark moves also when the
// screen has gone before the reply). A reply naming another hero than the one sent, one not
// stored or of another kind is a failure with the tip: the leader stays. A framed dialog at -9, its controls at -10.
// Main thread only.
#include "PersonBase.h"
#include "mesk.pb.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"

#include <memory>
#include <vector>

class HeroModel;
namespace cocos2d {
class CCLabelTTF;
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class LeaderLayer : public PersonBase,
                    public cocos2d::extension::CCTableViewDataSource,
                    public cocos2d::extension::CCTableViewDelegate {
public:
    static constexpr int kTouchPriority = -9;
    static constexpr int kFigureTag = 400;
    static constexpr int kDimTag = 401;
    static constexpr int kLightTag = 500;

    static LeaderLayer* create();
    ~LeaderLayer() override;
    bool init() override;

    void initData();
    void initHeroList();
    void initBtn();
    void initLeaderInfo();
    void setNewLeaderInfo(int herosId);
    void SelectBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void CloseBtnCall(cocos2d::CCObject* sender, unsigned int event);
    void onHttpLeaderCallBack(cocos2d::extension::CCHttpClient* client,
                              cocos2d::extension::CCHttpResponse* response);
    void CheckTableAniUpdate(float dt);
    void TableAniFinish(float dt);
    void onSetChooseCell();
    // The stored robots' leader mark moved to `newLeaderId`: false (nothing changes) when no
    // stored robot has that id.
    static bool moveLeaderMark(LoginResp* login, int newLeaderId);
    // The hero of the lit cell, or null while none is lit.
    HeroModel* litHero() const;
    // Whether the carousel still moves (a finger, a glide, a snap or a pending snap).
    bool carouselMoving() const;

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch*, cocos2d::CCEvent*) override {}
    void ccTouchEnded(cocos2d::CCTouch*, cocos2d::CCEvent*) override {}
    void ccTouchCancelled(cocos2d::CCTouch*, cocos2d::CCEvent*) override {}
    void registerWithTouchDispatcher() override;

    void scrollViewDidScroll(cocos2d::extension::CCScrollView* view) override;
    void scrollViewDidZoom(cocos2d::extension::CCScrollView*) override {}
    void tableCellTouched(cocos2d::extension::CCTableView* table,
                          cocos2d::extension::CCTableViewCell* cell) override;
    cocos2d::CCSize tableCellSizeForIndex(cocos2d::extension::CCTableView* table, unsigned int idx) override;
    cocos2d::extension::CCTableViewCell* tableCellAtIndex(cocos2d::extension::CCTableView* table,
                                                          unsigned int idx) override;
    unsigned int numberOfCellsInTableView(cocos2d::extension::CCTableView* table) override;

    cocos2d::extension::CCTableView* heroTable = nullptr;
    std::vector<std::unique_ptr<HeroModel>> heroList;
    cocos2d::CCNode* currentLeaderIcon = nullptr;
    cocos2d::CCNode* newLeaderIcon = nullptr;
    cocos2d::CCLabelTTF* currentBuffLabel = nullptr;
    cocos2d::CCLabelTTF* newBuffLabel = nullptr;
    RobotF currentLeader;
    bool hasCurrentLeader = false;
    bool isSnapping = false;
    int chosenRobotId = 0;
    int selectedIndex = -1;
    cocos2d::CCLabelTTF* heroCountLabel = nullptr;
    bool rosterReopened = false;
    cocos2d::extension::CCControlButton* selectButton = nullptr;  // child
    // The candidate the leader request in flight names (Robot.id); 0 when none was sent.
    int sentLeaderId = 0;

private:
    int endCells() const;
};
