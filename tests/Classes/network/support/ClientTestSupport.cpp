#include "ClientTestSupport.h"

#include "ReplyFrame.h"
#include "RequestCenter.h"
#include "RootLayer.h"
#include "Settings.h"
#include "WzLoading.h"
#include "WzModel.h"
#include "WzModelCenter.h"
#include "network/CCHttpClient.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"

namespace clienttest {

using namespace cocos2d;

std::vector<std::string> ClientTest::logs;

void Recorder::onResponse(extension::CCHttpClient*, extension::CCHttpResponse* response) {
    Seen s;
    s.code = response->getResponseCode();
    s.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
    s.tag = response->getHttpRequest()->getTag();
    seen.push_back(s);
}

void Recorder::onHandled(extension::CCHttpClient* client, extension::CCHttpResponse* response) {
    onResponse(client, response);
    std::vector<char>* body = WzModel::replyBody(response);
    if (!body) return;
    decoded.push_back(WzModel::parseMessage(reply, body, nullptr, 480, 320));
    WzLoading::stopLoading();
}

std::vector<char> framed(const RespHead& h, const google::protobuf::Message& message) {
    std::string body;
    wz::gameserver::frameReply(h, message.SerializeAsString(), &body);
    return bytes(body);
}

std::vector<char> bytes(const std::string& text) { return std::vector<char>(text.begin(), text.end()); }

RespHead head(int result, const std::string& prompt) {
    RespHead h;
    h.set_result(result);
    if (!prompt.empty()) h.set_prompt(prompt);
    return h;
}

void ClientTest::SetUp() {
    unsetenv("WZ_DEBUG_DUMP_MESSAGES");
    wz::Settings::instance().clear();
    logs.clear();
    CCSetLogSink([](const std::string& line) { logs.push_back(line); });
    CCFileUtils::sharedFileUtils()->setWritablePath(dir.str() + "/");
    CCUserDefault::purgeSharedUserDefault();
    WzLoading::resetCount();
    WzModelCenter::getSingleton()->DeleteAllData();
    WzModelCenter::getSingleton()->guideEnabled = false;
    WzModelCenter::getSingleton()->guideShow = false;

    CCScene* scene = CCScene::create();
    scene->addChild(RootLayer::getInstance());
    driver.runScene(scene);

    ASSERT_TRUE(server.start());
    RequestCenter::getSingleton()->baseUrl = server.baseUrl();
    RequestCenter::getSingleton()->showLoading = true;
    recorder = new Recorder();
}

void ClientTest::TearDown() {
    extension::CCHttpClient::destroyInstance();
    server.stop();
    recorder->release();
    CCSetLogSink(nullptr);
    CCUserDefault::purgeSharedUserDefault();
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
    ASSERT_TRUE(extension::CCHttpClient::getInstance()->waitForReady(count, kCap));
    driver.advanceFrames(1);
}

bool ClientTest::logged(const std::string& fragment) const {
    for (const std::string& line : logs)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

std::string ClientTest::allLogs() const {
    std::string all;
    for (const std::string& line : logs) all += line + "\n";
    return all;
}

}  // namespace clienttest
