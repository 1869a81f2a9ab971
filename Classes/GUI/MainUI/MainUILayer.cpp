/*
 * Runs the main hub: it draws the player's state from the stored login reply over a scene file and
 * turns touches, notices and server replies into screens, countdowns and new balances. init()
 * reads the scene first, because the wiring and the label lookups search under sceneRoot. A button
 * opens its screen at once or sends a request whose handler opens it when the reply is accepted
 * and the hub is on stage. update() drives the two stamina pools and the online reward second by
 * second. Balances live in login, so code changes login first and then redraws through
 * updateUIInfo() or the UPDATE_UIINFO notice.
 */
#include "MainUILayer.h"

#include "AnalyticsReporter.h"
#include "GameRandom.h"
#include "GuideIds.h"
#include "HubScreens.h"
#include "PersonScreens.h"
#include "Keychain.h"
#include "NewbieguideLayer.h"
#include "RequestCenter.h"
#include "RewardMerge.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "UserInfoParam.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "WzHeroSprite.h"
#include "WzSystemMessageLayer.h"
#include "equips_equips.h"
#include "heroEvolves_heroEvolves.h"
#include "heros_heros.h"
#include "items_items.h"
#include "missingart.h"
#include "userLevels_userLevels.h"
#include "CCDirector.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "cocoa/CCArray.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "include/CCProtocols.h"
#include "misc_nodes/CCProgressTimer.h"
#include "network/CCHttpResponse.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCAnimate.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "support/user_default/CCUserDefault.h"
#include "textures/CCTextureCache.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

#include <cstdint>
#include <string>

using namespace cocos2d;
using extension::CCHttpClient;
using extension::CCHttpResponse;

namespace {

// Sheets loaded at start-up and removed again when the hub goes ("main/icon_remind.plist"
// stays). The character run sheets belong to the campaign map's running figures.
const char* const kSheets[] = {"main/haojiao.plist", "main/standguang_.plist", "main/starstar_.plist",
                               "map/stars.plist"};
constexpr const char* kRemindSheet = "main/icon_remind.plist";
constexpr const char* kSosSheet = "main/sos_anim.plist";
// A pulse grows a label to 1.5 times its size in 0.3 seconds and shrinks it back in another 0.3.
// CCEaseIn raises the elapsed share of time to the rate, so with 0.5 half the growth is done after
// a quarter of the time.
constexpr float kPulseScale = 1.5f;
constexpr float kPulseStep = 0.3f;
constexpr float kPulseRate = 0.5f;
// The keychain item of the account name, as the shell's saveUser writes it.
constexpr const char* kUserKeychainItem = "vsl.ma.GZVB3";

// Goes through the label protocol, so any kind of label can be written. A null node or one that is
// no label is passed over, which lets callers hand in lookups unchecked.
void setText(CCNode* node, const std::string& text) {
    if (CCLabelProtocol* label = dynamic_cast<CCLabelProtocol*>(node)) label->setString(text.c_str());
}

void pulse(CCNode* label) {
    if (!label) return;
    // Two pulses at once would pull at the same scale. One cut off at 1.3 simply grows from there
    // and still ends at 1.0, since CCScaleTo aims at absolute sizes.
    label->stopAllActions();
    label->runAction(
        CCSequence::create(CCEaseIn::create(CCScaleTo::create(kPulseStep, kPulseScale), kPulseRate),
                           CCEaseIn::create(CCScaleTo::create(kPulseStep, 1.0f), kPulseRate), nullptr));
}

CCSpriteFrame* frameNamed(const std::string& name) {
    return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
}

// A sprite of a cached frame; null (noted once) when the frame is missing.
CCSprite* frameSprite(const std::string& name) {
    // The lookup comes first because createWithSpriteFrameName() asserts on an unknown frame in
    // debug builds.
    if (frameNamed(name)) return CCSprite::createWithSpriteFrameName(name.c_str());
    if (!missingart::known(name)) missingart::note(name, "MainUILayer", "its picture is left out");
    return nullptr;
}

// The frames "<format % i>" for i in first..last at `delay` each, once; null when none exist.
CCAnimate* frameAnimation(const char* format, int first, int last, float delay) {
    // A missing frame is skipped, not replaced: with 3 of 4 frames found at 0.1 seconds each, the
    // run lasts 0.3 seconds instead of 0.4.
    CCAnimation* animation = CCAnimation::create();
    int frames = 0;
    for (int i = first; i <= last; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, format, i);
        if (CCSpriteFrame* frame = frameNamed(name)) {
            animation->addSpriteFrame(frame);
            ++frames;
        }
    }
    if (frames == 0) return nullptr;
    animation->setDelayPerUnit(delay);
    return CCAnimate::create(animation);
}

// A sprite that loops the frames forever, or null when its first frame is missing.
CCSprite* flashingSprite(const char* firstFrame, const char* format, int last, float delay) {
    CCSprite* sprite = frameSprite(firstFrame);
    if (!sprite) return nullptr;
    if (CCAnimate* animate = frameAnimation(format, 1, last, delay))
        sprite->runAction(CCRepeatForever::create(animate));
    return sprite;
}

const userLevels_userLevels levelRow(int level) {
    return DataBaseTable<userLevels_userLevels>::findDataById(level);
}

// findDataById() hands back a row even when nothing matches, so the row's id has to be tested
// before its star, boss flag or evolution fields mean anything.
bool found(int id) {
    return id != kRecordNotFound;
}

std::vector<char>* bodyOf(CCHttpResponse* response) {
    return WzModel::replyBody(response);
}

// The friend-request window's parent. Its buttons stand one priority ahead of every dialog
// over the hub, so the window counts as shown, and takes touches, only while nothing
// covers the hub; drawing is not affected.
class FriendWindowHolder : public CCNode {
public:
    explicit FriendWindowHolder(const MainUILayer* hub) : hub(hub) {}
    // A control button asks its ancestors' isVisible() before it claims a touch, while
    // CCNode::visit() tests the stored flag directly. The answer is worked out at each call, so
    // nothing has to tell the window when a dialog opens or closes.
    bool isVisible() const override { return CCNode::isVisible() && hub->isUncovered(); }

private:
    const MainUILayer* hub;  // the parent of this node
};

}  // namespace

