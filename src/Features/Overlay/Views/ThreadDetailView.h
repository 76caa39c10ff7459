/*
 * Declares a widget with the same constructor parameters and setNow() signature as ThreadListView,
 * and no data members of its own.
 */
#pragma once

#include "Foundation/Date.h"

#include <QWidget>

namespace vorla {

class AppPreferences;
class OverlayFocus;
class OverlaySession;

class ThreadDetailView final : public QWidget {
    Q_OBJECT

public:
    ThreadDetailView(OverlaySession& session, AppPreferences& preferences, OverlayFocus& focus,
                     QWidget* parent = nullptr);

    void setNow(Date now);
};

} // namespace vorla
