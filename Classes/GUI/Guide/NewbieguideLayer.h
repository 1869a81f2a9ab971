#pragma once
// The newbie guide's overlay. It lies over whatever screen the player is on and does one of
// two things at a time: in conversation mode it shows one line of the guide's talk (talk box,
// text, portraits) and every touch moves the talk on; in pointing mode it dims the screen but
// for a hole around one control, shows a bobbing hand and a pulsing ring there, and lets
// through only the touches in the hole. A touch let through that the control does not count
// must leave that control under the ring; when it has gone or is covered, the guide ends. The screens below
// report each use of the pointed control by posting "ClickGuideBack"; the overlay counts it and runs the
// guide's script (GuideScripts) for the new step. The guide's progress is guideStatus of the stored login
// reply: the overlay writes it when it switches guides and when a guide ends, and sends it
// nowhere (the server owns the progress and brings it back with the next login reply).
//
// Made by create(). The hub's overlays live in the root layer's guide slot until their script
// ends them; the formation screen and the battle scene add theirs as their own child and
// remove them, usually from the callback. Observes its notifications until it is cleaned up
// or destroyed. The guide flag (WzModelCenter::guideEnabled) is set from init until the last
// overlay has ended, been cleaned up or been destroyed, whoever removes it. Main thread only.
#include "GuidePoint.h"
#include "WzLayer.h"
#include "guideSays_guideSays.h"
#include "heroEvolves_heroEvolves.h"

#include <vector>

namespace cocos2d {
class CCAnimation;
class CCClippingNode;
class CCDrawNode;
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

class GetSignStatusResp;

namespace guidescript {
struct Script;
}

class NewbieguideLayer : public WzLayer {
public:
    // Notifications observed.
    static constexpr const char* kPosGuideHand = "PosGuideHand";
    static constexpr const char* kClickGuideBack = "ClickGuideBack";
    static constexpr const char* kUpdateClickGuide = "updateClickGuide";
    // "updateClickGuide" puts the step here (guide 11: the hero has reached level 5).
    static constexpr int kPeriodStep = 7;
    // Served before every other touch handler of the game: the WzLayer default minus this.
    static constexpr int kTouchPriorityDrop = 99999;

    // Art.
    static constexpr const char* kSheet = "boot/yindao.plist";
    static constexpr const char* kHandImage = "boot/boot_hand.png";
    static constexpr const char* kTalkBoxImage = "boot/boot_talk_bg.png";
    static constexpr const char* kImageFolder = "boot/";
    static constexpr const char* kRingFrameFormat = "ydgx_%d.png";
    static constexpr int kRingFrames = 10;
    static constexpr float kRingFrameSeconds = 0.15f;
    // A portrait naming this is the player's own figure, chosen by the player's sex.
    static constexpr const char* kPlayerPortraitMark = "boot_persong";
    // Stand-in sizes when the hand, ring or talk box art is missing: the rule keeps working.
    static constexpr float kBlankHandSide = 80;
    static constexpr float kBlankRingSide = 120;
    static constexpr float kBlankTalkBoxHeight = 200;

    // Z-orders of the children.
    static constexpr int kSpotlightZ = 0;
    static constexpr int kTalkBoxZ = 5;
    static constexpr int kTextZ = 6;
    static constexpr int kPortraitZ = 6;
    static constexpr int kRingZ = 13;
    static constexpr int kHandZ = 14;

    // The spotlight: a dim layer with a round hole cut by a 200-corner polygon.
    static constexpr int kDimOpacity = 110;
    static constexpr float kHoleRadius = 42;
    static constexpr int kHoleCorners = 200;
    static constexpr float kHoleAngleStep = 0.03141593f;  // 2 pi / 200

    // The text label.
    static constexpr const char* kFont = "FZLTHJW--GB1-0";
    static constexpr float kFontSize = 30;
    static constexpr float kTextX = 240;
    static constexpr float kTextDrop = 30;         // below the talk box's middle
    static constexpr float kTextSideMargin = 460;  // the label is the window width less this
    static constexpr float kTextHeight = 80;
    static constexpr const char* kPlaceholderText = "...";
    // The talk-box image, in the talk box's space: x, and the distance below its top.
    static constexpr float kTalkImageX = 335;
    static constexpr float kTalkImageDrop = 20;
    static constexpr float kPortraitScale = 0.8f;
    static constexpr int kListenerTint = 80;