MainUILayer* MainUILayer::create() {
    MainUILayer* layer = new MainUILayer();
    // The constructor has already registered the observers; deleting the layer on failure runs the
    // destructor, which takes them out again.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Registers the notices before init() runs, and init() depends on that: applyBadges() may post
// AccessFriendQuest from there, and the hub has to hear it. Each handler takes one CCObject*,
// which for some notices is a number packed into the pointer and not an object.
MainUILayer::MainUILayer() {
    struct Observer {
        const char* name;
        SEL_CallFuncO handler;
    };
    const Observer observers[] = {
        {"UPDATE_UIINFO", callfuncO_selector(MainUILayer::updateUIInfo)},
        {"synchroTime", callfuncO_selector(MainUILayer::OnSynchroTime)},
        {"drawOnLineAward", callfuncO_selector(MainUILayer::drawOnLineAward)},
        {"UPDATE_HEADIMG", callfuncO_selector(MainUILayer::updateHeadIMG)},
        {"BattleData", callfuncO_selector(MainUILayer::upBattleData)},
        {"UPDATE_WARN", callfuncO_selector(MainUILayer::updateMessageWarn)},
        {"AccessFriendQuest", callfuncO_selector(MainUILayer::AccessFriendquest)},
        {"RefreshStandHero", callfuncO_selector(MainUILayer::refreshStand)},
        {"EnterPerson", callfuncO_selector(MainUILayer::questEnterPerson)},
        {"NewGuide", callfuncO_selector(MainUILayer::onEnterGuide)},
        {"newFunction", callfuncO_selector(MainUILayer::onNewFounction)},
    };
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    for (const Observer& o : observers) center->addObserver(this, o.handler, o.name, nullptr);
}

MainUILayer::~MainUILayer() {
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->removeSpriteFramesFromFile(kSosSheet);
    for (const char* sheet : kSheets) cache->removeSpriteFramesFromFile(sheet);
    // The notification centre does not retain its observers, so one left behind would make a later
    // notice call into a deleted layer.
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    unscheduleUpdate();
}

bool MainUILayer::init() {
    if (!WzLayer::init()) return false;
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile(kRemindSheet);
    for (const char* sheet : kSheets) cache->addSpriteFramesWithFile(sheet);
    touchPriority = kDefaultTouchPriority;
    // login points at the model centre's own object, not at a copy, so what the hub writes there
    // is what others read through getLoginInfo(). It may be null; the hub is still built then, and
    // its bars show the message's default values.
    if (!login) login = WzModelCenter::getSingleton()->getLoginInfo();
    readScene();

    // The account name is kept in the keychain, never written to the log.
    if (login && !login->accountname().empty()) {
        wzplatform::Keychain::shared().save(kUserKeychainItem, {{kUserKeychainItem, login->accountname()}});
        CCLog("hub: account name stored");
    }
    initMenu();
    // Puts the group against the right edge: in a window 1136 wide, a group 400 wide gets x 736.
    if (CCNode* group = sceneRoot->getChildByTag(kEnergyGroup))
        group->setPositionX(winSize.width - group->getContentSize().width);
    onlineRewardCountdown = login ? login->onlinerewardcd() : 0;

    initPersonInfo();
    initUpInfo();
    initleftMenu();
    applyBadges(*WzModelCenter::getSingleton()->getRespHead());
    scheduleUpdate();

    // The group's child is only the holder that is shown and hidden; the digits are in a label
    // inside it. The members therefore go through two lookups and end up null if either node is
    // missing.
    energyCountdownLabel = groupChild(kEnergyGroup, kEnergyCountdown);
    robEnergyCountdownLabel = groupChild(kEnergyGroup, kRobEnergyCountdown);
    energyCountdownLabel =
        energyCountdownLabel ? energyCountdownLabel->getChildByTag(kCountdownLabel) : nullptr;
    robEnergyCountdownLabel =
        robEnergyCountdownLabel ? robEnergyCountdownLabel->getChildByTag(kCountdownLabel) : nullptr;
    for (Pool pool : {StaminaCountdown::kEnergy, StaminaCountdown::kRobEnergy}) {
        // initUpInfo() has already set both clocks through updateUIInfo(). This pass also writes
        // the time into the label at once, which would otherwise keep the scene's text until the
        // first tick. A counter below 1 leaves the pool as it is.
        const int stored = StaminaCountdown::storedCounter(login, pool);
        if (stored < 1) continue;
        if (CCNode* node = countdownNode(pool)) node->setVisible(true);
        countdown(pool).start(static_cast<float>(stored));
        setText(pool == StaminaCountdown::kEnergy ? energyCountdownLabel : robEnergyCountdownLabel,
                StaminaCountdown::minutesAndSeconds(stored));
    }

    stopBGSound(true);
    playBGSound("bg/map.mp3");

    const float dx = designOffset.x;
    // Sky, mountains and ground share z -1, behind everything at 0 and above. Children of equal z
    // draw in the order they were added, so the order of these blocks puts the mountains before
    // the sky and the ground before the mountains.
    if (CCSprite* sky = CCSprite::create("map/map_sky_bg.jpg")) {
        sky->setPosition(visibleCenter);
        addChild(sky, -1);
    }
    for (const CCPoint& at : {CCPoint(dx + 844, 479), CCPoint(dx + 103, 473)}) {
        if (CCParticleSystemQuad* mountain = CCParticleSystemQuad::create("main/mountain.plist")) {
            mountain->setPosition(at);
            addChild(mountain, -1);
        }
    }
    if (CCSprite* ground = CCSprite::create("map/map_index_bg.png")) {
        ground->setPosition(visibleCenter);
        addChild(ground, -1);
    }

    standPass();
    padlockPass();
    // Has to follow the scene and its wiring: a guide starts only if its first button can be found
    // under sceneRoot.
    setNewGuide();
    hornAni();
    showFlashStarAni();

    // A finished countdown means either a reward to collect or none left. The stored reward level
    // tells them apart: a granted reward lowers it by one, so 0 is the end of the row.
    if (onlineRewardCountdown <= 0) {
        if (login && login->onlinerewardlv() != 0) {
            drawOnLineAward(nullptr);
        } else {
            if (onlineRewardLabel) onlineRewardLabel->setVisible(false);
            if (CCNode* mark = sceneRoot->getChildByTag(kNoRewardLeftMark)) mark->setVisible(true);
        }
    }

    if (login) {
        wzplatform::AnalyticsReporter& analytics = wzplatform::AnalyticsReporter::shared();
        const Characters& c = login->characters();
        analytics.accountLogin(std::to_string(c.charid()));
        analytics.playerLevel(c.level());
        // A device with no stored server id reports server 1.
        analytics.gameServer(std::to_string(CCUserDefault::sharedUserDefault()->getIntegerForKey("ID", 1)));
        analytics.coinBalance(c.lancoin(), "兰钻");
        analytics.coinBalance(c.gold(), "金币");
    }
    return true;
}

void MainUILayer::readScene() {
    if (!missingart::known(kSceneFile)) {
        // new leaves one reference with this function, and release() gives it back once the graph
        // is read. The graph itself is autoreleased and lives on only because it is added as a
        // child below.
        extension::CCBReader* reader =
            new extension::CCBReader(extension::CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        sceneRoot = reader->readNodeGraphFromFile(kSceneFile, this);
        reader->release();
        if (!sceneRoot)
            missingart::note(kSceneFile, "MainUILayer", "the hub stands without its panel and buttons");
    }
    // Without the scene an empty root keeps every lookup harmless.
    if (!sceneRoot) sceneRoot = CCNode::create();
    addChild(sceneRoot);
}

CCNode* MainUILayer::groupChild(int group, int tag) const {
    CCNode* node = sceneRoot ? sceneRoot->getChildByTag(group) : nullptr;
    return node ? node->getChildByTag(tag) : nullptr;
}

// Connects a button's touch-up to a handler of this class. A missing parent or child is passed
// over in silence, so a scene without some button still works; a node that is there but is no
// control gets a log line.
void MainUILayer::wire(CCNode* parent, int tag, void (MainUILayer::*handler)(CCObject*, unsigned int)) {
    CCNode* node = parent ? parent->getChildByTag(tag) : nullptr;
    if (!node) return;
    extension::CCControl* button = dynamic_cast<extension::CCControl*>(node);
    if (!button) {
        CCLog("MainUILayer: node %d of %s is not a button; left unwired", tag, kSceneFile);
        return;
    }
    // The cast to a CCObject handler is sound only because the target passed with it is this
    // MainUILayer.
    button->addTargetWithActionForControlEvents(this, static_cast<extension::SEL_CCControlHandler>(handler),
                                                extension::CCControlEventTouchUpInside);
}

void MainUILayer::initMenu() {
    wire(sceneRoot, kHeroesButton, &MainUILayer::personButtonCallBack);
    wire(sceneRoot, kSkillsButton, &MainUILayer::propButtonCallBack);
    wire(sceneRoot, kSummonButton, &MainUILayer::summonButtonCallBack);
    wire(sceneRoot, kBagButton, &MainUILayer::bagButtonCallBack);
    wire(sceneRoot, kMissionsButton, &MainUILayer::robButtonCallBack);
    wire(sceneRoot, kFriendsButton, &MainUILayer::friendButtonCallBack);
    wire(sceneRoot, kCollectionButton, &MainUILayer::collectionButtonCallBack);
    wire(sceneRoot, kSettingsButton, &MainUILayer::settingButtonCallBack);
    wire(sceneRoot, kShopButton, &MainUILayer::onShopingButtonCallBack);
    wire(sceneRoot, kMapButton, &MainUILayer::onEnterMap);
}

void MainUILayer::initleftMenu() {
    wire(sceneRoot, kMailButton, &MainUILayer::onMessage);
    wire(sceneRoot, kOnlineRewardButton, &MainUILayer::onAwardOnline);
    onlineRewardLabel = sceneRoot->getChildByTag(kOnlineRewardLabel);
    wire(sceneRoot, kSignInButton, &MainUILayer::addCheckButtonCallBack);
    wire(sceneRoot, kActivitiesButton, &MainUILayer::activityButtonCallBack);
}

// Runs each time the hub comes on stage and redraws everything, which also sets both stamina
// clocks again from their stored counters.
void MainUILayer::onEnter() {
    WzLayer::onEnter();
    updateUIInfo(nullptr);
}

// ---- feature buttons ----

void MainUILayer::guideHook() {
    if (WzModelCenter::getSingleton()->guideEnabled)
        CCNotificationCenter::sharedNotificationCenter()->postNotification("ClickGuideBack", nullptr);
}

void MainUILayer::personButtonCallBack(CCObject*, unsigned int) {
    playOpenSurface();
    guideHook();
    PersonScreens::openHeroRoster();
}

void MainUILayer::propButtonCallBack(CCObject*, unsigned int) {
    playOpenSurface();
    guideHook();
    HubScreens::openSkills();
}

// No opening sound here: onHttpRequestSummon() plays it once the screen is really about to open.
// The friends and collection buttons do the same.
void MainUILayer::summonButtonCallBack(CCObject*, unsigned int) {
    guideHook();
    RequestCenter::getSingleton()->sendGetSummonInfo(
        this, httpresponse_selector(MainUILayer::onHttpRequestSummon), "lab", "previousRefresh");
}

void MainUILayer::bagButtonCallBack(CCObject*, unsigned int) {
    playOpenSurface();
    guideHook();
    HubScreens::openBag();
}

void MainUILayer::robButtonCallBack(CCObject*, unsigned int) {
    playOpenSurface();
    HubScreens::openMissions();
}

void MainUILayer::friendButtonCallBack(CCObject*, unsigned int) {
    RequestCenter::getSingleton()->sendOnlyLabelInfo(
        this, httpresponse_selector(MainUILayer::onHttpRequestFriend), "social", "friends");
}

void MainUILayer::collectionButtonCallBack(CCObject*, unsigned int) {
    RequestCenter::getSingleton()->sendCollectionInfo(
        this, httpresponse_selector(MainUILayer::onHttpRequestCollect), "collection", "status");
}

void MainUILayer::settingButtonCallBack(CCObject*, unsigned int) {
    playOpenSurface();
    HubScreens::openSettings();
}

void MainUILayer::onShopingButtonCallBack(CCObject* sender, unsigned int) {
    playButtonSound();
    // Without a login the level counts as 0. Below kShopLevel no request leaves the client, and a
    // tip appears at the button instead.
    const int level = login ? login->characters().level() : 0;
    if (level >= kShopLevel) {
        RequestCenter::getSingleton()->sendoneIntLabelInfo(
            this, httpresponse_selector(MainUILayer::onHttpRequestShopping), "shop", "goodslist", 0);
        return;
    }
    CCNode* button = dynamic_cast<CCNode*>(sender);
    const CCPoint at = button ? button->getPosition() : CCPointZero;
    RootLayer::getInstance()->BounchTip(this, kShopTip, at.x, at.y, false);
}

void MainUILayer::onEnterMap(CCObject*, unsigned int) {
    playOpenSurface();
    guideHook();
    HubScreens::openCampaignMap();
}

void MainUILayer::onMessage(CCObject*, unsigned int) {
    playOpenSurface();
    RootLayer::getInstance()->addDialog(WzSystemMessageLayer::create(), true, true, 0, true);
}

void MainUILayer::addCheckButtonCallBack(CCObject*, unsigned int) {
    playOpenSurface();
    RequestCenter::getSingleton()->sendCheckInfo(this, httpresponse_selector(MainUILayer::onHttpRequestCheck),
                                                 "user", "signStatus");
}

void MainUILayer::activityButtonCallBack(CCObject*, unsigned int) {
    playOpenSurface();
    HubScreens::openActivities();
}

// Opens the same roster as the heroes button, but on the EnterPerson notice and without
// guideHook(), so no ClickGuideBack is posted.
void MainUILayer::questEnterPerson(CCObject*) {
    playOpenSurface();
    PersonScreens::openHeroRoster();
}

// ---- replies that open screens ----
// They open only on an accepted reply (a good header, and a result of 0 where the reply has
// one), and only while the hub is up: the screens need nothing stored.

void MainUILayer::onHttpRequestSummon(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = bodyOf(response);
    if (!body) return;
    PreviousRefreshResp reply;
    // Kept apart from onStage() because the two failures differ: a refused reply also ends the
    // summon guide, while an accepted one that finds the hub off stage is just dropped.
    const bool ok = WzModel::acceptReply(&reply, body, nullptr, 480, 320);
    if (ok && onStage()) {
        playOpenSurface();
        HubScreens::openSummon(reply);
    }
    // The summon guide points next at the screen that does not come.
    if (!ok)
        NewbieguideLayer::endForRefusal(guideid::kSummon, "the hub's summon button",
                                        "the server refused the offer");
    WzLoading::stopLoading();
}

// The handlers from here to the sign-in one share a shape: decode into a local reply, open the
// screen if it was accepted and the hub is on stage, then take the loading overlay down whether or
// not a screen came. The reply ends with the function, so a screen must copy what it wants to
// keep.
void MainUILayer::onHttpRequestFriend(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = bodyOf(response);
    if (!body) return;
    GetRankingResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320) && onStage()) {
        playOpenSurface();
        HubScreens::openFriends(reply);
    }
    WzLoading::stopLoading();
}

