/*
 * Plays a clipboard owner on a real X display and checks what X11ClipboardReader pastes from it.
 * The owner has its own connection and a thread that turns selection requests into properties on
 * the requestor's window: a short text goes at once, a longer one by the INCR protocol, one part
 * for each deletion of the property. Once started, the thread has the transfer state to itself and
 * shares only the stop flag, so the constructor finishes its setup first and quit() joins the
 * thread before it disconnects. Meanwhile paste() blocks the test's thread.
 */
#include "Platform/X11ClipboardReader.h"

#include "Foundation/PastedText.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <poll.h>
#include <thread>
#include <xcb/xcb.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Kept short because the test of a silent owner waits it out in full.
constexpr std::chrono::milliseconds patience = 300ms;

// Another program on the display that owns the clipboard and answers requests for it the way the test
// says, from a thread of its own: the reader waits for it without returning to any event loop.
class FakeClipboardOwner {
public:
    enum class Manner { answers, neverAnswers };

    // The forms it offers, by the name of their target; a text longer than a part goes in parts.
    FakeClipboardOwner(std::map<QByteArray, QByteArray> forms, Manner manner = Manner::answers,
                       qsizetype part = 1 << 20)
        : m_connection(connectToDisplay())
        , m_forms(std::move(forms))
        , m_manner(manner)
        , m_part(part) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        // A selection is owned by a window, so the owner needs one, but it is never mapped and
        // nothing is drawn in it.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        m_clipboard = atom("CLIPBOARD");
        m_incremental = atom("INCR");
        xcb_set_selection_owner(m_connection, m_window, m_clipboard, XCB_CURRENT_TIME);
        // Owner once the server has said so, before any reader asks.
        free(xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_clipboard),
                                           nullptr));
        m_thread = std::thread([this] { serve(); });
    }

    ~FakeClipboardOwner() { quit(); }
    FakeClipboardOwner(const FakeClipboardOwner&) = delete;
    FakeClipboardOwner& operator=(const FakeClipboardOwner&) = delete;

    // The program ends: its windows go, and the clipboard with them.
    void quit() {
        // The destructor calls this again after a test has; a joined thread is no longer joinable,
        // so the connection is not closed twice.
        if (!m_thread.joinable()) {
            return;
        }
        // The thread notices the flag within about 20 ms, the timeout of its poll. It uses the
        // connection until it returns, so the join must precede the disconnect.
        m_stop = true;
        m_thread.join();
        xcb_disconnect(m_connection);
    }

