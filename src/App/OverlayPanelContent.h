#pragma once

#include <QWidget>

class QLineEdit;

namespace vorla {

class OverlaySession;

// What the panel hosts for a session until the overlay's own views take its place: the rounded card
// and the search field, bound both ways to the session's search input.
class OverlayPanelContent final : public QWidget {
    Q_OBJECT

public:
    explicit OverlayPanelContent(OverlaySession& session, QWidget* parent = nullptr);

    QLineEdit& searchField() const { return *m_searchField; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showSearchInput();

    OverlaySession& m_session;
    QLineEdit* m_searchField;
};

} // namespace vorla
