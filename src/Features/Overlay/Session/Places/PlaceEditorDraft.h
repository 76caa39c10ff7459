#pragma once

#include "Features/Threads/ThreadModels.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

namespace vorla {

// The Place being added or edited in the Place editor. The editor's fields edit it in place; the open tool
// holds it, so a followed thread link brings it back with its edits.
class PlaceEditorDraft : public QObject {
    Q_OBJECT

public:
    // From a saved Place (a missing value becomes the empty text), or empty for a new Place.
    explicit PlaceEditorDraft(const std::optional<ThreadReference>& reference, QObject* parent = nullptr);

    // The saved Place being edited; none for a new Place.
    const std::optional<QUuid>& placeID() const { return m_placeID; }
    const QString& label() const { return m_label; }
    const QString& value() const { return m_value; }
    // None lets the icon follow the value.
    std::optional<PlaceIcon> icon() const { return m_icon; }
    const std::optional<QUuid>& targetThreadID() const { return m_targetThreadID; }

    void setLabel(const QString& label);
    void setValue(const QString& value);
    void setIcon(std::optional<PlaceIcon> icon);
    void setTargetThreadID(const std::optional<QUuid>& targetThreadID);

    // Something other than blanks and line breaks in the label or the value.
    bool canApply() const;

Q_SIGNALS:
    void labelChanged();
    void valueChanged();
    void iconChanged();
    void targetThreadIDChanged();

private:
    const std::optional<QUuid> m_placeID;
    QString m_label;
    QString m_value;
    std::optional<PlaceIcon> m_icon;
    std::optional<QUuid> m_targetThreadID;
};

} // namespace vorla
