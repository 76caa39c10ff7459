/*
 * Keeps the page in step with the thread store: store signals start a zero-length timer, which
 * ends in one refresh of the list, the Undo button and the error line. Typing in the search field
 * takes the shorter path and rebuilds only the list. Edits run the other way: a row's request
 * opens the editor sheet with the store, while undo calls the store directly and keeps its failure
 * in m_error. The constructor has to create all widgets before the first paintSymbols and refresh,
 * since both use them without null checks.
 */
#include "Features/Settings/Tags/TagsSettingsView.h"

#include "DesignSystem/EscapedText.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/TextPaste.h"
#include "DesignSystem/VorlaColor.h"
#include "Features/Settings/Controls/SettingsFormSection.h"
#include "Features/Settings/Controls/SettingsPage.h"
#include "Features/Settings/Controls/SettingsSymbol.h"
#include "Features/Settings/Controls/SettingsText.h"
#include "Features/Settings/Tags/TagEditorView.h"
#include "Features/Settings/Tags/TagListing.h"
#include "Features/Settings/Tags/TagSettingsList.h"
#include "Features/Settings/Tags/TagSettingsRowDelegate.h"
#include "Features/Settings/Tags/TagsPlaceholder.h"
#include "Features/Threads/ThreadStore.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorla {
namespace {

const QKeySequence undoKey(Qt::CTRL | Qt::Key_Z);

// The event has to be a key event, as the cast is unchecked. The whole combination is compared, so
// Ctrl+Shift+Z doesn't count as undo.
bool isUndoKey(const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    return QKeySequence(key->keyCombination()) == undoKey;
}

} // namespace

TagsSettingsView::TagsSettingsView(ThreadStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeToolbar());
    m_page = new SettingsPage(this);
    layout->addWidget(m_page, 1);
    auto* section = new SettingsFormSection(QString(), m_page);
    section->addRow(makeList())->layout()->setContentsMargins(0, 0, 0, 0);
    m_errorLine = section->setFooterText(QString());
    m_page->addSection(section);

    // Each start() restarts the pending timer, so tagsChanged and threadsChanged sent in a row
    // lead to one timeout once control is back in the event loop.
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(0);
    connect(&m_refresh, &QTimer::timeout, this, &TagsSettingsView::refresh);
    for (const auto changed : {&ThreadStore::tagsChanged, &ThreadStore::threadsChanged,
                               &ThreadStore::loadErrorChanged, &ThreadStore::historyChanged}) {
        connect(&m_store, changed, &m_refresh, qOverload<>(&QTimer::start));
    }
    // The toolbar's symbols are created without icons and the error line without its colour; this
    // first call supplies them.
    paintSymbols();
    refresh();
}

TagEditorView* TagsSettingsView::editor() const {
    return m_editor;
}

void TagsSettingsView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A palette can arrive while the constructor is still building the page.
    if (event->type() == QEvent::PaletteChange && m_errorLine != nullptr) {
        paintSymbols();
        refresh();
    }
}

void TagsSettingsView::paintSymbols() {
    const qreal ratio = devicePixelRatioF();
    m_undo->setIcon(settingsSymbolPixmap(QStringLiteral("arrow.uturn.backward"), 16,
                                         VorlaColor::label(palette()), ratio));
    m_searchSymbol->setIcon(settingsSymbolPixmap(QStringLiteral("magnifyingglass"), 16,
                                                 VorlaColor::secondaryLabel(palette()), ratio));
    setTextColor(*m_errorLine, VorlaColor::red(palette()));
}

QWidget* TagsSettingsView::makeToolbar() {
    auto* toolbar = new QWidget(this);
    auto* layout = new QHBoxLayout(toolbar);
    layout->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::xLarge) +
                               spacing::margins(Qt::TopEdge, Spacing::medium));
    layout->setSpacing(spacing::points(Spacing::small));
    layout->addStretch(1);

    m_undo = new QAction(QStringLiteral("Undo"), this);
    m_undo->setShortcut(undoKey);
    // Anywhere in the window, as a toolbar button's key is.
    m_undo->setShortcutContext(Qt::WindowShortcut);
    connect(m_undo, &QAction::triggered, this, &TagsSettingsView::undo);
    addAction(m_undo);
    m_undoButton = new QToolButton(toolbar);
    m_undoButton->setDefaultAction(m_undo);
    m_undoButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_undoButton->setAutoRaise(true);
    m_undoButton->setAccessibleName(QStringLiteral("Undo"));
    layout->addWidget(m_undoButton);

    m_search = new QLineEdit(toolbar);
    m_search->setPlaceholderText(QStringLiteral("Search Tags"));
    m_search->setAccessibleName(QStringLiteral("Search Tags"));
    m_search->setClearButtonEnabled(true);
    // The empty icon only reserves the place; paintSymbols draws the real one in the palette's
    // colour.
    m_searchSymbol = m_search->addAction(QIcon(), QLineEdit::LeadingPosition);
    m_search->setFixedWidth(220);
    m_search->installEventFilter(this);
    textPaste::pasteThroughReader(*m_search);
    connect(m_search, &QLineEdit::textChanged, this, &TagsSettingsView::refreshList);
    layout->addWidget(m_search);
    return toolbar;
}

