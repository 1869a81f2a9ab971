/*
 * Plays a small knight armature on a manual clock and checks which events fire, on which frame and
 * to whom. The fixture points the settings at a temporary bundle, brings up the driver and the
 * resource manager, and builds an armature whose listeners lead to a Recorder. A test usually
 * writes its files first, calls start(), creates the node and then advances frames one at a time.
 * The expected lines begin with the frame number, so they pin timing as well as order. Later tests
 * cover handlers that destroy or restart the armature, packed resources, and broken input.
 */
#include "dragonbones/CCDragonBones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RpResourceManager.h"
#include "ResTestSupport.h"
#include "Settings.h"
#include "TempDir.h"
#include "dragonbones/AnimationEvent.h"
#include "dragonbones/Armature.h"
#include "dragonbones/Cocos2dxFactory.h"
#include "dragonbones/FrameEvent.h"
#include "dragonbones/SkeletonData.h"
#include "dragonbones/XBinDataParser.h"
#include "dragonbones/TextureAtlasData.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "testing/TestDriver.h"

using dragonBones::AnimationEvent;
using dragonBones::CCDragonBones;
using dragonBones::FrameEvent;
namespace fs = std::filesystem;

namespace {

// Reads from the source tree, so the tests do not depend on the working directory.
std::string fixture(const std::string& name) {
    return wztest::readFile(fs::path(WZ_SOURCE_DIR) / "tests/engine_dragonbones/fixtures" / name);
}

// Writes down every event it hears as "frame type movement label", the frame counted by
// the test.
class Recorder : public cocos2d::CCObject {
public:
    // Turns an event into one line such as "5 movementFrameEvent attack a". The type string
    // decides which event class the pointer is cast to, as only frame events carry a label. The
    // line is stored before the follow-up runs, because that may free the node and also looks at
    // the last line.
    void onEvent(cocos2d::CCNode* node, void* data) {
        auto* event = static_cast<dragonBones::Event*>(data);
        std::string line = std::to_string(*frame) + " " + event->getType();
        if (event->getType() == FrameEvent::MOVEMENT_FRAME_EVENT) {
            auto* frameEvent = static_cast<FrameEvent*>(event);
            line += " " + frameEvent->getMovementID() + " " + frameEvent->getFrameLabel();
        } else {
            line += " " + static_cast<AnimationEvent*>(event)->getMovementID();
        }
        heard.push_back(line);
        if (then) then(static_cast<CCDragonBones*>(node));
    }
    // Leaves the event type out, so a line from this callback can be told from one written by
    // onEvent.
    void onOther(cocos2d::CCNode*, void*) { heard.push_back(std::to_string(*frame) + " other"); }

