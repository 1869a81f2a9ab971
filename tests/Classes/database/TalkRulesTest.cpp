// The rules of the talk tables: stage, boss and guide conversations, portraits, rolling tips.
#include "bossSays_bossSays.h"
#include "GameDataFixture.h"
#include "guideSays_guideSays.h"
#include "sceneSays_sceneSays.h"
#include "Settings.h"
#include "systemTipss_systemTipss.h"

#include <gtest/gtest.h>

namespace {

// Checks which lines the talk tables give for a stage, a moment or a guide, how image names become
// portrait paths, and how rolling tips are drawn. Stages are built by hand because the SQL text
// holds no stage rows, and the returned rows are reduced to their text so that one comparison
// covers both selection and order. Tests that read tables call ship before start. Tip draws take
// their random numbers from a callable, which makes them predictable here.
class TalkRulesTest : public dbtest::GameDataFixture {};

// An after-fight line sits between the two before-fight lines, so a selection has to filter by
// moment and cannot take neighbouring rows. The tips skip id 7, which leaves 12 rows although the
// highest id is 13.
const char* kTalkRows = R"sql(
insert into sceneSays_sceneSays values
  (1, 2, 3, 1, 1, 'before one', 'a.png', 'n.png', 'boot_persong'),
  (2, 2, 3, 2, 2, 'after one', 'a.png', 'n.png', 'b.png'),
  (3, 2, 3, 1, 2, 'before two', 'a.png', 'n.png', 'b.png'),
  (4, 2, 4, 1, 1, 'other stage', 'a.png', 'n.png', 'b.png');
insert into bossSays_bossSays values (1, 2003, 1, 'boss line', 'a.png', 'n.png', 'b.png'), (2, 9999, 1, 'x', '', '', '');
insert into guideSays_guideSays values
  (1, 5, 1, 1, 'g1', 'a.png', '', ''), (2, 5, 1, 2, 'g2', '', '', ''), (3, 5, 2, 1, 'g3', 'a.png', '', ''),
  (4, 5, 2, 2, 'g4', '', '', ''), (5, 5, 2, 1, 'g5', '', '', ''), (6, 6, 1, 1, 'other guide', '', '', '');
insert into systemTipss_systemTipss values (1, 't1'), (2, 't2'), (3, 't3'), (4, 't4'), (5, 't5'), (6, 't6'),
  (8, 't8'), (9, 't9'), (10, 't10'), (11, 't11'), (12, 't12'), (13, 't13');
)sql";

// Sets the fields the talk look-ups are tested with: stage talk goes by type, chapter and stage,
// boss talk by scene id.
scenes_scenes stage(int type, int chapter, int number, int sceneId) {
    scenes_scenes s;
    s.type = type;
    s.chapter = chapter;
    s.stage = number;
    s.scene_id = sceneId;
    return s;
}

// Works for any row type with a content member and keeps the order of the rows.
template <typename Row>
std::vector<std::string> contents(const std::vector<Row>& rows) {
    std::vector<std::string> out;
    for (const Row& r : rows) out.push_back(r.content);
    return out;
}

}  // namespace

