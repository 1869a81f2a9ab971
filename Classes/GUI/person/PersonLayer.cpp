/*
 * Runs the hero roster: a horizontal carousel of the player's heroes, a strip of lineup slots
 * above it, and a row of buttons acting on the hero lit in the centre. The models are built over
 * the stored login's records, and the lineup list borrows pointers to them. A scroll starts a
 * settle timer, its check snaps a hero cell to the centre, and the end of the snap lights the
 * cell, sets the selection and refreshes the buttons. Growth, join and decompose are refused while
 * the carousel moves. Accepted server replies update the stored login first and the nodes only
 * while the screen is running.
 */
#include "PersonLayer.h"

#include "AnalyticsReporter.h"
#include "CarouselSnap.h"
#include "CustomTableViewCell.h"
#include "GuideIds.h"
#include "HeroEquipmentLayer.h"
#include "HeroEvolutionLayer.h"
#include "HeroModel.h"
#include "NewbieguideLayer.h"
#include "PersonScreens.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "UpgradeLayer.h"
#include "WzConfirmDialog.h"
#include "WzHeroSprite.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "heroDecomposes_heroDecomposes.h"
#include "heroEvolves_heroEvolves.h"
#include "heros_heros.h"
#include "items_items.h"
#include "personui.h"
#include "userLevels_userLevels.h"
#include "actions/CCActionInterval.h"
#include "cocoa/CCArray.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "StringUtil.h"

#include <algorithm>
#include <string>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr const char* kWho = "hero roster";
// Size of a lineup strip cell. The lock tip in tableCellTouched uses half of each, 50 and 49, as
// plain numbers, so the two places have to change together.
constexpr float kStripCellWidth = 100;
constexpr float kStripCellHeight = 98;

LoginResp* login() {
    return WzModelCenter::getSingleton()->getLoginInfo();
}

// Row of the level table for the player's level. It sets the roster cap, the number of lineup
// slots and the highest evolution stage used below. Without a login it looks up level 0.
userLevels_userLevels playerLevelRow() {
    LoginResp* l = login();
    return userLevels_userLevels::findDataById(l ? l->characters().level() : 0);
}

// Reads the flag from the stored record at the moment of the call, so a reply that changes the
// record shows here without rebuilding the model. A missing hero or record counts as out of the
// lineup.
bool inLineup(const HeroModel* hero) {
    const RobotF* r = hero ? hero->getRobotNet() : nullptr;
    return r && r->robot().fightable() != 0;
}

bool isLeader(const HeroModel* hero) {
    const RobotF* r = hero ? hero->getRobotNet() : nullptr;
    return r && r->robot().isleader() != 0;
}

// Id of the hero's server record, with 0 standing for no hero or no record. heroWithId refuses 0
// for this reason, since it would match a model that has no record.
int robotIdOf(const HeroModel* hero) {
    const RobotF* r = hero ? hero->getRobotNet() : nullptr;
    return r ? r->robot().id() : 0;
}

// Black at opacity 50 of 255, about a fifth, over a whole carousel cell. Its z decides what it
// darkens: above the figure it dims the hero, below it only the background of the cell.
CCLayerColor* dimLayer() {
    return CCLayerColor::create(ccc4(0, 0, 0, 50), CarouselSnap::kCellWidth, CarouselSnap::kCellHeight);
}

// The dimming layer of a carousel cell again at z, or nothing when it has none.
void redim(CCNode* cell, int z) {
    if (!cell->getChildByTag(PersonLayer::kDimTag)) return;
    cell->removeChildByTag(PersonLayer::kDimTag, true);
    cell->addChild(dimLayer(), z, PersonLayer::kDimTag);
}

void post(const char* name) {
    CCNotificationCenter::sharedNotificationCenter()->postNotification(name);
}

}  // namespace

// Look of the join button from the hero's place, the button's last tag, the n heroes in the lineup
// and its c slots. With n 3 and c 5 a hero in the lineup gets the enabled quit look, one outside
// it the enabled join look. With n 1 the hero in it cannot be tapped out, so the lineup does not
// become empty from here. The tag returned is stored on the button and comes back as input at the
// next selection.
PersonLayer::JoinLook PersonLayer::joinLook(bool inLineup, int tag, int n, int c) {
    if (inLineup) {
        if (n > 1) return {"dwon_btn.png", true, 2};
        return {tag == 2 ? "dwon_btn.png" : "noon_btn.png", false, 2};
    }
    if (n < c) return {"on_btn.png", true, 3};
    // A null frame tells updateButtonBySelectHero to leave both the picture and the touch state as
    // they are.
    if (tag == 3) return {nullptr, false, 3};
    return {"noton_btn.png", false, 1};
}

// Two-step construction: the screen is handed to the autorelease pool only once init has
// succeeded. On failure it is deleted directly, and the destructor undoes what the constructor and
// a partial init have registered.
PersonLayer* PersonLayer::create() {
    auto* screen = new PersonLayer();
    if (screen->init()) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

PersonLayer::PersonLayer() {
    // Registered here and not in init, so the destructor's removal matches it also when init
    // fails. The notification centre does not retain its observers, so leaving without the removal
    // would let a later post call a dead object.
    CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, callfuncO_selector(PersonLayer::reloadinfo), kReloadNotification, nullptr);
    centre->addObserver(this, callfuncO_selector(PersonLayer::RemoveSelf), kRemoveSelfNotification, nullptr);
}

PersonLayer::~PersonLayer() {
    unschedule(schedule_selector(PersonLayer::TableAniFinish));
    unschedule(schedule_selector(PersonLayer::CheckTableAniUpdate));
    // lineupList holds plain pointers into the models that heroList owns, so it is emptied first.
    lineupList.clear();
    heroList.clear();
    // The sheet's frames stay cached when the leader button was used, because LeaderBtnCall opens
    // the next screen before this object is finally released.
    if (!leaderOpened) CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    // Balances the retain in initHerosList; the array is null when the carousel was not built.
    if (carouselCells) carouselCells->release();
}

bool PersonLayer::init() {
    if (!PersonBase::init()) return false;
    // Loaded before the build steps below, which create sprites and buttons by frame name.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    touchPriority = kTouchPriority;
    setTouchPriority(kTouchPriority);
    initPersonBg();
    // At guide status 11 the leader is made the remembered hero, so the carousel opens on the
    // leader whatever was remembered before.
    if (LoginResp* l = login(); l && l->characters().guidestatus() == 11) {
        for (const RobotF& r : l->robotfs())
            if (r.robot().isleader()) RootLayer::getInstance()->setChooseRole(r.robot().id());
    }
    // The order matters. The lists must be filled before the tables ask for cells, and the buttons
    // must exist before the first selection, which reskins them. The power label is made in
    // initTeamInfo and filled by showBattleFight at the end.
    initData();
    initDownButton();
    initTeamInfo();
    initHerosList();
    initJoinBattleHerosList();
    // A remembered hero is centred at once. With none, the delayed TableAniFinish looks at where
    // the carousel rests: a centred cell is lit, otherwise a settle check is scheduled to snap
    // one.
    if (const int remembered = RootLayer::getInstance()->GetChooseRole()) {
        initRolePos(remembered);
    } else {
        scheduleOnce(schedule_selector(PersonLayer::TableAniFinish), 0.1f);
    }
    showBattleFight();
    return true;
}

