/*
 * Lets the player choose which stored hero leads: a band shows the current leader and the
 * candidate with their buff texts, and a horizontal carousel holds the heroes. Scrolling arms a
 * settle timer; CheckTableAniUpdate then snaps the row to a cell, and TableAniFinish lights the
 * cell resting in the centre, whose hero becomes the candidate. The light node inside a cell is
 * the state the rest relies on: the select button and a tap on the lit cell both find their hero
 * through it. The reply is checked against the id that was sent and written into the stored login
 * first; the screen is replaced by the roster only if it is still running.
 */
#include "LeaderLayer.h"

#include "CarouselSnap.h"
#include "CustomTableViewCell.h"
#include "HeroModel.h"
#include "PersonScreens.h"
#include "PersonLayer.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "WzHeroSprite.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "buffs_buffs.h"
#include "heros_heros.h"
#include "personui.h"
#include "userLevels_userLevels.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "network/CCHttpResponse.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <cstdint>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr const char* kWho = "leader choice";
LoginResp* login() {
    return WzModelCenter::getSingleton()->getLoginInfo();
}

// Black at alpha 50 of 255, the size of one carousel cell, so it shades the cell without hiding
// it.
CCLayerColor* dimLayer() {
    return CCLayerColor::create(ccc4(0, 0, 0, 50), CarouselSnap::kCellWidth, CarouselSnap::kCellHeight);
}

// Moves the shade within the cell's draw order by replacing it. The light sits at 2 and the figure
// at 3, so z 1 puts the shade behind both for the lit cell, while z 4 lays it over the figure
// again. A cell without a shade is left alone.
void redim(CCNode* cell, int z) {
    if (!cell->getChildByTag(LeaderLayer::kDimTag)) return;
    cell->removeChildByTag(LeaderLayer::kDimTag, true);
    cell->addChild(dimLayer(), z, LeaderLayer::kDimTag);
}

// A hero whose buff row is missing gives empty text, so its strip stays blank.
std::string buffText(const heros_heros& row) {
    const buffs_buffs buff = buffs_buffs::findDataById(row._buff_id);
    return buff._id == kRecordNotFound ? std::string() : buff._description;
}

}  // namespace

