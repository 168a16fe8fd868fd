// The profile's language: the built-in locale file of a language laid over the texts, and the copy level that the
// language allows.

#include "engine/assets/content.h"
#include "engine/base/log.h"
#include "game/backend/game_params_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/platform/i_platform.h"

namespace velk {
namespace {

constexpr std::string_view kLocaleNames[] = {"en_US", "ru_RU", "pt_PT", "fr_FR", "es_ES", "zh_TW", "zh_CN"};
constexpr int kCopyLevelOfLooklikes = 7;

}  // namespace

LocaleEnum GameParamsScript::locale() const {
    for (std::size_t i = 0; i < std::size(kLocaleNames); ++i) {
        if (kLocaleNames[i] == _locale) return static_cast<LocaleEnum>(i);
    }
    return LocaleEnum::BAD;
}

const std::vector<std::string>& GameParamsScript::localeNames() {
    if (!_locales) _locales = Localize::TT("ui_localeNames");
    return *_locales;
}

bool GameParamsScript::SetLocale(LocaleEnum value) {
    int index = static_cast<int>(value);
    if (index < 0 || index >= static_cast<int>(std::size(kLocaleNames))) {
        engine::LogError("profile: there is no language {}", index);
        return false;
    }
    return SetLocale(std::string(kLocaleNames[index]));
}

bool GameParamsScript::SetLocale(const std::string& name) {
    if (name == _locale) return true;
    std::optional<std::string> file = engine::ReadContentFile("locale/" + name + ".txt");
    if (!file) {
        // The game ships its languages with its content; there is no other place to fetch one from.
        engine::LogWarning("profile: the language {} has no built-in texts", name);
        Velk::SendMonoMessage("OnLocalize");
        return false;
    }
    data::LocalizeUtils::Load(engine::AsBytes(*file));
    _locale = name;
    DetectCopy();
    Velk::SendMonoMessage("OnLocalize");
    return true;
}

void GameParamsScript::DetectCopy() {
    LocaleEnum current = locale();
    minCopyright = current == LocaleEnum::ru_RU || current == LocaleEnum::pt_PT ? kCopyLevelOfLooklikes : 0;
}

}  // namespace velk
