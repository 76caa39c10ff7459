#include "Features/Places/LookAlikeHost.h"

#include "Foundation/IcuText.h"

#include <QStringList>
#include <algorithm>
#include <memory>
#include <unicode/uspoof.h>

namespace vorla::lookAlikeHost {

namespace {

struct CheckerClosing {
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

// Checks that a label keeps to the scripts one language uses together (Latin with Han and Kana, say, but
// never Latin with Cyrillic), holds nothing invisible and digits of one system. Checking with a configured
// checker is safe on any thread.
const USpoofChecker* checker() {
    static const std::unique_ptr<USpoofChecker, CheckerClosing> configured = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, CheckerClosing> made(uspoof_open(&status));
        uspoof_setChecks(made.get(), USPOOF_RESTRICTION_LEVEL | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS,
                         &status);
        uspoof_setRestrictionLevel(made.get(), USPOOF_HIGHLY_RESTRICTIVE);
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return configured.get();
}

bool isAsciiName(const icu::UnicodeString& text) {
    for (int32_t index = 0; index < text.length(); ++index) {
        const char16_t unit = text.charAt(index);
        if (!((unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9') || unit == u'-')) {
            return false;
        }
    }
    return true;
}

bool isLookAlike(const QString& label, bool underAsciiDomain) {
    const USpoofChecker* spoofChecker = checker();
    if (spoofChecker == nullptr) {
        return false;
    }
    const icu::UnicodeString text = toUnicodeString(label);
    UErrorCode status = U_ZERO_ERROR;
    if (uspoof_check2UnicodeString(spoofChecker, text, nullptr, &status) != 0 && U_SUCCESS(status)) {
        return true;
    }
    if (!underAsciiDomain || isAsciiName(text)) {
        return false;
    }
    // Every letter of "аррӏе" is Cyrillic, yet it reads as "apple": its skeleton, the letters it could be
    // taken for, is a plain ASCII name.
    icu::UnicodeString skeleton;
    status = U_ZERO_ERROR;
    uspoof_getSkeletonUnicodeString(spoofChecker, 0, text, skeleton, &status);
    return U_SUCCESS(status) && isAsciiName(skeleton.toLower());
}

} // namespace

std::optional<QString> punycode(const QUrl& url) {
    const QString ace = url.host(QUrl::EncodeUnicode);
    if (!ace.contains(QStringLiteral("xn--"), Qt::CaseInsensitive)) {
        return std::nullopt;
    }
    // Qt shows some domains' names in punycode anyway; the check reads every name in Unicode.
    const QStringList labels = QUrl::fromAce(ace.toLatin1(), QUrl::IgnoreIDNWhitelist).split(u'.');
    const bool underAsciiDomain =
        std::ranges::all_of(labels.last(), [](QChar character) { return character.unicode() < 0x80; });
    const bool lookAlike = std::ranges::any_of(labels, [&](const QString& label) {
        return !label.isEmpty() && isLookAlike(label, underAsciiDomain);
    });
    return lookAlike ? std::optional(ace) : std::nullopt;
}

} // namespace vorla::lookAlikeHost
