#include "LoginLayer.h"

#include "MainLayer.h"

#include "Accessplatform.h"
#include "BattleSceneLayer.h"
#include "CreateroleLayer.h"
#include "CustomTableViewCell.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "Settings.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "cocos2d.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpResponse.h"
#include "sprite_nodes/CCAnimate.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// Where a failed reply's prompt shows: the centre of the design area.
constexpr float kTipX = 480;
constexpr float kTipY = 320;

// Sizes of the bar and the list panel when their art is missing, so the list still works.
const CCSize kBarSize(374, 62);
const CCSize kPanelSize(374, 280);

const ccColor3B kTextColour = {246, 231, 168};

// Positions on the bar, in its own space.
const CCPoint kZonePosition(20, 31);
const CCPoint kNamePosition(100, 31);
const CCPoint kStatusPosition(260, 31);
const CCPoint kArrowPosition(330, 31);
// The bar and the list panel, at the middle of the window.
constexpr float kBarY = 115;
constexpr float kPanelY = 120;
// The table view inside the panel.
const CCPoint kTablePosition(0, 60);
// The login button, under the visible centre.
constexpr float kButtonDropY = 240;
const CCSize kButtonSize(290, 87);
// A row: zone, name, status and the divider, in the cell's space.
const CCPoint kRowZonePosition(40, 31);
const CCPoint kRowNamePosition(120, 31);
const CCPoint kRowStatusPosition(300, 31);
const CCPoint kRowLinePosition(187, 3);
// The status a row shows until its server's status is known.
const char kDefaultRowStatus[] = "可用";

// A bobbing motion: a move by `offset` and back, each taking `seconds`, for ever.
CCAction* bobbing(const CCPoint& offset, float seconds) {
    return CCRepeatForever::create(
        CCSequence::create(CCMoveBy::create(seconds, offset),
                           CCMoveBy::create(seconds, CCPoint(-offset.x, -offset.y)), nullptr));
}

CCSprite* frameSprite(const char* frame, CCNode* parent, int z, const CCPoint& position, float scale = 1) {
    CCSprite* sprite = CCSprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    sprite->setScale(scale);
    parent->addChild(sprite, z);
    return sprite;
}

// A frame sprite, or an empty one of the given size when the frame is missing: the screen
// keeps working without its art.
CCSprite* frameSpriteOrBlank(const char* frame, const CCSize& blankSize) {
    CCSprite* sprite = CCSprite::createWithSpriteFrameName(frame);
    if (sprite) return sprite;
    CCLog("login screen: %s missing; an empty %gx%g stands in", frame, blankSize.width, blankSize.height);
    sprite = CCSprite::create();
    sprite->setContentSize(blankSize);
    return sprite;
}

// The frames "<format % 1>" to "<format % count>" played at `delay` a frame; null when
// none of them is cached.
CCAnimate* frameAnimation(const char* format, int count, float delay) {
    CCArray* frames = CCArray::create();
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (int i = 1; i <= count; ++i) {
        if (CCSpriteFrame* frame = cache->spriteFrameByName(StringUtil::Format(format, i).c_str()))
            frames->addObject(frame);
    }
    if (frames->count() == 0) return nullptr;
    return CCAnimate::create(CCAnimation::createWithSpriteFrames(frames, delay));
}

// Whether a server-list reply was read into `reply`. The gate answers without a header, for
// which the decoder gives false whether or not the list parsed; with a header, its own
// verdict holds. A body that is neither has had its tip from the decoder.
bool readServerList(const std::vector<char>& body, GetServersResp* reply) {
    if (WzModel::parseMessage(reply, &body, nullptr, kTipX, kTipY)) return true;
    const bool headless = body.size() >= 2 && body[0] == 0 && body[1] == 0;
    if (!headless) return false;
    GetServersResp probe;
    return probe.ParsePartialFromArray(body.data() + 2, static_cast<int>(body.size() - 2));
}

// The text of a server's status; null for a status without one, and for an entry that
// leaves its status out.
const char* statusTextOf(const Server& server) {
    return server.has_status() ? LoginLayer::statusText(server.status()) : nullptr;
}

