/*
 * Exercises the two local sharing clients from request to reply without a real chat or microblog
 * app. A share or authorisation is asked of a client, its answer waits for a turn of MainLoop,
 * comes back as a URL through UrlOpener, and Shell hands that URL to the client it belongs to,
 * which decodes it and calls Shell back as its delegate. The tests compare the vectors Shell
 * fills, the clients' records and the rows of shares.log. Values in Settings choose the simulated
 * outcome, and the URL handler is static state, so Shell has to install and remove it.
 */
#include "LocalChatShareClient.h"
#include "LocalMicroblogClient.h"

#include "MainLoop.h"
#include "PlatformSettings.h"
#include "PlatformTestSupport.h"
#include "RecordFile.h"
#include "TempDir.h"
#include "Url.h"
#include "UrlOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using wzplatform::ChatMessage;
using wzplatform::ChatRequest;
using wzplatform::ChatResponse;
using wzplatform::LocalChatShareClient;
using wzplatform::LocalMicroblogClient;
using wzplatform::MainLoop;
using wzplatform::MicroblogMessage;
using wzplatform::MicroblogResponse;
using wzplatform::UrlOpener;

// Routes reopening URLs the way the shell does, and keeps what the clients hand back.
class Shell : public wzplatform::ChatShareDelegate, public wzplatform::MicroblogDelegate {
public:
    // Both clients are held by reference and must outlive the Shell. The handler captures this, so
    // the object has to stay at its address for as long as the handler is installed.
    Shell(LocalChatShareClient& chat, LocalMicroblogClient& microblog)
        : m_chat(chat), m_microblog(microblog) {
        UrlOpener::setHandler(
            [this](const std::string& url, const std::string& source) { return open(url, source); });
    }
    // The handler would otherwise keep a pointer to a destroyed Shell and use it at the next URL
    // opened.
    ~Shell() { UrlOpener::setHandler(nullptr); }

    // Tries the chat client first, by the host of the parsed URL and whatever the source says,
    // then the microblog client by the source application. A URL that does not parse fails the
    // first test but can still reach the microblog client if the source matches. The client's own
    // answer is returned, so false means either that no client was picked or that the picked one
    // refused.
    bool open(const std::string& url, const std::string& source) {
        // Stored before routing, so refused URLs are kept as well, and tests can inspect or reopen
        // the exact reply.
        urls.push_back(url);
        std::optional<wzplatform::Url> parsed = wzplatform::Url::parse(url);
        if (parsed && parsed->host == m_chat.callbackHost()) return m_chat.handleOpenURL(url, this);
        if (source == m_microblog.sourceApplication()) return m_microblog.handleOpenURL(url, this);
        return false;
    }

    void chatReceivedRequest(const ChatRequest& request) override { chatRequests.push_back(request); }
    void chatReceivedResponse(const ChatResponse& response) override { chatResponses.push_back(response); }
    void microblogReceivedRequest(const wzplatform::MicroblogRequest& request) override {
        microblogRequests.push_back(request.kind);
    }
    void microblogReceivedResponse(const MicroblogResponse& response) override {
        microblogResponses.push_back(response);
    }

    std::vector<std::string> urls;
    std::vector<ChatRequest> chatRequests;
    std::vector<ChatResponse> chatResponses;
    std::vector<std::string> microblogRequests;
    std::vector<MicroblogResponse> microblogResponses;

private:
    LocalChatShareClient& m_chat;
    LocalMicroblogClient& m_microblog;
};

// Declaration order matters here: the clients need the folder of dir, and shell needs both
// clients. Destruction runs backwards, so the URL handler is removed before the clients go, and
// the clients go before their folder.
class SharingTest : public ::testing::Test {
protected:
    platformtest::CleanPlatform clean;
    wztest::TempDir dir;
    LocalChatShareClient chat{dir.str()};
    LocalMicroblogClient microblog{dir.str()};
    Shell shell{chat, microblog};

