/*
 * Builds a player's home from a copy of the visit reply and keeps it current while it is open. The
 * lineup lives in three arrays indexed by the same slot (hero ids, records and figures), which
 * drawing, touches and the refresh after a fight all share. Buttons open the action panel or send
 * a friend request; outcomes return through HTTP callbacks or through two notifications observed
 * from initInfo until the destructor. The rob cool-down runs on a one-second timer, and its
 * current value goes to the rob panel.
 */
#include "FriendHomeLayer.h"

#include "CCDirector.h"
#include "FriendHomeTipsLayer.h"
#include "FriendRecords.h"
#include "PersonDetailLayer.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "UserInfoParam.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "friendui.h"
#include "heros_heros.h"
#include "maps_maps.h"
#include "missingart.h"
#include "userLevels_userLevels.h"
#include "dragonbones/CCDragonBones.h"
#include "label_nodes/CCLabelTTF.h"
#include "misc_nodes/CCProgressTimer.h"
#include "network/CCHttpResponse.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// Each caller tests the result for null before reading it.
LoginResp* loginInfo() {
    return WzModelCenter::getSingleton()->getLoginInfo();
}

// Brings a figure back to its idle pose. A node that is not a skeleton only has its actions
// stopped, and null is accepted because a slot may have no figure.
void restartStand(CCNode* figure) {
    if (!figure) return;
    figure->stopAllActions();
    if (auto* bones = dynamic_cast<dragonBones::CCDragonBones*>(figure))
        bones->gotoAndPlay("stand", -1, -1, 0);
}

}  // namespace

FriendHomeLayer* FriendHomeLayer::create(VisitResp* visit, bool friendListFull) {
    auto* home = new FriendHomeLayer();
    if (!visit || !home->initInfo(*visit, friendListFull)) {
        // A failed home is deleted directly, since it has not entered the autorelease pool yet.
        delete home;
        return nullptr;
    }
    home->autorelease();
    return home;
}

FriendHomeLayer::~FriendHomeLayer() {
    // The notification center does not retain its observers, so both must be removed here; a later
    // post would otherwise call into a freed home.
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    center->removeObserver(this, friendnote::kBtnType);
    center->removeObserver(this, friendnote::kEnterFriendHome);
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile("bag/bag.plist");
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile("friend/friends.plist");
}

// Finds a control of the loaded scene by its tag. Gives null before the scene is read or when the
// tag is absent; only direct children of the scene root are searched.
CCNode* FriendHomeLayer::node(int tag) const {
    return sceneRoot ? sceneRoot->getChildByTag(tag) : nullptr;
}

