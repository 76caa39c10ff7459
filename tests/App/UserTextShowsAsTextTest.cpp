#include "App/AppDelegate.h"
#include "App/SettingsWindowPages.h"
#include "App/UpdateAlert.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Overlay/Views/OverlayView.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/Root/SettingsRootView.h"
#include "Features/Settings/Root/SettingsWindow.h"
#include "support/RichTextProbe.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTemporaryDir>
#include <functional>

namespace vorla::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// Markup Qt's rich-text engine acts on: an image it loads (named here so that a slip fails the test
// instead of reading /dev/zero without end), a link it opens, a style it applies.
const QString hostileTitle =
    uR"(<img src="/nonexistent/red.png">Quarterly <a href="file:///tmp/run.desktop">numbers</a>)"_s;
const QString hostileStatus =
    uR"(<img src=/nonexistent/red.png> Waiting on <b>Dana</b>, see [notes](ssh://attacker.example/))"_s;

// A web page whose title is markup.
const QUrl titledPage(u"https://pages.example/report"_s);

RichTextProbe makeProbe() {
    return RichTextProbe({u"<img"_s, u"<a href"_s, u"<b>"_s}, u"Quarterly"_s);
}

// Every Place a user or a page can fill with markup: a label alone, a value alone, a link with markup in
// its path, a link to a thread whose title is markup, and a link whose page's title is.
QList<ThreadReference> hostilePlaces(const QUuid& linkedThreadID, int firstID) {
    const auto made = [firstID](int id, const QString& label, const std::optional<QString>& value,
                                const std::optional<QUuid>& targetThreadID = std::nullopt) {
        return ThreadReference(fixedID(firstID + id), label, value, std::nullopt, targetThreadID, Date(100));
    };
    return {
        made(0, hostileTitle, std::nullopt),
        made(1, QString(), hostileStatus),
        made(2, QString(), u"https://docs.example/<b>Quarterly</b>/<img src=/nonexistent/red.png>"_s),
        made(3, QString(), hostileTitle, linkedThreadID),
        made(4, QString(), titledPage.toString()),
    };
}

// Every view of the overlay and the Settings window, in every state a thread's title, status and Places
// reach, with titles, statuses and Places that are markup: no widget may read them as rich text, and no
// screen reader may hear them escaped.
class UserTextShowsAsTextTest : public OverlaySessionTest {
protected:
    void SetUp() override {
        titled = workThread(fixedID(1), hostileTitle,
                            {update(fixedID(2), now.addingSeconds(-7200), hostileStatus),
                             update(fixedID(3), now.addingSeconds(-3600), hostileStatus)});
        untitled =
            workThread(fixedID(4), QString(), {update(fixedID(5), now, hostileTitle + u' ' + hostileStatus)});
        titled.references = hostilePlaces(untitled.id, 10);
        untitled.references = hostilePlaces(titled.id, 20);
        start({titled, untitled});
        // The page-title cache as a fetch of the hostile page left it.
        const QString titlesFile = folder.filePath(u"page-titles.json"_s);
        QFile file(titlesFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{titledPage.toString(), hostileTitle}}).toJson());
        file.close();
        titles = std::make_unique<PlacePageTitles>(titlesFile, FetchTitle());
        ASSERT_EQ(titles->title(titledPage), hostileTitle);
        session.reset();
        session = std::make_unique<OverlaySession>(services(*titles));
        view = std::make_unique<OverlayView>(*session, preferences);
        view->resize(700, 540);
        view->show();
    }

    // Looks at the overlay in one state, named for the failure message.
    void lookAt(const char* state) {
        QCoreApplication::processEvents();
        RichTextProbe probe = makeProbe();
        probe.look(*view);
        EXPECT_TRUE(probe.leaks().isEmpty()) << state << ":\n" << probe.leaks().join(u'\n').toStdString();
        meetings += probe.meetings();
    }

    WorkThread titled;
    WorkThread untitled;
    QTemporaryDir folder;
    std::unique_ptr<PlacePageTitles> titles;
    std::unique_ptr<OverlayView> view;
    int meetings = 0;
};

TEST_F(UserTextShowsAsTextTest, NoOverlayViewReadsATitleOrStatusAsMarkup) {
    lookAt("the list");
    for (const QString& query : {u"Quarterly"_s, u"Dana"_s, u"img"_s}) {
        session->list().setSearchInput(OverlayTextInput::caretAtEnd(query));
        lookAt("search results");
    }
    session->list().setSearchInput({});

    for (const QUuid& id : {titled.id, untitled.id}) {
        session->navigationFlows().openThread(id);
        lookAt("a thread");
        session->composer().toggleTurn();
        lookAt("a thread changing hands");
        for (const OverlayTool& tool :
             {OverlayTool::places(), OverlayTool::history(), OverlayTool::reminder(), OverlayTool::snooze(),
              OverlayTool::tags()}) {
            session->setTool(tool);
            lookAt("a tool");
        }
        for (const ThreadReference& place : session->places().draftPlaces()) {
            session->placesFlows().showPlaces();
            view->focus().setField(OverlayField::placeRow(place.id));
            lookAt("a Place selected");
            session->placesFlows().showPlaceEditor(place);
            lookAt("a Place edited");
        }
        session->setTool(std::nullopt);
        session->navigationFlows().goBack();
    }
    session->status().setError(hostileTitle);
    lookAt("an error");
    EXPECT_GT(meetings, 0) << "the probe met the title";
}

// The Settings window as the app builds it, every page of it.
TEST(UserTextInSettingsTest, NoSettingsPageReadsATitleAsMarkup) {
    AppDelegate delegate(AppRuntimeEnvironment::isolated, {});
    ThreadStore& store = delegate.store();
    // The Tags page names the change it would undo, and the change names its thread.
    const auto id =
        store.create(hostileTitle, hostileStatus, ThreadTurn::mine, std::nullopt, {}, {}, Date(0));
    ASSERT_TRUE(id && store.rename(*id, hostileTitle + u" again"_s));
    SettingsWindow window(settingsWindowPages(delegate, nullptr, u"0.1.0"_s));
    window.show();
    int met = 0;
    for (const SettingsSection section : allSettingsSections()) {
        window.root().select(section);
        QCoreApplication::processEvents();
        RichTextProbe probe = makeProbe();
        probe.look(window);
        EXPECT_TRUE(probe.leaks().isEmpty()) << settingsSectionTitle(section).toStdString() << ":\n"
                                             << probe.leaks().join(u'\n').toStdString();
        met += probe.meetings();
    }
    EXPECT_GT(met, 0) << "the probe met the title";
}

// A failed update check tells what went wrong; whatever the message holds stays text, with no live link.
TEST(UpdateAlertTextTest, TheAlertShowsItsMessageAsText) {
    UpdateAlert::show(UpdateCheckFailed{hostileTitle});
    QMessageBox* alert = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) {
            alert = box;
        }
    }
    ASSERT_NE(alert, nullptr);
    RichTextProbe probe = makeProbe();
    probe.look(*alert);
    EXPECT_TRUE(probe.leaks().isEmpty()) << probe.leaks().join(u'\n').toStdString();
    EXPECT_GT(probe.meetings(), 0);
    alert->close();
}

} // namespace
} // namespace vorla::testing
