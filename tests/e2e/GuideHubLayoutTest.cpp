// The demo's hub at both window widths, as the guides find it: every control inside the window
// and none over another, so a ring on one button never lies on a second.
#include "GuideRoad.h"

namespace {

using namespace guiderun;

// The demo's hub on the window: every control inside it, none over another.
class HubLayoutTest : public clienttest::DemoPackageTest, public ::testing::WithParamInterface<int> {
protected:
    HubLayoutTest() : DemoPackageTest(window(GetParam())) {}
    void TearDown() override {
        RootLayer::getInstance()->removeLayChild();
        driver.advanceFrames(1);
        DemoPackageTest::TearDown();
    }
};

TEST_P(HubLayoutTest, EveryControlLiesInsideTheWindowAndOverNoOther) {
    ASSERT_TRUE(wz::Settings::instance().loadFile(kDemoFolder + "/demo.ini"));
    ASSERT_NO_FATAL_FAILURE(useDemoResources());
    DatabaseHelper::getSingleton()->reopen();
    ASSERT_NO_FATAL_FAILURE(serveScenario(kScenario));
    MainLayer* main = MainLayer::create();
    ASSERT_NE(main, nullptr);
    RootLayer::getInstance()->pushLayer(main, 5);
    driver.advanceFrames(1);
    std::vector<std::pair<int, CCRect>> controls;
    std::function<void(CCNode*)> walk = [&](CCNode* n) {
        if (dynamic_cast<CCControl*>(n) && shown(n)) controls.push_back({n->getTag(), box(n)});
        if (n->getChildrenCount() == 0) return;
        for (CCObject* c : n->getChildren()->data()) walk(static_cast<CCNode*>(c));
    };
    walk(main->getHub()->getSceneRoot());
    ASSERT_GE(controls.size(), 14u) << "the hub's buttons";
    const CCRect window(0, 0, static_cast<float>(GetParam()), 640);
    for (size_t i = 0; i < controls.size(); ++i) {
        const CCRect& r = controls[i].second;
        EXPECT_TRUE(window.containsPoint(r.origin) && window.containsPoint(CCPoint(r.getMaxX(), r.getMaxY())))
            << "button " << controls[i].first << " from " << r.getMinX() << "," << r.getMinY() << " to "
            << r.getMaxX() << "," << r.getMaxY();
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(r.intersectsRect(controls[j].second))
                << "buttons " << controls[i].first << " and " << controls[j].first << " overlap";
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, HubLayoutTest, ::testing::Values(960, 1136),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "At" + std::to_string(info.param);
                         });

}  // namespace
