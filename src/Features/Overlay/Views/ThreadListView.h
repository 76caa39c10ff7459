/*
 * Declares the widget that holds the search field; the field is a child widget, so no member is
 * kept for it.
 */
#pragma once

#include "Foundation/Date.h"

#include <QWidget>

namespace vorla {

class AppPreferences;
class OverlayFocus;
class OverlaySession;

class ThreadListView final : public QWidget {
    Q_OBJECT

public:
    ThreadListView(OverlaySession& session, AppPreferences& preferences, OverlayFocus& focus,
                   QWidget* parent = nullptr);

    void setNow(Date now);
};

} // namespace vorla