CCLabelTTF* barLabel(CCNode* parent, const CCPoint& position, const char* text) {
    CCLabelTTF* label = CCLabelTTF::create(text, LoginLayer::kFont, LoginLayer::kFontSize);
    label->setAnchorPoint(CCPoint(0, 0.5f));
    label->setColor(kTextColour);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

}  // namespace

LoginLayer* LoginLayer::create(bool afterLogout) {
    LoginLayer* layer = new LoginLayer(afterLogout);
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

LoginLayer::LoginLayer(bool afterLogout) : m_afterLogout(afterLogout) {
    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    if (!defaults->getBoolForKey(kSoundSeededKey, false)) {
        defaults->setBoolForKey(kSoundBgKey, true);
        defaults->setBoolForKey(kSoundEffectKey, true);
        defaults->setBoolForKey(kSoundSeededKey, true);
    }
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(LoginLayer::createRole), kCreateRoleNotification, nullptr);
}

LoginLayer::~LoginLayer() {
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kCreateRoleNotification);
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kStartSheet);
}

bool LoginLayer::init() {
    if (!WzLayer::init()) return false;
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile(kStartSheet);
    frames->addSpriteFramesWithFile(kPublicSheet);
    frames->addSpriteFramesWithFile(kMapSheet);
    buildPicture();
    buildLoginButton();
    initServerList();

    // The list always comes from the gate: after a log-out the base address still names the
    // server chosen last, which may not be the one to ask.
    RequestCenter* requests = RequestCenter::getSingleton();
    requests->baseUrl = gateAddress();
    requests->sendServerLisetInfo(this, httpresponse_selector(LoginLayer::onHttpRequestServerList));
    return true;
}

void LoginLayer::buildPicture() {
    CCNode* background = CCSprite::create("start/start.jpg");
    if (!background) {
        background = CCSprite::create();
        background->setContentSize(CCSize(960, 640));
    }
    background->setPosition(visibleCenter);
    addChild(background, 0);

    struct Cloud {
        CCPoint position;
        float scale;
        CCPoint bob;
    };
    const Cloud clouds[] = {{CCPoint(120, 483), 0.7f, CCPoint(5, 10)},
                            {CCPoint(391, 541), 0.3f, CCPoint(10, -20)},
                            {CCPoint(563, 585), 1.1f, CCPoint(0, 10)},
                            {CCPoint(1050, 515), 0.5f, CCPoint(-5, -10)}};
    for (const Cloud& c : clouds) {
        if (CCSprite* cloud = frameSprite("start_cloud.png", background, 0, c.position, c.scale))
            cloud->runAction(bobbing(c.bob, 5));
    }
    if (CCSprite* person =
            frameSprite("start_person1.png", background, 0, CCPoint(370, winSize.height / 2 - 20)))
        person->runAction(bobbing(CCPoint(0, 20), 1));
    if (CCSprite* person = frameSprite("start_person2.png", background, 0, CCPoint(960, 420)))
        person->runAction(bobbing(CCPoint(0, 30), 1));
    if (CCSprite* sparkle = frameSprite("c_0001.png", background, 12, CCPoint(600, 380))) {
        if (CCAnimate* frames = frameAnimation("c_000%d.png", 8, 0.1f))
            sparkle->runAction(CCRepeatForever::create(frames));
    }

    CCSprite* personPicture = CCSprite::create("start/start_person.jpg");
    if (personPicture) {
        personPicture->setPosition(visibleCenter);
        addChild(personPicture, 0);
        CCSprite* glint = frameSprite("glasslight_1.png", personPicture, 12, CCPoint(234, 313));
        CCAnimate* frames = frameAnimation("glasslight_%d.png", 4, 0.1f);
        if (glint && frames) {
            glint->runAction(CCRepeatForever::create(CCSequence::create(
                CCDelayTime::create(5), CCShow::create(), frames, CCHide::create(), nullptr)));
        }
    }
    frameSprite("logo_bg.png", this, 0, CCPoint(720, 560));
    if (CCSprite* hat = frameSprite("logo_hat.png", this, 0, CCPoint(830, 570))) {
        CCFiniteTimeAction* wobble =
            CCSequence::create(CCRotateBy::create(0.1f, 10), CCRotateBy::create(0.1f, -10), nullptr);
        hat->runAction(CCRepeatForever::create(
            CCSequence::create(CCDelayTime::create(1), CCRepeat::create(wobble, 4), nullptr)));
    }
}

