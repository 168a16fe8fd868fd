#pragma once

#include <filesystem>

/// The folder in which this device keeps what it stores: preferences, credentials, its id and the console's log.
/// Each data folder is a device of its own, and so an account of its own.
namespace engine {

/// `$XDG_DATA_HOME/velk`, else `~/.local/share/velk`, unless SetDataFolder chose another.
const std::filesystem::path& DataFolder();

/// For `--data-dir`. What was stored in the former folder is saved there first; from then on preferences,
/// credentials and the device's id are those of the new one.
void SetDataFolder(std::filesystem::path folder);

namespace detail {

/// Counts the changes of the folder, so that what was read from an older one is read again.
int DataFolderVersion();

}  // namespace detail
}  // namespace engine
