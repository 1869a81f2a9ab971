/*
 * Runs an HTTP listener on the loopback address and answers game requests from registered
 * handlers. A request goes through serve: it is recorded, waiters are woken, the observer runs, a
 * reply is chosen and perhaps held or delayed, and the library's logger callback counts it once
 * written. One mutex guards the state that workers and callers share, and one condition variable
 * carries the wake-ups for arrivals, replies, release and stop. Observer, handlers and picker are
 * copied out and called unlocked, so they can call members such as requests() without deadlock.
 */
#include "GameServer.h"

#include "ServerLog.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>

namespace wz::gameserver {

const char* const kLoopbackHost = "127.0.0.1";
const char* const kPathPrefix = "/meskw";

namespace {
// Enough workers that a test can hold a handful of requests in flight at once.
constexpr std::size_t kWorkerThreads = 8;

// Entries that the HTTP library adds to the header list itself.
const char* const kPseudoHeaders[] = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"};

bool isNameChar(char c) {
    // isalnum is undefined for a negative char, which a byte above 0x7F can be, hence the cast.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool isName(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), isNameChar);
}

// Splits "/meskw/<module>/<action>"; false for any other path.
bool splitGamePath(const std::string& path, std::string* module, std::string* action) {
    const std::string prefix = std::string(kPathPrefix) + "/";
    if (path.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string rest = path.substr(prefix.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string::npos) return false;
    *module = rest.substr(0, slash);
    *action = rest.substr(slash + 1);
    // The cut is at the first slash and a slash is no name character, so "/meskw/user/login/x" is
    // refused, as is "/meskw/user/" with its empty action.
    return isName(*module) && isName(*action);
}

RecordedRequest record(const httplib::Request& in) {
    RecordedRequest r;
    r.method = in.method;
    r.path = in.path;
    // A failed split may already have filled both names. They are cleared because replyFor takes
    // an empty module as the mark of a path outside the game.
    if (!splitGamePath(in.path, &r.module, &r.action)) {
        r.module.clear();
        r.action.clear();
    }
    for (const auto& h : in.headers) {
        const bool pseudo = std::any_of(std::begin(kPseudoHeaders), std::end(kPseudoHeaders),
                                        [&](const char* p) { return h.first == p; });
        if (!pseudo) r.headers.emplace_back(h.first, h.second);
    }
    r.body = in.body;
    int malformed = 0;
    r.form = parseFormBody(in.body, &malformed);
    r.params = positionalParams(r.form);
    if (malformed > 0)
        serverLog("request " + in.path + ": " + std::to_string(malformed) +
                  " '%' that start no escape in the body, kept as sent");
    return r;
}
}  // namespace

GameServer::GameServer() = default;

GameServer::~GameServer() {
    stop();
}

bool GameServer::start(int port) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (http_) {
        serverLog("start: already listening on port " + std::to_string(port_));
        return false;
    }
    auto http = std::make_unique<httplib::Server>();
    http->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    // One request per connection: stop() then never waits for an idle kept-alive connection.
    http->set_keep_alive_max_count(1);
    // The patterns match any path, so requests that are not game requests also reach serve and are
    // recorded before they get their 404.
    http->Post(".*", [this](const httplib::Request& in, httplib::Response& out) { serve(in, out); });
    http->Get(".*", [this](const httplib::Request& in, httplib::Response& out) { serve(in, out); });
    // Address reuse only: a port another server listens on must fail to bind here,
    // not be shared with it.
    auto listening = std::make_shared<int>(-1);
    // The server keeps this callback after start() returns, so the descriptor is held by shared
    // pointer and not by reference. It stays -1 until the library has created a socket.
    http->set_socket_options([listening](int sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        *listening = sock;
    });
    // The library calls its logger after writing the response, which makes this the point where
    // waitForReplies may count it.
    http->set_logger([this](const httplib::Request&, const httplib::Response&) { replyWritten(); });

