#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace vorla {

// One element of a running app's accessibility tree, as AT-SPI serves it to a screen reader.
struct AtSpiNode {
    // The bits of AT-SPI's state set a test asks about (`AtspiStateType`).
    enum State {
        checked = 4,
        enabled = 8,
        focused = 12,
        selectable = 22,
        selected = 23,
        sensitive = 24,
        showing = 25,
        visible = 30
    };

    QString name;
    QString role;
    QList<uint> states;
    int depth = 0;
    // What a reader says after the name: the value or help of the element.
    QString description;
    // Where the app serves the element, to ask it for more (its actions).
    QString path;

    bool has(State state) const {
        const int word = state / 32;
        return word < states.size() && (states.at(word) & (1U << (state % 32))) != 0;
    }
};

// Reads a running app's accessibility tree from the accessibility bus, with plain D-Bus calls: what Orca
// would hear, without Orca.
class AtSpiTree {
public:
    // The accessibility bus of the session bus, started by the session bus on the first ask.
    static std::optional<QDBusConnection> bus() {
        QDBusMessage ask =
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        const QDBusReply<QString> address = QDBusConnection::sessionBus().call(ask);
        if (!address.isValid() || address.value().isEmpty()) {
            return std::nullopt;
        }
        QDBusConnection connection =
            QDBusConnection::connectToBus(address.value(), QStringLiteral("vorla-test-a11y"));
        return connection.isConnected() ? std::optional(connection) : std::nullopt;
    }

    // The app's connection to the accessibility bus, once the process has made one.
    static std::optional<QString> application(const QDBusConnection& bus, qint64 processID) {
        const QDBusReply<QStringList> names = bus.interface()->registeredServiceNames();
        for (const QString& name : names.value()) {
            if (name.startsWith(u':') && bus.interface()->servicePid(name).value() == processID) {
                return name;
            }
        }
        return std::nullopt;
    }

    // Every element a reader reaches from the app's root, depth first, leaving out what is not visible.
    AtSpiTree(const QDBusConnection& bus, const QString& application)
        : m_bus(bus)
        , m_application(application) {
        walk(QStringLiteral("/org/a11y/atspi/accessible/root"), 0);
    }

    const QList<AtSpiNode>& nodes() const { return m_nodes; }

    std::optional<AtSpiNode> find(const QString& role, const QString& name) const {
        for (const AtSpiNode& node : m_nodes) {
            if (node.role == role && node.name == name) {
                return node;
            }
        }
        return std::nullopt;
    }

    QList<AtSpiNode> withRole(const QString& role) const {
        QList<AtSpiNode> found;
        for (const AtSpiNode& node : m_nodes) {
            if (node.role == role) {
                found.append(node);
            }
        }
        return found;
    }

    QList<AtSpiNode> withState(AtSpiNode::State state) const {
        QList<AtSpiNode> found;
        for (const AtSpiNode& node : m_nodes) {
            if (node.has(state)) {
                found.append(node);
            }
        }
        return found;
    }

    // The first element of that role whose name starts with `start`.
    std::optional<AtSpiNode> findStarting(const QString& role, const QString& start) const {
        for (const AtSpiNode& node : m_nodes) {
            if (node.role == role && node.name.startsWith(start)) {
                return node;
            }
        }
        return std::nullopt;
    }

    // The names of the actions the element offers a reader, in the order a reader numbers them.
    QStringList actions(const AtSpiNode& node) const {
        QStringList names;
        const QVariant reply =
            first(node.path, QStringLiteral("GetActions"), QStringLiteral("org.a11y.atspi.Action"));
        if (!reply.canConvert<QDBusArgument>()) {
            return names;
        }
        const auto argument = reply.value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            QString name;
            QString description;
            QString keys;
            argument.beginStructure();
            argument >> name >> description >> keys;
            argument.endStructure();
            names.append(name);
        }
        argument.endArray();
        return names;
    }

    // Runs the element's action of that name, as a reader does; false when it offers none such.
    bool doAction(const AtSpiNode& node, const QString& name) const {
        const qsizetype index = actions(node).indexOf(name);
        return index >= 0 && first(node.path, QStringLiteral("DoAction"),
                                   QStringLiteral("org.a11y.atspi.Action"), {int(index)})
                                 .toBool();
    }

    // The text an element holds, as a reader reads a field's content; empty for an element without text.
    QString text(const AtSpiNode& node) const {
        const QDBusMessage reply =
            call(node.path, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1});
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                   ? reply.arguments().first().toString()
                   : QString();
    }

    // The tree as lines of "role 'name'", indented by depth: what a failing test prints.
    QString dump() const {
        QString text;
        for (const AtSpiNode& node : m_nodes) {
            text +=
                QString(node.depth * 2, u' ') + node.role + QStringLiteral(" '") + node.name +
                QStringLiteral("'") +
                (node.has(AtSpiNode::selected) ? QStringLiteral(" selected") : QString()) +
                (node.has(AtSpiNode::checked) ? QStringLiteral(" checked") : QString()) +
                (node.has(AtSpiNode::focused) ? QStringLiteral(" focused") : QString()) +
                (node.has(AtSpiNode::enabled) ? QString() : QStringLiteral(" disabled")) +
                (node.description.isEmpty() ? QString() : QStringLiteral(" (") + node.description + u')') +
                u'\n';
        }
        return text;
    }

private:
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const {
        QDBusMessage message = QDBusMessage::createMethodCall(m_application, path, interface, method);
        message.setArguments(arguments);
        return m_bus.call(message);
    }

    QVariant first(const QString& path, const QString& method,
                   const QString& interface = QStringLiteral("org.a11y.atspi.Accessible"),
                   const QVariantList& arguments = {}) const {
        const QDBusMessage reply = call(path, interface, method, arguments);
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                   ? reply.arguments().first()
                   : QVariant();
    }

    QString property(const QString& path, const QString& name) const {
        const QDBusMessage reply =
            call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                 {QStringLiteral("org.a11y.atspi.Accessible"), name});
        return reply.arguments().isEmpty()
                   ? QString()
                   : reply.arguments().first().value<QDBusVariant>().variant().toString();
    }

    QStringList children(const QString& path) const {
        QStringList paths;
        const QVariant reply = first(path, QStringLiteral("GetChildren"));
        if (!reply.canConvert<QDBusArgument>()) {
            return paths;
        }
        const auto argument = reply.value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            QString service;
            QDBusObjectPath child;
            argument.beginStructure();
            argument >> service >> child;
            argument.endStructure();
            paths.append(child.path());
        }
        argument.endArray();
        return paths;
    }

    void walk(const QString& path, int depth) {
        AtSpiNode node{.name = property(path, QStringLiteral("Name")),
                       .role = first(path, QStringLiteral("GetRoleName")).toString(),
                       .states = qdbus_cast<QList<uint>>(first(path, QStringLiteral("GetState"))),
                       .depth = depth,
                       .description = property(path, QStringLiteral("Description")),
                       .path = path};
        // The application itself reports no visibility; everything under it does.
        if (depth > 0 && !node.has(AtSpiNode::visible)) {
            return;
        }
        m_nodes.append(std::move(node));
        for (const QString& child : children(path)) {
            walk(child, depth + 1);
        }
    }

    QDBusConnection m_bus;
    QString m_application;
    QList<AtSpiNode> m_nodes;
};

} // namespace vorla
