/*
 * Runs the campaign map: a ground that scrolls sideways under chapter markers, with entry sprites,
 * bottom buttons and a running figure that drops gold. A touch goes to an entry, a marker or a
 * drag; its release opens a chapter or starts a fling, which update() carries on frame by frame.
 * Chapter states, stars and gold come from the cached login, which may be absent. Gold passes from
 * a landed coin through mGold into reports, and onHttpRequestRunning() settles them, even after
 * the player has left the map.
 */
#include "WzCampaignMapLayer.h"

#include "CampaignScreens.h"
#include "GameRandom.h"
#include "GuideIds.h"
#include "HubScreens.h"
#include "NewbieguideLayer.h"
#include "PersonScreens.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SoundUtil.h"
#include "StringUtil.h"
#include "UserInfoParam.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "WzPassLayer.h"
#include "missingart.h"
#include "cocos2d.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCNodeLoaderLibrary.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpResponse.h"
#include "particle_nodes/CCParticleSnow.h"

#include <cmath>
#include <cstdint>

using namespace cocos2d;
using namespace cocos2d::extension;

// The prefix already ends in three zeros. runningRole() appends one digit from 1 to 8 and ".png",
// so the first entry yields boy_run_0001.png; a two-digit frame number would not fit this pattern.
const WzCampaignMapLayer::Runner WzCampaignMapLayer::kRunners[4] = {
    {"running/boy.plist", "boy_run_000"},
    {"running/girl.plist", "girl_run_000"},
    {"running/knight.plist", "knight_run_000"},
    {"running/mage.plist", "mage_run_000"},
};

namespace {

const char* const kMapSheets[] = {"map/flower.plist",   "map/falls.plist",       "map/bird.plist",
                                  "map/shuiguai.plist", "map/pass_select.plist", "map/bulid.plist"};
const char* const kEntrySheets[] = {"main/sos_anim.plist", "main/xingzhan.plist"};

// Where a chapter's marker and arrow stand in the map node, and the map node's x that brings the
// chapter into view. Entries are indexed by chapter - 1: chapter 1 has its marker at y 258 and its
// arrow 80 higher, at 338.
struct ChapterPlace {
    CCPoint marker;
    CCPoint arrow;
    float scrollX;  // before the visible-centre offset d
};
const ChapterPlace kPlaces[WzCampaignMapLayer::kChapters] = {
    {{280, 258}, {280, 338}, 0},
    {{388, 147}, {388, 227}, 0},
    {{575.2f, 222.5f}, {575.2f, 285.5f}, -100},
    {{801, 136.5f}, {801, 205.5f}, -300},
    {{1029.4f, 278.7f}, {1029.4f, 358.7f}, -540},
    {{1154.7f, 94.7f}, {1154.7f, 174.7f}, -660},
    {{1360.3f, 237.4f}, {1360.3f, 310.4f}, -850},
    {{1544.7f, 190.6f}, {1544.7f, 270.6f}, -1070},
    {{1760.4f, 187.6f}, {1760.4f, 267.6f}, -1233},
    {{1978.6f, 250.3f}, {1978.6f, 330.3f}, -1233},
};
// Chapters 1 and 2 never scroll the map, whatever d is.
bool scrollsWithOffset(int chapter) {
    // With an offset of 88, chapter 3 scrolls to -100 + 88 = -12, while chapter 2 stays at 0.
    // Adding the offset to 0 would push the map past its right-hand limit.
    return chapter >= 3;
}

CCSpriteFrame* frameNamed(const std::string& name) {
    return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
}

// A sprite of the frame, or an empty one of the given size: the rule stays without the art.
CCSprite* frameOrBlank(const char* frame, const CCSize& blank) {
    if (CCSprite* sprite = CCSprite::createWithSpriteFrameName(frame)) return sprite;
    CCSprite* sprite = CCSprite::create();
    // The rectangle gives the sprite its content size, which boundingBox() and therefore the touch
    // tests depend on, although nothing is drawn.
    sprite->setTextureRect(CCRect(0, 0, blank.width, blank.height));
    return sprite;
}

CCSprite* fileOrBlank(const char* file, const CCSize& blank, const char* consequence) {
    // A file already noted as missing goes straight to the blank sprite without another attempt to
    // load it.
    if (!missingart::known(file)) {
        if (CCSprite* sprite = CCSprite::create(file)) return sprite;
        missingart::note(file, "WzCampaignMapLayer", consequence);
    }
    CCSprite* sprite = CCSprite::create();
    sprite->setTextureRect(CCRect(0, 0, blank.width, blank.height));
    return sprite;
}

CCFiniteTimeAction* frames(const char* format, int from, int count, float delay) {
    CCArray* list = CCArray::create();
    // Eight frames at 0.0625 s make a cycle of 0.5 s. A single missing frame is left out and
    // shortens the cycle by its delay; the delay action below stands in when none is found.
    for (int i = from; i < from + count; ++i) {
        if (CCSpriteFrame* f = frameNamed(StringUtil::Format(format, i))) list->addObject(f);
    }
    // Without the frames the sequence keeps its length, so the timing rules hold.
    if (list->count() == 0) return CCDelayTime::create(delay * count);
    return CCAnimate::create(CCAnimation::createWithSpriteFrames(list, delay));
}

CCActionInterval* asInterval(CCFiniteTimeAction* action) {
    // CCRepeatForever wants an interval action, and this cast is unchecked. Sequences, animations
    // and delays qualify; an instant action such as CCShow must not be passed on its own.
    return static_cast<CCActionInterval*>(action);
}

// The badge text of a star count.
std::string starText(int stars) {
    // Pads to two digits: 7 becomes "07" and 12 stays "12".
    return StringUtil::Format("%02d", stars);
}

LoginResp* login() {
    // May be null, for instance after a log-out, so callers test the result before they read it.
    return WzModelCenter::getSingleton()->getLoginInfo();
}

}  // namespace

WzCampaignMapLayer* WzCampaignMapLayer::createpassmap(bool hideNewestChapter) {
    WzCampaignMapLayer* layer = new WzCampaignMapLayer(hideNewestChapter);
    if (!layer->init()) {
        // The destructor also runs for a half-built layer, which is why it tests mMarkers before
        // releasing it.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

WzCampaignMapLayer::WzCampaignMapLayer(bool hideNewestChapter)
    : mHideNewestChapter(hideNewestChapter),
      mScroll(kMapWidth, CCDirector::sharedDirector()->getWinSize().width) {
    random = GameRandom::source();
    // The sheets have to be in the shared cache before init(), because markers, decorations and
    // the figure are looked up there by frame name.
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* sheet : kMapSheets) cache->addSpriteFramesWithFile(sheet);
    for (const Runner& runner : kRunners) cache->addSpriteFramesWithFile(runner.sheet);
    CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, callfuncO_selector(WzCampaignMapLayer::newChapterAni), kCampainMapLayer,
                        nullptr);
    centre->addObserver(this, callfuncO_selector(WzCampaignMapLayer::EnterPassCall), kEnterPass, nullptr);
}

