/*
 * Holds the current data folder with a version number, and helps other stores read their files
 * from it. Stores that cache a file compare the version with the one they last saw, and read again
 * when it differs.
 */
#include "engine/host/data_folder.h"

#include <cstdlib>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/host/preferences.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

struct Folder {
    fs::path path;
    int version = 0;
};

fs::path DefaultFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts: "/data" gives "/data/velk", while "data" is passed over in
    // favour of HOME.
    if (data && *data == '/') return fs::path(data) / "velk";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local/share/velk";
}

Folder& Current() {
    static Folder folder{DefaultFolder()};
    return folder;
}

}  // namespace

const fs::path& DataFolder() { return Current().path; }

void SetDataFolder(fs::path folder) {
    // This must come before the path changes, since from then on DataFolder() answers with the new
    // one.
    Preferences::Save();
    Current().path = std::move(folder);
    ++Current().version;
}

int detail::DataFolderVersion() { return Current().version; }

std::optional<std::string> detail::ReadStoredFile(const fs::path& path, std::uintmax_t largest, bool& damaged) {
    damaged = false;
    std::error_code error;
    if (!fs::exists(path, error)) return std::nullopt;
    std::uintmax_t size = fs::file_size(path, error);
    // A file of exactly `largest` bytes is still read.
    if (error || size > largest) {
        LogWarning("{} holds {} bytes, more than the {} it may", path.string(), error ? 0 : size, largest);
        damaged = true;
        return std::nullopt;
    }
    std::optional<std::string> text = ReadFile(path);
    damaged = !text;
    return text;
}

fs::path detail::SetAsideDamaged(const fs::path& path) {
    fs::path aside = path;
    // += extends the file's name, where / would add a folder level.
    aside += ".damaged";
    std::error_code error;
    for (int copy = 2; fs::exists(aside, error); ++copy) {
        aside = path;
        aside += fmt::format(".damaged-{}", copy);
    }
    fs::rename(path, aside, error);
    return aside;
}

}  // namespace engine
