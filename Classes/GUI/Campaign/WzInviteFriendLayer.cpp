/*
 * Shows the friends who can be hired and turns a tap into the start of a stage fight. init builds
 * the scene with an empty table and sends the friend request last; the reply fills and sorts
 * m_friendlist, and the reload then builds one row per element. A row's index is therefore also
 * its index in the sorted vector, which the tap handler relies on. A tapped row passes
 * recordRefusal and then hireRefusal before startFight, which skipping and the guide's tap on
 * empty space reach directly with no friend. Scene art may be absent, so node lookups tolerate
 * null throughout.
 */
#include "WzInviteFriendLayer.h"

#include "CampaignScreens.h"
#include "GuideIds.h"
#include "NewbieguideLayer.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "WzHeroSprite.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "DataBaseTable.h"
#include "heros_heros.h"
#include "missingart.h"
#include "cocos2d.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "sprite_nodes/CCScale9Sprite.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpResponse.h"

#include <algorithm>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// Gives null both for a file already known to be missing, which is not read again, and for one
// that fails now, which is noted. Callers must handle null: init puts an empty node in its place,
// and initCell leaves the row without a root.
CCNode* readScene(const char* file, CCObject* owner, const char* who) {
    if (missingart::known(file)) return nullptr;
    CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    CCNode* root = reader->readNodeGraphFromFile(file, owner);
    reader->release();
    if (!root) missingart::note(file, who, "the screen stands without it");
    return root;
}

// Looks at direct children only, as getChildByTag does. It passes a null parent through as null,
// so it can be chained into hide, setText and wireButton without checks.
CCNode* child(CCNode* parent, int tag) {
    return parent ? parent->getChildByTag(tag) : nullptr;
}

// The cast goes sideways from the node to the label interface, so any kind of label works; a null
// node or one that is not a label is left alone.
void setText(CCNode* node, const std::string& text) {
    if (auto* label = dynamic_cast<CCLabelProtocol*>(node)) label->setString(text.c_str());
}

void hide(CCNode* node) {
    if (node) node->setVisible(false);
}

}  // namespace

WzFriendItemCell* WzFriendItemCell::create() {
    WzFriendItemCell* cell = new WzFriendItemCell();
    cell->autorelease();
    return cell;
}

void WzFriendItemCell::draw() {
    CCNode::draw();
}

// mCellRoot stays null when the scene cannot be read. The row then has no visible content but can
// still carry its price and currency.
void WzFriendItemCell::initCell(CCObject* owner) {
    mCellRoot = readScene(WzInviteFriendLayer::kCellScene, owner, "WzFriendItemCell");
    if (mCellRoot) addChild(mCellRoot);
}