    // Points to the test's frame counter and must be set before the first event arrives, since
    // both callbacks read through it.
    int* frame = nullptr;
    std::vector<std::string> heard;
    // An optional reaction to each event that onEvent records. It stays in force until it is
    // replaced; clearing the recorded lines does not remove it.
    std::function<void(CCDragonBones*)> then;
};

// The client's set-up: a resource manager over a bundle folder installed as the engine's
// file source, a running scene and the manual clock.
class CCDragonBonesTest : public ::testing::Test {
protected:
    // The paths must be in the settings before start() creates the resource manager.
    void SetUp() override {
        wz::Settings::instance().set("paths.resources", (root.path() / "bundle").string());
        wz::Settings::instance().set("paths.writable", (root.path() / "data").string());
        recorder.frame = &frame;
    }
    // The driver goes before the manager, so the file source is still there while the scene is
    // taken down. The settings are shared by the process, so they must not keep paths into this
    // test's temporary folder.
    void TearDown() override {
        driver.reset();
        manager.reset();
        wz::Settings::instance().set("paths.resources", "");
        wz::Settings::instance().set("paths.writable", "");
    }
    // Brings the engine up after the test has put its loose files in place. Files passed in the
    // map are packed into the bundle instead, by way of a staging folder.
    void start(const std::map<std::string, std::string>& packed = {}) {
        if (!packed.empty()) {
            // A failed ASSERT leaves start() alone, not the test that called it.
            ASSERT_TRUE(restest::packAssets(packed, (root.path() / "staging").string(),
                                            (root.path() / "bundle").string()));
        }
        // Makes sure the folder exists even if a test wrote nothing into it; an existing one is
        // left as it is.
        fs::create_directories(root.path() / "bundle");
        driver = std::make_unique<cocos2d::headless::TestDriver>();
        manager = std::make_unique<cocos2d::RpResourceManager>();
        // Loading depends on the manager, so the scene and the armatures come after this call.
        manager->initialize();
        scene = cocos2d::CCScene::create();
        driver->runScene(scene);
    }
    // Writes the two files unpacked, under the same names that knight() asks for.
    void looseKnight() {
        root.write("bundle/effects/knight_skeleton.xml", fixture("knight_skeleton.xml"));
        root.write("bundle/effects/knight_texture.xml", fixture("knight_texture.xml"));
    }
    // Creates the armature on the running scene with listeners for completion, loop ends and
    // labels. They share the key "k" without replacing one another because their types differ. A
    // failed load returns null, which callers must check. The last argument selects the animation
    // set.
    CCDragonBones* knight(const std::string& animation = "") {
        CCDragonBones* node = CCDragonBones::create(
            "effects/knight_skeleton.xml", "effects/knight_texture.xml", "knight", "knight", animation);
        if (node) {
            // The listeners are attached before the node goes on stage, so events of the very
            // first frame are heard.
            node->addEventListener(AnimationEvent::COMPLETE, "k", &recorder,
                                   callfuncND_selector(Recorder::onEvent));
            node->addEventListener(AnimationEvent::LOOP_COMPLETE, "k", &recorder,
                                   callfuncND_selector(Recorder::onEvent));
            node->addEventListener(FrameEvent::MOVEMENT_FRAME_EVENT, "k", &recorder,
                                   callfuncND_selector(Recorder::onEvent));
            scene->addChild(node);
        }
        return node;
    }
    // Steps one frame at a time and raises the counter first, so an event fired during the fifth
    // step is recorded as 5. One large step would stamp all of its events with the same number.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            driver->advanceFrames(1);
        }
    }
    using Lines = std::vector<std::string>;

    // Declared first and so destroyed last: the folder outlives whatever was loaded from it.
    wztest::TempDir root;
    std::unique_ptr<cocos2d::headless::TestDriver> driver;
    std::unique_ptr<cocos2d::RpResourceManager> manager;
    cocos2d::CCScene* scene = nullptr;
    // Listens to nodes in the scene; TearDown has already reset the driver by the time this member
    // is destroyed.
    Recorder recorder;
    int frame = 0;
};

}  // namespace

// "attack" is 12 movement frames long, with labels at 4 and 6. Since engine frame n shows movement
// frame n - 1, they fire on frames 5 and 7 and the end on 13. Running on to 20 shows that nothing
// follows the end.
TEST_F(CCDragonBonesTest, LabelsAndTheEndFireAtTheirFramesOnTheManualClock) {
    looseKnight();
    start();
    CCDragonBones* node = knight();
    ASSERT_NE(nullptr, node);
    node->gotoAndPlay("attack");
    EXPECT_EQ("attack", node->getAnimation()->getMovementID());
    // Frame 1 starts the clock at movement frame 0; frame n is movement frame n - 1.
    frames(20);
    EXPECT_EQ((Lines{"5 movementFrameEvent attack a", "7 movementFrameEvent attack b", "13 complete attack"}),
              recorder.heard);
    EXPECT_TRUE(node->getAnimation()->getIsComplete());
    EXPECT_FALSE(node->getAnimation()->getIsPlaying());
    EXPECT_NE(std::string::npos, node->describe().find("armature=knight movement=attack complete"));

    // A label on frame 0 fires on the first frame; no loop flag means once.
    recorder.heard.clear();
    // Restarting the count makes the expected numbers relative to the new movement. "skill" lasts
    // 8 movement frames, so it completes on frame 9.
    frame = 0;
    node->gotoAndPlay("skill");
    frames(12);
    EXPECT_EQ((Lines{"1 movementFrameEvent skill s", "9 complete skill"}), recorder.heard);
}

