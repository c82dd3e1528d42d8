// A tiny HTTP server on 127.0.0.1 (a port the system picks) for the HTTP
// tests. It serves one connection at a time and answers by path:
//   /hello  "hello world" with a Content-Length
//   /slow   10 bytes with a Content-Length, sent in two halves with a pause
//   /echo   the whole request it received as the body
//   /redirect-ftp  a redirect to an ftp address
// It stops by itself when destroyed (a byte on its wake pipe ends the wait
// for the next connection at once); every wait is bounded.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

class LoopbackServer {
public:
    LoopbackServer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_listen, 8);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        if (::pipe(m_wake) != 0) m_wake[0] = m_wake[1] = -1;
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        m_stop = true;
        if (m_wake[1] >= 0) (void)!::write(m_wake[1], "x", 1);
        m_thread.join();
        ::close(m_listen);
        for (int fd : m_wake)
            if (fd >= 0) ::close(fd);
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // Lets the second half of /slow go out.
    void ReleaseSlow() { m_releaseSlow = true; }

private:
    static void SendAll(int fd, const std::string& text) {
        size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }
    static bool Readable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    static std::string ReadRequest(int fd) {
        std::string text;
        char chunk[4096];
        size_t need = std::string::npos;
        while (text.size() < (1u << 20) && Readable(fd, 2000)) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            text.append(chunk, static_cast<size_t>(n));
            const size_t end = text.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            if (need == std::string::npos) {
                need = end + 4;
                const size_t cl = text.find("Content-Length: ");
                if (cl != std::string::npos && cl < end) need += std::strtoul(text.c_str() + cl + 16, nullptr, 10);
            }
            if (text.size() >= need) break;
        }
        return text;
    }
    void Answer(int fd) {
        const std::string request = ReadRequest(fd);
        const size_t sp = request.find(' ');
        const std::string path = sp == std::string::npos ? "" : request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
        if (path == "/hello") {
            SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 11\r\nX-Test: yes\r\nConnection: close\r\n\r\nhello world");
        } else if (path == "/slow") {
            SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\n01234");
            for (int i = 0; i < 400 && !m_releaseSlow && !m_stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            SendAll(fd, "56789");
        } else if (path == "/echo") {
            SendAll(fd, "HTTP/1.1 201 Created\r\nContent-Length: " + std::to_string(request.size()) +
                            "\r\nConnection: close\r\n\r\n" + request);
        } else if (path == "/redirect-ftp") {
            SendAll(fd, "HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        } else {
            SendAll(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        }
    }
    void Serve() {
        while (!m_stop) {
            pollfd p[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            if (::poll(p, m_wake[0] >= 0 ? 2 : 1, 50) <= 0 || !(p[0].revents & POLLIN)) continue;
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0) continue;
            Answer(fd);
            ::shutdown(fd, SHUT_WR);
            ::close(fd);
        }
    }

    int m_listen = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};  // read end polled beside the listening socket
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_releaseSlow{false};
    std::thread m_thread;
};
