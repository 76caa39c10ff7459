/*
 * Shows tags as a row of pills in a scroll area. Signals from the stage, the composer and the
 * store go through one CoalescedRefresh to refresh, which reads the names from the tag editor and
 * adjusts the pills to match. A click on a pill calls m_edit. The scene and the tag editor are
 * held by reference, so both must outlive the view.
 */
#include "Features/Overlay/Views/Common/ThreadTagsView.h"

#include "DesignSystem/DeferredRemoval.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"
#include "Features/Overlay/Views/Common/CoalescedRefresh.h"
#include "Features/Overlay/Views/Common/TagPill.h"
#include "Features/Overlay/Views/Common/TagSuggestionAnchor.h"
#include "Features/Threads/ThreadStore.h"

#include <QHBoxLayout>
#include <QScrollBar>

namespace vorla {

namespace {
constexpr int pillSpacing = 6;
} // namespace

ThreadTagsView::ThreadTagsView(const OverlayScene& scene, const ThreadComposer& composer,
                               const TagEditor& tags, std::function<void()> edit, QWidget* parent)
    : QScrollArea(parent)
    , m_scene(scene)
    , m_tagEditor(tags)
    , m_edit(std::move(edit))
    , m_strip(new QWidget(this))
    , m_layout(new QHBoxLayout(m_strip)) {
    m_layout->setContentsMargins({});
    m_layout->setSpacing(pillSpacing);
    // The strip stays at its layout's size hint, so it can grow wider than the viewport and be
    // scrolled.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    setWidget(m_strip);
    new TagSuggestionAnchor(OverlayField::tags, this);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    viewport()->setAutoFillBackground(false);
    m_strip->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* refresher = new CoalescedRefresh([this] { refresh(); }, this);
    refresher->follow(&scene.stage(), &OverlayStage::screenChanged);
    refresher->follow(&composer, &ThreadComposer::changed);
    refresher->follow(&scene.store(), &ThreadStore::threadsChanged);
    refresher->follow(&scene.store(), &ThreadStore::tagsChanged);
    // The first fill is a direct call, so the row has its pills and height when the constructor
    // returns.
    refresh();
}

QStringList ThreadTagsView::pillTexts() const {
    QStringList texts;
    // isHidden looks at the row's own flag, so the texts can be read even before the parent window
    // is shown.
    if (!isHidden()) {
        for (const TagPill* pill : m_pills) {
            texts.append(pill->text());
        }
    }
    return texts;
}

void ThreadTagsView::refresh() {
    const bool shown = m_scene.stage().thread().has_value() ||
                       m_scene.stage().screen().kind() == OverlayScreen::Kind::create;
    setVisible(shown);
    // A hidden row keeps its old pills, which is why pillTexts checks for hiding first.
    if (!shown) {
        return;
    }
    const QStringList names = m_tagEditor.assignedNames();
    QStringList texts;
    QStringList accessibleNames;
    if (names.isEmpty()) {
        texts.append(QStringLiteral("+ Add tag"));
        accessibleNames.append(QStringLiteral("Add tag"));
    }
    for (const QString& name : names) {
        texts.append(QLatin1Char('#') + name);
        accessibleNames.append(QStringLiteral("Tag ") + name + QStringLiteral(", edit tags"));
    }
    // Pills are kept and relabelled: a pill may be the one whose press led here.
    while (m_pills.size() > texts.size()) {
        // Going from three tags to one takes off the last two pills; the first stays and gets its
        // new text below.
        deferredRemoval::remove(*m_pills.takeLast());
    }
    while (m_pills.size() < texts.size()) {
        auto* pill = new TagPill(QString(), m_strip);
        connect(pill, &TagPill::clicked, this, [this] { m_edit(); });
        m_layout->addWidget(pill);
        pill->show();
        m_pills.append(pill);
    }
    // The pills now match both lists in length, so one index serves all three.
    for (qsizetype index = 0; index < texts.size(); ++index) {
        m_pills[index]->setText(texts[index]);
        m_pills[index]->setAccessibleName(accessibleNames[index]);
        m_pills[index]->updateGeometry();
    }
    m_strip->adjustSize();
    // Measured last, once the pills carry their new texts.
    setFixedHeight(m_strip->sizeHint().height());
}

} // namespace vorla