    // Cuts the log at newlines and parses it row by row. For "a\nb\n" the first row is one
    // character from 0, start moves to 2, and the second row follows; an empty text gives no rows.
    // A line that fails to parse is reported but still appended, so the row count matches the line
    // count.
    std::vector<wzplatform::RecordFile::Row> shareLog() {
        std::vector<wzplatform::RecordFile::Row> rows;
        std::string text = wztest::readFile(dir.path() / "shares.log");
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t nl = text.find('\n', start);
            wzplatform::RecordFile::Row row;
            EXPECT_TRUE(wzplatform::RecordFile::parseRow(text.substr(start, nl - start), row));
            rows.push_back(row);
            start = nl + 1;
        }
        return rows;
    }
};

// The 300 image bytes are what the tests look for later, as the number 300 in the client's records
// and as the text "300" in the log row.
ChatMessage imageMessage(const std::string& path) {
    ChatMessage message;
    message.scene = ChatMessage::kTimeline;
    message.thumbnail = {1, 2};
    message.imageData = std::vector<unsigned char>(300, 7);
    message.imagePath = path;
    return message;
}

TEST_F(SharingTest, ChatShareIsRecordedAndItsOutcomeComesBackThroughTheShell) {
    struct Case {
        const char* errorSetting;
        int errorCode;
    };
    // The setting is text and the response carries a number: an empty setting gives the success
    // code 0, and "-2" comes back as -2.
    const Case cases[] = {{"", 0}, {"-2", -2}};
    ASSERT_TRUE(chat.registerApp("wx-app-id-setting"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorCode);
        // Shell lives through both cases, so without this the second case would find two responses
        // where one is expected.
        shell.chatResponses.clear();
        wz::Settings::instance().set(wzplatform::setting::kChatShareError, c.errorSetting);
        ASSERT_TRUE(chat.send(imageMessage("/w/share.png")));
        // The caller must be able to finish its own work after send() before the delegate is
        // called, so the answer has to wait for the loop.
        EXPECT_TRUE(shell.chatResponses.empty()) << "answered from inside send()";
        MainLoop::drain();
        ASSERT_EQ(1u, shell.chatResponses.size());
        EXPECT_EQ(ChatResponse::Kind::Share, shell.chatResponses[0].kind);
        EXPECT_EQ(c.errorCode, shell.chatResponses[0].errorCode);
    }
    // Records pile up across the cases, and the share that ended in -2 is among them: recording
    // depends on the send being accepted, not on the outcome reported later.
    ASSERT_EQ(2u, chat.records().size());
    EXPECT_EQ("image", chat.records()[0].kind);
    EXPECT_EQ("/w/share.png", chat.records()[0].imagePath);
    EXPECT_EQ(300u, chat.records()[0].imageBytes);
    auto rows = shareLog();
    ASSERT_EQ(2u, rows.size());
    // The empty third field is where a microblog share puts its text; the last field is the image
    // size in decimal.
    EXPECT_EQ((wzplatform::RecordFile::Row{"chat", "image", "", "/w/share.png", "300"}), rows[0]);
    // A reply is collected once: the same URL again is not understood.
    platformtest::LogCapture log;
    // The URL list is not cleared between the cases, so back() is the reply of the -2 case, which
    // the drain above has already delivered.
    EXPECT_FALSE(UrlOpener::open(shell.urls.back(), "local.chat"));
    EXPECT_TRUE(log.contains("unknown reply"));
}

TEST_F(SharingTest, ChatShareIsRefusedWithoutRegistrationOrChatApp) {
    platformtest::LogCapture log;
    EXPECT_FALSE(chat.send(imageMessage("/w/share.png")));
    EXPECT_TRUE(log.contains("not registered"));
    EXPECT_FALSE(chat.registerApp(""));
    ASSERT_TRUE(chat.registerApp("id"));
    // Set after registration succeeded, which shows that the presence of the app is looked up at
    // the call and that being registered is not enough.
    wz::Settings::instance().set(wzplatform::setting::kChatInstalled, "false");
    EXPECT_FALSE(chat.isAppInstalled());
    EXPECT_FALSE(chat.isApiSupported());
    EXPECT_FALSE(chat.send(imageMessage("/w/share.png")));
    // A turn of the loop would deliver a reply queued by mistake, so the two checks after it mean
    // that the refused sends left neither a record nor an answer.
    MainLoop::drain();
    EXPECT_TRUE(chat.records().empty());
    EXPECT_TRUE(shell.chatResponses.empty());
}

