/*
 * Gives each test a freshly reset client connected to a local server, and takes both down
 * afterwards. SetUp clears the process-wide state first, then starts the server and points the
 * RequestCenter at it. A test stores a login directly in the model, sends a request and calls
 * deliver, which waits for the transfer and advances one frame so that the Recorder gets its
 * callback. Log lines collect in one static list that the log queries search. In a hostile run the
 * test's own failures are held back and the findings of the watch are reported in their place.
 */
#include "ClientTestSupport.h"

#include "ReplyFrame.h"
#include "textures/CCImage.h"
#include "GameRandom.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "SimpleAudioEngine.h"
#include "Settings.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "missingart.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"

#include <algorithm>
#include <iostream>

namespace clienttest {

using namespace cocos2d;

// Static because the log sink is process-wide and its lambda captures no test object. SetUp
// empties it for each test.
std::vector<std::string> ClientTest::logs;

void Recorder::onResponse(extension::CCHttpClient*, extension::CCHttpResponse* response) {
    // Copies everything out, so the record does not depend on the response outliving the callback.
    Seen s;
    s.code = response->getResponseCode();
    s.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
    s.tag = response->getHttpRequest()->getTag();
    seen.push_back(s);
}

void Recorder::onHandled(extension::CCHttpClient* client, extension::CCHttpResponse* response) {
    onResponse(client, response);
    std::vector<char>* body = WzModel::replyBody(response);
    // Without a body nothing is added to decoded, so that list can be shorter than seen.
    if (!body) return;
    decoded.push_back(WzModel::parseMessage(reply, body, nullptr, 480, 320));
    WzLoading::stopLoading();
}

std::vector<char> framed(const RespHead& h, const google::protobuf::Message& message) {
    std::string body;
    wz::gameserver::frameReply(h, message.SerializeAsString(), &body);
    return bytes(body);
}

std::vector<char> bytes(const std::string& text) {
    return std::vector<char>(text.begin(), text.end());
}

RespHead head(int result, const std::string& prompt) {
    RespHead h;
    h.set_result(result);
    // An empty prompt leaves the field absent, which is not the same as present and empty.
    if (!prompt.empty()) h.set_prompt(prompt);
    return h;
}

void ClientTest::SetUp() {
    unsetenv("WZ_DEBUG_DUMP_MESSAGES");
    wz::Settings::instance().clear();
    logs.clear();
    CCSetLogSink([](const std::string& line) { logs.push_back(line); });
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    files->setFileSource(nullptr);
    files->removeAllPaths();
    files->setDefaultResourceRootPath(dir.str() + "/res");
    files->setWritablePath(dir.str() + "/");
    // Dropped after the writable path has changed, so the next use creates a new instance for this
    // test's folder.
    CCUserDefault::purgeSharedUserDefault();
    WzLoading::resetCount();
    missingart::forget();
    WzModelCenter::getSingleton()->DeleteAllData();
    WzModelCenter::getSingleton()->guideEnabled = false;
    WzModelCenter::getSingleton()->guideShow = false;
    GameRandom::install(nullptr);  // what an earlier test installed does not decide this one

    CCScene* scene = CCScene::create();
    scene->addChild(RootLayer::getInstance());
    driver.runScene(scene);

    ASSERT_TRUE(server.start());
    // Read only after the server has started.
    RequestCenter::getSingleton()->baseUrl = server.baseUrl();
    RequestCenter::getSingleton()->showLoading = true;
    recorder = new Recorder();

    const wz::gameserver::Hostility mode = HostileWatch::fromEnvironment();
    if (mode != wz::gameserver::Hostility::kNone) {
        server.setHostility(mode, [](const wz::gameserver::RecordedRequest& r) {
            return HostileWatch::pickedByEnvironment(r.module, r.action);
        });
        hostile = std::make_unique<HostileWatch>(mode, &HostileWatch::pickedByEnvironment);
        // Created last, so failures earlier in SetUp are still reported normally. From here on,
        // failures on this thread go to setAsideResults.
        setAside = std::make_unique<::testing::ScopedFakeTestPartResultReporter>(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &setAsideResults);
    }
}

void ClientTest::TearDown() {
    if (hostile) {
        // Has to come first: while the reporter exists, the failures added below would be set
        // aside as well.
        setAside.reset();
        for (const std::string& finding : hostile->findings()) ADD_FAILURE() << finding;
        for (const std::string& known : hostile->knownFaults()) std::cout << "known fault: " << known << "\n";
        // A run in which no hostile reply was checked has shown nothing, so it counts as failed.
        EXPECT_GT(hostile->checked(), 0) << "the run met no hostile reply";
        hostile.reset();
    }
    extension::CCHttpClient::destroyInstance();
    server.stop();
    // Balances the reference that new gave in SetUp.
    recorder->release();
    CCSetLogSink(nullptr);
    CCUserDefault::purgeSharedUserDefault();
    CCFileUtils::purgeFileUtils();
    wz::Settings::instance().clear();
}

void ClientTest::logIn(LoginResp login) {
    std::vector<char> body = framed(head(200), login);
    WzModelCenter::getSingleton()->initLoginInfo(&body);
}

void ClientTest::logIn(int charId) {
    LoginResp login;
    login.mutable_characters()->set_charid(charId);
    logIn(login);
}

void ClientTest::deliver(std::size_t count) {
    // Waiting for more than was sent cannot end well: nothing is sent while this thread waits.
    ASSERT_GE(extension::CCHttpClient::getInstance()->pendingCount(), count) << "fewer requests in flight";
    // The wait is limited to kCap, ten seconds, so a stuck transfer fails the test instead of
    // hanging it.
    ASSERT_TRUE(extension::CCHttpClient::getInstance()->waitForReady(count, kCap));
    driver.advanceFrames(1);
}

bool ClientTest::logged(const std::string& fragment) const {
    for (const std::string& line : logs)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

// Counts lines, not occurrences: a line that holds the fragment twice adds one.
int ClientTest::loggedCount(const std::string& fragment) const {
    int count = 0;
    for (const std::string& line : logs)
        if (line.find(fragment) != std::string::npos) ++count;
    return count;
}

void ClientTest::png(const std::string& relative, int w, int h) const {
    // Four bytes a pixel, all 255, make an opaque white image; 2 x 3 takes 24 bytes.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4, 255);
    CCImage image;
    image.initWithImageData(pixels.data(), static_cast<int>(pixels.size()), CCImage::kFmtRawData, w, h, 8);
    dir.write("res/" + relative, "");
    // False keeps the alpha channel instead of reducing the image to RGB.
    image.saveToFile((dir.path() / "res" / relative).string().c_str(), false);
}

void ClientTest::sheet(const std::string& plist, const std::string& texture,
                       const std::vector<std::pair<std::string, CCSize>>& frames) const {
    int width = 0, height = 0;
    std::string entries;
    for (const auto& [name, size] : frames) {
        const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
        // The width so far is the frame's x. Sizes 10 x 20 and 30 x 5 are placed at x 0 and 10 on
        // a 40 x 20 sheet.
        entries += "<key>" + name + "</key><dict><key>frame</key><string>{{" + std::to_string(width) +
                   ",0},{" + std::to_string(w) + "," + std::to_string(h) +
                   "}}</string><key>offset</key><string>{0,0}</string>" +
                   "<key>rotated</key><false/><key>sourceSize</key><string>{" + std::to_string(w) + "," +
                   std::to_string(h) + "}</string></dict>";
        width += w;
        height = std::max(height, h);
    }
    // With no frames the texture is still 1 x 1, not empty.
    png(texture, std::max(width, 1), std::max(height, 1));
    // The metadata names the texture without its folder. When there is no slash, npos + 1 wraps to
    // 0 and the whole name is used.
    dir.write(
        "res/" + plist,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
            entries + "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>" +
            "<key>textureFileName</key><string>" + texture.substr(texture.rfind('/') + 1) +
            "</string></dict></dict></plist>");
}

std::string ClientTest::allLogs() const {
    std::string all;
    for (const std::string& line : logs) all += line + "\n";
    return all;
}

std::size_t ClientTest::requestsFor(const std::string& module, const std::string& action) const {
    std::size_t n = 0;
    for (const auto& r : server.requests()) n += r.module == module && r.action == action ? 1 : 0;
    return n;
}

std::vector<std::string> ClientTest::played() const {
    std::vector<std::string> paths;
    for (const auto& event : CocosDenshion::SimpleAudioEngine::sharedEngine()->history())
        paths.push_back(event.path);
    return paths;
}

}  // namespace clienttest
