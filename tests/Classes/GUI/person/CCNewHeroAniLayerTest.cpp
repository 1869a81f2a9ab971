// The new-hero reveal: the pop-in on the manual clock, the stars' row, the two kinds, and the
// touch that closes it with every other tip.
#include "CCNewHeroAniLayer.h"
#include "PersonTestSupport.h"

namespace {

using namespace cocos2d;

class CCNewHeroAniLayerTest : public persontest::PersonTest {};

TEST_F(CCNewHeroAniLayerTest, ItPopsInOnTheClockAndTheFirstTouchClosesItWithEveryTip) {
    listen({"ClickGuideBack"});
    // A second tip is put up first, so the test can tell closing every tip from closing the reveal
    // alone.
    RootLayer::getInstance()->BounchTip(tips(), "another tip", 480, 320, false);
    CCNewHeroAniLayer* reveal = CCNewHeroAniLayer::create(1, 2);
    ASSERT_NE(reveal, nullptr);
    EXPECT_EQ(reveal->getParent(), tips());
    // It starts at scale 0, so nothing shows until the clock moves. After the first frame it is
    // partly grown at 0.1 s and at full size by 0.35 s.
    EXPECT_FLOAT_EQ(reveal->getScale(), 0);
    driver.advanceFrames(1);
    driver.advanceSeconds(0.1);
    EXPECT_GT(reveal->getScale(), 0);
    driver.advanceSeconds(0.25);
    EXPECT_FLOAT_EQ(reveal->getScale(), 1.0f);
    EXPECT_NE(widgettest::findLabel(reveal, "LV1/10"), nullptr) << "kind 2 shows the figures";
    EXPECT_NE(widgettest::findLabel(reveal, "Knight"), nullptr);
    ASSERT_FALSE(played().empty());
    EXPECT_NE(played().back().find("ui/have_person.caf"), std::string::npos);

    WzModelCenter::getSingleton()->guideEnabled = true;
    // The tap takes the reveal out of its parent, which could free it. This extra reference keeps
    // the pointer usable for the check on its parent.
    reveal->retain();
    driver.tap(CCPoint(100, 100));
    EXPECT_EQ(reveal->getParent(), nullptr);
    EXPECT_FALSE(tipShowing("another tip"));
    EXPECT_EQ(heard, (std::vector<std::string>{"ClickGuideBack"}));
    reveal->release();
    // The model centre is shared by the whole program, so the guide is switched off again for
    // whatever runs next.
    WzModelCenter::getSingleton()->guideEnabled = false;
}

TEST_F(CCNewHeroAniLayerTest, ANewHeroShowsNoFiguresAndItsStarsAreCentred) {
    CCNewHeroAniLayer* reveal = CCNewHeroAniLayer::create(1, 1);
    ASSERT_NE(reveal, nullptr);
    EXPECT_EQ(widgettest::findLabel(reveal, "LV1/10"), nullptr);
    const float w = reveal->winSize.width;
    // Five stars stand 25 apart, from 50 left of the middle to 50 right of it, with the third on
    // the middle. A single star gets no offset.
    for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(CCNewHeroAniLayer::starX(w / 2, 5, k), w / 2 - 50 + 25 * k);
    EXPECT_FLOAT_EQ(CCNewHeroAniLayer::starX(w / 2, 1, 0), w / 2);
    EXPECT_EQ(CCNewHeroAniLayer::basePower(100, 1005, 61), 100 + 100 + 101);
    // Only one frame has passed, so the reveal is still growing when the tap comes.
    driver.advanceFrames(1);
    driver.tap(CCPoint(10, 10));  // a touch during the pop-in closes it at once
    EXPECT_EQ(tipCount(), 0u);
}

}  // namespace
