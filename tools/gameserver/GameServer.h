#pragma once
// The local game server for tests and demos: answers POST /meskw/<module>/<action>
// on the loopback address with framed replies, and records every request.
//
//     GameServer server;
//     server.on("user", "loginByPPToken", Reply::ok(login));
//     server.start();                      // port chosen by the system
//     ... point the client at server.baseUrl() and drive it ...
//     server.waitForRequests(1);
//     EXPECT_EQ(server.requests()[0].params[1], "token");
//
// Handlers run on the server's worker threads; every member may be called from
// any thread. The owner controls the lifetime: stop() (or the destructor) joins
// the threads and wakes every reply that is waiting.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Hostile.h"
#include "RecordedRequest.h"
#include "Reply.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace wz::gameserver {

// The one address the server listens on.
extern const char* const kLoopbackHost;
// Path prefix of every game request, as in the server base address.
extern const char* const kPathPrefix;
// Header result and prompt of a request for an action that has no handler.
constexpr int kResultUnknownAction = 404;

class GameServer {
public:
    using Handler = std::function<Reply(const RecordedRequest& request)>;
    using Observer = std::function<void(const RecordedRequest& request)>;

    GameServer();
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Lifetime. start() listens on kLoopbackHost at `port` (0: chosen by the
    // system) and returns false, with a log line, when that fails or the server
    // already runs. A stopped server may be started again.
    bool start(int port = 0);
    void stop();
    bool running() const;
    // The port listened on; 0 when not running.
    int port() const;
    // "http://127.0.0.1:<port>/meskw", the client's server base address.
    std::string baseUrl() const;

    // Replies. A later registration for the same action replaces the earlier one.
    void on(const std::string& module, const std::string& action, Handler handler);
    void on(const std::string& module, const std::string& action, const Reply& reply);
    // Serves the replies in turn; the last one repeats.
    void onSequence(const std::string& module, const std::string& action, std::vector<Reply> replies);
    // The handler onSequence registers: the replies in turn, the last repeating (not empty).
    static Handler sequenceHandler(std::vector<Reply> replies);
    void removeHandler(const std::string& module, const std::string& action);

    // A hostile server (Hostile.h): the replies to the requests `applies` picks (every request
    // when it is empty) are turned hostile in `mode`; kNone ends it.
    using Picker = std::function<bool(const RecordedRequest& request)>;
    void setHostility(Hostility mode, Picker applies = Picker());

    // While held, requests are recorded but their replies wait until released
    // (or the server stops): a request can be kept in flight without a clock.
    void holdReplies();
    void releaseReplies();

    // Recorded requests, in arrival order. Counts of requests and replies start
    // again from 0 at each clear.
    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    // The game requests that found no handler (answered with kResultUnknownAction).
    std::vector<RecordedRequest> unanswered() const;
    void clearRequests();
    // Waits until `count` requests have arrived since the last clear, or `timeout`
    // has passed; returns whether they arrived.
    bool waitForRequests(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Waits until `count` replies have been written to their connections.
    bool waitForReplies(std::size_t count,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Called on the serving thread for each request, as soon as it is recorded.
    void setObserver(Observer observer);

    // A port on the loopback address with nothing listening, for refused connections.
    static int unusedPort();

private:
    void serve(const httplib::Request& in, httplib::Response& out);
    Reply replyFor(const RecordedRequest& request);
    void waitBeforeReply(std::chrono::milliseconds delay);
    void replyWritten();

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::unique_ptr<httplib::Server> http_;
    std::thread listener_;
    int port_ = 0;
    bool stopping_ = false;
    bool held_ = false;
    std::map<std::pair<std::string, std::string>, Handler> handlers_;
    std::vector<RecordedRequest> requests_;
    std::vector<RecordedRequest> unanswered_;
    std::size_t replies_ = 0;
    Observer observer_;
    Hostility hostility_ = Hostility::kNone;
    Picker hostilePicker_;
};

}  // namespace wz::gameserver
