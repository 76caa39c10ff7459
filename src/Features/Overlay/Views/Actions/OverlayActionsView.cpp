#include "Features/Overlay/Views/Actions/OverlayActionsView.h"

#include "DesignSystem/CommandHint.h"
#include "DesignSystem/Divider.h"
#include "DesignSystem/SlimScrollBar.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Views/Actions/OverlayActionRowDelegate.h"
#include "Features/Overlay/Views/Actions/OverlayActionsModel.h"
#include "Features/Overlay/Views/Common/OverlayAccessibility.h"
#include "Features/Overlay/Views/Common/OverlayKeyboard.h"
#include "Features/Overlay/Views/Common/OverlayTextField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vorla {

namespace {

constexpr int glyphSide = 15;
// The row list keeps at least this much, and leaves the header and footer this much of the card.
constexpr int minimumListHeight = 80;
constexpr int chromeHeight = 100;
// Around each row, so two rows stand twice this apart; with the list's margins, rows keep 6 from its edges.
constexpr int rowGap = 1;
constexpr int listPadding = spacing::points(Spacing::xSmall);
constexpr int emptyPadding = spacing::points(Spacing::xxLarge);

// The search field's magnifying glass, in the secondary style.
class SearchGlyph final : public QWidget {
public:
    explicit SearchGlyph(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(glyphSide, glyphSide);
        setAccessibleName(QString());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal stroke = 1.6;
        painter.setPen(QPen(VorlaColor::secondaryLabel(palette()), stroke, Qt::SolidLine, Qt::RoundCap));
        const qreal lens = glyphSide * 0.62;
        painter.drawEllipse(QRectF(stroke, stroke, lens, lens));
        const QPointF handleStart(stroke + lens * 0.85, stroke + lens * 0.85);
        painter.drawLine(handleStart, QPointF(glyphSide - stroke, glyphSide - stroke));
    }
};

// The footer's band: the subtle fill with a divider along its top edge.
class FooterBand final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), VorlaColor::subtleFill(palette()));
        painter.fillRect(QRect(0, 0, width(), 1), VorlaColor::divider(palette()));
    }
};

// Rows are laid out at the list's width, so a new width lays them out again.
class ActionList final : public QListView {
public:
    ActionList(std::function<void()> resized, QWidget* parent)
        : QListView(parent)
        , m_resized(std::move(resized)) {
        const int margin = listPadding - rowGap;
        setViewportMargins(margin, margin, margin, margin);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QListView::resizeEvent(event);
        // At once, not after the list's own delay: until then the rows stand as measured at the old width,
        // and a detail wrapped for a narrower card leaves a blank band under its row.
        if (event->size().width() != event->oldSize().width()) {
            doItemsLayout();
        }
        m_resized();
    }

private:
    const std::function<void()> m_resized;
};

} // namespace

OverlayActionsView::OverlayActionsView(const QString& context, const QList<OverlayAction>& actions,
                                       int maximumHeight, Close close, Run run, QWidget* parent)
    : QWidget(parent)
    , m_palette(actions)
    , m_maximumHeight(maximumHeight)
    , m_close(std::move(close))
    , m_run(std::move(run))
    , m_model(new OverlayActionsModel(this)) {
    setAccessibleName(QStringLiteral("Actions for ") + context);
    overlayAccessibility::setRole(*this, QAccessible::Grouping);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(buildHeader(context));
    layout->addWidget(new Divider(this));

    // Wrapped details grow taller on a narrower card.
    m_list = new ActionList(
        [this] {
            fitList();
            // Laid out afresh, the list starts at its top with the selection in sight.
            m_list->scrollToTop();
            scrollToSelection();
        },
        this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new OverlayActionRowDelegate(m_list));
    m_list->setSpacing(rowGap);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setUniformItemSizes(false);
    // The palette holds the selection and the delegate paints it; the list's own mirrors it for screen
    // readers.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_list->setMouseTracking(true);
    m_list->setAccessibleName(QStringLiteral("Actions"));
    // A dimmed row is read as disabled, not merely as one that cannot be selected as a tip cannot.
    overlayAccessibility::exposeRowRoles(*m_list);
    slimScrollBar::apply(*m_list->verticalScrollBar());
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { clicked(index.row()); });

    m_empty = new QLabel(QStringLiteral("No matching actions"), this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(VorlaFont::system(13));
    m_empty->setStyleSheet(
        QStringLiteral("color: %1").arg(VorlaColor::secondaryLabel(palette()).name(QColor::HexArgb)));

    m_body = new QStackedWidget(this);
    m_body->addWidget(m_list);
    m_body->addWidget(m_empty);
    layout->addWidget(m_body);
    layout->addWidget(buildFooter());

    connect(this, &OverlayActionsView::inputChanged, this, &OverlayActionsView::refresh);
    refresh();
}

OverlayActionsView::~OverlayActionsView() = default;