// "stand" loops by itself and is 10 frames long, so its loops end on frames 11 and 21.
TEST_F(CCDragonBonesTest, LoopingMovementsEndEachLoopAndALoopCountEndsWithComplete) {
    looseKnight();
    start();
    CCDragonBones* node = knight();
    ASSERT_NE(nullptr, node);
    node->gotoAndPlay("stand");
    frames(25);
    EXPECT_EQ((Lines{"11 loopComplete stand", "21 loopComplete stand"}), recorder.heard);
    EXPECT_TRUE(node->getAnimation()->getIsPlaying());

    recorder.heard.clear();
    frame = 0;
    // The last argument is the number of loops. The first of the two ends with loopComplete and
    // the second with complete, so a listener for the end hears it once.
    node->gotoAndPlay("stand", -1, -1, 2);
    frames(25);
    EXPECT_EQ((Lines{"11 loopComplete stand", "21 complete stand"}), recorder.heard);

    // Loop 0 loops an once-movement for ever; a duration stretches it (12 frames in 1.2 s).
    recorder.heard.clear();
    frame = 0;
    // At 0.05 s a frame, 1.2 s makes 24 frames, twice the normal length. Label a moves from 4 to 8
    // and fires on 9, label b from 6 to 12 and fires on 13, and the loop ends on 25. The second
    // round comes 24 frames later: 33, 37 and 49.
    node->gotoAndPlay("attack", -1, 1.2f, 0);
    frames(49);
    EXPECT_EQ(
        (Lines{"9 movementFrameEvent attack a", "13 movementFrameEvent attack b", "25 loopComplete attack",
               "33 movementFrameEvent attack a", "37 movementFrameEvent attack b", "49 loopComplete attack"}),
        recorder.heard);
}

TEST_F(CCDragonBonesTest, FrameRatesOtherThanTheEnginesKeepTheirSeconds) {
    std::string skeleton = fixture("knight_skeleton.xml");
    // 14 is the length of the text being replaced. If the fixture no longer contained it, find()
    // would return npos and replace() would throw, so the test could not pass with the old rate
    // unnoticed.
    skeleton.replace(skeleton.find("frameRate=\"20\""), 14, "frameRate=\"24\"");
    root.write("bundle/effects/knight_skeleton.xml", skeleton);
    root.write("bundle/effects/knight_texture.xml", fixture("knight_texture.xml"));
    start();
    CCDragonBones* node = knight();
    ASSERT_NE(nullptr, node);
    node->gotoAndPlay("attack");  // 12 frames at 24 a second: 0.5 s, "a" at 1/6 s
    // Engine frame n stands at (n - 1) * 0.05 s. Label a is due at 0.167 s, between frames 4 and
    // 5, and fires on 5. Label b is due at 0.25 s, exactly frame 6, and the end at 0.5 s is frame
    // 11.
    frames(12);
    EXPECT_EQ((Lines{"5 movementFrameEvent attack a", "6 movementFrameEvent attack b", "11 complete attack"}),
              recorder.heard);
}

// Two frames bring the movement to frame 1, and then three waits of 10 frames pass without moving
// it. Play goes on after engine frame 32, so label a, three movement frames on, fires at 35, b at
// 37 and the end at 43.
TEST_F(CCDragonBonesTest, TimeHoldsWhileStoppedPausedOrOffStageButNotWhileHidden) {
    looseKnight();
    start();
    CCDragonBones* node = knight();
    ASSERT_NE(nullptr, node);
    node->gotoAndPlay("attack");
    frames(2);  // movement frame 1
    node->stop();
    frames(10);
    node->play();
    node->pauseSchedulerAndActions();
    frames(10);
    node->resumeSchedulerAndActions();
    // Removal drops the parent's reference, so this one keeps the node alive until the scene holds
    // it again.
    node->retain();
    // Passing false skips the cleanup, so the node keeps its scheduling and can go on once it is
    // back in the scene.
    node->removeFromParentAndCleanup(false);
    frames(10);
    scene->addChild(node);
    node->release();
    // Hiding affects drawing alone: the remaining 11 movement frames run and their events fire.
    node->hide();
    EXPECT_FALSE(node->isVisible());
    frames(11);  // movement frames 2 to 12
    EXPECT_EQ(
        (Lines{"35 movementFrameEvent attack a", "37 movementFrameEvent attack b", "43 complete attack"}),
        recorder.heard);
    // A finished movement does not play on.
    node->play();
    EXPECT_FALSE(node->getAnimation()->getIsPlaying());

    // Stopped right after the start, the first frame stays.
    node->gotoAndPlay("stand");
    // No frame passes between start and stop, so the position must stay at 0 through the next five
    // frames.
    node->stop();
    frames(5);
    EXPECT_EQ(0.0, node->getAnimation()->getCurrentFrame());
    EXPECT_NE(std::string::npos, node->describe().find("movement=stand stopped"));
}

