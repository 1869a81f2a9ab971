// The demo's built game data, read the way the client reads it: every row a screen looks up
// through another row is there.
#include <gtest/gtest.h>

#include <string>

#include "DataBaseTable.h"
#include "DatabaseHelper.h"
#include "RpResourceManager.h"
#include "Settings.h"
#include "TempDir.h"
#include "platform/CCFileUtils.h"
#include "props_props.h"
#include "userLevels_userLevels.h"

namespace {

const std::string kDemoFolder = std::string(WZ_BINARY_DIR) + "/demo";

// The level-up panel shows the prop a level names; a level that names a prop the data lacks
// would show an empty icon and name.
TEST(DemoGameDataTest, EveryLevelsPropIsAPropOfTheGameData) {
    wztest::TempDir writable;
    wz::Settings& settings = wz::Settings::instance();
    ASSERT_TRUE(settings.loadFile(kDemoFolder + "/demo.ini")) << "the demo's settings hold the data key";
    settings.set("paths.resources", kDemoFolder + "/Resources");
    settings.set("paths.writable", writable.str());
    cocos2d::CCFileUtils::sharedFileUtils()->setSearchPaths({"Wz"});
    cocos2d::CCSingleton<cocos2d::RpResourceManager>::getSingleton()->initialize();
    DatabaseHelper::getSingleton()->reopen();
    ASSERT_TRUE(DatabaseHelper::getSingleton()->isUsable());
    int levels = 0;
    for (int level = 1;; ++level) {
        const userLevels_userLevels row = userLevels_userLevels::findDataById(level);
        if (row.id == kRecordNotFound) break;
        ++levels;
        if (row.props_xml_id == 0) continue;
        EXPECT_NE(props_props::findDataById(row.props_xml_id)._id, kRecordNotFound)
            << "level " << level << " names prop " << row.props_xml_id;
    }
    EXPECT_GE(levels, 13) << "the demo player's level and the next";
    settings.clear();
}

}  // namespace
