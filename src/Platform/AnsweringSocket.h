#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

namespace vorla {

// A local socket that answers every connection with one line, made when the connection comes, and closes
// it: how a program outside tells what this one shows at that moment.
class AnsweringSocket final : public QObject {
    Q_OBJECT

public:
    // Listens at the path, in place of any socket left there; `answer` gives the line without its end.
    AnsweringSocket(const QString& path, std::function<QByteArray()> answer);

private:
    void answerWaiting();

    const std::function<QByteArray()> m_answer;
    QLocalServer m_server;
};

} // namespace vorla