WzInviteFriendLayer* WzInviteFriendLayer::createWith(const scenes_scenes& stage) {
    WzInviteFriendLayer* layer = new WzInviteFriendLayer();
    if (!layer->init(stage)) {
        // The layer is not in the autorelease pool yet, so a failed init can delete it directly.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

WzInviteFriendLayer::WzInviteFriendLayer() {
    // Loaded in the constructor so that the frames are in the shared cache before init reads the
    // scene; the destructor takes them out again.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kNumberSheet);
}

WzInviteFriendLayer::~WzInviteFriendLayer() {
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kNumberSheet);
}

// Reads touchPriority, so init must have set it first. Lower numbers are served first in cocos2d,
// and the layer swallows its touches, so a button at the layer's own priority or above could lose
// its taps to it. A missing node, or one that is not a control button, is skipped with a null
// result.
CCNode* WzInviteFriendLayer::wireButton(int tag, SEL_CCControlHandler handler) {
    auto* button = dynamic_cast<CCControlButton*>(child(mRootNode, tag));
    if (!button) return nullptr;
    button->setTouchPriority(touchPriority - 1);
    button->addTargetWithActionForControlEvents(this, handler, CCControlEventTouchUpInside);
    return button;
}

bool WzInviteFriendLayer::init(const scenes_scenes& stage) {
    if (!WzLayer::init()) return false;
    mSceneInfo = stage;
    touchPriority = kTouchPriority;
    setTouchPriority(touchPriority);

    mRootNode = readScene(kSceneFile, this, "WzInviteFriendLayer");
    // The table is added to this node without a null check, so an empty node has to stand in for
    // an unreadable scene.
    if (!mRootNode) mRootNode = CCNode::create();
    addChild(mRootNode);
    for (int tag : {kHidden1, kHidden2, kHidden3}) hide(child(mRootNode, tag));
    wireButton(kBackTag, cccontrol_selector(WzInviteFriendLayer::onBack));
    wireButton(kSkipTag, cccontrol_selector(WzInviteFriendLayer::onSkip));

    hide(child(mRootNode, kTablePlaceTag));
    mTableView = CCTableView::create(this, CCSize(kTableWidth, kTableHeight));
    mTableView->setTouchPriority(touchPriority - 1);
    mTableView->setDirection(kCCScrollViewDirectionVertical);
    mTableView->setPosition(CCPoint(designOffset.x, kTableY));
    mTableView->setAnchorPoint(CCPoint(0, 0));
    mTableView->setDelegate(this);
    mTableView->setVerticalFillOrder(kCCTableViewFillTopDown);
    mRootNode->addChild(mTableView);
    // No friends have arrived yet, so this lays out zero rows; the visible ones come from the
    // reload in onHttpResponse.
    mTableView->reloadData();
    if (CCNode* place = child(mRootNode, kTablePlaceTag)) place->removeFromParentAndCleanup(true);

    wireButton(kCloseTag, cccontrol_selector(WzInviteFriendLayer::exitButtonCallBack));
    // Sent after the table exists, because the reply handler uses mTableView without checking it.
    CCSingleton<RequestCenter>::getSingleton()->sendGetFriendList(
        this, httpresponse_selector(WzInviteFriendLayer::onHttpResponse), "scene", "getFriends");
    return true;
}

void WzInviteFriendLayer::update(float) {}

// Must stay a strict comparison: std::sort requires that equal elements compare false both ways.
bool WzInviteFriendLayer::friendSortByStatus(const Friend& a, const Friend& b) {
    return a.hirecurrency() > b.hirecurrency();
}

void WzInviteFriendLayer::sortFriends(std::vector<Friend>& friends) {
    // std::sort is not stable, so friends with the same currency come out in no guaranteed order.
    std::sort(friends.begin(), friends.end(), friendSortByStatus);
}

// A balance equal to the price is enough: with 500 gold a price of 500 gives null, while 501 gives
// the gold tip. Any currency other than GOLD and ROB_COIN is checked against lancoin.
const char* WzInviteFriendLayer::hireRefusal(const Characters& player, int currency, int cost) {
    switch (currency) {
        case GOLD:
            return player.gold() < cost ? kNoGoldTip : nullptr;
        // Rob-coin friends are paid in rob coin, so that is the balance that must cover them.
        case ROB_COIN:
            return player.robcoin() < cost ? kNoRobCoinTip : nullptr;
        default:
            return player.lancoin() < cost ? kNoLanTip : nullptr;
    }
}

const char* WzInviteFriendLayer::recordRefusal(const Friend& record) {
    const int id = record.charid();
    // Checked first because protobuf getters return a default object for an absent message, so the
    // tests below would otherwise read defaults instead of a real hero.
    if (!record.has_robotf() || !record.robotf().has_robot()) {
        CCLog("hired-friend picker: friend %d brings no hero; not hired", id);
        return kNoHeroTip;
    }
    const Robot& robot = record.robotf().robot();
    if (robot.id() == 0 || robot.robotid() == 0 ||
        heros_heros::findDataById(robot.robotid())._id == kRecordNotFound) {
        CCLog("hired-friend picker: friend %d lends hero %d (robot %d), which cannot fight; not hired", id,
              robot.robotid(), robot.id());
        return kNoHeroTip;
    }
    // An absent price would read as the field's default and look like a genuine one; only the
    // presence flag tells them apart. This also means hireRefusal later compares a price that was
    // really sent.
    if (!record.has_hiremoney()) {
        CCLog("hired-friend picker: friend %d comes without a price; not hired", id);
        return WzModel::kUnreadableReplyTip;
    }
    // The owner is compared only if the friend's own id was sent. Friend 1001 lending a hero of
    // player 1002 is refused; with the friend's id absent, any nonzero owner passes.
    if (robot.charid() == 0 || (record.has_charid() && robot.charid() != id)) {
        CCLog("hired-friend picker: friend %d lends a hero of player %d; not hired", id, robot.charid());
        return WzModel::kUnreadableReplyTip;
    }
    return nullptr;
}

// The friends reply

void WzInviteFriendLayer::onHttpResponse(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    GetFriendsResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320)) {
        mFriendsReply = reply;
        // A reply without a formation leaves the player's as it is.
        LoginResp* info = WzModelCenter::getSingleton()->getLoginInfo();
        if (info && mFriendsReply.formationarr_size() > 0)
            WzModel::storeLineup("scene/getFriends", mFriendsReply.formationarr(), info);
        // Only this copy is sorted; mFriendsReply keeps the server's order. The reload must follow
        // the sort, or the rows would show a different friend from the one their index selects.
        m_friendlist.assign(mFriendsReply.friends().begin(), mFriendsReply.friends().end());
        sortFriends(m_friendlist);
        mTableView->reloadData();
        // Two friends bring the button up, three do not. The mFindButton test keeps a repeated
        // reply from adding a second one.
        if (mFriendsReply.friends_size() < kFewFriends && !mFindButton) {
            CCScale9Sprite* image = nullptr;
            if (!missingart::known(kFindButtonImage)) {
                image = CCScale9Sprite::create(kFindButtonImage);
                if (!image)
                    missingart::note(kFindButtonImage, "WzInviteFriendLayer",
                                     "the find-friends button is blank");
            }
            auto* button = CCControlButton::create(image ? image : CCScale9Sprite::create());
            // The fixed size gives the button an area to tap even when its image is missing.
            button->setPreferredSize(CCSize(222, 71));
            button->setPosition(CCPoint(winSize.width / 2, 200));
            button->setTouchPriority(touchPriority - 1);
            button->addTargetWithActionForControlEvents(
                this, cccontrol_selector(WzInviteFriendLayer::friendButtonCallBack),
                CCControlEventTouchUpInside);
            addChild(button);
            mFindButton = button;
        }
    }
    WzLoading::stopLoading();
}

