/*
 * Maps each kind of refusal or failure to one fixed sentence for the user, and sorts the kinds
 * into quiet and audible ones. Both choices depend on the kind alone, so the reason stored by a
 * failed save reaches neither the message nor the sound. A new kind needs a message here and a
 * decision on whether it is quiet.
 */
#include "Features/Threads/ThreadStoreError.h"

namespace vorla {

// The constructor leaves the reason empty, so it is filled in here. Equality compares it too: two
// failed saves with different reasons are not equal.
ThreadStoreError ThreadStoreError::persistenceFailed(QString reason) {
    ThreadStoreError error(Kind::persistenceFailed);
    error.m_failureReason = std::move(reason);
    return error;
}

QString ThreadStoreError::errorDescription() const {
    // Has no default label, so a compiler that checks enum switches can point out a kind without a
    // message.
    switch (m_kind) {
    case Kind::persistenceFailed:
        return QStringLiteral("The change could not be saved. Please try again.");
    case Kind::invalidStatus:
        return QStringLiteral("Enter a status.");
    case Kind::statusNotFound:
        return QStringLiteral("The status no longer exists.");
    case Kind::responsibilityChangeNotAllowed:
        return QStringLiteral("Responsibility can only be changed on the latest status.");
    case Kind::statusDeletionNotAllowed:
        return QStringLiteral(
            "Only the latest status can be deleted, and a thread must keep at least one status.");
    case Kind::placesReversionNotAllowed:
        return QStringLiteral(
            "Places changes can only be reverted on the latest update that changed Places.");
    case Kind::invalidTagName:
        return QStringLiteral("Use letters, numbers, hyphens, or underscores for a tag.");
    case Kind::duplicateTagName:
        return QStringLiteral("A tag with this name already exists. Use Merge to combine them.");
    case Kind::tagNotFound:
        return QStringLiteral("The tag no longer exists.");
    case Kind::invalidReferenceLabel:
        return QStringLiteral("Enter a title or value.");
    case Kind::threadNotFound:
        return QStringLiteral("The thread no longer exists.");
    case Kind::threadAlreadyResolved:
        return QStringLiteral("The thread is already resolved.");
    case Kind::nothingToUndo:
        return QStringLiteral("There is nothing to undo.");
    case Kind::nothingToRedo:
        return QStringLiteral("There is nothing to redo.");
    case Kind::storeUnavailable:
        return QStringLiteral("The saved threads could not be loaded. Changes are disabled.");
    }
    // Every enumerator returns above; reaching this line with any other value is undefined
    // behaviour.
    Q_UNREACHABLE();
    return {};
}

bool ThreadStoreError::isQuiet() const {
    switch (m_kind) {
    case Kind::invalidStatus:
    case Kind::invalidTagName:
    case Kind::invalidReferenceLabel:
    case Kind::nothingToUndo:
    case Kind::nothingToRedo:
        return true;
    // A kind not listed above counts as audible, including one added later.
    default:
        return false;
    }
}

} // namespace vorla
