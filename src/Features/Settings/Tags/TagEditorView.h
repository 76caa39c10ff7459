#pragma once

#include "Features/Settings/Tags/TagEditRequest.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vorla {

class TagEditorMessage;
class ThreadStore;

// The sheet that renames a tag or merges it into another, checking a typed name as it changes. The store
// performs the change as one undoable step; the sheet closes after a save or on Cancel and stays open to
// show why a save failed. Buttons follow the live store: a tag that vanished can no longer be saved.
class TagEditorView final : public QDialog {
    Q_OBJECT

public:
    TagEditorView(const TagEditRequest& request, ThreadStore& store, QWidget* parent = nullptr);

    const TagEditRequest& request() const { return m_request; }

    // Performs the request; on success the sheet closes.
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeRenameFields();
    QWidget* makeMergeFields();
    QWidget* makeButtons();
    // The other tags, in name order.
    QList<WorkTag> destinations() const;
    std::optional<QString> validationMessage() const;
    bool canSave() const;
    void fillDestinations();
    void render();
    void fitHeight();

    ThreadStore& m_store;
    const TagEditRequest m_request;
    QLineEdit* m_name = nullptr;
    TagEditorMessage* m_validation = nullptr;
    QComboBox* m_destination = nullptr;
    QLabel* m_affected = nullptr;
    TagEditorMessage* m_error;
    QPushButton* m_save = nullptr;
};

} // namespace vorla
