/*
 * Checks which text a paste takes from clipboard data and how a long one is shortened. Text comes
 * first, then the first URL, then nothing, and whatever is found is cut to a longest length. That
 * length counts UTF-16 code units.
 */
#include "Foundation/PastedText.h"

#include <QMimeData>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

TEST(PastedTextTest, TakesTheTextElseTheFirstUrlElseNothing) {
    const struct {
        const char* name;
        // A function fills the data because QMimeData can't be copied into a table.
        std::function<void(QMimeData&)> fill;
        std::optional<QString> pasted;
    } cases[] = {
        {"nothing at all", [](QMimeData&) {}, std::nullopt},
        {"plain text", [](QMimeData& data) { data.setText(u"Booked the venue"_s); }, u"Booked the venue"_s},
        {"empty text", [](QMimeData& data) { data.setText(QString()); }, std::nullopt},
        {"only an image", [](QMimeData& data) { data.setData(u"image/png"_s, QByteArray("\x89PNG")); },
         std::nullopt},
        {"only a URI list",
         [](QMimeData& data) {
             // The first URL is used and its %20 is shown as a space.
             data.setUrls({QUrl(u"file:///home/me/Plan%20B.txt"_s), QUrl(u"https://example.com"_s)});
         },
         u"file:///home/me/Plan B.txt"_s},
        {"text beside URLs",
         [](QMimeData& data) {
             data.setUrls({QUrl(u"https://example.com"_s)});
             data.setText(u"the text"_s);
         },
         u"the text"_s},
        {"text that is only line breaks", [](QMimeData& data) { data.setText(u"\n\n"_s); }, u"\n\n"_s},
    };
    for (const auto& test : cases) {
        QMimeData data;
        test.fill(data);
        EXPECT_EQ(pastedText::of(&data), test.pasted) << test.name;
    }
    // A null pointer is allowed and gives nothing, like empty data.
    EXPECT_EQ(pastedText::of(nullptr), std::nullopt);
}

// A long text keeps what a paste inserts, and a character made of two halves is kept whole or left out.
TEST(PastedTextTest, ALongTextIsShortenedBetweenCharacters) {
    const QString emoji = u"👋"_s;
    const QString plain(pastedText::longest + 10, u'a');
    // The emoji takes two code units, so its first half is the last unit that fits. The cut moves
    // back by one and drops the emoji whole.
    const QString splitAtTheEnd = QString(pastedText::longest - 1, u'a') + emoji;
    const struct {
        const char* name;
        QString text;
        QString shortened;
    } cases[] = {
        {"short", u"short"_s, u"short"_s},
        {"exactly the longest", plain.left(pastedText::longest), plain.left(pastedText::longest)},
        {"longer", plain, plain.left(pastedText::longest)},
        {"a character across the end", splitAtTheEnd + u"b"_s, splitAtTheEnd.left(pastedText::longest - 1)},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(pastedText::shortened(test.text), test.shortened) << test.name;
    }
    QMimeData data;
    data.setText(plain);
    EXPECT_EQ(pastedText::of(&data), plain.left(pastedText::longest)) << "a paste of data is shortened";
}

} // namespace
} // namespace vorla::testing
