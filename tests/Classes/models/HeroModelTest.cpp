// The hero model: its rows from the game data, its numbers from the server record, and
// that record's lifetime across logins and logout.
#include "HeroModel.h"

#include "ClientTestSupport.h"
#include "GameDataFixture.h"
#include "WzModelCenter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using clienttest::framed;
using clienttest::head;

// Each test builds HeroModel objects from the rows below, then changes the login reply behind them
// and checks whether their record and numbers follow, vanish or stay. logIn frames a reply and
// gives it to WzModelCenter, and stored fetches a hero's record from there by robot id. The centre
// is a singleton that outlives the fixture, so it is emptied before and after each test. Models
// made with local numbers or with a record from elsewhere must not depend on that reply.
const char* const kRows = R"sql(
insert into skills_skills (id, name) values (501, 'Fire'), (502, 'Ice');
insert into heros_heros (id, name, skill_id) values (1, 'Knight', 501), (2, 'Plain', 0), (3, 'Lost', 999),
  (4, 'Mage', 502);
)sql";

class HeroModelTest : public dbtest::GameDataFixture {
protected:
    void SetUp() override {
        GameDataFixture::SetUp();
        ship(kRows);
        start();
        WzModelCenter::getSingleton()->DeleteAllData();
    }
    // The stored login goes first, while the game data of the base fixture is still up.
    void TearDown() override {
        WzModelCenter::getSingleton()->DeleteAllData();
        GameDataFixture::TearDown();
    }
    heros_heros row(int id) { return heros_heros::findDataById(id); }
    // Health is ten times the attack and speed a tenth of it in whole numbers, so 120 gives 1200
    // and 12, and a single attack value shows which login a number came from.
    void logIn(const std::vector<std::pair<int, int>>& heroes) {  // (robot id, attack)
        LoginResp login;
        for (auto [id, atk] : heroes) {
            Robot* robot = login.add_robotfs()->mutable_robot();
            robot->set_id(id);
            robot->set_atk(atk);
            robot->set_hp(atk * 10);
            robot->set_spd(atk / 10);
        }
        std::vector<char> body = framed(head(200), login);
        WzModelCenter::getSingleton()->initLoginInfo(&body);
    }
    // at throws for an id the login did not bring, where operator[] would add a null record. Fetch
    // the pointer again after each login, since the reply behind it is replaced.
    RobotF* stored(int id) { return WzModelCenter::getSingleton()->getRobotFMap()->at(id); }
};

TEST_F(HeroModelTest, TheSkillRowIsLookedUpOnceFromTheHeroRow) {
    // Hero 2 has skill id 0 and keeps it with an empty name; hero 3 names skill 999, which has no
    // row, and gets kRecordNotFound.
    struct Case {
        int hero;
        int skillId;
        const char* skillName;
    } cases[] = {{1, 501, "Fire"}, {2, 0, ""}, {3, kRecordNotFound, ""}};
    for (const Case& c : cases) {
        HeroModel model(row(c.hero), nullptr);
        EXPECT_EQ(model.getSkillItem()._id, c.skillId) << c.hero;
        EXPECT_EQ(model.getSkillItem()._name, c.skillName);
        EXPECT_EQ(model.getHeroRecord()._id, c.hero);
    }
    HeroModel model(row(1), nullptr);
    // Hero 4 has skill 502, so a second lookup would turn the name into Ice.
    model.setHeroRecord(row(4));
    EXPECT_EQ(model.getHeroRecord()._name, "Mage");
    EXPECT_EQ(model.getSkillItem()._name, "Fire") << "a new row does not look the skill up again";
}

TEST_F(HeroModelTest, LocalHeroesCarryTheirOwnNumbersAndNoSpeed) {
    struct Case {
        int atk, hp, order;
    } cases[] = {{80, 900, 2}, {0, 0, 0}};
    for (const Case& c : cases) {
        HeroModel model(row(1), c.atk, c.hp, c.order);
        EXPECT_EQ(model.getAtk(), c.atk);
        EXPECT_EQ(model.getHp(), c.hp);
        EXPECT_EQ(model.getSpd(), 0);
        EXPECT_EQ(model.getGuideOrder(), c.order);
        EXPECT_EQ(model.getRobotNet(), nullptr);
    }
}

