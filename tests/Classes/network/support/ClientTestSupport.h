#pragma once
// A client run for tests: the headless engine with a manual clock, the root layer in a
// running scene, the local game server on 127.0.0.1 as the client's server, a temporary
// writable folder, captured log lines, and the process-wide client state reset between
// tests. Replies are delivered by advancing the clock exactly one frame after the worker
// has finished them.
#include "GameServer.h"
#include "HostileWatch.h"
#include "TempDir.h"
#include "cocos2d.h"
#include "mesk.pb.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace cocos2d

namespace clienttest {

// What one callback saw.
struct Seen {
    int code = 0;
    std::string body;
    std::string tag;
};

// A response target that records its callbacks and can run the reply-handler pattern.
class Recorder : public cocos2d::CCObject {
public:
    // Records the response.
    void onResponse(cocos2d::extension::CCHttpClient* client, cocos2d::extension::CCHttpResponse* response);
    // The reply-handler pattern with a header-only reply: replyBody, parseMessage (into
    // `reply` when set), stopLoading. Records whether parseMessage returned true.
    void onHandled(cocos2d::extension::CCHttpClient* client, cocos2d::extension::CCHttpResponse* response);

    std::vector<Seen> seen;
    std::vector<bool> decoded;
    google::protobuf::Message* reply = nullptr;  // borrowed
};

// The body bytes of a framed reply.
std::vector<char> framed(const RespHead& head, const google::protobuf::Message& message);
std::vector<char> bytes(const std::string& text);
RespHead head(int result, const std::string& prompt = "");

// The window of a width, 640 high: 960 shows all of the design, wider ones keep its height.
inline cocos2d::headless::TestDriver::Options window(int width) {
    cocos2d::headless::TestDriver::Options o;
    o.frameSize = cocos2d::CCSize(static_cast<float>(width), 640);
    o.policy = width == 960 ? cocos2d::kResolutionShowAll : cocos2d::kResolutionFixedHeight;
    return o;
}

class ClientTest : public ::testing::Test {
protected:
    ClientTest() = default;
    // A run on another window (frame size, design size, policy).
    explicit ClientTest(const cocos2d::headless::TestDriver::Options& window) : driver(window) {}

    void SetUp() override;
    void TearDown() override;

    // Stores a login reply for character `charId` (with whatever else `login` holds).
    void logIn(LoginResp login);
    void logIn(int charId);
    // Advances one frame once `count` finished transfers wait for dispatch.
    void deliver(std::size_t count = 1);
    bool logged(const std::string& fragment) const;
    // How many log lines hold the fragment.
    int loggedCount(const std::string& fragment) const;
    // Art in the resource root: a PNG of w x h, and a sheet of frames of the given sizes cut
    // side by side from one PNG.
    void png(const std::string& relative, int w, int h) const;
    void sheet(const std::string& plist, const std::string& texture,
               const std::vector<std::pair<std::string, cocos2d::CCSize>>& frames) const;
    std::string allLogs() const;
    // How many requests of the module and action the server has had.
    std::size_t requestsFor(const std::string& module, const std::string& action) const;
    // The paths of the sounds played so far, in order.
    std::vector<std::string> played() const;

    wztest::TempDir dir;
    cocos2d::headless::TestDriver driver;
    wz::gameserver::GameServer server;
    Recorder* recorder = nullptr;  // owned
    static std::vector<std::string> logs;

private:
    // With WZ_HOSTILE set ("refuse", "empty"), the run plays against a hostile server: every
    // reply after the log-in (or of the actions listed after a ":", as "empty:sos/reset") is
    // turned hostile and checked as it is handled (HostileWatch). The test's own expectations,
    // written for a friendly server, are set aside for the run; the watch's findings are what
    // it reports.
    std::unique_ptr<HostileWatch> hostile;
    ::testing::TestPartResultArray setAsideResults;
    std::unique_ptr<::testing::ScopedFakeTestPartResultReporter> setAside;
};

constexpr std::chrono::seconds kCap{10};

}  // namespace clienttest
