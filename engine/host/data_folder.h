#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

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

/// A file of the folder: nothing when it is missing, or, after logging why, when it is larger than `largest` bytes
/// or cannot be read; `damaged` then tells so.
std::optional<std::string> ReadStoredFile(const std::filesystem::path& path, std::uintmax_t largest, bool& damaged);
/// Moves a file that cannot be used out of the way, as "NAME.damaged" or, when that is taken, "NAME.damaged-2" and
/// so on, so that no copy is lost, and answers where it went.
std::filesystem::path SetAsideDamaged(const std::filesystem::path& path);

}  // namespace detail
}  // namespace engine
