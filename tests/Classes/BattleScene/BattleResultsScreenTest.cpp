// The results screen's exits with the level-up panel and the share popup, the guide steps of
// the battle scene, the tutorial's bar, the pause dialog and the formation's boss toggle.
#include "BattleFinish.h"
#include "BattleGuideLayer.h"
#include "BattlePauseLayer.h"
#include "BattleSkillLayer.h"
#include "LevelUpPanel.h"
#include "NodeSearch.h"
#include "FormationLayer.h"
#include "NewbieguideLayer.h"
#include "SceneTestSupport.h"
#include "ShareBridge.h"
#include "ShareLayer.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelAtlas.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCNotificationCenter.h"
#include "testing/WidgetDriver.h"

namespace {

using namespace cocos2d;
using scenetest::SceneTest;
using wz::gameserver::Reply;

// Records notifications as strings in the order they arrive, so a test can compare the whole
// sequence and catch a missing, extra or doubled post. Register it just before the step under
// test; anything posted earlier goes unseen.
class Heard : public CCObject {
public:
    // Three names get a handler of their own. A name outside those three falls through to pass()
    // and is recorded as "enterpass", so a new name needs its own branch to be told apart. The
    // names become std::string because comparing const char* values would compare addresses.
    explicit Heard(std::vector<const char*> names) {
        for (const char* name : names) {
            auto* center = CCNotificationCenter::sharedNotificationCenter();
            if (std::string(name) == "CampainMapLayer")
                center->addObserver(this, callfuncO_selector(Heard::map), name, nullptr);
            else if (std::string(name) == "newFunction")
                center->addObserver(this, callfuncO_selector(Heard::function), name, nullptr);
            else if (std::string(name) == "NewGuide")
                center->addObserver(this, callfuncO_selector(Heard::guide), name, nullptr);
            else
                center->addObserver(this, callfuncO_selector(Heard::pass), name, nullptr);
        }
    }
    // The notification center holds its observers as plain pointers without retaining them. A
    // Heard lives on the test's stack, so it has to unregister before it goes or a later post
    // would call into a dead object.
    ~Heard() override { CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }
    // The object is tested for null and never dereferenced: for this notification it is a flag
    // carried in the pointer, not necessarily a real CCObject.
    void map(CCObject* object) { seen.push_back(object ? "map with new chapter" : "map"); }
    void function(CCObject*) { seen.push_back("newFunction"); }
    void guide(CCObject*) { seen.push_back("NewGuide"); }
    void pass(CCObject*) { seen.push_back("enterpass"); }
    std::vector<std::string> seen;
};

// Fixture for the results screen. finishWith() plays a fight up to its results, won() builds the
// reply to feed it, and tapPanelButton() presses what the screen then shows.
class BattleResultsScreenTest : public SceneTest {
protected:
    // A campaign fight at the stage, ended by the engine with the server's reply `end`.
    BattleFinish* finishWith(int stageId, const EndFightResp& end) {
        // The reply has to be registered before sendBattleEnd(), which sends the request it
        // answers. The wait then confirms that the request went out, and deliver() hands the
        // answer over before the frames run. The check is an EXPECT because an ASSERT cannot be
        // used in a function that returns a value. The result may be null, so callers assert on it
        // before using it.
        server.on("scene", "endFight", Reply::ok(end));
        BattleSceneLayer* layer = startCampaign(stageId, 90);
        layer->sendBattleEnd(end.won() ? 1 : 0);
        EXPECT_TRUE(server.waitForRequests(1));
        deliver();
        driver.advanceFrames(2);
        return layer->getFinishLayer();
    }
    // Starts as a campaign win whose character carries only an id and the guide status. Tests for
    // other fight types override the type or clear the character afterwards.
    static EndFightResp won(int stars, int guideStatus) {
        EndFightResp end;
        end.set_fighttype(FIGHT_SCENE);
        end.set_won(true);
        end.set_star(stars);
        end.mutable_character()->set_charid(kCharId);
        end.mutable_character()->set_guidestatus(guideStatus);
        return end;
    }
    // Asks for the panel afresh on each call, because a tap can replace it: tag 1 on the win
    // screen may bring up the level-up panel, whose own button is tapped next. A missing panel, a
    // missing child or a child that is no control gives false instead of a crash.
    bool tapPanelButton(BattleFinish* finish, int tag) {
        CCNode* panel = finish->getPanel();
        auto* button = panel ? dynamic_cast<extension::CCControl*>(panel->getChildByTag(tag)) : nullptr;
        return button && headless::tapControl(driver, button);
    }
};

// Goes from 13 to 14 with guide status 0. The first tap swaps the win panel for the level-up
// panel, the second leaves the battle, and only that whole path produces the post.
TEST_F(BattleResultsScreenTest, ALevelUpToFourteenShowsThePanelAndPostsOnlyNewFunction) {
    EndFightResp end = won(3, 0);
    end.set_isupgrade(true);
    end.mutable_upgradeinfo()->set_previouslv(13);
    end.mutable_upgradeinfo()->set_upgradedlv(14);
    BattleFinish* finish = finishWith(309, end);
    ASSERT_NE(finish, nullptr);
    // Created after the results screen is up, so only what the two taps cause is recorded. It
    // listens for all four names so that the single expected entry also proves the other three
    // stayed silent.
    Heard heard({"enterpass", "CampainMapLayer", "newFunction", "NewGuide"});
    ASSERT_TRUE(tapPanelButton(finish, 1));
    CCNode* panel = finish->getPanel();
    ASSERT_NE(panel, nullptr) << "the level-up panel replaced the win screen";
    EXPECT_EQ(panel->getChildByTag(LevelUpPanel::kPropRowTag), nullptr) << "level 14 opens no prop";
    CCNode* friends = panel->getChildByTag(5);
    ASSERT_NE(friends, nullptr);
    bool arrow = false;
    // The arrow has no tag to look up, so the row's children are scanned for a sprite; |= keeps an
    // earlier hit when later children are labels.
    for (CCObject* child : friends->getChildren()->data()) arrow |= dynamic_cast<CCSprite*>(child) != nullptr;
    EXPECT_TRUE(arrow) << "the friend limit grows from 20 to 25";
    CCNode* heroes = panel->getChildByTag(6);
    ASSERT_NE(heroes, nullptr);
    // The counterpart of the friend row: with no growth there is no arrow and no second number,
    // which leaves a single child, the label with tag 9.
    EXPECT_EQ(heroes->getChildrenCount(), 1u) << "a limit that stays shows only its value";
    EXPECT_EQ(dynamic_cast<CCLabelTTF*>(heroes->getChildByTag(9))->getString(), std::string("20"));
    ASSERT_TRUE(tapPanelButton(finish, LevelUpPanel::kContinueTag));
    driver.advanceFrames(3);
    EXPECT_EQ(heard.seen, std::vector<std::string>{"newFunction"});
    EXPECT_EQ(BattleSceneLayer::existing(), nullptr);
}

TEST_F(BattleResultsScreenTest, ALevelUpShowsBothLevelsAndTheUnlockedProp) {
    // The level numbers are CCLabelAtlas nodes, which cut their glyphs from an image, so the
    // digits image is provided before the panel is built.
    png(LevelUpPanel::kDigits, 190, 25);
    EndFightResp end = won(1, 0);
    end.set_isupgrade(true);
    end.mutable_upgradeinfo()->set_previouslv(6);
    end.mutable_upgradeinfo()->set_upgradedlv(7);
    BattleFinish* finish = finishWith(309, end);
    ASSERT_NE(finish, nullptr);
    ASSERT_TRUE(tapPanelButton(finish, 1));
    CCNode* panel = finish->getPanel();
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> digits;
    // Collects only the atlas labels and keeps their child order, so the comparison checks that
    // the old level 6 stands before the new level 7 and that no third number is shown.
    for (CCObject* child : panel->getChildByTag(LevelUpPanel::kLevelRowTag)->getChildren()->data())
        if (auto* atlas = dynamic_cast<CCLabelAtlas*>(child)) digits.push_back(atlas->getString());
    EXPECT_EQ(digits, (std::vector<std::string>{"6", "7"}));
    CCNode* prop = panel->getChildByTag(LevelUpPanel::kPropRowTag);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(dynamic_cast<CCLabelTTF*>(prop->getChildByTag(5))->getString(), std::string("cat"));
}

TEST_F(BattleResultsScreenTest, TheLastStageOpensTheMapAndAGuidedWinRoutesNowhereButPostsNewGuide) {
    EndFightResp end = won(3, 1);
    *end.mutable_wininfo()->add_chapterstatuslist() = ChapterStatus();
    // Chapter 4 in the reply's list is what hasNewChapter() reports below, and it reaches the map
    // notification as a non-null object.
    end.mutable_wininfo()->mutable_chapterstatuslist(0)->set_chapterid(4);
    BattleFinish* finish = finishWith(310, end);
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->hasNewChapter());
    Heard heard({"enterpass", "CampainMapLayer", "NewGuide"});
    ASSERT_TRUE(tapPanelButton(finish, 1));
    driver.advanceFrames(3);
    // The exact match excludes an "enterpass" and a "NewGuide" as well: guide status 1 neither
    // blocks the route to the map nor adds a post of its own.
    EXPECT_EQ(heard.seen, std::vector<std::string>{"map with new chapter"});
}

