// Every hero action against the local game server, played on its real screen with real
// touches, answered by replies that name another record, lack their charge or their gain, or
// leave out one field of a record they carry. A failure shows the tip and changes nothing
// stored: nothing taken, nothing given. An accepted reply stores only the fields it carries.
#include "CarouselSnap.h"
#include "HeroEquipmentLayer.h"
#include "HeroEvolutionLayer.h"
#include "HeroModel.h"
#include "LeaderLayer.h"
#include "PersonLayer.h"
#include "PersonTestSupport.h"
#include "SummonLayer.h"
#include "UpgradeLayer.h"
#include "WzBagDialog.h"
#include "WzConfirmDialog.h"
#include "WzHeroSprite.h"
#include "WzModel.h"
#include "WzSkillCell.h"
#include "WzSkillLayer.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "testing/WidgetDriver.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/reflection.h>
#include <google/protobuf/util/message_differencer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace cocos2d;
using namespace cocos2d::extension;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using wz::gameserver::Reply;

// Prop 71 (Fire 11 -> 12, two stones and 300 gold) in slot 1, prop 72 (Wind 41 -> 42) out.
const char* const kRows = R"sql(
update userLevels_userLevels set robots_max = 9, fightq_max = 3;
update heros_heros set buy_gold = 400;
update heros_heros set item_xml_id = 9004 where id = 4;
insert into heroDecomposes_heroDecomposes (id, hero_star, need_gold, decompose_num) values (3, 3, 100, 2);
insert into items_items (id, name, type, star, race, provide_exp, buy_price, buy_currency, drop_scene_ids, icon) values
  (9004, 'Rogue soul', 1, 3, 1, 0, 0, 1, '', 'soul.png');
insert into props_props (id, name, type, unlock_lv, level, next_id, consume_num, evo_item_id, evo_item_num, evo_need_gold, description, next_desc, img_file, icon_bg) values
  (11, 'Fire', 1, 1, 1, 12, 3, 3001, 2, 300, 'burns', 'burns more', 'fire.png', 'bg_red.png'),
  (12, 'Fire', 1, 1, 2, 0, 4, 0, 0, 0, 'burns most', '', 'fire.png', 'bg_red.png'),
  (41, 'Wind', 1, 1, 1, 42, 2, 3001, 1, 100, 'gusts', 'gusts more', 'storm.png', 'bg_red.png'),
  (42, 'Wind', 1, 1, 2, 0, 2, 0, 0, 0, 'gusts most', '', 'storm.png', 'bg_red.png');
)sql";

// A reply as the row makes it, and what the row expects.
struct Row {
    // Names the row in the trace of a failure.
    std::string what;
    // Changes the full reply before it is served. Null leaves the reply as it is.
    std::function<void(Message&)> edit;
    // True expects the tip for an unreadable reply and an unchanged login. False expects no tip
    // and then runs check, if there is one.
    bool fails;
    // For an accepted reply: checks on the stored login before and after (the reply given).
    std::function<void(const LoginResp& before, const LoginResp& after, const Message& reply)> check;
};

// One action: its module and action, the full reply a friendly server gives, and the player's
// road on the real screens up to the request.
struct Action {
    const char* module;
    const char* action;
    // Builds a new reply for each row, so that one row's edit can't reach the next.
    std::function<std::unique_ptr<Message>()> reply;
    // Has to end with exactly one request for this action, since play() counts the requests.
    std::function<void()> play;
    std::vector<Row> rows;
    // What the player does once the reply has landed (the result dialog's OK).
    std::function<void()> after;
};

// This and the two lookups below return a pointer into the given login, or null when the id is
// absent. The pointer is good only as long as that login lives and its list is unchanged.
const RobotF* heroIn(const LoginResp& l, int id) {
    for (const RobotF& r : l.robotfs())
        if (r.robot().id() == id) return &r;
    return nullptr;
}
const CharBag* stackIn(const LoginResp& l, int id) {
    for (const CharBag& b : l.bagitems())
        if (b.id() == id) return &b;
    return nullptr;
}
const Equip* pieceIn(const LoginResp& l, int id) {
    for (const Equip& e : l.equips())
        if (e.id() == id) return &e;
    return nullptr;
}

// The message of a path of singular message fields below `root` ("robotF.robot").
Message* at(Message& root, const std::vector<std::string>& path) {
    // Steps down one name at a time. With {"robotF", "robot"} it goes from the reply to its robotF
    // and from there to the robot inside, and an empty path gives the root itself. MutableMessage
    // creates a message that is not there yet, so the walk may mark fields as set.
    Message* m = &root;
    for (const std::string& name : path) {
        const FieldDescriptor* f = m->GetDescriptor()->FindFieldByName(name);
        EXPECT_NE(f, nullptr) << name;
        // An unknown name has already failed the test without stopping it, so the walk ends at the
        // last message it reached.
        if (!f) return m;
        m = m->GetReflection()->MutableMessage(m, f);
    }
    return m;
}

// Each field of `record` as stored: the reply's value where the reply carries it, the stored
// one before where it does not.
void expectFieldByField(const Message& before, const Message& after, const Message& reply,
                        const std::vector<std::string>& skip = {}) {
    // All three messages have to be of the same type, because the fields of one descriptor are
    // used to read each of them.
    const auto* d = after.GetDescriptor();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        // Callers skip the id, and a nested record that they compare field by field on its own.
        if (std::find(skip.begin(), skip.end(), f->name()) != skip.end()) continue;
        // A repeated field has no presence of its own, so an empty list counts as not carried and
        // the stored list is expected to stay.
        const bool carried = f->is_repeated() ? reply.GetReflection()->FieldSize(reply, f) > 0
                                              : reply.GetReflection()->HasField(reply, f);
        const Message& source = carried ? reply : before;
        // Turns a field into text so that one comparison serves every kind. Repeated fields and
        // the remaining single ones are read as int32, and protobuf aborts when the type differs,
        // so a record with another type of field needs its own branch here.
        auto value = [&](const Message& m) {
            if (f->is_repeated()) {
                std::string all;
                for (int k = 0; k < m.GetReflection()->FieldSize(m, f); ++k)
                    all += std::to_string(m.GetReflection()->GetRepeatedInt32(m, f, k)) + ",";
                return all;
            }
            if (f->cpp_type() == FieldDescriptor::CPPTYPE_STRING) return m.GetReflection()->GetString(m, f);
            if (f->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
                return m.GetReflection()->GetMessage(m, f).SerializeAsString();
            return std::to_string(m.GetReflection()->GetInt32(m, f));
        };
        EXPECT_EQ(value(after), value(source)) << f->name() << (carried ? " from the reply" : " kept");
    }
}