// Returns an autoreleased screen, or null when init fails; the caller has to add or retain it
// before the pool drains.
LeaderLayer* LeaderLayer::create() {
    auto* screen = new LeaderLayer();
    if (screen->init()) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

LeaderLayer::~LeaderLayer() {
    unschedule(schedule_selector(LeaderLayer::TableAniFinish));
    unschedule(schedule_selector(LeaderLayer::CheckTableAniUpdate));
    heroList.clear();
    // The sprite sheet belongs to PersonLayer too. Once the roster has been opened in this
    // screen's place the frames must stay in the cache, or the roster's later lookups by frame
    // name would fail.
    if (!rosterReopened)
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(PersonLayer::kSheet);
}

bool LeaderLayer::init() {
    if (!PersonBase::init()) return false;
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    // Loaded before the builders below, which look up their sprites by frame name.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(PersonLayer::kSheet);
    initPersonBg();
    // Must run before initHeroList, which builds no table while heroList is empty.
    initData();
    initHeroList();
    initBtn();
    initLeaderInfo();
    return true;
}

// Blank cells on each side of the heroes, which give the first and the last hero room to reach the
// centre of the screen.
int LeaderLayer::endCells() const {
    return CarouselSnap::endCells(winSize.width);
}

// Fills heroList up to the player level's robots_max and shows the count against it: 35 stored
// heroes with a cap of 30 give 30 models and "30/30".
void LeaderLayer::initData() {
    LoginResp* l = login();
    const int cap = userLevels_userLevels::findDataById(l ? l->characters().level() : 0).robots_max;
    // Capped like the roster: the first cap robots, in server order.
    if (l)
        for (int i = 0; i < l->robotfs_size() && i < cap; ++i) {
            // The model is given a pointer to the login's own record, not to a copy made here.
            RobotF* robot = l->mutable_robotfs(i);
            heroList.push_back(
                std::make_unique<HeroModel>(heros_heros::findDataById(robot->robot().robotid()), robot));
        }
    heroCountLabel = personui::label(StringUtil::Format("%d/%d", static_cast<int>(heroList.size()), cap),
                                     personui::kNumberFont, 20);
    if (CCSprite* badge = personui::frameSprite("person_number_bg.png", kWho)) {
        badge->setAnchorPoint(CCPoint(0.5f, 0));
        badge->setPosition(CCPoint(winSize.width - 140, 92));
        addChild(badge, 12);
        heroCountLabel->setPosition(
            CCPoint(badge->getContentSize().width / 2, badge->getContentSize().height / 2));
        badge->addChild(heroCountLabel);
    } else {
        heroCountLabel->setPosition(CCPoint(winSize.width - 140, 110));
        addChild(heroCountLabel, 12);
    }
}

void LeaderLayer::initHeroList() {
    if (heroList.empty() || heroTable) return;
    heroTable = CCTableView::create(this, CCSize(winSize.width, CarouselSnap::kCellHeight));
    heroTable->setDelegate(this);
    // Lower numbers are served first. The layer itself claims every touch it is offered at
    // kTouchPriority, so the table and the buttons have to come one before it to get any.
    heroTable->setTouchPriority(kTouchPriority - 1);
    heroTable->setDirection(kCCScrollViewDirectionHorizontal);
    heroTable->setPosition(CCPoint(visibleOrigin.x, visibleOrigin.y + 103));
    heroTable->setVerticalFillOrder(kCCTableViewFillTopDown);
    heroTable->setTag(1);
    heroTable->setBounceable(false);
    addChild(heroTable);
    heroTable->reloadData();
}

void LeaderLayer::initBtn() {
    CCControlButton* select =
        personui::frameButton("player_select_btn.png", CCSize(148, 77), kTouchPriority - 1, this,
                              cccontrol_selector(LeaderLayer::SelectBtnCall), kWho);
    select->setPosition(CCPoint(winSize.width / 2, 50));
    addChild(select);
    selectButton = select;
    CCControlButton* close = personui::frameButton("shut_btn.png", CCSize(70, 70), kTouchPriority - 1, this,
                                                   cccontrol_selector(LeaderLayer::CloseBtnCall), kWho);
    close->setPosition(CCPoint(winSize.width - 70, 50));
    addChild(close);
}

// The leader is looked up in the whole stored list, not in the capped heroList, so it shows even
// when it lies past the cap. The candidate side starts with an empty box and empty text, which
// setNewLeaderInfo replaces.
void LeaderLayer::initLeaderInfo() {
    CCNode* band = titleBackground ? static_cast<CCNode*>(titleBackground) : this;
    if (LoginResp* l = login())
        for (const RobotF& r : l->robotfs())
            if (r.robot().isleader()) {
                // A copy, so moving the leader mark in the login later does not change it.
                currentLeader = r;
                hasCurrentLeader = true;
                break;
            }
    // With no marked leader this looks up the default id; the row is then not used, because both
    // readers below test hasCurrentLeader.
    heros_heros leaderRow = heros_heros::findDataById(currentLeader.robot().robotid());
    // Without a marked leader the current side stays empty.
    if (hasCurrentLeader) currentLeaderIcon = PersonScreens::heroIcon(leaderRow, false, 0, false);
    if (currentLeaderIcon) {
        currentLeaderIcon->setAnchorPoint(CCPoint(0, 0));
        currentLeaderIcon->setPosition(CCPoint(100, 30));
        band->addChild(currentLeaderIcon);
    }
    const auto caption = [&](const char* text, float x, int z) {
        CCLabelTTF* label = personui::label(text, personui::kFont, 24);
        label->setColor(ccc3(60, 32, 3));
        if (CCSprite* plate = personui::frameSprite("leader_bg.png", kWho)) {
            plate->setAnchorPoint(CCPoint(0, 0));
            plate->setPosition(CCPoint(x, 70));
            band->addChild(plate, z);
            label->setPosition(
                CCPoint(plate->getContentSize().width / 2, plate->getContentSize().height / 2));
            plate->addChild(label);
        }
    };
    // The label is attached either way, to its backing or straight to the band, because the
    // returned pointer is kept and the candidate's text is set through it later.
    const auto strip = [&](const std::string& text, float x) {
        CCLabelTTF* label = personui::label(text, personui::kFont, 24);
        label->setAnchorPoint(CCPoint(0, 0.5f));
        CCSprite* back = personui::frameSprite("leader_text_bg.png", kWho);
        if (back) {
            back->setAnchorPoint(CCPoint(0, 0));
            back->setPosition(CCPoint(x, 20));
            band->addChild(back);
            label->setPosition(CCPoint(20, back->getContentSize().height / 2 - 3));
            back->addChild(label);
        } else {
            label->setPosition(CCPoint(x + 20, 30));
            band->addChild(label);
        }
        return label;
    };
    caption("当前领队", 200, 11);
    currentBuffLabel = strip(hasCurrentLeader ? buffText(leaderRow) : std::string(), 200);
    newLeaderIcon = personui::frameSprite("box_smallbg.png", kWho);
    if (newLeaderIcon) {
        newLeaderIcon->setAnchorPoint(CCPoint(0, 0));
        newLeaderIcon->setPosition(CCPoint(568, 30));
        band->addChild(newLeaderIcon);
    }
    caption("新领队", 678, 0);
    newBuffLabel = strip("", 678);
}

// Takes the hero's kind (heros_heros id), not the id of the stored hero; 0 leaves the candidate
// side as it is. The old icon is removed and the member overwritten at once, so if no new icon can
// be made it is null and the next call skips the removal.
void LeaderLayer::setNewLeaderInfo(int herosId) {
    if (!herosId) return;
    heros_heros row = heros_heros::findDataById(herosId);
    if (newLeaderIcon) newLeaderIcon->removeFromParentAndCleanup(true);
    newLeaderIcon = PersonScreens::heroIcon(row, false, 0, false);
    if (newLeaderIcon) {
        newLeaderIcon->setPosition(CCPoint(568, 30));
        newLeaderIcon->setAnchorPoint(CCPoint(0, 0));
        (titleBackground ? static_cast<CCNode*>(titleBackground) : this)->addChild(newLeaderIcon);
    }
    if (newBuffLabel) newBuffLabel->setString(buffText(row).c_str());
}

// With 5 heroes and 2 end cells the table has 9 cells, the heroes being cells 2 to 6. No heroes
// means no cells, not a row of blanks.
unsigned int LeaderLayer::numberOfCellsInTableView(CCTableView*) {
    return heroList.empty() ? 0 : static_cast<unsigned int>(heroList.size() + 2 * endCells());
}

CCSize LeaderLayer::tableCellSizeForIndex(CCTableView*, unsigned int) {
    return CCSize(CarouselSnap::kCellWidth, CarouselSnap::kCellHeight);
}

// Builds a hero cell or a blank end cell; both start shaded, with the shade at 5 above the figure
// at 3.
CCTableViewCell* LeaderLayer::tableCellAtIndex(CCTableView* table, unsigned int idx) {
    CCTableViewCell* cell = CustomTableViewCell::clearedCell(table);
    const int i = static_cast<int>(idx);
    const int e = endCells();
    if (i >= e && i < static_cast<int>(heroList.size()) + e) {
        if (WzHeroSprite* figure = WzHeroSprite::createHeroSprite(heroList[i - e].get(), true, false)) {
            figure->setAnchorPoint(CCPoint(0.5f, 0));
            figure->setPosition(CCPoint(115, 170));
            cell->addChild(figure, 3, kFigureTag);
        }
    }
    cell->addChild(dimLayer(), 5, kDimTag);
    // The tag is the table index, end cells included. Readers subtract endCells() to get the hero:
    // with 2 end cells, tag 5 is heroList[3].
    cell->setTag(i);
    return cell;
}

// Each scroll step restarts the settle timer, so CheckTableAniUpdate runs only after the row has
// been still for the settle time. The timer is not armed during a snap, whose own movement would
// otherwise start another one.
void LeaderLayer::scrollViewDidScroll(CCScrollView*) {
    if (!heroTable || heroTable->getContainer()->getChildrenCount() == 0) return;
    CarouselSnap::dropLightsOffCentre(heroTable, kLightTag, winSize.width);
    if (!isSnapping) {
        unschedule(schedule_selector(LeaderLayer::CheckTableAniUpdate));
        scheduleOnce(schedule_selector(LeaderLayer::CheckTableAniUpdate), CarouselSnap::kLeader.settle);
    }
}

void LeaderLayer::CheckTableAniUpdate(float) {
    unschedule(schedule_selector(LeaderLayer::CheckTableAniUpdate));
    if (isSnapping || !heroTable || heroList.empty()) return;
    if (CarouselSnap::heldOrGliding(heroTable)) {
        // A glide would carry the carousel past the snap point: wait until it stops.
        scheduleOnce(schedule_selector(LeaderLayer::CheckTableAniUpdate), CarouselSnap::kLeader.settle);
        return;
    }
    // The snap is limited to hero cells: with 2 end cells and 5 heroes, cells 2 to 6, so a blank
    // cell is not chosen as the target.
    const int e = endCells();
    CarouselSnap::snapToCentre(heroTable, CarouselSnap::kLeader, winSize.width, e,
                               e + static_cast<int>(heroList.size()) - 1);
    scheduleOnce(schedule_selector(LeaderLayer::TableAniFinish), CarouselSnap::kLeader.finish);
    isSnapping = true;
}

// Ends both the settle snap and the move started by a tap. The flag is cleared first because
// CheckTableAniUpdate does nothing while it is set, and the retry below would be lost.
void LeaderLayer::TableAniFinish(float) {
    unschedule(schedule_selector(LeaderLayer::TableAniFinish));
    isSnapping = false;
    if (heroTable && !heroList.empty() && !CarouselSnap::restsCentred(heroTable, winSize.width)) {
        // Moved off the snap point meanwhile (a finger, a fling): no hero is lit until it rests.
        scheduleOnce(schedule_selector(LeaderLayer::CheckTableAniUpdate), CarouselSnap::kLeader.settle);
        return;
    }
    onSetChooseCell();
}

// The hero of the cell that carries the light, or null when none is lit. A blank cell also gives
// null: with 2 end cells and 5 heroes, tag 1 gives index -1 and tag 7 gives 5, both out of range.
HeroModel* LeaderLayer::litHero() const {
    CCNode* cell = CarouselSnap::litCell(heroTable, kLightTag);
    const int index = cell ? cell->getTag() - endCells() : -1;
    return index >= 0 && index < static_cast<int>(heroList.size()) ? heroList[index].get() : nullptr;
}

// A pending settle timer counts as movement as well, since a snap may still follow it. The
// const_cast only supplies the scheduler's lookup key; nothing is changed through it.
bool LeaderLayer::carouselMoving() const {
    if (isSnapping) return true;
    auto* self = const_cast<LeaderLayer*>(this);
    if (CCDirector::sharedDirector()->getScheduler()->isScheduled(
            schedule_selector(LeaderLayer::CheckTableAniUpdate), self))
        return true;
    return CarouselSnap::isMoving(heroTable);
}

// Lights the centred cell and returns the others to their shaded, still look. The work for the
// centred cell is done only when it has no light yet, so a repeated call on the same resting cell
// does not rebuild the icon or replay the voice.
void LeaderLayer::onSetChooseCell() {
    if (!heroTable || heroTable->getContainer()->getChildrenCount() == 0) return;
    CCNode* container = heroTable->getContainer();
    const int e = endCells();
    for (CCObject* child : container->getChildren()->data()) {
        auto* cell = static_cast<CCNode*>(child);
        auto* figure = dynamic_cast<WzHeroSprite*>(cell->getChildByTag(kFigureTag));
        const int index = cell->getTag() - e;
        const bool hero = index >= 0 && index < static_cast<int>(heroList.size());
        if (CarouselSnap::isCentred(cell->getPositionX() + container->getPositionX(), winSize.width)) {
            if (!cell->getChildByTag(kLightTag)) {
                CCNode* light = personui::frameSprite("light.png", kWho);
                // The light is also the mark litHero searches for, so an empty node takes its
                // place when the frame is missing and the hero can still be selected.
                if (!light) light = CCNode::create();
                light->setPosition(CCPoint(115, 70));
                light->setScaleX(0.7f);
                cell->addChild(light, 2, kLightTag);
                if (figure) {
                    figure->setStatusStandorStatic(false, false);
                    figure->FollowTimeAni(true);
                }
                redim(cell, 1);
                if (hero) {
                    if (const RobotF* r = heroList[index]->getRobotNet()) {
                        // Two different ids: id() names this stored hero, robotid() its kind,
                        // which the icon and the buff text are looked up by.
                        chosenRobotId = r->robot().id();
                        setNewLeaderInfo(r->robot().robotid());
                    }
                    const std::string& voice = heroList[index]->getHeroRecord()._sound_dubbing;
                    if (!voice.empty()) playHeroSaySound(voice.c_str(), false);
                }
            }
            if (hero) selectedIndex = index;
        } else {
            cell->removeChildByTag(kLightTag, true);
            redim(cell, 4);
            if (figure) {
                figure->setStatusStandorStatic(true, false);
                figure->FollowTimeAni(false);
            }
        }
    }
}

// A tap on the lit hero opens its card; a tap on another hero only moves that cell to the centre,
// and TableAniFinish lights it afterwards. Blank end cells ignore taps.
void LeaderLayer::tableCellTouched(CCTableView* table, CCTableViewCell* cell) {
    const int i = cell->getTag();
    const int e = endCells();
    if (table != heroTable || i < e || i >= static_cast<int>(heroList.size()) + e) return;
    if (cell->getChildByTag(kLightTag)) {
        playOpenSurface();
        if (HeroModel* hero = litHero())
            PersonScreens::openHeroCard(hero->getHeroRecord(), hero->getRobotNet(), false);
        return;
    }
    heroTable->setContentOffsetInDuration(
        CCPoint(CarouselSnap::centreCellAt(cell->getPositionX(), winSize.width), 0), CarouselSnap::kTapMove);
    // Keeps the scroll callbacks of this move from arming the settle timer before the cell has
    // arrived.
    isSnapping = true;
    scheduleOnce(schedule_selector(LeaderLayer::TableAniFinish), CarouselSnap::kTapFinish);
}

void LeaderLayer::SelectBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    // The lit hero is the candidate; while the carousel moves none is chosen yet.
    HeroModel* hero = litHero();
    const RobotF* r = hero ? hero->getRobotNet() : nullptr;
    if (!r || carouselMoving()) return;
    // Kept for the reply handler, which accepts only this hero as the new leader, whatever is lit
    // by then.
    sentLeaderId = r->robot().id();
    RequestCenter::getSingleton()->sendoneIntLabelInfo(
        this, httpresponse_selector(LeaderLayer::onHttpLeaderCallBack), "hero", "leader", sentLeaderId);
}