void PersonLayer::onExit() {
    // A decomposition whose result dialog is still open has its gain only in memory; leaving the
    // roster books it in the bag before the screen goes. Without a pending gain the call does
    // nothing.
    putDecomposedInBag();
    PersonBase::onExit();
}

int PersonLayer::lineupSize() {
    return playerLevelRow().fightq_max;
}

int PersonLayer::endCellCount() const {
    return CarouselSnap::endCells(winSize.width);
}

// The hero the buttons act on, or null. The index alone is not enough: the remembered cell must
// still carry the light and still stand for the same hero. With 2 end cells, a cell tagged 5
// stands for hero 3, so it passes only when selectedIndex is 3.
HeroModel* PersonLayer::selectedHero() const {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(heroList.size())) return nullptr;
    // Only the lit hero is selected: once its cell has lost the light (or been reused for
    // another hero) no hero is, until the carousel lights one again.
    if (!selectedCell || !selectedCell->getChildByTag(kLightTag) ||
        selectedCell->getTag() - endCellCount() != selectedIndex)
        return nullptr;
    return heroList[selectedIndex].get();
}

HeroModel* PersonLayer::heroWithId(int robotId) const {
    if (robotId == 0) return nullptr;
    for (const auto& h : heroList)
        if (robotIdOf(h.get()) == robotId) return h.get();
    return nullptr;
}

// True during a snap, while a settle check is waiting, and while the table itself reports
// movement. The waiting check counts because the selection can still change when it runs. The
// const_cast is there because the scheduler takes a non-const target; nothing is modified.
bool PersonLayer::carouselMoving() const {
    if (isSnapping) return true;
    auto* self = const_cast<PersonLayer*>(this);
    if (CCDirector::sharedDirector()->getScheduler()->isScheduled(
            schedule_selector(PersonLayer::CheckTableAniUpdate), self))
        return true;
    return CarouselSnap::isMoving(heroTable);
}

