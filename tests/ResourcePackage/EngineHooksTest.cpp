/*
 * Checks the naming rules behind the engine hooks: which image file and format a requested name
 * leads to, and how scene and sheet texture names are completed. The rules work on plain strings,
 * and the file lookup is passed in as a function, so no files are needed.
 */
#include "enginehooks.h"

#include <gtest/gtest.h>

#include <set>

using cocos2d::RpImageChoice;

TEST(EngineHooksTest, ImageFormatAndWebpFallback) {
    const std::set<std::string> present = {"main/gold.png", "UI/Big.PNG"};
    auto exists = [&](const std::string& name) { return present.count(name) != 0; };
    struct Case {
        const char* name;
        const char* chosen;
        int format;
    };
    // A PNG name that is not present turns into its WebP twin. The extension is recognised in
    // either case, but only a lower-case ".png" is cut off, so "UI/Small.PNG" gets ".webp"
    // appended instead.
    const Case cases[] = {
        {"main/gold.png", "main/gold.png", cocos2d::kRpImagePng},
        {"main/silver.png", "main/silver.webp", cocos2d::kRpImageWebp},  // missing: its twin, unchecked
        {"a.png/b.png", "a.png/b.webp", cocos2d::kRpImageWebp},          // the last ".png" goes
        {"UI/Big.PNG", "UI/Big.PNG", cocos2d::kRpImagePng},
        {"UI/Small.PNG", "UI/Small.PNG.webp", cocos2d::kRpImageWebp},  // no lower-case ".png"
        {"bg.jpg", "bg.jpg", cocos2d::kRpImageJpg},
        {"bg.JPEG", "bg.JPEG", cocos2d::kRpImageJpg},
        {"scan.tiff", "scan.tiff", cocos2d::kRpImageTiff},
        {"scan.tif", "scan.tif", cocos2d::kRpImageTiff},
        {"x.webp", "x.webp", cocos2d::kRpImageWebp},
        {"tex.pvr.ccz", "tex.pvr.ccz", cocos2d::kRpImageEngineLoader},
        {"tex.pkm", "tex.pkm", cocos2d::kRpImageEngineLoader},
        {"x.png.jpg", "x.webp", cocos2d::kRpImageWebp},  // ".png" is tested first; what follows it goes
        {"noextension", "noextension", cocos2d::kRpImageUnknown},
    };
    for (const Case& c : cases) {
        RpImageChoice choice = cocos2d::rpChooseImage(c.name, exists);
        EXPECT_EQ(c.chosen, choice.name) << c.name;
        EXPECT_EQ(c.format, choice.format) << c.name;
    }
}

TEST(EngineHooksTest, SceneAndPlistTextureNames) {
    EXPECT_EQ("ccb/shop.ccbi", cocos2d::rpSceneFileName("ccb/shop"));
    EXPECT_EQ("ccb/shop.ccbi", cocos2d::rpSceneFileName("ccb/shop.ccbi"));
    // A name that already ends in the extension is left whole, even with the extension doubled.
    EXPECT_EQ("ccb/shop.ccbi.ccbi", cocos2d::rpSceneFileName("ccb/shop.ccbi.ccbi"));
    EXPECT_EQ("", cocos2d::rpSceneFileName(""));

    EXPECT_EQ("bag/sheet.png", cocos2d::rpPlistTextureName("bag/bag.plist", "sheet.png"));
    EXPECT_EQ("sheet.png", cocos2d::rpPlistTextureName("bag.plist", "sheet.png"));
    // Without a texture name, the sheet's own path is used with its extension changed to .png.
    EXPECT_EQ("bag/bag.png", cocos2d::rpPlistTextureName("bag/bag.plist", ""));
}
