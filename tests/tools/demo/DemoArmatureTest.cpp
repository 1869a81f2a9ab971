// The demo's built resources: the default hero armature plays from the packages through
// the client's resource manager, with its labels at their frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RpResourceManager.h"
#include "Settings.h"
#include "WzHeroSprite.h"
#include "dragonbones/AnimationEvent.h"
#include "dragonbones/Armature.h"
#include "dragonbones/CCDragonBones.h"
#include "dragonbones/Cocos2dxFactory.h"
#include "dragonbones/FrameEvent.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "testing/TestDriver.h"
#include "TempDir.h"

namespace {

// Records what the hero's events say as text, so that a whole playback can be compared with one
// list of expected lines.
class Heard : public cocos2d::CCObject {
public:
    void on(cocos2d::CCNode*, void* data) {
        auto* event = static_cast<dragonBones::Event*>(data);
        std::string line = std::to_string(*frame) + " " + event->getType();
        if (event->getType() == dragonBones::FrameEvent::MOVEMENT_FRAME_EVENT)
            line += " " + static_cast<dragonBones::FrameEvent*>(event)->getFrameLabel();
        lines.push_back(line);
    }
    // Has to point at the test's counter before playback starts, because on dereferences it for
    // each event.
    int* frame = nullptr;
    std::vector<std::string> lines;
};

TEST(DemoArmatureTest, TheDefaultHeroArmaturePlaysFromThePackages) {
    wztest::TempDir writable;
    // Both paths are set before the resource manager is created and initialized below; the
    // writable one is a temporary folder, apart from the built resources.
    wz::Settings::instance().set("paths.resources", std::string(WZ_BINARY_DIR) + "/demo/Resources");
    wz::Settings::instance().set("paths.writable", writable.str());
    {
        cocos2d::headless::TestDriver driver;
        auto manager = std::make_unique<cocos2d::RpResourceManager>();
        manager->initialize();
        // The one name yields both file paths and also serves as the skeleton's and the atlas's
        // name.
        const std::string name = WzHeroSprite::defaultArmatureName();
        dragonBones::CCDragonBones* hero = dragonBones::CCDragonBones::create(
            WzHeroSprite::skeletonFile(name), WzHeroSprite::atlasFile(name), name, name, "");
        ASSERT_NE(nullptr, hero);
        EXPECT_EQ(name, hero->getArmature()->getTextureAtlasName());
        EXPECT_EQ((std::vector<std::string>{"stand", "win", "anger", "attack", "ready", "attacked", "skill",
                                            "treat"}),
                  hero->getAnimation()->getMovementList());
        cocos2d::CCScene* scene = cocos2d::CCScene::create();
        driver.runScene(scene);
        int frame = 0;
        Heard heard;
        heard.frame = &frame;
        hero->addEventListener(dragonBones::AnimationEvent::COMPLETE, "t", &heard,
                               callfuncND_selector(Heard::on));
        hero->addEventListener(dragonBones::FrameEvent::MOVEMENT_FRAME_EVENT, "t", &heard,
                               callfuncND_selector(Heard::on));
        scene->addChild(hero);
        // 16 frames at 24 a second with "a" on frame 8: 1/3 s and 2/3 s after the start.
        hero->gotoAndPlay("attack");
        // Each advance is 0.05 s and the first is at time 0. The label at 8/24 = 0.333 s is passed
        // on frame 8, at 0.35 s, and the end at 16/24 = 0.667 s on frame 15, at 0.70 s. The
        // sixteenth advance shows that nothing follows the end.
        for (; frame < 16; driver.advanceFrames(1)) ++frame;
        EXPECT_EQ((std::vector<std::string>{"8 movementFrameEvent a", "15 complete"}), heard.lines);
        // Destroys the manager while the driver still exists.
        manager.reset();
    }
    // The settings are one shared object, so these paths would otherwise stay set for later tests
    // in the same process.
    wz::Settings::instance().set("paths.resources", "");
    wz::Settings::instance().set("paths.writable", "");
}

}  // namespace
