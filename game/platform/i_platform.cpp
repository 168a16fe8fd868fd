/*
 * Turns the platform and locale values into their fixed names and passes a request to quit on to
 * the window.
 */
#include "game/platform/i_platform.h"

#include "engine/host/window.h"

namespace velk {

std::string_view PlatformTypeName(platformType type) {
    switch (type) {
        case platformType::editor: return "editor";
        case platformType::steam: return "steam";
        case platformType::mobile: return "mobile";
        case platformType::web: return "web";
    }
    // Reached only by a number outside the enumerators, such as a cast 2; the name is then empty.
    return {};
}

std::string_view LocaleName(LocaleEnum locale) {
    switch (locale) {
        case LocaleEnum::BAD: return "BAD";
        case LocaleEnum::en_US: return "en_US";
        case LocaleEnum::ru_RU: return "ru_RU";
        case LocaleEnum::pt_PT: return "pt_PT";
        case LocaleEnum::fr_FR: return "fr_FR";
        case LocaleEnum::es_ES: return "es_ES";
        case LocaleEnum::zh_TW: return "zh_TW";
        case LocaleEnum::zh_CN: return "zh_CN";
    }
    // A number that is no listed locale, perhaps cast from a stored setting, reads like BAD
    // itself.
    return "BAD";
}

void QuitApplication() { engine::Window::Instance().closeRequested(); }

}  // namespace velk
