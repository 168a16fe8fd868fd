#include "engine/host/data_folder.h"

#include <cstdlib>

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
    Preferences::Save();
    Current().path = std::move(folder);
    ++Current().version;
}

int detail::DataFolderVersion() { return Current().version; }

}  // namespace engine