void MainUILayer::onHttpRequestCollect(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = bodyOf(response);
    if (!body) return;
    GetCollectionResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320) && onStage()) {
        playOpenSurface();
        HubScreens::openCollection(reply);
    }
    WzLoading::stopLoading();
}

void MainUILayer::onHttpRequestShopping(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = bodyOf(response);
    if (!body) return;
    GoodsShopResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320) && onStage()) {
        playOpenSurface();
        HubScreens::openShop(reply, 1);
    }
    WzLoading::stopLoading();
}

void MainUILayer::onHttpRequestCheck(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = bodyOf(response);
    if (!body) return;
    GetSignStatusResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320) && onStage()) {
        playOpenSurface();
        HubScreens::openSignIn(reply);
    }
    WzLoading::stopLoading();
}

// ---- touches ----

bool MainUILayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void MainUILayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void MainUILayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void MainUILayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    const CCPoint world = touch->getLocation();
    // The head is a child of sceneRoot, so the touch is converted into that node's space before it
    // is compared with the bounding box.
    if (CCNode* head = sceneRoot->getChildByTag(kLeaderHead)) {
        if (head->boundingBox().containsPoint(sceneRoot->convertToNodeSpace(world)))
            PersonScreens::openLeader();
    }
    // Heroes are tried before padlocks, so where a hero's box and a padlock overlap, the hero
    // answers.
    if (touchHero(world)) return;
    touchPadlock(world);
}

