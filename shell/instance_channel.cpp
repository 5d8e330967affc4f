/*
 * Carries one file name from a second start to the running instance over a local stream socket.
 * The running side calls Listen once, then Poll whenever the listening descriptor turns readable.
 * Poll drains the waiting connections and hears only peers of the same user. From each it reads a
 * 4-byte length in host order and that many name bytes, then answers one byte 1.
 * SendToRunningInstance writes the same frame and succeeds only when that byte comes back. Close,
 * also run by the destructor, closes the socket and removes its file.
 */
#include "shell/instance_channel.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace {

// An empty path, or one that fills the whole address field, fails; otherwise the zeroed field
// keeps a zero byte after the copied path.
bool MakeAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.data(), path.size());
    return true;
}

// Waits until the descriptor is ready or the time is up.
bool WaitFor(int fd, short events, int ms) {
    pollfd p{fd, events, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, ms);
    } while (rc < 0 && errno == EINTR);
    return rc > 0 && (p.revents & events);
}

// Each recv waits up to ms first, so the limit holds per chunk rather than for the whole read; a
// closed peer (recv returns 0) gives false.
bool ReadExactly(int fd, void* data, std::size_t size, int ms) {
    auto* bytes = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        if (!WaitFor(fd, POLLIN, ms)) return false;
        ssize_t n = ::recv(fd, bytes + done, size - done, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteExactly(int fd, const void* data, std::size_t size) {
    auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE.
        ssize_t n = ::send(fd, bytes + done, size - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

long long NowMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

}  // namespace

InstanceServer::~InstanceServer() { Close(); }

bool InstanceServer::Listen(const std::string& socketPath) {
    Close();
    sockaddr_un addr;
    if (!MakeAddress(socketPath, addr)) return false;
    // The folder must be ours and closed to others, or another user could stand in for us.
    const std::string dir = socketPath.substr(0, socketPath.find_last_of('/'));
    struct stat st {};
    if (::stat(dir.empty() ? "/" : dir.c_str(), &st) != 0) return false;
    if (st.st_uid != ::getuid()) return false;
    // Non-blocking, so Poll's accept loop stops when no connection waits instead of blocking the
    // caller.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ::unlink(socketPath.c_str());  // the caller holds the single-instance lock: any socket left is stale
    // The umask is narrowed only around bind so the socket file gets no group or other
    // permissions; it is put back at once because it is process-wide.
    const mode_t old = ::umask(0077);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::umask(old);
    if (!bound || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = socketPath;
    return true;
}

void InstanceServer::Close() {
    if (m_fd < 0) return;
    ::close(m_fd);
    ::unlink(m_path.c_str());
    m_fd = -1;
    m_path.clear();
}

std::vector<std::string> InstanceServer::Poll() {
    std::vector<std::string> names;
    if (m_fd < 0) return names;
    for (;;) {
        int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) break;
        ucred cred{};
        socklen_t len = sizeof cred;
        const bool sameUser =
            ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
        std::uint32_t size = 0;
        std::string name;
        // The length is checked before resizing, so a peer cannot make the buffer grow past
        // kMostHandOverBytes.
        bool ok = sameUser && ReadExactly(client, &size, sizeof size, 500) && size <= kMostHandOverBytes;
        if (ok) {
            name.resize(size);
            ok = ReadExactly(client, name.data(), size, 500) && name.find('\0') == std::string::npos;
        }
        if (ok) {
            const char ack = 1;
            WriteExactly(client, &ack, 1);
            names.push_back(std::move(name));
        }
        ::close(client);
    }
    return names;
}

bool SendToRunningInstance(const std::string& socketPath, const std::string& fileName, int waitMs) {
    if (fileName.size() > kMostHandOverBytes || fileName.find('\0') != std::string::npos) return false;
    sockaddr_un addr;
    if (!MakeAddress(socketPath, addr)) return false;
    // Only a socket in a folder of our own is ours: a name is never told to another user.
    const std::string dir = socketPath.substr(0, socketPath.find_last_of('/'));
    struct stat st {};
    if (::stat(dir.empty() ? "/" : dir.c_str(), &st) != 0 || st.st_uid != ::getuid()) return false;
    // Connecting is retried about every 100 ms until waitMs passes, for a running instance whose
    // socket is not listening yet: the default 5000 gives about 50 tries, 0 gives one.
    const long long deadline = NowMs() + waitMs;
    for (;;) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            const std::uint32_t size = static_cast<std::uint32_t>(fileName.size());
            char ack = 0;
            const bool ok = WriteExactly(fd, &size, sizeof size) && WriteExactly(fd, fileName.data(), fileName.size()) &&
                            ReadExactly(fd, &ack, 1, 3000) && ack == 1;
            ::close(fd);
            return ok;
        }
        ::close(fd);
        if (NowMs() >= deadline) return false;
        ::usleep(100000);
    }
}
