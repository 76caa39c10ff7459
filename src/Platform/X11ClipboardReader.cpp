#include "Platform/X11ClipboardReader.h"

#include "Foundation/PastedText.h"
#include "Platform/X11Atom.h"

#include <QByteArray>
#include <QList>
#include <QMimeData>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <poll.h>
#include <xcb/xcb.h>

namespace vorla {

namespace {

using Clock = std::chrono::steady_clock;
using Event = std::unique_ptr<xcb_generic_event_t, decltype(&free)>;

// How long an owner that answered may take over each part of its text: as long as Qt waits for any answer.
constexpr std::chrono::milliseconds deliveryPatience{5000};

// What is read of a long text: as many bytes as the longest paste's characters take in UTF-8, and a
// character's worth more; the rest is never inserted, and reading it could take minutes.
constexpr qsizetype mostTextBytes = 3 * pastedText::longest + 4;
// The forms an owner offers are a handful of atoms.
constexpr qsizetype mostTargetBytes = 64 * 1024;

int eventType(const xcb_generic_event_t& event) {
    return event.response_type & ~0x80;
}

// The text of one form an owner may offer it in.
QString decoded(const QByteArray& data, bool utf8) {
    return pastedText::shortened(
        utf8 ? QString::fromUtf8(data.first(std::min(data.size(), mostTextBytes)))
             : QString::fromLatin1(data.first(std::min(data.size(), pastedText::longest))));
}

std::optional<QString> firstUrl(const QByteArray& uriList) {
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uriList);
    return pastedText::of(&data);
}

} // namespace

struct X11ClipboardReader::Display {
    xcb_connection_t* connection = nullptr;
    // An unmapped window of our own: the owner writes what it answers into its property.
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_atom_t clipboard = XCB_ATOM_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;
    xcb_atom_t incremental = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t utf8Plain = XCB_ATOM_NONE;
    xcb_atom_t uriList = XCB_ATOM_NONE;
    xcb_atom_t targets = XCB_ATOM_NONE;

    ~Display() { xcb_disconnect(connection); }

    // The next event that `wanted` picks, until the deadline; this connection has no other business, so
    // every other event is dropped.
    Event waitFor(Clock::time_point deadline,
                  const std::function<bool(const xcb_generic_event_t&)>& wanted) const {
        while (xcb_connection_has_error(connection) == 0) {
            while (xcb_generic_event_t* polled = xcb_poll_for_event(connection)) {
                Event event(polled, &free);
                if (wanted(*event)) {
                    return event;
                }
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                break;
            }
            pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
            ::poll(&socket, 1, static_cast<int>(left.count()));
        }
        return Event(nullptr, &free);
    }

    // Our property's value, taken off the window as it is read.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> takeProperty() const {
        return {xcb_get_property_reply(connection,
                                       xcb_get_property(connection, 1, window, property,
                                                        XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
                                       nullptr),
                &free};
    }