WzCampaignMapLayer::~WzCampaignMapLayer() {
    if (mMarkers) mMarkers->release();
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* sheet : kEntrySheets) cache->removeSpriteFramesFromFile(sheet);
    // The notification centre does not retain its observers, so each registration must end before
    // the object does.
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kCampainMapLayer);
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kEnterPass);
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kUpdateWarn);
    for (const char* sheet : kMapSheets) cache->removeSpriteFramesFromFile(sheet);
    for (const Runner& runner : kRunners) cache->removeSpriteFramesFromFile(runner.sheet);
    unscheduleUpdate();
}

bool WzCampaignMapLayer::init() {
    if (!WzLayer::init()) return false;
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(WzCampaignMapLayer::updateMessageWarn), kUpdateWarn, nullptr);
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* sheet : kEntrySheets) cache->addSpriteFramesWithFile(sheet);

    // Holds the markers in chapter order, so chapter n sits at index n - 1. create() returns an
    // autoreleased array; the retain keeps it until the destructor.
    mMarkers = CCArray::create();
    mMarkers->retain();
    setContentSize(CCSize(kMapWidth, kMapHeight));
    mFlingSpeed = CCPoint(0, 0);
    mFlingDecel = CCPoint(MapScroll::kFlingDecel, MapScroll::kFlingDecel);
    // update() has to run even while nothing is moving, since it advances the clock that stamps
    // the touch samples.
    scheduleUpdate();

    mStairBg =
        fileOrBlank("main/stair_bg.png", CCSize(winSize.width, 120), "the map stands on an empty strip");
    mStairBg->setAnchorPoint(CCPoint(0, 0));
    mStairBg->setPosition(CCPoint(0, 0));
    addChild(mStairBg, 0);
    // The strip's height places everything above it. With the blank strip of 120 the map starts at
    // y 114, overlapping it by 6, and the clouds at y 170.
    const float h = mStairBg->getContentSize().height;

    mMapNode = CCSprite::create();
    mMapNode->setAnchorPoint(CCPoint(0, 0));
    mMapNode->setContentSize(CCSize(kMapWidth, kMapHeight));
    mMapNode->setPosition(CCPoint(0, h - 6));
    addChild(mMapNode, kMapNodeZ);
    mGrassBg1 =
        fileOrBlank("map/map_grass_bg1.png", CCSize(kMapWidth / 2, kMapHeight), "the ground is empty");
    mGrassBg1->setAnchorPoint(CCPoint(0, 0));
    mGrassBg1->setPosition(CCPoint(0, 0));
    mMapNode->addChild(mGrassBg1, 0);
    mGrassBg2 =
        fileOrBlank("map/map_grass_bg2.png", CCSize(kMapWidth / 2, kMapHeight), "the ground is empty");
    mGrassBg2->setAnchorPoint(CCPoint(0, 0));
    // The second half begins where the first one really ends, so the two join whatever width the
    // picture has.
    mGrassBg2->setPosition(CCPoint(mGrassBg1->getContentSize().width, 0));
    mMapNode->addChild(mGrassBg2, 0);

    mCloudBg = fileOrBlank("map/map_cloud_bg.png", CCSize(kMapWidth / 2, 100), "no clouds drift");
    mCloudBg->setAnchorPoint(CCPoint(0, 0));
    mCloudBg->setPosition(CCPoint(MapScroll::kCloudRightBound, h + 50));
    addChild(mCloudBg, kCloudZ);

    initPass();
    addActionInMap();

    if (!missingart::known(kSceneFile)) {
        CCBReader* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
        mUiNode = reader->readNodeGraphFromFile(kSceneFile, this);
        reader->release();
        if (!mUiNode) missingart::note(kSceneFile, "WzCampaignMapLayer", "the map has no bottom buttons");
    }
    if (mUiNode) {
        addChild(mUiNode, 0);
        initMenu();
    }

    initEntries();
    // Called once by hand so that a figure appears without waiting for the first interval. If the
    // limit is already reached, this call finds no timer to stop; the first timed call then ends
    // the schedule.
    runningRole(0);
    schedule(schedule_selector(WzCampaignMapLayer::runningRole), kRunnerInterval);
    // Needs the map node, and overrides its starting x so that the newest chapter is in view.
    initNewPass();
    // The badges live in the scene file's node, so they can be set just when that was loaded.
    if (mUiNode) applyBadges(*WzModelCenter::getSingleton()->getRespHead(), false);

    stopBGSound(true);
    playBGSound("bg/map_fight.mp3");
    return true;
}

void WzCampaignMapLayer::update(float dt) {
    // Counts the seconds since the layer began to run. It advances before the fling test, so
    // samples get a fresh time whether or not the map is moving.
    mClock += dt;
    if (!mFlinging) return;
    CCPoint p = mMapNode->getPosition();
    // The step uses the speed before it is lowered. A fling of 30 moves the map by 30, 28 and so
    // on down to 4; the frame that starts at 2 reaches 0 and leaves without moving, which makes
    // 238 points in all.
    p.x += mFlingSpeed.x;
    mFlingSpeed.x = MapScroll::decay(mFlingSpeed.x);
    if (mFlingSpeed.x == 0) {
        end();
        return;
    }
    // The cloud helper takes a shift, while the map helper below takes a full position. With the
    // speed just lowered to 28, the clouds move by 28 / 5 = 5.6.
    mCloudBg->setPosition(
        getCloudBoundPositionFromPosition(CCPoint(mFlingSpeed.x / MapScroll::kCloudRatio, 0)));
    mMapNode->setPosition(getBoundPositionFromPosition(p));
}

// Markers and the arrow

void WzCampaignMapLayer::initPass() {
    LoginResp* info = login();
    int c = info ? info->chapterstatuslist_size() : 0;
    int s = info ? info->stagesstatuslist_size() : 0;
    // Leaves the newest chapter as if it were still unopened, so that newChapterAni() can reveal
    // it. With three chapters in the login, marker 3 gets status 0 and the map_0.png picture until
    // RemoveNode() updates it. Empty lists stay at 0.
    if (mHideNewestChapter) {
        c = c > 0 ? c - 1 : 0;
        s = s > 0 ? s - 1 : 0;
    }
    for (int i = 1; i <= kChapters; ++i) {
        // Chapters past the end of the login's list have no entry to read, so they take status 0.
        int status = i <= c ? static_cast<int>(info->chapterstatuslist(i - 1).statustype()) : 0;
        std::string frame =
            i <= c && status != LOCK_CHAPTER ? StringUtil::Format("map_%d.png", i) : "map_0.png";
        CCSpriteFrame* normal = frameNamed(frame);
        WzTouchSprite* marker = WzTouchSprite::createWithSpriteFrame(normal, nullptr);
        if (!normal) {
            // Without its picture a marker keeps a touchable size, so the chapter still opens.
            missingart::note(frame, "WzCampaignMapLayer", "the chapter marker is blank");
            marker->setTextureRect(CCRect(0, 0, 100, 100));
        }
        marker->setPosition(kPlaces[i - 1].marker);
        // The tag is the chapter number, and opening a chapter as well as revealing a new one rely
        // on it. Other children of the map node that carry a tag, such as the arrow, must keep
        // clear of these numbers.
        marker->setTag(i);
        marker->setPass(static_cast<_pass>(status));
        mMapNode->addChild(marker, 0);
        mMarkers->addObject(marker);
        // A chapter without a stage list gets no star badge here.
        if (i <= s) {
            int stars = getStarTotal(marker->getPass(), info->stagesstatuslist(i - 1));
            marker->setStarInfo(starText(stars).c_str(), kMaxStars);
        }
    }
}