bool FriendHomeLayer::initInfo(const VisitResp& visit, bool full) {
    if (!WzLayer::init()) return false;
    // The sheets go into the cache before anything below looks up a frame by name.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("bag/bag.plist");
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    center->addObserver(this, callfuncO_selector(FriendHomeLayer::HandleBtnStatus), friendnote::kBtnType,
                        nullptr);
    center->addObserver(this, callfuncO_selector(FriendHomeLayer::upDateData), friendnote::kEnterFriendHome,
                        nullptr);
    reply = visit;
    listFull = full;
    const Friend& f = reply.friend_();
    // Without a login record the home counts as somebody else's.
    own = loginInfo() && f.charid() == loginInfo()->characters().charid();
    friendFlag = reply.isfriend();
    robCd = reply.robcd();
    friendHearts = f.heart();
    friendShits = f.shit();
    // The full length of the lineup, including heroes past the eighth. RobBtnCall tests this
    // number, not the number of figures standing.
    lineupSize = f.robotfs_size();
    touchPriority = kTouchPriority;
    setTouchEnabled(true);

    const maps_maps map = maps_maps::findDataById(reply.mapid());
    const std::string mapFile = "fight/maps/" + map.map_file;
    CCSprite* background = nullptr;
    // A map without a file name, or a file already known to be missing, leaves the home without a
    // background; the rest is built as usual.
    if (!map.map_file.empty() && !missingart::known(mapFile)) {
        background = CCSprite::create(mapFile.c_str());
        if (!background) missingart::note(mapFile, "FriendHomeLayer", "the home has no map background");
    }
    if (background) {
        background->setPosition(visibleCenter);
        addChild(background);
    }
    sceneRoot = friendui::readScene(kSceneFile, this, "FriendHomeLayer");
    // Depth decides what covers what: background and figures stand at 0, the scene at 2 and the
    // experience text at 3. The experience bar shares depth 2 but is added after the scene, so it
    // is drawn over it.
    addChild(sceneRoot, 2);
    friendui::show(node(kMaleSign), f.ismale());
    friendui::show(node(kFemaleSign), !f.ismale());

    const int levelExp = userLevels_userLevels::findDataById(f.level()).exp;
    CCLabelTTF* exp = CCLabelTTF::create(StringUtil::Format("EXP:%d/%d", f.currentexp(), levelExp).c_str(),
                                         "Arial-BoldMT", 20);
    exp->setPosition(CCPoint(195, 510));
    addChild(exp, 3);
    if (CCSprite* barSprite = CCSprite::createWithSpriteFrameName("map_experience.png")) {
        CCProgressTimer* bar = CCProgressTimer::create(barSprite);
        bar->setType(kCCProgressTimerTypeBar);
        // The midpoint at the left edge with a change rate along x only makes the bar grow from
        // left to right at full height.
        bar->setMidpoint(CCPoint(0, 0));
        bar->setBarChangeRate(CCPoint(1, 0));
        // The cast comes before the division, so 150 of 600 gives 25 and not 0. A level whose row
        // asks for no experience shows an empty bar and avoids dividing by zero.
        bar->setPercentage(levelExp > 0 ? static_cast<float>(f.currentexp()) / levelExp * 100 : 0);
        bar->setAnchorPoint(CCPoint(0, 0.5f));
        bar->setPosition(CCPoint(105.4f, 535.3f));
        addChild(bar, 2);
    }
    if (CCNode* leader = friendui::heroIcon(f.leaderxmlid())) {
        leader->setAnchorPoint(CCPoint(1, 0.5f));
        leader->setPosition(CCPoint(100, 535));
        sceneRoot->addChild(leader);
    }
    // The home has eight places: a longer lineup shows its first eight.
    for (int i = 0; i < f.robotfs_size() && i < kSlots; ++i) {
        // Id and record are stored before the figure is tried. If no figure can be made the slot
        // still belongs to the hero, but it cannot be tapped.
        robots[i] = f.robotfs(i);
        heroIds[i] = f.robotfs(i).robot().robotid();
        initHero(heroIds[i], i);
    }
    if (f.robotfs_size() > kSlots)
        CCLog("FriendHomeLayer: lineup of %d heroes, the home shows %d", f.robotfs_size(), kSlots);
    for (int tag : {kFightPower, kShitCount, kHeartCount, kName})
        friendui::setFont(node(tag), "Arial-BoldMT");
    friendui::setText(node(kFightPower), std::to_string(f.totalfightpower()));
    friendui::setText(node(kShitCount), std::to_string(friendShits));
    friendui::setText(node(kHeartCount), std::to_string(friendHearts));
    friendui::show(node(kShitCount), false);
    friendui::show(node(kHeartCount), false);
    friendui::setText(node(kName), f.nickname());
    CCNode* level = friendui::levelLabel(f.level());
    level->setPosition(CCPoint(150, 561.8f));
    sceneRoot->addChild(level);

    // Lower numbers are served first by the touch dispatcher. The home swallows touches at -20, so
    // its buttons must sit at -21 to receive any.
    const int buttons = touchPriority - 1;
    friendui::wire(node(kBackButton), this, cccontrol_selector(FriendHomeLayer::BackBtnCall), buttons);
    friendui::wire(node(kShitButton), this, cccontrol_selector(FriendHomeLayer::BianbianBtnCall), buttons);
    friendui::wire(node(kHeartButton), this, cccontrol_selector(FriendHomeLayer::HeartBtnCall), buttons);
    friendui::wire(node(kRobButton), this, cccontrol_selector(FriendHomeLayer::RobBtnCall), buttons);
    friendui::wire(node(kAskButton), this, cccontrol_selector(FriendHomeLayer::FriendStatusBtnCall), buttons);
    friendui::wire(node(kCloseButton), this, cccontrol_selector(FriendHomeLayer::CloseBtnCall), buttons);
    friendui::wire(node(kEndButton), this, cccontrol_selector(FriendHomeLayer::FriendStatusBtnCall), buttons);
    friendui::show(node(kShitButton), false);
    friendui::show(node(kHeartButton), false);
    // The end and ask buttons are exclusive: a friend's home offers the first, any other home the
    // second.
    friendui::show(node(kEndButton), friendFlag);
    friendui::enable(node(kEndButton), friendFlag);
    friendui::show(node(kAskButton), !friendFlag);
    friendui::enable(node(kAskButton), !friendFlag);
    if (f.heatsent()) friendui::enable(node(kHeartButton), false);
    if (f.shitsent()) friendui::enable(node(kShitButton), false);
    // Must come after the settings above, which would otherwise bring the ask or end button back
    // in the player's own home.
    if (own) {
        for (int tag : {kShitButton, kHeartButton, kRobButton, kEndButton, kAskButton}) {
            friendui::enable(node(tag), false);
            friendui::show(node(tag), false);
        }
    }
    startCountdown();
    return true;
}