void MainUILayer::registerWithTouchDispatcher() {
    // Registers as swallowing. As ccTouchBegan() accepts every touch, whatever reaches the hub
    // goes no further, and a button on it must have an earlier priority to be asked at all.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

// ---- live state ----

void MainUILayer::initPersonInfo() {
    if (!login) return;
    const Characters& c = login->characters();
    CCNode* frame = sceneRoot->getChildByTag(kPortraitFrame);
    if (frame) frame->setZOrder(10);

    // An id below 1 means no leader is set, and the default leader's head is drawn.
    const int leader = c.leaderxmlid() >= 1 ? c.leaderxmlid() : kDefaultLeader;
    const heros_heros row = DataBaseTable<heros_heros>::findDataById(leader);
    CCLog(" hero._img_head.c_str() %s", row._img_head.c_str());
    const std::string headFile = "rolesmall/" + row._img_head;
    CCSprite* head =
        row._img_head.empty() || missingart::known(headFile) ? nullptr : CCSprite::create(headFile.c_str());
    if (!head && !row._img_head.empty() && !missingart::known(headFile))
        missingart::note(headFile, "MainUILayer", "the leader head is left out");
    if (!head) head = CCSprite::create();  // keeps the head's place and touch box
    sceneRoot->removeChildByTag(kLeaderHead, true);
    head->setTag(kLeaderHead);
    if (frame) head->setPosition(frame->getPosition());
    sceneRoot->addChild(head);
    // Hands over the stored id, not the default one. With 0 the call returns at once and the
    // default head made above stays; with a real id it replaces the head and sets the frame by the
    // hero's star.
    updateHeadIMG(reinterpret_cast<CCObject*>(static_cast<std::intptr_t>(c.leaderxmlid())));

    if (CCNode* level = sceneRoot->getChildByTag(kLevelLabel)) {
        level->setZOrder(10);
        setText(level, std::to_string(c.level()));
    }
    setText(sceneRoot->getChildByTag(kVipLabel), std::to_string(c.viplevel()));
    setText(sceneRoot->getChildByTag(kNicknameLabel), c.nickname());

    const int next = levelRow(c.level()).exp;
    // The placeholder is hidden for good and only lends its position to the real bar.
    CCNode* place = sceneRoot->getChildByTag(kExpBarPlace);
    if (place) place->setVisible(false);
    // The parent owned the old bar, so the removal can free it. The member is cleared with it,
    // since upBattleData() tests that pointer before use.
    sceneRoot->removeChildByTag(kExpBar, true);
    expBar = nullptr;
    CCSprite* barSprite = CCSprite::create("main/experience.png");
    if (!barSprite && !missingart::known("main/experience.png"))
        missingart::note("main/experience.png", "MainUILayer",
                         "the experience bar is drawn without its picture");
    if (!barSprite) barSprite = CCSprite::create();
    expBar = CCProgressTimer::create(barSprite);
    // A bar with its midpoint at the left and a change rate of 1 along x and 0 along y fills from
    // left to right at full height.
    expBar->setType(kCCProgressTimerTypeBar);
    expBar->setMidpoint(CCPoint(0, 0));
    expBar->setBarChangeRate(CCPoint(1, 0));
    const float percent = experiencePercent(c.exp(), next);
    CCLog("fCurexpValue%f", percent);
    expBar->setPercentage(percent);
    expBar->setAnchorPoint(CCPoint(0, 0.5f));
    if (place) expBar->setPosition(place->getPosition());
    expBar->setTag(kExpBar);
    sceneRoot->addChild(expBar, 1);

    if (CCNode* expLabel = sceneRoot->getChildByTag(kExpLabel)) {
        setText(expLabel, "EXP:" + std::to_string(c.exp()) + "/" + std::to_string(next));
        expLabel->setZOrder(10);
    }

    // The scene carries the mark for sex 0. For other values that mark is hidden and male.png is
    // put in its place; it is hidden, not removed, because its position is needed again at the
    // next redraw.
    if (CCNode* gender = sceneRoot->getChildByTag(kGenderMark)) {
        sceneRoot->removeChildByTag(kMaleMark, true);
        if (c.sex() != 0) {
            gender->setVisible(false);
            if (CCSprite* male = frameSprite("male.png")) {
                male->setTag(kMaleMark);
                male->setPosition(gender->getPosition());
                sceneRoot->addChild(male);
            }
        } else {
            gender->setVisible(true);
        }
    }
}

// Share of the way to the next level: 45 of 180 gives 25. The operands are turned into floats
// before the division, as whole numbers would give 0 until the level is complete. A value above
// 100 is not cut here; CCProgressTimer clamps it.
float MainUILayer::experiencePercent(int exp, int next) {
    // A level with no next step (the last level, or a missing row) shows a full bar.
    if (next <= 0) return 100.0f;
    return static_cast<float>(exp) / static_cast<float>(next) * 100.0f;
}

void MainUILayer::updateHeadIMG(CCObject* object) {
    // The hero id is packed into the pointer value, so the object must not be dereferenced. A null
    // object is id 0 and changes nothing.
    const int id = static_cast<int>(reinterpret_cast<std::intptr_t>(object));
    if (id == 0) return;
    const heros_heros row = DataBaseTable<heros_heros>::findDataById(id);
    const std::string file = "rolesmall/" + row._img_head;
    CCTexture2D* texture = row._img_head.empty() || missingart::known(file)
                               ? nullptr
                               : CCTextureCache::sharedTextureCache()->addImage(file.c_str());
    CCLog("%s", row._img_head.c_str());
    if (CCNode* old = sceneRoot->getChildByTag(kLeaderHead)) {
        CCSprite* head = texture ? CCSprite::createWithTexture(texture) : CCSprite::create();
        // The position is copied before the old head is removed, because the removal can free that
        // node.
        head->setPosition(old->getPosition());
        sceneRoot->removeChild(old, true);
        head->setTag(kLeaderHead);
        sceneRoot->addChild(head);
    }
    static const char* const kFrames[] = {"whiteStar_box.png", "greenStar_box.png", "blueStar_box.png",
                                          "purpleStar_box.png", "orangeStar_box.png"};
    const int grade = found(row._id) ? row._star : 0;
    // Star 4 takes index 3, the purple frame. A hero missing from the table, or a star outside 1
    // to 5, gets the white one.
    const char* frameName = grade >= 1 && grade <= 5 ? kFrames[grade - 1] : kFrames[0];
    if (CCSprite* frame = dynamic_cast<CCSprite*>(sceneRoot->getChildByTag(kPortraitFrame))) {
        if (CCSpriteFrame* f = frameNamed(frameName)) frame->setDisplayFrame(f);
    }
}

// Wires the plus buttons, two for each exchange, and looks up the four value labels. The lookups
// must come before the closing updateUIInfo(), which writes through these members and would skip
// them while they are null.
void MainUILayer::initUpInfo() {
    CCNode* currency = sceneRoot->getChildByTag(kCurrencyGroup);
    CCNode* stamina = sceneRoot->getChildByTag(kEnergyGroup);
    wire(currency, kGoldAddA, &MainUILayer::onAddLanGlod);
    wire(currency, kGoldAddB, &MainUILayer::onAddLanGlod);
    wire(stamina, kEnergyAddA, &MainUILayer::onAddPower);
    wire(stamina, kEnergyAddB, &MainUILayer::onAddPower);
    wire(stamina, kRobEnergyAddA, &MainUILayer::onAddSugar);
    wire(stamina, kRobEnergyAddB, &MainUILayer::onAddSugar);
    goldLabel = groupChild(kCurrencyGroup, kGoldLabel);
    lancoinLabel = groupChild(kCurrencyGroup, kLancoinLabel);
    energyLabel = groupChild(kEnergyGroup, kEnergyLabel);
    robEnergyLabel = groupChild(kEnergyGroup, kRobEnergyLabel);
    updateUIInfo(nullptr);
}

void MainUILayer::onAddLanGlod(CCObject*, unsigned int) {
    playOpenSurface();
    HubScreens::openExchangeDialog(0);
}

// Energy can be bought only while the pool is below its maximum. A full pool, or a missing login,
// gets a tip instead; onAddSugar() does the same for the other pool.
void MainUILayer::onAddPower(CCObject* sender, unsigned int) {
    if (login && StaminaCountdown::belowMaximum(login->characters(), StaminaCountdown::kEnergy)) {
        playButtonSound();
        HubScreens::openExchangeDialog(1);
    } else {
        fullTip(sender, kEnergyFullTip);
    }
}

void MainUILayer::onAddSugar(CCObject* sender, unsigned int) {
    if (login && StaminaCountdown::belowMaximum(login->characters(), StaminaCountdown::kRobEnergy)) {
        playButtonSound();
        HubScreens::openExchangeDialog(2);
    } else {
        fullTip(sender, kRobEnergyFullTip);
    }
}

// Places the tip from the energy group's position, not the button's: a group at y 600 and a button
// 40 high give y 550, with x 175 to the right of the group.
void MainUILayer::fullTip(CCObject* sender, const char* text) {
    playTipSound();
    CCNode* group = sceneRoot->getChildByTag(kEnergyGroup);
    CCNode* button = dynamic_cast<CCNode*>(sender);
    const CCPoint at = group ? group->getPosition() : CCPointZero;
    const float h = button ? button->getContentSize().height : 0;
    RootLayer::getInstance()->BounchTip(this, text, at.x + 175, at.y - h - 10, false);
}

// Writes the four values as they stand in login. Missing labels are passed over by setText(), so
// it can run whatever the scene holds.
void MainUILayer::drawBars() {
    const Characters& c = login ? login->characters() : Characters::default_instance();
    setText(goldLabel, std::to_string(c.gold()));
    setText(lancoinLabel, std::to_string(c.lancoin()));
    setText(energyLabel, std::to_string(c.energy()) + "/" + std::to_string(c.maxenergy()));
    setText(robEnergyLabel, std::to_string(c.robenergy()) + "/" + std::to_string(c.maxrobenergy()));
}

// Redraws the hub from login. It serves the UPDATE_UIINFO notice and direct calls alike; with a
// null parameter nothing pulses. The bars are drawn first, so a label already shows its new number
// when it starts to grow.
void MainUILayer::updateUIInfo(CCObject* param) {
    drawBars();
    // The parameter belongs to its poster, who autoreleased it: read, never released here.
    if (UserInfoParam* changed = dynamic_cast<UserInfoParam*>(param)) {
        if (changed->goldChanged) pulse(goldLabel);
        if (changed->lancoinChanged) pulse(lancoinLabel);
        if (changed->energyChanged) pulse(energyLabel);
        if (changed->robEnergyChanged) pulse(robEnergyLabel);
    }
    initPersonInfo();
    const Characters& c = login ? login->characters() : Characters::default_instance();
    for (Pool pool : {StaminaCountdown::kEnergy, StaminaCountdown::kRobEnergy}) {
        // The clock is set again from the stored counter, not from where it runs now. Whoever
        // changes the time left must therefore store it first, as tickPool() does before it calls
        // here.
        if (StaminaCountdown::belowMaximum(c, pool))
            startCountdown(pool, static_cast<float>(StaminaCountdown::storedCounter(login, pool)));
        else
            stopCountdown(pool);
    }
}

CCNode* MainUILayer::countdownNode(Pool pool) const {
    return groupChild(kEnergyGroup,
                      pool == StaminaCountdown::kEnergy ? kEnergyCountdown : kRobEnergyCountdown);
}

void MainUILayer::startCountdown(Pool pool, float value) {
    countdown(pool).start(value);
    if (CCNode* node = countdownNode(pool)) node->setVisible(true);
}

void MainUILayer::stopCountdown(Pool pool) {
    countdown(pool).stop(login);
    if (CCNode* node = countdownNode(pool)) node->setVisible(false);
}

void MainUILayer::update(float dt) {
    const bool second = ticker.frame(dt);
    const Characters& c = login ? login->characters() : Characters::default_instance();
    // Checked on every frame, ahead of the once-a-second part: a pool filled by a purchase stops
    // its clock here, before a tick could expire and grant a point on top.
    for (Pool pool : {StaminaCountdown::kEnergy, StaminaCountdown::kRobEnergy}) {
        if (countdown(pool).running() && !StaminaCountdown::belowMaximum(c, pool)) stopCountdown(pool);
    }
    if (!second) return;
    tickPool(StaminaCountdown::kEnergy);
    tickPool(StaminaCountdown::kRobEnergy);
    // Going from 1 to 0 lights the reward in that same second. At 0 the block is skipped, so it
    // happens once per countdown.
    if (onlineRewardCountdown >= 1) {
        --onlineRewardCountdown;
        setText(onlineRewardLabel, StaminaCountdown::hoursMinutesAndSeconds(onlineRewardCountdown));
        if (onlineRewardCountdown == 0 && login && login->onlinerewardlv() != 0) drawOnLineAward(nullptr);
    }
}

// Moves one pool on by a second. The clock only reports what happened; the label, the granted
// point and the notices are handled here.
void MainUILayer::tickPool(Pool pool) {
    StaminaCountdown& clock = countdown(pool);
    switch (clock.tick(login)) {
        case StaminaCountdown::Tick::Idle:
            return;
        case StaminaCountdown::Tick::Counted:
            setText(pool == StaminaCountdown::kEnergy ? energyCountdownLabel : robEnergyCountdownLabel,
                    StaminaCountdown::minutesAndSeconds(clock.wholeSeconds()));
            return;
        // A pool at 3 of 5 goes to 4, is still short and redraws the hub directly. At 4 of 5 the
        // point fills it, and the hub redraws through the notice instead, which also stops the
        // clock. The new period is started and stored before either, because updateUIInfo() reads
        // the stored counter.
        case StaminaCountdown::Tick::Expired: {
            // The hub is where the point is granted; the top bars re-read the new counter.
            clock.start(StaminaCountdown::kRecoverySeconds);
            StaminaCountdown::storeCounter(login, pool, StaminaCountdown::kRecoverySeconds);
            UserInfoParam* changed = UserInfoParam::create();
            if (login) {
                Characters* c = login->mutable_characters();
                if (pool == StaminaCountdown::kEnergy)
                    c->set_energy(c->energy() + 1);
                else
                    c->set_robenergy(c->robenergy() + 1);
            }
            (pool == StaminaCountdown::kEnergy ? changed->energyChanged : changed->robEnergyChanged) = true;
            const Characters& c = login ? login->characters() : Characters::default_instance();
            if (StaminaCountdown::belowMaximum(c, pool)) {
                // A framed top bar re-reads the point at its own expiry, in step with this one.
                updateUIInfo(changed);
            } else {
                // The point that fills the pool stops a top bar's countdown before it expires,
                // so only the notice shows it there (this hub observes it too).
                CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_UIINFO", changed);
            }
            return;
        }
    }
}

// Takes the seconds spent in the background, packed into the pointer value, off the clocks. A
// stamina clock at 100 with 30 seconds away restarts at 70; when more time passed than was left,
// start() is handed the negative rest as it is.
void MainUILayer::OnSynchroTime(CCObject* object) {
    const int away = static_cast<int>(reinterpret_cast<std::intptr_t>(object));
    const Characters& c = login ? login->characters() : Characters::default_instance();
    for (Pool pool : {StaminaCountdown::kEnergy, StaminaCountdown::kRobEnergy}) {
        if (StaminaCountdown::belowMaximum(c, pool))
            startCountdown(pool, countdown(pool).seconds() - static_cast<float>(away));
        else
            stopCountdown(pool);
    }
    // A countdown that had already ended has been dealt with and is left alone.
    if (onlineRewardCountdown > 0) {
        onlineRewardCountdown -= away;
        // A reward that came due in the background is lit at once, not at the next start-up.
        if (onlineRewardCountdown <= 0) {
            onlineRewardCountdown = 0;
            setText(onlineRewardLabel, StaminaCountdown::hoursMinutesAndSeconds(0));
            if (login && login->onlinerewardlv() != 0) drawOnLineAward(nullptr);
        }
    }
}

// A lighter redraw than updateUIInfo(): balances, level and the share of the experience bar. The
// head and the bar are not rebuilt and the clocks are not restarted.
void MainUILayer::upBattleData(CCObject*) {
    drawBars();
    if (!login) return;
    const Characters& c = login->characters();
    if (CCNode* level = sceneRoot->getChildByTag(kLevelLabel)) {
        level->setZOrder(10);
        CCLog("%d", c.level());
        setText(level, std::to_string(c.level()));
    }
    if (expBar) expBar->setPercentage(experiencePercent(c.exp(), levelRow(c.level()).exp));
}

// Does two jobs, told apart only by whether an object came with the call. Any object restarts the
// countdown, and its content is not read; null means the reward is due, so the button is enabled
// and starts to flash.
void MainUILayer::drawOnLineAward(CCObject* object) {
    if (object) {
        onlineRewardCountdown = kOnlineRewardStart;
        return;
    }
    CCNode* button = sceneRoot->getChildByTag(kOnlineRewardButton);
    // Enabled before the test for an existing flash, so a button that was disabled by a press
    // comes back even when it is already lit.
    if (auto* control = dynamic_cast<extension::CCControl*>(button)) control->setEnabled(true);
    if (sceneRoot->getChildByTag(kRewardFlash)) return;  // already lit
    if (CCSprite* flash = flashingSprite("iconts_1.png", "iconts_%d.png", 3, 0.1f)) {
        flash->setTag(kRewardFlash);
        if (button) flash->setPosition(button->getPosition());
        sceneRoot->addChild(flash);
    }
}

void MainUILayer::onAwardOnline(CCObject* sender, unsigned int) {
    playOpenSurface();
    CCNode* button = dynamic_cast<CCNode*>(sender);
    if (button) button->stopAllActions();
    // Disabled before the request goes out, so a second press cannot ask twice.
    // restoreOnlineRewardButton() enables it after a refusal, and drawOnLineAward() when the next
    // reward is due.
    if (auto* control = dynamic_cast<extension::CCControl*>(sender)) control->setEnabled(false);
    sceneRoot->removeChildByTag(kRewardFlash, true);
    // The countdown is not consulted: a press before its end is sent as well, and the server
    // decides. A refusal leaves level and countdown as they were.
    if (login && login->onlinerewardlv() > 0) {
        RequestCenter::getSingleton()->sendOnlyLabelInfo(
            this, httpresponse_selector(MainUILayer::onHttpRequestonlineAward), "online", "timereward");
        return;
    }
    // No reward is left: a tip says so, the time label gives way to the mark, and the button is
    // enabled again so that a later press gets the same tip. The countdown is set to 0 so that
    // update() stops writing to the label.
    const CCPoint at = button ? button->getPosition() : CCPointZero;
    RootLayer::getInstance()->BounchTip(this, kNoRewardTip, at.x, at.y, false);
    if (onlineRewardLabel) onlineRewardLabel->setVisible(false);
    if (CCNode* mark = sceneRoot->getChildByTag(kNoRewardLeftMark)) mark->setVisible(true);
    if (auto* control = dynamic_cast<extension::CCControl*>(sender)) control->setEnabled(true);
    onlineRewardCountdown = 0;
}

void MainUILayer::restoreOnlineRewardButton() {
    // Nothing was granted: the button is usable again, lit when the reward is still due.
    if (onlineRewardCountdown <= 0 && login && login->onlinerewardlv() != 0) {
        drawOnLineAward(nullptr);
    } else if (auto* control =
                   dynamic_cast<extension::CCControl*>(sceneRoot->getChildByTag(kOnlineRewardButton))) {
        control->setEnabled(true);
    }
}

void MainUILayer::onHttpRequestonlineAward(CCHttpClient*, CCHttpResponse* response) {
    // Code 0 means that no HTTP status came back. The button is restored before the early return
    // for a missing body. If a body is there and is refused, the restoring runs a second time,
    // which does no harm: a lit button is not lit twice.
    if (response && response->getResponseCode() == 0) restoreOnlineRewardButton();
    std::vector<char>* body = bodyOf(response);
    if (!body) return;
    OnlineTimeReward reply;
    LoginResp* stored = WzModelCenter::getSingleton()->getLoginInfo();
    if (!WzModel::acceptReply(&reply, body, nullptr, 480, 320) || !stored) {
        // A refused or broken reply grants nothing: level, countdown and button stay.
        restoreOnlineRewardButton();
        WzLoading::stopLoading();
        return;
    }
    CCLog("%s", reply.ShortDebugString().c_str());
    // The server has granted the reward: the stored login takes it even when the hub has
    // gone meanwhile; only the dialog and the countdown are the hub's.
    const bool shown = onStage();
    CCNode* icon = nullptr;
    int amount = 0;
    int currency = 0;
    // Only the first award is read. An accepted reply without one still lowers the reward level
    // and takes the next period's length below.
    if (reply.award_size() > 0) {
        const Award& award = reply.award(0);
        amount = award.awardnum();
        Characters* c = stored->mutable_characters();
        switch (award.awardtype()) {
            case AWARD_ROBOT_FRAGMENT:
            case AWARD_ENHANCE_MATERIAL: {
                // The bag takes the item before shown is tested, since the grant counts even when
                // the hub has gone. The table row and the icon serve the dialog alone. Equipment
                // follows the same order.
                if (!RewardMerge::addToBag(*stored, award)) break;
                if (award.awardtype() == AWARD_ROBOT_FRAGMENT)
                    wzplatform::AnalyticsReporter::shared().itemGained("灵魂石", "合成与召唤", amount,
                                                                       "在线领奖");
                if (!shown) break;
                const items_items row = DataBaseTable<items_items>::findDataById(award.itemaward().itemid());
                icon = award.awardtype() == AWARD_ROBOT_FRAGMENT ? PersonScreens::fragmentIcon(row, 0, false)
                                                                 : HubScreens::materialIcon(row, false);
                if (icon) icon->setScale(0.7f);
                break;
            }
            case AWARD_EQUIP: {
                if (!RewardMerge::addEquip(*stored, award) || !shown) break;
                const equips_equips row =
                    DataBaseTable<equips_equips>::findDataById(award.equipaward().equipid());
                icon = HubScreens::weaponIcon(row, false);
                if (icon) icon->setScale(0.7f);
                break;
            }
            case AWARD_GOLD:
                c->set_gold(c->gold() + amount);
                // Remembers which balance changed, so that its label can pulse: after OK when
                // there is a dialog, at once when there is none.
                currency = AWARD_GOLD;
                if (shown) icon = frameSprite("gold.png");
                break;
            case AWARD_LAN:
                c->set_lancoin(c->lancoin() + amount);
                currency = AWARD_LAN;
                if (shown) icon = frameSprite("blue.png");
                break;
            default:
                if (shown) icon = frameSprite("blue.png");
                break;
        }
    }
    // A level of 3 becomes 2. It stops at 0, the value that elsewhere means no reward is left.
    if (stored->onlinerewardlv() > 0) stored->set_onlinerewardlv(stored->onlinerewardlv() - 1);
    // Without the next period's length the previous one stands.
    if (reply.has_time()) stored->set_onlinerewardcd(reply.time());
    if (shown) {
        // The balance is already changed in the stored login; only the notice about it waits for
        // OK in oKButtonCallBack().
        pendingRewardCurrency = currency;
        HubScreens::openRewardDialog(this, icon, "获得奖励", amount,
                                     cccontrol_selector(MainUILayer::oKButtonCallBack));
        onlineRewardCountdown = stored->onlinerewardcd();
    } else if (currency != 0) {
        // No dialog to confirm: the bars learn of the new balance at once.
        UserInfoParam* changed = UserInfoParam::create();
        (currency == AWARD_GOLD ? changed->goldChanged : changed->lancoinChanged) = true;
        CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_UIINFO", changed);
    }
    WzLoading::stopLoading();
}

void MainUILayer::oKButtonCallBack(CCObject*, unsigned int) {
    playSound("ui/receie.wav", false);
    if (pendingRewardCurrency != 0) {
        UserInfoParam* changed = UserInfoParam::create();
        (pendingRewardCurrency == AWARD_GOLD ? changed->goldChanged : changed->lancoinChanged) = true;
        // Cleared before the notice is posted. Posting calls the observers at once, so
        // updateUIInfo() runs inside the next line and must find nothing pending.
        pendingRewardCurrency = 0;
        CCNotificationCenter::sharedNotificationCenter()->postNotification("UPDATE_UIINFO", changed);
    }
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    RootLayer::getInstance()->BounchTip(nullptr, kRewardTakenTip, window.width / 2, window.height / 2, false);
    RootLayer::getInstance()->removeTip();
}

// ---- badges and animations ----

void MainUILayer::showBadge(int tag, bool shown) {
    if (CCNode* badge = sceneRoot->getChildByTag(tag)) badge->setVisible(shown);
}

// Only turns badges on. An entry with a number below 1 is skipped and does not hide its badge;
// clearing is done by updateMessageWarn() before it calls here.
void MainUILayer::applyBadges(const RespHead& head) {
    for (const HeadNum& entry : head.headnumlist()) {
        if (entry.num() < 1) continue;
        switch (entry.type()) {
            case MISSION_AWARD_NUM:
                showBadge(kMissionBadge, true);
                break;
            // New mail is shown by a flash on the mail button, so the plain badge is switched off
            // in its favour.
            case SYSTEM_NOTICE_NUM:
                updateMessageIconAction();
                showBadge(kMailBadge, false);
                break;
            case PROPS_UPGRADE_NUM:
                showBadge(kPropsBadge, true);
                break;
            // Friend requests have no badge here. The notice is heard by this very hub, whose
            // AccessFriendquest() then fetches the list and shows the window.
            case FRIENDS_REQ_NUM:
                CCNotificationCenter::sharedNotificationCenter()->postNotification("AccessFriendQuest",
                                                                                   nullptr);
                break;
            case SOCIAL_NUM:
                showBadge(kSocialBadge, true);
                break;
            case LAB_NUM:
                showBadge(kLabBadge, true);
                break;
            case COLLECTION_NUM:
                showBadge(kCollectionBadge, true);
                break;
            case ROBOT_FRAGMENT_CAN_COMPOSE_NUM:
                showBadge(kComposeBadge, true);
                break;
            case ROBOT_CAN_EVOLVE_NUM:
                showBadge(kEvolveBadge, true);
                break;
            case SIGN_STATUS:
                showBadge(kSignBadge, true);
                break;
            default:
                break;
        }
    }
}

void MainUILayer::updateMessageWarn(CCObject* param) {
    // Read only: the poster autoreleased the parameter.
    UserInfoParam* warn = dynamic_cast<UserInfoParam*>(param);
    if (!warn) return;
    for (int tag : {kMissionBadge, kPropsBadge, kLabBadge, kSocialBadge, kCollectionBadge, kComposeBadge,
                    kEvolveBadge, kMailBadge, kSignBadge})
        showBadge(tag, false);
    // A positive tag means clearing only: the badges stay off and the header is not read. For the
    // mail badge the flash on the button goes as well.
    if (warn->badgeTag > 0) {
        if (warn->badgeTag == kMailBadge) {
            sceneRoot->removeChildByTag(kMailFlash, true);
            showBadge(kMailBadge, false);
        }
        return;
    }
    applyBadges(warn->head);
}

void MainUILayer::updateMessageIconAction() {
    // One flash at a time: the tag test makes repeated mail entries harmless. The reward button
    // flashes with the same frames under its own tag.
    if (sceneRoot->getChildByTag(kMailFlash)) return;
    CCSprite* flash = flashingSprite("iconts_1.png", "iconts_%d.png", 3, 0.1f);
    if (!flash) return;
    flash->setTag(kMailFlash);
    if (CCNode* mail = sceneRoot->getChildByTag(kMailButton)) flash->setPosition(mail->getPosition());
    sceneRoot->addChild(flash);
}

// Hangs a looping animation on the map button: 15 frames of 2/15 second make a loop of 2 seconds.
// As a child of the button it is placed in the button's own coordinates, where half its size is
// the centre.
void MainUILayer::hornAni() {
    CCNode* button = sceneRoot->getChildByTag(kMapButton);
    if (!button) return;
    CCSprite* horn = flashingSprite("haojiao_1.png", "haojiao_%d.png", 15, 2.0f / 15.0f);
    if (!horn) return;
    const CCSize size = button->getContentSize();
    horn->setPosition(CCPoint(size.width / 2, size.height / 2));
    button->addChild(horn);
}

void MainUILayer::showFlashStarAni() {
    if (CCSprite* star = frameSprite("s_0001.png")) {
        star->setPosition(CCPoint(winSize.width / 2, 550));
        addChild(star, -1);
        // The offset is drawn once: the star comes back to the same place every cycle.
        const float r = static_cast<float>(GameRandom::next() % 200);
        // One cycle: 13 frames of 1/15 second, hide, move, wait 3 seconds, show. The move lies
        // between hide and show so that the jump is not seen. The first cycle plays at the centre,
        // the later ones at the drawn place.
        CCArray* steps = CCArray::create();
        if (CCAnimate* shoot = frameAnimation("s_00%02d.png", 1, 13, 1.0f / 15.0f)) steps->addObject(shoot);
        steps->addObject(CCHide::create());
        // For an r of 0 to 199 the star comes to rest between 100 left and 99 right of the centre.
        steps->addObject(CCMoveTo::create(0.1f, CCPoint(winSize.width / 2 - 100 + r, 550)));
        steps->addObject(CCDelayTime::create(3.0f));
        steps->addObject(CCShow::create());
        star->runAction(CCRepeatForever::create(CCSequence::create(steps)));
    }
    const CCPoint spots[] = {CCPoint(410.6f, 559.9f), CCPoint(116.1f, 410.1f), CCPoint(662.6f, 537.1f)};
    // Each twinkle lasts 7 times 0.125, or 0.875 seconds. With the different waits the cycles take
    // 3.875, 4.875 and 5.875 seconds, so the stars do not blink together.
    const float waits[] = {3.0f, 4.0f, 5.0f};
    for (int i = 0; i < 3; ++i) {
        CCSprite* star = frameSprite("stars_1.png");
        if (!star) continue;
        star->setPosition(spots[i]);
        addChild(star);
        CCAnimate* twinkle = frameAnimation("stars_%d.png", 1, 7, 0.125f);
        if (!twinkle) continue;
        star->runAction(
            CCRepeatForever::create(CCSequence::create(CCDelayTime::create(waits[i]), twinkle, nullptr)));
    }
}

// ---- standing heroes ----

CCPoint MainUILayer::standPoint(int slot, const CCSize& window) {
    const float w = window.width;
    const float h = window.height;
    const float x0 = static_cast<float>(static_cast<int>(w - 656));
    const int c = slot % 4;
    const int r = slot / 4;
    const float x = x0 / 2 + static_cast<float>(c) * (w - x0) / 4 + (w - x0) / 8;
    const float y = h / 4 + 150 - static_cast<float>(r) * (h / 4 - 19);
    return CCPoint(static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y)));
}