TEST_F(BattleResultsScreenTest, AWinKeepsTheCachedPartsItsReplyDoesNotCarry) {
    // Rob and challenge ends carry no campaign progress; a campaign end carries it all.
    LoginResp* login = WzModelCenter::getSingleton()->getLoginInfo();
    // The two flags say what the reply carries, the two numbers what the cached login must hold
    // afterwards. A rob reply brings the character but no progress, so the coin becomes 15 and 3
    // chapters stay; the challenge reply brings neither, so 7 and 3 stay; the campaign reply
    // brings both, giving 15 and 4.
    struct Case {
        FightType type;
        bool character;
        bool progress;
        int robCoin;
        int chapters;
    } cases[] = {
        {FIGHT_ROB, true, false, 15, 3}, {FIGHT_SOS, false, false, 7, 3}, {FIGHT_SCENE, true, true, 15, 4}};
    for (const Case& c : cases) {
        // The login data is shared and creating the results screen writes into it. Without this
        // reset the lists would start from what the previous row left behind.
        login->clear_chapterstatuslist();
        login->clear_stagesstatuslist();
        for (int i = 1; i <= 3; ++i) {
            login->add_chapterstatuslist()->set_chapterid(i);
            login->add_stagesstatuslist()->set_chapterid(i);
        }
        login->mutable_characters()->set_robcoin(7);
        EndFightResp end = won(3, 0);
        end.set_fighttype(c.type);
        if (c.character) {
            *end.mutable_character() = login->characters();
            // The reply's character is first copied from the cache and then changed in this one
            // field, so a robcoin of 15 can only have come from the reply while the id stays the
            // same.
            end.mutable_character()->set_robcoin(15);
        } else {
            // won() has already put a character into the reply; it must be cleared for the reply
            // to count as carrying none.
            end.clear_character();
        }
        if (c.progress)
            for (int i = 1; i <= 4; ++i) {
                end.mutable_wininfo()->add_chapterstatuslist()->set_chapterid(i);
                end.mutable_wininfo()->add_stagesstatuslist()->set_chapterid(i);
            }
        // Builds the screen straight from the reply, without a fight or a server, since the cache
        // update under test happens during creation.
        BattleFinish* finish = BattleFinish::create(&end, true);
        ASSERT_NE(finish, nullptr) << c.type;
        EXPECT_EQ(login->characters().charid(), kCharId) << c.type;
        EXPECT_EQ(login->characters().robcoin(), c.robCoin) << c.type;
        EXPECT_EQ(login->chapterstatuslist_size(), c.chapters) << c.type;
        EXPECT_EQ(login->stagesstatuslist_size(), c.chapters) << c.type;
        // Only the campaign row offers a fourth chapter against the three cached ones. The rows
        // without progress must not take an absent list for a change.
        EXPECT_EQ(finish->hasNewChapter(), c.progress) << c.type;
    }
}

