// The copied update: every thread of the list as plain text, grouped by whose turn it is.

#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/OverlaySessionState.h"
#include "Features/Overlay/Session/Pasteboard.h"
#include "Foundation/Unicode.h"

#include <QRegularExpression>
#include <algorithm>

namespace vorla {

namespace {

// "Title: status", or the status alone when it says the same words as the title.
QString entryText(const WorkThread& thread) {
    // Both parts are trimmed first, so a status of nothing but blanks counts as empty and the
    // title stands alone.
    const QString title = thread.displayTitle().trimmed();
    const QString status = thread.currentStatus().trimmed();
    if (status.isEmpty()) {
        return title;
    }
    // Compared word by word, so neither spacing nor the Unicode form matters: "Call  Ann" and
    // "Call Ann" give one text, not "Call  Ann: Call Ann".
    if (std::ranges::equal(unicode::splitOnWhiteSpace(title), unicode::splitOnWhiteSpace(status),
                           unicode::canonicallyEqual)) {
        return status;
    }
    return title + QStringLiteral(": ") + status;
}

// Continuation lines sit two blanks in, under the text after the dash; blank lines stay.
QString entry(const WorkThread& thread) {
    // The pair \r\n stands first in the pattern so that it matches as one break. With the single
    // characters tried first it would split twice and add a blank line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\n\v\f\r\u0085\u2028\u2029]"));
    return QStringLiteral("- ") + entryText(thread).split(lineBreak).join(QStringLiteral("\n  "));
}

} // namespace

// The outer loop runs over the sections, so groups follow allThreadSections while the threads
// within a group keep the order of the matches. An empty list gives an empty string.
QString OverlaySession::formattedUpdate(const QList<ListedThread>& matches) {
    QStringList groups;
    for (const ThreadSection section : allThreadSections) {
        QStringList lines;
        for (const ListedThread& match : matches) {
            if (match.thread.section() == section) {
                lines.append(entry(match.thread));
            }
        }
        // Tested before the heading goes in, so a section without threads leaves neither a heading
        // nor a gap.
        if (lines.isEmpty()) {
            continue;
        }
        switch (section) {
        case ThreadSection::yourTurn:
            lines.prepend(QStringLiteral("My turn"));
            break;
        case ThreadSection::waiting:
            lines.prepend(QStringLiteral("Waiting"));
            break;
        case ThreadSection::resolved:
            lines.prepend(QStringLiteral("Resolved"));
            break;
        }
        groups.append(lines.join(u'\n'));
    }
    return groups.join(QStringLiteral("\n\n"));
}

void OverlaySession::copyUpdate() {
    if (m_state->screen.kind() != Screen::Kind::list) {
        return;
    }
    // Fetched once, so the copied text and the count in the notice describe the same threads.
    const QList<ListedThread> listed = matches();
    if (listed.isEmpty()) {
        return;
    }
    if (!m_services.pasteboard.copy(formattedUpdate(listed))) {
        m_services.onSound(SoundCue::error);
        setError(QStringLiteral("The update could not be copied. Try again."));
        return;
    }
    m_state->setNotice(Notice::make(listed.size() == 1
                                        ? QStringLiteral("Copied 1 thread.")
                                        : QStringLiteral("Copied %1 threads.").arg(listed.size())));
    m_services.onSound(SoundCue::updateCopied);
}

} // namespace vorla