QWidget* TagsSettingsView::makeList() {
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_placeholder = new TagsPlaceholder(content);
    layout->addWidget(m_placeholder);
    m_list = new TagSettingsList(content);
    layout->addWidget(m_list);
    // Once the menu has closed, so the sheet is what the keyboard reaches.
    connect(m_list, &TagSettingsList::editRequested, this, &TagsSettingsView::edit, Qt::QueuedConnection);
    // The list is as tall as its rows and doesn't scroll itself, so moving through it by keyboard
    // has to move the page.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TagsSettingsView::scrollToCurrentRow);
    return content;
}

bool TagsSettingsView::eventFilter(QObject* watched, QEvent* event) {
    // Ctrl+Z in the search field takes back the typing first; once there is none, the saved changes.
    const bool undoInSearch =
        watched == m_search &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) && isUndoKey(event);
    // While there is typing to undo, the field handles the key itself and the store is left alone.
    if (!undoInSearch || m_search->isUndoAvailable()) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Left to the window's shortcut: the Undo button's.
        event->ignore();
    }
    // Keeps the field from seeing the event: it would accept the ShortcutOverride and so hold the
    // key back from the window's shortcut. A KeyPress still arrives when the Undo action is
    // disabled, and is swallowed here.
    return true;
}

void TagsSettingsView::edit(const TagEditRequest& request) {
    // One sheet at a time: a second request that was already queued is dropped. The sheet deletes
    // itself on closing, which clears the QPointer and lets the next request through.
    if (m_editor) {
        return;
    }
    m_editor = new TagEditorView(request, m_store, this);
    m_editor->setAttribute(Qt::WA_DeleteOnClose);
    m_editor->setWindowModality(Qt::WindowModal);
    m_editor->open();
}

void TagsSettingsView::undo() {
    const std::expected<QString, ThreadStoreError> undone = m_store.undo();
    // A success also clears the message of an earlier failure.
    m_error = undone ? std::nullopt : std::optional(undone.error().errorDescription());
    refresh();
}

void TagsSettingsView::scrollToCurrentRow() {
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid()) {
        return;
    }
    const QRect row = m_list->visualRect(current);
    // visualRect is in the list viewport's coordinates, while ensureVisible expects those of the
    // page's content widget.
    const QPoint centre = m_list->viewport()->mapTo(m_page->widget(), row.center());
    // The vertical margin counts from the row's centre: for a row 40 high, 40 pixels either way
    // show the whole row and 20 pixels beyond each edge.
    m_page->ensureVisible(centre.x(), centre.y(), 0, row.height());
}

void TagsSettingsView::refresh() {
    // Called directly, as after an undo, this does the work of a refresh still waiting, so the
    // timer needn't fire for the same change.
    m_refresh.stop();
    refreshList();
    const std::optional<QString> newest = m_store.undoActionName();
    m_undo->setEnabled(newest.has_value());
    // The name comes from the store and is escaped for the tooltip, which may be read as rich
    // text. The accessible description gets it unescaped, or a screen reader would speak the
    // entities.
    const QString help = newest ? QStringLiteral("Undo ") + *newest : QStringLiteral("Undo");
    m_undo->setToolTip(escapedForRichText(help));
    // The button shows the action's tooltip; a screen reader would read it as the button's description.
    m_undoButton->setAccessibleDescription(help);
    // A failed undo takes precedence over a load error, which shows again once an undo succeeds.
    const std::optional<QString> problem = m_error ? m_error : m_store.loadError();
    m_errorLine->setText(problem.value_or(QString()));
    m_errorLine->setVisible(problem.has_value());
}

void TagsSettingsView::refreshList() {
    const QList<WorkTag>& tags = m_store.tags();
    const QString query = m_search->text();
    const QList<WorkTag> shown = tagListing::visible(tags, query);
    // An empty store is tested first, so that "No tags yet" appears even with text in the search
    // field. When rows are shown, the placeholder keeps its old content and is merely hidden.
    if (tags.isEmpty()) {
        m_placeholder->setContent(QStringLiteral("tag"), QStringLiteral("No tags yet"),
                                  QStringLiteral("Add a #tag to a thread to get started."));
    } else if (shown.isEmpty()) {
        m_placeholder->setContent(QStringLiteral("magnifyingglass"),
                                  QStringLiteral("No Results for “%1”").arg(query),
                                  QStringLiteral("Check the spelling or try a new search."));
    }
    m_placeholder->setVisible(shown.isEmpty());
    m_list->setVisible(!shown.isEmpty());

    const QHash<QUuid, qsizetype> counts = tagListing::threadCounts(m_store.threads());
    QList<TagSettingsListModel::Row> rows;
    rows.reserve(shown.size());
    for (const WorkTag& tag : shown) {
        // A tag that no thread carries has no entry in the hash; value() then gives 0.
        rows.append({tag, counts.value(tag.id)});
    }
    m_list->setRows(std::move(rows));
    // Counts all tags, not the shown ones: a search that leaves one row must not take away merging
    // while the store holds another tag.
    m_list->setCanMerge(tags.size() >= 2);
}

} // namespace vorla