    int bound = -1;
    if (port == 0)
        bound = http->bind_to_any_port(kLoopbackHost);
    else if (port > 0 && port <= 0xffff && http->bind_to_port(kLoopbackHost, port))
        bound = port;
    // A port outside 0 to 65535, such as 70000, also ends here, with no bind attempted. Nothing
    // has been stored in the members yet, so start() can be tried again.
    if (bound <= 0) {
        serverLog("start: cannot listen on " + std::string(kLoopbackHost) + ":" + std::to_string(port));
        return false;
    }

    // The library listens with a backlog of 5, so a burst of connections would wait
    // for SYN retries; listening again on the same socket only widens the queue.
    if (*listening >= 0) ::listen(*listening, SOMAXCONN);

    // The thread works through a plain pointer because ownership moves to http_; stop() joins the
    // thread before it destroys the server.
    httplib::Server* server = http.get();
    // Lets the wait below end if the accept loop fails at once and is_running() never turns true.
    // It is shared because the thread sets it long after start() has returned.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    http_ = std::move(http);
    port_ = bound;
    stopping_ = false;
    listener_ = std::thread([server, finished] {
        if (!server->listen_after_bind()) serverLog("listener ended with an error");
        *finished = true;
    });
    // Released before the wait because a request may be served as soon as the loop runs, and
    // recording it takes this mutex.
    lock.unlock();
    // stop() is only effective once the accept loop runs; the socket already listens.
    while (!server->is_running() && !*finished) std::this_thread::yield();
    return true;
}

// Takes the server and its thread out of the members under the lock, so a second caller finds no
// server and returns. The join runs unlocked, because workers need the mutex to finish their
// replies. It must not be called from a handler or observer, whose own thread the join would wait
// for.
void GameServer::stop() {
    std::unique_ptr<httplib::Server> http;
    std::thread listener;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!http_) return;
        stopping_ = true;
        http = std::move(http_);
        listener = std::move(listener_);
    }
    // Wakes held and delayed replies, which see stopping_ and go on; without this the join could
    // wait for ever on a held worker.
    changed_.notify_all();
    http->stop();
    if (listener.joinable()) listener.join();
    http.reset();
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared only after the join, when no worker is left that needs the flag to get out of its
    // wait.
    stopping_ = false;
    port_ = 0;
}

bool GameServer::running() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return http_ != nullptr;
}

int GameServer::port() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return port_;
}

std::string GameServer::baseUrl() const {
    // port() takes the lock, and the mutex is not recursive, so this must not be called with
    // mutex_ held. While the server is stopped the address carries port 0.
    return "http://" + std::string(kLoopbackHost) + ":" + std::to_string(port()) + kPathPrefix;
}

void GameServer::on(const std::string& module, const std::string& action, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_[{module, action}] = std::move(handler);
}

void GameServer::on(const std::string& module, const std::string& action, const Reply& reply) {
    on(module, action, [reply](const RecordedRequest&) { return reply; });
}

void GameServer::onSequence(const std::string& module, const std::string& action,
                            std::vector<Reply> replies) {
    // sequenceHandler needs at least one reply, since size() - 1 would wrap around on an empty
    // list. An earlier handler of the action is removed too.
    if (replies.empty()) {
        serverLog("onSequence " + module + "/" + action + ": no replies given, the action stays unknown");
        removeHandler(module, action);
        return;
    }
    on(module, action, sequenceHandler(std::move(replies)));
}

GameServer::Handler GameServer::sequenceHandler(std::vector<Reply> replies) {
    struct Sequence {
        std::mutex mutex;
        std::vector<Reply> replies;
        std::size_t next = 0;
    };
    // replyFor copies the handler for each request, and the copies must share one position; a
    // counter held by value would start every request at the first reply.
    auto sequence = std::make_shared<Sequence>();
    sequence->replies = std::move(replies);
    return [sequence](const RecordedRequest&) {
        std::lock_guard<std::mutex> lock(sequence->mutex);
        // With two replies, successive requests take index 0, 1, 1 and so on.
        const std::size_t i = std::min(sequence->next, sequence->replies.size() - 1);
        ++sequence->next;
        return sequence->replies[i];
    };
}

void GameServer::removeHandler(const std::string& module, const std::string& action) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_.erase({module, action});
}

void GameServer::holdReplies() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
}

