/*
 * Covers the settings dialog with its sound switches, and the microblog account that the settings
 * and registration dialogs share. The switches live in CCUserDefault and drive the audio engine.
 * For the microblog, the keychain holds the user id, the token and the result of the last
 * authorisation; WeiBoCall() reads them and sends a request only if that result is "0".
 * RootLayer::TipCallBack() passes a finished authorisation on to whichever dialog is open,
 * registration first. Tests therefore store the switches or the authorisation first, then open a
 * dialog, trigger it and call settle() before checking requests and stored values.
 */
#include "SettingLayer.h"

#include "CCNetDialogLayer.h"
#include "KeychainStore.h"
#include "LoginTestSupport.h"
#include "RegistLayer.h"
#include "SimpleAudioEngine.h"
#include "WzLoading.h"
#include "cocos2d.h"

#include <gtest/gtest.h>

using namespace cocos2d;
using CocosDenshion::SimpleAudioEngine;
using wz::gameserver::Reply;

namespace {

// Distinctive text, so that a log search for it matches only if the id itself was written out.
const char kUid[] = "mb-uid-5150";
const char kToken[] = "mb-token-secret";

class SettingLayerTest : public logintest::LoginTest {
protected:
    // The scene and its sheet have to be in the temporary folder before a dialog is created. The
    // login supplies the id 4242 that the dialog displays and that the share report sends.
    void SetUp() override {
        logintest::LoginTest::SetUp();
        installScene("setting");
        sheet("setting/setting.plist", "setting/setting.png",
              {{"setting_switch.png", CCSize(120, 50)},
               {"setting_mark.png", CCSize(50, 40)},
               {"setting_btn.png", CCSize(200, 60)},
               {"setting_close.png", CCSize(60, 60)}});
        LoginResp login;
        login.mutable_characters()->set_charid(4242);
        login.set_accountname("acct");
        logIn(login);
        // The device id is sent with a binding only when the keychain has no account name.
        KeychainStore::saveText(KEY_UDID, "device-77");
        // By default the three account actions succeed with a bare status 200. Tests that need a
        // refusal or an empty body register their own reply over it.
        server.on("user", "bindWeibo", Reply::headOnly(clienttest::head(200)));
        server.on("user", "createAccountByWeiboId", Reply::headOnly(clienttest::head(200)));
        server.on("user", "share", Reply::headOnly(clienttest::head(200)));
    }
    void setSound(bool music, bool effects) {
        CCUserDefault::sharedUserDefault()->setBoolForKey("SoundBG", music);
        CCUserDefault::sharedUserDefault()->setBoolForKey("SoundEffect", effects);
    }
    // The dialog as the hub opens it: framed by the top bar with tag 2.
    SettingLayer* openFramed() {
        SettingLayer* dialog = SettingLayer::create();
        RootLayer::getInstance()->addDialog(dialog, true, true, RootLayer::kSettingDialogTag, true);
        return dialog;
    }
    // Registration goes into the tip container and not onto the dialog stack, so it is closed with
    // removeTip(); dismissAllDialog() is for the settings dialog.
    RegistLayer* openRegistration() {
        RegistLayer* dialog = RegistLayer::create();
        RootLayer::getInstance()->addTipDialog(dialog, false, RootLayer::kRegistDialogTag);
        return dialog;
    }
    // Stores a complete, successful authorisation. The "0" is the one result that lets WeiBoCall()
    // send.
    void authorised() { saveWeiBoInfo(kUid, kToken, "0"); }
    CCPoint centre(const CCRect& r) { return CCPoint(r.getMidX(), r.getMidY()); }
    // Both parts are needed: another track playing, or the map track loaded but silent, does not
    // count.
    bool musicPlaying() {
        return SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying() &&
               SimpleAudioEngine::sharedEngine()->backgroundMusicPath() == "music/bg/map.mp3";
    }
};

TEST_F(SettingLayerTest, TheDialogShowsTheSwitchesAsStoredAndTheCharacterId) {
    const bool cases[][2] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c[0]) + std::to_string(c[1]));
        // The switches are stored before the dialog opens, because the marks have to show what is
        // already there.
        setSound(c[0], c[1]);
        SettingLayer* dialog = openFramed();
        ASSERT_NE(dialog->getMusicMark(), nullptr);
        EXPECT_EQ(dialog->getMusicMark()->isVisible(), c[0]);
        EXPECT_EQ(dialog->getEffectMark()->isVisible(), c[1]);
        EXPECT_NE(logintest::findLabel(dialog->getSceneRoot(), "4242"), nullptr);
        // The account items this client leaves out.
        for (int tag :
             {SettingLayer::kBindTextTag, SettingLayer::kBindButtonTag, SettingLayer::kAccountBoxTag})
            EXPECT_EQ(dialog->getSceneRoot()->getChildByTag(tag), nullptr) << tag;
        for (int tag : {SettingLayer::kPanelAccountTag, SettingLayer::kPanelAccountTag2})
            EXPECT_EQ(dialog->getSwitchPanel()->getChildByTag(tag), nullptr) << tag;
        RootLayer::getInstance()->dismissAllDialog();
    }
}

