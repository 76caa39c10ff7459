#pragma once

#include <QFile>
#include <QString>
#include <algorithm>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace vorla::testing {

// Connections to a local socket that never say a word, as a crowd of stuck or hostile programs leaves
// them; all are closed when it goes.
class IdleConnections {
public:
    enum class Wait {
        never,   // a full queue of waiting connections takes no more
        forRoom, // waits, a few seconds at most, until the listener takes a connection from a full queue
    };

    explicit IdleConnections(const QString& socketPath)
        : m_path(QFile::encodeName(socketPath)) {}
    ~IdleConnections() { closeAll(); }
    IdleConnections(const IdleConnections&) = delete;
    IdleConnections& operator=(const IdleConnections&) = delete;

    // One more connection; false when the socket took none: nothing listens there, or its queue is full.
    bool add(Wait wait) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::copy(m_path.begin(), m_path.end(), address.sun_path);
        const int descriptor =
            socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (wait == Wait::never ? SOCK_NONBLOCK : 0), 0);
        // The limit of a connection that waits for room.
        const timeval limit{.tv_sec = 5, .tv_usec = 0};
        setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
        if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            close(descriptor);
            return false;
        }
        m_descriptors.push_back(descriptor);
        return true;
    }

    std::size_t size() const { return m_descriptors.size(); }

    // Whether the listener has closed its end of every one: a read finds the end of the stream.
    bool allClosedByTheListener() const {
        return std::ranges::all_of(m_descriptors, [](int descriptor) {
            char byte = 0;
            return recv(descriptor, &byte, 1, MSG_DONTWAIT) == 0;
        });
    }

    void closeAll() {
        for (const int descriptor : m_descriptors) {
            close(descriptor);
        }
        m_descriptors.clear();
    }

private:
    QByteArray m_path;
    std::vector<int> m_descriptors;
};

} // namespace vorla::testing