void PersonLayer::initData() {
    // Records past the level's roster cap get no model, so they do not appear in the carousel.
    const int cap = playerLevelRow().robots_max;
    LoginResp* l = login();
    if (l) {
        for (int i = 0; i < l->robotfs_size() && i < cap; ++i) {
            // The model keeps a pointer to the record inside the stored login, not a copy. This is
            // why a change to the login is seen at once, and why the models of a hero must go
            // before its record is removed.
            RobotF* robot = l->mutable_robotfs(i);
            heroList.push_back(
                std::make_unique<HeroModel>(heros_heros::findDataById(robot->robot().robotid()), robot));
            // Borrowed pointer: the model is held by a unique_ptr, so growth of the heroList
            // vector does not move it.
            if (robot->robot().fightable()) lineupList.push_back(heroList.back().get());
        }
    }
    CCSprite* badge = personui::frameSprite("person_number_bg.png", kWho);
    heroCountLabel = personui::label(StringUtil::Format("%d/%d", static_cast<int>(heroList.size()), cap),
                                     personui::kNumberFont, 20);
    if (badge) {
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

// Builds the row of action buttons from a table, 158 apart: upgrade at x 100 from the visible
// origin, evolution at 258, equipment at 416, join at 574 and decompose at 732.
void PersonLayer::initDownButton() {
    struct Row {
        CCControlButton** field;
        const char* frame;
        SEL_CCControlHandler handler;
    } rows[] = {
        {&upgradeButton, "up_btn.png", cccontrol_selector(PersonLayer::upgradeButtonCallBack)},
        {&evolutionButton, "evolution_btn.png", cccontrol_selector(PersonLayer::evolutionButtonCallBack)},
        {&equipmentButton, "person_weapon_btn.png", cccontrol_selector(PersonLayer::equipmentButtonCallBack)},
        {&joinButton, "on_btn.png", cccontrol_selector(PersonLayer::joinBattleButtonCallBack)},
        {&decomposeButton, "person_separate_btn.png", cccontrol_selector(PersonLayer::DecomposeBtnCall)},
    };
    int k = 0;
    for (const Row& row : rows) {
        CCControlButton* button =
            personui::frameButton(row.frame, CCSize(148, 75), kControlPriority, this, row.handler, kWho);
        button->setPosition(CCPoint(visibleOrigin.x + 100 + k * 158, buttonRowY));
        // Tag 1 is the starting state that updateButtonBySelectHero reads: for the upgrade button
        // it means the look below the level cap, for the join button neither of the two states
        // joinLook has set.
        button->setTag(1);
        addChild(button, 0);
        *row.field = button;
        ++k;
    }
    // Without this picture the disabled button would give no sign of its state. If the frame is
    // missing, the button still works and keeps its default disabled look.
    if (CCScale9Sprite* off = personui::frameScale9("person_unseparate_btn.png", kWho))
        decomposeButton->setBackgroundSpriteForState(off, CCControlStateDisabled);
    CCControlButton* shut = personui::frameButton("shut_btn.png", CCSize(70, 70), kControlPriority, this,
                                                  cccontrol_selector(PersonLayer::shutButtonCallBack), kWho);
    shut->setPosition(CCPoint(winSize.width - 55, buttonRowY));
    addChild(shut, 0);
}

// Needs the title band; without it neither the power label nor the leader button is made, so users
// of fightPowerLabel must expect null.
void PersonLayer::initTeamInfo() {
    if (!titleBackground) return;
    fightPowerLabel = personui::label("0", personui::kNumberFont, 28);
    fightPowerLabel->setAnchorPoint(CCPoint(0, 0.5f));
    CCSprite* sign = personui::frameSprite("battle_sign.png", kWho);
    CCSprite* caption = personui::frameSprite("allbattle_text.png", kWho);
    if (sign && caption) {
        caption->setAnchorPoint(CCPoint(0, 0.5f));
        caption->setPosition(CCPoint(20, sign->getContentSize().height / 2));
        sign->addChild(caption);
        fightPowerLabel->setPosition(
            CCPoint(caption->getContentSize().width, caption->getContentSize().height / 2));
        caption->addChild(fightPowerLabel);
        // Half the difference between band and visible width is the screen's left edge in the
        // band's coordinates when the band is centred. A band of 1136 on a visible width of 960
        // gives 88, and half the sign's width is added so that the sign starts at that edge.
        sign->setPosition(CCPoint((titleBackground->getContentSize().width - visibleSize.width) / 2 +
                                      sign->getContentSize().width / 2,
                                  45));
        titleBackground->addChild(sign);
    } else {
        // Without the sign's art the number still shows on the title band.
        fightPowerLabel->setPosition(
            CCPoint((titleBackground->getContentSize().width - visibleSize.width) / 2 + 20, 45));
        titleBackground->addChild(fightPowerLabel);
    }
    CCControlButton* leader = personui::frameButton("leader_btn.png", CCSize(90, 48), kControlPriority, this,
                                                    cccontrol_selector(PersonLayer::LeaderBtnCall), kWho);
    leader->setPosition(CCPoint(49, winSize.height - 115));
    addChild(leader, 11);
    leaderButton = leader;
    if (CCSprite* mark = personui::frameSprite("leader.png", kWho)) {
        mark->setPosition(CCPoint(45, 24));
        leader->addChild(mark);
    }
    CCLabelTTF* title = personui::label("上阵角色", personui::kFont, 32);
    title->setColor(ccc3(0, 0, 0));
    title->setPosition(CCPoint(160, winSize.height - 115));
    addChild(title, 11);
}

// Adds the server's fight power of the heroes flagged for the lineup, straight from the stored
// login. It does not go through lineupList, so it is right as soon as the record's flag has
// changed. No login shows 0.
void PersonLayer::showBattleFight() {
    int sum = 0;
    if (LoginResp* l = login())
        for (const RobotF& r : l->robotfs())
            if (r.robot().fightable()) sum += r.fightpower();
    if (fightPowerLabel) fightPowerLabel->setString(StringUtil::Format("%d", sum).c_str());
}

void PersonLayer::initHerosList() {
    // An empty roster gets no carousel, so the other methods have to check heroTable for null. A
    // second call leaves the existing table in place.
    if (heroList.empty() || heroTable) return;
    if (!carouselCells) {
        carouselCells = CCArray::create();
        // The array comes autoreleased and must outlive this frame; the destructor releases it. It
        // keeps the cells that now show a hero, which lets the light and sign updates walk them
        // without asking the table.
        carouselCells->retain();
    }
    heroTable = CCTableView::create(this, CCSize(winSize.width, CarouselSnap::kCellHeight));
    heroTable->setDelegate(this);
    heroTable->setDirection(kCCScrollViewDirectionHorizontal);
    heroTable->setVerticalFillOrder(kCCTableViewFillTopDown);
    heroTable->setTag(kHeroTableTag);
    heroTable->setPosition(CCPoint(visibleOrigin.x, visibleOrigin.y + 103));
    heroTable->setTouchPriority(kControlPriority);
    heroTable->setBoundStopDistance(50);
    heroTable->setExtendDistance(false);
    addChild(heroTable);
    heroTable->reloadData();
}

// Builds the strip of lineup slots once. lineupReply calls it again only when no strip exists yet.
void PersonLayer::initJoinBattleHerosList() {
    if (lineupTable) return;
    const float width = winSize.width > 960 ? 800 : 600;
    // A data source call made during create still finds lineupTable null and is answered as if for
    // the carousel. The reloadData below, after the assignment, is what lays the table out with
    // the strip's own sizes.
    lineupTable = CCTableView::create(this, CCSize(width, kStripCellHeight));
    lineupTable->setDelegate(this);
    lineupTable->setTouchPriority(kControlPriority);
    lineupTable->setDirection(kCCScrollViewDirectionHorizontal);
    lineupTable->setPosition(CCPoint(290, visibleOrigin.y + 440));
    lineupTable->setVerticalFillOrder(kCCTableViewFillTopDown);
    lineupTable->setTag(kLineupTableTag);
    addChild(lineupTable, 11);
    lineupTable->setFistScrollStatus(true);
    lineupTable->reloadData();
    const int size = static_cast<int>(lineupList.size());
    // Scrolls the strip so that the first slot after the last hero comes into view. With 7 heroes
    // and a width of 600 it is 100 x 8 - 600 = 200, so the strip glides 200 to the left; with 4
    // heroes it is negative and the strip stays.
    const float d = kStripCellWidth * (size + 1) - width;
    if (size < kStripCells && d > 0) lineupTable->setContentOffsetInDuration(CCPoint(-d, 0), 0.6f);
    if (CCSprite* left = personui::frameSprite("preson_arrow.png", kWho)) {
        left->setPosition(CCPoint(visibleOrigin.x + 270, visibleOrigin.y + 490));
        addChild(left, 11);
    }
    if (CCSprite* right = personui::frameSprite("preson_arrow.png", kWho)) {
        right->setFlipX(true);
        const float inset = winSize.width > 960 ? 10 : 30;
        right->setPosition(
            CCPoint(visibleSize.width - right->getContentSize().width - inset, visibleOrigin.y + 490));
        addChild(right, 11);
    }
}

unsigned int PersonLayer::numberOfCellsInTableView(CCTableView* table) {
    if (table == lineupTable) return kStripCells;
    // End cells without a hero pad both sides, so the first and the last hero can also reach the
    // centre. With 10 heroes and 2 end cells there are 14 cells, and heroes 0 to 9 sit in cells 2
    // to 11.
    return static_cast<unsigned int>(heroList.size() + 2 * endCellCount());
}

CCSize PersonLayer::tableCellSizeForIndex(CCTableView* table, unsigned int) {
    if (table == lineupTable) return CCSize(kStripCellWidth, kStripCellHeight);
    return CCSize(CarouselSnap::kCellWidth, CarouselSnap::kCellHeight);
}

// Fills a reused, cleared cell for either table. Other methods find the parts again by their tags,
// and the cell's own tag is its index, from which the hero index is worked out, so both must be
// set here.
CCTableViewCell* PersonLayer::tableCellAtIndex(CCTableView* table, unsigned int idx) {
    CCTableViewCell* cell = CustomTableViewCell::clearedCell(table);
    cell->setTag(static_cast<int>(idx));
    const int i = static_cast<int>(idx);
    if (table == lineupTable) {
        CCNode* content = nullptr;
        if (i < static_cast<int>(lineupList.size())) {
            HeroModel* hero = lineupList[i];
            const RobotF* r = hero->getRobotNet();
            content = PersonScreens::heroIcon(hero->getHeroRecord(), false, r ? r->robot().level() : 0,
                                              isLeader(hero));
        } else {
            content = personui::frameSprite("box_smallbg.png", kWho);
            // An empty node stands in for missing art, so the lock still has a parent and the
            // locked slot can still be recognised by its tag when tapped.
            if (!content) content = CCNode::create();
            // Slots from the level's lineup size upward are locked. With a size of 3, slots 0 to 2
            // are open and slot 3 is the first with a lock.
            if (i >= lineupSize()) {
                CCNode* lock = personui::frameSprite("lock_big.png", kWho);
                if (!lock) lock = CCNode::create();
                lock->setPosition(
                    CCPoint(content->getContentSize().width / 2, content->getContentSize().height / 2));
                content->addChild(lock, 2, kStripLockTag);
            }
        }
        if (!content) content = CCNode::create();
        content->setAnchorPoint(CCPoint(0, 0));
        content->setPosition(CCPoint(0, 0));
        cell->addChild(content, 1, kStripContentTag);
        return cell;
    }
    const int e = endCellCount();
    if (i >= e && i < static_cast<int>(heroList.size()) + e) {
        HeroModel* hero = heroList[i - e].get();
        if (WzHeroSprite* figure = WzHeroSprite::createHeroSprite(hero, true, false)) {
            figure->setAnchorPoint(CCPoint(0.5f, 0));
            figure->setPosition(CCPoint(115, 170));
            cell->addChild(figure, 3, kFigureTag);
        }
        // Cells are reused, so one that showed another hero before may already be in the array;
        // adding it twice would make onSetChooseCell handle it twice.
        if (carouselCells && !carouselCells->containsObject(cell)) carouselCells->addObject(cell);
        if (inLineup(hero)) {
            CCNode* sign = personui::frameSprite("person_shangzhen_sign.png", kWho);
            if (!sign) sign = CCNode::create();
            sign->setPosition(CCPoint(115, 160));
            cell->addChild(sign, 1, kLineupSignTag);
        }
    } else if (carouselCells) {
        // A cell that held a hero and is now an end cell leaves the array, so it is not lit or
        // treated as a hero.
        carouselCells->removeObject(cell);
    }
    // At z 5 the layer lies over the figure at 3, so a new cell starts dimmed. onSetChooseCell
    // puts it at 1, below the light and the figure, for the centred cell, and at 4 for the others.
    cell->addChild(dimLayer(), 5, kDimTag);
    return cell;
}

// Takes the light from cells that have left the centre and restarts the settle timer, so the check
// runs only after the scrolling has paused for the settle time. Both tables report here, and a
// call during table creation is caught by the null check.
void PersonLayer::scrollViewDidScroll(CCScrollView*) {
    if (!heroTable || !heroTable->getContainer()) return;
    CarouselSnap::dropLightsOffCentre(heroTable, kLightTag, winSize.width);
    // A running snap moves the table too; starting the timer for it would begin another snap on
    // top of the first.
    if (!isSnapping) {
        unschedule(schedule_selector(PersonLayer::CheckTableAniUpdate));
        scheduleOnce(schedule_selector(PersonLayer::CheckTableAniUpdate), CarouselSnap::kRoster.settle);
    }
}

// Settle check: once the carousel is neither held nor gliding it starts the snap and schedules
// TableAniFinish for its end. During another programmed move it leaves the work to that move's own
// finish.
void PersonLayer::CheckTableAniUpdate(float) {
    unschedule(schedule_selector(PersonLayer::CheckTableAniUpdate));
    if (isSnapping || !heroTable || heroList.empty()) return;
    if (CarouselSnap::heldOrGliding(heroTable)) {
        // A glide would carry the carousel past the snap point: wait until it stops.
        scheduleOnce(schedule_selector(PersonLayer::CheckTableAniUpdate), CarouselSnap::kRoster.settle);
        return;
    }
    const int e = endCellCount();
    // The allowed range covers hero cells only, so the snap cannot stop on an end cell. With 2 end
    // cells and 10 heroes it is cells 2 to 11.
    CarouselSnap::snapToCentre(heroTable, CarouselSnap::kRoster, winSize.width, e,
                               e + static_cast<int>(heroList.size()) - 1);
    scheduleOnce(schedule_selector(PersonLayer::TableAniFinish), CarouselSnap::kRoster.finish);
    isSnapping = true;
}

// End of a snap, a tap move or a jump. It clears isSnapping before testing the position, so that
// scrolls from here on count as the player's own again.
void PersonLayer::TableAniFinish(float) {
    unschedule(schedule_selector(PersonLayer::TableAniFinish));
    isSnapping = false;
    if (heroTable && !heroList.empty() && !CarouselSnap::restsCentred(heroTable, winSize.width)) {
        // Moved off the snap point meanwhile (a finger, a fling): no hero is lit until it rests.
        scheduleOnce(schedule_selector(PersonLayer::CheckTableAniUpdate), CarouselSnap::kRoster.settle);
        return;
    }
    onSetChooseCell();
}

// Gives the centred cell the light, the moving figure and the selection, and puts the other hero
// cells back to rest. The buttons are refreshed at the end, once selectedIndex and selectedCell
// agree.
void PersonLayer::onSetChooseCell() {
    if (!heroTable || !carouselCells) return;
    const float containerX = heroTable->getContainer()->getPositionX();
    const int e = endCellCount();
    for (CCObject* object : carouselCells->data()) {
        auto* cell = static_cast<CCTableViewCell*>(object);
        auto* figure = dynamic_cast<WzHeroSprite*>(cell->getChildByTag(kFigureTag));
        // A cell's position is relative to the scrolled container; adding the container's x gives
        // its place in the view, which is what the centre test needs.
        const float x = cell->getPositionX() + containerX;
        if (CarouselSnap::isCentred(x, winSize.width)) {
            // A cell that is already lit keeps its light and animation. The voice below lies
            // outside this check, so it plays again whenever this method runs on the same hero.
            if (!cell->getChildByTag(kLightTag)) {
                CCNode* light = personui::frameSprite("light.png", kWho);
                if (!light) light = CCNode::create();
                light->setPosition(CCPoint(115, 70));
                light->setScaleX(0.7f);
                cell->addChild(light, 2, kLightTag);
                if (figure) {
                    figure->setStatusStandorStatic(false, false);
                    figure->FollowTimeAni(true);
                }
                redim(cell, 1);
            }
            // The cell's tag counts the end cells as well; taking them off gives the place in
            // heroList.
            const int index = cell->getTag() - e;
            if (index >= 0 && index < static_cast<int>(heroList.size())) {
                selectedIndex = index;
                selectedCell = cell;
                const std::string& voice = heroList[index]->getHeroRecord()._sound_dubbing;
                if (!voice.empty()) playHeroSaySound(voice.c_str(), false);
            }
        } else {
            cell->removeChildByTag(kLightTag, true);
            redim(cell, 4);
            if (figure) {
                figure->setStatusStandorStatic(true, false);
                figure->FollowTimeAni(false);
            }
        }
    }
    updateButtonBySelectHero();
}

// Jumps to a hero without animation. For hero 3 with 2 end cells the offset is (window - cell) / 2
// - 5 x cell, which puts cell 5 in the middle. An id that is not in the roster changes nothing.
void PersonLayer::initRolePos(int robotId) {
    for (std::size_t i = 0; i < heroList.size(); ++i) {
        if (robotIdOf(heroList[i].get()) != robotId) continue;
        if (heroTable)
            heroTable->setContentOffset(CCPoint((winSize.width - CarouselSnap::kCellWidth) / 2 -
                                                    (i + endCellCount()) * CarouselSnap::kCellWidth,
                                                0),
                                        false);
        // Set so that a settle check falling due meanwhile returns without a snap; TableAniFinish
        // clears it and lights the hero.
        isSnapping = true;
        scheduleOnce(schedule_selector(PersonLayer::TableAniFinish), 0.1f);
        return;
    }
}

// Animated form of the jump in initRolePos. finish is the delay until TableAniFinish and should
// not be shorter than duration, otherwise the carousel is found off centre and goes through
// another settle check.
void PersonLayer::centreOn(int heroIndex, float duration, float finish) {
    if (!heroTable) return;
    heroTable->setContentOffsetInDuration(CCPoint((winSize.width - CarouselSnap::kCellWidth) / 2 -
                                                      (heroIndex + endCellCount()) * CarouselSnap::kCellWidth,
                                                  0),
                                          duration);
    isSnapping = true;
    scheduleOnce(schedule_selector(PersonLayer::TableAniFinish), finish);
}

void PersonLayer::tableCellTouched(CCTableView* table, CCTableViewCell* cell) {
    personui::guideClickBack();
    const int i = cell->getTag();
    if (table == heroTable) {
        const int e = endCellCount();
        // The padding cells at both ends can be tapped but stand for no hero.
        if (i < e || i >= static_cast<int>(heroList.size()) + e) return;
        // A tap on the lit hero opens its card; a tap on another hero brings that one to the
        // centre, where it becomes the selection.
        if (cell->getChildByTag(kLightTag)) {
            playOpenSurface();
            if (HeroModel* hero = selectedHero())
                PersonScreens::openHeroCard(hero->getHeroRecord(), hero->getRobotNet(), false);
            return;
        }
        heroTable->setContentOffsetInDuration(
            CCPoint(CarouselSnap::centreCellAt(cell->getPositionX(), winSize.width), 0),
            CarouselSnap::kTapMove);
        isSnapping = true;
        scheduleOnce(schedule_selector(PersonLayer::TableAniFinish), CarouselSnap::kTapFinish);
        return;
    }
    if (table != lineupTable) return;
    if (i >= 0 && i < static_cast<int>(lineupList.size())) {
        // A filled slot moves the carousel to the same hero. The match goes by record id, since
        // the place in the strip and the place in the roster differ.
        const int robotId = robotIdOf(lineupList[i]);
        for (std::size_t k = 0; k < heroList.size(); ++k)
            if (robotIdOf(heroList[k].get()) == robotId) {
                centreOn(static_cast<int>(k), CarouselSnap::kTapMove, CarouselSnap::kTapFinish);
                return;
            }
        return;
    }
    if (i < lineupSize()) return;  // a free open slot
    cell->setZOrder(10);
    // Asks which player level opens this slot. If the table has none, or the cell has no lock, the
    // tap stays without sound or tip.
    const std::optional<int> level = userLevels_userLevels::levelOpeningSlot(i);
    CCNode* content = cell->getChildByTag(kStripContentTag);
    if (content && content->getChildByTag(kStripLockTag) && level) {
        playSound("ui/lock.mp3", false);
        CCNode* container = lineupTable->getContainer();
        // The tip goes to the middle of the tapped cell, following the strip's scroll. For slot 4
        // it is 9 x 50 = 450 from the container's left, the middle of the cell from 400 to 500.
        RootLayer::getInstance()->BounchTip(
            this, StringUtil::Format(kUnlockTip, *level).c_str(),
            container->getPositionX() + lineupTable->getPositionX() + (2 * i + 1) * 50,
            container->getPositionY() + lineupTable->getPositionY() + 49, false);
    }
}

void PersonLayer::reskin(CCControlButton* button, const char* frame) {
    personui::setNormalFrame(button, frame, kWho);
}

// Brings the action buttons in line with the selected hero. Without a selection they keep their
// last look; the handlers test selectedHero again themselves, so an old look does not act on a
// wrong hero.
void PersonLayer::updateButtonBySelectHero() {
    HeroModel* hero = selectedHero();
    if (!hero) return;
    const heros_heros& row = hero->getHeroRecord();
    const RobotF* r = hero->getRobotNet();
    const int level = r ? r->robot().level() : 0;
    // The tag remembers which picture the button carries, so it is reskinned only when the hero
    // crosses the cap. At level 20 of 20 a button with tag 1 changes to the capped look and tag 2.
    if (level >= row._level_limit && upgradeButton->getTag() == 1) {
        reskin(upgradeButton, "notup_btn.png");
        upgradeButton->setTag(2);
    } else if (level < row._level_limit && upgradeButton->getTag() == 2) {
        reskin(upgradeButton, "up_btn.png");
        upgradeButton->setTag(1);
    }
    // The leader and heroes in the lineup cannot be decomposed. A tap on the disabled button is
    // answered with the reason in ccTouchEnded.
    decomposeButton->setEnabled(!isLeader(hero) && !inLineup(hero));
    const int s = row._evo_state;
    const int m = playerLevelRow().evolve_max;
    const char* evolution = nullptr;
    // Ready needs the level cap reached, the stage below the player's allowance and a next form.
    // At level 40 of 40 and stage 3, an allowance of 5 gives the ready look and an allowance of 3
    // the one for not ready. From stage 9 on, the hard pictures replace the ordinary ones.
    if (level >= row._level_limit && s < m && row._next_id != 0) {
        evolution = s < 9 ? "evolution_btn.png" : "hard_btn.png";
    } else if (s == 9 && row._next_id == 0) {
        evolution = "notevolution_btn.png";
    } else {
        evolution = s < 9 ? "notevolution_btn.png" : "unhard_btn.png";
    }
    reskin(evolutionButton, evolution);
    // The old badge goes first, because the button is shared by the heroes: the last one may have
    // had its materials and this one not.
    evolutionButton->removeChildByTag(kBadgeTag, true);
    const heroEvolves_heroEvolves recipe = heroEvolves_heroEvolves::forHero(row);
    // Amount of an item in the stored bag. Item 0 is an unused recipe slot and reports a huge
    // amount, so it counts as filled. Several entries of one item are not added up; entries of 3
    // and 5 give 5.
    const auto held = [](int itemId) {
        if (itemId == 0) return 1 << 30;
        int most = 0;
        if (LoginResp* l = login())
            for (const CharBag& b : l->bagitems())
                if (b.itemid() == itemId) most = std::max(most, b.count());
        return most;
    };
    // A hero without a recipe gets no badge, and neither does one with a slot still short.
    if (recipe._id != kRecordNotFound &&
        recipe.satisfiedSlots(held) == static_cast<int>(recipe.itemSlots().size()))
        if (CCSprite* badge = personui::frameSprite("person_used.png", kWho)) {
            badge->setPosition(CCPoint(120, 60));
            evolutionButton->addChild(badge, 1, kBadgeTag);
        }
    LoginResp* l = login();
    // The button's present tag goes in because the result depends on the last state as well as on
    // the counts.
    const JoinLook look =
        joinLook(inLineup(hero), joinButton->getTag(), l ? l->fightqarr_size() : 0, lineupSize());
    if (look.frame) {
        reskin(joinButton, look.frame);
        joinButton->setTouchEnabled(look.touch);
    }
    joinButton->setTag(look.tag);
}

// Common path of the growth buttons: kind 0 is upgrade, 1 evolution, anything else equipment. The
// sound comes before the checks, so a refused tap is still heard.
void PersonLayer::openGrowth(int kind) {
    playButtonSound();
    HeroModel* hero = selectedHero();
    if (carouselMoving() || !hero) return;
    // Evolution needs a next form; without one a tip at the button replaces the screen. The other
    // two kinds have no such limit here.
    if (kind == 1 && hero->getHeroRecord()._next_id == 0) {
        RootLayer::getInstance()->BounchTip(this, kTopEvolutionTip, evolutionButton->getPositionX(),
                                            evolutionButton->getPositionY(), false);
        return;
    }
    personui::guideClickBack();
    // Remembered by id so that the roster can centre the same hero when it is built or reloaded
    // later.
    RootLayer::getInstance()->setChooseRole(robotIdOf(hero));
    RootLayer* root = RootLayer::getInstance();
    if (kind == 0) {
        if (UpgradeLayer* screen = UpgradeLayer::create(hero)) root->addDialog(screen, true, true, 2, true);
    } else if (kind == 1) {
        if (HeroEvolutionLayer* screen = HeroEvolutionLayer::create(hero))
            root->addDialog(screen, true, true, 0, true);
    } else if (HeroEquipmentLayer* screen = HeroEquipmentLayer::create(hero)) {
        root->addDialog(screen, true, true, 2, true);
    }
}

void PersonLayer::upgradeButtonCallBack(CCObject*, unsigned int) {
    openGrowth(0);
}
void PersonLayer::evolutionButtonCallBack(CCObject*, unsigned int) {
    openGrowth(1);
}
void PersonLayer::equipmentButtonCallBack(CCObject*, unsigned int) {
    openGrowth(2);
}

void PersonLayer::shutButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    personui::guideClickBack();
    if (HeroModel* hero = selectedHero()) RootLayer::getInstance()->setChooseRole(robotIdOf(hero));
    RootLayer::getInstance()->dismissDialog(this, true);
}

// Closes the open dialogs and goes on to the leader screen, keeping the selected hero remembered.
void PersonLayer::LeaderBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    // Must be set before the dismissal, since the destructor reads it to decide whether the
    // sheet's frames are dropped.
    leaderOpened = true;
    if (HeroModel* hero = selectedHero()) RootLayer::getInstance()->setChooseRole(robotIdOf(hero));
    // Dismissing can let go of the last reference to this screen; the extra one keeps it alive
    // until the leader screen has been opened.
    retain();
    RootLayer::getInstance()->dismissDialog(nullptr, true);
    PersonScreens::openLeader();
    release();
}