// Rows that leave out each field of the record at `path` but those in `required`, which make
// the reply a failure. `accepted` checks what the row stores.
std::vector<Row> leaveOutEach(
    const Message& record, const std::vector<std::string>& path, const std::vector<std::string>& required,
    std::function<void(const LoginResp&, const LoginResp&, const Message&)> accepted) {
    // Only the type of the record matters, so callers pass an empty one. It has to be the type of
    // the message that the path leads to, since its fields are cleared there.
    std::vector<Row> rows;
    const auto* d = record.GetDescriptor();
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        const bool needed = std::find(required.begin(), required.end(), f->name()) != required.end();
        // Only the last name of the path goes into the text, as in "without robot.level". With an
        // empty path it is the bare field name, which HeroEquip cuts out again.
        const std::string where = path.empty() ? "" : path.back() + ".";
        // The edit copies the path but keeps only the pointer to the field. That holds because the
        // descriptors of generated messages live as long as the program.
        rows.push_back({"without " + where + f->name(),
                        [path, f](Message& reply) {
                            Message* m = at(reply, path);
                            m->GetReflection()->ClearField(m, f);
                        },
                        needed, needed ? nullptr : accepted});
    }
    return rows;
}

class HeroActionRepliesTest : public persontest::PersonTest {
protected:
    std::string extraRows() const override { return kRows; }
    // The skills screen is installed and the player logged in before a road is played. The chosen
    // hero is reset to 0 so that none is left over from another test.
    void SetUp() override {
        persontest::PersonTest::SetUp();
        installSkillsScreen();
        logIn(player());
        RootLayer::getInstance()->setChooseRole(0);
    }
    // Screens are closed while the base class still has its surroundings up, and only then is the
    // rest torn down.
    void TearDown() override {
        closeEverything();
        persontest::PersonTest::TearDown();
    }
    // The two seconds let timed work of the closed screens run out, so that it doesn't land in the
    // next row.
    void closeEverything() {
        RootLayer::getInstance()->dismissAllDialog();
        RootLayer::getInstance()->removeTip();
        driver.advanceSeconds(2);
    }

    // Hero 11 (row 1, level 10 of 10, the leader) and 12 in the lineup of three, 13 (row 4)
    // free; two stacks of stones (ids 2 and 9), one gem, two feathers; pieces 501 (on 11),
    // 502 (free clothes), 504 (on 12); props 71 in slot 1 and 72 out.
    static LoginResp player() {
        // Returns a new login on each call. Rows start from it, and the reply builders copy their
        // records from it, so a full reply agrees with what is stored.
        LoginResp l = demoLogin();
        Characters* c = l.mutable_characters();
        // The charges in the tests are counted from these 10000.
        c->set_gold(10000);
        Robot* leader = l.mutable_robotfs(0)->mutable_robot();
        leader->set_level(10);
        leader->set_isleader(1);
        leader->set_fightable(1);
        l.mutable_robotfs(1)->mutable_robot()->set_fightable(1);
        l.add_fightqarr(11);
        l.add_fightqarr(12);
        l.add_formationarr(11);
        l.add_formationarr(12);
        RobotF* free = l.add_robotfs();
        free->mutable_robot()->set_id(13);
        free->mutable_robot()->set_robotid(4);
        free->mutable_robot()->set_level(2);
        free->set_fightpower(50);
        // The second stack of stones lets a test tell whether a stack is found by its id or just
        // by its item.
        for (const auto& [id, item, count] : {std::tuple{4, 3003, 2}, std::tuple{9, 3001, 50}}) {
            CharBag* b = l.add_bagitems();
            b->set_id(id);
            b->set_category(2);
            b->set_itemid(item);
            b->set_count(count);
            b->set_status(0);
        }
        // Position 0 means the prop is in no slot.
        for (const auto& [id, xml, position] : {std::tuple{71, 11, 1}, std::tuple{72, 41, 0}}) {
            CharPropsStatus* p = l.add_props();
            p->mutable_prop()->set_id(id);
            p->mutable_prop()->set_propxmlid(xml);
            p->set_position(position);
        }
        return l;
    }

    // The roster as the hub opens it, centred on hero `id`.
    PersonLayer* roster(int id) {
        // The roster reads the chosen hero when it is created, so the choice comes first.
        RootLayer::getInstance()->setChooseRole(id);
        PersonLayer* screen = PersonLayer::create();
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        RootLayer::getInstance()->addDialog(screen, true, true, 2, true);
        driver.advanceSeconds(1);
        // Checks that the wanted hero really is the selected one, as the roster's buttons act on
        // the selected hero and a wrong start would make the road test another one.
        EXPECT_EQ(selectedRobot(screen), id);
        return screen;
    }
    static int selectedRobot(PersonLayer* screen) {
        HeroModel* hero = screen->selectedHero();
        return hero && hero->getRobotNet() ? hero->getRobotNet()->robot().id() : 0;
    }
    template <typename T>
    T* screenOf() {
        // Gives the first T in stack order, or null when no open dialog holds one.
        for (CCNode* node : RootLayer::getInstance()->getDialogStack())
            if (T* s = clienttest::findNode<T>(node)) return s;
        return nullptr;
    }
    WzBagDialog* popup() { return clienttest::findNode<WzBagDialog>(tips()); }
    // Presses the use button of the material popup. It asserts, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE, otherwise their road would go on without the material.
    void usePopup() {
        WzBagDialog* p = popup();
        ASSERT_NE(p, nullptr);
        CCNode* panel = p->getRootNode()->getChildByTag(WzBagDialog::kMaterialPanel);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(tap(dynamic_cast<CCControl*>(panel->getChildByTag(WzBagDialog::kUseTag))));
        driver.advanceSeconds(0.5);
    }