// The challenge's win screen names what it shows: gold, or premium coin when only that is won.
TEST_F(BattleResultsScreenTest, TheChallengeWinNamesTheCurrencyItShows) {
    // A row holds the two amounts, the caption that must appear and the one that must not. Exactly
    // one amount is nonzero, so 150 and 0 must show "150" under the gold caption, and 0 and 30
    // must show "30" under the other.
    struct Case {
        int gold;
        int lancoin;
        const char* caption;
        const char* gone;
    } cases[] = {{150, 0, "金币", "蓝钻"}, {0, 30, "蓝钻", "金币"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EndFightResp end = won(3, 0);
        end.set_fighttype(FIGHT_SOS);
        end.set_gold(c.gold);
        end.set_lancoin(c.lancoin);
        BattleFinish* finish = BattleFinish::create(&end, true);
        ASSERT_NE(finish, nullptr);
        CCNode* panel = finish->getPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(clienttest::text(panel->getChildByTag(8)), std::to_string(c.gold ? c.gold : c.lancoin));
        EXPECT_NE(clienttest::findLabel(panel, c.caption), nullptr);
        EXPECT_EQ(clienttest::findLabel(panel, c.gone), nullptr);
    }
}

// The opposite of the win under guide status 1: status 2 suppresses the route to the next stage,
// and the end of the screen posts the guide notification instead. Listening for the two routes as
// well shows that neither slips out beside it.
TEST_F(BattleResultsScreenTest, AWinUnderGuideTwoPostsNoRouteAndItsEndPostsNewGuide) {
    BattleFinish* finish = finishWith(309, won(3, 2));
    ASSERT_NE(finish, nullptr);
    Heard heard({"enterpass", "CampainMapLayer", "NewGuide"});
    ASSERT_TRUE(tapPanelButton(finish, 1));
    driver.advanceFrames(3);
    EXPECT_EQ(heard.seen, std::vector<std::string>{"NewGuide"});
}

TEST_F(BattleResultsScreenTest, SharePopupClosesOutsideAndTellsWhenTheChatClientIsMissing) {
    std::vector<std::string> shared;
    // Both callbacks write to the local list by reference, which is why the empty bridge is
    // installed at the end of the test. The chat callback returns false to play the part of a
    // missing client; it records its call first, so the attempt can still be seen.
    ShareBridge::install({[&](const std::string& folder) { shared.push_back("microblog " + folder); },
                          [&](const std::string&) {
                              shared.push_back("chat");
                              return false;
                          }});
    BattleFinish* finish = finishWith(309, won(3, 0));
    ASSERT_NE(finish, nullptr);
    ASSERT_TRUE(tapPanelButton(finish, 2));
    ShareLayer* share = nullptr;
    for (CCObject* child : finish->getChildren()->data())
        if (auto* found = dynamic_cast<ShareLayer*>(child)) share = found;
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->getZOrder(), BattleFinish::kShareZ);
    driver.tap(CCPoint(5, 5));  // no panel in this scene file: every touch ends outside it
    driver.advanceFrames(1);
    for (CCObject* child : finish->getChildren()->data())
        EXPECT_EQ(dynamic_cast<ShareLayer*>(child), nullptr);
    EXPECT_TRUE(shared.empty()) << "closing shares nothing";

    ShareLayer* again = ShareLayer::create();
    finish->addChild(again, BattleFinish::kShareZ);
    // GoBtnBack() is called directly with a detached button, as this scene file supplies no panel
    // to tap. The tag on the sender is what marks it as the chat choice.
    auto* chat = extension::CCControlButton::create();
    chat->setTag(ShareLayer::kChatTag);
    // Closing takes the popup off its parent, which would drop the last reference. The extra
    // retain keeps the object alive for the getParent() check and is balanced right after it.
    again->retain();
    again->GoBtnBack(chat, nullptr);
    EXPECT_EQ(again->getParent(), nullptr) << "the popup closes";
    again->release();
    EXPECT_EQ(shared, std::vector<std::string>{"chat"});
    ShareBridge::install({});
}

