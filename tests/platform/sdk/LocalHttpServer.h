// LocalHttpServer: a tiny HTTP server on 127.0.0.1 for the tests of the HTTP client and the
// connectivity check. It either answers every request with one status, or accepts and never
// answers; RefusedPort() names a port nobody listens on.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// Binds a loopback socket, then serves it from one background thread that handles connections in
// turn. Each accepted request has its first line recorded, then is answered and closed, or with
// status 0 parked in silent_ until the client hangs up or the server is destroyed. Tests read the
// results from their own thread, so requests_ is guarded by the mutex and abandoned_ is atomic.
class LocalHttpServer {
  public:
    // status 0: accept and never answer.
    explicit LocalHttpServer(int status) : status_(status) {
        listen_ = BoundSocket(port_);
        if (::listen(listen_, 16) != 0) throw std::runtime_error("test server: listen failed");
        if (::pipe(stop_) != 0) throw std::runtime_error("test server: pipe failed");
        // Started last: the thread uses the listening socket, the pipe and the members declared
        // after thread_, and port_ is no longer written once it runs.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        // The byte makes the pipe readable, which wakes poll at once. The join must come before
        // the closes, since the thread uses these descriptors and changes silent_.
        char byte = 1;
        (void)!::write(stop_[1], &byte, 1);
        thread_.join();
        for (const int fd : silent_) ::close(fd);
        ::close(listen_);
        ::close(stop_[0]);
        ::close(stop_[1]);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // The first line of every request read so far.
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Connections the client closed while this server kept them waiting.
    int abandoned() const { return abandoned_.load(); }

    static int RefusedPort() {
        int port = 0;
        ::close(BoundSocket(port));  // bound, never listening, then closed: connections are refused
        return port;
    }
    static std::string RefusedUrl() {
        return "http://127.0.0.1:" + std::to_string(RefusedPort()) + "/";
    }

  private:
    static int BoundSocket(int& port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname below reads back which one it
        // chose.
        addr.sin_port = 0;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            throw std::runtime_error("test server: bind failed");
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        return fd;
    }

    void Serve() {
        for (;;) {
            // Rebuilt each round from silent_, so Accept may add to silent_ and the loop below may
            // erase from it without disturbing the iteration. A connection parked in this round is
            // first polled in the next.
            std::vector<pollfd> fds{{stop_[0], POLLIN, 0}, {listen_, POLLIN, 0}};
            for (const int fd : silent_) fds.push_back({fd, POLLIN, 0});
            ::poll(fds.data(), fds.size(), 1000);
            if (fds[0].revents) return;
            if (fds[1].revents & POLLIN) Accept();
            for (std::size_t i = 2; i < fds.size(); ++i) {
                if (!fds[i].revents) continue;
                char buf[512];
                // Further data from a waiting client is read and dropped; end of stream or an
                // error means it has gone.
                if (::read(fds[i].fd, buf, sizeof buf) > 0) continue;
                ::close(fds[i].fd);
                std::erase(silent_, fds[i].fd);
                ++abandoned_;
            }
        }
    }

    void Accept() {
        const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        std::string head;
        char buf[512];
        while (head.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            head.append(buf, static_cast<std::size_t>(n));
        }
        {
            std::lock_guard lock(mutex_);
            // Without a line break find gives npos and the whole text is kept, so a client that
            // closes without sending anything records an empty string.
            requests_.push_back(head.substr(0, head.find("\r\n")));
        }
        if (status_ == 0) {
            silent_.push_back(fd);
            return;
        }
        const std::string answer = "HTTP/1.1 " + std::to_string(status_) +
                                   " Test\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        (void)!::write(fd, answer.data(), answer.size());
        ::close(fd);
    }

    int status_;
    int port_ = 0;
    int listen_ = -1;
    int stop_[2] = {-1, -1};
    std::thread thread_;
    std::vector<int> silent_;  // the server thread's own
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::atomic<int> abandoned_{0};
};