// Starts the timer for the current robCd. Unscheduling first gives a refreshed cool-down a full
// first second, and stops a running timer when the new value is 0.
void FriendHomeLayer::startCountdown() {
    unschedule(schedule_selector(FriendHomeLayer::updateCdTime));
    if (robCd >= 1) schedule(schedule_selector(FriendHomeLayer::updateCdTime), 1.0f);
}

// Places the figures in two rows of four. Subtracting m leaves 656 at any width, so columns are
// 164 apart and the leftover width is split between both sides. In a 960 x 640 window m is 304;
// slot 5 is column 1 of row 1, so x is 152 + 164 + 82 = 398 and y is 310 - 160 = 150.
CCPoint FriendHomeLayer::slotPosition(int slot, const CCSize& window) {
    const int w = static_cast<int>(window.width);
    const int h = static_cast<int>(window.height);
    const int m = w - 656;
    const int x = static_cast<int>(m / 2.0 + (w - m) / 4.0 * (slot % kSlotsPerRow) + (w - m) / 8.0);
    const int y = static_cast<int>(h / 4.0 + 150 - h / 4.0 * (slot / kSlotsPerRow));
    return CCPoint(x, y);
}

// The touch box that belongs to slotPosition; change the two together. In a 960 x 640 window slot
// 5 spans x 336 to 460, centred on the figure's 398, and y 140 to 300, starting 10 below the
// figure's position. Edges do not count as hits, and columns 164 apart with boxes 124 wide leave
// gaps of 40, so a point never lies in two slots.
bool FriendHomeLayer::slotContains(int slot, const CCSize& window, const CCPoint& p) {
    const int w = static_cast<int>(window.width);
    const int h = static_cast<int>(window.height);
    const int m = w - 656;
    const int quarter = h / 4;
    const int left = static_cast<int>((slot % kSlotsPerRow) * 164 + m / 2.0 + 20);
    const int bottom = static_cast<int>(h / 8.0 + 220 - (slot / kSlotsPerRow) * (h / 4.0));
    return p.x > left && p.x < left + 124 && p.y > bottom && p.y < bottom + quarter;
}

// Puts a hero's figure in a slot, replacing the one standing there. An invalid slot or id changes
// nothing, whereas a valid id without a figure leaves the slot empty.
void FriendHomeLayer::initHero(int id, int slot) {
    if (slot < 0 || slot >= kSlots || id <= 0) return;
    if (figures[slot]) {
        figures[slot]->removeFromParentAndCleanup(true);
        figures[slot] = nullptr;
    }
    CCNode* figure = friendui::heroFigure(id);
    if (!figure) return;
    figure->setPosition(slotPosition(slot, winSize));
    addChild(figure);
    // A plain pointer: the child list owns the figure, so each removal must also clear this entry.
    figures[slot] = figure;
}

// Removes the figures only; ids and records stay, and upDateData rebuilds from its compacted
// copies of them.
void FriendHomeLayer::removeFigures() {
    for (CCNode*& figure : figures) {
        if (!figure) continue;
        figure->removeFromParentAndCleanup(true);
        figure = nullptr;
    }
}

bool FriendHomeLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    // Claiming every touch is what brings ccTouchEnded its call, and with swallowing on it keeps
    // touches from delegates behind the home.
    return true;
}

void FriendHomeLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    const CCPoint p = touch->getLocation();
    for (int slot = 0; slot < kSlots; ++slot) {
        // A slot without a figure cannot be tapped, even when it holds a hero's id.
        if (!figures[slot]) continue;
        if (!slotContains(slot, winSize, p)) {
            playOpenSurface();
            continue;
        }
        if (lastSlot != 0) restartStand(figures[lastSlot]);
        heros_heros row = heros_heros::findDataById(heroIds[slot]);
        // The card of another player's hero has no growth buttons; it puts itself in the
        // tip container.
        if (!PersonDetailLayer::create(&row, &robots[slot], false))
            CCLog("FriendHomeLayer: the card of hero %d cannot be made", heroIds[slot]);
        lastSlot = slot;
        return;
    }
}

void FriendHomeLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