    bool isNewValue(const xcb_generic_event_t& event) const {
        if (eventType(event) != XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        return notify.window == window && notify.atom == property && notify.state == XCB_PROPERTY_NEW_VALUE;
    }

    struct Answer {
        // The owner answered at all.
        bool answered = false;
        // What it gave; none when it refused the form.
        std::optional<QByteArray> data;
        // The owner had more to give than was taken: it still waits for the rest.
        bool cut = false;
    };

    // Asks the owner for the selection in one form and waits for its answer, part by part when it is long,
    // up to `mostBytes` of it.
    Answer convert(xcb_atom_t selection, xcb_atom_t target, std::chrono::milliseconds patience,
                   qsizetype mostBytes) const {
        // An answer that came too late for an earlier request must not pass for this one.
        while (xcb_generic_event_t* stale = xcb_poll_for_event(connection)) {
            free(stale);
        }
        xcb_delete_property(connection, window, property);
        xcb_convert_selection(connection, window, selection, target, property, XCB_CURRENT_TIME);
        xcb_flush(connection);
        const Event notified = waitFor(Clock::now() + patience, [this](const xcb_generic_event_t& event) {
            return eventType(event) == XCB_SELECTION_NOTIFY &&
                   reinterpret_cast<const xcb_selection_notify_event_t&>(event).requestor == window;
        });
        if (!notified) {
            return {};
        }
        if (reinterpret_cast<const xcb_selection_notify_event_t&>(*notified).property == XCB_ATOM_NONE) {
            return {.answered = true, .data = std::nullopt};
        }
        const auto value = takeProperty();
        if (!value) {
            return {.answered = true, .data = std::nullopt};
        }
        const auto bytes = [](const xcb_get_property_reply_t& reply) {
            return QByteArray(static_cast<const char*>(xcb_get_property_value(&reply)),
                              xcb_get_property_value_length(&reply));
        };
        if (value->type != incremental) {
            return {.answered = true, .data = bytes(*value)};
        }
        // A long text comes in parts: each is put on the property after the last was taken, and an empty
        // part ends it.
        QByteArray whole;
        while (true) {
            const Event part = waitFor(Clock::now() + patience, [this](const xcb_generic_event_t& event) {
                return isNewValue(event);
            });
            if (!part) {
                return {};
            }
            const auto chunk = takeProperty();
            if (!chunk) {
                return {};
            }
            if (xcb_get_property_value_length(chunk.get()) == 0) {
                return {.answered = true, .data = whole};
            }
            whole += bytes(*chunk);
            if (whole.size() >= mostBytes) {
                return {.answered = true, .data = whole, .cut = true};
            }
        }
    }
};

X11ClipboardReader::X11ClipboardReader() = default;

const X11ClipboardReader::Display* X11ClipboardReader::display() const {
    if (m_display && xcb_connection_has_error(m_display->connection) == 0) {
        return m_display.get();
    }
    m_display.reset();
    // A busy display server now and then turns a connection away; the next attempt gets through.
    constexpr int attempts = 3;
    xcb_connection_t* connection = nullptr;
    for (int attempt = 0; attempt < attempts && connection == nullptr; ++attempt) {
        connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection) != 0) {
            xcb_disconnect(connection);
            connection = nullptr;
        }
    }
    if (connection == nullptr) {
        return nullptr;
    }
    auto display = std::make_unique<Display>();
    display->connection = connection;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    display->window = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, display->window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    display->clipboard = x11::atom(connection, "CLIPBOARD");
    display->property = x11::atom(connection, "VORLA_PASTED");
    display->incremental = x11::atom(connection, "INCR");
    display->utf8String = x11::atom(connection, "UTF8_STRING");
    display->utf8Plain = x11::atom(connection, "text/plain;charset=utf-8");
    display->uriList = x11::atom(connection, "text/uri-list");
    display->targets = x11::atom(connection, "TARGETS");
    m_display = std::move(display);
    return m_display.get();
}

X11ClipboardReader::~X11ClipboardReader() = default;

std::optional<QString> X11ClipboardReader::text(QClipboard::Mode mode,
                                                std::chrono::milliseconds patience) const {
    const Display* x = display();
    if (x == nullptr) {
        return std::nullopt;
    }
    xcb_connection_t* connection = x->connection;
    const xcb_atom_t selection = mode == QClipboard::Selection ? xcb_atom_t{XCB_ATOM_PRIMARY} : x->clipboard;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr),
        &free);
    if (!owner || owner->owner == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    // Whether the owner answers at all is asked first, of the list of forms it offers, which costs it
    // nothing to give; a program that is working may then take its time over a long text.
    const Display::Answer offered = x->convert(selection, x->targets, patience, mostTargetBytes);
    if (!offered.answered) {
        return std::nullopt;
    }
    QList<xcb_atom_t> offeredForms;
    if (offered.data) {
        offeredForms.resize(offered.data->size() / qsizetype(sizeof(xcb_atom_t)));
        std::memcpy(offeredForms.data(), offered.data->constData(), offeredForms.size() * sizeof(xcb_atom_t));
    }
    enum class Form { utf8, latin1, uriList };
    const std::array<std::pair<xcb_atom_t, Form>, 4> forms{{{x->utf8String, Form::utf8},
                                                            {x->utf8Plain, Form::utf8},
                                                            {XCB_ATOM_STRING, Form::latin1},
                                                            {x->uriList, Form::uriList}}};
    for (const auto& [target, form] : forms) {
        // An owner that could not list its forms is asked for each.
        if (!offeredForms.isEmpty() && !offeredForms.contains(target)) {
            continue;
        }
        const Display::Answer answer = x->convert(selection, target, deliveryPatience, mostTextBytes);
        if (!answer.answered) {
            return std::nullopt;
        }
        if (!answer.data) {
            continue;
        }
        const std::optional<QString> text = form == Form::uriList
                                                ? firstUrl(*answer.data)
                                                : std::optional(decoded(*answer.data, form == Form::utf8));
        if (answer.cut) {
            // Its owner would put the rest where the next answer goes: the next read starts on a connection
            // of its own, and the owner, finding this one's window gone, stops.
            m_display.reset();
            return text && !text->isEmpty() ? text : std::nullopt;
        }
        if (text && !text->isEmpty()) {
            return text;
        }
    }
    return std::nullopt;
}

} // namespace vorla