TEST_F(SettingLayerTest, TheFirstStartsSeededSwitchesShowOn) {
    // Nothing has set the switches in this test, so what the dialog shows comes from the values
    // the login screen seeds on its first start.
    pushLoginScreen();
    SettingLayer* dialog = openFramed();
    EXPECT_TRUE(dialog->getMusicMark()->isVisible());
    EXPECT_TRUE(dialog->getEffectMark()->isVisible());
}

TEST_F(SettingLayerTest, TheMusicSwitchStartsAndStopsTheMapMusic) {
    // Music starts off and effects on, so the first tap has to switch on. A tap that reached the
    // wrong switch would show in the other value.
    setSound(false, true);
    SettingLayer* dialog = openFramed();
    driver.tap(centre(dialog->musicArea()));
    EXPECT_TRUE(CCUserDefault::sharedUserDefault()->getBoolForKey("SoundBG", false));
    EXPECT_TRUE(dialog->getMusicMark()->isVisible());
    EXPECT_TRUE(musicPlaying());
    EXPECT_TRUE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicLooping());

    driver.tap(centre(dialog->musicArea()));
    EXPECT_FALSE(CCUserDefault::sharedUserDefault()->getBoolForKey("SoundBG", true));
    EXPECT_FALSE(dialog->getMusicMark()->isVisible());
    EXPECT_FALSE(SimpleAudioEngine::sharedEngine()->isBackgroundMusicLoaded());  // released
    // Two taps on the music switch have left the effects alone; the block below checks the
    // opposite direction.
    EXPECT_TRUE(CCUserDefault::sharedUserDefault()->getBoolForKey("SoundEffect", false));

    driver.tap(centre(dialog->effectArea()));
    EXPECT_FALSE(CCUserDefault::sharedUserDefault()->getBoolForKey("SoundEffect", true));
    EXPECT_FALSE(dialog->getEffectMark()->isVisible());
    EXPECT_FALSE(CCUserDefault::sharedUserDefault()->getBoolForKey("SoundBG", true));
}

TEST_F(SettingLayerTest, ASwitchChangesOnlyForATouchThatBeganAndEndedOnIt) {
    setSound(true, true);
    SettingLayer* dialog = openFramed();
    CCNode* musicSwitch = dialog->getSwitchPanel()->getChildByTag(SettingLayer::kMusicSwitchTag);
    const CCPoint on = centre(dialog->musicArea());
    const CCPoint away(40, 600);

    // The touch is split into down, move and up so that the scale can be read between the steps:
    // 1.1 while the finger is on the switch, and back to 1.0 as soon as it leaves.
    driver.touchDown(on);
    EXPECT_FLOAT_EQ(musicSwitch->getScale(), 1.1f);
    driver.touchMove(away);
    EXPECT_FLOAT_EQ(musicSwitch->getScale(), 1.0f);
    driver.touchUp(away);
    EXPECT_TRUE(CCUserDefault::sharedUserDefault()->getBoolForKey("SoundBG", false));
    EXPECT_TRUE(dialog->getMusicMark()->isVisible());

    // Began elsewhere, ended on the switch: no change either.
    driver.drag(away, on);
    EXPECT_TRUE(CCUserDefault::sharedUserDefault()->getBoolForKey("SoundBG", false));
    // Goes from one switch to the other. The end point alone would flip the music and the start
    // point alone the effects, so both must still be on.
    driver.drag(centre(dialog->effectArea()), on);
    EXPECT_TRUE(CCUserDefault::sharedUserDefault()->getBoolForKey("SoundBG", false));
    EXPECT_TRUE(CCUserDefault::sharedUserDefault()->getBoolForKey("SoundEffect", false));
    EXPECT_FLOAT_EQ(musicSwitch->getScale(), 1.0f);
}

