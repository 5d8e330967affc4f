#pragma once
// A small HTTP server on 127.0.0.1 for the update-check tests: it answers each request by the
// handler's reply (or not at all) and keeps every request line it was sent.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    struct Reply {
        bool answer = true;     // false: read the request and keep silent until the server stops
        std::string raw;        // the whole answer, status line and headers included
        std::size_t piece = 0;  // sent in pieces of this many bytes, a moment apart (0: at once)
    };
    static Reply Ok(const std::string& body) {
        return {true, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body};
    }
    // Promises more than it sends, then closes.
    static Reply CutShort(const std::string& body) {
        return {true, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size() + 100) +
                          "\r\nConnection: close\r\n\r\n" + body};
    }
    static Reply Redirect(const std::string& location) {
        return {true, "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"};
    }
    static Reply Status(int code) {
        return {true, "HTTP/1.1 " + std::to_string(code) + " Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"};
    }
    static Reply Silence() { return {false, {}}; }
    // The answer in small pieces, as a slow network hands it over.
    static Reply Trickle(const std::string& body) {
        Reply r = Ok(body);
        r.piece = 7;
        return r;
    }

    explicit LoopbackHttpServer(std::function<Reply(const std::string& target)> handler) : m_handler(std::move(handler)) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_listen, 8);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() {
        m_stop = true;
        m_thread.join();
        for (int fd : m_silent) ::close(fd);
        ::close(m_listen);
    }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // Request targets in the order they came ("/include/release-version.txt").
    std::vector<std::string> Targets() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_targets;
    }

private:
    void Serve() {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0) continue;
            std::string request;
            char buf[2048];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            const std::size_t start = request.find(' ') + 1;
            const std::string target = request.substr(start, request.find(' ', start) - start);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_targets.push_back(target);
            }
            const Reply reply = m_handler(target);
            if (!reply.answer) {
                m_silent.push_back(fd);
                continue;
            }
            const std::size_t piece = reply.piece ? reply.piece : reply.raw.size();
            for (std::size_t at = 0; at < reply.raw.size(); at += piece) {
                ::send(fd, reply.raw.data() + at, std::min(piece, reply.raw.size() - at), MSG_NOSIGNAL);
                if (reply.piece) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ::close(fd);
        }
    }

    std::function<Reply(const std::string&)> m_handler;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_targets;
    std::vector<int> m_silent;
};