void PersonLayer::RemoveSelf(CCObject*) {
    RootLayer::getInstance()->dismissDialog(this, true);
}

// Rebuilds the cells over the same models. The cells come back cleared and without a light, so a
// hero has to be centred and lit anew: the remembered one, or whatever rests in the centre.
void PersonLayer::reloadinfo(CCObject*) {
    if (heroTable) heroTable->reloadData();
    if (const int remembered = RootLayer::getInstance()->GetChooseRole()) {
        initRolePos(remembered);
    } else {
        scheduleOnce(schedule_selector(PersonLayer::TableAniFinish), 0.1f);
    }
    if (lineupTable) lineupTable->reloadData();
}

bool PersonLayer::heroOutOfLineup() const {
    return std::any_of(heroList.begin(), heroList.end(),
                       [](const std::unique_ptr<HeroModel>& h) { return !inLineup(h.get()); });
}

// Sends a join or a quit, depending on where the stored record has the hero now. Nothing in the
// roster changes until the reply is accepted.
void PersonLayer::joinBattleButtonCallBack(CCObject*, unsigned int) {
    HeroModel* hero = selectedHero();
    LoginResp* l = login();
    if (carouselMoving() || !hero || !l) return;
    RequestCenter* center = RequestCenter::getSingleton();
    // Kept for lineupReply, which checks the answer against it, as the selection may have moved by
    // then.
    lineupRobotId = robotIdOf(hero);
    if (inLineup(hero)) {
        if (l->characters().guidestatus() == guideid::kLineUp) {
            // This guide step keeps the hero in; with no other hero to put in it cannot go on.
            if (!heroOutOfLineup())
                NewbieguideLayer::endForRefusal(guideid::kLineUp, "the join button",
                                                "every hero is in the lineup");
            return;
        }
        center->sendquitArmy(this, httpresponse_selector(PersonLayer::onHttpRequestQuitArmy), "hero",
                             "quitArmy", robotIdOf(hero));
        return;
    }
    personui::guideClickBack();
    center->sendjoinArmy(this, httpresponse_selector(PersonLayer::onHttpRequestJoinArmy), "hero", "joinArmy",
                         robotIdOf(hero));
}