// Adds up the stars of a chapter's normal and elite stages together; the pass argument has no
// influence. Normal stages at STAR_3 and STAR_2 with one elite stage at STAR_1 give 3 + 2 + 1 = 6,
// and any other status counts 0.
int WzCampaignMapLayer::getStarTotal(_pass, const StagesOfChapterStatus& stages) {
    auto stars = [](int status) {
        switch (status) {
            case STAR_3:
                return 3;
            case STAR_2:
                return 2;
            case STAR_1:
                return 1;
            default:
                return 0;
        }
    };
    int total = 0;
    for (int s : stages.commonstatustypes()) total += stars(s);
    for (int s : stages.difficultystatustypes()) total += stars(s);
    return total;
}

// Puts the bouncing arrow at the newest chapter and scrolls the map there. It runs at start and
// again for each revealed chapter, so an earlier arrow is taken away first.
void WzCampaignMapLayer::initNewPass() {
    if (CCNode* old = mMapNode->getChildByTag(kArrowTag)) {
        old->stopAllActions();
        old->removeFromParentAndCleanup(true);
    }
    CCSprite* arrow = frameOrBlank("pass_arrow.png", CCSize(40, 40));
    mMapNode->addChild(arrow, kArrowZ, kArrowTag);
    LoginResp* info = login();
    // The full count, without the reduction that initPass() makes for a hidden chapter: the arrow
    // marks the new chapter even before its picture changes.
    int n = info ? info->stagesstatuslist_size() : 0;
    if (n >= 1 && n <= kChapters) {
        arrow->setPosition(kPlaces[n - 1].arrow);
        // For chapter 5 with an offset of 88 this gives -540 + 88 = -452.
        float x = kPlaces[n - 1].scrollX + (scrollsWithOffset(n) ? designOffset.x : 0);
        mMapNode->setPositionX(x);
    }
    // The two moves cancel out, so the arrow returns to its place after each second and does not
    // drift however long it repeats.
    arrow->runAction(CCRepeatForever::create(asInterval(CCSequence::create(
        CCMoveBy::create(0.5f, CCPoint(0, 20)), CCMoveBy::create(0.5f, CCPoint(0, -20)), nullptr))));
}

WzTouchSprite* WzCampaignMapLayer::getMarker(int chapter) const {
    // Chapters count from 1; a number outside the list, or a call before the list exists, gives
    // null.
    if (!mMarkers || chapter < 1 || chapter > static_cast<int>(mMarkers->count())) return nullptr;
    return static_cast<WzTouchSprite*>(mMarkers->objectAtIndex(chapter - 1));
}

void WzCampaignMapLayer::refreshStars(bool logZero) {
    LoginResp* info = login();
    int s = info ? info->stagesstatuslist_size() : 0;
    for (unsigned i = 1; i <= mMarkers->count(); ++i) {
        // Markers past the last stage list keep the badge they have.
        if (static_cast<int>(i) > s) break;
        WzTouchSprite* marker = getMarker(i);
        int stars = getStarTotal(marker->getPass(), info->stagesstatuslist(i - 1));
        // The flag changes the logged number alone; the badge gets the real count either way.
        CCLog("starNum%d", logZero ? 0 : stars);
        marker->ChangeStar(starText(stars).c_str(), kMaxStars);
    }
}

// Touch routing

void WzCampaignMapLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority, true);
}

CCPoint WzCampaignMapLayer::getBoundPositionFromPosition(const CCPoint& p) {
    bool atBound = false;
    // The height is kept, so the map moves sideways only. Reaching either end also stops a fling,
    // which would otherwise go on pushing against the edge.
    float x = mScroll.boundMapX(p.x, &atBound);
    if (atBound) end();
    return CCPoint(x, mMapNode->getPositionY());
}

CCPoint WzCampaignMapLayer::getCloudBoundPositionFromPosition(const CCPoint& shift) {
    return CCPoint(mScroll.boundCloudX(mCloudBg->getPositionX() + shift.x), mCloudBg->getPositionY());
}

bool WzCampaignMapLayer::isAllowMove(const CCPoint& p) {
    // The rectangle is the map node's place inside this layer, while p is a world location. The
    // two agree as long as the layer itself stands unscaled at the origin.
    CCRect area(mMapNode->getPositionX(), mMapNode->getPositionY(), mMapNode->getContentSize().width,
                mMapNode->getContentSize().height);
    return area.containsPoint(p);
}

CCNode* WzCampaignMapLayer::inTouchSprite(CCNode*, const CCPoint& p) {
    // The order decides which one wins where two overlap: the challenge entry first, the running
    // figure last. A tag without a node is skipped, as happens before the first figure exists.
    for (int tag : {kSosTag, kXingZhanTag, kRunnerTag}) {
        CCNode* node = getChildByTag(tag);
        if (!node || !node->getParent()) continue;
        // boundingBox() is expressed in the parent's space, so the point is converted to that
        // space first.
        CCPoint local = node->getParent()->convertToNodeSpace(p);
        if (node->boundingBox().containsPoint(local)) {
            if (tag == kSosTag) CCLog("==touch--snsnode=");
            if (tag == kXingZhanTag) CCLog("==touch--xingZhanNode=");
            return node;
        }
    }
    return nullptr;
}

bool WzCampaignMapLayer::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    CCPoint p = touch->getLocation();
    if (CCNode* special = inTouchSprite(nullptr, p)) {
        playButtonSound();
        // The larger scale doubles as the mark of a press: ccTouchEnded() acts on an entry whose
        // scale is above 1, so kPressedScale has to be greater than 1.
        special->setScale(kPressedScale);
        return true;
    }
    for (unsigned i = 0; i < mMarkers->count(); ++i) {
        auto* marker = static_cast<WzTouchSprite*>(mMarkers->objectAtIndex(i));
        if (marker->getTouchEnable() && marker->ccTouchBegan(touch, event)) {
            mSelectedMarker = marker;
            break;
        }
    }
    if (!isAllowMove(p)) return false;
    // Putting a finger down stops a running fling, and the samples of the previous touch are
    // dropped so that they cannot affect the next speed.
    end();
    mTouchSamples.clear();
    Point_Name sample;
    sample.location = p;
    // Splits the clock into whole seconds and the rest in microseconds: 12.25 becomes 12 and
    // 250000.
    sample.seconds = static_cast<long>(std::floor(mClock));
    sample.microseconds = static_cast<long>((mClock - std::floor(mClock)) * 1000000.0);
    mTouchSamples.push_back(sample);
    return true;
}