// The table

CCSize WzInviteFriendLayer::tableCellSizeForIndex(CCTableView*, unsigned int) {
    return CCSize(kCellWidth, kCellHeight);
}

unsigned int WzInviteFriendLayer::numberOfCellsInTableView(CCTableView*) {
    CCLog("m_friendlist%d", static_cast<int>(m_friendlist.size()));
    return static_cast<unsigned>(m_friendlist.size());
}

// Builds a fresh cell on each call instead of reusing one from the table. The currency and price
// are stored on the cell as well as drawn, because tableCellTouched reads them from there.
CCTableViewCell* WzInviteFriendLayer::tableCellAtIndex(CCTableView*, unsigned int idx) {
    WzFriendItemCell* cell = WzFriendItemCell::create();
    cell->initCell(this);
    cell->setTag(static_cast<int>(idx));
    if (idx >= m_friendlist.size()) return cell;
    const Friend& f = m_friendlist[idx];
    // A friend without a hero yields protobuf's default robot here, so the row is still drawn with
    // default values; recordRefusal turns it down when tapped.
    const Robot& robot = f.robotf().robot();
    CCNode* root = cell->mCellRoot;
    cell->mCurrency = f.hirecurrency();
    // Rows in other currencies keep the look the scene file gives them; only gold switches the
    // nodes and the icon.
    if (f.hirecurrency() == GOLD) {
        if (CCNode* n = child(root, kGoldTag)) n->setVisible(true);
        hide(child(root, kNonGoldTag));
        if (auto* icon = dynamic_cast<CCSprite*>(child(root, kCurrencyTag))) {
            if (CCSpriteFrame* gold =
                    CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("gold.png"))
                icon->setDisplayFrame(gold);
        }
        cell->mIsGold = true;
    }
    if (root) {
        heros_heros hero = heros_heros::findDataById(robot.robotid());
        if (CCNode* icon = WzHeroSprite::createHeroIcon(&hero, false, 0, false)) {
            // The anchor node only marks the place for the icon and is hidden afterwards.
            if (CCNode* anchor = child(root, kHeroAnchorTag)) icon->setPosition(anchor->getPosition());
            root->addChild(icon);
        }
        hide(child(root, kHeroAnchorTag));
        setText(child(root, kHpTag), StringUtil::Format("%d", robot.hp()));
        setText(child(root, kAtkTag), StringUtil::Format("%d", robot.atk()));
        setText(child(root, kSpdTag), StringUtil::Format("%d", robot.spd()));
        setText(child(root, kNameTag), f.nickname());

        CCNode* levelAnchor = child(root, kLevelAnchorTag);
        hide(levelAnchor);
        CCPoint at = levelAnchor ? levelAnchor->getPosition() : CCPoint(0, 0);
        // Level, gender sign and name are laid out left to right from the level anchor. With the
        // anchor at x 100 and level 25, two digits of 19 make 38, so the sign goes to 138 and the
        // name to 168. If the digits cannot be created, the sign starts at the anchor itself.
        float right = at.x;
        if (CCLabelAtlas* level =
                CCLabelAtlas::create(StringUtil::Format("%d", robot.level()).c_str(), kDigits, 19, 25, '0')) {
            level->setAnchorPoint(CCPoint(0, 0.5f));
            level->setPosition(at);
            root->addChild(level);
            right = at.x + level->getContentSize().width;
        }
        CCSprite* gender = CCSprite::createWithSpriteFrameName(f.ismale() ? "male.png" : "female.png");
        // An empty sprite replaces a missing frame so that the name can still be placed relative
        // to it.
        if (!gender) gender = CCSprite::create();
        gender->setAnchorPoint(CCPoint(0, 0.5f));
        gender->setPosition(CCPoint(right, at.y));
        root->addChild(gender);
        if (CCNode* name = child(root, kNameTag)) name->setPositionX(gender->getPositionX() + 30);
        setText(child(root, kPowerTag), StringUtil::Format("%d", f.robotf().fightpower()));
        setText(child(root, kPriceTag), StringUtil::Format("%d", f.hiremoney()));
    }
    // Set outside the root block, so a row without its scene still carries the right price for the
    // balance check.
    cell->mHireCost = f.hiremoney();
    return cell;
}