    // The roads of the player, one per action.
    void feedHero() {
        // Hero 11 is the one the reply is about. Tapping the child with tag 1 on the upgrade
        // screen is what sends the request.
        PersonLayer* r = roster(11);
        ASSERT_TRUE(tap(r->upgradeButton));
        auto* screen = screenOf<UpgradeLayer>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(tap(dynamic_cast<CCControl*>(screen->getChildByTag(1))));
    }
    void evolveHero() {
        PersonLayer* r = roster(11);
        ASSERT_TRUE(tap(r->evolutionButton));
        auto* screen = screenOf<HeroEvolutionLayer>();
        ASSERT_NE(screen, nullptr);
        // Each slot has to be filled through its popup before the evolve button is pressed. The
        // slots carry the tags 1 to slotCount().
        for (int k = 1; k <= screen->slotCount(); ++k) {
            ASSERT_TRUE(tap(dynamic_cast<CCControl*>(screen->getChildByTag(k))));
            ASSERT_NO_FATAL_FAILURE(usePopup());
        }
        ASSERT_TRUE(tap(screen->getEvolveButton()));
    }
    void dressHero() {
        PersonLayer* r = roster(11);
        ASSERT_TRUE(tap(r->equipmentButton));
        auto* screen = screenOf<HeroEquipmentLayer>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(tap(dynamic_cast<CCControl*>(screen->getChildByTag(2))));  // clothes
        CCTableView* table = screen->getListTable();
        ASSERT_NE(table, nullptr);
        CCTableViewCell* cell = table->cellAtIndex(0);
        ASSERT_NE(cell, nullptr);
        // The cell's position is relative to the scrolling container, so the point inside the cell
        // is converted from there to the screen. A tap selects the piece, and the panel's button
        // then sends it.
        driver.tap(table->getContainer()->convertToWorldSpace(cell->getPosition() + CCPoint(50, 55)));
        ASSERT_TRUE(tap(
            dynamic_cast<CCControl*>(screen->getPanelFrame()->getChildByTag(HeroEquipmentLayer::kEquipTag))));
    }
    void decomposeHero() {
        // Hero 13 is neither the leader nor in the lineup. Either of those would bring a tip
        // instead of the confirm dialog.
        PersonLayer* r = roster(13);
        ASSERT_TRUE(tap(r->decomposeButton));
        ASSERT_TRUE(tap(okOf(tips())));
    }
    // One button does both: it sends joinArmy for a free hero and quitArmy for one in the lineup,
    // so the id decides the action.
    void lineupTap(int id) {
        PersonLayer* r = roster(id);
        ASSERT_TRUE(tap(r->joinButton));
    }
    void chooseLeader() {
        PersonLayer* r = roster(11);
        ASSERT_TRUE(tap(r->leaderButton));
        LeaderLayer* leader = screenOf<LeaderLayer>();
        ASSERT_NE(leader, nullptr);
        driver.advanceSeconds(1);
        // The cells before the heroes are empty, so one past them is the second hero of the list,
        // the 12 that the reply names. The second of waiting lets the carousel come to rest, as
        // select sends the hero that is lit.
        ASSERT_TRUE(headless::tapTableCell(driver, leader->heroTable, CarouselSnap::endCells(960) + 1));
        driver.advanceSeconds(1);
        ASSERT_TRUE(tap(leader->selectButton));
    }
    SummonLayer* summon() {
        // The offer is made by hand, so opening the screen needs no request and play() counts only
        // the action itself.
        PreviousRefreshResp offer;
        offer.set_times(2);
        offer.set_maxtimes(5);
        offer.set_totalcd(0);
        offer.set_nextstar4(-1);
        offer.add_robotxmlids(2);
        offer.add_robotxmlids(4);
        SummonLayer* screen = SummonLayer::create(offer);
        if (screen) RootLayer::getInstance()->addDialog(screen, true, true, 2, true);
        driver.advanceSeconds(0.5);
        return screen;
    }
    void summonWithGold() {
        SummonLayer* screen = summon();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(tap(screen->goldButton));
    }
    void buyHero() {
        SummonLayer* screen = summon();
        ASSERT_NE(screen, nullptr);
        // The first figure is the offered kind 2, the same kind that the full reply of LabProduce
        // brings. The tap opens the details, where the buy button is.
        driver.tap(screen->background->convertToWorldSpace(screen->heroFigures[0]->getPosition()));
        ASSERT_NE(screen->detailRoot, nullptr);
        ASSERT_TRUE(tap(dynamic_cast<CCControl*>(screen->detailRoot->getChildByTag(SummonLayer::kBuyTag))));
        driver.advanceSeconds(0.5);
        auto* dialog = clienttest::findNode<WzConfirmDialog>(tips());
        ASSERT_NE(dialog, nullptr);
        // The dialog's OK stands right of its cancel.
        CCControl* ok = nullptr;
        // Keeps the control furthest to the right in screen coordinates, which can be compared
        // even when the buttons have different parents.
        collectControls(dialog, [&](CCControl* c) {
            if (!ok || c->convertToWorldSpace(CCPointZero).x > ok->convertToWorldSpace(CCPointZero).x) ok = c;
        });
        ASSERT_TRUE(tap(ok));
    }
    // Visits the node itself before its children. The count is tested first, because a cocos2d-x
    // node without children may have no child array.
    static void collectControls(CCNode* node, const std::function<void(CCControl*)>& found) {
        if (!node) return;
        if (auto* c = dynamic_cast<CCControl*>(node)) found(c);
        if (node->getChildrenCount() == 0) return;
        for (CCObject* child : node->getChildren()->data())
            collectControls(static_cast<CCNode*>(child), found);
    }
    WzSkillLayer* skills() {
        WzSkillLayer* screen = WzSkillLayer::create();
        if (screen) RootLayer::getInstance()->addDialog(screen, true, true, 0, true);
        driver.advanceSeconds(0.5);
        return screen;
    }
    static CCControl* cardButton(WzSkillLayer* screen, int card, int tag) {
        // Gives null when the card isn't there or isn't a skill cell, or when its node with this
        // tag is no control.
        auto* c = dynamic_cast<WzSkillCell*>(screen->propTable->cellAtIndex(card));
        return c ? dynamic_cast<CCControl*>(c->node(tag)) : nullptr;
    }
    void upgradeProp() {
        WzSkillLayer* screen = skills();
        ASSERT_NE(screen, nullptr);
        // The material goes in first, and the upgrade button sends the request after that. Card 0
        // is prop 71, the one in slot 1.
        ASSERT_TRUE(tap(cardButton(screen, 0, WzSkillCell::kMaterialButton)));
        ASSERT_NO_FATAL_FAILURE(usePopup());
        ASSERT_TRUE(tap(cardButton(screen, 0, WzSkillCell::kUpgradeButton)));
    }
    void saveProps() {
        WzSkillLayer* screen = skills();
        ASSERT_NE(screen, nullptr);
        // Putting the prop in a slot only changes the arrangement on the screen. The request goes
        // out with the save button.
        ASSERT_TRUE(tap(cardButton(screen, 1, WzSkillCell::kBattleButton)));  // 72 into slot 2
        ASSERT_TRUE(tap(dynamic_cast<CCControl*>(screen->sceneRoot->getChildByTag(WzSkillLayer::kSaveTag))));
    }

