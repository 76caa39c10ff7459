#pragma once

#include "Features/Overlay/Commands/OverlayCommands.h"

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
class OverlayScene;
class PlacesEditor;
class PlaceEditorDraft;
class PlaceEditorField;
class PlaceIconSwatch;

// The Place editor: the title, the icon and the value of one Place of the composer's Places draft, or the
// linked thread in place of icon and value. Everything it shows and edits is the session's Place editor
// draft; applying and cancelling are the session's and the command layer's, reached by the key router,
// the palette and the hints here.
class PlaceEditorView final : public QWidget {
    Q_OBJECT

public:
    PlaceEditorView(const OverlayScene& scene, const PlacesEditor& places, const OverlayCommands& commands,
                    OverlayFocus& focus, std::function<void()> showActions, QWidget* parent = nullptr);
    ~PlaceEditorView() override;

    QLineEdit& labelField() const { return *m_label; }
    QLineEdit& valueField() const { return *m_value; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeIconRow();
    // The panel may still be on its way in: the field then takes the keyboard once it shows.
    void takeKeyboard(QLineEdit* field);
    QWidget* makeThreadBox();
    void refresh();
    void checkThreadLink();
    void noteFocus(QWidget* now);

    const OverlayScene& m_scene;
    OverlayCommands m_commands;
    OverlayFocus& m_focus;
    const QPointer<OverlayFocus> m_focusAlive;
    // The tool holds the draft: it may go before this view does.
    QPointer<const PlaceEditorDraft> m_draft;
    CoalescedRefresh* m_refresh;
    // Filled while the icon row and the thread box are made, before the members that hold them.
    QList<PlaceIconSwatch*> m_swatches;
    QLabel* m_threadTitle = nullptr;
    QLabel* m_threadUnavailable = nullptr;
    QLabel* m_heading;
    QLineEdit* m_label;
    PlaceEditorField* m_labelBox;
    QWidget* m_iconRow;
    QLineEdit* m_value;
    PlaceEditorField* m_valueBox;
    PlaceEditorField* m_threadBox;
    QLabel* m_caption;
    QLabel* m_error;
    CommandHint* m_apply;
    QPointer<QLineEdit> m_focusOnShow;
};

} // namespace vorla