// The record is checked before the balance, since the price means something only once the record
// is known to hold one. The guide notification is posted only after both checks pass, so a refused
// tap does not count as the guide's step.
void WzInviteFriendLayer::tableCellTouched(CCTableView*, CCTableViewCell* touched) {
    auto* cell = dynamic_cast<WzFriendItemCell*>(touched);
    LoginResp* info = WzModelCenter::getSingleton()->getLoginInfo();
    if (!cell || !info) return;
    const size_t idx = cell->getIdx();
    if (m_friendlist.empty() || idx >= m_friendlist.size()) return;
    // Refused before the fee: the server charges it when the fight starts.
    if (const char* tip = recordRefusal(m_friendlist[idx])) {
        RootLayer::getInstance()->BounchTip(this, tip, winSize.width / 2, winSize.height / 2, false);
        NewbieguideLayer::endForRefusal(guideid::kFirstFight, "the friend's hire", tip);
        return;
    }
    if (const char* tip = hireRefusal(info->characters(), cell->mCurrency, cell->mHireCost)) {
        RootLayer::getInstance()->BounchTip(this, tip, winSize.width / 2, winSize.height / 2, false);
        // The first fight's guide points at the third row when there are three friends.
        NewbieguideLayer::endForRefusal(guideid::kFirstFight, "the friend's hire", tip);
        return;
    }
    if (WzModelCenter::getSingleton()->guideEnabled)
        CCNotificationCenter::sharedNotificationCenter()->postNotification(kClickGuideBack);
    // This points into m_friendlist, so the vector must not change until startStageFight has
    // returned.
    startFight(&m_friendlist[idx].robotf(), cell->mCurrency);
}

void WzInviteFriendLayer::startFight(const RobotF* hired, int hireCurrency) {
    // The battle scene copies the friend before the dialogs (and this list) go.
    retain();
    CampaignScreens::startStageFight(mSceneInfo, hired, hireCurrency);
    RootLayer::getInstance()->dismissAllDialog();
    // Closing the dialogs can drop the last outside reference to this layer while its method is
    // still running; the retain above keeps it alive until here. Nothing may use a member after
    // this line, in the callers either.
    release();
}

// Touch and buttons

