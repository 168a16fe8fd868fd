/*
 * Checks which addresses OpenLink passes on and in what shape they arrive. The fixture puts a
 * shell script named xdg-open first on the PATH; it writes its argument count and first argument
 * to a file, which the tests read back. PATH belongs to the whole process, so the fixture restores
 * it after each test.
 */
#include <sys/stat.h>

#include <cstdlib>

#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/host/links.h"
#include "tests/support/scene_test.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

/// Puts an opener of its own first on the PATH, which writes down the arguments it was given.
class LinksTest : public SceneTest {
protected:
    LinksTest() {
        // The script writes to a .part file and then renames it, so a reader finds either no file
        // or a finished one.
        WriteFile(folder.path() / "xdg-open",
                  fmt::format("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > {}.part\nmv {}.part {}\n", Heard(), Heard(),
                              Heard()));
        fs::permissions(folder.path() / "xdg-open", fs::perms::owner_all);
        // The old PATH stays behind the folder because the script itself needs mv from it.
        setenv("PATH", fmt::format("{}:{}", folder.path().string(), path).c_str(), 1);
    }
    ~LinksTest() override { setenv("PATH", path.c_str(), 1); }

    std::string Heard() const { return (folder.path() / "heard").string(); }

    /// What the opener was given, once it has written it.
    std::optional<std::string> WaitForOpener() const {
        for (double start = Clock::Wall(); Clock::Wall() - start < 10;) {
            if (auto heard = ReadFile(Heard())) return heard;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }

    TemporaryFolder folder;
    std::string path = std::getenv("PATH");
};

TEST_F(LinksTest, OnlyWebAddressesAreOpened) {
    for (std::string address :
         {"file:///etc/passwd", "-http://example.com", "--help", "javascript:alert(1)", "ftp://example.com", "http://",
          "https://", "http://a b", "https://x\n--new-window", "", "mailto:a@b.c", "httpx://a"}) {
        SCOPED_TRACE(address);
        EXPECT_FALSE(OpenLink(address));
        EXPECT_EQ(TakeErrors().size(), 1u);
    }
    EXPECT_FALSE(fs::exists(Heard()));
}

TEST_F(LinksTest, AnAddressReachesTheOpenerAsOneArgumentUntouchedByAShell) {
    constexpr std::string_view kAddress = "https://example.com/a?b=1&c=$(touch${IFS}pwned);d=`id`|e'f\"";
    EXPECT_TRUE(OpenLink(kAddress));
    // The leading 1 is the argument count; an address split at a space or semicolon would change
    // it or cut the text.
    EXPECT_EQ(WaitForOpener(), fmt::format("1|{}", kAddress));
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(LinksTest, AMissingOpenerIsAFailure) {
    // With only this folder on the PATH, an xdg-open installed on the machine cannot be found
    // instead.
    setenv("PATH", folder.path().c_str(), 1);
    fs::remove(folder.path() / "xdg-open");
    EXPECT_FALSE(OpenLink("http://example.com"));
    EXPECT_EQ(TakeErrors().size(), 1u);
}

}  // namespace