    // Plays the action's road with the row's reply and checks the row.
    void play(const Action& a, const Row& row) {
        SCOPED_TRACE(std::string(a.module) + "/" + a.action + ": " + row.what);
        // Screens of the row before are closed ahead of the new login, so that none of them is
        // left open over records that are about to be replaced.
        closeEverything();
        logIn(player());
        std::unique_ptr<Message> reply = a.reply();
        if (row.edit) row.edit(*reply);
        // The answer is set before the road is played, since the request may reach the server as
        // soon as the last button is pressed.
        server.on(a.module, a.action, Reply::ok(*reply));
        // Two counts are needed: the total tells when a request has arrived, the count for this
        // action that it was the right one.
        const std::size_t sent = requestsFor(a.module, a.action);
        const std::size_t total = server.requestCount();
        // A full copy and not a reference, because the reply changes the stored login in place.
        const LoginResp before = *login();
        const int tipsBefore = tipCount(WzModel::kUnreadableReplyTip);
        ASSERT_NO_FATAL_FAILURE(a.play());
        ASSERT_TRUE(server.waitForRequests(total + 1));
        ASSERT_EQ(requestsFor(a.module, a.action), sent + 1) << "the road sends the action";
        deliver();
        // Read before the clock runs on, while the tip of this reply is still on the screen.
        // Comparing with the earlier count keeps older tips out.
        const bool tipped = tipCount(WzModel::kUnreadableReplyTip) > tipsBefore;
        driver.advanceSeconds(1.5);  // a prop upgrade lands a second after its reply
        // Comes before the checks, as the gain of a decomposition is stored only when its result
        // dialog is closed.
        if (a.after) ASSERT_NO_FATAL_FAILURE(a.after());
        if (row.fails) {
            EXPECT_TRUE(tipped) << "the tip";
            // The whole login is compared, so a charge taken without its gain, or a gain given
            // without its charge, shows up as well.
            EXPECT_EQ(differences(before, *login()), "") << "nothing stored, taken or given";
        } else {
            EXPECT_FALSE(tipped) << "no tip";
            if (row.check) row.check(before, *login(), *reply);
        }
        // Each waiting overlay that was shown has to be taken down again, also after a failure.
        // One left over would block the player.
        EXPECT_EQ(WzLoading::getCount(), 0);
    }
    // What differs between two stored logins, a field left unset and one set to its default
    // being the same.
    static std::string differences(const LoginResp& a, const LoginResp& b) {
        // The report is the result and the return value of Compare isn't needed: the text stays
        // empty when nothing differs. The string has to be set before Compare runs, and a failure
        // then prints the fields that changed.
        google::protobuf::util::MessageDifferencer d;
        d.set_message_field_comparison(google::protobuf::util::MessageDifferencer::EQUIVALENT);
        std::string report;
        d.ReportDifferencesToString(&report);
        d.Compare(a, b);
        return report;
    }
    int tipCount(const std::string& text) { return countLabels(RootLayer::getInstance(), text); }
    void playAll(const Action& a) {
        for (const Row& row : a.rows) play(a, row);
    }
};

// A cast without a check: T has to be the type that the action's reply builder makes. The rows see
// only the general Message, so each of them names its own type.
template <typename T>
T& as(Message& m) {
    return static_cast<T&>(m);
}
template <typename T>
const T& as(const Message& m) {
    return static_cast<const T&>(m);
}

TEST_F(HeroActionRepliesTest, HeroUpgrade) {
    Action a{"hero",
             "upgrade",
             [] {
                 // Starts from the stored hero 11 and changes a few values, so that the checks can
                 // tell the reply's numbers from the stored ones.
                 auto reply = std::make_unique<UpgradeResp>();
                 reply->set_result(0);
                 reply->set_cost(100);
                 RobotF* f = reply->mutable_robotf();
                 f->CopyFrom(player().robotfs(0));
                 f->mutable_robot()->set_exp(90);
                 f->mutable_robot()->set_atk(111);
                 f->set_fightpower(333);
                 return reply;
             },
             [this] { feedHero(); },
             {}};
    const auto fed = [](const LoginResp& before, const LoginResp& after, const Message& m) {
        const auto& reply = as<UpgradeResp>(m);
        // The robot inside is skipped here and compared field by field on the next line. Compared
        // as one block it would fail as soon as the reply left out a single field of it.
        expectFieldByField(*heroIn(before, 11), *heroIn(after, 11), reply.robotf(), {"robot"});
        expectFieldByField(heroIn(before, 11)->robot(), heroIn(after, 11)->robot(), reply.robotf().robot(),
                           {"id"});
        // With the cost of 100 the gold goes from 10000 to 9900.
        EXPECT_EQ(after.characters().gold(), before.characters().gold() - reply.cost());
        EXPECT_EQ(stackIn(after, 1)->count(), 1) << "one potion fed";
    };
    a.rows = {
        {"the full reply", nullptr, false, fed},
        {"without robotF", [](Message& m) { as<UpgradeResp>(m).clear_robotf(); }, true, nullptr},
        {"about stored hero 12",
         [](Message& m) { as<UpgradeResp>(m).mutable_robotf()->mutable_robot()->set_id(12); }, true, nullptr},
        {"about hero 99, not stored",
         [](Message& m) { as<UpgradeResp>(m).mutable_robotf()->mutable_robot()->set_id(99); }, true, nullptr},
        {"of another kind",
         [](Message& m) { as<UpgradeResp>(m).mutable_robotf()->mutable_robot()->set_robotid(2); }, true,
         nullptr},
        {"without cost", [](Message& m) { as<UpgradeResp>(m).clear_cost(); }, true, nullptr},
    };
    // Only the id is required. A reply without robotId is accepted and the stored kind stays,
    // while one that names another kind is refused above.
    for (Row& r : leaveOutEach(Robot(), {"robotF", "robot"}, {"id"}, fed)) a.rows.push_back(r);
    for (Row& r : leaveOutEach(RobotF(), {"robotF"}, {"robot"}, fed)) a.rows.push_back(r);
    playAll(a);
}

