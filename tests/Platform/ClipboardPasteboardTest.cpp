/*
 * Drives the pasteboard and the application's own clipboard side by side, so text must agree
 * through both and non-text content must read as none.
 */
#include "Platform/ClipboardPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

TEST(ClipboardPasteboardTest, WritesAndReadsPlainText) {
    QClipboard& clipboard = *QGuiApplication::clipboard();
    ClipboardPasteboard pasteboard(clipboard);
    ASSERT_TRUE(pasteboard.setText(u"vorla://thread/ABC"_s));
    EXPECT_EQ(pasteboard.text(), u"vorla://thread/ABC"_s);
    EXPECT_EQ(clipboard.text(), u"vorla://thread/ABC"_s);

    // The clipboard takes ownership, so nothing deletes this here. Holding only image/png, it
    // replaces the earlier text.
    auto* image = new QMimeData;
    image->setData(u"image/png"_s, QByteArray("png"));
    clipboard.setMimeData(image);
    EXPECT_FALSE(pasteboard.text()) << "no text on the clipboard";
}

} // namespace
} // namespace vorla::testing