void WzCampaignMapLayer::ccTouchMoved(CCTouch* touch, CCEvent* event) {
    WzTouchSprite* held = nullptr;
    for (unsigned i = 0; i < mMarkers->count(); ++i) {
        auto* marker = static_cast<WzTouchSprite*>(mMarkers->objectAtIndex(i));
        if (marker->getTouchEnable() && marker->ccTouchMoved(touch, event)) {
            held = marker;
            break;
        }
    }
    LoginResp* info = login();
    // At this guide step the map stays where it is. The markers have already been told of the move
    // above, so their pressed look still follows the finger.
    if (info && info->characters().guidestatus() == kGuideNoDrag) return;
    CCPoint now = touch->getLocation();
    if (!isAllowMove(now)) return;
    // Both points are converted with the same node position, so that position cancels out and just
    // the finger's movement in map units remains.
    CCPoint shift =
        mMapNode->convertToNodeSpace(now) - mMapNode->convertToNodeSpace(touch->getPreviousLocation());
    mMapNode->setPosition(getBoundPositionFromPosition(mMapNode->getPosition() + shift));
    mCloudBg->setPosition(getCloudBoundPositionFromPosition(CCPoint(shift.x / MapScroll::kCloudRatio, 0)));
    // The distance since the previous move event counts, not the distance from the start. A step
    // of 0.6 turns the touch into a drag, which clears the chosen marker and, through mMoved,
    // stops ccTouchEnded() from opening a chapter.
    if (std::fabs(shift.x) > MapScroll::kTapThreshold) {
        mSelectedMarker = nullptr;
        mMoved = true;
        // The finger now drags the map, so the marker under it goes back to its normal size.
        if (held && held->getNormalSpriteFrame()) held->setScale(1.0f);
    }
}

void WzCampaignMapLayer::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    CCPoint p = touch->getLocation();
    CCNode* special = inTouchSprite(nullptr, p);
    // An entry answers just when the finger is lifted on it after pressing it. Passing over an
    // entry at the end of a drag finds it at normal scale and falls through to the map's own
    // handling.
    if (special && special->getScale() > 1.0f) {
        special->setScale(1.0f);
        onHandleEvent(special);
        return;
    }
    if (!mMoved && mMarkers->count() > 0) {
        for (unsigned i = 0; i < mMarkers->count(); ++i) {
            auto* marker = static_cast<WzTouchSprite*>(mMarkers->objectAtIndex(i));
            if (marker->getTouchEnable() && marker->ccTouchEnded(touch, event)) {
                // Set again on release, because EnterPass() reads the selection after the delay
                // that openChapter() starts.
                mSelectedMarker = marker;
                openChapter(marker);
                return;
            }
        }
    }
    // Cleared here so that the next touch may be a tap again.
    mMoved = false;
    Point_Name sample;
    sample.location = p;
    sample.seconds = static_cast<long>(std::floor(mClock));
    sample.microseconds = static_cast<long>((mClock - std::floor(mClock)) * 1000000.0);
    // Moves record no samples, so a normal drag has two: its start and its release. A fling
    // therefore needs the whole touch to last under 0.2 s: 90 points in 0.15 s give a speed of 15,
    // while the same distance in 0.3 s gives 0.
    mTouchSamples.push_back(sample);
    std::vector<Point_Name> samples(mTouchSamples.begin(), mTouchSamples.end());
    mFlingSpeed.x = MapScroll::flingSpeed(samples);
    // Also called with a speed of 0; the next update() then ends the fling without moving
    // anything.
    start();
}

void WzCampaignMapLayer::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    // A drag has already reset its marker in ccTouchMoved(), so just the flag is left to clear.
    if (mMoved) {
        mMoved = false;
        return;
    }
    for (unsigned i = 0; i < mMarkers->count(); ++i) {
        auto* marker = static_cast<WzTouchSprite*>(mMarkers->objectAtIndex(i));
        if (marker->ccTouchCancelled(touch, event)) break;
    }
}

// Opening a chapter

void WzCampaignMapLayer::openChapter(WzTouchSprite* marker) {
    // A locked chapter is answered at once with a tip at its marker; the others wait for
    // kOpenDelay.
    if (marker->getPass() == kPassLocked) {
        onAlertTips(marker->getPosition());
        return;
    }
    // A schedule repeats until it is removed, which is why EnterPass() unschedules itself as its
    // first step.
    schedule(schedule_selector(WzCampaignMapLayer::EnterPass), kOpenDelay);
}

void WzCampaignMapLayer::onAlertTips(const CCPoint& at) {
    playTipSound();
    // The tip is placed in the map node, the space the marker's position belongs to, so it appears
    // at the marker however far the map is scrolled.
    RootLayer::getInstance()->BounchTip(mMapNode, kLockedTip, at.x, at.y, false);
    // The guides that point at chapter 1 cannot go on past a locked one.
    for (int guide : {guideid::kFirstFight, guideid::kEquipWear})
        NewbieguideLayer::endForRefusal(guide, "the chapter", kLockedTip);
}

void WzCampaignMapLayer::EnterPass(float) {
    unschedule(schedule_selector(WzCampaignMapLayer::EnterPass));
    onTouchSpriteHanderEvent();
}

void WzCampaignMapLayer::onTouchSpriteHanderEvent() {
    WzTouchSprite* marker = mSelectedMarker;
    // The selection is taken and cleared in one go, so a single tap opens one list. It is already
    // null when a drag during the opening delay cleared it, and then nothing opens.
    mSelectedMarker = nullptr;
    if (!marker) return;
    int chapter = marker->getTag();
    int status = marker->getPass();
    // Tested again because the selection may have moved to another marker during the delay, past
    // the test in openChapter().
    if (status == kPassLocked) {
        onAlertTips(marker->getPosition());
        return;
    }
    if (WzModelCenter::getSingleton()->guideEnabled)
        CCNotificationCenter::sharedNotificationCenter()->postNotification(kClickGuideBack);
    playOpenSurface();
    // The last argument is the stage; EnterPassCall() passes the one from its payload, where a
    // plain tap passes -1.
    WzPassLayer* list = WzPassLayer::createWith(chapter, status, -1);
    RootLayer::getInstance()->addDialog(list, true, true, 2, true);
}

// Notifications

void WzCampaignMapLayer::EnterPassCall(CCObject* payload) {
    // The cast yields null for a missing payload as well as for one of another type. Open dialogs
    // are dismissed and stars refreshed in either case; just the stage list depends on the
    // payload.
    auto* enter = dynamic_cast<sEnterPass*>(payload);
    RootLayer::getInstance()->dismissAllDialog();
    if (enter) {
        CCLog("psEnterPass>>>>>>>>>>>>%d", enter->kind);
        WzPassLayer* list = WzPassLayer::createWith(enter->chapter, enter->kind, enter->stage);
        RootLayer::getInstance()->addDialog(list, true, true, 0, true);
    } else {
        CCLog("WzCampaignMapLayer: \"enterpass\" without its payload; no stage list opens");
    }
    refreshStars(false);
}

