#pragma once

#include <filesystem>

#include "engine/base/files.h"
#include "engine/host/data_folder.h"

namespace velk {

/// A device of its own for the length of a test: a temporary data folder, and the former one again afterwards.
class DataFolderScope {
public:
    DataFolderScope() { engine::SetDataFolder(folder.path()); }
    ~DataFolderScope() { engine::SetDataFolder(original); }

    const std::filesystem::path& path() const { return folder.path(); }

private:
    std::filesystem::path original = engine::DataFolder();
    engine::TemporaryFolder folder;
};

}  // namespace velk