QWidget* OverlayActionsView::buildHeader(const QString& context) {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(spacing::margins(Spacing::large));
    row->setSpacing(spacing::points(Spacing::medium));
    row->addWidget(new SearchGlyph(header));
    m_field = new OverlayTextField({.get = [this] { return m_input; },
                                    .set = [this](const OverlayTextInput& input) { setInput(input); },
                                    .observe =
                                        [this](QObject* receiver, std::function<void()> changed) {
                                            connect(this, &OverlayActionsView::inputChanged, receiver,
                                                    std::move(changed));
                                        }},
                                   {.placeholder = QStringLiteral("Search actions…"),
                                    .accessibilityLabel = QStringLiteral("Search actions"),
                                    .font = VorlaFont::system(15),
                                    .isSearch = true,
                                    .highlightsTags = false,
                                    .startsEditingAtEnd = false},
                                   header);
    row->addWidget(m_field, 1);
    auto* contextLabel = new QLabel(context, header);
    contextLabel->setTextFormat(Qt::PlainText);
    contextLabel->setFont(VorlaFont::system(11));
    contextLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    contextLabel->setStyleSheet(
        QStringLiteral("color: %1").arg(VorlaColor::secondaryLabel(palette()).name(QColor::HexArgb)));
    row->addWidget(contextLabel);
    return header;
}

QWidget* OverlayActionsView::buildFooter() {
    auto* footer = new FooterBand(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::large) +
                            spacing::margins(spacing::vertical, Spacing::medium));
    row->setSpacing(spacing::points(Spacing::medium));
    row->addStretch(1);
    row->addWidget(new CommandHint({.title = QStringLiteral("Select"),
                                    .key = QStringLiteral("↑↓"),
                                    .icon = std::nullopt,
                                    .enabled = true,
                                    .action = {}},
                                   footer));
    m_runHint = new CommandHint({.title = QStringLiteral("Run"),
                                 .key = QStringLiteral("↩"),
                                 .icon = std::nullopt,
                                 .enabled = false,
                                 .action = {}},
                                footer);
    row->addWidget(m_runHint);
    return footer;
}

void OverlayActionsView::setMaximumCardHeight(int height) {
    if (height == m_maximumHeight) {
        return;
    }
    m_maximumHeight = height;
    fitList();
}

void OverlayActionsView::setInput(const OverlayTextInput& input) {
    if (input == m_input) {
        return;
    }
    const bool newText = input.text != m_input.text;
    m_input = input;
    if (newText) {
        m_palette.setQuery(input.text);
    }
    Q_EMIT inputChanged();
}

void OverlayActionsView::focusSearch() {
    // As a popup takes it: the control that had the keyboard keeps its selection for when it is back.
    m_field->setFocus(Qt::PopupFocusReason);
}

void OverlayActionsView::dismiss() {
    m_close();
}

void OverlayActionsView::moveSelection(int offset) {
    m_palette.moveSelection(offset);
    refresh();
}

void OverlayActionsView::runSelection() {
    if (const std::optional<OverlayAction> selected = m_palette.selected()) {
        m_run(*selected);
    }
}

void OverlayActionsView::clicked(int row) {
    if (row < 0 || row >= m_model->rowCount() || !m_model->row(row).isRunnable()) {
        return;
    }
    m_palette.select(m_model->row(row).id);
    refresh();
    runSelection();
}

void OverlayActionsView::refresh() {
    const std::optional<QString>& selectedID = m_palette.selectedID();
    m_model->setRows(m_palette.matches(), selectedID);
    m_body->setCurrentWidget(m_palette.matches().isEmpty() ? static_cast<QWidget*>(m_empty) : m_list);
    m_runHint->setContent({.title = QStringLiteral("Run"),
                           .key = QStringLiteral("↩"),
                           .icon = std::nullopt,
                           .enabled = m_palette.selected().has_value(),
                           .action = [this] { runSelection(); }});
    fitList();
    scrollToSelection();
}

void OverlayActionsView::scrollToSelection() {
    const std::optional<QString>& selectedID = m_palette.selectedID();
    const QModelIndex selected = selectedID ? m_model->index(m_model->indexOf(*selectedID)) : QModelIndex();
    if (!selected.isValid()) {
        m_list->selectionModel()->clearSelection();
        return;
    }
    m_list->selectionModel()->select(selected, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(selected, QAbstractItemView::EnsureVisible);
}

void OverlayActionsView::fitList() {
    if (m_palette.matches().isEmpty()) {
        setBodyHeight(m_empty->fontMetrics().height() + 2 * (emptyPadding + listPadding));
        return;
    }
    int content = 2 * listPadding;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        content += m_list->sizeHintForRow(row) + 2 * rowGap;
    }
    content -= 2 * rowGap;
    const int cap = std::max(m_maximumHeight - chromeHeight, minimumListHeight);
    setBodyHeight(std::min(content, cap));
}

// Only a new height asks for a new layout: the presenter places the card again on every layout request, and
// placing it fits the list again.
void OverlayActionsView::setBodyHeight(int height) {
    if (m_body->minimumHeight() == height && m_body->maximumHeight() == height) {
        return;
    }
    m_body->setFixedHeight(height);
    updateGeometry();
}

} // namespace vorla
