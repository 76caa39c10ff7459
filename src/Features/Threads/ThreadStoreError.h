#pragma once

#include <QString>

namespace vorla {

// The one error of the thread store. Each value carries the message the user sees.
class ThreadStoreError {
public:
    enum class Kind {
        persistenceFailed,
        invalidStatus,
        statusNotFound,
        responsibilityChangeNotAllowed,
        statusDeletionNotAllowed,
        placesReversionNotAllowed,
        invalidTagName,
        duplicateTagName,
        tagNotFound,
        invalidReferenceLabel,
        threadNotFound,
        threadAlreadyResolved,
        nothingToUndo,
        nothingToRedo,
        storeUnavailable,
    };

    // Implicit, so `std::unexpected(ThreadStoreError::Kind::threadNotFound)` reads as the case it throws.
    ThreadStoreError(Kind kind)
        : m_kind(kind) {}

    // A write that failed or did not commit; the reason travels along but is not shown.
    static ThreadStoreError persistenceFailed(QString reason);

    Kind kind() const { return m_kind; }
    // The reason of a failed write; empty for every other case.
    const QString& failureReason() const { return m_failureReason; }

    // The message the user sees.
    QString errorDescription() const;

    // Refusals the user simply corrects by typing on, shown without the error sound.
    bool isQuiet() const;

    friend bool operator==(const ThreadStoreError&, const ThreadStoreError&) = default;

private:
    Kind m_kind;
    QString m_failureReason;
};

} // namespace vorla