private:
    // A busy display server now and then turns a connection away.
    static xcb_connection_t* connectToDisplay() {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        // xcb_connect returns an object even when it fails, and that object has to be released
        // with xcb_disconnect before the next try.
        for (int attempt = 0; attempt < 10 && xcb_connection_has_error(connection) != 0; ++attempt) {
            xcb_disconnect(connection);
            connection = xcb_connect(nullptr, nullptr);
        }
        return connection;
    }

    xcb_atom_t atom(const char* name) const {
        // The 0 makes the server create the atom if no client has named it yet. Replies from xcb
        // are allocated with malloc, hence free as the deleter.
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
            xcb_intern_atom_reply(
                m_connection,
                xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
            &free);
        return reply->atom;
    }

    QByteArray atomName(xcb_atom_t atom) const {
        const std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&free)> reply(
            xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr), &free);
        // A failed lookup gives an empty name, which matches none of the forms the tests offer, so
        // the request is refused.
        return reply ? QByteArray(xcb_get_atom_name_name(reply.get()),
                                  xcb_get_atom_name_name_length(reply.get()))
                     : QByteArray();
    }

    // Ends a conversion request. The requestor matches the event to its request by the copied
    // fields, and the property tells it where the data lies, or with XCB_ATOM_NONE that the form
    // is not to be had.
    void notify(const xcb_selection_request_event_t& request, xcb_atom_t property) {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        // With an empty event mask the server delivers the event to the client that created the
        // requestor's window, whatever events it has selected.
        xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
    }

    void answer(const xcb_selection_request_event_t& request) {
        // The lookup is by exact target name. The tests put no TARGETS entry in the map, so a
        // request for the list of forms is refused like one for any form not offered.
        const auto form = m_forms.find(atomName(request.target));
        if (form == m_forms.end()) {
            notify(request, XCB_ATOM_NONE);
            return;
        }
        const QByteArray& data = form->second;
        // The property is written before the notification, because the reader may fetch it as soon
        // as it is told. An empty text also takes this path: a successful answer with a property
        // of no bytes.
        if (data.size() <= m_part) {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                                request.target, 8, static_cast<uint32_t>(data.size()), data.constData());
            notify(request, request.property);
            return;
        }
        // In parts: each goes on the property once the reader has taken the one before.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // Selected before the transfer is announced: the reader's deletion of the property is the
        // signal for the first part and could otherwise be missed. Event masks are kept per
        // client, so the reader's own selection on its window is untouched.
        xcb_change_window_attributes(m_connection, request.requestor, XCB_CW_EVENT_MASK, &events);
        const uint32_t size = static_cast<uint32_t>(data.size());
        // What goes on the property first is not text but one 32-bit number of type INCR, the size
        // to expect.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                            m_incremental, 32, 1, &size);
        notify(request, request.property);
        // Only one transfer is kept, so a new long request replaces one left unfinished. The byte
        // array is implicitly shared, so its megabytes are not copied.
        m_sending = {request, data, 0};
    }

    void sendNextPart(const xcb_property_notify_event_t& event) {
        // The owner's own writes raise property events too, with the state for a new value. Only a
        // deletion of this very property means the reader has taken the part before.
        if (!m_sending || event.window != m_sending->request.requestor ||
            event.atom != m_sending->request.property || event.state != XCB_PROPERTY_DELETE) {
            return;
        }
        Sending& sending = *m_sending;
        // Fifty megabytes in parts of 65536 bytes make 800 full parts; at the next deletion the
        // length is 0. That empty write must still be made, since it is how INCR marks the end,
        // and only after it is the transfer forgotten.
        const qsizetype length = std::min(m_part, sending.data.size() - sending.sent);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, sending.request.requestor,
                            sending.request.property, sending.request.target, 8,
                            static_cast<uint32_t>(length), sending.data.constData() + sending.sent);
        sending.sent += length;
        if (length == 0) {
            m_sending.reset();
        }
    }

    void serve() {
        pollfd socket{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (!m_stop) {
            ::poll(&socket, 1, 20);
            // Runs after each poll, even one that timed out: waiting for a reply in atomName() can
            // move events from the socket into xcb's own queue, where poll does not see them.
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                // The top bit only marks events sent by another client, so it is masked off before
                // comparing types.
                const int type = event->response_type & ~0x80;
                // An owner that never answers still takes its events off the queue, but the
                // request gets no notification, not even a refusal.
                if (type == XCB_SELECTION_REQUEST && m_manner == Manner::answers) {
                    answer(*reinterpret_cast<xcb_selection_request_event_t*>(event));
                } else if (type == XCB_PROPERTY_NOTIFY) {
                    sendNextPart(*reinterpret_cast<xcb_property_notify_event_t*>(event));
                }
                free(event);
            }
            // Requests wait in xcb's buffer until it is flushed; without this the reader might not
            // get its answer while the thread sits in poll.
            xcb_flush(m_connection);
        }
    }

    struct Sending {
        xcb_selection_request_event_t request;
        QByteArray data;
        // Bytes already put on the property, and so the offset of the next part.
        qsizetype sent = 0;
    };

    xcb_connection_t* m_connection;
    xcb_window_t m_window = 0;
    xcb_atom_t m_clipboard = 0;
    xcb_atom_t m_incremental = 0;
    const std::map<QByteArray, QByteArray> m_forms;
    const Manner m_manner;
    const qsizetype m_part;
    std::optional<Sending> m_sending;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

class X11ClipboardReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
    }

    std::optional<QString> paste() const { return reader.text(QClipboard::Clipboard, patience); }

    X11ClipboardReader reader;
};