// Reacts to progress on the map. Without a flag it closes the dialogs and refreshes the stars;
// with one it also plays the building animation on the newest chapter, and RemoveNode() changes
// the marker when that ends.
void WzCampaignMapLayer::newChapterAni(CCObject* flag) {
    RootLayer::getInstance()->dismissAllDialog();
    refreshStars(true);
    if (!flag) return;
    playNewCharterSound();
    LoginResp* info = login();
    int c = info ? info->chapterstatuslist_size() : 0;
    // The chapter count doubles as the newest chapter's number, and so as its marker's tag.
    CCNode* marker = mMapNode->getChildByTag(c);
    if (!marker || c < 1) return;
    // Removing with cleanup stops the earlier animation's actions, so its callback to RemoveNode()
    // does not arrive later.
    if (mBuildAni) mBuildAni->removeFromParentAndCleanup(true);
    // In the map node, so the animation scrolls with the marker it stands on.
    mBuildAni = frameOrBlank("build_0001.png", CCSize(100, 100));
    mBuildAni->setAnchorPoint(CCPoint(0.5f, 0));
    mBuildAni->setPosition(marker->getPosition());
    mMapNode->addChild(mBuildAni, kBuildZ);
    // Remembered for RemoveNode(), because the login's chapter list may have changed by the time
    // the animation ends.
    mBuildChapter = c;
    CCArray* list = CCArray::create();
    // The number is padded to four digits by hand: 9 gives build_0009.png and 10 gives
    // build_0010.png. Fifteen frames at 1/15 s last one second, the same as the delay used when no
    // frame is found.
    for (int i = 1; i <= 15; ++i) {
        std::string name =
            i <= 9 ? StringUtil::Format("build_000%d.png", i) : StringUtil::Format("build_00%d.png", i);
        if (CCSpriteFrame* f = frameNamed(name)) list->addObject(f);
    }
    CCFiniteTimeAction* play = list->count() > 0 ? static_cast<CCFiniteTimeAction*>(CCAnimate::create(
                                                       CCAnimation::createWithSpriteFrames(list, 1.0f / 15)))
                                                 : CCDelayTime::create(1.0f);
    mBuildAni->runAction(CCSequence::create(
        play, CCCallFuncN::create(this, callfuncN_selector(WzCampaignMapLayer::RemoveNode)), nullptr));
    // The arrow and the scroll position move to the new chapter while the building is still
    // playing.
    initNewPass();
}

// Ends the building animation and turns the chapter's marker into its opened form: picture, status
// and stars from the login as it is now.
void WzCampaignMapLayer::RemoveNode(CCNode* node) {
    if (node) {
        node->setVisible(false);
        node->removeFromParentAndCleanup(true);
    }
    // Forgets the removed sprite, which newChapterAni() would otherwise try to remove again.
    if (node == mBuildAni) mBuildAni = nullptr;
    LoginResp* info = login();
    int c = mBuildChapter;
    auto* marker = dynamic_cast<WzTouchSprite*>(mMapNode->getChildByTag(c));
    // Protobuf lists do not accept an index outside their size, so the chapter is checked before c
    // - 1 is used.
    if (!marker || !info || c < 1 || c > info->chapterstatuslist_size()) return;
    if (CCSpriteFrame* frame = frameNamed(StringUtil::Format("map_%d.png", c))) {
        // Both the shown frame and the stored normal frame change; with just the first, the marker
        // would still hold the old picture as its normal one.
        marker->setDisplayFrame(frame);
        marker->setNormalSpriteFrame(frame);
    }
    marker->setTag(c);
    marker->setPass(static_cast<_pass>(info->chapterstatuslist(c - 1).statustype()));
    if (c <= info->stagesstatuslist_size()) {
        int stars = getStarTotal(marker->getPass(), info->stagesstatuslist(c - 1));
        CCLog("passStatus%d%d", c, stars);
        marker->setStarInfo(starText(stars).c_str(), kMaxStars);
    }
}

void WzCampaignMapLayer::updateMessageWarn(CCObject* param) {
    auto* info = dynamic_cast<UserInfoParam*>(param);
    // Other payload types are ignored, and so is the message when the scene file gave no buttons
    // to carry badges.
    if (!info || !mUiNode) return;
    applyBadges(info->head, true);
}

void WzCampaignMapLayer::applyBadges(const RespHead& head, bool hideFirst) {
    CCNode* evolve = mUiNode->getChildByTag(kEvolveBadge);
    CCNode* rob = mUiNode->getChildByTag(kRobBadge);
    // A notification describes the present state, so both badges go off before the list turns some
    // on; a type that is no longer listed stays off. At start the flag is false and the visibility
    // from the scene file is kept.
    if (hideFirst) {
        if (evolve) evolve->setVisible(false);
        if (rob) rob->setVisible(false);
    }
    for (const HeadNum& n : head.headnumlist()) {
        // An entry with a count of 0 or less lights nothing. Several entries of one type do no
        // harm, as they can only switch the same badge on.
        if (n.num() <= 0) continue;
        if (n.type() == ROBOT_CAN_EVOLVE_NUM && evolve) evolve->setVisible(true);
        if (n.type() == ROB_CD_STATUS && rob) rob->setVisible(true);
    }
}

// Bottom buttons

void WzCampaignMapLayer::initMenu() {
    struct Binding {
        int tag;
        SEL_CCControlHandler handler;
    };
    const Binding bindings[] = {
        {kBackTag, cccontrol_selector(WzCampaignMapLayer::callBack)},
        {kHeroesTag, cccontrol_selector(WzCampaignMapLayer::personButtonCallBack)},
        {kSkillsTag, cccontrol_selector(WzCampaignMapLayer::propButtonCallBack)},
        {kRobTag, cccontrol_selector(WzCampaignMapLayer::daJie)},
    };
    for (const Binding& b : bindings) {
        // A button that is absent from the scene, or is a node of another class, is skipped and
        // the rest still get their handlers.
        if (auto* button = dynamic_cast<CCControlButton*>(mUiNode->getChildByTag(b.tag))) {
            // Ahead of the map's own swallowing handler.
            button->setTouchPriority(touchPriority - 1);
            button->addTargetWithActionForControlEvents(this, b.handler, CCControlEventTouchUpInside);
        }
    }
}