// These URLs run in the other direction, from the chat app to the game. The host alone routes
// them, so the scheme "x" and the sources "other" and "" make no difference, and the requests
// arrive during open(), with no drain.
TEST_F(SharingTest, ChatAppRequestsReachTheDelegate) {
    const std::string host = chat.callbackHost();
    using Query = wzplatform::Url::Query;
    EXPECT_TRUE(
        UrlOpener::open(wzplatform::Url::build("x", host, "/request", Query{{"kind", "get"}}), "other"));
    // The ampersand in the title and the equals sign in the description would break the query
    // apart if build() did not escape them and the client did not undo it.
    EXPECT_TRUE(UrlOpener::open(wzplatform::Url::build("x", host, "/request",
                                                       Query{{"kind", "show"},
                                                             {"title", "标题 & more"},
                                                             {"description", "d=1"},
                                                             {"ext", "e"},
                                                             {"thumb", "2048"}}),
                                "other"));
    EXPECT_TRUE(
        UrlOpener::open(wzplatform::Url::build("x", host, "/request", Query{{"kind", "launch"}}), ""));
    // A kind the client does not know is still accepted and reaches the delegate, as Other.
    EXPECT_TRUE(UrlOpener::open(wzplatform::Url::build("x", host, "/request", Query{{"kind", "?"}}), ""));
    ASSERT_EQ(4u, shell.chatRequests.size());
    EXPECT_EQ(ChatRequest::Kind::GetContent, shell.chatRequests[0].kind);
    EXPECT_EQ(ChatRequest::Kind::ShowContent, shell.chatRequests[1].kind);
    EXPECT_EQ("标题 & more", shell.chatRequests[1].title);
    EXPECT_EQ("d=1", shell.chatRequests[1].description);
    EXPECT_EQ("e", shell.chatRequests[1].extInfo);
    EXPECT_EQ(2048u, shell.chatRequests[1].thumbnailBytes);
    EXPECT_EQ(ChatRequest::Kind::Launch, shell.chatRequests[2].kind);
    EXPECT_EQ(ChatRequest::Kind::Other, shell.chatRequests[3].kind);
}

TEST_F(SharingTest, UrlsOfNeitherServiceAreNotHandled) {
    platformtest::LogCapture log;
    // The third URL has the microblog's scheme but arrives from "some.app", and Shell looks at the
    // source for that client. The fourth ends in %zz, which is no valid percent escape.
    const char* urls[] = {"other://host/path", "not a url", "wzmicroblog://reply?id=1",
                          "x://chatshare/reply?id=%zz"};
    for (const char* url : urls) EXPECT_FALSE(UrlOpener::open(url, "some.app")) << url;
    // These calls go round Shell's routing, so the refusal must come from the clients themselves.
    // Nothing was shared in this test, so no reply is waiting under 99 or -1.
    EXPECT_FALSE(microblog.handleOpenURL("wzmicroblog://reply?id=99", &shell));
    EXPECT_FALSE(microblog.handleOpenURL("wzmicroblog://reply?id=-1", &shell));
    EXPECT_FALSE(chat.handleOpenURL("x://chatshare/unknown", &shell));
    EXPECT_TRUE(shell.chatResponses.empty());
    EXPECT_TRUE(shell.microblogResponses.empty());

    UrlOpener::setHandler(nullptr);
    // Drops the messages of the refusals above, so the one found next belongs to the open without
    // a handler.
    log.clear();
    EXPECT_FALSE(UrlOpener::open("x://chatshare/reply?id=1", "local.chat"));
    EXPECT_TRUE(log.contains("no URL handler"));
}

