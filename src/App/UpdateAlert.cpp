/*
 * Turns the outcome of an update check into one message box: show() picks the wording and buttons
 * by the alternative the outcome holds, and alert() builds the box they share. The box is shown
 * without waiting for an answer.
 */
#include "App/UpdateAlert.h"

#include "DesignSystem/EscapedText.h"
#include "Foundation/LogCategories.h"
#include "Platform/DesktopUrlOpener.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vorla {
namespace {

QMessageBox* alert(const QString& text, const QString& detail) {
    auto* box = new QMessageBox;
    // The box has no parent and no owner keeps the pointer, so closing it is what frees it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("Software Update"));
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    // The detail can be a failure message passed in by the caller; escaped, a < in it shows as a
    // character and does not start a tag.
    box->setInformativeText(escapedForRichText(detail));
    return box;
}

} // namespace

void UpdateAlert::show(const UpdateCheckOutcome& outcome) {
    QMessageBox* box = nullptr;
    if (const auto* available = std::get_if<UpdateAvailable>(&outcome)) {
        box = alert(QStringLiteral("Vorla %1 is available.").arg(available->release.version.toString()),
                    QStringLiteral("You have version %1.").arg(QCoreApplication::applicationVersion()));
        QPushButton* download = box->addButton(QStringLiteral("Open Download Page"), QMessageBox::AcceptRole);
        box->addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
        // The page is copied into the lambda because show() has returned, and the outcome may be
        // gone, by the time the button is clicked.
        QObject::connect(download, &QPushButton::clicked, [page = available->release.downloadPage] {
            if (!DesktopUrlOpener::open(page)) {
                qCWarning(logs::updates) << "The download page could not be opened.";
            }
        });
    } else if (std::holds_alternative<UpToDate>(outcome)) {
        box = alert(
            QStringLiteral("You're up to date."),
            QStringLiteral("Vorla %1 is the newest version.").arg(QCoreApplication::applicationVersion()));
    } else {
        box = alert(QStringLiteral("Vorla could not check for updates."),
                    std::get<UpdateCheckFailed>(outcome).message);
        box->setIcon(QMessageBox::Warning);
    }
    box->show();
}

} // namespace vorla
