/*
 * Answers questions about the device from environment variables, the kernel's files, SDL and the
 * data folder, with a fixed default where a source gives nothing usable. The id alone is stored
 * and cached; the others are worked out on each call.
 */
#include "engine/host/device.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>

#include "engine/base/crypto.h"
#include "engine/base/files.h"
#include "engine/base/text.h"
#include "engine/host/data_folder.h"

namespace engine::Device {
namespace {

constexpr std::string_view kIdFile = "device_id";
constexpr std::size_t kIdBytes = 16;
constexpr std::string_view kDefaultLanguage = "en_US";
constexpr std::string_view kDefaultModel = "Linux desktop";
constexpr Vec2Int kDefaultScreen{1920, 1080};
constexpr float kDefaultDpi = 96;

bool IsId(std::string_view text) {
    return text.size() == 2 * kIdBytes &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string ReadOrMakeId() {
    std::filesystem::path path = DataFolder() / kIdFile;
    if (std::optional<std::string> stored = ReadFile(path)) {
        // Surrounding whitespace is forgiven, but a text of another length or with upper-case
        // digits is not an id, and a new one then overwrites it.
        if (std::string_view id = Trim(*stored); IsId(id)) return std::string(id);
    }
    // Unpredictable rather than seeded, so that two test players of one seed are still two devices.
    std::string id = ToHex(RandomBytes(kIdBytes));
    WriteFile(path, id);
    return id;
}

bool HasDisplay() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

std::string modelName() {
    // A file of the kernel's, whose size is not that of its text, so it is read as a stream.
    std::string product;
    std::getline(std::ifstream("/sys/class/dmi/id/product_name"), product);
    std::string_view name = Trim(product);
    return std::string(name.empty() ? kDefaultModel : name);
}

// The reference stays valid for the life of the process, but the text behind it changes when a
// call follows a change of data folder. Copy it to keep the former id.
const std::string& uniqueId() {
    static std::string id;
    static int folderVersion = -1;
    if (folderVersion != detail::DataFolderVersion()) {
        id = ReadOrMakeId();
        folderVersion = detail::DataFolderVersion();
    }
    return id;
}

std::string language() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string_view locale = value;
        // Drops the encoding and the modifier, whichever comes first: "de_DE.UTF-8" gives "de_DE"
        // and "sr_RS@latin" gives "sr_RS". A missing mark yields npos, which the minimum ignores.
        locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
        // Stops rather than trying the next variable, so LC_ALL=C gives the default even when LANG
        // names a language.
        if (locale == "C" || locale == "POSIX") break;
        return std::string(locale);
    }
    return std::string(kDefaultLanguage);
}

std::string platformName() { return "Android"; }

Vec2Int screenSize() {
    SDL_DisplayMode mode;
    if (HasDisplay() && SDL_GetCurrentDisplayMode(0, &mode) == 0) return {mode.w, mode.h};
    return kDefaultScreen;
}

float dpi() {
    float diagonal = 0;
    if (HasDisplay() && SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) == 0 && diagonal > 0) return diagonal;
    return kDefaultDpi;
}

}  // namespace engine::Device