// Uses the same columns as standPoint(), so the two must change together. In a 960 by 640 window
// slot 0 gets left 172, bottom 300 and height 160; with a width of 124 its middle is 234, the x
// where the hero stands. The second row lies directly below, from 140 to 300.
CCRect MainUILayer::touchBox(int slot, const CCSize& window) {
    const float w = window.width;
    const float h = window.height;
    const float x0 = static_cast<float>(static_cast<int>(w - 656));
    const int c = slot % 4;
    const int r = slot / 4;
    const int left = static_cast<int>(static_cast<float>(c) * 164 + x0 / 2 + 20);
    const int bottom = static_cast<int>(h / 8 + 220 - static_cast<float>(r) * h / 4);
    return CCRect(static_cast<float>(left), static_cast<float>(bottom), 124,
                  static_cast<float>(static_cast<int>(h / 4)));
}

// Stands one hero in a slot and replaces whoever stood there. heroId is an id of the hero table; 0
// or a slot out of range leaves everything as it was.
void MainUILayer::initHero(int heroId, int slot) {
    if (heroId == 0 || slot < 0 || slot >= kSlots) return;
    const heros_heros row = DataBaseTable<heros_heros>::findDataById(heroId);
    // A reference into the array, so the assignments below fill the slot itself. The parent owns
    // the figure and the array only points at it, which is why the entry is cleared as soon as the
    // old node is removed.
    CCNode*& figure = figures[static_cast<size_t>(slot)];
    if (figure) {
        figure->removeFromParentAndCleanup(true);
        figure = nullptr;
    }
    const std::string fallback = WzHeroSprite::defaultArmatureName();
    const std::string name = row._img_atk.empty() ? fallback : row._img_atk;
    figure = HubScreens::standingFigure(name);
    // Missing art costs the picture, not the slot: the default figure, or an empty node,
    // stands in, so the touch box and the padlocks work all the same.
    if (!figure && name != fallback) figure = HubScreens::standingFigure(fallback);
    if (!figure) figure = CCNode::create();
    figure->setPosition(standPoint(slot, winSize));
    figure->setAnchorPoint(CCPoint(0.5f, 0.5f));
    addChild(figure, kFigureZ);
    if (CCSprite* ring = frameSprite("g_1.png")) {
        ring->setPosition(CCPoint(static_cast<float>((slot % 4) * 2), 5));
        if (CCAnimate* glow = frameAnimation("g_%d.png", 1, 9, 1.0f / 9.0f))
            ring->runAction(CCRepeatForever::create(glow));
        figure->addChild(ring, -1);
        // A boss figure is shrunk to half below, and its children with it; the ring's scale of 2
        // brings it back to its normal size.
        if (found(row._id) && row._flag_boss == 1) ring->setScale(2.0f);
    }
    // Heroes face left.
    if (found(row._id) && row._flag_boss == 1)
        figure->setScaleX(-0.5f), figure->setScaleY(0.5f);
    else
        figure->setScaleX(-1);
}