TEST_F(SharingTest, MicroblogShareIsRecordedAndReportedWithItsStatus) {
    platformtest::LogCapture log;
    EXPECT_FALSE(microblog.share(MicroblogMessage{}));
    EXPECT_FALSE(microblog.registerApp(""));
    // Switched on before the key is registered, so the last check of the test also covers what
    // registerApp logs in debug mode.
    microblog.enableDebugMode(true);
    ASSERT_TRUE(microblog.registerApp("1234567890"));
    struct Case {
        const char* statusSetting;
        int status;
    };
    for (const Case& c : {Case{"", 0}, Case{"-1", -1}}) {
        SCOPED_TRACE(c.status);
        shell.microblogResponses.clear();
        wz::Settings::instance().set(wzplatform::setting::kMicroblogShareStatus, c.statusSetting);
        MicroblogMessage message;
        message.text = "line one";
        // A message with both text and image is recorded as "image", with its text kept in a field
        // of its own and these three bytes counted as "3".
        message.imageData = {1, 2, 3};
        message.imagePath = "/w/share.png";
        message.userInfo = {{"k", "v"}};
        ASSERT_TRUE(microblog.share(message));
        EXPECT_TRUE(shell.microblogResponses.empty());
        MainLoop::drain();
        ASSERT_EQ(1u, shell.microblogResponses.size());
        EXPECT_EQ(MicroblogResponse::Kind::Share, shell.microblogResponses[0].kind);
        EXPECT_EQ(c.status, shell.microblogResponses[0].statusCode);
        EXPECT_EQ("v", shell.microblogResponses[0].userInfo.at("k"));
    }
    auto rows = shareLog();
    ASSERT_EQ(2u, rows.size());
    // Row 1 is the share whose status was -1, so a share is logged even when the service goes on
    // to report a failure.
    EXPECT_EQ((wzplatform::RecordFile::Row{"microblog", "image", "line one", "/w/share.png", "3"}), rows[1]);
    EXPECT_FALSE(log.contains("1234567890")) << "the application key reached the log";
}

TEST_F(SharingTest, MicroblogAuthorisationReportsTheAccountButNeverLogsOrSendsItsTokens) {
    microblog.enableDebugMode(true);
    ASSERT_TRUE(microblog.registerApp("1234567890"));
    struct Case {
        const char* uid;
        const char* token;
        int status;
    };
    // Success needs both a user id and an access token; leaving either one empty turns the outcome
    // into kFailed.
    const Case cases[] = {
        {"55501", "2.00ACCESS-secret", MicroblogResponse::kSuccess},
        {"", "2.00ACCESS-secret", MicroblogResponse::kFailed},
        {"55501", "", MicroblogResponse::kFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.uid) + "/" + c.token);
        shell.microblogResponses.clear();
        shell.urls.clear();
        wz::Settings::instance().set(wzplatform::setting::kMicroblogUserId, c.uid);
        wz::Settings::instance().set(wzplatform::setting::kMicroblogAccessToken, c.token);
        wz::Settings::instance().set(wzplatform::setting::kMicroblogRefreshToken, "refresh-secret");
        // Opened anew for each case, so a secret found in it was logged by this authorisation.
        platformtest::LogCapture log;
        ASSERT_TRUE(microblog.authorize());
        MainLoop::drain();
        ASSERT_EQ(1u, shell.microblogResponses.size());
        const MicroblogResponse& r = shell.microblogResponses[0];
        EXPECT_EQ(MicroblogResponse::Kind::Authorize, r.kind);
        EXPECT_EQ(c.status, r.statusCode);
        bool ok = c.status == MicroblogResponse::kSuccess;
        // A failure blanks the whole account, including the half that was configured: the second
        // case has a token set, yet accessToken must be empty.
        EXPECT_EQ(ok ? c.uid : "", r.userId);
        EXPECT_EQ(ok ? c.token : "", r.accessToken);
        EXPECT_EQ(ok ? "refresh-secret" : "", r.refreshToken);
        ASSERT_EQ(1u, shell.urls.size());
        // The response holds the tokens although the reply URL must not, so they have to travel by
        // another way. Searching for the tail "ACCESS-secret" also catches a token written without
        // its "2.00" prefix.
        for (const std::string& secret : {std::string("ACCESS-secret"), std::string("refresh-secret")}) {
            EXPECT_EQ(std::string::npos, shell.urls[0].find(secret));
            EXPECT_FALSE(log.contains(secret));
        }
    }
    EXPECT_TRUE(microblog.records().empty()) << "an authorisation is not a share";
}

TEST_F(SharingTest, MicroblogAppRequestsReachTheDelegate) {
    // The source matches the microblog client, so Shell's second branch takes the URL, and the
    // request is delivered without a drain.
    EXPECT_TRUE(UrlOpener::open("wzmicroblog://request?kind=provide", microblog.sourceApplication()));
    EXPECT_EQ(std::vector<std::string>{"provide"}, shell.microblogRequests);
}

}  // namespace