// A listener is identified by its event type together with its key. Adding the same pair again
// replaces the old listener, while a new key adds one beside it.
TEST_F(CCDragonBonesTest, ListenersByTypeAndKeyAndTheirRemoval) {
    looseKnight();
    start();
    CCDragonBones* node = knight();
    ASSERT_NE(nullptr, node);
    Recorder second;
    second.frame = &frame;
    // Same type and key: replaces the recorder's COMPLETE listener.
    node->addEventListener(AnimationEvent::COMPLETE, "k", &second, callfuncND_selector(Recorder::onOther));
    // Another key of the same type: heard as well.
    node->addEventListener(AnimationEvent::COMPLETE, "x", &recorder, callfuncND_selector(Recorder::onOther));
    // With its single listener gone, the type has none left and the labels of "attack" go unheard.
    node->removeEventListener(FrameEvent::MOVEMENT_FRAME_EVENT, "k");
    EXPECT_FALSE(node->hasEventListener(FrameEvent::MOVEMENT_FRAME_EVENT));
    EXPECT_TRUE(node->hasEventListener(AnimationEvent::COMPLETE));
    node->gotoAndPlay("attack");
    frames(13);
    EXPECT_EQ((Lines{"13 other"}), second.heard);
    // One line only: the recorder hears the end through key "x". Were its old listener under "k"
    // still there, "13 complete attack" would appear as well.
    EXPECT_EQ((Lines{"13 other"}), recorder.heard);
}

// Three handlers that change the armature while it is delivering an event. The armature must cope
// with being freed, disposed or restarted before the callback returns.
TEST_F(CCDragonBonesTest, HandlersMayRemoveDisposeOrReplayTheArmature) {
    looseKnight();
    start();
    // Removed with cleanup at "a": freed at once, "b" and the end never come.
    CCDragonBones* node = knight();
    ASSERT_NE(nullptr, node);
    recorder.then = [](CCDragonBones* armature) { armature->removeFromParentAndCleanup(true); };
    node->gotoAndPlay("attack");
    frames(20);
    // From here node points to a freed armature, so the checks go through the recorder and the
    // scene until it is assigned again.
    EXPECT_EQ((Lines{"5 movementFrameEvent attack a"}), recorder.heard);
    EXPECT_EQ(0u, scene->getChildrenCount());

    // Disposed at "a": the node stays in the tree, silent, and refuses new listeners.
    recorder.heard.clear();
    frame = 0;
    node = knight();
    recorder.then = [](CCDragonBones* armature) { armature->dispose(); };
    node->gotoAndPlay("attack");
    frames(20);
    EXPECT_EQ((Lines{"5 movementFrameEvent attack a"}), recorder.heard);
    EXPECT_TRUE(node->getArmature()->isDisposed());
    // Both calls go to a disposed armature and must do nothing, so the count of recorded lines
    // stays at 1 after 20 more frames.
    node->gotoAndPlay("stand");
    node->addEventListener(AnimationEvent::COMPLETE, "late", &recorder,
                           callfuncND_selector(Recorder::onEvent));
    frames(20);
    EXPECT_EQ(1u, recorder.heard.size());
    EXPECT_NE(std::string::npos, node->describe().find("disposed"));
    // Clears the stage for the third case.
    node->removeFromParentAndCleanup(true);

    // Back to "stand" on completion, as the figures do; the stand loops from the next frame.
    recorder.heard.clear();
    frame = 0;
    node = knight();
    recorder.then = [this](CCDragonBones* armature) {
        // onEvent stores the line before calling this, so back() is the event being handled.
        // Comparing the whole line restarts the armature on that one event and not on the label or
        // on later loop ends.
        if (recorder.heard.back() == "9 complete skill") armature->gotoAndPlay("stand");
    };
    node->gotoAndPlay("skill");
    frames(20);
    // The restart happens during frame 9. "stand" shows its frame 0 on frame 10, and its 10 frames
    // end on frame 20.
    EXPECT_EQ((Lines{"1 movementFrameEvent skill s", "9 complete skill", "20 loopComplete stand"}),
              recorder.heard);
}