// Shared answer to join and quit. The reply must parse, name a hero, and name the one that was
// sent before the login is touched. It returns true for an accepted reply, also when that changed
// nothing.
bool PersonLayer::lineupReply(CCHttpResponse* response, bool join) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return false;
    JoinArmyResp reply;
    bool ok = WzModel::acceptReply(&reply, body, nullptr, 480, 320);
    LoginResp* l = login();
    if (ok) CCLog("%s", reply.DebugString().c_str());
    const int robotId = lineupRobotId;
    const char* action = join ? "hero/joinArmy" : "hero/quitArmy";
    if (ok && !reply.has_effectedrobotid()) {
        WzModel::incompleteReply(action, "effectedRobotId", nullptr, WzLayer::kDesignCenterX,
                                 WzLayer::kDesignCenterY);
        ok = false;
    }
    if (ok && (reply.effectedrobotid() != robotId || !personui::storedHero(robotId))) {
        // Another hero than the one sent, or one not stored: the lineup is not known to have changed.
        WzModel::otherRecordReply(action, "robot", robotId, reply.effectedrobotid(), nullptr,
                                  WzLayer::kDesignCenterX, WzLayer::kDesignCenterY);
        ok = false;
    }
    // Only a refused join ends the guide step, since that step waits for a hero to be put in. The
    // loading sign is stopped on this path as on the normal one.
    if (!ok || !l) {
        if (!ok && join)
            NewbieguideLayer::endForRefusal(guideid::kLineUp, "the join", "the server refused it");
        WzLoading::stopLoading();
        return false;
    }
    // The stored lineup follows the server for the hero the request named, also when the
    // roster has gone meanwhile; a reply that finds the hero where the request wanted it
    // changes nothing stored.
    RobotF* record = personui::storedHero(robotId);
    // Compares the stored flag with the wish. A join reply for a hero already flagged gives false,
    // so its id is not added to the lineup a second time.
    const bool changed = record && (record->robot().fightable() != 0) != join;
    if (changed) {
        record->mutable_robot()->set_fightable(join ? 1 : 0);
        // The list of lineup ids has to follow the flag, because its length is the count from
        // which the join button and its tips are worked out.
        auto* ids = l->mutable_fightqarr();
        if (join)
            ids->Add(robotId);
        else
            ids->erase(std::remove(ids->begin(), ids->end(), robotId), ids->end());
        // The reply's formation replaces the stored one, an empty list too (the formation
        // screen then places the lineup).
        WzModel::storeLineup(kWho, reply.formationarr(), l);
    }
    // Posted for each accepted reply, after the stored lineup has been brought up to date, so that
    // observers read the new state.
    post("RefreshStandHero");
    // The reply may arrive after the roster has left the stage; from here on only its own nodes
    // and lists are concerned.
    if (isRunning()) {
        if (selectedHero() && selectedCell) playActive();
        if (changed) {
            // The hero is taken out first in both directions, so a join places it once, at the end
            // of the strip.
            lineupList.erase(std::remove_if(lineupList.begin(), lineupList.end(),
                                            [&](HeroModel* h) { return robotIdOf(h) == robotId; }),
                             lineupList.end());
            if (HeroModel* joined = join ? heroWithId(robotId) : nullptr) lineupList.push_back(joined);
            if (!lineupTable && join) initJoinBattleHerosList();
            if (lineupTable) lineupTable->reloadData();
        }
        showBattleFight();
        onSetFightlabel();
        // The join button keeps its look until the next selection refreshes it.
        WzModelCenter::getSingleton()->SetGuideShow();
    }
    WzLoading::stopLoading();
    return true;
}

