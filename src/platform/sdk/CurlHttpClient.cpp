// CurlHttpClient: one worker thread drives a curl multi handle. The frame thread only hands
// jobs over (under a short lock) and reads a job's results after its done flag is set.
#include "platform/sdk/CurlHttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// What the worker fills in; read by the frame thread only once `done` is set (release/acquire).
struct Job {
    std::string url;
    int timeoutSeconds = 0;
    std::atomic<bool> done{false};
    // Set when the request object goes before its answer; the worker then drops the transfer on
    // its next pass.
    std::atomic<bool> abandoned{false};
    bool networkError = false;
    bool httpError = false;
    std::int64_t code = 0;

    // The plain fields are written before the release store, so a thread that sees `done` through
    // an acquire load sees them complete. The two errors exclude each other: a 404 answer sets
    // httpError, a failed transfer sets only networkError.
    void Finish(bool network, std::int64_t status) {
        networkError = network;
        code = status;
        httpError = !network && status >= 400;
        done.store(true, std::memory_order_release);
    }
};

void InitCurlOnce() {
    static std::once_flag once;
    // If the initialisation throws, the flag stays unset and the next client tries again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("libcurl could not be initialised");
    });
}

}  // namespace

// Shared by the client and its requests, so a request that outlives the client can still call Wake
// on a valid multi handle. The thread holds only a raw `this`, so Stop must have joined it before
// the last owner lets go.
struct CurlHttpClient::Worker {
    std::mutex mutex;  // guards incoming, stopped and the thread's start
    std::vector<std::shared_ptr<Job>> incoming;
    bool stopped = false;
    std::thread thread;
    // Once the thread runs, other threads touch this only through curl_multi_wakeup, which libcurl
    // allows from any thread.
    CURLM* multi = nullptr;

    Worker() : multi(curl_multi_init()) {
        if (!multi) throw std::runtime_error("libcurl: no multi handle");
    }
    ~Worker() { curl_multi_cleanup(multi); }

    // False when the worker has stopped; the job is then never run.
    bool Submit(std::shared_ptr<Job> job) {
        {
            std::lock_guard lock(mutex);
            // Checked under the same lock that starts the thread: once Stop has set the flag, no
            // new thread can appear behind its join.
            if (stopped) return false;
            incoming.push_back(std::move(job));
            if (!thread.joinable()) thread = std::thread([this] { Run(); });
        }
        // Cuts short the poll in Run, so the job starts now and not at the end of the wait.
        curl_multi_wakeup(multi);
        return true;
    }