void FriendHomeLayer::RobBtnCall(CCObject*, unsigned int) {
    LoginResp* login = loginInfo();
    if (!login) return;
    CCNode* at = node(kRobButton);
    const char* refusal = nullptr;
    // The first reason that applies is the one shown: a level 10 player who is also short of
    // energy sees the energy tip. The cool-down is not a reason here; it is passed on to the
    // panel. Level 12 itself is allowed.
    if (login->characters().robenergy() < kRobEnergyNeeded)
        refusal = kNoRobEnergyTip;
    else if (lineupSize == 0)
        refusal = kNoEnemyTip;
    else if (login->fightqarr_size() == 0)
        refusal = kNoHeroTip;
    else if (login->characters().level() < kRobLevel)
        refusal = kLevelTip;
    if (refusal) {
        friendui::tipAt(sceneRoot, at, refusal);
        return;
    }
    // Passes the running robCd, not the value in the reply, which is out of date once the timer
    // has ticked.
    FriendHomeTipsLayer::create(FriendHomeTipsLayer::kRob, reply.robcount(), reply.totalrobcount(),
                                reply.extrarobcost(), reply.friend_().charid(), robCd);
}

void FriendHomeLayer::HeartBtnCall(CCObject*, unsigned int) {
    // The remaining count comes from the stored reply, which HandleBtnStatus lowers after each
    // heart, so a reopened panel starts from the new number. The cool-down belongs to robbing,
    // hence the 0.
    FriendHomeTipsLayer::create(FriendHomeTipsLayer::kHeart, reply.heartcount(), reply.totalheartcount(),
                                reply.extrarobcost(), reply.friend_().charid(), 0);
}

void FriendHomeLayer::BianbianBtnCall(CCObject*, unsigned int) {
    FriendHomeTipsLayer::create(FriendHomeTipsLayer::kShit, reply.shitcount(), reply.totalshitcount(),
                                reply.extrarobcost(), reply.friend_().charid(), 0);
}

// Serves both the ask and the end button; friendFlag, not the sender, decides which request goes
// out. A full friend list blocks asking but not ending a friendship.
void FriendHomeLayer::FriendStatusBtnCall(CCObject* sender, unsigned int) {
    const int id = reply.friend_().charid();
    if (friendFlag) {
        RequestCenter::getSingleton()->sendoneIntLabelInfo(
            this, httpresponse_selector(FriendHomeLayer::onHttpRequestBreakFriend), "social", "break", id);
    } else if (listFull) {
        friendui::tipAt(this, dynamic_cast<CCNode*>(sender), kFullTip);
    } else {
        RequestCenter::getSingleton()->sendoneIntLabelInfo(
            this, httpresponse_selector(FriendHomeLayer::onHttpRequestAddFriend), "social", "applyFriend",
            id);
    }
}

void FriendHomeLayer::onHttpRequestBreakFriend(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    BreakResp result;
    // The friendship ends on the screen only when the server says it ended.
    if (WzModel::acceptReply(&result, body, nullptr, 480, 320)) {
        friendui::show(node(kEndButton), false);
        friendui::enable(node(kEndButton), false);
        friendui::enable(node(kAskButton), true);
        friendui::show(node(kAskButton), true);
        // Must change along with the buttons, because the next press reaches the same handler and
        // has to send a friend request this time.
        friendFlag = false;
        playButtonSound();
        friendui::tipAt(this, node(kEndButton), kBrokenTip);
    }
    WzLoading::stopLoading();
}

void FriendHomeLayer::onHttpRequestAddFriend(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    AddFriendResp result;
    if (WzModel::acceptReply(&result, body, nullptr, 480, 320)) {
        playButtonSound();
        // The reply confirms the invitation, not a friendship, so friendFlag stays false.
        // Disabling the button prevents a second invitation from this home.
        friendui::enable(node(kAskButton), false);
        friendui::tipAt(this, node(kEndButton), kAskedTip);
    }
    WzLoading::stopLoading();
}

// Takes only the cool-down from the refresh; the lineup, counts and texts on screen stay as they
// are. The reply must first name the player being visited: with 12 visited, a reply about 15 is
// reported and the running cool-down is left alone.
void FriendHomeLayer::onHttpRequestHome(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    VisitResp fresh;
    bool ok = WzModel::acceptReply(&fresh, body, nullptr, 480, 320);
    const int visited = reply.friend_().charid();
    // Tested before the ids are compared, since an absent friend would read as player 0 and be
    // reported as the wrong player.
    if (ok && !fresh.has_friend_()) {
        WzModel::incompleteReply("social/visit", "friend", nullptr, 480, 320);
        ok = false;
    } else if (ok && fresh.friend_().charid() != visited) {
        WzModel::otherRecordReply("social/visit", "friend", visited, fresh.friend_().charid(), nullptr, 480,
                                  320);
        ok = false;
    }
    // A refresh without the cool-down keeps the one counting.
    if (ok && fresh.has_robcd()) {
        robCd = fresh.robcd();
        startCountdown();
    }
    WzLoading::stopLoading();
}