void PersonLayer::onHttpRequestJoinArmy(CCHttpClient*, CCHttpResponse* response) {
    lineupReply(response, true);
}
void PersonLayer::onHttpRequestQuitArmy(CCHttpClient*, CCHttpResponse* response) {
    lineupReply(response, false);
}

// Adds or removes the lineup sign on the lit cell without rebuilding the carousel, which would
// lose the light and the selection. Other cells get their sign when tableCellAtIndex fills them.
void PersonLayer::onSetFightlabel() {
    if (!carouselCells) return;
    const int e = endCellCount();
    for (CCObject* object : carouselCells->data()) {
        auto* cell = static_cast<CCNode*>(object);
        if (!cell->getChildByTag(kLightTag)) continue;
        const int index = cell->getTag() - e;
        if (index < 0 || index >= static_cast<int>(heroList.size())) continue;
        // The sign shows the stored record, so a reply about another hero leaves it right.
        const bool in = inLineup(heroList[index].get());
        CCNode* sign = cell->getChildByTag(kLineupSignTag);
        if (sign && !in) cell->removeChildByTag(kLineupSignTag, true);
        if (!sign && in) {
            CCNode* mark = personui::frameSprite("person_shangzhen_sign.png", kWho);
            if (!mark) mark = CCNode::create();
            mark->setPosition(CCPoint(115, 160));
            cell->addChild(mark, 1, kLineupSignTag);
        }
    }
}

