// The mailbox and the mail detail: the list's order and texts, reading a mail once, the
// attachment layouts and icons, claiming (accepted and refused), and the award table.
#include "HubTestSupport.h"

#include "GameServer.h"
#include "Reply.h"
#include "WzCommonUI.h"
#include "WzNoticeDetailLayer.h"
#include "WzSystemMessageLayer.h"
#include "extensions/GUI/CCControlExtension/CCControlButton.h"
#include "sprite_nodes/CCSprite.h"

namespace {

using namespace cocos2d;
using hubtest::HubTest;
using hubtest::text;
using wz::gameserver::Reply;

// Mail times here are in milliseconds, so one hour is 3,600,000. The constant is 64-bit, like the
// send times it is added to and the left time it is a default for.
constexpr std::int64_t kHour = 3600LL * 1000;

// The award flag, the award list and the claimed flag are not set here, so a test about
// attachments sets them on the returned mail. The default of 48 hours left keeps a mail well away
// from its deletion, so only the deletion test has to pass a value of its own.
MailF mail(int id, std::int64_t sendTime, bool read, std::int64_t left = 48 * kHour) {
    MailF m;
    m.set_id(id);
    m.set_type(SYSTEM_SPECIFIC_NOTICE);
    m.set_sendername("系统");
    m.set_subject("mail " + std::to_string(id));
    m.set_content("text");
    m.set_sendtime(sendTime);
    m.set_lefttime(left);
    m.set_fread(read);
    return m;
}

// The amount goes into the award itself for each type, and the types that add to the bag or the
// equipment carry a nested message as well. For example award(AWARD_ENHANCE_MATERIAL, 2, 2001)
// also holds an item 2001 with count 2, while award(AWARD_GOLD, 100) leaves both nested messages
// unset.
Award award(AwardType type, int num, int xmlId = 0) {
    Award a;
    a.set_awardtype(type);
    a.set_awardnum(num);
    a.set_awardxmlid(xmlId);
    if (type == AWARD_ROBOT_FRAGMENT || type == AWARD_ENHANCE_MATERIAL) {
        a.mutable_itemaward()->set_id(0);
        a.mutable_itemaward()->set_itemid(xmlId);
        a.mutable_itemaward()->set_count(num);
    }
    // The number is not copied into the piece: an equipment award describes one piece, and
    // TheAwardTable relies on that when a number of 4 still adds a single entry.
    if (type == AWARD_EQUIP) {
        a.mutable_equipaward()->set_id(900);
        a.mutable_equipaward()->set_equipid(xmlId);
    }
    return a;
}

// Each test starts with the standard player logged in. A mail screen is then reached in one of two
// ways: openMailbox goes through the scripted server and the list, and detail builds the mail's
// screen directly, with no mailbox behind it and no list request.
class MailTest : public HubTest {
protected:
    // The base set-up comes first because the login builds on it. The sprite frame cache is
    // shared, so frames loaded here are found by name by every screen a test opens later. A test
    // that needs another player state calls logIn again, as TheAwardTable does.
    void SetUp() override {
        HubTest::SetUp();
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("main/icon_remind.plist");
        logIn(player());
    }
    // Both replies are registered before the layer exists, so the list request finds its answer
    // whenever the layer sends it, and settle lets that answer arrive. The returned pointer is
    // kept alive by the dialog it stands in; a test that closes the dialogs and still reads the
    // mailbox has to retain it first.
    WzSystemMessageLayer* openMailbox(const GmNoticesResp& notices) {
        server.on("gm", "notices", Reply::ok(notices));
        server.on("gm", "read", Reply::headOnly(clienttest::head(200)));
        WzSystemMessageLayer* box = WzSystemMessageLayer::create();
        EXPECT_NE(box, nullptr);
        RootLayer::getInstance()->addDialog(box, true, true, 0, true);
        settle();
        return box;
    }
    std::vector<int> ids(const std::vector<MailF>& list) {
        std::vector<int> out;
        for (const MailF& m : list) out.push_back(m.id());
        return out;
    }
    // The layer is created with a count of one, which autorelease gives back, so after addDialog
    // only the dialog tree keeps it. The pointer is good until that dialog is dismissed.
    WzNoticeDetailLayer* detail(const MailF& m) {
        WzNoticeDetailLayer* layer = new WzNoticeDetailLayer();
        EXPECT_TRUE(layer->init(m));
        layer->autorelease();
        RootLayer::getInstance()->addDialog(layer, true, true, 0, true);
        return layer;
    }
    CCNode* group(WzNoticeDetailLayer* layer) { return layer->getSceneRoot()->getChildByTag(1); }
    // The icons placed in the mail group (the nodes the scene file does not have).
    std::vector<CCNode*> icons(WzNoticeDetailLayer* layer) {
        // A cocos2d node whose tag was never set has tag -1, which is how an icon added by code is
        // told from the tagged nodes of the scene. The result follows the child order, so the
        // tests can treat entry 0 as the first award's icon.
        std::vector<CCNode*> out;
        for (CCObject* child : group(layer)->getChildren()->data()) {
            auto* node = static_cast<CCNode*>(child);
            if (node->getTag() == -1) out.push_back(node);
        }
        return out;
    }
    // The cast gives null when the node is missing or is not a button, so a changed scene tag
    // shows up as a null pointer here.
    extension::CCControlButton* claimButton(WzNoticeDetailLayer* layer) {
        return dynamic_cast<extension::CCControlButton*>(
            group(layer)->getChildByTag(WzNoticeDetailLayer::kClaimButton));
    }
};

TEST_F(MailTest, UnreadMailsComeFirstAndEachPartNewestFirst) {
    GmNoticesResp notices;
    // Only the hours added to this base decide the order, and each mail's id equals its hour, so
    // the expected id lists can be read as times.
    const std::int64_t day = 1766736000000LL;
    *notices.add_mailfs() = mail(10, day + 10 * kHour, false);
    *notices.add_mailfs() = mail(12, day + 12 * kHour, false);
    *notices.add_mailfs() = mail(11, day + 11 * kHour, false);
    *notices.add_mailfs() = mail(13, day + 13 * kHour, true);
    *notices.add_mailfs() = mail(9, day + 9 * kHour, true);
    WzSystemMessageLayer* box = openMailbox(notices);
    // The unread mails 12, 11 and 10 come first, newest to oldest, and then the read 13 and 9.
    // Mail 13 is the newest of all but still stands behind the unread ones, so the read flag
    // outranks the time.
    EXPECT_EQ(ids(box->getShownList()), (std::vector<int>{12, 11, 10, 13, 9}));
    EXPECT_EQ(box->numberOfCellsInTableView(box->getTableView()), 5u);
    // The table counts five rows but builds cells only for those that fit its view, so its
    // container holds four children. Code that walks the container must not expect a cell for each
    // mail.
    EXPECT_EQ(box->getTableView()->getContainer()->getChildrenCount(), 4u) << "the rows in view";
    EXPECT_NE(hubtest::findLabel(box, "mail 12"), nullptr);
    EXPECT_NE(hubtest::findLabel(box, "发件人：系统"), nullptr);
    EXPECT_EQ(server.requests()[0].params, (std::vector<std::string>{"10001"}));
    EXPECT_EQ(WzLoading::getCount(), 0);
}

// The empty reply and the refused request have to end in the same empty list; only the refusal
// also shows the server's message as a tip.
TEST_F(MailTest, NoMailsOrARefusedListGiveAnEmptyTable) {
    WzSystemMessageLayer* box = openMailbox(GmNoticesResp());
    EXPECT_TRUE(box->getShownList().empty());
    RootLayer::getInstance()->dismissAllDialog();
    // This replaces the earlier answer for the same request. openMailbox is not used for the
    // second box because it would register a good reply again.
    server.on("gm", "notices", Reply::failure(500, "系统繁忙"));
    box = WzSystemMessageLayer::create();
    RootLayer::getInstance()->addDialog(box, true, true, 0, true);
    settle();
    EXPECT_TRUE(box->getShownList().empty());
    EXPECT_TRUE(tipShown("系统繁忙"));
}

// The largest unit that fits is used and the rest is cut off: 25 hours give 1 day, 23 hours 59
// minutes give 23 hours, and exactly 60 minutes already count as 1 hour. Below one minute no unit
// is left, so 30 seconds and 0 both give an empty text.
TEST_F(MailTest, DeletionTexts) {
    struct Case {
        std::int64_t left;
        const char* text;
    } cases[] = {
        {25 * kHour, "(1天后删除)"},
        {24 * kHour, "(1天后删除)"},
        {23 * kHour + 59 * 60000, "(23小时后删除)"},
        {59 * 60000, "(59分钟后删除)"},
        {60 * 60000, "(1小时后删除)"},
        {30 * 1000, ""},
        {0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WzSystemMessageLayer::deletionText(c.left), c.text) << c.left;
    // A label keeps its scene-file text when there is nothing to say.
    GmNoticesResp notices;
    *notices.add_mailfs() = mail(1, 1000, false, 30 * 1000);
    WzSystemMessageLayer* box = openMailbox(notices);
    // For 30 seconds deletionText returns an empty string, so the row leaves its label alone and
    // the wording of the scene file stays visible.
    EXPECT_NE(hubtest::findLabel(box, "(即将删除)"), nullptr);
}

// The send times are chosen so that the opened mail changes its place. Mail 1 (3000) leads the
// unread part, but among the read ones it belongs between mail 3 (4000) and mail 4 (1000), so the
// list goes from 1, 2, 3, 4 to 2, 3, 1, 4.
TEST_F(MailTest, OpeningAnUnreadMailMarksItReadOnceAndMovesItAmongTheReadOnes) {
    GmNoticesResp notices;
    *notices.add_mailfs() = mail(1, 3000, false);
    *notices.add_mailfs() = mail(2, 2000, false);
    *notices.add_mailfs() = mail(3, 4000, true);
    *notices.add_mailfs() = mail(4, 1000, true);
    WzSystemMessageLayer* box = openMailbox(notices);
    ASSERT_EQ(ids(box->getShownList()), (std::vector<int>{1, 2, 3, 4}));
    // The argument is a row of the shown list, not a mail id, so the same mail has another index
    // after the list is sorted again.
    box->openMail(0);
    settle();
    EXPECT_EQ(requestsFor("gm", "read"), 1u);
    EXPECT_EQ(server.requests().back().params, (std::vector<std::string>{"10001", "1", "3"}));
    EXPECT_EQ(ids(box->getShownList()), (std::vector<int>{2, 3, 1, 4}));
    EXPECT_EQ(ids(box->getUnreadList()), (std::vector<int>{2}));
    EXPECT_TRUE(logged("===1=="));
    // The detail is on top, framed.
    ASSERT_FALSE(RootLayer::getInstance()->getDialogStack().empty());
    // The front of the dialog stack is the topmost dialog. A framed screen is not in the stack
    // itself: the WzCommonUI frame is, and the screen hangs under the frame's scene root with tag
    // 0.
    auto* frame = dynamic_cast<WzCommonUI*>(RootLayer::getInstance()->getDialogStack().front());
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(dynamic_cast<WzNoticeDetailLayer*>(frame->getSceneRoot()->getChildByTag(0)), nullptr);
    RootLayer::getInstance()->dismissDialog(nullptr, true);

    // Read now: opening it again sends nothing.
    box->openMail(2);
    settle();
    EXPECT_EQ(requestsFor("gm", "read"), 1u);
    EXPECT_EQ(ids(box->getShownList()), (std::vector<int>{2, 3, 1, 4}));
}

TEST_F(MailTest, AttachmentLayouts) {
    // The two-award layout is measured from the middle of the root layer, so the expected
    // positions follow the window width instead of being fixed numbers.
    const float half = RootLayer::getInstance()->getContentSize().width / 2;
    struct Case {
        int count;
        // Label 6 has two roles: it is the only count of a single award and the right one of two,
        // while with three awards it stands between 16 and 18. A fourth award gets neither a label
        // nor an icon.
        std::vector<int> shownCounts;  // count labels made visible
    } cases[] = {{0, {}}, {1, {6}}, {2, {16, 6}}, {3, {16, 6, 18}}, {4, {16, 6, 18}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        MailF m = mail(7, 1000, true);
        m.set_isaward(c.count > 0);
        // The amounts are 10, 20, 30 and so on, so a label's text tells which award it belongs to:
        // with two awards, label 6 must read 20, the second amount.
        for (int i = 0; i < c.count; ++i) *m.add_mailawards() = award(AWARD_GOLD, 10 * (i + 1));
        WzNoticeDetailLayer* layer = detail(m);
        for (int tag : {16, 6, 18}) {
            const bool shown =
                std::find(c.shownCounts.begin(), c.shownCounts.end(), tag) != c.shownCounts.end();
            EXPECT_EQ(group(layer)->getChildByTag(tag)->isVisible(), shown) << tag;
        }
        EXPECT_EQ(icons(layer).size(), c.shownCounts.size());
        EXPECT_EQ(claimButton(layer)->isVisible(), c.count > 0);
        EXPECT_EQ(group(layer)->getChildByTag(WzNoticeDetailLayer::kAttachmentMark)->isVisible(),
                  c.count > 0);
        if (c.count == 1) {
            EXPECT_EQ(icons(layer)[0]->getPosition().x, group(layer)->getChildByTag(5)->getPositionX());
        }
        if (c.count == 2) {
            // The first at the left, the second at the right; counts 10 to the right of them.
            EXPECT_FLOAT_EQ(icons(layer)[0]->getPositionX(), half - 210);
            EXPECT_FLOAT_EQ(group(layer)->getChildByTag(16)->getPositionX(), half - 200);
            EXPECT_FLOAT_EQ(icons(layer)[1]->getPositionX(), half + 200);
            EXPECT_FLOAT_EQ(group(layer)->getChildByTag(6)->getPositionX(), half + 210);
            EXPECT_EQ(text(group(layer)->getChildByTag(6)), "20");
        }
        if (c.count == 3) {
            EXPECT_EQ(icons(layer)[0]->getPosition().x, group(layer)->getChildByTag(15)->getPositionX());
            EXPECT_EQ(icons(layer)[2]->getPosition().x, group(layer)->getChildByTag(17)->getPositionX());
        }
        RootLayer::getInstance()->dismissAllDialog();
    }
}

TEST_F(MailTest, AttachmentIconsByAwardType) {
    struct Case {
        AwardType type;
        int xmlId;
        bool icon;
    } cases[] = {
        {AWARD_ROBOT_FRAGMENT, 2101, true},
        {AWARD_ENHANCE_MATERIAL, 2001, true},
        {AWARD_ENHANCE_MATERIAL, 9999, false},
        {AWARD_EQUIP, 1001, true},
        {AWARD_EQUIP, 9999, false},
        {AWARD_GOLD, 0, true},
        {AWARD_LAN, 0, true},
        {AWARD_EXP, 0, true},
        {AWARD_ENERGY, 0, true},
        {AWARD_ROB_ENERGY, 0, true},
        {AWARD_ROB_COIN, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A null result means that there is no picture to place. It is expected for an item or
        // equipment id of 9999 as well as for a type without an icon, so a caller has to check the
        // result before adding it.
        CCNode* icon = WzNoticeDetailLayer::initAwardSprite(c.type, c.xmlId);
        EXPECT_EQ(icon != nullptr, c.icon);
    }
    auto* energy = dynamic_cast<CCSprite*>(WzNoticeDetailLayer::initAwardSprite(AWARD_ENERGY, 0));
    ASSERT_NE(energy, nullptr);
    EXPECT_TRUE(energy->isFrameDisplayed(
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("strength_icon.png")));
}

TEST_F(MailTest, TheAwardTable) {
    LoginResp start = player();
    CharBag* held = start.add_bagitems();
    held->set_id(1);
    held->set_itemid(2001);
    held->set_count(3);
    logIn(start);
    GmReceiveResp reply;
    *reply.add_awards() = award(AWARD_GOLD, 100);
    *reply.add_awards() = award(AWARD_LAN, 7);
    *reply.add_awards() = award(AWARD_EXP, 30);
    *reply.add_awards() = award(AWARD_ENERGY, 5);
    *reply.add_awards() = award(AWARD_ROB_ENERGY, 2);
    *reply.add_awards() = award(AWARD_EQUIP, 4, 1001);
    *reply.add_awards() = award(AWARD_ENHANCE_MATERIAL, 2, 2001);  // joins the held entry
    *reply.add_awards() = award(AWARD_ROBOT_FRAGMENT, 6, 2101);    // a new entry
    *reply.add_awards() = award(AWARD_ROB_COIN, 9);                // changes nothing
    // The function is static and works on the stored login, so no detail layer is needed. It
    // starts from 1000 gold, 50 lancoin, 350 experience, 48 energy and 7 rob energy, so the reply
    // gives 1100, 57, 380, 53 and 9.
    WzNoticeDetailLayer::updateUI(reply);
    const Characters& c = login()->characters();
    EXPECT_EQ(c.gold(), 1100);
    EXPECT_EQ(c.lancoin(), 57);
    EXPECT_EQ(c.exp(), 380);
    EXPECT_EQ(c.energy(), 53);
    EXPECT_EQ(c.robenergy(), 9) << "a pool may go past its maximum";
    ASSERT_EQ(login()->equips_size(), 1);
    EXPECT_EQ(login()->equips(0).equipid(), 1001);
    // The material raises the held entry from 3 to 5 and adds no second one. Item 2101 was not in
    // the bag and is appended with its 6, so the bag ends with two entries.
    ASSERT_EQ(login()->bagitems_size(), 2);
    EXPECT_EQ(login()->bagitems(0).count(), 5);
    EXPECT_EQ(login()->bagitems(1).itemid(), 2101);
    EXPECT_EQ(login()->bagitems(1).count(), 6);
}

TEST_F(MailTest, AClaimAddsTheAwardsPulsesTheBarsAndTheMailLeavesTheMailbox) {
    MailF m = mail(5, 1000, false);
    m.set_isaward(true);
    *m.add_mailawards() = award(AWARD_GOLD, 100);
    *m.add_mailawards() = award(AWARD_ENERGY, 5);
    GmNoticesResp notices;
    *notices.add_mailfs() = m;
    *notices.add_mailfs() = mail(6, 500, true);
    WzSystemMessageLayer* box = openMailbox(notices);
    GmReceiveResp granted;
    *granted.add_awards() = award(AWARD_GOLD, 100);
    *granted.add_awards() = award(AWARD_ENERGY, 5);
    server.on("gm", "receive", Reply::ok(granted));
    box->openMail(0);
    settle();
    auto* frame = dynamic_cast<WzCommonUI*>(RootLayer::getInstance()->getDialogStack().front());
    auto* layer = dynamic_cast<WzNoticeDetailLayer*>(frame->getSceneRoot()->getChildByTag(0));
    ASSERT_NE(layer, nullptr);
    // A granted claim closes the detail, which would free it. The extra reference keeps it
    // readable for the checks on its parent, its mail and its button, and is given back at the end
    // of the test.
    layer->retain();
    claimButton(layer)->sendActionsForControlEvents(extension::CCControlEventTouchUpInside);
    settle();
    EXPECT_EQ(server.requests().back().params, (std::vector<std::string>{"10001", "5", "3"}));
    EXPECT_EQ(login()->characters().gold(), 1100);
    EXPECT_EQ(login()->characters().energy(), 53);
    EXPECT_TRUE(tipShown(WzNoticeDetailLayer::kClaimedTip));
    EXPECT_EQ(ids(box->getShownList()), (std::vector<int>{6}));
    EXPECT_TRUE(ids(box->getReadList()) == std::vector<int>{6});
    // The detail closed; the mailbox's frame is on top again, and its bar pulses gold and energy only.
    EXPECT_EQ(layer->getParent(), nullptr);
    auto* top = dynamic_cast<WzCommonUI*>(RootLayer::getInstance()->getDialogStack().front());
    ASSERT_NE(top, nullptr);
    CCNode* currency = top->getSceneRoot()->getChildByTag(WzCommonUI::kCurrencyGroupTag);
    CCNode* stamina = top->getSceneRoot()->getChildByTag(WzCommonUI::kEnergyGroupTag);
    EXPECT_EQ(text(currency->getChildByTag(WzCommonUI::kGoldLabelTag)), "1100");
    // A pulse is seen as one running action on the label. Lancoin was not part of the reply, so
    // its label must have none.
    EXPECT_EQ(currency->getChildByTag(WzCommonUI::kGoldLabelTag)->numberOfRunningActions(), 1u);
    EXPECT_EQ(currency->getChildByTag(WzCommonUI::kLancoinLabelTag)->numberOfRunningActions(), 0u);
    EXPECT_EQ(stamina->getChildByTag(WzCommonUI::kEnergyLabelTag)->numberOfRunningActions(), 1u);
    // The detail's own copy is claimed: its button greys out.
    EXPECT_TRUE(layer->getMail().freceive());
    EXPECT_FALSE(claimButton(layer)->isEnabled());
    layer->release();
    EXPECT_EQ(WzLoading::getCount(), 0);
}

TEST_F(MailTest, ARefusedClaimShowsThePromptAndKeepsTheMailClaimable) {
    // The mail is already read, so opening it sends no read request, and the claim is the only
    // request that follows the list.
    MailF m = mail(5, 1000, true);
    m.set_isaward(true);
    *m.add_mailawards() = award(AWARD_GOLD, 100);
    GmNoticesResp notices;
    *notices.add_mailfs() = m;
    WzSystemMessageLayer* box = openMailbox(notices);
    server.on("gm", "receive", Reply::failure(1201, "附件已过期"));
    box->openMail(0);
    auto* frame = dynamic_cast<WzCommonUI*>(RootLayer::getInstance()->getDialogStack().front());
    auto* layer = dynamic_cast<WzNoticeDetailLayer*>(frame->getSceneRoot()->getChildByTag(0));
    ASSERT_NE(layer, nullptr);
    claimButton(layer)->sendActionsForControlEvents(extension::CCControlEventTouchUpInside);
    settle();
    EXPECT_TRUE(tipShown("附件已过期"));
    EXPECT_FALSE(tipShown(WzNoticeDetailLayer::kClaimedTip));
    EXPECT_EQ(login()->characters().gold(), 1000);
    EXPECT_EQ(ids(box->getShownList()), (std::vector<int>{5}));
    EXPECT_EQ(layer->getParent() != nullptr, true) << "the detail stays open";
    EXPECT_FALSE(layer->getMail().freceive());
    EXPECT_TRUE(claimButton(layer)->isEnabled());
    EXPECT_EQ(WzLoading::getCount(), 0);
}

TEST_F(MailTest, AClaimThatLandsAfterTheDetailClosedIsStillStoredAndClosesNothingElse) {
    MailF m = mail(5, 1000, true);
    m.set_isaward(true);
    *m.add_mailawards() = award(AWARD_GOLD, 100);
    GmNoticesResp notices;
    *notices.add_mailfs() = m;
    WzSystemMessageLayer* box = openMailbox(notices);
    // Closing the detail in this test closes every dialog, the mailbox included, and the late
    // reply must still be seen to change the mailbox's list.
    box->retain();
    GmReceiveResp granted;
    *granted.add_awards() = award(AWARD_GOLD, 100);
    server.on("gm", "receive", Reply::ok(granted));
    box->openMail(0);
    auto* frame = dynamic_cast<WzCommonUI*>(RootLayer::getInstance()->getDialogStack().front());
    auto* layer = dynamic_cast<WzNoticeDetailLayer*>(frame->getSceneRoot()->getChildByTag(0));
    ASSERT_NE(layer, nullptr);
    // Replies are held before the tap, so the claim reaches the server while its answer waits. The
    // two requests awaited below are the list and the claim; a read mail adds none.
    server.holdReplies();
    claimButton(layer)->sendActionsForControlEvents(extension::CCControlEventTouchUpInside);
    ASSERT_TRUE(server.waitForRequests(2));
    layer->exitButtonCallBack(nullptr, 0);  // every dialog closes
    CCLayer* other = CCLayer::create();
    RootLayer::getInstance()->addDialog(other, true, true, 0, true);
    server.releaseReplies();
    settle();
    EXPECT_EQ(login()->characters().gold(), 1100) << "the server has paid it";
    EXPECT_TRUE(box->getShownList().empty()) << "the mailbox drops the claimed mail";
    ASSERT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u) << "the late reply closes nothing";
    // A framed dialog's parent is the frame's scene root and its grandparent is the frame, so this
    // shows that the unrelated dialog is still the one on top.
    EXPECT_EQ(other->getParent()->getParent(), RootLayer::getInstance()->getDialogStack().front());
    EXPECT_EQ(WzLoading::getCount(), 0);
    box->release();
}

TEST_F(MailTest, AClaimedMailShowsTheGreyButtonAndATextBreaksAtBackslashN) {
    MailF m = mail(8, 1000, true);
    m.set_isaward(true);
    m.set_freceive(true);
    // The doubled backslash puts the two characters backslash and n into the mail text. The label
    // must show real line breaks in their place, the last one included.
    m.set_content("第一行\\n第二行\\n");
    *m.add_mailawards() = award(AWARD_GOLD, 100);
    WzNoticeDetailLayer* layer = detail(m);
    EXPECT_TRUE(claimButton(layer)->isVisible());
    EXPECT_FALSE(claimButton(layer)->isEnabled());
    EXPECT_EQ(text(group(layer)->getChildByTag(WzNoticeDetailLayer::kTextLabel)), "第一行\n第二行\n");
    // The event is sent straight to the control, past the touch handling that a disabled button
    // would stop, and still no claim may go out.
    claimButton(layer)->sendActionsForControlEvents(extension::CCControlEventTouchUpInside);
    EXPECT_EQ(requestsFor("gm", "receive"), 0u);
}

}  // namespace