TEST_F(BattleResultsScreenTest, GuideStepsThatWaitForAFreeSceneDoNothingWhileOneIsUp) {
    BattleSceneLayer* layer = startCampaign(409, 90);
    layer->addGuideLayer(2, 100, 100);
    CCNode* first = layer->getGuideLayer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTag(), 5);
    EXPECT_EQ(fight->count("guidePauseAllChild"), 1) << "step 2 pauses the fight";
    // These steps must leave the layer of step 2 in place. Comparing the pointer, not just testing
    // for null, also catches a step that swaps in a new layer.
    for (int step : {2, 4, 6, 7, 8, 9}) {
        layer->addGuideLayer(step, 1, 1);
        EXPECT_EQ(layer->getGuideLayer(), first) << step;
    }
    layer->addGuideLayer(0, 1, 1);
    layer->addGuideLayer(3, 1, 1);
    EXPECT_EQ(layer->getGuideLayer(), first);
    // Step 10 removes this layer from the scene, so it is held here until its parent has been
    // checked.
    first->retain();
    layer->addGuideLayer(10, 606.8f, 51.8f);
    EXPECT_NE(layer->getGuideLayer(), first) << "step 10 does not test for a guide";
    EXPECT_EQ(first->getParent(), nullptr) << "but never stands beside one: the older goes";
    first->release();
    EXPECT_TRUE(logged("battle scene: guide 1.3 replaces the guide layer still up (tag 5)"));
    // Counts the overlays among the children because getGuideLayer() returns only the current one
    // and would not reveal an older layer left beside it.
    int overlays = 0;
    for (CCObject* child : layer->getChildren()->data())
        if (dynamic_cast<NewbieguideLayer*>(child)) ++overlays;
    EXPECT_EQ(overlays, 1);
    // The count runs over the whole test, so a value still at 1 is the pause from step 2 alone.
    EXPECT_EQ(fight->count("guidePauseAllChild"), 1) << "and pauses nothing";
    layer->removeGuideLayer(nullptr);
}