// Opens the confirmation with the hero, the fragments it yields and the gold needed. The hero's
// star picks the row with both numbers. Nothing is sent until the dialog's OK.
void PersonLayer::DecomposeBtnCall(CCObject*, unsigned int) {
    playButtonSound();
    // While the carousel moves the selection is about to change under the dialog.
    if (carouselMoving()) return;
    HeroModel* hero = selectedHero();
    if (!hero) return;
    const heros_heros& row = hero->getHeroRecord();
    const heroDecomposes_heroDecomposes decompose = heroDecomposes_heroDecomposes::findDataById(row._star);
    items_items fragment = items_items::findDataById(row._item_xml_id);
    auto* heroIcon = dynamic_cast<CCSprite*>(PersonScreens::heroIcon(row, false, 0, false));
    auto* fragmentIcon =
        dynamic_cast<CCSprite*>(PersonScreens::fragmentIcon(fragment, decompose._decompose_num, false));
    if (!heroIcon) return;
    decomposeDialog = WzConfirmDialog::createMainUIDialog(
        static_cast<_MainUIDialogType>(8), true, this, heroIcon, fragmentIcon,
        StringUtil::Format("%d", decompose._need_gold).c_str(), nullptr,
        cccontrol_selector(PersonLayer::oKButtonCallBack), nullptr, nullptr);
    // The dialog is tied to a hero by id, not by pointer or index, so the OK can find out whether
    // that hero still exists. It is 0 when no dialog was made.
    decomposeShownId = decomposeDialog ? robotIdOf(hero) : 0;
}

// Checks the hero again, then the gold, and sends the request. The state may have changed since
// the dialog opened, so what the button had allowed then is not enough.
void PersonLayer::oKButtonCallBack(CCObject*, unsigned int) {
    // The hero the dialog shows, wherever the carousel stands now.
    HeroModel* hero = heroWithId(decomposeShownId);
    LoginResp* l = login();
    if (decomposeShownId != 0 && l) {
        const char* changed = !hero
                                  ? kHeroChangedTip
                                  : (isLeader(hero) ? kLeaderTip : (inLineup(hero) ? kInLineupTip : nullptr));
        if (changed) {
            // It became the leader or joined the lineup (or went) under the dialog: nothing is sent.
            CCLog("%s: hero %d shown for decomposition can no longer be decomposed; nothing sent", kWho,
                  decomposeShownId);
            // Cleared along with the dialog, so a later OK finds no hero and sends nothing.
            decomposeShownId = 0;
            RootLayer::getInstance()->removeTip();
            decomposeDialog = nullptr;
            playTipSound();
            RootLayer::getInstance()->BounchTip(this, changed, decomposeButton->getPositionX(),
                                                decomposeButton->getPositionY(), false);
            return;
        }
    }
    if (hero && l) {
        const heroDecomposes_heroDecomposes decompose =
            heroDecomposes_heroDecomposes::findDataById(hero->getHeroRecord()._star);
        // Too little gold leaves the dialog open and puts the tip on it. The x is meant for a
        // width of 960 and shifts with the window: at 1136 it is 581 + 88 = 669.
        if (!decompose.affordable(l->characters().gold())) {
            playTipSound();
            RootLayer::getInstance()->BounchTip(decomposeDialog, kGoldTip, 581 + (winSize.width - 960) / 2,
                                                252, false);
            return;
        }
        // One decomposition at a time. While an answer is outstanding the dialog still closes, but
        // no second request is sent.
        if (!decomposePending) {
            decomposePending = true;
            // The hero and its fragment item are noted for the reply, which is checked against
            // them and needs them also if the selection has changed.
            decomposeRobotId = robotIdOf(hero);
            decomposeFragmentId = hero->getHeroRecord()._item_xml_id;
            RequestCenter::getSingleton()->sendSellHero(
                this, httpresponse_selector(PersonLayer::onHttpRequestdecompose), "hero", "decompose",
                robotIdOf(hero));
        }
        // Closed after the send whatever the screens beneath, so a second OK cannot come.
        decomposeShownId = 0;
        RootLayer::getInstance()->removeTip();
        decomposeDialog = nullptr;
    }
    playSurebuy();
}

// Applies a decomposition. The reply is tested completely before the first change, so a refused
// one leaves login and roster as they were. After that the hero leaves the lists, then the login,
// while its equipment and fragments wait for the result dialog's OK.
void PersonLayer::onHttpRequestdecompose(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) {
        // With response code 0 the request counts as over, and a later OK may send again. Other
        // answers without a body leave the pending flag set.
        if (response && response->getResponseCode() == 0) decomposePending = false;
        return;
    }
    decomposePending = false;
    HeroDecomposeResp reply;
    bool ok = WzModel::acceptReply(&reply, body, nullptr, 480, 320);
    if (ok) CCLog("%s", reply.DebugString().c_str());
    const float tipX = WzLayer::kDesignCenterX;
    const float tipY = WzLayer::kDesignCenterY;
    if (ok && !(reply.has_bagitem() && reply.bagitem().itemid() != 0 && reply.bagitem().has_count())) {
        // Without the fragments granted nothing is known to have happened: nothing changes.
        WzModel::incompleteReply("hero/decompose", "bagItem", nullptr, tipX, tipY);
        ok = false;
    }
    // The comparison is skipped when the hero's table row named no fragment item.
    if (ok && decomposeFragmentId != 0 && reply.bagitem().itemid() != decomposeFragmentId) {
        // Fragments of another hero than the one decomposed.
        WzModel::otherRecordReply("hero/decompose", "fragment", decomposeFragmentId, reply.bagitem().itemid(),
                                  nullptr, tipX, tipY);
        ok = false;
    }
    if (ok && !reply.has_cost()) {
        WzModel::incompleteReply("hero/decompose", "cost", nullptr, tipX, tipY);
        ok = false;
    }
    LoginResp* l = login();
    if (!ok || !l) {
        WzLoading::stopLoading();
        return;
    }
    // The server has decomposed the hero the request named: the stored login follows, also
    // when the roster has gone meanwhile; the carousel and the result dialog only while it runs.
    const int robotId = decomposeRobotId;
    // The cost is what the server reports, not the amount the dialog showed.
    l->mutable_characters()->set_gold(l->characters().gold() - reply.cost());
    const bool shown = isRunning();
    const int index = selectedIndex;
    const HeroModel* neighbour = nullptr;
    // Chooses the hero to show next while the old places still hold: the one before, or the one
    // after for the first. Index 4 gives hero 3, index 0 of several gives hero 1, and a lone hero
    // gives none. It is kept as an id because the places shift with the erase below.
    if (shown && index >= 0 && index < static_cast<int>(heroList.size()) &&
        robotIdOf(heroList[index].get()) == robotId)
        neighbour =
            index > 0 ? heroList[index - 1].get()
                      : (index + 1 < static_cast<int>(heroList.size()) ? heroList[index + 1].get() : nullptr);
    const int neighbourId = robotIdOf(neighbour);
    // A gain whose result dialog went without its OK is not overwritten by this one.
    putDecomposedInBag();
    // The ids are copied now because the record that lists them is removed further down. Unused
    // places stay 0 and are skipped when the bag is filled.
    decomposedEquips.fill(0);
    if (const RobotF* record = personui::storedHero(robotId))
        for (int k = 0; k < record->equips_size() && k < static_cast<int>(decomposedEquips.size()); ++k)
            decomposedEquips[k] = record->equips(k);
    // The models go with their records, so none points at a record that has gone.
    lineupList.erase(std::remove_if(lineupList.begin(), lineupList.end(),
                                    [&](HeroModel* h) { return robotIdOf(h) == robotId; }),
                     lineupList.end());
    // Has to be worked out before the erase, because selectedHero looks into heroList. The
    // selection is then dropped so that it cannot point at a place which now belongs to another
    // hero.
    const bool wasSelected = selectedHero() && robotIdOf(selectedHero()) == robotId;
    if (wasSelected) {
        selectedIndex = -1;
        selectedCell = nullptr;
    }
    // Destroys the model. lineupList had to let go of it first, and the record must still exist,
    // since the id is read through it.
    heroList.erase(
        std::remove_if(heroList.begin(), heroList.end(),
                       [&](const std::unique_ptr<HeroModel>& h) { return robotIdOf(h.get()) == robotId; }),
        heroList.end());
    auto* robots = l->mutable_robotfs();
    // Removal by swapping with the last record: of 5 records, dropping number 1 puts number 4 in
    // its place, so the stored order is not kept. Going backwards, the record swapped in has
    // already been checked. Protobuf swaps the pointers of message elements, so the other models'
    // records stay where they are in memory.
    for (int k = robots->size() - 1; k >= 0; --k) {
        if (robots->Get(k).robot().id() != robotId) continue;
        robots->SwapElements(k, robots->size() - 1);
        robots->RemoveLast();
    }
    // The dead hero's pieces are nobody's now; they go back to the bag below.
    for (Equip& equip : *l->mutable_equips())
        if (equip.robotid() == robotId) equip.set_robotid(0);
    decomposeGain = reply.bagitem();
    wzplatform::AnalyticsReporter::shared().itemGained("灵魂石", "合成与召唤", decomposeGain.count(),
                                                       "分解获得");
    // The pieces and the fragments go to the bag at the result's OK; with no result dialog
    // (the roster has gone) at once.
    decomposeGainPending = true;
    if (!shown) putDecomposedInBag();
    post("UPDATE_UIINFO");
    if (shown) {
        if (heroTable) {
            // The collected cells are forgotten before the reload, and tableCellAtIndex adds those
            // that get a hero again. Otherwise cells set aside by the table would still be treated
            // as shown.
            if (carouselCells) carouselCells->removeAllObjects();
            heroTable->reloadData();
            // Only when the decomposed hero was the lit one does the carousel move to its
            // neighbour. With no neighbour the id is 0 and no jump is made.
            if (wasSelected) initRolePos(neighbourId);
        }
        if (heroCountLabel)
            heroCountLabel->setString(
                StringUtil::Format("%d/%d", static_cast<int>(heroList.size()), playerLevelRow().robots_max)
                    .c_str());
        items_items fragment = items_items::findDataById(decomposeGain.itemid());
        WzConfirmDialog::createMainUIDialog(
            static_cast<_MainUIDialogType>(10), true, this,
            dynamic_cast<CCSprite*>(PersonScreens::fragmentIcon(fragment, 0, false)), nullptr,
            StringUtil::Format("%d", decomposeGain.count()).c_str(), nullptr,
            cccontrol_selector(PersonLayer::oKDecomposeobgainBack), nullptr, nullptr);
    }
    WzLoading::stopLoading();
}