void WzCampaignMapLayer::callBack(CCObject*, unsigned int) {
    // Everything of this map is read before it may go: removing it can free it.
    const bool startMusic = !mHubMusicStarted;
    mHubMusicStarted = true;
    bool leave = true;
    if (mCloseAfterCollect) {
        // A second press: the player does not wait for the report, whose reply still counts.
        mCloseAfterCollect = false;
        CCLog("campaign: left the map with its gold report still on its way");
    } else if (int amount = mGold.takeForReport()) {
        // There is gold to report, so the map stays until the reply; onHttpRequestRunning() then
        // removes it if the report was confirmed. With nothing to send, or with a timed report
        // still out, takeForReport() gives 0 and the map leaves on this press.
        mCloseAfterCollect = true;
        leave = false;
        sendGoldReport(amount);
    }
    if (leave) RootLayer::getInstance()->removeCampainMapLayer();
    // The hub's music starts on the first press, even if the map still waits for its report, and a
    // second press does not restart it.
    if (startMusic) {
        stopBGSound(true);
        playBGSound("bg/map.mp3");
    }
    playOpenSurface();
}

void WzCampaignMapLayer::personButtonCallBack(CCObject*, unsigned int) {
    playOpenSurface();
    PersonScreens::openHeroRoster();
}

void WzCampaignMapLayer::propButtonCallBack(CCObject*, unsigned int) {
    playOpenSurface();
    HubScreens::openSkills();
}

void WzCampaignMapLayer::daJie(CCObject* sender, unsigned int) {
    playButtonSound();
    LoginResp* info = login();
    if (!info) return;
    if (info->characters().level() < kRobLevel) {
        CCNode* button = dynamic_cast<CCNode*>(sender);
        // Without a node as sender the tip falls back to the corner of the button scene.
        CCPoint at = button ? button->getPosition() : CCPoint(0, 0);
        RootLayer::getInstance()->BounchTip(mUiNode, kRobLevelTip, at.x, at.y, false);
        // The rob guide points here: below the level it cannot go on, so it ends.
        NewbieguideLayer::endForRefusal(guideid::kRob, "the map's raid button", kRobLevelTip);
        return;
    }
    if (WzModelCenter::getSingleton()->guideEnabled)
        CCNotificationCenter::sharedNotificationCenter()->postNotification(kClickGuideBack);
    CCSingleton<RequestCenter>::getSingleton()->sendOnlyLabelInfo(
        this, httpresponse_selector(WzCampaignMapLayer::onHttpReuqestDajie), "social", "robTargets");
}

// Entries and the running figure

void WzCampaignMapLayer::initEntries() {
    // The entry sheets must be loaded by now, which init() does before it calls this.
    mSosNode = frameOrBlank("sos_1.png", CCSize(120, 120));
    mSosNode->setPosition(CCPoint(586.1f, 510));
    addChild(mSosNode, kEntryZ, kSosTag);
    mSosNode->runAction(CCRepeatForever::create(asInterval(frames("sos_%d.png", 1, 18, 0.1f))));

    mXingZhanNode = frameOrBlank("xingzhan_0001.png", CCSize(120, 120));
    // The second entry's place follows from the first one's width: with the blank sprite of 120 it
    // is 566.1 + 240 - 30 = 776.1.
    mXingZhanNode->setPosition(CCPoint(566.1f + 2 * mSosNode->getContentSize().width - 30, 470));
    addChild(mXingZhanNode, kEntryZ, kXingZhanTag);
    mXingZhanNode->runAction(CCRepeatForever::create(asInterval(frames("xingzhan_%04d.png", 1, 16, 0.1f))));
}

// Carries out a tap on an entry or on the running figure. It is told apart by tag: the figure
// drops a coin, one entry shows a tip, and the challenge entry checks the level and then asks the
// server.
void WzCampaignMapLayer::onHandleEvent(CCNode* sprite) {
    if (!sprite) return;
    switch (sprite->getTag()) {
        case kRunnerTag:
            GoldFlyEffect();
            break;
        case kXingZhanTag:
            playTipSound();
            RootLayer::getInstance()->BounchTip(this, kComingTip, sprite->getPositionX(),
                                                sprite->getPositionY(), false);
            break;
        case kSosTag: {
            LoginResp* info = login();
            if (!info) return;
            if (info->characters().level() < kSosLevel) {
                RootLayer::getInstance()->BounchTip(this, kSosLevelTip, sprite->getPositionX(),
                                                    sprite->getPositionY(), false);
                NewbieguideLayer::endForRefusal(guideid::kSos, "the map's challenge entry", kSosLevelTip);
                return;
            }
            if (WzModelCenter::getSingleton()->guideEnabled)
                CCNotificationCenter::sharedNotificationCenter()->postNotification(kClickGuideBack);
            CCSingleton<RequestCenter>::getSingleton()->sendSosInfo(
                this, httpresponse_selector(WzCampaignMapLayer::onHttpRequestSos), "sos", "status");
            break;
        }
        default:
            break;
    }
}

void WzCampaignMapLayer::onHttpRequestSos(CCHttpClient*, CCHttpResponse* response) {
    // replyBody releases the overlay on a transport failure and hands an empty body to the
    // network-failure dialog, so no failure leaves the waiting overlay up.
    std::vector<char>* body = WzModel::replyBody(response);
    // No stopLoading() on this path, since replyBody() has dealt with the overlay already; a
    // second release would take the count of another request.
    if (!body) return;
    GetSosStatusResp reply;
    if (WzModel::acceptReply(&reply, body, nullptr, 480, 320)) {
        CCLog("%s", reply.ShortDebugString().c_str());
        // The reply can arrive after the player has left the map. It is still read and the overlay
        // released, but no screen is opened on top of whatever is showing.
        if (isRunning()) {
            playOpenSurface();
            CampaignScreens::openDailyChallenge(reply);
        }
    } else {
        // The challenge guide points next into the screen that does not come.
        NewbieguideLayer::endForRefusal(guideid::kSos, "the map's challenge entry", "the server refused it");
    }
    // Reached for accepted and refused replies alike, so the count raised for the request is given
    // back once in both cases.
    WzLoading::stopLoading();
}

void WzCampaignMapLayer::onHttpReuqestDajie(CCHttpClient*, CCHttpResponse* response) {
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    SocialFindRobTargetResp reply;
    const bool ok = WzModel::acceptReply(&reply, body, nullptr, 480, 320);
    // Handled like the challenge reply: the screen opens just while the map is running, and the
    // overlay is released below in any case.
    if (ok && isRunning()) {
        playOpenSurface();
        CCLog("%s", reply.ShortDebugString().c_str());
        CampaignScreens::openRobScreen(reply);
    }
    // The rob guide points next into the screen that does not come.
    if (!ok) NewbieguideLayer::endForRefusal(guideid::kRob, "the map's raid button", "the server refused it");
    WzLoading::stopLoading();
}