// Places the fightable heroes in the order of the login's list. k counts only those, so with the
// second of three heroes not fightable the others take slots 0 and 1 without a gap.
void MainUILayer::standPass() {
    if (!login) return;
    int k = 0;
    for (const RobotF& hero : login->robotfs()) {
        if (!hero.robot().fightable()) continue;
        // The ground has eight places; further fightable heroes do not stand.
        if (k >= kSlots) {
            CCLog("hub: hero %d is in the lineup beyond the %d standing places", hero.robot().id(), kSlots);
            continue;
        }
        // Two ids are in play: id() names the player's own hero and is what touchHero() looks for
        // later, while robotid() names the row of the hero table that gives the picture.
        slotRobotIds[static_cast<size_t>(k)] = hero.robot().id();
        initHero(hero.robot().robotid(), k);
        ++k;
    }
}

// Puts a padlock on each place the player's level has not opened. With fightq_max at 3, slots 0 to
// 2 are free and the rest are locked; without a login they are all locked. The old padlock is
// removed even where none follows, so a rise in level frees a place.
void MainUILayer::padlockPass() {
    const int open = login ? levelRow(login->characters().level()).fightq_max : 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        removeChildByTag(kPadlockBase + slot, true);
        if (slot < open) continue;
        CCSprite* padlock = frameSprite("lock_big.png");
        if (!padlock) padlock = CCSprite::create();  // the tip still answers a touch
        padlock->setPosition(standPoint(slot, winSize) + CCPoint(0, 40));
        padlock->setTag(kPadlockBase + slot);
        // The two moves cancel out, 10 up and 10 down in 4 seconds, so the padlock does not drift
        // however long it runs.
        padlock->runAction(CCRepeatForever::create(CCSequence::create(
            CCMoveBy::create(2.0f, CCPoint(0, 10)), CCMoveBy::create(2.0f, CCPoint(0, -10)), nullptr)));
        addChild(padlock, kPadlockZ);
    }
}