TEST_F(SettingLayerTest, TheCloseButtonClosesTheDialog) {
    SettingLayer* dialog = openFramed();
    ASSERT_EQ(RootLayer::getInstance()->getDialogStack().size(), 1u);
    dialog->CloseBtnCall(nullptr, nullptr);
    EXPECT_TRUE(RootLayer::getInstance()->getDialogStack().empty());
}

TEST_F(SettingLayerTest, TheBindingRunsOnlyAfterASuccessfulAuthorisation) {
    struct Case {
        const char* result;  // nullptr: never written
        const char* user;    // the account name in the keychain; nullptr: none
        bool sends;
        const char* p2;
    };
    // Only the exact text "0" counts as success. "00" would pass if the value were read as a
    // number, and "10" if only its last character were looked at. In the last row there is no
    // account name, so the device id fills the third parameter.
    const Case cases[] = {{nullptr, "acct", false, ""}, {"-1", "acct", false, ""},
                          {"10", "acct", false, ""},    {"00", "acct", false, ""},
                          {"0", "acct", true, ""},      {"0", nullptr, true, "device-77"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.result ? c.result : "none") + "/" + (c.user ? c.user : "none"));
        // The keychain keeps its entries from case to case, and the cases with nullptr need the
        // key to be absent, not left over.
        KeychainStore::remove(KEY_WEIBORT);
        KeychainStore::remove(KEY_USER);
        KeychainStore::saveText(KEY_WEIBOUID, kUid);
        if (c.result) KeychainStore::saveText(KEY_WEIBORT, c.result);
        if (c.user) saveUser(c.user);
        SettingLayer* dialog = openFramed();
        server.clearRequests();
        dialog->WeiBoCall();
        settle();
        ASSERT_EQ(server.requestCount(), c.sends ? 1u : 0u);
        if (c.sends) {
            EXPECT_EQ(server.requests()[0].path, "/meskw/user/bindWeibo");
            // The order is user id, account name, device id. The name is sent as an empty text
            // when there is none, so the device id stays in third place.
            EXPECT_EQ(server.requests()[0].params,
                      (std::vector<std::string>{kUid, c.user ? c.user : "", c.p2}));
        }
        EXPECT_EQ(WzLoading::getCount(), 0);
        RootLayer::getInstance()->dismissAllDialog();
    }
    EXPECT_FALSE(logged(kUid)) << "the microblog user id stays out of the log";
}

TEST_F(SettingLayerTest, AFailedBindingForgetsTheMicroblogAccount) {
    server.on("user", "bindWeibo", Reply::failure(500, "该微博已绑定"));
    authorised();
    SettingLayer* dialog = openFramed();
    dialog->WeiBoCall();
    settle();
    EXPECT_EQ(getweiboUID(), "");
    EXPECT_EQ(KeychainStore::loadText(KEY_WEIBOTK), "");
    // Setting the result to "-1" is what blocks the second call below, which therefore sends
    // nothing.
    EXPECT_EQ(getweiboRT(), "-1");
    EXPECT_TRUE(tipShown());
    server.clearRequests();
    dialog->WeiBoCall();  // disarmed
    settle();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(WzLoading::getCount(), 0);
}

