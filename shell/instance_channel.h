#pragma once
// The hand-over from a second start of the program to the running instance: a per-user local
// socket that carries one file name. Only a peer of the same user is heard, and a message is
// bounded: a longer one is refused rather than cut (a cut name would name another file).
#include <string>
#include <vector>

constexpr std::size_t kMostHandOverBytes = 4096;


class InstanceServer {
public:
    InstanceServer() = default;
    ~InstanceServer();
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

    // Starts listening (removing a stale socket of an earlier run). false when it cannot.
    bool Listen(const std::string& socketPath);
    void Close();
    bool IsListening() const { return m_fd >= 0; }
    // The listening socket, readable when a hand-over waits (-1 when not listening).
    int Descriptor() const { return m_fd; }

    // Takes every waiting hand-over without blocking for long; each entry is one file name
    // (empty when the second start had none). Messages from other users or out of bounds are
    // dropped.
    std::vector<std::string> Poll();

private:
    int m_fd = -1;
    std::string m_path;
};

// Sends a file name to the running instance; true when it confirmed. Retries the connection
// for up to `waitMs` while the running instance is still starting.
bool SendToRunningInstance(const std::string& socketPath, const std::string& fileName, int waitMs = 5000);
