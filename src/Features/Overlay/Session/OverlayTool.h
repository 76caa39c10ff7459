#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace vorla {

class HistoryEditorDraft;
class PlaceEditorDraft;

// The tool panel open over the composer. The two editors carry their draft by reference: the editor views
// edit it in place, and whoever holds the tool (the session, a saved thread visit) holds that same draft.
// Tools have no equality; compare kinds.
class OverlayTool {
public:
    enum class Kind { places, placeEditor, history, historyEditor, reminder, snooze, tags };
    // The modal panels the tools share: the Places list and the Place editor, the History list and the status
    // editor, the reminder and the snooze editor. The tag picker has none.
    enum class Panel { places, history, dateEditor };

    static OverlayTool placeEditor(std::shared_ptr<PlaceEditorDraft> draft) {
        OverlayTool tool(Kind::placeEditor);
        tool.m_placeEditorDraft = std::move(draft);
        return tool;
    }
    static OverlayTool historyEditor(std::shared_ptr<HistoryEditorDraft> draft) {
        OverlayTool tool(Kind::historyEditor);
        tool.m_historyEditorDraft = std::move(draft);
        return tool;
    }
    static OverlayTool places() { return OverlayTool(Kind::places); }
    static OverlayTool history() { return OverlayTool(Kind::history); }
    static OverlayTool reminder() { return OverlayTool(Kind::reminder); }
    static OverlayTool snooze() { return OverlayTool(Kind::snooze); }
    static OverlayTool tags() { return OverlayTool(Kind::tags); }

    Kind kind() const { return m_kind; }
    std::optional<Panel> panel() const {
        switch (m_kind) {
        case Kind::places:
        case Kind::placeEditor:
            return Panel::places;
        case Kind::history:
        case Kind::historyEditor:
            return Panel::history;
        case Kind::reminder:
        case Kind::snooze:
            return Panel::dateEditor;
        case Kind::tags:
            break;
        }
        return std::nullopt;
    }
    // The editor's draft; null for every other tool.
    PlaceEditorDraft* placeEditorDraft() const { return m_placeEditorDraft.get(); }
    HistoryEditorDraft* historyEditorDraft() const { return m_historyEditorDraft.get(); }

private:
    explicit OverlayTool(Kind kind)
        : m_kind(kind) {}

    Kind m_kind;
    std::shared_ptr<PlaceEditorDraft> m_placeEditorDraft;
    std::shared_ptr<HistoryEditorDraft> m_historyEditorDraft;
};

} // namespace vorla
