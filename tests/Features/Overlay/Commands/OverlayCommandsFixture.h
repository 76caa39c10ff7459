#pragma once

#include "Features/Overlay/Commands/DateEditor/DateEditorCommands.h"
#include "Features/Overlay/Commands/History/HistoryCommands.h"
#include "Features/Overlay/Commands/List/ListCommands.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Commands/Palette/PaletteRows.h"
#include "Features/Overlay/Commands/Places/PlaceCommands.h"
#include "Features/Overlay/Commands/Tags/TagCommands.h"
#include "Features/Overlay/Commands/Thread/ThreadCommands.h"
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/History/HistoryEditorDraft.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"

namespace vorla::testing {

inline ThreadReference makePlace(const QString& label, const QString& value,
                                 const std::optional<QUuid>& targetThreadID = std::nullopt) {
    return ThreadReference(QUuid::createUuid(), label, value, std::nullopt, targetThreadID, Date(0));
}

// A session and the focus its commands move.
class OverlayCommandsTest : public OverlaySessionTest {
protected:
    OverlayCommands commands() { return OverlayCommands(*session, focus); }

    // Adds an update to the open thread's store copy through the session, as typing and saving does.
    void writeStatus(const QString& text) {
        session->composer().setStatusInput(OverlayTextInput::caretAtEnd(text));
        ASSERT_TRUE(session->composerFlows().saveStatus(now));
    }

    OverlayFocus focus;
};

// Two open threads, the first with a saved Place, and a resolved one, over the fixture `Base`.
template <typename Base> class TwoOpenThreadsAndAResolvedOne : public Base {
protected:
    void SetUp() override {
        place = makePlace(QStringLiteral("Spec"), QStringLiteral("https://example.com/spec"));
        first = makeThread(QStringLiteral("Alpha"), ThreadTurn::mine, this->now.addingSeconds(-300), {place});
        second = makeThread(QStringLiteral("Budget"), ThreadTurn::mine, this->now.addingSeconds(-200));
        done = resolvedThread(
            makeThread(QStringLiteral("Done"), ThreadTurn::mine, this->now.addingSeconds(-900)), this->now);
        this->start({first, second, done});
    }

    ThreadReference place;
    WorkThread first;
    WorkThread second;
    WorkThread done;
};

} // namespace vorla::testing