void WzCampaignMapLayer::runningRole(float) {
    // The divisor is the number of entries in kRunners. Without a random source the first figure
    // is used.
    unsigned k = random ? random() % 4 : 0;
    LoginResp* info = login();
    // Once the limit is used up there is nothing left to drop, so the timer ends. A figure already
    // on its way keeps running, but GoldFlyEffect() refuses its coins.
    if (!info || GoldCollector::limitReached(*info)) {
        unschedule(schedule_selector(WzCampaignMapLayer::runningRole));
        return;
    }
    // Each new figure is also the moment to report what was collected since the last one. The
    // amount is 0 while a report is out, and it then waits for a later round.
    if (int amount = mGold.takeForReport()) sendGoldReport(amount);
    mRunnerName = kRunners[k].prefix;
    // The previous figure goes first, so one node at a time carries kRunnerTag and the touch test
    // finds the current one.
    if (mRunner) mRunner->removeFromParentAndCleanup(true);
    const float y = winSize.height / 2 - 205;
    mRunner = frameOrBlank(StringUtil::Format("%s1.png", mRunnerName.c_str()).c_str(), CCSize(80, 80));
    mRunner->setAnchorPoint(CCPoint(0.5f, 0));
    mRunner->setPosition(CCPoint(-80, y));
    addChild(mRunner, kRunnerZ, kRunnerTag);
    CCFiniteTimeAction* cycle = frames((mRunnerName + "%d.png").c_str(), 1, 8, 0.0625f);
    // The figure starts 80 points left of the window and ends 150 points past its right side. The
    // steps take 8 x 0.0625 = 0.5 s and repeat 20 times, enough for a run of 10 s.
    mRunner->runAction(CCSpawn::create(CCMoveTo::create(kRunnerTime, CCPoint(winSize.width + 150, y)),
                                       CCRepeat::create(cycle, 20), nullptr));
}

// Expects an amount that takeForReport() has just moved to outstanding. onHttpRequestRunning() has
// to settle it before another report can go out.
void WzCampaignMapLayer::sendGoldReport(int amount) {
    // The report runs without the waiting overlay.
    RequestCenter* requests = CCSingleton<RequestCenter>::getSingleton();
    // The guard works for as long as it lives, so it needs a name; an unnamed temporary would be
    // gone before the request is sent.
    RequestCenter::WithoutOverlay quiet(requests);
    requests->sendoneIntLabelInfo(this, httpresponse_selector(WzCampaignMapLayer::onHttpRequestRunning),
                                  "online", "goldCollect", amount);
}

// Sends a coin from the running figure to the top left of the screen. The gold is not added here:
// RemoveNodeRun() does that at the end of the flight, and mCoinsFlying counts the coins whose
// landing is still due.
void WzCampaignMapLayer::GoldFlyEffect() {
    LoginResp* info = login();
    if (!info || GoldCollector::limitReached(*info) || !mRunner) return;
    playSound("ui/coin.mp3", false);
    CCSprite* coin = frameOrBlank("gold.png", CCSize(40, 40));
    coin->setPosition(CCPoint(mRunner->getPositionX() + 30, mRunner->getPositionY() + 100));
    coin->setVisible(false);
    addChild(coin, kRunnerZ);
    ++mCoinsFlying;
    // The flight ends at x 10 and 20 below the top; the 50 taken off dy is the first hop upwards.
    // In a window 640 high, a coin at (500, 215) has dx -490 and dy 355, covers 60% and then 40%
    // of that, and ends at (10, 620), since 215 + 50 + 355 = 620.
    float dx = 10 - coin->getPositionX();
    float dy = (winSize.height - 20) - coin->getPositionY() - 50;
    coin->runAction(CCSequence::create(
        CCSpawn::create(CCShow::create(), CCFadeIn::create(0.2f), CCMoveBy::create(0.1f, CCPoint(0, 50)),
                        nullptr),
        CCMoveBy::create(0.3f, CCPoint(0.6f * dx, 0.6f * dy)),
        CCSpawn::create(CCMoveBy::create(0.2f, CCPoint(0.4f * dx, 0.4f * dy)), CCFadeOut::create(0.2f),
                        nullptr),
        CCCallFuncN::create(this, callfuncN_selector(WzCampaignMapLayer::RemoveNodeRun)), nullptr));
}

// Counts one coin as landed. cleanup() calls it with null for a coin whose flight is cut short, in
// which case there is no sprite to remove but the gold is added all the same.
void WzCampaignMapLayer::RemoveNodeRun(CCNode* coin) {
    if (coin) {
        coin->setVisible(false);
        coin->removeFromParentAndCleanup(true);
    }
    // Lowered before the return for a missing login, because the loop in cleanup() ends by this
    // count reaching 0.
    if (mCoinsFlying > 0) --mCoinsFlying;
    LoginResp* info = login();
    if (!info) return;
    mGold.coinLanded(*info);
    UserInfoParam* param = UserInfoParam::create();
    // Tells observers that this update is about gold.
    param->goldChanged = true;
    CCNotificationCenter::sharedNotificationCenter()->postNotification(kUpdateUiInfo, param);
}

void WzCampaignMapLayer::cleanup() {
    // Only a removal from the live root layer (the map's frame has left it, the root still
    // runs): the director's end takes the whole scene down, nothing running above, and a
    // log-out has dropped the login first.
    bool removedFromLiveTree = false;
    // The layer has stopped running itself by now, so its ancestors are asked instead; one that
    // still runs is enough.
    for (CCNode* above = getParent(); above && !removedFromLiveTree; above = above->getParent())
        removedFromLiveTree = above->isRunning();
    if (removedFromLiveTree && login()) {
        // A coin in flight stops with the map: it lands now.
        while (mCoinsFlying > 0) RemoveNodeRun(nullptr);
        // Sends nothing while an earlier report is out. The gold then stays in mGold, and
        // onHttpRequestRunning() sends it when that reply arrives.
        if (int amount = mGold.takeForReport()) sendGoldReport(amount);
    }
    // Comes last, because the base cleanup also stops the children's actions, among them the coin
    // flights settled above.
    WzLayer::cleanup();
}

