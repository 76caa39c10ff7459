/*
 * Keeps a list of finished rows and replaces all of it when the draft, the composer, the threads,
 * the page titles or a favicon change. Those signals go through a coalesced refresh that ends in
 * rebuild, while a move of the focus goes straight to followFocus and touches single rows. m_rows,
 * m_rowIndices and m_selectedRow belong together: the last two hold positions in the first, so
 * they have to be renewed whenever it is.
 */
#include "Features/Overlay/Views/Places/PlacesListModel.h"

#include "DesignSystem/EscapedText.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Views/Common/CoalescedRefresh.h"
#include "Features/Overlay/Views/Places/PlaceFavicons.h"
#include "Features/Places/PlacePageTitles.h"
#include "Features/Places/PlaceURLs.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

namespace vorla {

namespace {

constexpr qsizetype numberedRows = 9;
// A row, its tooltip and what a screen reader hears of it are one line each: a longer text (a Place's value
// can be a megabyte) is cut in the middle before anything measures, draws or sends it.
constexpr qsizetype shownCharacters = 500;

QString shownLine(const QString& text) {
    return unicode::elidedToOneLine(text, shownCharacters);
}

// A thread link has no address of its own, whatever its value says.
std::optional<QUrl> placeURL(const ThreadReference& place) {
    return place.targetThreadID ? std::nullopt : place.url();
}

// Also supplies the words of the accessibility hint, so the row and the screen reader name the
// same action.
QString actionTitle(const ThreadReference& place) {
    if (place.targetThreadID) {
        return QStringLiteral("Open thread");
    }
    return placeURL(place) ? QStringLiteral("Open place") : QStringLiteral("Copy value");
}

} // namespace

PlacesListModel::PlacesListModel(const OverlayScene& scene, const PlacesEditor& places,
                                 const ThreadComposer& composer, OverlayFocus& focus, QObject* parent)
    : QAbstractListModel(parent)
    , m_places(places)
    , m_focus(focus)
    , m_favicons(new PlaceFavicons(scene.loadFavicon(), this))
    , m_refresh(new CoalescedRefresh([this] { rebuild(); }, this)) {
    m_refresh->follow(&places, &PlacesEditor::changed);
    m_refresh->follow(&composer, &ThreadComposer::changed);
    m_refresh->follow(&scene.store(), &ThreadStore::threadsChanged);
    m_refresh->follow(&scene.pageTitles(), &PlacePageTitles::titlesChanged);
    m_refresh->follow(m_favicons, &PlaceFavicons::loaded);
    // Not coalesced, so the selection moves at once. A focused Place that the rows do not hold yet
    // simply gives no row, and the next rebuild selects it.
    connect(&focus, &OverlayFocus::fieldChanged, this, &PlacesListModel::followFocus);
    rebuild();
}

// The list is flat: by Qt's convention a valid parent asks for the children of a row, and there
// are none.
int PlacesListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

// Serves text for tooltips and accessibility; the delegate gets everything it draws through row()
// instead.
QVariant PlacesListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.title;
    case Qt::AccessibleDescriptionRole:
        return row.accessibleHint.isEmpty() ? row.accessibleValue
                                            : row.accessibleValue + QStringLiteral(". ") + row.accessibleHint;
    case Qt::ToolTipRole:
        // Qt shows a tooltip that looks like markup as rich text, so a Place's own text is escaped
        // to appear literally.
        return escapedForRichText(row.toolTip);
    default:
        return {};
    }
}

// Answers from the last rebuild, so a Place just added to the draft is not found until the refresh
// has run or flush is called.
std::optional<int> PlacesListModel::rowOf(const QUuid& placeID) const {
    const auto found = m_rowIndices.constFind(placeID);
    return found == m_rowIndices.cend() ? std::nullopt : std::optional(*found);
}

std::optional<int> PlacesListModel::focusedRow() const {
    const std::optional<OverlayField>& focused = m_focus.field();
    return focused && focused->kind == OverlayField::place ? rowOf(focused->placeID) : std::nullopt;
}

// The action title depends on the selection, so both are set here together. It stays empty for a
// removed Place or one without a value, even when selected.
void PlacesListModel::setSelected(Row& row, bool selected) {
    row.selected = selected;
    row.actionTitle = selected && !row.removed && row.place.value ? actionTitle(row.place) : QString();
}