TEST_F(TalkRulesTest, ConversationsAreSelectedByStageMomentAndGuide) {
    ship(kTalkRows);
    start();
    // Without an open database the expectations of empty talk below could pass for the wrong
    // reason, so the test stops here.
    ASSERT_TRUE(logged("open database ok!"));
    scenes_scenes normal = stage(scenes_scenes::kNormalType, 2, 3, 2003);
    EXPECT_EQ((std::vector<std::string>{"before one", "before two"}),
              contents(sceneSays_sceneSays::stageTalk(normal, sceneSays_sceneSays::kBeforeFight)));
    EXPECT_EQ((std::vector<std::string>{"after one"}),
              contents(sceneSays_sceneSays::stageTalk(normal, sceneSays_sceneSays::kAfterWonFight)));
    // Elite stages have no stage talk, though rows exist for the same chapter and stage.
    EXPECT_TRUE(sceneSays_sceneSays::stageTalk(stage(scenes_scenes::kEliteType, 2, 3, 2003), 1).empty());
    EXPECT_TRUE(sceneSays_sceneSays::stageTalk(stage(scenes_scenes::kNormalType, 9, 9, 0), 1).empty());

    EXPECT_EQ((std::vector<std::string>{"boss line"}), contents(bossSays_bossSays::bossTalk(normal)));

    std::vector<guideSays_guideSays> guide = guideSays_guideSays::guideTalk(5);
    ASSERT_EQ(5u, guide.size());
    // Groups 1, 1, 2, 2, 2: two conversations of two and three lines.
    EXPECT_EQ(2u, guideSays_guideSays::conversationEnd(guide, 0));
    // The result is the index just past the conversation that begins at the given index, so it is
    // also where the next one starts. Asking at the end of the list returns the end, which lets a
    // loop stop.
    EXPECT_EQ(5u, guideSays_guideSays::conversationEnd(guide, 2));
    EXPECT_EQ(5u, guideSays_guideSays::conversationEnd(guide, 5));
}

TEST_F(TalkRulesTest, PortraitsOfThePlayerTakeTheSex) {
    struct Case {
        const char* image;
        int sex;
        const char* portrait;
        const char* guideListener;
    };
    // Both methods add the sex to boot_persong. They part on other names without an extension:
    // portraitPath leaves "b" as it is, while listenerPath adds the sex and ".png". An empty name
    // gives the bare folder in one and an empty path in the other.
    const Case cases[] = {
        {"boot_persong", 2, "boot/boot_persong2.png", "boot/boot_persong2.png"},
        {"boot_persong", 1, "boot/boot_persong1.png", "boot/boot_persong1.png"},
        {"a.png", 1, "boot/a.png", "boot/a.png"},
        {"b", 1, "boot/b", "boot/b1.png"},
        {"", 1, "boot/", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.portrait, sceneSays_sceneSays::portraitPath(c.image, c.sex)) << c.image;
        EXPECT_EQ(c.guideListener, guideSays_guideSays::listenerPath(c.image, c.sex)) << c.image;
    }
}

TEST_F(TalkRulesTest, RollingTipsDrawFromOneToTheRowCount) {
    ship(kTalkRows);
    start();
    unsigned next = 0;
    std::vector<std::string> tips = systemTipss_systemTipss::drawRollingTips([&next] { return next++; });
    ASSERT_EQ(50u, tips.size());
    // r = 0, 1, 2 ... give tips 1 to 12 in turn; tip 7 has no row and reads empty.
    for (size_t i = 0; i < tips.size(); ++i) {
        // The id is r % 12 + 1, where 12 is the number of rows and not the highest id, so t13 is
        // not drawn.
        int id = static_cast<int>(i % 12) + 1;
        EXPECT_EQ(id == 7 ? "" : "t" + std::to_string(id), tips[i]) << i;
    }
    // This number does not fit a signed 32-bit int. Converted to one before the modulo it would be
    // -294967296, with remainder 0, and give t1.
    std::vector<std::string> large = systemTipss_systemTipss::drawRollingTips([] { return 4000000000u; });
    EXPECT_EQ(std::string("t5"), large.front());  // 4000000000 mod 12 = 4
}

TEST_F(TalkRulesTest, NoTipsWithoutRowsOrWithoutADatabase) {
    ship("");
    start();
    // With no rows there is no count to divide by, so the list is empty instead of holding fifty
    // empty tips.
    EXPECT_TRUE(systemTipss_systemTipss::drawRollingTips([] { return 1u; }).empty());
    // Clearing the settings before the second start sets up the case without a database, which
    // must end in the same empty list.
    wz::Settings::instance().clear();
    start();
    EXPECT_TRUE(systemTipss_systemTipss::drawRollingTips([] { return 1u; }).empty());
}