    // Effects and polls, in seconds.
    static constexpr float kHandBobDistance = 20;
    static constexpr float kHandBobSeconds = 0.5f;
    static constexpr float kConversationPollSeconds = 0.1f;
    static constexpr float kShowPollSeconds = 0.3f;
    static constexpr float kHandPointPollSeconds = 0.2f;
    static constexpr float kDelayedTalkSeconds = 1.0f;
    // How long the overlay shows nothing (no screen set the guide-show flag) before it lets
    // touches through instead of blocking the game.
    static constexpr float kShowWaitLimitSeconds = 10;

    // The overlay, autoreleased, or null when init fails. addToRoot puts it in the root
    // layer's guide slot; otherwise the caller adds it. subStep: the entry point of guide 1
    // (1 to 5), or the evolution recipe id of guides 13 and 14.
    static NewbieguideLayer* create(int guideId, bool addToRoot, int subStep);
    NewbieguideLayer();
    ~NewbieguideLayer() override;
    bool init(int guideId, bool addToRoot, int subStep);
    // Stops observing, lets go of the callback target and leaves the overlays up as it leaves
    // for good.
    void cleanup() override;

    // The creator's callback: called with the overlay when a conversation ends (or its group
    // changes) and after each click counted while the ring shows. The target is retained
    // until the overlay is cleaned up or replaced; a null target keeps the earlier one and
    // only replaces the selector.
    void setCallBack(cocos2d::CCObject* target, cocos2d::SEL_CallFuncO selector);
    // Moves the hole, the hand and the ring at once; shows, hides and starts nothing.
    void setSunGuidePosition(float x, float y);
    // Pointing at (x, y): the hand and ring start their effects and show, with the hole, as
    // soon as the guide-show flag is set.
    void setHandPosition(float x, float y);
    // Hides the hole, the hand and the ring, stops their effects and the wait to show them.
    void HideHandGuide();
    // The running guide becomes `guideId` (also as the stored progress value), from its first
    // line. Step, group and mode stay.
    void switchGuide(int guideId);
    // Prepares the line at the line index and shows it once the guide-show flag allows.
    void HeroConversation();
    // Hides the talk box and the text and drops the line's images.
    void hideConversion();
    // Runs the running guide's script for the current step (nothing for guides 1, 5, 14).
    void GuideHand();
    // A screen cannot show the control the running guide (the one in the root layer's guide
    // slot) is about to point at: that guide ends, as its script's end does (progress 0),
    // rather than pointing at nothing. `missing` names the control for the log line. False
    // when no such guide runs.
    static bool endForMissingControl(const char* missing);
    // The control guide `guideId` points at refused the player's tap (a missing daily counter,
    // a locked kind, too little money): the player could only tap it again under the overlay,
    // so that guide ends (progress 0) and the refusal's dialog or tip is left usable.
    // `control` and `refusal` name them for the log line. False when that guide does not run.
    static bool endForRefusal(int guideId, const char* control, const char* refusal);

    // The scripts, one per scripted guide.
    void SummonGuideClick();
    void addFightGuideClick();
    void FightGuideClick();
    void EquipAttributeGuideClick();
    void EquipWearGuideClick();
    void PropsGuideClick();
    void RobGuideClick();
    void SosGuideClick();
    void HeroUpGradeGuideClick();
    void HeroSoulGuideClick();
    void HeroEvolutionGuideClick();

    // Touches: targeted and swallowing at touchPriority; only ccTouchBegan decides.
    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    // Observers: "PosGuideHand" (an sGuideHandPos), "ClickGuideBack", "updateClickGuide".
    void setGuideHandPosition(cocos2d::CCObject* position);
    void ClickGuideCallBack(cocos2d::CCObject* unused);
    void setGuidePeroidClick(cocos2d::CCObject* unused);

    // Polls and delays.
    void upConversationEffect(float dt);
    void upHandEffect(float dt);
    void upSpecialPosEffect(float dt);
    void DelayTimeOne(float dt);
    void watchShowing(float dt);
    void watchLetThrough(float dt);

    // The reply to the sign-in status request sent at the end of guide 11.
    void onHttpCheckInfo(cocos2d::extension::CCHttpClient* client,
                         cocos2d::extension::CCHttpResponse* response);