void PlacesListModel::followFocus() {
    // Moving among the rows changes the two rows the selection leaves and reaches, no other.
    const std::optional<int> focused = focusedRow();
    if (focused == m_selectedRow) {
        return;
    }
    // The exchange yields the old row while storing the new one. Going from row 2 to row 5 visits
    // 2, which differs from the focus and is deselected, then 5, which is selected. When the focus
    // leaves the list, the second entry is empty and is skipped.
    for (const std::optional<int> changed : {std::exchange(m_selectedRow, focused), focused}) {
        if (changed) {
            setSelected(m_rows[*changed], changed == focused);
            Q_EMIT dataChanged(index(*changed), index(*changed));
        }
    }
}

void PlacesListModel::flush() {
    m_refresh->flush();
}

// Fills in everything but the selection and its action title, which rebuild sets afterwards. The
// number is the position counted from zero.
PlacesListModel::Row PlacesListModel::makeRow(const ThreadReference& place, qsizetype number,
                                              const PlacesComparison& comparison) const {
    const PlacesEditor& places = m_places;
    Row row;
    row.place = place;
    row.title = shownLine(places.placeTitle(place));
    row.removed = comparison.isRemoved(place.id);
    row.unavailable = place.targetThreadID && places.isThreadLinkUnavailable(place);
    row.changed = comparison.hasChanges(place);
    const bool opens = !row.removed && place.value.has_value();
    if (opens) {
        // Position 0 shows "1" and position 8 shows "9"; from position 9 on the rows share the
        // Ctrl+Return cap.
        row.keycap = number < numberedRows ? QString::number(number + 1) : QStringLiteral("⌘↩");
    }
    const std::optional<QUrl> url = placeURL(place);
    const QString shownValue = PlaceURLs::shownValue(place.value.value_or(QString()));
    row.favicon = m_favicons->image(place.id);
    row.icon =
        PlaceIconContent::forPlace(place.icon, url, place.targetThreadID.has_value(), !row.favicon.isNull());
    if (!place.targetThreadID) {
        row.toolTip = shownLine(place.value ? shownValue : place.label);
    } else {
        row.toolTip = row.unavailable ? QStringLiteral("Thread unavailable")
                                      : QStringLiteral("Open thread: ") + row.title;
    }
    // The order sets the precedence: a broken thread link that is also being removed is read as
    // pending removal.
    if (row.removed) {
        row.accessibleValue = QStringLiteral("Pending removal");
    } else if (row.unavailable) {
        row.accessibleValue = QStringLiteral("Thread unavailable");
    } else if (place.targetThreadID) {
        row.accessibleValue = QStringLiteral("Linked thread");
    } else {
        row.accessibleValue = shownLine(shownValue);
    }
    if (opens) {
        row.accessibleHint = actionTitle(place) + QStringLiteral(" with Ctrl+Return");
    }
    return row;
}

void PlacesListModel::rebuild() {
    // Compared once: asked of each row, it made every key in a long list cost the cube of its length.
    const PlacesComparison comparison = m_places.comparison();
    const QList<ThreadReference>& shown = comparison.displayed();
    QHash<QUuid, std::optional<QUrl>> addresses;
    for (const ThreadReference& place : shown) {
        addresses.insert(place.id, PlaceIconContent::faviconAddress(place.icon, placeURL(place)));
    }
    // Comes before the rows are made, because makeRow reads the images from m_favicons. Places
    // without a favicon address are passed too, with an empty entry.
    m_favicons->show(addresses);
    beginResetModel();
    m_rows.clear();
    m_rowIndices.clear();
    for (qsizetype number = 0; number < shown.size(); ++number) {
        m_rows.append(makeRow(shown.at(number), number, comparison));
        m_rowIndices.insert(shown.at(number).id, static_cast<int>(number));
    }
    // Has to follow the loop, since it looks the focused Place up in m_rowIndices. Inside the
    // reset the selection needs no dataChanged of its own.
    m_selectedRow = focusedRow();
    if (m_selectedRow) {
        setSelected(m_rows[*m_selectedRow], true);
    }
    endResetModel();
    // Sent after the reset has ended, so that whoever listens can already select and measure the
    // new rows.
    Q_EMIT rebuilt();
}

} // namespace vorla