TEST_F(HeroActionRepliesTest, HeroEvolve) {
    Action a{"hero",
             "evolve",
             [] {
                 // The consumed items carry the count that is left in each stack, not the number
                 // taken.
                 auto reply = std::make_unique<EvolveResp>();
                 reply->set_result(0);
                 reply->set_cost(500);
                 RobotF* f = reply->mutable_robotf();
                 f->CopyFrom(player().robotfs(0));
                 f->mutable_robot()->set_robotid(2);
                 f->mutable_robot()->set_atk(150);
                 f->set_fightpower(444);
                 for (const auto& [id, item, count] :
                      {std::tuple{2, 3001, 0}, std::tuple{3, 3002, 0}, std::tuple{4, 3003, 0}}) {
                     CharBag* b = reply->add_consumeditems();
                     b->set_id(id);
                     b->set_category(2);
                     b->set_itemid(item);
                     b->set_count(count);
                 }
                 return reply;
             },
             [this] { evolveHero(); },
             {}};
    const auto evolved = [](const LoginResp& before, const LoginResp& after, const Message& m) {
        const auto& reply = as<EvolveResp>(m);
        expectFieldByField(heroIn(before, 11)->robot(), heroIn(after, 11)->robot(), reply.robotf().robot(),
                           {"id"});
        EXPECT_EQ(after.characters().gold(), before.characters().gold() - 500);
        // A stack left with 0 has to be gone from the bag and not stay with a count of 0. Any
        // other count is stored as given, and -1 stands for a missing stack in the comparison.
        for (const CharBag& used : reply.consumeditems()) {
            const CharBag* stack = stackIn(after, used.id());
            if (used.count() == 0)
                EXPECT_EQ(stack, nullptr) << "stack " << used.id() << " used up";
            else
                EXPECT_EQ(stack ? stack->count() : -1, used.count()) << "stack " << used.id();
        }
        // Stacks 2 and 9 hold the same stones. Had the client gone by the item, it could have
        // taken them from stack 9.
        EXPECT_EQ(stackIn(after, 9)->count(), 50) << "the other stack of stones is not the one named";
    };
    a.rows = {
        {"the full reply", nullptr, false, evolved},
        {"the second stack of stones named by its id",
         [](Message& m) {
             // 47 of the 50 stones are left in stack 9. The row passes only if the client uses the
             // id in the reply and leaves stack 2 alone.
             CharBag* b = as<EvolveResp>(m).mutable_consumeditems(0);
             b->set_id(9);
             b->set_count(47);
         },
         false,
         [](const LoginResp& before, const LoginResp& after, const Message&) {
             EXPECT_EQ(stackIn(after, 9)->count(), 47);
             EXPECT_EQ(stackIn(after, 2)->count(), stackIn(before, 2)->count()) << "the first stack stays";
         }},
        {"without robotF", [](Message& m) { as<EvolveResp>(m).clear_robotf(); }, true, nullptr},
        {"about stored hero 12",
         [](Message& m) { as<EvolveResp>(m).mutable_robotf()->mutable_robot()->set_id(12); }, true, nullptr},
        {"about hero 99", [](Message& m) { as<EvolveResp>(m).mutable_robotf()->mutable_robot()->set_id(99); },
         true, nullptr},
        {"into a form that is not the next one",
         [](Message& m) { as<EvolveResp>(m).mutable_robotf()->mutable_robot()->set_robotid(3); }, true,
         nullptr},
        {"without cost", [](Message& m) { as<EvolveResp>(m).clear_cost(); }, true, nullptr},
        {"without consumedItems", [](Message& m) { as<EvolveResp>(m).clear_consumeditems(); }, true, nullptr},
        {"a used stack that is not stored",
         [](Message& m) { as<EvolveResp>(m).mutable_consumeditems(0)->set_id(77); }, true, nullptr},
        {"a used stack named with another item",
         [](Message& m) { as<EvolveResp>(m).mutable_consumeditems(0)->set_itemid(3003); }, true, nullptr},
        {"a used stack of an item outside the recipe",
         [](Message& m) {
             // Both the id and the item are changed, so that the entry agrees with a stored stack
             // and can be refused only because the recipe doesn't use it.
             CharBag* b = as<EvolveResp>(m).mutable_consumeditems(0);
             b->set_id(1);
             b->set_itemid(20002);
         },
         true, nullptr},
        {"a used stack left with more than it had: the server's count",
         [](Message& m) { as<EvolveResp>(m).mutable_consumeditems(0)->set_count(10); }, false,
         [](const LoginResp&, const LoginResp& after, const Message&) {
             EXPECT_EQ(stackIn(after, 2)->count(), 10);
         }},
        {"a used stack without its count",
         [](Message& m) { as<EvolveResp>(m).mutable_consumeditems(0)->clear_count(); }, true, nullptr},
    };
    // Unlike in HeroUpgrade, robotId is required here, since the new form is what the reply is
    // about.
    for (Row& r : leaveOutEach(Robot(), {"robotF", "robot"}, {"id", "robotId"}, evolved)) a.rows.push_back(r);
    playAll(a);
}

