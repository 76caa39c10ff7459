#pragma once

#include <QString>
#include <functional>

namespace vorla {

// One command as the actions palette offers it. Built afresh from the session whenever a list is needed, so
// its texts and its availability are a snapshot of that moment.
struct OverlayAction {
    // Stable and unique within one list; the palette keeps its selection by it.
    QString id;
    QString title;
    // The key in the designed glyphs ("⌘C"); empty for a command without a key.
    QString shortcut;
    // A hint on an available row, the reason on an unavailable one.
    QString detail;
    bool enabled = true;
    // None for a row that only explains a key.
    std::function<void()> perform;

    // A row that only explains a key: the palette lists it but never runs it.
    static OverlayAction informational(const QString& id, const QString& title, const QString& shortcut,
                                       const QString& detail = {}) {
        return {id, title, shortcut, detail, true, {}};
    }
    // Available and with something to run: the palette selects and runs only these.
    bool isRunnable() const { return enabled && perform; }

    // The key and the detail as a Linux user reads them ("Ctrl+C").
    QString shownShortcut() const;
    QString shownDetail() const;

    // Runs only an available row that has something to run.
    void run() const;
    // Whether every word of the query occurs in the row's title, detail or key, ignoring case and accents.
    // "remove" and "delete" find each other; an empty query keeps every row.
    bool matches(QStringView query) const;
};

} // namespace vorla