// The animation set is chosen apart from the armature: "knight_fast" brings its own movement list,
// while the bones and the atlas are still the knight's.
TEST_F(CCDragonBonesTest, AnotherAnimationSetAndUnknownMovements) {
    looseKnight();
    start();
    CCDragonBones* node = knight("knight_fast");
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(std::vector<std::string>{"stand"}, node->getAnimation()->getMovementList());
    EXPECT_EQ(2u, node->getArmature()->getBones().size());
    EXPECT_EQ("knight", node->getArmature()->getTextureAtlasName());
    restest::LogCapture log;
    node->gotoAndPlay("attack");
    node->gotoAndPlay("attack");
    // Asking twice for the same unknown movement logs one line, so a call repeated in a loop does
    // not flood the log. No movement is started either, as the empty id shows.
    EXPECT_EQ(1u, log.lines().size());
    EXPECT_TRUE(log.contains("no movement \"attack\""));
    EXPECT_EQ("", node->getAnimation()->getMovementID());
    node->gotoAndPlay("stand");
    frames(3);
    // This set's "stand" lasts two engine frames, so its first loop ends on frame 3.
    EXPECT_EQ((Lines{"3 loopComplete stand"}), recorder.heard);
}

TEST_F(CCDragonBonesTest, PackedSkeletonAndBinaryAtlasLoadFromThePackages) {
    dragonBones::TextureAtlasData atlas;
    atlas.name = "knight";
    atlas.imagePath = "knight_texture.png";
    atlas.addRect("knight_body", dragonBones::Rectangle(0, 0, 40, 60));
    std::vector<unsigned char> xbin;
    // Builds the binary atlas in memory, so the test does not need a binary fixture.
    ASSERT_TRUE(dragonBones::XBinDataParser::encode(atlas, xbin));
    // Only the .xbin atlas is packed, yet the calls below ask for the .xml name: the loader has to
    // find the binary form in its place.
    start({{"skill/knight_skeleton.xml", fixture("knight_skeleton.xml")},
           {"skill/knight_texture.xbin", std::string(xbin.begin(), xbin.end())}});
    CCDragonBones* node = CCDragonBones::create("skill/knight_skeleton.xml", "skill/knight_texture.xml",
                                                "knight", "knight", "");
    ASSERT_NE(nullptr, node);
    // Loading again reuses what the factory holds; freeing the factory leaves the armature playing.
    dragonBones::Cocos2dxFactory* factory = dragonBones::Cocos2dxFactory::factory();
    EXPECT_NE(nullptr, CCDragonBones::create("skill/knight_skeleton.xml", "skill/knight_texture.xml",
                                             "knight", "knight", ""));
    // Two armatures were created from the same names and the factory still holds one skeleton and
    // one atlas.
    EXPECT_EQ(1u, factory->getSkeletonDataCount());
    EXPECT_EQ(1u, factory->getTextureAtlasCount());
    // Without a data name the skeleton goes by its own name, here the one already held.
    EXPECT_NE(nullptr,
              CCDragonBones::create("skill/knight_skeleton.xml", "skill/knight_texture.xml", "", "knight", ""));
    EXPECT_EQ(1u, factory->getSkeletonDataCount());
    // This node does not come from knight(), so it gets a listener for the end alone and the
    // labels of "attack" leave no lines.
    node->addEventListener(AnimationEvent::COMPLETE, "k", &recorder, callfuncND_selector(Recorder::onEvent));
    scene->addChild(node);
    node->gotoAndPlay("attack");
    // Empties the factory while the armature is playing. The movement still completes on frame 13,
    // so the node does not depend on what the factory held.
    factory->dispose(true);
    EXPECT_EQ(0u, factory->getSkeletonDataCount());
    frames(13);
    EXPECT_EQ((Lines{"13 complete attack"}), recorder.heard);
}

