/*
 * Carries requests from the main thread to a worker and brings the answers back. A request goes
 * from send into m_jobs, through a libcurl transfer in workerLoop, into m_results, and from there
 * to its callback in update. m_mutex guards the two queues; the pending count, time-outs and
 * scheduler pointer belong to the main thread and take no lock. The reference taken in send
 * travels with the job and its result until update or the destructor releases it.
 */
#include "network/CCHttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <utility>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "platform/CCCommon.h"

namespace cocos2d {
namespace extension {

namespace {

CCHttpClient* s_instance = nullptr;

// A function-local static, so the observer exists apart from the client and outlasts it.
CCHttpClient::DispatchObserver& dispatchObserver() {
    static CCHttpClient::DispatchObserver observer;
    return observer;
}

// The callback as the game declared it; httpresponse_selector only stored it in another shape.
typedef void (CCObject::*HttpResponseCallback)(CCHttpClient*, CCHttpResponse*);

// libcurl may call this many times per body. Returning fewer bytes than were offered would make it
// fail the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* userdata) {
    auto* body = static_cast<std::vector<char>*>(userdata);
    body->insert(body->end(), data, data + size * count);
    return size * count;
}

// Non-zero aborts the transfer: the client is being destroyed.
int abortWhenStopping(void* clientp, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(clientp)->load() ? 1 : 0;
}

}  // namespace

void CCHttpClient::setDispatchObserver(DispatchObserver observer) {
    dispatchObserver() = std::move(observer);
}

CCHttpClient* CCHttpClient::getInstance() {
    if (!s_instance) s_instance = new CCHttpClient();
    return s_instance;
}

void CCHttpClient::destroyInstance() {
    if (!s_instance) return;
    CCHttpClient* client = s_instance;
    // Cleared first, so that a running update sees the client is gone and drops its remaining
    // results.
    s_instance = nullptr;
    client->stopWorker();
    if (client->m_scheduledOn) {
        client->m_scheduledOn->unscheduleUpdateForTarget(client);
        client->m_scheduledOn = nullptr;
    }
    // If update is on the stack, its own reference puts off the destructor until the loop is over.
    client->release();
}

CCHttpClient::CCHttpClient() {
    static std::once_flag curlReady;
    // Clients can be created again after destroyInstance, but libcurl's global set-up runs once,
    // before a worker uses it.
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_worker = std::thread(&CCHttpClient::workerLoop, this);
}

CCHttpClient::~CCHttpClient() {
    // Does nothing when destroyInstance already joined the worker. After the join no other thread
    // uses the queues, so they are read without the lock.
    stopWorker();
    for (Job& job : m_jobs) job.request->release();
    for (Result& result : m_results) result.request->release();
}

void CCHttpClient::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock although it is atomic: otherwise the worker could test it, miss the
        // notification and then sleep for good. It is atomic because the progress callback reads
        // it without the lock.
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

void CCHttpClient::setTimeoutForConnect(int seconds) {
    m_connectTimeout = seconds < 1 ? 1 : seconds;
}

void CCHttpClient::setTimeoutForRead(int seconds) {
    // To libcurl a time-out of 0 means no limit, hence the minimum of 1.
    m_readTimeout = seconds < 1 ? 1 : seconds;
}

void CCHttpClient::send(CCHttpRequest* request) {
    if (!request) return;
    request->retain();
    // Types other than kHttpPost, the unset one included, are sent as GET.
    Job job{request,
            request->getRequestType() == CCHttpRequest::kHttpPost,
            request->getUrl(),
            request->getHeaders(),
            std::vector<char>(request->getRequestData(),
                              request->getRequestData() + request->getRequestDataSize()),
            m_connectTimeout,
            m_readTimeout};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    ++m_pending;
    ensureScheduled();
}

bool CCHttpClient::waitForReady(std::size_t count, std::chrono::milliseconds cap) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Counts only results not yet taken by update; a count of 0 returns true at once.
    return m_finished.wait_for(lock, cap, [this, count] { return m_results.size() >= count; });
}