// Leaves slotRobotIds as it is: touchHero() tests the figure first, so the id of an empty slot is
// not used.
void MainUILayer::clearFigures() {
    for (CCNode*& figure : figures) {
        if (!figure) continue;
        figure->removeFromParentAndCleanup(true);
        figure = nullptr;
    }
}

// The figures are cleared first because the new lineup may be shorter, and standPass() replaces
// only the slots it fills. The padlocks follow, since the level may have changed too.
void MainUILayer::refreshStand(CCObject*) {
    clearFigures();
    standPass();
    padlockPass();
}

// Opens the card of the hero whose box holds the touch. The boxes are in layer coordinates and are
// compared with the world point directly, which fits as long as the layer stands unscaled at the
// origin. A hit returns true even when the hero is no longer in the list, so the touch does not go
// on to a padlock.
bool MainUILayer::touchHero(const CCPoint& world) {
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!figures[static_cast<size_t>(slot)]) continue;
        const CCRect box = touchBox(slot, winSize);
        // Open on all four sides: a touch on an edge is outside.
        if (!(world.x > box.getMinX() && world.x < box.getMaxX() && world.y > box.getMinY() &&
              world.y < box.getMaxY()))
            continue;
        const int robotId = slotRobotIds[static_cast<size_t>(slot)];
        if (!login) return true;
        for (RobotF& hero : *login->mutable_robotfs()) {
            if (hero.robot().id() != robotId) continue;
            const heros_heros row = DataBaseTable<heros_heros>::findDataById(hero.robot().robotid());
            playButtonSound();
            playOpenSurface();
            // The card gets a pointer to the entry in the stored login, not a copy, so it works on
            // the player's real hero.
            PersonScreens::openHeroCard(row, &hero, true);
            break;
        }
        return true;
    }
    return false;
}

bool MainUILayer::touchPadlock(const CCPoint& world) {
    const int open = login ? levelRow(login->characters().level()).fightq_max : 0;
    // Starts at the first locked slot. A negative fightq_max is raised to 0, or the tags asked for
    // would lie below the padlocks' range.
    for (int slot = open < 0 ? 0 : open; slot < kSlots; ++slot) {
        CCNode* padlock = getChildByTag(kPadlockBase + slot);
        // Padlocks are children of this layer, so the touch goes into its space. The box is read
        // at the moment of the touch and follows the padlock as it moves up and down.
        if (!padlock || !padlock->boundingBox().containsPoint(convertToNodeSpace(world))) continue;
        // A slot that no level opens has nothing to announce; the search goes on and no tip
        // appears for it.
        const std::optional<int> level = userLevels_userLevels::levelOpeningSlot(slot);
        if (!level) continue;
        playSound("ui/lock.mp3", false);
        const CCPoint at = padlock->getPosition();
        RootLayer::getInstance()->BounchTip(this, ("等级" + std::to_string(*level) + "解锁").c_str(), at.x,
                                            at.y, false);
        return true;
    }
    return false;
}

// ---- friend requests ----

void MainUILayer::AccessFriendquest(CCObject*) {
    // One fetch at a time: every reply header may report the pending requests again, and
    // each fetch raises the touch-swallowing overlay.
    if (friendFetchInFlight) return;
    friendFetchInFlight = true;
    RequestCenter::getSingleton()->sendOnlyLabelInfo(
        this, httpresponse_selector(MainUILayer::onHttpRequestaddFriendList), "social", "reqList");
}

void MainUILayer::onHttpRequestaddFriendList(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = bodyOf(response);
    if (!body) {
        // The flag must fall on this path too; left up, it would block every later fetch.
        friendFetchInFlight = false;
        return;
    }
    FriendRequestsResp reply;
    const bool decoded = WzModel::acceptReply(&reply, body, nullptr, 480, 320);
    friendFetchInFlight = false;
    if (decoded) {
        CCLog("%s", reply.ShortDebugString().c_str());
        if (reply.friends_size() > 0 && onStage()) {
            // A new list replaces the old one whole. If none of its entries names its asker the
            // list stays empty, and showFriendDialog() then just closes the window that was open.
            friendRequests = std::make_unique<std::vector<FriendRequestInfo>>();
            for (const FriendBasic& asker : reply.friends()) {
                // An answer names the asker: one the reply does not name cannot be answered.
                if (!asker.has_charid()) {
                    CCLog("MainUILayer: a friend request without charId; left out");
                    continue;
                }
                friendRequests->emplace_back(asker);
            }
            showFriendDialog();
        }
    }
    WzLoading::stopLoading();
}

// True only while the hub runs with no dialog, no tip and no campaign map over it. A root layer
// without a tip container counts as having no tip. FriendWindowHolder asks this whenever a touch
// might reach the friend window.
bool MainUILayer::isUncovered() const {
    RootLayer* root = RootLayer::getInstance();
    if (!isRunning() || !root->getDialogStack().empty()) return false;
    if (root->getTipContainer() && root->getTipContainer()->getChildrenCount() > 0) return false;
    return root->getChildByTag(RootLayer::kCampainMapTag) == nullptr;
}