// The dialog closes while the binding is out: what the server answered holds all the same.
TEST_F(SettingLayerTest, TheBindingsOutcomeIsKeptAfterTheDialogHasClosed) {
    struct Case {
        const char* name;
        Reply reply;
        const char* storedResult;
        const char* boundId;  // the login's microblog id afterwards
    } cases[] = {{"bound", Reply::headOnly(clienttest::head(200)), "0", kUid},
                 {"refused", Reply::failure(500, "该微博已绑定"), "-1", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one login. Without this the id bound in the first case would still be
        // there when the refused case expects an empty one.
        WzModelCenter::getSingleton()->getLoginInfo()->clear_weiboid();
        server.on("user", "bindWeibo", c.reply);
        authorised();
        SettingLayer* dialog = openFramed();
        // Closing the dialogs takes this one out of the tree while its request is still out. The
        // reference keeps it alive until the reply has been handled.
        dialog->retain();
        server.holdReplies();
        dialog->WeiBoCall();
        // Waits until the request has reached the server before the dialog closes, so the closing
        // falls between request and reply.
        ASSERT_TRUE(server.waitForRequests(1));
        RootLayer::getInstance()->dismissAllDialog();
        // A new authorisation of another account while the reply is out.
        KeychainStore::saveText(KEY_WEIBOUID, "mb-uid-other");
        server.releaseReplies();
        settle();
        EXPECT_EQ(getweiboRT(), c.storedResult);
        EXPECT_EQ(WzModelCenter::getSingleton()->getLoginInfo()->weiboid(), c.boundId)
            << "the id that was bound, not the one stored since";
        EXPECT_EQ(WzLoading::getCount(), 0);
        dialog->release();
        // waitForRequests(1) in the next case must wait for that case's own request and not be met
        // by this one.
        server.clearRequests();
    }
}

TEST_F(SettingLayerTest, AGoodBindingKeepsTheAccountAndAnEmptyReplyOffersARetry) {
    // The first call gets an empty body, which brings up the retry dialog, and the repeated one
    // succeeds.
    server.onSequence("user", "bindWeibo", {Reply::emptyBody(), Reply::headOnly(clienttest::head(200))});
    authorised();
    SettingLayer* dialog = openFramed();
    dialog->WeiBoCall();
    settle();
    CCArray* tips = RootLayer::getInstance()->getTipContainer()->getChildren();
    ASSERT_EQ(tips->count(), 1u);
    auto* retry = dynamic_cast<CCNetDialogLayer*>(static_cast<CCNode*>(tips->objectAtIndex(0)));
    ASSERT_NE(retry, nullptr);
    // Calls the retry button's callback directly. It has to send the same binding again, which
    // makes two requests in all.
    retry->AgainconnectionCall(nullptr, nullptr);
    settle();
    EXPECT_EQ(requestsFor("user", "bindWeibo"), 2u);
    // The lost reply must not have wiped the stored account as a refusal does, or the retry would
    // have had no id to bind.
    EXPECT_EQ(getweiboUID(), kUid);
    EXPECT_EQ(getweiboRT(), "0");
    EXPECT_EQ(WzModelCenter::getSingleton()->getLoginInfo()->weiboid(), kUid)
        << "the login knows the binding";
    EXPECT_EQ(WzLoading::getCount(), 0);
}

TEST_F(SettingLayerTest, TheAuthorisationGoesToTheRegistrationDialogFirst) {
    authorised();
    struct Case {
        const char* name;
        bool regist;
        int settings;  // 0 none, 1 framed with tag 2, 2 unframed
        const char* action;
    };
    // Registration wins even with the settings dialog open beside it. The settings dialog is found
    // only when it is framed by the top bar; unframed, it gets nothing although the same tag
    // number is used.
    const Case cases[] = {{"both", true, 1, "createAccountByWeiboId"},
                          {"settings framed", false, 1, "bindWeibo"},
                          {"settings unframed", false, 2, nullptr},
                          {"nothing open", false, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.regist) openRegistration();
        if (c.settings == 1) openFramed();
        if (c.settings == 2)
            RootLayer::getInstance()->addDialog(SettingLayer::create(), false, true, 2, true);
        server.clearRequests();
        // The result is true in all four cases, so it does not tell whether a dialog took the
        // authorisation. The request count does.
        EXPECT_TRUE(RootLayer::getInstance()->TipCallBack());
        settle();
        ASSERT_EQ(server.requestCount(), c.action ? 1u : 0u);
        if (c.action) {
            EXPECT_EQ(server.requests()[0].action, c.action);
            EXPECT_EQ(server.requests()[0].param(0), kUid);
        }
        RootLayer::getInstance()->dismissAllDialog();
        RootLayer::getInstance()->removeTip();
        // Each case starts again from a fresh, successful authorisation, whatever the previous one
        // left in the keychain.
        authorised();
    }
}

TEST_F(SettingLayerTest, TheAuthorisationFindsTheSettingsBehindTheTopBarsOwnTagTwo) {
    // The top bar's scene file has a group tagged 2 of its own, ahead of the framed screen.
    installScene("mainui_top");
    authorised();
    openFramed();
    CCNode* sceneRoot = RootLayer::getInstance()->getTopContainer()->getChildByTag(2)->getChildByTag(2);
    // Makes sure the scene really holds the trap: the first node tagged 2 here is not the settings
    // dialog, so a plain lookup by tag would stop at the wrong node.
    ASSERT_EQ(dynamic_cast<SettingLayer*>(sceneRoot->getChildByTag(2)), nullptr);
    RootLayer::getInstance()->TipCallBack();
    settle();
    EXPECT_EQ(requestsFor("user", "bindWeibo"), 1u);
}

TEST_F(SettingLayerTest, AnAccountFromTheMicroblogClosesTheRegistration) {
    authorised();
    RegistLayer* dialog = openRegistration();
    // Creating an account sends the user id alone, unlike a binding, which adds the account name
    // and the device id.
    dialog->WeiBoCall();
    settle();
    EXPECT_EQ(server.requests()[0].params, std::vector<std::string>{kUid});
    EXPECT_EQ(RootLayer::getInstance()->getTipContainer()->getChildrenCount(), 0u);
    EXPECT_FALSE(RootLayer::getInstance()->getDeviceAccountStatus());
    EXPECT_EQ(WzLoading::getCount(), 0);

    // A refusal shows the server's prompt in the dialog, which stays.
    server.on("user", "createAccountByWeiboId", Reply::failure(500, "账号已存在"));
    // The success above cleared the status, so it is set again. Otherwise the check that a refusal
    // leaves it alone would prove nothing.
    RootLayer::getInstance()->setDeviceAccountStatus(true);
    dialog = openRegistration();
    dialog->WeiBoCall();
    settle();
    EXPECT_EQ(dialog->getParent(), RootLayer::getInstance()->getTipContainer());
    EXPECT_NE(logintest::findLabel(dialog->getTipParent(), "账号已存在"), nullptr);
    EXPECT_TRUE(RootLayer::getInstance()->getDeviceAccountStatus());

    // A failed authorisation sends nothing.
    KeychainStore::saveText(KEY_WEIBORT, "-1");
    server.clearRequests();
    dialog->WeiBoCall();
    settle();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_FALSE(logged(kUid));

    // The account made after the dialog has closed counts all the same.
    server.on("user", "createAccountByWeiboId", Reply::headOnly(clienttest::head(200)));
    authorised();
    RootLayer::getInstance()->removeTip();
    dialog = openRegistration();
    // The dialog is closed below while its reply is held back, and the reference keeps it alive
    // until release().
    dialog->retain();
    server.holdReplies();
    dialog->WeiBoCall();
    ASSERT_TRUE(server.waitForRequests(1));
    RootLayer::getInstance()->removeTip();
    server.releaseReplies();
    settle();
    // The status was still true after the refusal, so it is this late reply that cleared it, with
    // the dialog already gone.
    EXPECT_FALSE(RootLayer::getInstance()->getDeviceAccountStatus());
    dialog->release();
}

TEST_F(SettingLayerTest, AFinishedShareIsReportedAndAnEmptyReplyOffersTheShareAgain) {
    // The first report gets no usable answer and the second succeeds, so the retry dialog appears
    // exactly once.
    server.onSequence("user", "share", {Reply::emptyBody(), Reply::headOnly(clienttest::head(200))});
    RootLayer::getInstance()->sendShareFinish();
    settle();
    ASSERT_EQ(requestsFor("user", "share"), 1u);
    EXPECT_EQ(server.requests()[0].params, std::vector<std::string>{"4242"});
    CCArray* tips = RootLayer::getInstance()->getTipContainer()->getChildren();
    ASSERT_EQ(tips->count(), 1u);
    auto* retry = dynamic_cast<CCNetDialogLayer*>(static_cast<CCNode*>(tips->objectAtIndex(0)));
    ASSERT_NE(retry, nullptr);
    // The retry has to repeat the share report itself, which the second recorded request confirms.
    retry->AgainconnectionCall(nullptr, nullptr);
    settle();
    EXPECT_EQ(requestsFor("user", "share"), 2u);
    EXPECT_EQ(WzLoading::getCount(), 0);

    // A refused report shows the server's prompt; nothing else changes.
    server.on("user", "share", Reply::failure(500, "分享失败"));
    RootLayer::getInstance()->sendShareFinish();
    settle();
    EXPECT_TRUE(tipShown());
    EXPECT_EQ(WzLoading::getCount(), 0);
}

}  // namespace
