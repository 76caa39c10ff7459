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
    EXPECT_EQ(pastedText::of(nullptr), std::nullopt);
}

} // namespace
} // namespace vorla::testing