void MainUILayer::closeFriendWindow() {
    if (!friendWindow) return;
    // The window goes with its holder.
    CCNode* holder = friendWindow->getParent();
    // The parent had to be read before this call, which cuts the link. The test against this keeps
    // the hub from removing itself should the window ever hang on it directly.
    friendWindow->removeFromParentAndCleanup(true);
    if (holder && holder != this) holder->removeFromParentAndCleanup(true);
    friendWindow = nullptr;
}

// Builds the window anew for the last request in the list. The old window is closed before the
// list is tested, so calling this with an empty list leaves no window behind.
void MainUILayer::showFriendDialog() {
    closeFriendWindow();
    if (!friendRequests || friendRequests->empty()) return;
    playSound("ui/makefriend.mp3", false);
    if (!missingart::known(kFriendWindowFile)) {
        extension::CCBReader* reader =
            new extension::CCBReader(extension::CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        friendWindow = reader->readNodeGraphFromFile(kFriendWindowFile, this);
        reader->release();
        if (!friendWindow)
            missingart::note(kFriendWindowFile, "MainUILayer", "friend requests cannot be shown or answered");
    }
    if (!friendWindow) return;
    friendWindow->setPosition(CCPointZero);
    // The holder goes between hub and window so that its isVisible() decides whether the buttons
    // take touches. It is autoreleased at once and kept alive by addChild().
    auto* holder = new FriendWindowHolder(this);
    holder->autorelease();
    holder->addChild(friendWindow);
    addChild(holder, kFriendWindowZ);
    CCNode* panel = friendWindow->getChildByTag(kWindowPanel);
    if (!panel) return;
    panel->setVisible(true);
    struct Answer {
        int tag;
        void (MainUILayer::*handler)(CCObject*, unsigned int);
    };
    for (const Answer& a : {Answer{kWindowAccept, &MainUILayer::onAgreeCallBack},
                            Answer{kWindowRefuse, &MainUILayer::onNoAgreeCallBack}}) {
        auto* button = dynamic_cast<extension::CCControl*>(panel->getChildByTag(a.tag));
        if (!button) continue;
        // Smaller numbers are asked first. The hub swallows every touch it gets, so the buttons
        // must stand ahead of it.
        button->setTouchPriority(touchPriority - 1);
        button->addTargetWithActionForControlEvents(this,
                                                    static_cast<extension::SEL_CCControlHandler>(a.handler),
                                                    extension::CCControlEventTouchUpInside);
    }
    // The window shows the last entry and answerFriend() answers the last entry; the two must
    // agree, or the player would answer someone else.
    const FriendRequestInfo& asker = friendRequests->back();
    const heros_heros row = DataBaseTable<heros_heros>::findDataById(asker.leaderXmlId);
    CCNode* place = panel->getChildByTag(kWindowPortrait);
    // The placeholder is hidden only once a portrait exists, so a hero without an icon leaves it
    // in sight. The portrait takes over its position and anchor.
    if (CCNode* portrait = PersonScreens::heroIcon(row, false, asker.level, false)) {
        if (place) {
            place->setVisible(false);
            portrait->setPosition(place->getPosition());
            portrait->setAnchorPoint(place->getAnchorPoint());
            panel->addChild(portrait);
        }
    }
    setText(panel->getChildByTag(kWindowNickname), asker.nickName);
}

void MainUILayer::answerFriend(const char* action) {
    if (!friendRequests || friendRequests->empty()) return;
    // Remembered by id and not by position, because a newer list may arrive before the result
    // does.
    answeredCharId = friendRequests->back().charId;
    RequestCenter::getSingleton()->sendoneIntLabelInfo(
        this, httpresponse_selector(MainUILayer::onHttpRequestFriendResult), "social", action,
        answeredCharId);
}

void MainUILayer::onAgreeCallBack(CCObject*, unsigned int) {
    answerFriend("addFriend");
}

void MainUILayer::onNoAgreeCallBack(CCObject*, unsigned int) {
    answerFriend("refuseFriend");
}

void MainUILayer::onHttpRequestFriendResult(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = bodyOf(response);
    if (!body) return;
    AddFriendResp reply;
    // A refused answer keeps the request and its window: the player can answer again.
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320)) {
        CCLog("%s", reply.ShortDebugString().c_str());
        // The answered asker goes, wherever a newer list has put it (or not at all).
        if (friendRequests) {
            for (auto it = friendRequests->begin(); it != friendRequests->end(); ++it) {
                if (it->charId != answeredCharId) continue;
                // erase() makes the iterator invalid, so the loop has to end right after it.
                friendRequests->erase(it);
                break;
            }
        }
        // With requests A, B and C the window showed C. Once C is erased the next window shows B,
        // then A, and after that the list itself is freed. The window is closed here because
        // showFriendDialog() is not called for an empty list.
        closeFriendWindow();
        if (friendRequests && !friendRequests->empty())
            showFriendDialog();
        else
            friendRequests.reset();
    }
    WzLoading::stopLoading();
}

// ---- guide and new-function starts ----

int MainUILayer::evolvableHeroForGuide(const LoginResp& login) {
    const userLevels_userLevels level = levelRow(login.characters().level());
    for (int i = 0; i < login.robotfs_size() && i < level.robots_max; ++i) {
        const Robot& robot = login.robotfs(i).robot();
        const heros_heros row = DataBaseTable<heros_heros>::findDataById(robot.robotid());
        if (!found(row._id)) continue;
        // Three conditions: the hero has reached the level its row asks for, the player's level
        // allows a state above the present one (an evolve_max of 2 lets state 1 pass but not state
        // 2), and there is a next form.
        if (!(robot.level() >= row._level_limit && level.evolve_max > row._evo_state && row._next_id != 0))
            continue;
        const heroEvolves_heroEvolves recipe = DataBaseTable<heroEvolves_heroEvolves>::findDataById(row._id);
        bool met = true;
        for (const heroEvolves_heroEvolves::ItemSlot& pair : recipe.itemSlots()) {
            // A slot without an item or a count asks for nothing, so a recipe with no filled slot
            // counts as met.
            if (pair.itemId == 0 || pair.count == 0) continue;
            bool held = false;
            // One bag entry must hold the whole count; entries are not added up.
            for (const CharBag& item : login.bagitems()) {
                if (item.itemid() == pair.itemId && item.count() >= pair.count) {
                    held = true;
                    break;
                }
            }
            if (!held) {
                met = false;
                break;
            }
        }
        if (met) return robot.id();
    }
    return 0;
}

// Starts the guide that the stored status names, if it begins on the hub. The map and all dialogs
// are taken away first, even when no guide follows, because a guide points at the hub's own
// buttons.
void MainUILayer::setNewGuide() {
    RootLayer::getInstance()->removeCampainMapLayer();
    RootLayer::getInstance()->dismissAllDialog();
    if (!login) return;
    const int guide = login->characters().guidestatus();
    if (guide <= 0 || guide == 1) return;
    const int entry = guideEntryButton(guide);
    if (entry == 0) {
        // The tutorial fight (1), the props lesson (5) and the formation talk (14) begin on
        // their own screens, which start them; here they would point at nothing.
        CCLog("hub: guide %d waits for its own screen", guide);
        return;
    }
    // Without its first control the guide would point at an empty place, so it is not started at
    // all.
    if (!sceneRoot->getChildByTag(entry)) {
        CCLog("hub: guide %d not started: its first control (button %d) is missing", guide, entry);
        return;
    }
    // This guide needs a hero that can evolve and is left out when there is none. The root layer
    // is given the player's id of that hero, while the overlay takes its id in the hero table,
    // hence the second search through the list.
    if (guide == 13) {
        const int robotId = evolvableHeroForGuide(*login);
        if (robotId == 0) return;
        int heroId = 0;
        for (const RobotF& hero : login->robotfs()) {
            if (hero.robot().id() == robotId) heroId = hero.robot().robotid();
        }
        RootLayer::getInstance()->setChooseRole(robotId);
        HubScreens::startGuide(13, heroId);
        return;
    }
    HubScreens::startGuide(guide, 0);
}

// Maps a guide to the hub button it begins with: guide 9, for example, starts at the map button. 0
// stands for no start on the hub, so a real button must not have tag 0.
int MainUILayer::guideEntryButton(int guide) {
    switch (guide) {
        case 2:
            return kSummonButton;
        case 3:
        case 7:
        case 11:
        case 13:
            return kHeroesButton;
        case 4:
        case 9:
        case 10:
            return kMapButton;
        case 6:
        case 12:
            return kBagButton;
        case 8:
            return kSkillsButton;
        default:
            return 0;
    }
}

void MainUILayer::onEnterGuide(CCObject*) {
    CCLog("onEnterGuide");
    setNewGuide();
}

void MainUILayer::onNewFounction(CCObject*) {
    RootLayer::getInstance()->removeCampainMapLayer();
    RootLayer::getInstance()->dismissAllDialog();
    if (!login) return;
    int type = 0;
    // Matches exact levels, not ranges: level 14 opens type 2, level 15 opens nothing. The map and
    // the dialogs have been closed by then in either case.
    switch (login->characters().level()) {
        case 7:
            type = 1;
            break;
        case 14:
            type = 2;
            break;
        case 24:
            type = 3;
            break;
        default:
            return;
    }
    HubScreens::openNewFunction(type);
}