TEST_F(BattleResultsScreenTest, TheTutorialBarHoldsFourteenSunAndNoPauseOrTips) {
    CCScene* scene = BattleSceneLayer::sharedBattleScene();
    BattleSceneLayer* layer = BattleSceneLayer::sharedBattleLayer();
    layer->startGuideBattle();
    // The director switches scenes on a following frame, not inside pushScene(), so frames have to
    // run before the running battle can be examined.
    CCDirector::sharedDirector()->pushScene(scene);
    driver.advanceFrames(2);
    EXPECT_EQ(layer->getBattleType(), 4);
    EXPECT_EQ(layer->getSceneId(), 0);
    EXPECT_EQ(layer->getFightId(), 0);
    BattleSkillLayer* bar = layer->getSkillLayer();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getSun(), 14);
    EXPECT_EQ(bar->getClockLabel()->getString(), std::string("03:00"));
    for (int slot = 1; slot <= 4; ++slot) EXPECT_NE(bar->getPropButton(slot), nullptr) << slot;
    // Tries both ways out of the tutorial, a reported end and a cancel. The request count of zero
    // afterwards covers the two together.
    layer->sendBattleEnd(0);
    layer->cancelGame();
    driver.advanceFrames(2);
    EXPECT_EQ(server.requestCount(), 0u) << "the tutorial is never reported";
}