// Each row breaks one thing and must yield null with exactly one log line that names the cause. A
// second line would mean that the same failure was reported at more than one level.
TEST_F(CCDragonBonesTest, MissingOrBrokenFilesGiveNullAndOneLogLine) {
    looseKnight();
    // The broken skeletons differ in how far a loader gets: not XML, a wrong root element, no
    // frame rate, a negative movement length, a frame length that is not a number, and an empty
    // file.
    root.write("bundle/bad/notxml_skeleton.xml", "\x01 not xml <<<");
    root.write("bundle/bad/root_skeleton.xml", "<skeleton frameRate=\"24\"/>");
    root.write("bundle/bad/rate_skeleton.xml",
               "<dragonBones name=\"r\"><armature name=\"r\"/></dragonBones>");
    root.write("bundle/bad/length_skeleton.xml",
               "<dragonBones frameRate=\"24\"><armature name=\"l\"/><animation name=\"l\">"
               "<mov name=\"stand\" dr=\"-3\"/></animation></dragonBones>");
    root.write("bundle/bad/frame_skeleton.xml",
               "<dragonBones frameRate=\"24\"><armature name=\"f\"/><animation name=\"f\">"
               "<mov name=\"stand\" dr=\"3\"><f dr=\"x\"/></mov></animation></dragonBones>");
    root.write("bundle/bad/empty_skeleton.xml", "");
    start();
    // name serves as both the data name and the armature name, except in the "ghost" row; logged
    // is a fragment the log line must contain.
    struct Case {
        const char* skeleton;
        const char* atlas;
        const char* name;
        const char* logged;
    };
    // The last two rows use the intact skeleton: one fails on the atlas, the other on an armature
    // the skeleton does not contain.
    const Case cases[] = {
        {"effects/missing_skeleton.xml", "effects/knight_texture.xml", "missing", "missing or empty"},
        {"bad/empty_skeleton.xml", "effects/knight_texture.xml", "empty", "missing or empty"},
        {"bad/notxml_skeleton.xml", "effects/knight_texture.xml", "notxml", "not an XML document"},
        {"bad/root_skeleton.xml", "effects/knight_texture.xml", "root", "is not <dragonBones>"},
        {"bad/rate_skeleton.xml", "effects/knight_texture.xml", "rate", "no frame rate"},
        {"bad/length_skeleton.xml", "effects/knight_texture.xml", "length", "movement \"stand\": bad length"},
        {"bad/frame_skeleton.xml", "effects/knight_texture.xml", "frame", "a frame has a bad length"},
        {"effects/knight_skeleton.xml", "effects/missing_texture.xml", "knight", "missing_texture.xml"},
        {"effects/knight_skeleton.xml", "effects/knight_texture.xml", "knight", "no armature \"ghost\""},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so the count of one line applies to that row alone.
        restest::LogCapture log;
        // The "ghost" row is recognised by its expected message and asks for an armature that is
        // absent although the data loads.
        const std::string armature =
            std::string(c.logged).find("ghost") != std::string::npos ? "ghost" : c.name;
        EXPECT_EQ(nullptr, CCDragonBones::create(c.skeleton, c.atlas, c.name, armature, "")) << c.skeleton;
        // The message checks for an empty log first, because back() on an empty vector is
        // undefined and no line at all is one of the ways this can fail.
        EXPECT_EQ(1u, log.lines().size())
            << c.skeleton << ": " << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_TRUE(log.contains(c.logged))
            << c.skeleton << ": " << (log.lines().empty() ? "" : log.lines()[0]);
    }
}
