#include "Foundation/BackgroundWriter.h"

#include <QMutex>
#include <QMutexLocker>
#include <optional>

namespace vorla {

// Lives as long as the last task that writes with it; the writes handed over wait in `next`.
struct BackgroundWriter::Queue {
    FailureHandler failed;

    QMutex mutex;
    std::optional<Write> next;
    bool writing = false;
    bool lastWriteFailed = false;

    // Runs the newest write handed over until none waits.
    void drain() {
        while (true) {
            std::optional<Write> write;
            {
                const QMutexLocker locker(&mutex);
                if (!next) {
                    writing = false;
                    return;
                }
                write = std::exchange(next, std::nullopt);
            }
            const std::expected<void, QString> written = (*write)();
            if (!written && failed) {
                failed(written.error());
            }
            const QMutexLocker locker(&mutex);
            lastWriteFailed = !written;
        }
    }
};

BackgroundWriter::BackgroundWriter(FailureHandler failed)
    : m_queue(std::make_shared<Queue>()) {
    m_queue->failed = std::move(failed);
    // One thread writes, so the writes keep their order.
    m_thread.setMaxThreadCount(1);
}

BackgroundWriter::~BackgroundWriter() {
    m_thread.waitForDone();
}

void BackgroundWriter::write(Write write) {
    const QMutexLocker locker(&m_queue->mutex);
    m_queue->next = std::move(write);
    if (!m_queue->writing) {
        m_queue->writing = true;
        m_thread.start([queue = m_queue] { queue->drain(); });
    }
}

bool BackgroundWriter::waitForWrites() {
    m_thread.waitForDone();
    const QMutexLocker locker(&m_queue->mutex);
    return !m_queue->lastWriteFailed;
}

} // namespace vorla