    // State (tests and diagnostics).
    int getGuideId() const { return m_guideId; }
    int getStep() const { return m_step; }
    int getLineIndex() const { return m_lineIndex; }
    int getCurrentGroup() const { return m_currentGroup; }
    int getSubStep() const { return m_subStep; }
    bool isConversationMode() const { return m_conversationMode; }
    const std::vector<guideSays_guideSays>& getLines() const { return m_lines; }
    // The recipe's material count as the guide uses it: 1 to 6.
    int getMaterialCount() const;
    cocos2d::CCPoint getStoredHandPoint() const { return cocos2d::CCPoint(m_storedX, m_storedY); }
    cocos2d::CCObject* getCallbackTarget() const { return m_target; }
    // True once the overlay has shown nothing for kShowWaitLimitSeconds; touches then pass.
    bool hasGivenUpWaiting() const { return m_gaveUpWaiting; }
    // Whether the guide lets the whole screen be used at its step (it waits, ring hidden, for
    // the screen's next counted click).
    bool letsEveryTouchThrough() const { return !m_conversationMode && passesEveryTouch(); }
    cocos2d::CCSprite* getHand() const { return m_hand; }
    cocos2d::CCSprite* getRing() const { return m_ring; }
    cocos2d::CCSprite* getTalkBox() const { return m_talkBox; }
    cocos2d::CCSprite* getTalkImage() const { return m_talkImage; }
    cocos2d::CCLabelTTF* getTextLabel() const { return m_text; }
    cocos2d::CCSprite* getPortrait() const { return m_portrait; }
    cocos2d::CCSprite* getSecondPortrait() const { return m_secondPortrait; }
    cocos2d::CCClippingNode* getSpotlight() const { return m_spotlight; }
    cocos2d::CCDrawNode* getStencil() const { return m_stencil; }
    // The window the scripts' points resolve against.
    GuideFrame frame() const;

protected:
    // Opens the sign-in calendar for a successful sign-in status reply.
    virtual void openSignInCalendar(GetSignStatusResp* reply);

private:
    void buildHand();
    void buildTalkBox();
    void buildRing();
    void buildSpotlight();
    void startGuide();
    void prepareLine(const guideSays_guideSays& line);
    void startConversationPoll();
    void conversationTouch();
    // Whether the rule lets every touch through at the current guide and step.
    bool passesEveryTouch() const;
    // Whether a touch lands in the hole, where the pointed control is.
    bool inHole(cocos2d::CCTouch* touch);
    cocos2d::CCPoint ringInWorld();
    // A touch let through to the pointed control of a hub guide: once it has ended and what it
    // asked of the server has been answered, a step it did not move on must still have its
    // control under the ring, or the guide ends.
    void startLetThroughWatch();
    void stopLetThroughWatch();
    bool hasCallback() const { return m_target && m_selector; }
    void callBack();
    void runScript(const guidescript::Script& script);
    // The end of a scripted guide: out of the guide slot, progress := `progress`, inactive.
    void endGuide(int progress);
    void stopObserving();
    // Out of the overlays up; the guide flag goes with the last one.
    void leaveTheOverlaysUp();

    int m_guideId = 0;
    int m_lineIndex = 0;
    int m_currentGroup = 0;
    int m_step = 0;
    bool m_conversationMode = true;
    std::vector<guideSays_guideSays> m_lines;
    // Children of the overlay (the talk-box image: of the talk box), owned by the node tree.
    cocos2d::CCSprite* m_hand = nullptr;
    cocos2d::CCSprite* m_talkBox = nullptr;
    cocos2d::CCSprite* m_talkImage = nullptr;
    cocos2d::CCLabelTTF* m_text = nullptr;
    cocos2d::CCSprite* m_portrait = nullptr;
    cocos2d::CCSprite* m_secondPortrait = nullptr;
    cocos2d::CCSprite* m_ring = nullptr;
    cocos2d::CCAnimation* m_ringAnimation = nullptr;  // retained; null without the frames
    int m_subStep = 0;
    heroEvolves_heroEvolves m_recipe;
    float m_storedX = 0;
    float m_storedY = 0;
    cocos2d::CCObject* m_target = nullptr;  // retained
    cocos2d::SEL_CallFuncO m_selector = nullptr;
    cocos2d::CCClippingNode* m_spotlight = nullptr;  // child
    cocos2d::CCDrawNode* m_stencil = nullptr;        // retained by the spotlight
    // The show wait: seconds with nothing shown, whether the overlay gave up on it, and
    // whether the conversation poll has said it waits.
    float m_hiddenSeconds = 0;
    bool m_gaveUpWaiting = false;
    bool m_conversationWaitLogged = false;
    bool m_observing = false;
    // The let-through watch: the guide and step the touch came at, and the handler that was to
    // take it (retained, compared only).
    int m_watchGuide = 0;
    int m_watchStep = 0;
    cocos2d::CCObject* m_watchClaimant = nullptr;
};