TEST_F(HeroActionRepliesTest, HeroEquip) {
    Action a{"hero",
             "equip",
             [] {
                 // The reply carries both sides of the change: the hero with its list of pieces,
                 // and the piece with its new wearer and slot. The second piece of the login is
                 // 502, the clothes that the road puts on.
                 auto reply = std::make_unique<EquipResp>();
                 reply->set_result(0);
                 RobotF* f = reply->mutable_robot();
                 f->CopyFrom(player().robotfs(0));
                 f->mutable_robot()->set_hpbyequips(60);
                 f->add_equips(501);
                 f->add_equips(502);
                 f->set_fightpower(320);
                 Equip* e = reply->add_equip();
                 e->CopyFrom(player().equips(1));
                 e->set_robotid(11);
                 e->set_slot(2);
                 return reply;
             },
             [this] { dressHero(); },
             {}};
    // Accepted rows name only stored pieces, so the lookups can be dereferenced without a null
    // check.
    const auto dressed = [](const LoginResp& before, const LoginResp& after, const Message& m) {
        const auto& reply = as<EquipResp>(m);
        expectFieldByField(heroIn(before, 11)->robot(), heroIn(after, 11)->robot(), reply.robot().robot(),
                           {"id"});
        for (const Equip& e : reply.equip())
            expectFieldByField(*pieceIn(before, e.id()), *pieceIn(after, e.id()), e);
        EXPECT_EQ(pieceIn(after, 504)->robotid(), 12) << "another hero's piece is untouched";
    };
    a.rows = {
        {"the full reply", nullptr, false, dressed},
        {"without robot", [](Message& m) { as<EquipResp>(m).clear_robot(); }, true, nullptr},
        {"about stored hero 12",
         [](Message& m) { as<EquipResp>(m).mutable_robot()->mutable_robot()->set_id(12); }, true, nullptr},
        {"about hero 99", [](Message& m) { as<EquipResp>(m).mutable_robot()->mutable_robot()->set_id(99); },
         true, nullptr},
        {"of another kind",
         [](Message& m) { as<EquipResp>(m).mutable_robot()->mutable_robot()->set_robotid(2); }, true,
         nullptr},
        {"without equip", [](Message& m) { as<EquipResp>(m).clear_equip(); }, true, nullptr},
        {"the piece sent given to hero 12",
         [](Message& m) { as<EquipResp>(m).mutable_equip(0)->set_robotid(12); }, true, nullptr},
        {"hero 12's piece given to hero 11 as another kind",
         [](Message& m) {
             // Adds a second piece and leaves the first one right. The whole reply has to be
             // refused, so the good piece must not be stored either.
             Equip* e = as<EquipResp>(m).add_equip();
             e->set_id(504);
             e->set_robotid(11);
             e->set_equipid(1001);
         },
         true, nullptr},
        {"a piece that is not stored", [](Message& m) { as<EquipResp>(m).mutable_equip(0)->set_id(599); },
         true, nullptr},
        {"the piece sent as another kind",
         [](Message& m) { as<EquipResp>(m).mutable_equip(0)->set_equipid(1001); }, true, nullptr},
    };
    for (Row& r : leaveOutEach(Robot(), {"robot", "robot"}, {"id"}, dressed)) a.rows.push_back(r);
    // The edit made by leaveOutEach would clear the field on the reply itself, because its path
    // can't lead into a repeated field. Only the names are taken from these rows, and the loop
    // gives each its own edit, outcome and check.
    for (Row& r : leaveOutEach(Equip(), {}, {}, nullptr)) {
        // "without slot" becomes "slot". Cutting by the length of the prefix ties this line to the
        // text that leaveOutEach writes.
        const std::string field = r.what.substr(std::string("without ").size());
        if (field == "id" || field == "robotId") {
            r.fails = true;  // which piece, and who wears it, is what the reply is about
            r.check = nullptr;
        } else {
            r.check = dressed;
        }
        r.what = "equip[0] " + r.what;
        // The field name is copied into the edit, because the local string is gone by the time the
        // row is played.
        r.edit = [field](Message& m) {
            Equip* e = as<EquipResp>(m).mutable_equip(0);
            e->GetReflection()->ClearField(e, e->GetDescriptor()->FindFieldByName(field));
        };
        a.rows.push_back(r);
    }
    playAll(a);
}

TEST_F(HeroActionRepliesTest, HeroDecompose) {
    Action a{"hero",
             "decompose",
             [] {
                 // Item 9004 is the fragment of kind 4, which is hero 13's kind, and 100 gold for
                 // 2 fragments matches the row that kRows adds for three stars.
                 auto reply = std::make_unique<HeroDecomposeResp>();
                 reply->set_cost(100);
                 CharBag* b = reply->mutable_bagitem();
                 b->set_id(20);
                 b->set_category(1);
                 b->set_itemid(9004);
                 b->set_count(2);
                 return reply;
             },
             [this] { decomposeHero(); },
             {},
             [this] {
                 // The result dialog's OK puts the fragments in the bag; a failure opens none.
                 if (CCControl* ok = okOf(tips())) ASSERT_TRUE(tap(ok));
                 driver.advanceSeconds(0.5);
             }};
    const auto decomposed = [](const LoginResp& before, const LoginResp& after, const Message& m) {
        const auto& reply = as<HeroDecomposeResp>(m);
        EXPECT_EQ(heroIn(after, 13), nullptr);
        EXPECT_EQ(after.characters().gold(), before.characters().gold() - reply.cost());
        // Adds up all stacks of the item instead of looking for stack 20, since a reply without
        // the stack's id is accepted too.
        int souls = 0;
        for (const CharBag& b : after.bagitems())
            if (b.itemid() == 9004) souls += b.count();
        EXPECT_EQ(souls, reply.bagitem().count());
    };
    a.rows = {
        {"the full reply", nullptr, false, decomposed},
        {"without cost", [](Message& m) { as<HeroDecomposeResp>(m).clear_cost(); }, true, nullptr},
        {"without bagItem", [](Message& m) { as<HeroDecomposeResp>(m).clear_bagitem(); }, true, nullptr},
        {"another hero's fragments",
         [](Message& m) { as<HeroDecomposeResp>(m).mutable_bagitem()->set_itemid(3001); }, true, nullptr},
        {"fragments without their count",
         [](Message& m) { as<HeroDecomposeResp>(m).mutable_bagitem()->clear_count(); }, true, nullptr},
    };
    // The item and its count say what was gained, so they are required. The other fields of the
    // stack may be missing.
    for (Row& r : leaveOutEach(CharBag(), {"bagItem"}, {"itemId", "count"}, decomposed)) a.rows.push_back(r);
    playAll(a);
}