void LeaderLayer::CloseBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    RootLayer::getInstance()->dismissAllDialog();
}

// Moves the mark within the stored login. The new leader is found before anything is changed, so
// an unknown id returns false and leaves the old mark in place.
bool LeaderLayer::moveLeaderMark(LoginResp* l, int newLeaderId) {
    if (!l) return false;
    Robot* next = nullptr;
    for (RobotF& r : *l->mutable_robotfs())
        if (r.robot().id() == newLeaderId) {
            next = r.mutable_robot();
            break;
        }
    if (!next) return false;
    for (RobotF& r : *l->mutable_robotfs())
        if (r.robot().isleader()) {
            r.mutable_robot()->set_isleader(0);
            break;
        }
    // Set after the old mark is cleared, so choosing the present leader again works: its flag goes
    // to 0 and then back to 1. The pointer is still valid because no record was added or removed
    // in between.
    next->set_isleader(1);
    return true;
}

// Each check runs only while the earlier ones have passed, so at most one of them reports a
// failure, and chosen is known to be non-null by the time its kind is compared.
void LeaderLayer::onHttpLeaderCallBack(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    HeroLeaderResp reply;
    bool ok = WzModel::acceptReply(&reply, body, nullptr, 480, 320);
    const float x = WzLayer::kDesignCenterX;
    const float y = WzLayer::kDesignCenterY;
    if (ok && !reply.has_newleaderid()) {
        WzModel::incompleteReply("hero/leader", "newLeaderId", nullptr, x, y);
        ok = false;
    }
    const RobotF* chosen = personui::storedHero(sentLeaderId);
    // Another hero than the candidate sent, or one not stored, keeps the leader where it was.
    if (ok && (reply.newleaderid() != sentLeaderId || !chosen)) {
        WzModel::otherRecordReply("hero/leader", "robot", sentLeaderId, reply.newleaderid(), nullptr, x, y);
        ok = false;
    }
    if (ok && reply.has_newleaderxmlid() && reply.newleaderxmlid() != chosen->robot().robotid()) {
        WzModel::otherRecordReply("hero/leader", "hero kind", chosen->robot().robotid(),
                                  reply.newleaderxmlid(), nullptr, x, y);
        ok = false;
    }
    // This number travels in the notification's object pointer, so an observer has to cast it back
    // to an integer and must not treat it as an object.
    const int kind = ok ? chosen->robot().robotid() : 0;
    // The stored login takes the new leader even when the screen has gone meanwhile.
    if (!ok || !moveLeaderMark(login(), reply.newleaderid())) {
        WzLoading::stopLoading();
        return;
    }
    // The head portrait shows the stored leader's kind.
    CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "UPDATE_HEADIMG", reinterpret_cast<CCObject*>(static_cast<std::intptr_t>(kind)));
    // Takes the stored hero's id, unlike the notification above, which carries the kind.
    RootLayer::getInstance()->setChooseRole(reply.newleaderid());
    WzLoading::stopLoading();
    if (!isRunning()) return;
    // Set before the release below, which may run the destructor that reads it.
    rosterReopened = true;
    // Dismissing can drop the last reference to this screen; the extra one keeps it alive until
    // the roster is open and the method is done.
    retain();
    RootLayer::getInstance()->dismissDialog(this, true);
    PersonScreens::openHeroRoster();
    release();
}

// Claims every touch the table and the buttons did not take; as the delegate is registered to
// swallow touches, these do not reach the layers behind.
bool LeaderLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void LeaderLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}
