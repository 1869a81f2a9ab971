/*
 * Runs a plain red scene in the headless driver, takes a screenshot and reads the result back from
 * disk. The writable path is set before the shot, since it decides where share.png lands and is
 * also the last line logged.
 */
#include "Utils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "LogCapture.h"
#include "TempDir.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCFileUtils.h"
#include "testing/TestDriver.h"
#include "textures/CCImage.h"

using namespace cocos2d;
using utilstest::LogCapture;

namespace {

TEST(ScreenShootTest, SavesTheWindowAsSharePngInTheWritableFolder) {
    wztest::TempDir dir;
    CCFileUtils::sharedFileUtils()->setWritablePath(dir.str());
    headless::TestDriver driver;
    CCScene* scene = CCScene::create();
    scene->addChild(CCLayerColor::create(ccc4(255, 0, 0, 255)));
    driver.runScene(scene);

    LogCapture log;
    Utils::ScreenShoot();
    std::string writable = CCFileUtils::sharedFileUtils()->getWritablePath();
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back(), writable);
    std::filesystem::path shot = std::filesystem::path(writable) / "share.png";
    ASSERT_TRUE(std::filesystem::exists(shot));
    // Decoding the file proves more than its existence: it must be a real PNG of the whole 960 by
    // 640 window.
    CCImage image;
    ASSERT_TRUE(image.initWithImageFile(shot.string().c_str(), CCImage::kFmtPng));
    EXPECT_EQ(image.getWidth(), 960);
    EXPECT_EQ(image.getHeight(), 640);

    // A second shot replaces the first.
    Utils::ScreenShoot();
    EXPECT_TRUE(std::filesystem::exists(shot));
    // The shared file utilities still point at this test's temporary folder; purging them keeps
    // that path from later tests.
    CCFileUtils::purgeFileUtils();
}

}  // namespace