void WzCampaignMapLayer::onHttpRequestRunning(CCHttpClient*, CCHttpResponse* response) {
    // The report raised no overlay count.
    if (!response) return;
    // Neither the gold of the present login nor the counts in mGold are changed by such a reply.
    if (WzModel::fromEarlierLogin(response)) {
        CCLog("reply: online/goldCollect answers a request of an earlier login; dropped");
        return;
    }
    // A report the player left the map on is given up when it fails: nobody is there to
    // send it again.
    const bool leaving = mCloseAfterCollect || !isRunning();
    // Stays false for a failed transfer, an empty body, a refusal and a reply without its total;
    // just a complete reply sets it.
    bool confirmed = false;
    if (response->getResponseCode() == 0) {
        CCLog("response failed");
        CCLog("error buffer: %s", response->getErrorBuffer());
    } else if (response->getResponseData() && !response->getResponseData()->empty()) {
        GoldCollectionResp reply;
        const bool accepted = WzModel::acceptReply(&reply, response->getResponseData(), nullptr, 480, 320);
        if (accepted && !reply.has_goldtotal()) {
            // Without the total the server has not said that it counted the coins.
            WzModel::incompleteReply("online/goldCollect", "goldTotal", nullptr, 480, 320);
        } else if (accepted) {
            confirmed = true;
            // If the server's total is 104 and one coin has landed since the report went out, the
            // player's gold becomes 104 + 2 = 106.
            if (LoginResp* info = login()) {
                // Only the figures the reply carries replace the client's.
                if (reply.has_numtolimit()) info->set_goldcollectionlimit(reply.numtolimit());
                // The coins that landed after the report were added on the client already.
                info->mutable_characters()->set_gold(reply.goldtotal() + mGold.collected());
                CCNotificationCenter::sharedNotificationCenter()->postNotification(kUpdateUiInfo);
            }
        }
    } else {
        CCLog("error  data is null");
    }
    // Settled before the branches below: while the amount counts as outstanding, takeForReport()
    // returns 0, and neither they nor the cleanup of a removed map could send the coins that
    // landed in the meantime.
    mGold.reportAnswered(confirmed, leaving);
    if (mCloseAfterCollect) {
        // Cleared before the map is removed, so the waiting state does not last beyond this reply.
        mCloseAfterCollect = false;
        // The player stays on a refused or failed report; the next back press leaves at once.
        if (confirmed && isRunning()) RootLayer::getInstance()->removeCampainMapLayer();
    } else if (!isRunning()) {
        // Coins that landed while the report was out, after the player left: reported now.
        if (int amount = mGold.takeForReport()) sendGoldReport(amount);
    }
}

// Ambient decorations

void WzCampaignMapLayer::addActionInMap() {
    // A looping sprite: onMap chooses between the map node, where it scrolls along, and the layer,
    // where it stays put. wait is the pause before each round of the animation.
    struct Decoration {
        bool onMap;
        CCPoint at;
        const char* first;
        const char* format;
        int count;
        float delay;
        float wait;
    };
    const Decoration decorations[] = {
        {true, {675.4f, 157}, "falls_1.png", "falls_%d.png", 3, 0.1f, 0},
        {true, {552.5f, 35.9f}, "flower_1.png", "flower_%d.png", 18, 0.1f, 0},
        {false, {410.6f, 559.9f}, "stars_1.png", "stars_%d.png", 7, 0.125f, 3},
        {false, {116.1f, 410.1f}, "stars_1.png", "stars_%d.png", 7, 0.125f, 4},
        {false, {862.6f, 537.1f}, "stars_1.png", "stars_%d.png", 7, 0.125f, 5},
        {false, {862.6f, 537.1f}, "stars_1.png", "stars_%d.png", 7, 0.125f, 4},
        {true, {1996.6f, 348.1f}, "stars_1.png", "stars_%d.png", 7, 0.125f, 4},
    };
    for (const Decoration& d : decorations) {
        // A size of 0 leaves nothing to see when the picture is missing; these sprites take no
        // touches, so they need no area.
        CCSprite* sprite = frameOrBlank(d.first, CCSize(0, 0));
        sprite->setPosition(d.at);
        (d.onMap ? static_cast<CCNode*>(mMapNode) : this)->addChild(sprite, 0);
        CCFiniteTimeAction* play = frames(d.format, 1, d.count, d.delay);
        // Seven frames at 0.125 s take 0.875 s, so the two stars that share a place repeat after
        // 5.875 s and 4.875 s and twinkle at different moments.
        CCActionInterval* cycle =
            d.wait > 0 ? asInterval(CCSequence::create(CCDelayTime::create(d.wait), play, nullptr))
                       : asInterval(play);
        sprite->runAction(CCRepeatForever::create(cycle));
    }
    birdAni();
    shuiguaiAni();

    CCParticleSnow* snow = CCParticleSnow::create();
    if (snow) {
        snow->setScale(0.7f);
        snow->setPosition(CCPoint(2020.8f, 515));
        // If the picture cannot be loaded the snow keeps the texture it was created with.
        if (CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("map/snow_single.png"))
            snow->setTexture(texture);
        // Flakes start up to 300 points to either side of the centre, from x 1720.8 to 2320.8 in
        // the map node, and with the variance below they live between 10 and 14 s.
        snow->setPosVar(CCPoint(300, 0));
        snow->setSpeed(50);
        snow->setLife(12);
        snow->setLifeVar(2);
        mMapNode->addChild(snow, 0);
    }
}

void WzCampaignMapLayer::birdAni() {
    struct Bird {
        CCPoint at;
        float d1;
        float d2;
    };
    // The two waits of each bird add up to 5 s. With the 5.5 s of fading, flying and returning
    // between them, each round lasts 10.5 s, so the birds keep their distance from one another
    // however often they repeat.
    const Bird birds[] = {{{234, 360}, 1, 4},
                          {{214, 340}, 1.5f, 3.5f},
                          {{188, 340}, 2, 3},
                          {{135, 336}, 2.5f, 2.5f},
                          {{108, 376}, 3, 2}};
    for (const Bird& b : birds) {
        CCSprite* bird = frameOrBlank("bird_1.png", CCSize(0, 0));
        bird->setPosition(b.at);
        bird->setVisible(false);
        mMapNode->addChild(bird, 0);
        // Fourteen frames make one second, and five rounds match the 5 s flight of 200 points. The
        // move back takes place after the fade-out, so it is not seen.
        CCFiniteTimeAction* flap = CCRepeat::create(frames("bird_%d.png", 1, 14, 1.0f / 14), 5);
        bird->runAction(CCRepeatForever::create(asInterval(
            CCSequence::create(CCDelayTime::create(b.d1), CCShow::create(), CCFadeIn::create(0.2f),
                               CCSpawn::create(CCMoveBy::create(5, CCPoint(200, 0)), flap, nullptr),
                               CCFadeOut::create(0.2f), CCMoveBy::create(0.1f, CCPoint(-200, 0)),
                               CCHide::create(), CCDelayTime::create(b.d2), nullptr))));
    }
}

void WzCampaignMapLayer::shuiguaiAni() {
    CCSprite* water = frameOrBlank("map_water.png", CCSize(0, 0));
    water->setAnchorPoint(CCPoint(0, 1));
    water->setPosition(CCPoint(1251, 149));
    // Drawn above the monster, which has z-order 0, so the water covers the part of it that is
    // below the surface.
    mMapNode->addChild(water, 3);
    CCSprite* monster = frameOrBlank("shuiguai_1.png", CCSize(0, 0));
    monster->setPosition(CCPoint(1281, 132));
    mMapNode->addChild(monster, 0);
    // Rises by 20, plays its frames for 1 s, sinks by 20 again and waits: 1 + 2 + 1 + 2 + 5 = 11 s
    // a round, ending at the height where it began.
    monster->runAction(CCRepeatForever::create(asInterval(CCSequence::create(
        CCDelayTime::create(1), CCMoveBy::create(2, CCPoint(0, 20)), frames("shuiguai_%d.png", 1, 5, 0.2f),
        CCMoveBy::create(2, CCPoint(0, -20)), CCDelayTime::create(5), nullptr))));
}
