/*
 * One constant table holds the title, symbol and tint of each page, and the functions here read it
 * in two ways. Lookups that start from a page index straight into it, while the list of pages and
 * the search by title walk it from front to back.
 */
#include "Features/Settings/Root/SettingsSection.h"

#include <array>

namespace vorla {
namespace {

struct SectionLook {
    SettingsSection section;
    const char16_t* title;
    const char16_t* symbol;
    VorlaColor::Named tint;
};

// The tints are named colours, each with a value for light and for dark tiles.
constexpr std::array<SectionLook, 6> looks{{
    {SettingsSection::general, u"General", u"gearshape", &VorlaColor::gray},
    {SettingsSection::aging, u"Aging", u"clock", &VorlaColor::orange},
    {SettingsSection::reminders, u"Reminders", u"bell", &VorlaColor::red},
    {SettingsSection::sounds, u"Sounds", u"speaker.wave.2", &VorlaColor::purple},
    {SettingsSection::shortcuts, u"Shortcuts", u"keyboard", &VorlaColor::blue},
    {SettingsSection::tags, u"Tags", u"tag", &VorlaColor::green},
}};

// The enum value is the index, so the rows must stand in the enum's order: tags is 5 and reads the
// sixth row. A value beyond the table makes at() throw std::out_of_range.
const SectionLook& look(SettingsSection section) {
    return looks.at(static_cast<std::size_t>(section));
}

} // namespace

QList<SettingsSection> allSettingsSections() {
    QList<SettingsSection> sections;
    for (const SectionLook& entry : looks) {
        sections << entry.section;
    }
    return sections;
}

QString settingsSectionTitle(SettingsSection section) {
    return QString::fromUtf16(look(section).title);
}

QString settingsSectionSymbol(SettingsSection section) {
    return QString::fromUtf16(look(section).symbol);
}

VorlaColor::Named settingsSectionTint(SettingsSection section) {
    return look(section).tint;
}

// The comparison heeds case: "Aging" gives the aging page, "aging" gives none.
std::optional<SettingsSection> settingsSection(const QString& title) {
    for (const SectionLook& entry : looks) {
        if (title == QString::fromUtf16(entry.title)) {
            return entry.section;
        }
    }
    return std::nullopt;
}

} // namespace vorla
