#pragma once

#include <QString>
#include <QThreadPool>
#include <expected>
#include <functional>
#include <memory>

namespace vorla {

// Writes on a thread of its own, so that keeping data on disk never holds up the thread that changes it.
// Writes run one at a time in the order given; a write handed over while another is being written replaces
// any that still waits, since each one stands for everything before it.
class BackgroundWriter {
public:
    // Takes the data it writes with it; run on the writing thread.
    using Write = std::function<std::expected<void, QString>()>;
    // Told on the writing thread what a failed write reported.
    using FailureHandler = std::function<void(const QString& description)>;

    explicit BackgroundWriter(FailureHandler failed = {});
    // Waits for every write handed over.
    ~BackgroundWriter();

    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Never waits on the disk.
    void write(Write write);

    // Waits until every write handed over so far is done; false when the last one failed.
    [[nodiscard]] bool waitForWrites();

private:
    struct Queue;

    std::shared_ptr<Queue> m_queue;
    QThreadPool m_thread;
};

} // namespace vorla
