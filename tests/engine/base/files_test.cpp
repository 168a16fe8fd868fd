/*
 * Checks whole-file writing and reading in a temporary folder, and which relative paths count as
 * staying inside their root. File results are checked on disk through stat and a directory
 * listing, and a failed write through the log.
 */
#include "engine/base/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/base/log.h"

namespace engine {
namespace {

TEST(FilesTest, AFileIsReplacedWholeAndCanBeTheOwnersOnly) {
    TemporaryFolder folder;
    std::filesystem::path path = folder.path() / "deep/er/prefs.json";
    // Nothing exists yet at this point; the first write also has to create both missing folders.
    EXPECT_FALSE(ReadFile(path));
    EXPECT_TRUE(WriteFile(path, "first"));
    EXPECT_TRUE(WriteFile(path, "second", FileAccess::OwnerOnly));
    EXPECT_EQ(ReadFile(path), "second");
    struct stat status{};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The second write narrows the access although the first had already created the file.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // One entry means that replacing the file left no helper file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);

    std::vector<std::string> errors;
    Subscription listening = ListenToLog([&](LogLevel, std::string_view line) { errors.emplace_back(line); });
    // A regular file can't be a parent folder, so this write has to fail, with one line logged.
    EXPECT_FALSE(WriteFile(path / "under a file", "x"));
    EXPECT_THAT(errors, testing::ElementsAre(testing::StartsWith("Cannot write ")));
}

TEST(FilesTest, OnlyRelativePathsThatStayInsideAreContained) {
    for (std::string_view inside : {"a", "a/b.yaml", "a/./b", "..a/b"}) EXPECT_TRUE(IsContainedPath(inside)) << inside;
    // Ending at the root itself, as "a/.." does, is refused too. The explicit length 3 keeps the
    // zero byte in the view, which would otherwise end at "a".
    const std::string_view outsides[] = {"", "/etc/passwd", "../a", "a/../../b", "a/..", {"a\0b", 3}};
    for (std::string_view outside : outsides) {
        EXPECT_FALSE(IsContainedPath(outside)) << outside;
    }
}

}  // namespace
}  // namespace engine
