/*
 * Reads and writes whole files, finds the program's folder and manages temporary ones. WriteFile
 * writes a draft beside the target and renames it over the target only once all bytes are written
 * and the descriptor has closed without error.
 */
#include "engine/base/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "engine/base/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

bool WriteAll(int descriptor, std::string_view contents) {
    while (!contents.empty()) {
        ssize_t written = write(descriptor, contents.data(), contents.size());
        // An interrupted write is tried again, and a partial one continues with the remaining
        // bytes.
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) contents.remove_prefix(written);
    }
    return true;
}

}  // namespace

std::optional<std::string> ReadFile(const fs::path& path) {
    std::error_code error;
    std::uintmax_t size = fs::file_size(path, error);
    if (error) return std::nullopt;
    std::string contents(size, '\0');
    // The read also fails when the file has become shorter than the size taken above.
    if (!std::ifstream(path, std::ios::binary).read(contents.data(), std::ssize(contents))) return std::nullopt;
    return contents;
}

bool WriteFile(const fs::path& path, std::string_view contents, FileAccess access) {
    std::error_code ignored;
    fs::create_directories(path.parent_path(), ignored);
    // The thread's number keeps concurrent writers of one path off each other's draft. The draft
    // shares the target's folder because a rename is atomic only within one file system.
    std::string draft = fmt::format("{}.{}.new", path.string(), gettid());
    mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
    int descriptor = open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    bool written = descriptor >= 0 && WriteAll(descriptor, contents);
    // Closing can report a delayed write error, which must stop the rename.
    if (descriptor >= 0 && close(descriptor) != 0) written = false;
    if (written && std::rename(draft.c_str(), path.c_str()) == 0) return true;

    LogError("Cannot write {}: {}", path.string(), std::strerror(errno));
    fs::remove(draft, ignored);
    return false;
}

const fs::path& ProgramFolder() {
    static const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
    return folder;
}

bool IsContainedPath(std::string_view path) {
    if (path.empty() || path.starts_with('/') || path.find('\0') != path.npos) return false;
    // Compares whole steps, so "a..b" passes, while "a/../b" is refused although it would stay
    // inside.
    return std::ranges::none_of(fs::path(path), [](const fs::path& step) { return step == ".."; });
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = fs::temp_directory_path() / "velk-XXXXXX";
    // mkdtemp replaces the X's in place, so `pattern` then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace engine