void LoginLayer::buildLoginButton() {
    CCScale9Sprite* background = CCScale9Sprite::createWithSpriteFrameName("start_btn.png");
    m_loginButton = CCControlButton::create(background ? background : CCScale9Sprite::create());
    m_loginButton->setPreferredSize(kButtonSize);
    m_loginButton->setPosition(CCPoint(visibleCenter.x, visibleCenter.y - kButtonDropY));
    m_loginButton->setTouchPriority(touchPriority - 1);
    m_loginButton->addTargetWithActionForControlEvents(
        this, cccontrol_selector(LoginLayer::menuLoginCallback), CCControlEventTouchUpInside);
    addChild(m_loginButton, 0, kLoginButtonTag);
}

void LoginLayer::initServerList() {
    m_listPanel = frameSpriteOrBlank("start_bg2.png", kPanelSize);
    m_listPanel->setAnchorPoint(CCPoint(0.5f, 0));
    m_listPanel->setPosition(CCPoint(winSize.width / 2, kPanelY));
    addChild(m_listPanel);
    m_tableView = CCTableView::create(this, CCSize(m_listPanel->getContentSize().width, kListHeight));
    m_tableView->setTouchPriority(touchPriority - 1);
    m_tableView->setDirection(kCCScrollViewDirectionVertical);
    m_tableView->setPosition(kTablePosition);
    m_tableView->setAnchorPoint(CCPoint(0, 0));
    m_tableView->setDelegate(this);
    m_tableView->setVerticalFillOrder(kCCTableViewFillTopDown);
    m_listPanel->addChild(m_tableView, 0, kTableViewTag);

    m_bar = frameSpriteOrBlank("start_bg1.png", kBarSize);
    m_bar->setAnchorPoint(CCPoint(0.5f, 0));
    m_bar->setPosition(CCPoint(winSize.width / 2, kBarY));
    addChild(m_bar);
    m_zoneLabel = barLabel(m_bar, kZonePosition, "");
    m_nameLabel = barLabel(m_bar, kNamePosition, "");
    m_statusLabel = barLabel(m_bar, kStatusPosition, "");

    m_arrow = CCSprite::createWithSpriteFrameName("start_arrow.png");
    if (!m_arrow) m_arrow = CCSprite::create();
    m_arrow->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_arrow->setPosition(kArrowPosition);
    m_arrow->setRotation(180);
    m_bar->addChild(m_arrow);

    m_listPanel->setScaleY(0);
}

void LoginLayer::onHttpRequestServerList(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    GetServersResp reply;
    // A list that cannot be read or is refused leaves the list as it was.
    if (readServerList(*body, &reply)) {
        CCLog("server list: result %d, %d servers", reply.result(), reply.server_size());
        if (reply.result() == kServerListOk) {
            initServerData(&reply);
            m_tableView->reloadData();
        } else {
            RootLayer::getInstance()->BounchTip(nullptr, WzModel::kRefusedTip, kTipX, kTipY, false);
        }
    }
    WzLoading::stopLoading();
}

void LoginLayer::initServerData(GetServersResp* reply) {
    if (!reply) return;
    m_serverList = std::make_unique<std::vector<Server>>(reply->server().begin(), reply->server().end());
    if (m_serverList->empty()) {
        // Nothing to choose: an index into the old list would point past the new one.
        m_selectedIndex = -1;
        m_zoneLabel->setString("");
        m_nameLabel->setString("");
        m_statusLabel->setString("");
        return;
    }
    const int remembered = CCUserDefault::sharedUserDefault()->getIntegerForKey(kServerIdKey, 0);
    int index = 0;
    if (remembered != 0) {
        for (size_t i = 0; i < m_serverList->size(); ++i) {
            if ((*m_serverList)[i].id() == remembered) {
                index = static_cast<int>(i);
                break;
            }
        }
    }
    m_selectedIndex = index;
    showServerOnBar((*m_serverList)[static_cast<size_t>(index)]);
}

void LoginLayer::showServerOnBar(const Server& server) {
    m_zoneLabel->setString(StringUtil::Format("%d区", server.id()).c_str());
    if (const char* status = statusTextOf(server)) m_statusLabel->setString(status);
    m_nameLabel->setString(server.name().c_str());
}

