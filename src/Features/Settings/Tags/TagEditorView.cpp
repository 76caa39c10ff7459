/*
 * Runs a dialog that renames one tag or merges it into another. The request's operation decides
 * which fields are built, so the widgets of the other operation stay null and are checked for, or
 * ruled out by the operation, before use. Typing, choosing a destination and changes in the store
 * all lead to render(), which works out the messages, the count, the button state and the height
 * again from the live store. save() hands the change to the store and closes the dialog only if
 * that succeeds.
 */
#include "Features/Settings/Tags/TagEditorView.h"

#include "DesignSystem/EscapedText.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/TextPaste.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Settings/Controls/SettingsText.h"
#include "Features/Settings/Tags/TagEditorMessage.h"
#include "Features/Settings/Tags/TagListing.h"
#include "Features/Threads/TagInput.h"
#include "Features/Threads/ThreadStore.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorla {
namespace {

using Operation = TagEditRequest::Operation;

// Also the width fitHeight() measures wrapped text at, so the dialog's width and its height
// calculation must keep using the same value.
constexpr int sheetWidth = 380;

QLabel* makeSecondaryLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    makeSecondary(*label);
    return label;
}

} // namespace

TagEditorView::TagEditorView(const TagEditRequest& request, ThreadStore& store, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , m_request(request) {
    const bool renaming = request.operation == Operation::rename;
    const QString title = renaming ? QStringLiteral("Rename Tag") : QStringLiteral("Merge Tags");
    setWindowTitle(title);
    setFixedWidth(sheetWidth);
    // A sheet is a window of its own, so it does not inherit the page's font.
    setFont(VorlaFont::body());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(spacing::margins(Spacing::xLarge));
    layout->setSpacing(spacing::points(Spacing::large));

    auto* heading = new QLabel(title, this);
    heading->setFont(VorlaFont::headline());
    layout->addWidget(heading);
    layout->addWidget(renaming ? makeRenameFields() : makeMergeFields());
    m_error = new TagEditorMessage(this);
    layout->addWidget(m_error);
    layout->addWidget(makeButtons());

    // New tags can change both the list of destinations and the validity of a typed name, so the
    // list is refilled before render() judges it.
    connect(&m_store, &ThreadStore::tagsChanged, this, [this] {
        fillDestinations();
        render();
    });
    // Threads affect only the count of a merge, so the destinations need no refill here.
    connect(&m_store, &ThreadStore::threadsChanged, this, &TagEditorView::render);
    // Must come before render(), because canSave() reads the index of the list filled here. When
    // renaming, there is no list and the call does nothing.
    fillDestinations();
    render();
}

QWidget* TagEditorView::makeRenameFields() {
    auto* fields = new QWidget(this);
    auto* layout = new QVBoxLayout(fields);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing::points(Spacing::small));
    // Starts with the current name. As long as the text normalizes to that name, canSave() keeps
    // the button disabled.
    m_name = new QLineEdit(m_request.tag.name, fields);
    textPaste::pasteThroughReader(*m_name);
    m_name->setPlaceholderText(QStringLiteral("Name"));
    m_name->setAccessibleName(QStringLiteral("Name"));
    layout->addWidget(m_name);
    m_validation = new TagEditorMessage(fields);
    layout->addWidget(m_validation);
    connect(m_name, &QLineEdit::textChanged, this, &TagEditorView::render);
    return fields;
}

QWidget* TagEditorView::makeMergeFields() {
    auto* fields = new QWidget(this);
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(spacing::points(Spacing::large));
    grid->setVerticalSpacing(spacing::points(Spacing::medium));
    grid->addWidget(makeSecondaryLabel(QStringLiteral("From"), fields), 0, 0);
    auto* from = new QLabel(u'#' + m_request.tag.name, fields);
    // Plain text keeps a name that looks like markup from being rendered as rich text.
    from->setTextFormat(Qt::PlainText);
    setPlainToolTip(*from, m_request.tag.name);
    // A long name is cut at the sheet's edge rather than widening it; the tooltip holds it whole.
    from->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addWidget(from, 0, 1);
    grid->addWidget(makeSecondaryLabel(QStringLiteral("Into"), fields), 1, 0);
    m_destination = new QComboBox(fields);
    m_destination->setAccessibleName(QStringLiteral("Destination tag"));
    // As wide as the sheet allows, so long names show whole.
    m_destination->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_destination->setMinimumContentsLength(8);
    m_destination->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grid->addWidget(m_destination, 1, 1);
    grid->setColumnStretch(1, 1);
    // Connected before m_save exists. That works because the list is still empty, and
    // fillDestinations() blocks the signal while it fills it.
    connect(m_destination, &QComboBox::currentIndexChanged, this, &TagEditorView::render);
    return fields;
}

QWidget* TagEditorView::makeButtons() {
    auto* buttons = new QWidget(this);
    auto* layout = new QHBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_request.operation == Operation::merge) {
        m_affected = makeCaptionLabel(QString(), buttons);
        m_affected->setWordWrap(false);
        layout->addWidget(m_affected);
    }
    layout->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), buttons);
    // Push buttons in a dialog are auto-default unless told otherwise, so a focused Cancel would
    // take the Enter key. With this off, Enter stays with the default button below.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
    m_save = new QPushButton(m_request.operation == Operation::rename ? QStringLiteral("Rename")
                                                                      : QStringLiteral("Merge"),
                             buttons);
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &TagEditorView::save);
    layout->addWidget(m_save);
    return buttons;
}