void GameServer::releaseReplies() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = false;
    }
    changed_.notify_all();
}

std::vector<RecordedRequest> GameServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::size_t GameServer::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

std::vector<RecordedRequest> GameServer::unanswered() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unanswered_;
}

// Clears records and counts only: handlers, observer, hold and hostility stay as set. A reply in
// flight at this moment adds to the new count once it is written.
void GameServer::clearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
    unanswered_.clear();
    replies_ = 0;
}

bool GameServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is tested before sleeping, so requests that have already arrived return at
    // once, even with a timeout of zero.
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool GameServer::waitForReplies(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return replies_ >= count; });
}

void GameServer::setObserver(Observer observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    observer_ = std::move(observer);
}

// Binds to port 0 so that the system picks a free port, then reads the choice back with
// getsockname. Returns 0 if a step fails.
int GameServer::unusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = 0;
    ::inet_pton(AF_INET, kLoopbackHost, &addr.sin_addr);
    int port = 0;
    socklen_t len = sizeof(addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    // Bound but never listened on, and closed: connections to it are refused.
    ::close(fd);
    return port;
}

void GameServer::serve(const httplib::Request& in, httplib::Response& out) {
    // Parsing happens before the lock is taken, so a large body does not hold up the other
    // workers.
    const RecordedRequest request = record(in);
    Observer observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
        observer = observer_;
    }
    changed_.notify_all();
    if (observer) {
        // An observer that throws a std::exception is logged and the request is still answered.
        try {
            observer(request);
        } catch (const std::exception& e) {
            serverLog("request observer failed: " + std::string(e.what()));
        }
    }
    // The reply is chosen before the wait, so a handler replaced while replies are held does not
    // alter the requests already waiting.
    const Reply reply = replyFor(request);
    waitBeforeReply(reply.delay());
    out.status = reply.status();
    out.set_content(reply.body(), reply.contentType());
}

Reply GameServer::replyFor(const RecordedRequest& request) {
    if (request.module.empty()) {
        serverLog("not a game request: " + request.logLine());
        return Reply::httpError(404, "<html><body><h1>404 Not Found</h1></body></html>");
    }
    if (request.method != "POST") {
        serverLog("game request with method " + request.method + ": " + request.path);
        return Reply::httpError(405, "<html><body><h1>405 Method Not Allowed</h1></body></html>");
    }
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = handlers_.find({request.module, request.action});
        if (it != handlers_.end()) handler = it->second;
    }
    // An empty function registered for the action counts as no handler and is treated the same
    // way.
    if (!handler) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            unanswered_.push_back(request);
        }
        serverLog("unknown action " + request.module + "/" + request.action);
        return Reply::failure(kResultUnknownAction,
                              "unknown action " + request.module + "/" + request.action);
    }
    try {
        Reply reply = handler(request);
        // Read after the handler has run, so a mode set during the handler already applies to this
        // reply. The picker runs inside the try block, and if it throws, the answer is the same
        // 500 as for a failing handler.
        Hostility mode;
        Picker picker;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            mode = hostility_;
            picker = hostilePicker_;
        }
        if (mode != Hostility::kNone && (!picker || picker(request))) reply = hostileReply(reply, mode);
        return reply;
    } catch (const std::exception& e) {
        serverLog("handler of " + request.module + "/" + request.action + " failed: " + e.what());
    } catch (...) {
        serverLog("handler of " + request.module + "/" + request.action + " failed");
    }
    return Reply::httpError(500);
}

void GameServer::setHostility(Hostility mode, Picker applies) {
    std::lock_guard<std::mutex> lock(mutex_);
    hostility_ = mode;
    hostilePicker_ = std::move(applies);
}

// The hold comes first and the delay starts only after release: a reply with a 200 ms delay that
// is released after one second leaves at about 1.2 seconds. Stopping cuts both short.
void GameServer::waitBeforeReply(std::chrono::milliseconds delay) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !held_ || stopping_; });
    if (delay.count() > 0) changed_.wait_for(lock, delay, [&] { return stopping_; });
}

void GameServer::replyWritten() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++replies_;
    }
    changed_.notify_all();
}

}  // namespace wz::gameserver