TEST_F(HeroActionRepliesTest, HeroJoinAndQuitArmy) {
    struct Lineup {
        const char* action;
        int hero;
        std::vector<int> formation;
    };
    // Hero 13 joins 11 and 12 and makes the lineup three, and hero 12 leaves it with 11 alone.
    // Each case plays the whole table of rows.
    for (const Lineup& l : {Lineup{"joinArmy", 13, {11, 12, 13}}, Lineup{"quitArmy", 12, {11}}}) {
        const bool join = std::string(l.action) == "joinArmy";
        Action a{"hero",
                 l.action,
                 [l] {
                     // The lineup is captured by value, so the builder has its own copy of the
                     // formation.
                     auto reply = std::make_unique<JoinArmyResp>();
                     reply->set_result(0);
                     reply->set_effectedrobotid(l.hero);
                     for (int id : l.formation) reply->add_formationarr(id);
                     return reply;
                 },
                 [this, l] { lineupTap(l.hero); },
                 {}};
        const auto moved = [l, join](const LoginResp&, const LoginResp& after, const Message& m) {
            EXPECT_EQ(heroIn(after, l.hero)->robot().fightable(), join ? 1 : 0);
            const auto& reply = as<JoinArmyResp>(m);
            // An empty repeated field looks the same as one never sent. The test takes it as an
            // empty formation, unlike expectFieldByField, where an empty list means the stored one
            // stays.
            EXPECT_EQ(after.formationarr_size(), reply.formationarr_size())
                << "the reply's formation, even empty";
        };
        // Hero 11 is stored, but it is not the hero whose button was pressed, so an id that is
        // known is not enough.
        a.rows = {
            {"the full reply", nullptr, false, moved},
            {"an empty formation", [](Message& m) { as<JoinArmyResp>(m).clear_formationarr(); }, false,
             moved},
            {"about stored hero 11", [](Message& m) { as<JoinArmyResp>(m).set_effectedrobotid(11); }, true,
             nullptr},
            {"about hero 99", [](Message& m) { as<JoinArmyResp>(m).set_effectedrobotid(99); }, true, nullptr},
            {"without effectedRobotId", [](Message& m) { as<JoinArmyResp>(m).clear_effectedrobotid(); }, true,
             nullptr},
        };
        playAll(a);
    }
}

TEST_F(HeroActionRepliesTest, HeroLeader) {
    Action a{"hero",
             "leader",
             [] {
                 // The new leader is hero 12 of kind 2, the one that chooseLeader() lights.
                 auto reply = std::make_unique<HeroLeaderResp>();
                 reply->set_result(0);
                 reply->set_oldleaderid(11);
                 reply->set_newleaderid(12);
                 reply->set_newleaderxmlid(2);
                 return reply;
             },
             [this] { chooseLeader(); },
             {}};
    // Hero 11 has to lose the mark even when the reply doesn't name the old leader, otherwise
    // there would be two.
    const auto led = [](const LoginResp&, const LoginResp& after, const Message&) {
        EXPECT_EQ(heroIn(after, 12)->robot().isleader(), 1);
        EXPECT_EQ(heroIn(after, 11)->robot().isleader(), 0);
    };
    a.rows = {
        {"the full reply", nullptr, false, led},
        {"without oldLeaderId", [](Message& m) { as<HeroLeaderResp>(m).clear_oldleaderid(); }, false, led},
        {"without newLeaderXmlId", [](Message& m) { as<HeroLeaderResp>(m).clear_newleaderxmlid(); }, false,
         led},
        {"naming stored hero 13", [](Message& m) { as<HeroLeaderResp>(m).set_newleaderid(13); }, true,
         nullptr},
        {"naming hero 99", [](Message& m) { as<HeroLeaderResp>(m).set_newleaderid(99); }, true, nullptr},
        {"without newLeaderId", [](Message& m) { as<HeroLeaderResp>(m).clear_newleaderid(); }, true, nullptr},
        {"naming another kind", [](Message& m) { as<HeroLeaderResp>(m).set_newleaderxmlid(3); }, true,
         nullptr},
    };
    playAll(a);
}

TEST_F(HeroActionRepliesTest, LabRefreshHero) {
    Action a{"lab",
             "refreshHero",
             [] {
                 // These are the kinds of heroes now on offer. Nothing is added to the player's
                 // own heroes until one is bought.
                 auto reply = std::make_unique<RefreshHeroResp>();
                 reply->set_result(0);
                 for (int id : {1, 2, 3, 4}) reply->add_robotxmlids(id);
                 reply->set_times(1);
                 reply->set_maxtimes(5);
                 reply->set_totalcd(600);
                 reply->set_nextstar4(2);
                 return reply;
             },
             [this] { summonWithGold(); },
             {}};
    // The reply names no charge, so the amount is the screen's own price. The number of heroes has
    // to stay the same.
    const auto charged = [](const LoginResp& before, const LoginResp& after, const Message&) {
        EXPECT_EQ(after.characters().gold(), before.characters().gold() - SummonLayer::kGoldPrice);
        EXPECT_EQ(after.robotfs_size(), before.robotfs_size());
    };
    a.rows = {
        {"the full reply", nullptr, false, charged},
        {"without robotXmlIds", [](Message& m) { as<RefreshHeroResp>(m).clear_robotxmlids(); }, true,
         nullptr},
        {"a hero that is not in the game data",
         [](Message& m) { as<RefreshHeroResp>(m).set_robotxmlids(1, 999); }, true, nullptr},
    };
    for (Row& r : leaveOutEach(RefreshHeroResp(), {}, {"robotXmlIds"}, charged)) a.rows.push_back(r);
    playAll(a);
}

