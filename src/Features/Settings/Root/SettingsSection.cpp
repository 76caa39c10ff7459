#include "Features/Settings/Root/SettingsSection.h"

#include <array>

namespace vorla {
namespace {

struct SectionLook {
    SettingsSection section;
    const char16_t* title;
    const char16_t* symbol;
    QRgb tint;
};

// The tints are the desktop's usual named colours: saturated enough to read on light and dark tiles.
constexpr std::array<SectionLook, 6> looks{{
    {SettingsSection::general, u"General", u"gearshape", 0x8e8e93},
    {SettingsSection::aging, u"Aging", u"clock", 0xff9500},
    {SettingsSection::reminders, u"Reminders", u"bell", 0xff3b30},
    {SettingsSection::sounds, u"Sounds", u"speaker.wave.2", 0xaf52de},
    {SettingsSection::shortcuts, u"Shortcuts", u"keyboard", 0x007aff},
    {SettingsSection::tags, u"Tags", u"tag", 0x34c759},
}};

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

QColor settingsSectionTint(SettingsSection section) {
    return QColor::fromRgb(look(section).tint);
}

std::optional<SettingsSection> settingsSection(const QString& title) {
    for (const SectionLook& entry : looks) {
        if (title == QString::fromUtf16(entry.title)) {
            return entry.section;
        }
    }
    return std::nullopt;
}

} // namespace vorla