TEST_F(BattleResultsScreenTest, PauseSwallowsStrayTouchesAndResumeGoesOn) {
    BattleSceneLayer* layer = startCampaign(409, 90);
    layer->pauseBattle();
    BattlePauseLayer* pause = layer->getPauseLayer();
    ASSERT_NE(pause, nullptr);
    // Taken while the pause layer is up, so the stray tap is the only thing that could change it
    // before the comparison.
    const int sun = layer->getSkillLayer()->getSun();
    driver.tap(CCPoint(30, 600));
    EXPECT_EQ(layer->getSkillLayer()->getSun(), sun);
    ASSERT_NE(pause->getResumeButton(), nullptr);
    EXPECT_TRUE(headless::tapControl(driver, pause->getResumeButton()));
    EXPECT_EQ(layer->getPauseLayer(), nullptr);
    EXPECT_FALSE(CCDirector::sharedDirector()->isPaused());
    // Going on a second time, when the dialog is already gone, must leave the director running;
    // this covers the repeated call.
    layer->goOnBattle();
    EXPECT_FALSE(CCDirector::sharedDirector()->isPaused());
}

// Without an armature there is no figure to show, yet the toggle must still switch between view 1
// and view 2. The visible effect is then only on the enemy cells: cell 1 hides in view 2 and comes
// back in view 1.
TEST_F(BattleResultsScreenTest, ABossStageWithoutItsFigureTogglesOnlyTheLineup) {
    BattleSceneLayer* layer = openStage(311);
    FormationLayer* formation = layer->getFormationLayer();
    ASSERT_NE(formation, nullptr);
    EXPECT_EQ(formation->getBossView(), 1);
    EXPECT_EQ(formation->getBossFigure(), nullptr) << "no armature for the boss";
    auto* toggle = dynamic_cast<extension::CCControl*>(
        formation->getSceneRoot()->getChildByTag(FormationLayer::kBossTag));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(headless::tapControl(driver, toggle));
    EXPECT_EQ(formation->getBossView(), 2);
    EXPECT_FALSE(formation->getEnemyCell(1)->isVisible());
    EXPECT_TRUE(headless::tapControl(driver, toggle));
    EXPECT_EQ(formation->getBossView(), 1);
    EXPECT_TRUE(formation->getEnemyCell(1)->isVisible());
}

TEST_F(BattleResultsScreenTest, ABossTalkWithoutLinesDimsUntilTheFirstTouch) {
    BattleSceneLayer* layer = startCampaign(409, 90);
    // The boss row is taken from another stage than the fight being played; addBossSay() works
    // from the row it is given.
    scenes_scenes row = stage(311);
    layer->addBossSay(row);
    ASSERT_NE(layer->getTalkLayer(), nullptr);
    // The layer exists although it has no talk box, so it still takes the touch. That one touch
    // has to remove it and tell the fight to go on exactly once, otherwise the battle would stay
    // waiting.
    EXPECT_EQ(layer->getTalkLayer()->getTalkBox(), nullptr);
    driver.tap(CCPoint(700, 500));
    driver.advanceFrames(1);
    EXPECT_EQ(layer->getTalkLayer(), nullptr);
    EXPECT_EQ(fight->count("startSecondBossSayFinish"), 1);
}

}  // namespace

