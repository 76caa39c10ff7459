#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;

namespace vorla {

class CoalescedRefresh;
class CommandHint;
class ImageView;
class OverlayFocus;
class OverlaySession;
class PlaceEditorDraft;
class PlaceEditorField;
class PlaceIconSwatch;

// The Place editor: the title, the icon and the value of one Place of the composer's Places draft, or the
// linked thread in place of icon and value. Everything it shows and edits is the session's Place editor
// draft; applying and cancelling are the session's and the command layer's, reached by the key router,
// the palette and the hints here.
class AddReferenceView final : public QWidget {
    Q_OBJECT

public:
    AddReferenceView(OverlaySession& session, OverlayFocus& focus, std::function<void()> showActions,
                     QWidget* parent = nullptr);
    ~AddReferenceView() override;

    QLineEdit& labelField() const { return *m_label; }
    QLineEdit& valueField() const { return *m_value; }

private:
    QWidget* makeIconRow();
    QWidget* makeThreadBox();
    void refresh();
    void checkThreadLink();
    void noteFocus(QWidget* now);

    OverlaySession& m_session;
    OverlayFocus& m_focus;
    // The tool holds the draft: it may go before this view does.
    QPointer<PlaceEditorDraft> m_draft;
    CoalescedRefresh* m_refresh;
    QLabel* m_heading;
    QLineEdit* m_label;
    PlaceEditorField* m_labelBox;
    QWidget* m_iconRow;
    QList<PlaceIconSwatch*> m_swatches;
    QLineEdit* m_value;
    PlaceEditorField* m_valueBox;
    PlaceEditorField* m_threadBox;
    QLabel* m_threadTitle;
    QLabel* m_threadUnavailable;
    QLabel* m_caption;
    QLabel* m_error;
    CommandHint* m_apply;
};

} // namespace vorla