    void Wake() { curl_multi_wakeup(multi); }

    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopped = true;
        }
        curl_multi_wakeup(multi);
        // Joined without the lock, since Run takes the mutex on every pass and would otherwise
        // never get to see the flag.
        if (thread.joinable()) thread.join();
        // These jobs were handed over but never picked up. No lock is needed: Submit now refuses
        // work and the thread has ended.
        for (auto& job : incoming) job->Finish(true, 0);
        incoming.clear();
    }

    // One pass takes the new jobs, starts them, drops the abandoned ones, moves the transfers on,
    // hands out results and then waits. The lock is held only for the swap, so Submit never waits
    // for curl.
    void Run() {
        std::map<CURL*, std::shared_ptr<Job>> active;
        for (;;) {
            std::vector<std::shared_ptr<Job>> fresh;
            {
                std::lock_guard lock(mutex);
                if (stopped) break;
                fresh.swap(incoming);
            }
            for (auto& job : fresh) Start(job, active);
            // Runs before the transfers are driven, so a job abandoned before its pickup is
            // removed without any network traffic.
            DropAbandoned(active);
            int running = 0;
            curl_multi_perform(multi, &running);
            Collect(active);
            // Returns on socket activity, on a wakeup or after 100 ms at the latest.
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        // Transfers cut off by Stop must leave the multi handle before it is cleaned up, and their
        // jobs must finish so that a waiting request sees an end.
        for (auto& [easy, job] : active) {
            Release(easy);
            job->Finish(true, 0);
        }
    }

    void Start(const std::shared_ptr<Job>& job, std::map<CURL*, std::shared_ptr<Job>>& active) {
        CURL* easy = curl_easy_init();
        if (!easy) {
            job->Finish(true, 0);
            return;
        }
        curl_easy_setopt(easy, CURLOPT_URL, job->url.c_str());
        // Asks for the headers only, which makes this a HEAD request.
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        // In whole seconds; 0, the default, means no limit to libcurl.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(job->timeoutSeconds));
        // Keeps libcurl from using signals for its timeouts, which do not suit a process with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            job->Finish(true, 0);
            return;
        }
        active.emplace(easy, job);
    }

    void DropAbandoned(std::map<CURL*, std::shared_ptr<Job>>& active) {
        for (auto it = active.begin(); it != active.end();) {
            if (!it->second->abandoned.load(std::memory_order_acquire)) {
                ++it;
                continue;
            }
            // The job is not finished: its request object is gone, so nobody is left to read the
            // result.
            Release(it->first);
            it = active.erase(it);
        }
    }

    void Collect(std::map<CURL*, std::shared_ptr<Job>>& active) {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            long status = 0;
            curl_easy_getinfo(it->first, CURLINFO_RESPONSE_CODE, &status);
            // Result, status and job are copied out before Release, because `msg` is no longer
            // valid once its handle leaves the multi handle.
            const bool network = msg->data.result != CURLE_OK;
            const auto job = it->second;
            Release(it->first);
            active.erase(it);
            job->Finish(network, status);
        }
    }

    void Release(CURL* easy) {
        // libcurl wants the handle out of the multi handle before it is cleaned up.
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
};

namespace {

class CurlRequest : public HttpRequest {
  public:
    CurlRequest(std::shared_ptr<CurlHttpClient::Worker> worker, std::string url)
        : worker_(std::move(worker)), job_(std::make_shared<Job>()) {
        job_->url = std::move(url);
    }
    ~CurlRequest() override {
        // A request that was never sent has nothing on the worker, and a finished one has already
        // been released there.
        if (sent_ && !job_->done.load(std::memory_order_acquire)) {
            job_->abandoned.store(true, std::memory_order_release);
            worker_->Wake();
        }
    }

    void timeout(int seconds) override {
        if (seconds < 0) throw std::invalid_argument("HttpRequest::timeout: negative seconds");
        // Call this before Send: the worker reads the plain field when it starts the job.
        job_->timeoutSeconds = seconds;
    }
    void Send() override {
        if (sent_) throw std::logic_error("HttpRequest::Send: the request was already sent");
        sent_ = true;
        // A stopped worker never runs the job, so it is finished here, and the caller sees an
        // ordinary network error.
        if (!worker_->Submit(job_)) job_->Finish(true, 0);
    }
    bool isDone() const override { return job_->done.load(std::memory_order_acquire); }
    // Until the job is done this is false, and its result fields, which the worker may still be
    // writing, are not read.
    bool isNetworkError() const override { return isDone() && job_->networkError; }
    bool isHttpError() const override { return isDone() && job_->httpError; }
    std::int64_t responseCode() const override { return isDone() ? job_->code : 0; }

  private:
    std::shared_ptr<CurlHttpClient::Worker> worker_;
    std::shared_ptr<Job> job_;
    bool sent_ = false;
};

}  // namespace

CurlHttpClient::CurlHttpClient() {
    // Must come before the Worker, whose constructor already creates a curl handle.
    InitCurlOnce();
    worker_ = std::make_shared<Worker>();
}

CurlHttpClient::~CurlHttpClient() {
    // Called here and not left to the Worker's destructor, since requests may still share the
    // worker and keep it alive.
    worker_->Stop();
}

std::unique_ptr<HttpRequest> CurlHttpClient::Head(const std::string& url) {
    return std::make_unique<CurlRequest>(worker_, url);
}