void CCHttpClient::ensureScheduled() {
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    if (m_scheduledOn && m_scheduledOn != scheduler) m_scheduledOn->unscheduleUpdateForTarget(this);
    m_scheduledOn = scheduler;
    // A registered target stays as it is; after an engine reset this registers again.
    scheduler->scheduleUpdateForTarget(this, 0, false);
}

void CCHttpClient::update(float) {
    std::deque<Result> ready;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Callbacks run without the lock, so one may call send, which locks the same non-recursive
        // mutex. Results that finish meanwhile wait for the next tick.
        ready.swap(m_results);
    }
    // Retained so that a callback destroying the client cannot pull it away mid-loop.
    retain();
    for (Result& result : ready) {
        CCHttpRequest* request = result.request;
        if (s_instance != this) {
            // A callback destroyed the client: the rest are dropped, as destroyInstance says.
            request->release();
            continue;
        }
        CCHttpResponse* response = new CCHttpResponse(request);
        // Completed means an answer arrived, not that it was good: a 404 keeps its body and code
        // but is marked as not succeeded.
        if (result.completed) {
            response->setResponseCode(static_cast<int>(result.code));
            response->setSucceed(result.code >= 200 && result.code < 300);
            response->setResponseData(std::move(result.body));
        } else {
            // After a status the status stays; before one, -1. Either way nothing usable came.
            response->setResponseCode(result.code > 0 ? static_cast<int>(result.code) : -1);
            response->setSucceed(false);
            response->setErrorBuffer(result.error.c_str());
        }
        // Lowered before the callback, so a send made there counts as new work and keeps the
        // update scheduled.
        if (m_pending > 0) --m_pending;
        CCObject* target = request->getTarget();
        SEL_HttpResponse selector = request->getSelector();
        // Copied, so both calls reach the same observer even if the callback installs another.
        const DispatchObserver observer = dispatchObserver();
        if (observer) observer(response, false);
        if (target && selector) {
            // A member pointer may only be called through its real type, so the cast restores it
            // first.
            HttpResponseCallback callback = reinterpret_cast<HttpResponseCallback>(selector);
            (target->*callback)(this, response);
        }
        if (observer) observer(response, true);
        response->release();
        request->release();
    }
    if (m_pending == 0 && m_scheduledOn && s_instance == this) {
        m_scheduledOn->unscheduleUpdateForTarget(this);
        m_scheduledOn = nullptr;
    }
    // May destroy this client, so it must stay the last statement.
    release();
}

void CCHttpClient::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Checked before a job is taken, so unsent jobs stay in m_jobs for the destructor.
            if (m_stopping) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }

        Result result{job.request, false, 0, {}, {}};
        CURL* curl = curl_easy_init();
        if (!curl) {
            result.error = "cannot start a transfer";
        } else {
            curl_slist* headers = nullptr;
            for (const std::string& line : job.headers) headers = curl_slist_append(headers, line.c_str());
            curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
            // Keeps libcurl from using signals for time-outs, which does not suit a threaded
            // program.
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(job.connectTimeout));
            curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(job.readTimeout));
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
            // Without this libcurl never calls the progress function, and stopping would wait for
            // the transfer to end.
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_stopping);
            if (job.post) {
                curl_easy_setopt(curl, CURLOPT_POST, 1L);
                // The explicit size lets a body contain zero bytes. libcurl does not copy the
                // data, so job must outlive the transfer.
                curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(job.body.size()));
                curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.empty() ? "" : job.body.data());
            } else {
                curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
            }
            CURLcode code = curl_easy_perform(curl);
            long status = 0;
            // Stays 0 when no status arrived; update turns that into -1.
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            result.code = status;
            if (code == CURLE_OK) {
                result.completed = true;
            } else {
                result.body.clear();
                // The library's own detail names the host and port; addresses stay out of logs.
                result.error = curl_easy_strerror(code);
            }
            curl_slist_free_all(headers);
            curl_easy_cleanup(curl);
        }

        {
            // Undelivered when the client stops: the destructor releases it.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_results.push_back(std::move(result));
        }
        m_finished.notify_all();
    }
}

}  // namespace extension
}  // namespace cocos2d