TEST_F(HeroModelTest, TheServerRecordIsReadAtEveryCall) {
    logIn({{11, 120}});
    HeroModel model(row(1), stored(11));
    EXPECT_EQ(model.getAtk(), 120);
    EXPECT_EQ(model.getHp(), 1200);
    EXPECT_EQ(model.getSpd(), 12);
    EXPECT_EQ(model.getGuideOrder(), 0);
    // The record changes after the model was built, so a model that had copied the attack would
    // still say 120.
    stored(11)->mutable_robot()->set_atk(150);
    EXPECT_EQ(model.getAtk(), 150);
}

TEST_F(HeroModelTest, ANewLoginMovesModelsToTheSameHeroOrLeavesThemWithoutARecord) {
    logIn({{11, 120}, {12, 50}});
    auto knight = std::make_unique<HeroModel>(row(1), stored(11));
    auto other = std::make_unique<HeroModel>(row(2), stored(12));
    HeroModel copy(*knight);

    // Matching by position would give knight the record of hero 13 and an attack of 70; matching
    // by robot id gives 300.
    logIn({{13, 70}, {11, 300}});  // hero 11 now second, hero 12 gone
    EXPECT_EQ(knight->getRobotNet(), stored(11));
    EXPECT_EQ(knight->getAtk(), 300);
    EXPECT_EQ(copy.getAtk(), 300) << "copies follow too";
    EXPECT_EQ(other->getRobotNet(), nullptr);
    EXPECT_EQ(other->getAtk(), 0) << "without a record the model's own numbers count";

    WzModelCenter::getSingleton()->DeleteAllData();
    EXPECT_EQ(knight->getRobotNet(), nullptr);
    EXPECT_EQ(knight->getHp(), 0);
    EXPECT_EQ(copy.getRobotNet(), nullptr);
}

TEST_F(HeroModelTest, RecordsOfOtherRepliesAreTheirOwnersBusiness) {
    logIn({{11, 120}});
    RobotF friendHero;
    friendHero.mutable_robot()->set_id(11);
    friendHero.mutable_robot()->set_atk(77);
    // This record shares robot id 11 with the stored hero but lies outside the reply. If the id
    // alone decided, the next login would move the model and its attack would read 5.
    HeroModel visiting(row(1), &friendHero);
    logIn({{11, 5}});
    EXPECT_EQ(visiting.getRobotNet(), &friendHero);
    EXPECT_EQ(visiting.getAtk(), 77);
    { HeroModel gone(row(1), stored(11)); }
    logIn({{11, 6}});  // a destroyed model is no longer moved
    EXPECT_EQ(visiting.getAtk(), 77);
}

// Hero screens take a hero out of robotFs with the message's own operations.
TEST_F(HeroModelTest, AHeroRemovedFromTheStoredReplyIsGoneForItsModelsThroughLogoutAndANewLogin) {
    logIn({{11, 120}, {12, 50}});
    HeroModel removed(row(1), stored(11));
    HeroModel kept(row(2), stored(12));
    HeroModel copy(removed);
    auto* heroes = WzModelCenter::getSingleton()->getLoginInfo()->mutable_robotfs();
    // RemoveLast can only drop the end, so hero 11 is swapped there first. The swap exchanges
    // pointers, which leaves hero 12 at its address. The removed message is cleared and kept for
    // reuse, so the old pointer alone does not tell that the hero is gone.
    heroes->SwapElements(0, heroes->size() - 1);
    heroes->RemoveLast();

    EXPECT_EQ(removed.getRobotNet(), nullptr);
    EXPECT_EQ(removed.getAtk(), 0) << "without a record the model's own numbers count";
    EXPECT_EQ(copy.getRobotNet(), nullptr);
    ASSERT_NE(kept.getRobotNet(), nullptr);
    EXPECT_EQ(kept.getRobotNet(), &heroes->Get(0)) << "the swap moved hero 12 to the front";
    EXPECT_EQ(kept.getAtk(), 50);

    WzModelCenter::getSingleton()->DeleteAllData();
    EXPECT_EQ(removed.getRobotNet(), nullptr);
    EXPECT_EQ(removed.getAtk(), 0);
    EXPECT_EQ(kept.getRobotNet(), nullptr);
    EXPECT_EQ(kept.getHp(), 0);

    // A model's hold ends with the login it was made in, whoever logs in next.
    logIn({{12, 900}, {11, 800}});
    EXPECT_EQ(removed.getRobotNet(), nullptr);
    EXPECT_EQ(removed.getAtk(), 0);
    EXPECT_EQ(kept.getRobotNet(), nullptr);
    EXPECT_EQ(kept.getAtk(), 0);
    HeroModel fresh(row(1), stored(11));
    EXPECT_EQ(fresh.getAtk(), 800);
}

}  // namespace
