#pragma once

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Views/Common/ListGlyph.h"
#include "Features/Threads/ThreadModels.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class QHBoxLayout;
class QLabel;

namespace vorla {

class AppPreferences;
class OverlayScene;
class PlacesEditor;
class ThreadDetailControlsChip;
class ThreadDetailControlsPulse;

// The row under a thread's title: the reminder and snooze chips, then the Places count and the age text.
// Each chip opens its tool; the reminder and snooze chips can also remove what they show. When the row
// does not fit, the Places count and the age go under the chips instead of being cut off. A paste that
// adds Places to the draft bounces the Places count.
class ThreadDetailControls final : public QWidget {
    Q_OBJECT

public:
    ThreadDetailControls(const OverlayScene& scene, const PlacesEditor& places,
                         const OverlayCommands& commands, AppPreferences& preferences,
                         QWidget* parent = nullptr);

    void present(const WorkThread& thread, Date now);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct DateChip {
        ListGlyph::Icon glyph;
        QString name;
        QString accessibleName;
        QString help;
        std::function<void()> open;
        QString removal;
        std::function<void()> remove;
    };
    ThreadDetailControlsChip* makeDateChip(DateChip chip);
    void showReminder(const WorkThread& thread, Date now);
    void showSnooze(const WorkThread& thread, Date now);
    void showPlaces(const WorkThread& thread);
    void showAge(const WorkThread& thread, Date now);
    QSize metadataSize() const;
    QMargins pulseRoom() const;
    bool fitsOneRow(int width) const;
    void layOut();

    const OverlayScene& m_scene;
    OverlayCommands m_commands;
    AppPreferences& m_preferences;
    QWidget* m_dates;
    QHBoxLayout* m_datesLayout;
    // The chips stay for the view's life and only change: one of them may hold the pointer or be
    // handling the click or menu that led to a new render.
    ThreadDetailControlsChip* m_reminder;
    ThreadDetailControlsChip* m_snooze;
    ThreadDetailControlsChip* m_places;
    ThreadDetailControlsPulse* m_pulse;
    QLabel* m_age;
    // What is shown, to colour it again for a new palette.
    std::optional<std::pair<WorkThread, Date>> m_shown;
};

} // namespace vorla
