#pragma once
// The engine's HTTP client: one worker thread performs the queued requests one after
// another, in the order sent, over libcurl; each response is handed to its request's
// callback on the main thread, during the scheduler's tick (so none arrive while the
// director is paused or stopped). The client holds every request from send until its
// response has been dispatched.
//
// The worker never touches engine objects: send copies what the transfer needs. Time-outs
// apply to requests sent after they are set: 30 s to connect and 60 s for the whole
// transfer unless told otherwise.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cocoa/CCObject.h"

namespace cocos2d {

class CCScheduler;

namespace extension {

class CCHttpRequest;
class CCHttpResponse;

class CCHttpClient : public CCObject {
public:
    static constexpr int kDefaultConnectTimeout = 30;
    static constexpr int kDefaultReadTimeout = 60;

    // The one client, created (with its worker) on first use.
    static CCHttpClient* getInstance();
    // Stops the worker (a transfer in progress is aborted) and drops the client with every
    // request it still holds, undispatched. The next getInstance starts afresh. Main thread.
    static void destroyInstance();

    // Queues the request; it is retained until its response has been dispatched. A null
    // request is ignored. Main thread.
    void send(CCHttpRequest* request);

    // Seconds; values below 1 are taken as 1.
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const { return m_connectTimeout; }
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const { return m_readTimeout; }

    // Requests sent whose responses have not been dispatched yet (tests and diagnostics).
    unsigned int pendingCount() const { return m_pending; }
    // Waits, at most `cap` of real time, until `count` finished transfers wait for the next
    // dispatch; returns whether they do. Lets a scripted run advance its manual clock by
    // exactly the frame that delivers them.
    bool waitForReady(std::size_t count, std::chrono::milliseconds cap);
    // Called on the main thread around each response's callback, with `done` false before it
    // and true after it (tests that check what every reply did). Empty: none. Survives
    // destroyInstance.
    using DispatchObserver = std::function<void(CCHttpResponse* response, bool done)>;
    static void setDispatchObserver(DispatchObserver observer);

    ~CCHttpClient() override;
    // The scheduler's per-frame call while responses are pending: dispatches every finished one.
    void update(float dt) override;

private:
    // What the worker needs of a request, copied on the main thread at send.
    struct Job {
        CCHttpRequest* request;  // the client's reference; touched on the main thread only
        bool post;
        std::string url;
        std::vector<std::string> headers;
        std::vector<char> body;
        int connectTimeout;
        int readTimeout;
    };
    // What the worker learnt, turned into a CCHttpResponse on the main thread.
    struct Result {
        CCHttpRequest* request;
        bool completed;
        long code;
        std::vector<char> body;
        std::string error;
    };

    CCHttpClient();
    void ensureScheduled();
    void workerLoop();
    void stopWorker();

    int m_connectTimeout = kDefaultConnectTimeout;
    int m_readTimeout = kDefaultReadTimeout;
    unsigned int m_pending = 0;
    CCScheduler* m_scheduledOn = nullptr;  // borrowed: the director's scheduler

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::deque<Job> m_jobs;
    std::deque<Result> m_results;
    std::atomic<bool> m_stopping{false};
    std::thread m_worker;
};

}  // namespace extension
}  // namespace cocos2d