void FriendHomeLayer::updateCdTime(float) {
    // The tick that takes 1 to 0 also ends the timer, so a cool-down of 3 takes three ticks.
    if (robCd > 0) --robCd;
    if (robCd <= 0) {
        robCd = 0;
        unschedule(schedule_selector(FriendHomeLayer::updateCdTime));
    }
}

void FriendHomeLayer::upDateData(CCObject* object) {
    // Only a notification that carries an object uses up a rob, and the count stops at 0. The rest
    // of the refresh runs either way.
    if (object && reply.robcount() > 0) reply.set_robcount(reply.robcount() - 1);
    // The heroes close up from slot 0; each record moves with its figure and no figure stays
    // behind in a slot that has emptied.
    std::array<int, kSlots> ids{};
    std::array<RobotF, kSlots> records;
    int next = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        // Ids 7, 0, 9 become 7, 9, 0; the records follow the same move, so a tapped figure still
        // opens its own hero's card.
        if (heroIds[slot] <= 0) continue;
        ids[next] = heroIds[slot];
        records[next] = robots[slot];
        ++next;
    }
    // All figures go before the new ones are made. initHero clears only the slots it fills, so
    // slots past the last hero would otherwise keep their old figures.
    removeFigures();
    heroIds = ids;
    robots = records;
    // The remembered slot may now hold a different hero.
    lastSlot = 0;
    for (int slot = 0; slot < next; ++slot) initHero(heroIds[slot], slot);
    RequestCenter::getSingleton()->sendoneIntLabelInfo(
        this, httpresponse_selector(FriendHomeLayer::onHttpRequestHome), "social", "visit",
        reply.friend_().charid());
}

// Applies the outcome of a heart or shit action to the home and to the player without asking the
// server again. An object of another type, or a missing login record, is ignored.
void FriendHomeLayer::HandleBtnStatus(CCObject* object) {
    auto* type = dynamic_cast<sBtnType*>(object);
    LoginResp* login = loginInfo();
    if (!type || !login) return;
    // This is the shared login record, not a copy, so the new energy is also seen by other code
    // that reads it.
    Characters* c = login->mutable_characters();
    if (type->iBtnType == FriendHomeTipsLayer::kHeart) {
        friendui::enable(node(kHeartButton), false);
        ++friendHearts;
        reply.set_heartcount(reply.heartcount() - 1);
        friendui::setText(node(kHeartCount), std::to_string(friendHearts));
        // The gain of one point stops at the maximum. At 20 of 20 nothing changes and no update is
        // posted; at 19 the energy becomes 20 and the interface is told.
        if (c->energy() < c->maxenergy()) {
            c->set_energy(c->energy() + 1);
            UserInfoParam* param = UserInfoParam::create();
            param->energyChanged = true;
            CCNotificationCenter::sharedNotificationCenter()->postNotification(friendnote::kUpdateUiInfo,
                                                                               param);
        }
    } else if (type->iBtnType == FriendHomeTipsLayer::kShit) {
        ++friendShits;
        reply.set_shitcount(reply.shitcount() - 1);
        friendui::enable(node(kShitButton), false);
        friendui::setText(node(kShitCount), std::to_string(friendShits));
        // The same rule on the separate rob energy, the one RobBtnCall checks.
        if (c->robenergy() < c->maxrobenergy()) {
            c->set_robenergy(c->robenergy() + 1);
            UserInfoParam* param = UserInfoParam::create();
            param->robEnergyChanged = true;
            CCNotificationCenter::sharedNotificationCenter()->postNotification(friendnote::kUpdateUiInfo,
                                                                               param);
        }
    }
}

void FriendHomeLayer::CloseBtnCall(CCObject*, unsigned int) {
    // Dismissing the dialogs may release the home; the extra reference lasts until the autorelease
    // pool drains, after this handler has returned.
    retain();
    autorelease();
    removeFigures();
    RootLayer::getInstance()->dismissAllDialog();
}

void FriendHomeLayer::BackBtnCall(CCObject*, unsigned int) {
    // Leaving the stack frees the home; it must outlive this handler.
    retain();
    autorelease();
    RootLayer::getInstance()->dismissDialog(this, true);
    // Works on members after the dismissal, which the reference taken above makes possible.
    removeFigures();
    // Tells the friend list, which observes this name, that the player has come back. CloseBtnCall
    // posts nothing, as it dismisses all dialogs.
    CCNotificationCenter::sharedNotificationCenter()->postNotification(friendnote::kFriendReload);
}