namespace {

using namespace cocos2d;

// Adds nothing to the base; it only gives the drag tests a suite name of their own.
class FormationDragTest : public scenetest::SceneTest {};

TEST_F(FormationDragTest, DraggingMovesAnIconAndItsRobotIdAndADropOutsideGoesBack) {
    BattleSceneLayer* layer = openStage(309);
    FormationLayer* formation = layer->getFormationLayer();
    ASSERT_NE(formation, nullptr);
    // A cell's position is relative to its parent, while the driver drags in world coordinates, so
    // the conversion has to go through the parent and not through the cell itself.
    auto world = [&](int cell) {
        CCNode* node = formation->getPlayerCell(cell);
        return node->getParent()->convertToWorldSpace(node->getPosition());
    };
    ASSERT_NE(formation->getPlayerCell(0)->getChildByTag(FormationLayer::kIconTag), nullptr);

    // The failed drop comes first: robot 11 and its icon must both be back in cell 0, which also
    // makes cell 0 a valid start for the second drag.
    driver.drag(world(0), CCPoint(1000, 30));  // outside every cell
    EXPECT_EQ(formation->getGrid().at(0), 11);
    EXPECT_NE(formation->getPlayerCell(0)->getChildByTag(FormationLayer::kIconTag), nullptr);

    driver.drag(world(0), world(2));
    // The grid's ids and the icon nodes are separate records of the same formation. Both are
    // checked at the source and at the target, since moving just one would show a lineup other
    // than the stored one.
    EXPECT_EQ(formation->getGrid().at(0), 0);
    EXPECT_EQ(formation->getGrid().at(2), 11);
    EXPECT_EQ(formation->getPlayerCell(0)->getChildByTag(FormationLayer::kIconTag), nullptr);
    EXPECT_NE(formation->getPlayerCell(2)->getChildByTag(FormationLayer::kIconTag), nullptr);
    CCRGBAProtocol* icon =
        dynamic_cast<CCRGBAProtocol*>(formation->getPlayerCell(2)->getChildByTag(FormationLayer::kIconTag));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getOpacity(), 255) << "back to full opacity after the drop";
}

}  // namespace

namespace {

using namespace cocos2d;

class PropsLessonTest : public scenetest::SceneTest {};

TEST_F(PropsLessonTest, TheFirstWaveHasThreeSunsThatFreezeWhenTheFirstComesToRest) {
    // Set before the campaign starts, so that the battle is built with the lesson's guide status
    // already in place.
    WzModelCenter::getSingleton()->getLoginInfo()->mutable_characters()->set_guidestatus(5);
    BattleSceneLayer* layer = startCampaign(409, 200);
    BattleSkillLayer* bar = layer->getSkillLayer();
    bar->startFistScence();
    driver.advanceSeconds(3.1);
    ASSERT_EQ(bar->getFallingSuns().size(), 3u) << "the lesson's wave, whatever the row says";
    EXPECT_EQ(layer->getGuideLayer(), nullptr);
    // Brings the time to 9.1 seconds. At 3.1 seconds the three suns were still falling and no
    // guide was up; by now the first has come to rest and opened the guide layer.
    driver.advanceSeconds(6.0);
    ASSERT_NE(layer->getGuideLayer(), nullptr) << "guide step 9 at the first sun at rest";
    EXPECT_EQ(layer->getGuideLayer()->getTag(), 10);
    // Both positions are copied before the schedulers are resumed, so they describe the frozen
    // state.
    const CCPoint first = bar->getFallingSuns()[0]->getPosition();
    const CCPoint second = bar->getFallingSuns()[1]->getPosition();
    EXPECT_FLOAT_EQ(first.y, 250);
    // Resumes the fight node and the bar on purpose. The second sun must then still not move,
    // which shows that the freeze holds on the suns themselves and not merely through their paused
    // parents.
    layer->getHeroLayer()->fightNode()->resumeSchedulerAndActions();
    bar->resumeSchedulerAndActions();
    driver.advanceSeconds(1.0);
    EXPECT_EQ(bar->getFallingSuns()[1]->getPosition().y, second.y) << "every sun stays where it is";
}

}  // namespace