void LoginLayer::menuLoginCallback(CCObject*, unsigned int*) {
    playButtonSound();
    if (m_loginInFlight) {
        CCLog("login: a login request is already on its way");
        return;
    }
    if (!m_serverList || m_selectedIndex < 0 || m_selectedIndex >= static_cast<int>(m_serverList->size()))
        return;
    const Server& server = (*m_serverList)[static_cast<size_t>(m_selectedIndex)];
    RequestCenter* requests = RequestCenter::getSingleton();
    // A bad entry is refused with a tip, and nothing of it is kept. Without its id the log-in
    // would name zone 0, which "ID" cannot remember.
    if (server.id() == 0) {
        CCLog("login: a server entry without an id; refused");
        RootLayer::getInstance()->BounchTip(nullptr, RequestCenter::kBadServerTip, kTipX, kTipY, false);
        return;
    }
    if (!requests->useServer(server)) return;
    CCUserDefault::sharedUserDefault()->setIntegerForKey(kServerIdKey, server.id());

    const std::string token = WzModelCenter::getSingleton()->getloginToken();
    if (token.empty()) {
        CCLog("login: no store-platform token yet; its log-in view opens");
        Accessplatform::AccessplatformshowLoginView();
        return;
    }
    m_loginInFlight = true;
    CCLog("logging in to server %d", server.id());
    requests->sendPlatformLogin(this, httpresponse_selector(LoginLayer::onHttpRequestLogin), "user",
                                "loginByPPToken", server.id(), token.c_str(), nullptr);
}

void LoginLayer::onHttpRequestLogin(CCHttpClient*, CCHttpResponse* response) {
    m_loginInFlight = false;
    if (!response) return;
    if (getParent() != RootLayer::getInstance()->getLayerContainer()) {
        // A log-out replaced this screen meanwhile: the container and the stored login
        // belong to the screen that is there now. Only the wait ends.
        CCLog("login: the reply came after its screen was gone; ignored");
        WzLoading::stopLoading();
        return;
    }
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    LoginResp reply;
    // Only the header refuses a log-in: its result names the way on (1005 the tutorial fight,
    // any other, with its character, the hub), so the message's result is no refusal here.
    if (WzModel::parseMessage(&reply, body, nullptr, kTipX, kTipY)) {
        if (reply.result() == kNewAccountResult) {
            // Role creation names the account: a new account without its id cannot go on.
            if (reply.accountid() == 0) {
                WzModel::incompleteReply("user/loginByPPToken", "accountId", nullptr, kTipX, kTipY);
            } else {
                WzModelCenter::getSingleton()->initLoginInfo(body);
                m_tutorialStarted = true;
                startTutorialFight();
            }
        } else if (!WzModelCenter::holdsCharacter(reply)) {
            // An empty message, a reply without `characters` or a message of another type:
            // the hub would act for character 0.
            WzModel::incompleteReply("user/loginByPPToken", "characters", nullptr, kTipX, kTipY);
        } else {
            WzModelCenter::getSingleton()->initLoginInfo(body);
            if (const LoginResp* stored = WzModelCenter::getSingleton()->getLoginInfo()) {
                CCLog("login: logged in at level %d with %d heroes and %d bag items",
                      stored->characters().level(), stored->robotfs_size(), stored->bagitems_size());
            }
            enterMainHub();
        }
    }
    WzLoading::stopLoading();
}

void LoginLayer::enterMainHub() {
    // The screen goes before the hub comes; it lives on until the end of the frame.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
    RootLayer* root = RootLayer::getInstance();
    if (root->getLayerContainerCount() > 0) root->clearLayerContainer();
    root->pushLayer(createMainHub(), kMainHubTag);
}

void LoginLayer::createRole(CCObject*) {
    // The end of a tutorial this screen did not start: the fight of a login that is gone.
    if (!m_tutorialStarted) {
        CCLog("login: a tutorial fight of an earlier login ended; no role creation");
        return;
    }
    int serverId = 0;
    if (m_serverList && m_selectedIndex >= 0 && m_selectedIndex < static_cast<int>(m_serverList->size())) {
        serverId = (*m_serverList)[static_cast<size_t>(m_selectedIndex)].id();
    } else {
        serverId = CCUserDefault::sharedUserDefault()->getIntegerForKey(kServerIdKey, 0);
    }
    CCLayer* roleScreen = createRoleScreen(serverId);
    if (!roleScreen) {
        // Without the next screen this one stays, so the player is never left with none.
        CCLog("login: role creation could not be built; the login screen stays");
        return;
    }
    RootLayer::getInstance()->pushLayer(roleScreen, 0);
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}