void PersonLayer::oKDecomposeobgainBack(CCObject*, unsigned int) {
    playButtonSound();
    RootLayer::getInstance()->removeTip();
    putDecomposedInBag();
}

// Books the waiting gain in the stored bag once. It is reached from the result's OK, from onExit,
// before the next gain, and straight from the reply when the roster is gone. The flag falls first,
// so the later calls find nothing to do.
void PersonLayer::putDecomposedInBag() {
    LoginResp* l = login();
    if (!decomposeGainPending || !l) return;
    decomposeGainPending = false;
    for (int equipId : decomposedEquips) {
        if (!equipId) continue;
        for (const Equip& equip : l->equips()) {
            if (equip.id() != equipId) continue;
            // A piece becomes a bag entry of its own with count 1. itemid takes the kind of
            // equipment and equipid the id of this single piece, so the two must not be exchanged.
            CharBag* entry = l->add_bagitems();
            entry->set_id(0);
            entry->set_charid(equip.charid());
            entry->set_category(3);
            entry->set_itemid(equip.equipid());
            entry->set_equipid(equip.id());
            entry->set_type(0);
            entry->set_count(1);
            entry->set_status(0);
            break;
        }
    }
    auto* bag = l->mutable_bagitems();
    bool grown = false;
    // Fragments add up in the first entry of the same item: 12 held and 10 gained become 22. A new
    // entry is made only when there is none.
    for (CharBag& entry : *bag)
        if (entry.itemid() == decomposeGain.itemid()) {
            entry.set_count(entry.count() + decomposeGain.count());
            grown = true;
            break;
        }
    if (!grown) {
        *bag->Add() = decomposeGain;
        // Moves the new entry up until it stands behind one of its own category. With categories
        // 1, 2, 2, 3, 3 and a new 2 at the end, it swaps twice and rests at index 3. If no entry
        // shares its category it ends up at the front.
        for (int k = bag->size() - 1; k > 0 && bag->Get(k - 1).category() != decomposeGain.category(); --k)
            bag->SwapElements(k, k - 1);
    }
}

// Takes each touch that gets this far. Together with the swallowing registration below, this keeps
// touches from the screens beneath the roster.
bool PersonLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}
void PersonLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void PersonLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

// Answers taps on buttons that are switched off. A disabled control does not claim the touch, so
// it arrives here and the player is told why nothing happens.
void PersonLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    const CCPoint at = touch->getLocation();
    const auto inside = [&](CCNode* button) {
        return button && button->getParent() &&
               button->boundingBox().containsPoint(button->getParent()->convertToNodeSpace(at));
    };
    HeroModel* hero = selectedHero();
    if (inside(decomposeButton) && hero && !decomposeButton->isEnabled()) {
        const char* tip = isLeader(hero) ? kLeaderTip : (inLineup(hero) ? kInLineupTip : nullptr);
        if (tip) {
            playTipSound();
            RootLayer::getInstance()->BounchTip(this, tip, decomposeButton->getPositionX(),
                                                decomposeButton->getPositionY(), false);
        }
        return;
    }
    if (joinButton && !joinButton->isTouchEnabled() && inside(joinButton)) {
        LoginResp* l = login();
        const int n = l ? l->fightqarr_size() : 0;
        // The full lineup is tested first. With 3 slots, n 3 gives the tip for a full lineup, n 1
        // the one for the last hero, and n 2 none. With a single slot that is filled both would
        // fit, and the first wins.
        const char* tip = n >= lineupSize() ? kFullTip : (n <= 1 ? kLastOneTip : nullptr);
        if (tip) {
            playTipSound();
            RootLayer::getInstance()->BounchTip(this, tip, joinButton->getPositionX(),
                                                joinButton->getPositionY(), false);
            // The line-up guide points here: a full lineup, or no hero left out of it, refuses
            // for good (the last one's tip also comes while the carousel brings the next hero).
            if (tip == kFullTip || !heroOutOfLineup())
                NewbieguideLayer::endForRefusal(guideid::kLineUp, "the join button", tip);
        }
    }
}

void PersonLayer::registerWithTouchDispatcher() {
    // A targeted delegate that swallows: a touch taken in ccTouchBegan goes to no delegate of
    // later priority. Lower numbers are asked first, so this value must stay in step with the one
    // used for the controls.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}