TEST_F(X11ClipboardReaderTest, ReadsTheTextOfWhicheverFormTheOwnerOffers) {
    // An image alone must give no text rather than garbled text. From the URI list only the file
    // entry is expected, with %20 decoded to a space; the web address after it is left out.
    const struct {
        const char* name;
        std::map<QByteArray, QByteArray> forms;
        std::optional<QString> pasted;
    } cases[] = {
        {"UTF-8 text", {{"UTF8_STRING", u"Grüße 👋 from the wiki"_s.toUtf8()}}, u"Grüße 👋 from the wiki"_s},
        {"UTF-8 text under its MIME name", {{"text/plain;charset=utf-8", u"naïve"_s.toUtf8()}}, u"naïve"_s},
        {"Latin-1 text only", {{"STRING", QByteArray("caf\xe9")}}, u"café"_s},
        {"only an image", {{"image/png", QByteArray("\x89PNG\r\n")}}, std::nullopt},
        {"only a URI list",
         {{"text/uri-list", QByteArray("file:///home/me/Plan%20B.txt\r\nhttps://example.com/\r\n")}},
         u"file:///home/me/Plan B.txt"_s},
        {"empty text", {{"UTF8_STRING", QByteArray()}}, std::nullopt},
    };
    for (const auto& test : cases) {
        FakeClipboardOwner owner(test.forms);
        EXPECT_EQ(paste(), test.pasted) << test.name;
    }
}

TEST_F(X11ClipboardReaderTest, FindsNothingWithoutAnOwnerOrAfterItsOwnerQuit) {
    {
        FakeClipboardOwner owner({{"UTF8_STRING", QByteArray("gone soon")}});
        ASSERT_EQ(paste(), u"gone soon"_s);
        owner.quit();
        EXPECT_EQ(paste(), std::nullopt) << "the owner quit";
    }
    EXPECT_EQ(paste(), std::nullopt) << "nothing owns the clipboard";
}

TEST_F(X11ClipboardReaderTest, GivesUpOnAnOwnerThatNeverAnswers) {
    FakeClipboardOwner owner({{"UTF8_STRING", QByteArray("never sent")}},
                             FakeClipboardOwner::Manner::neverAnswers);
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(paste(), std::nullopt);
    EXPECT_GE(waited.elapsed(), patience.count()) << "it waited for the owner";
    EXPECT_LT(waited.elapsed(), 5000)
        << "but only once, and not for the five seconds of each of Qt's requests";
}

// Fifty megabytes come in parts: the reader takes the parts a paste can insert and leaves the rest, and the
// owner's unfinished sending never reaches the next paste.
TEST_F(X11ClipboardReaderTest, TakesWhatAPasteInsertsOfFiftyMegabytesInPartsAndThenPastesAfresh) {
    QByteArray text(50 * 1024 * 1024, 'x');
    // A letter every 997 bytes breaks up the run of x. As 65536 is no multiple of 997, the letters
    // fall at other offsets from one part to the next (the second part starts 731 bytes after a
    // letter), so a lost or swapped part shows.
    for (qsizetype index = 0; index < text.size(); index += 997) {
        text[index] = static_cast<char>('a' + index % 26);
    }
    constexpr qsizetype part = 64 * 1024;
    {
        FakeClipboardOwner owner({{"UTF8_STRING", text}}, FakeClipboardOwner::Manner::answers, part);
        const std::optional<QString> pasted = paste();
        ASSERT_TRUE(pasted);
        EXPECT_EQ(pasted->size(), pastedText::longest);
        // Compared inside EXPECT_TRUE, so a mismatch prints the short message and not two huge
        // texts.
        EXPECT_TRUE(*pasted == QLatin1String(text.left(pasted->size()))) << "every part in its place";
    }
    // The fixture's same reader is used again, so anything left over from the abandoned transfer
    // would show up in this paste.
    FakeClipboardOwner next({{"UTF8_STRING", QByteArray("copied next")}});
    EXPECT_EQ(paste(), u"copied next"_s);
}

} // namespace
} // namespace vorla::testing