bool LoginLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void LoginLayer::ccTouchMoved(CCTouch*, CCEvent*) {}

void LoginLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    if (!m_bar || !m_listPanel) return;
    if (!m_bar->boundingBox().containsPoint(convertTouchToNodeSpace(touch))) return;
    slideList(m_listPanel->getScaleY() < 1);
}

void LoginLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

void LoginLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

unsigned int LoginLayer::numberOfCellsInTableView(CCTableView*) {
    return m_serverList ? static_cast<unsigned int>(m_serverList->size()) : 0;
}

CCSize LoginLayer::tableCellSizeForIndex(CCTableView*, unsigned int) {
    return CCSize(kRowWidth, kRowHeight);
}

CCTableViewCell* LoginLayer::tableCellAtIndex(CCTableView*, unsigned int index) {
    // A fresh cell per row: the list is short and is rebuilt whole with each reply.
    CCTableViewCell* cell = new CustomTableViewCell();
    cell->autorelease();
    if (m_serverList && index < m_serverList->size()) {
        const Server& server = (*m_serverList)[index];
        barLabel(cell, kRowZonePosition, StringUtil::Format("%d 区", server.id()).c_str());
        barLabel(cell, kRowNamePosition, server.name().c_str());
        CCLabelTTF* status = barLabel(cell, kRowStatusPosition, kDefaultRowStatus);
        if (const char* text = statusTextOf(server)) status->setString(text);
        if (CCSprite* line = CCSprite::createWithSpriteFrameName("start_line.png")) {
            line->setAnchorPoint(CCPoint(0.5f, 0));
            line->setPosition(kRowLinePosition);
            cell->addChild(line);
        }
    }
    cell->setTag(static_cast<int>(index));
    return cell;
}

void LoginLayer::tableCellTouched(CCTableView*, CCTableViewCell* cell) {
    if (cell) chooseServer(cell->getTag());
}

void LoginLayer::scrollViewDidScroll(CCScrollView*) {}

void LoginLayer::scrollViewDidZoom(CCScrollView*) {}

void LoginLayer::chooseServer(int index) {
    // A row of an older list may still be on screen: it must not reach past the new one.
    if (!m_serverList || index < 0 || index >= static_cast<int>(m_serverList->size())) return;
    m_selectedIndex = index;
    showServerOnBar((*m_serverList)[static_cast<size_t>(index)]);
    slideList(false);
}

void LoginLayer::slideList(bool open) {
    m_listPanel->runAction(CCScaleTo::create(kListSlideSeconds, 1, open ? 1 : 0));
    // Opening keeps the arrow's turn from the start: the first open leaves it at 180.
    m_arrow->setRotation(open ? 180 : 0);
}

const char* LoginLayer::statusText(int status) {
    switch (status) {
        case -1:
            return "停用";
        case 0:
            return "维护";
        case 1:
            return "可用";
        case 2:
            return "爆满";
        default:
            return nullptr;
    }
}

std::string LoginLayer::gateAddress() {
    const wz::Settings& settings = wz::Settings::instance();
    return "http://" + settings.get(RequestCenter::kGateHostSetting) + ":" +
           std::to_string(settings.getInt(RequestCenter::kGatePortSetting, RequestCenter::kDefaultGatePort)) +
           RequestCenter::kServerPath;
}

CCLayer* LoginLayer::createMainHub() {
    return MainLayer::create();
}

CCLayer* LoginLayer::createRoleScreen(int serverId) {
    return CreateroleLayer::create(serverId);
}

void LoginLayer::startTutorialFight() {
    if (BattleSceneLayer::existing()) {
        CCLog("hand-over: a battle scene is still up; the tutorial fight is not started");
        return;
    }
    CCScene* scene = BattleSceneLayer::sharedBattleScene();
    BattleSceneLayer* battle = BattleSceneLayer::sharedBattleLayer();
    if (!battle) return;
    battle->startGuideBattle();
    CCDirector::sharedDirector()->pushScene(scene);
}