// Leaves out the edited tag by id, not by name, and reads the store on each call. Both the merge
// list and the duplicate check of a rename rely on it.
QList<WorkTag> TagEditorView::destinations() const {
    QList<WorkTag> others;
    std::ranges::copy_if(m_store.tags(), std::back_inserter(others),
                         [this](const WorkTag& tag) { return tag.id != m_request.tag.id; });
    return tagListing::sortedByName(std::move(others));
}

// Explains why a typed name cannot be used. An empty field gets no message, so that clearing the
// text to start over does not raise an error; canSave() still judges it.
std::optional<QString> TagEditorView::validationMessage() const {
    // The operation is tested first because m_name is null when merging.
    if (m_request.operation == Operation::merge || m_name->text().isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QString> normalized = TagInput::normalizedName(m_name->text());
    if (!normalized) {
        return QStringLiteral("Use letters, numbers, hyphens, or underscores.");
    }
    const QList<WorkTag> others = destinations();
    // Compares the normalized name, so different spellings that normalize alike count as the same.
    // The edited tag is not among the others, so its own name is not reported as taken.
    if (std::ranges::any_of(others, [&](const WorkTag& tag) { return tag.name == *normalized; })) {
        return QStringLiteral("#%1 already exists.").arg(*normalized);
    }
    return std::nullopt;
}

bool TagEditorView::canSave() const {
    const QList<WorkTag>& tags = m_store.tags();
    // The edited tag may have been deleted or merged away since the dialog opened; then neither
    // operation can be saved.
    if (std::ranges::none_of(tags, [this](const WorkTag& tag) { return tag.id == m_request.tag.id; })) {
        return false;
    }
    if (m_request.operation == Operation::rename) {
        const std::optional<QString> normalized = TagInput::normalizedName(m_name->text());
        // Three conditions: the text normalizes to a name, no other tag has that name, and it
        // differs from the current one.
        return normalized && !validationMessage() && *normalized != m_request.tag.name;
    }
    // Every listed destination is another tag that exists now.
    return m_destination->currentIndex() > 0;
}

// Rebuilds the destinations and keeps the chosen one by id, so a renamed or moved tag stays
// chosen. Callers run render() afterwards, since the change of index is not signalled.
void TagEditorView::fillDestinations() {
    if (m_destination == nullptr) {
        return;
    }
    // Must be read before clear(). If the id is no longer listed, findData() gives -1 and max(0,
    // -1) selects the placeholder at index 0.
    const QVariant chosen = m_destination->currentData();
    // Without this, clearing and adding items would signal index changes and run render() on a
    // half-filled list.
    const QSignalBlocker quiet(m_destination);
    m_destination->clear();
    m_destination->addItem(QStringLiteral("Choose a tag…"));
    for (const WorkTag& tag : destinations()) {
        m_destination->addItem(u'#' + tag.name, tag.id);
    }
    // A destination that vanished leaves no choice rather than another tag.
    m_destination->setCurrentIndex(std::max(0, m_destination->findData(chosen)));
}

void TagEditorView::render() {
    if (m_validation != nullptr) {
        m_validation->setMessage(validationMessage());
    }
    if (m_affected != nullptr) {
        // A tag on no thread is missing from the hash, and value() then gives 0, so the label
        // reads "0 threads affected".
        const qsizetype affected = tagListing::threadCounts(m_store.threads()).value(m_request.tag.id);
        m_affected->setText(tagListing::threadCountText(affected) + QStringLiteral(" affected"));
    }
    m_save->setEnabled(canSave());
    // Comes last, because the messages set above may have appeared or vanished and changed the
    // height needed.
    fitHeight();
}

void TagEditorView::fitHeight() {
    // The sheet keeps its width and grows or shrinks with the messages it shows.
    QLayout& content = *layout();
    // Showing or hiding a message invalidates the layout; activating it now makes the heights
    // below reflect the new contents. Wrapped text needs the height for this width, not the plain
    // size hint.
    content.activate();
    setFixedHeight(content.hasHeightForWidth() ? content.totalHeightForWidth(sheetWidth)
                                               : content.totalSizeHint().height());
}

void TagEditorView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Renaming starts with typing; merging with a choice, so nothing is focused for it.
    if (m_name != nullptr) {
        m_name->setFocus();
    }
}

void TagEditorView::save() {
    std::expected<void, ThreadStoreError> result;
    if (m_request.operation == Operation::merge) {
        const QVariant destination = m_destination->currentData();
        // The placeholder carries no data. This method is public and can be called without the
        // button, so the choice is checked here too.
        if (!destination.isValid()) {
            return;
        }
        result = m_store.mergeTag(m_request.tag.id, destination.toUuid());
    } else {
        // Passes the text as typed, not the normalized name that canSave() compared.
        result = m_store.renameTag(m_request.tag.id, m_name->text());
    }
    if (result) {
        accept();
        return;
    }
    m_error->setMessage(result.error().errorDescription());
    // This message is set outside render(), so the height has to be fitted here as well.
    fitHeight();
}

} // namespace vorla
