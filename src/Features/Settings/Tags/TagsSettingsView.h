#pragma once

#include "Features/Settings/Tags/TagEditRequest.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vorla {

class SettingsPage;
class TagEditorView;
class TagSettingsList;
class TagsPlaceholder;
class ThreadStore;

// The Tags page: every tag with the number of threads that carry it, narrowed by a search field, each
// renamed or merged through the tag editor sheet. Its Undo button takes back the newest saved change of
// the whole store, whatever made it; Ctrl+Z does too, except that in the search field it first takes back
// the typing.
class TagsSettingsView final : public QWidget {
    Q_OBJECT

public:
    explicit TagsSettingsView(ThreadStore& store, QWidget* parent = nullptr);

    // The open editor sheet; none while no sheet is up.
    TagEditorView* editor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Symbols and colours follow a change of the desktop's appearance.
    void changeEvent(QEvent* event) override;

private:
    void paintSymbols();
    QWidget* makeToolbar();
    QWidget* makeList();
    void edit(const TagEditRequest& request);
    void undo();
    void scrollToCurrentRow();
    void refresh();
    void refreshList();

    ThreadStore& m_store;
    // The failure of the last undo, until an undo succeeds.
    std::optional<QString> m_error;
    QLineEdit* m_search = nullptr;
    QAction* m_searchSymbol = nullptr;
    QAction* m_undo = nullptr;
    QToolButton* m_undoButton = nullptr;
    SettingsPage* m_page = nullptr;
    TagsPlaceholder* m_placeholder = nullptr;
    TagSettingsList* m_list = nullptr;
    QLabel* m_errorLine = nullptr;
    QPointer<TagEditorView> m_editor;
    // One refresh for the several signals a store change sends.
    QTimer m_refresh;
};

} // namespace vorla
