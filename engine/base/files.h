#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// Whole files and the folders that the programs need.
namespace engine {

enum class FileAccess { Everyone, OwnerOnly };

std::optional<std::string> ReadFile(const std::filesystem::path& path);

/// Replaces the file atomically and makes its folder when missing. A failure is logged.
bool WriteFile(const std::filesystem::path& path, std::string_view contents, FileAccess access = FileAccess::Everyone);

/// The folder of the running program. The build puts content/ and baked/ there.
const std::filesystem::path& ProgramFolder();

/// Relative, and never leaves the folder that it is joined to.
bool IsContainedPath(std::string_view path);

/// A new empty folder that is removed with all it holds.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace engine
