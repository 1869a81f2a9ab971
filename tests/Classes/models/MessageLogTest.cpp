// Message dumps: off unless asked for, and even then without secrets.
#include "messagelog.h"

#include "ClientTestSupport.h"
#include "RequestCenter.h"
#include "Settings.h"
#include "WzModel.h"
#include "WzModelCenter.h"

namespace {

using clienttest::ClientTest;
using clienttest::framed;
using clienttest::head;

// One reply for both tests: the nickname stands for content a full dump should print, the weibo id
// for a field that must be masked.
LoginResp secretLogin() {
    LoginResp login;
    login.mutable_characters()->set_charid(1234);
    login.mutable_characters()->set_nickname("visible-name");
    login.set_weiboid("secret-weibo-id");
    login.set_accountname("account-7");
    return login;
}

// Masking is tested on the text alone, without a log or the dump setting, so a failure here points
// at maskedText or isSecretField.
TEST(MessageLog, SecretFieldsAreMaskedAtAnyDepth) {
    Account account;
    account.set_id(1);
    account.set_psword("hunter2");
    account.set_deviceid("device-secret");
    account.set_thirdpartyid("3rd-secret");
    account.set_accountname("shown");
    std::string text = messagelog::maskedText(account);
    for (const char* secret : {"hunter2", "device-secret", "3rd-secret"})
        EXPECT_EQ(text.find(secret), std::string::npos) << text;
    EXPECT_NE(text.find("shown"), std::string::npos);
    // A masked field leaves a marker in the text instead of vanishing.
    EXPECT_NE(text.find("***"), std::string::npos);

    // The nickname sits one message down, so the text has to include the contents of sub-messages.
    Player player;
    player.mutable_characters()->set_nickname("nested");
    EXPECT_NE(messagelog::maskedText(player).find("nested"), std::string::npos);
    for (const char* name : {"token", "loginToken", "psword", "weiboId", "deviceId", "sessionId"})
        EXPECT_TRUE(messagelog::isSecretField(name)) << name;
    EXPECT_FALSE(messagelog::isSecretField("nickName"));
}

class MessageDumpTest : public ClientTest {};

TEST_F(MessageDumpTest, ALoginReplyIsDumpedOnlyBehindTheSettingAndMasked) {
    std::vector<char> body = framed(head(200), secretLogin());
    WzModelCenter::getSingleton()->initLoginInfo(&body);
    EXPECT_FALSE(logged("visible-name")) << "no full dump unless asked: " << allLogs();
    // Without the setting the log still names the message type, just not its contents.
    EXPECT_TRUE(logged("LoginResp"));

    wz::Settings::instance().set(messagelog::kDumpSetting, "true");
    // Lines of the first decode must go, or the checks below would not show which decode wrote
    // them.
    logs.clear();
    WzModelCenter::getSingleton()->initLoginInfo(&body);
    EXPECT_TRUE(logged("visible-name")) << allLogs();
    EXPECT_FALSE(logged("secret-weibo-id")) << allLogs();
}

TEST_F(MessageDumpTest, TheStoreTokenNeverReachesTheLog) {
    wz::Settings::instance().set(messagelog::kDumpSetting, "true");
    // The token travels in the request while this reply comes back, so both directions run with
    // the dump on.
    server.on("user", "loginByPPToken", wz::gameserver::Reply::ok(secretLogin()));
    RequestCenter::getSingleton()->sendPlatformLogin(recorder,
                                                     httpresponse_selector(clienttest::Recorder::onHandled),
                                                     "user", "loginByPPToken", 1, "store-token-xyz", nullptr);
    deliver();
    // The reply must have been handled first; a request that went nowhere would also leave the log
    // without the token.
    ASSERT_EQ(recorder->decoded.size(), 1u);
    EXPECT_FALSE(logged("store-token-xyz")) << allLogs();
    EXPECT_FALSE(logged("127.0.0.1")) << "addresses stay out of the log: " << allLogs();
}

}  // namespace