TEST_F(HeroActionRepliesTest, LabProduce) {
    Action a{"lab",
             "produce",
             [] {
                 // The reply gives the gold that is left, not the price: 10000 less the buy_gold
                 // of 400 is 9600.
                 auto reply = std::make_unique<ProduceResp>();
                 reply->set_result(0);
                 Robot* r = reply->mutable_newrobot()->mutable_robot();
                 r->set_id(31);
                 r->set_robotid(2);
                 r->set_level(1);
                 r->set_exp(0);
                 r->set_expmax(100);
                 r->set_atk(150);
                 reply->mutable_newrobot()->set_fightpower(100);
                 reply->set_goldofuser(9600);
                 return reply;
             },
             [this] { buyHero(); },
             {}};
    const auto bought = [](const LoginResp& before, const LoginResp& after, const Message& m) {
        const auto& reply = as<ProduceResp>(m);
        // This asserts, as the next line reads the last hero and is about the new one only if the
        // list has grown by one.
        ASSERT_EQ(after.robotfs_size(), before.robotfs_size() + 1);
        // Compared as a whole, since a new hero has no stored values to keep: a field that the
        // reply leaves out stays unset.
        EXPECT_EQ(after.robotfs(after.robotfs_size() - 1).SerializeAsString(),
                  reply.newrobot().SerializeAsString());
        EXPECT_EQ(after.characters().gold(), reply.goldofuser());
    };
    a.rows = {
        {"the full reply", nullptr, false, bought},
        {"without newRobot", [](Message& m) { as<ProduceResp>(m).clear_newrobot(); }, true, nullptr},
        {"a new hero with stored hero 11's id",
         [](Message& m) { as<ProduceResp>(m).mutable_newrobot()->mutable_robot()->set_id(11); }, true,
         nullptr},
        {"a new hero of another kind than the one bought",
         [](Message& m) { as<ProduceResp>(m).mutable_newrobot()->mutable_robot()->set_robotid(3); }, true,
         nullptr},
        {"a new hero of no kind in the game data",
         [](Message& m) { as<ProduceResp>(m).mutable_newrobot()->mutable_robot()->set_robotid(999); }, true,
         nullptr},
        {"without goldOfUser", [](Message& m) { as<ProduceResp>(m).clear_goldofuser(); }, true, nullptr},
    };
    // The id has to be new to the player and the kind has to be the one bought, so neither may be
    // missing. The rest of the record may be.
    for (Row& r : leaveOutEach(Robot(), {"newRobot", "robot"}, {"id", "robotId"}, bought))
        a.rows.push_back(r);
    playAll(a);
}

TEST_F(HeroActionRepliesTest, PropsEvolve) {
    Action a{"props",
             "evolve",
             [] {
                 // The reply names the new row of the prop, not the prop itself. Row 12 is the
                 // next_id of row 11, and 300 is that row's evo_need_gold.
                 auto reply = std::make_unique<EvolvePropsResp>();
                 reply->set_result(0);
                 reply->set_propsxmlid(12);
                 reply->set_cost(300);
                 return reply;
             },
             [this] { upgradeProp(); },
             {}};
    const auto upgraded = [](const LoginResp& before, const LoginResp& after, const Message& m) {
        const auto& reply = as<EvolvePropsResp>(m);
        EXPECT_EQ(after.props(0).prop().propxmlid(), 12);
        EXPECT_EQ(after.characters().gold(), before.characters().gold() - reply.cost());
        // The reply doesn't mention the stones. The client takes the two that row 11 asks for,
        // from the stack placed in the popup.
        EXPECT_EQ(stackIn(after, 2)->count(), 1) << "two stones taken";
    };
    // Rows 42, 11 and 999 are all refused: only the next row of the prop that was sent counts. The
    // result field may be missing.
    a.rows = {
        {"the full reply", nullptr, false, upgraded},
        {"without propsXmlId", [](Message& m) { as<EvolvePropsResp>(m).clear_propsxmlid(); }, true, nullptr},
        {"another prop's row", [](Message& m) { as<EvolvePropsResp>(m).set_propsxmlid(42); }, true, nullptr},
        {"the same row, no level gained", [](Message& m) { as<EvolvePropsResp>(m).set_propsxmlid(11); }, true,
         nullptr},
        {"a row not in the game data", [](Message& m) { as<EvolvePropsResp>(m).set_propsxmlid(999); }, true,
         nullptr},
        {"without cost", [](Message& m) { as<EvolvePropsResp>(m).clear_cost(); }, true, nullptr},
        {"without result", [](Message& m) { as<EvolvePropsResp>(m).clear_result(); }, false, upgraded},
    };
    playAll(a);
}

TEST_F(HeroActionRepliesTest, PropsSave) {
    Action a{"props", "save", [] { return std::make_unique<PropsSaveResp>(); }, [this] { saveProps(); }, {}};
    // Both props are checked: 71 keeps slot 1, and 72 moves from position 0 to slot 2.
    const auto saved = [](const LoginResp&, const LoginResp& after, const Message&) {
        EXPECT_EQ(after.props(0).position(), 1);
        EXPECT_EQ(after.props(1).position(), 2) << "the arrangement the player made";
    };
    a.rows = {
        {"no lists, as the demo's server answers", nullptr, false, saved},
        {"the lists of the arrangement sent",
         [](Message& m) {
             // The place in the list is the slot and 0 an empty one, so 71 in slot 1 and 72 in
             // slot 2 is what saveProps() sent.
             for (int id : {71, 72, 0, 0}) as<PropsSaveResp>(m).add_newpropsidlist(id);
             as<PropsSaveResp>(m).add_oldpropsidlist(71);
         },
         false, saved},
        {"another arrangement than the one sent",
         [](Message& m) {
             // The same two props with their slots swapped. Both are stored, so only a comparison
             // with the arrangement sent can refuse this.
             for (int id : {72, 71, 0, 0}) as<PropsSaveResp>(m).add_newpropsidlist(id);
         },
         true, nullptr},
        {"a prop that is not stored",
         [](Message& m) {
             // The first two places are right and the third names an unknown prop, so the whole
             // list has to be checked before any position is stored.
             for (int id : {71, 72, 99, 0}) as<PropsSaveResp>(m).add_newpropsidlist(id);
         },
         true, nullptr},
    };
    playAll(a);
}

}  // namespace
