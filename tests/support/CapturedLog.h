#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <utility>

namespace vorla::testing {

// Collects what the code logs while it lives, instead of writing it to stderr, so a test can check that a
// failure a user would have to diagnose reaches the journal, under the area's category.
class CapturedLog {
public:
    CapturedLog()
        : m_previous(qInstallMessageHandler(&CapturedLog::record)) {
        s_current = this;
    }
    ~CapturedLog() {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // The warnings and worse of one category, in order.
    QStringList warnings(const char* category) const {
        QStringList messages;
        for (const auto& [entryCategory, message] : m_warnings) {
            if (entryCategory == QLatin1String(category)) {
                messages.append(message);
            }
        }
        return messages;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (s_current != nullptr && (type == QtWarningMsg || type == QtCriticalMsg)) {
            s_current->m_warnings.append({QString::fromUtf8(context.category), message});
        }
    }

    inline static CapturedLog* s_current = nullptr;
    QtMessageHandler m_previous;
    QList<std::pair<QString, QString>> m_warnings;
};

} // namespace vorla::testing