bool WzInviteFriendLayer::ccTouchBegan(CCTouch*, CCEvent*) {
    // Claiming the touch, together with the swallowing registration, keeps it from delegates
    // served later, and is also what makes ccTouchEnded arrive.
    return true;
}

void WzInviteFriendLayer::ccTouchMoved(CCTouch*, CCEvent*) {}
void WzInviteFriendLayer::ccTouchCancelled(CCTouch*, CCEvent*) {}

// Does something only at guide step 4 with fewer than three friends: a tap on empty space then
// starts the fight without one. With three or more friends the tap is ignored here and a row has
// to be chosen.
void WzInviteFriendLayer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    LoginResp* info = WzModelCenter::getSingleton()->getLoginInfo();
    if (!info || info->characters().guidestatus() != kGuideNoFriendStep) return;
    if (m_friendlist.size() >= static_cast<size_t>(kFewFriends)) return;
    // The table does not swallow its touches: a row's hire (or its refusal and tip) is the
    // row's business, and a button's its own.
    if (!touch || onButtonOrRow(touch->getLocation())) return;
    // The newbie guide points here for this start: it counts like the hire of a friend.
    if (WzModelCenter::getSingleton()->guideEnabled)
        CCNotificationCenter::sharedNotificationCenter()->postNotification(kClickGuideBack);
    startFight(nullptr);
}

bool WzInviteFriendLayer::onButtonOrRow(const CCPoint& world) const {
    auto hits = [&world](CCNode* node) {
        if (!node || !node->isVisible() || !node->getParent()) return false;
        // boundingBox is in the parent's coordinates, so the point is converted to the parent's
        // space and not to the node's own.
        return node->boundingBox().containsPoint(node->getParent()->convertToNodeSpace(world));
    };
    for (int tag : {kBackTag, kSkipTag, kCloseTag})
        if (hits(child(mRootNode, tag))) return true;
    if (hits(mFindButton)) return true;
    if (!mTableView) return false;
    // Rows scrolled out of the table's frame are not under the finger.
    const CCPoint inView = mTableView->convertToNodeSpace(world);
    const CCSize view = mTableView->getViewSize();
    if (!CCRect(0, 0, view.width, view.height).containsPoint(inView)) return false;
    for (unsigned int i = 0; i < m_friendlist.size(); ++i) {
        // The table returns null for a row that has no cell at the moment, which is normal for
        // rows scrolled away.
        CCTableViewCell* row = mTableView->cellAtIndex(i);
        if (!row || !row->getParent()) continue;
        // Converted into the row's own space, so the rectangle starts at 0,0 wherever the table
        // has scrolled to.
        const CCPoint inRow = row->convertToNodeSpace(world);
        if (CCRect(0, 0, kCellWidth, kCellHeight).containsPoint(inRow)) return true;
    }
    return false;
}

void WzInviteFriendLayer::registerWithTouchDispatcher() {
    // The final true makes this delegate swallow the touches it claims.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

void WzInviteFriendLayer::scrollViewDidScroll(CCScrollView*) {}
void WzInviteFriendLayer::scrollViewDidZoom(CCScrollView*) {}

void WzInviteFriendLayer::onBack(CCObject*, unsigned int) {
    playButtonSound();
    RootLayer::getInstance()->dismissDialog(nullptr, true);
}

// Needs no checks, as nothing is hired and no fee applies; the currency stays at its default of 0.
void WzInviteFriendLayer::onSkip(CCObject*, unsigned int) {
    startFight(nullptr);
}

// Closes all dialogs as startFight does, but starts no fight; onBack uses dismissDialog instead.
void WzInviteFriendLayer::exitButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    RootLayer::getInstance()->dismissAllDialog();
}

void WzInviteFriendLayer::friendButtonCallBack(CCObject*, unsigned int) {
    playButtonSound();
    CCSingleton<RequestCenter>::getSingleton()->sendOnlyLabelInfo(
        this, httpresponse_selector(WzInviteFriendLayer::onHttpRequestFriend), "social", "references");
}

void WzInviteFriendLayer::onHttpRequestFriend(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    GetSearchResp reply;
    // The reply arrives later, when the layer may already have left the stage; isRunning keeps the
    // search from opening then, while the loading indicator is still stopped below.
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320) && isRunning())
        CampaignScreens::openFriendSearch(reply);
    WzLoading::stopLoading();
}
