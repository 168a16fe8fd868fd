/*
 * Checks what preferences, credentials and the device id leave in the data folder and what a new
 * start reads back, damaged files included, and how the system language follows from the
 * environment. The stored tests work in a temporary folder and set the same folder again to stand
 * for a restart. Preferences reach the disk at the end of a frame, on Save or when the folder
 * changes, so tests do one of these before they look. Log lines above Info are collected for the
 * tests that check what was reported.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/host/credentials.h"
#include "engine/host/data_folder.h"
#include "engine/host/device.h"
#include "engine/host/preferences.h"
#include "tests/support/scene_test.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

/// A data folder of its own, and a way to start the game again on it.
class StoredTest : public SceneTest {
protected:
    StoredTest() {
        SetDataFolder(folder.path());
        // The callback appends to lines. Members are destroyed in reverse order, so the
        // subscription, declared last, goes before the vector it writes to.
        listening = ListenToLog([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) lines.emplace_back(line);
        });
    }
    // This body runs before the members are destroyed, so the data folder moves back while the
    // temporary one still exists and can take a pending save.
    ~StoredTest() override { SetDataFolder(original); }

    // Setting the folder anew drops what is held in memory and reads the files again, even though
    // the path is the same.
    void Restart() { SetDataFolder(folder.path()); }
    fs::path File(std::string_view name) const { return folder.path() / name; }
    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename());
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared.
        std::ranges::sort(names);
        return names;
    }

    // Initialised before the constructor body runs, so it holds the folder in use before the
    // test's own is set.
    fs::path original = DataFolder();
    TemporaryFolder folder;
    std::vector<std::string> lines;  // warnings and errors
    Subscription listening;
};

TEST_F(StoredTest, PreferencesKeepTheirKindsAcrossARestart) {
    Preferences::SetInt("tutorial", 3);
    Preferences::SetFloat("soundVol", 0.1f);
    Preferences::SetText("socialmenu.sn2", "mob \"quoted\"\nline");
    Preferences::SetInt("gone", 1);
    Preferences::Delete("gone");
    RunFrames(1);
    Restart();

    EXPECT_EQ(Preferences::GetInt("tutorial"), 3);
    // Compared exactly: 0.1f must come back from the file as the same float, not just a near one.
    EXPECT_EQ(Preferences::GetFloat("soundVol"), 0.1f);
    EXPECT_EQ(Preferences::GetText("socialmenu.sn2"), "mob \"quoted\"\nline");
    EXPECT_FALSE(Preferences::Has("gone"));
    // Asked for as another kind, a key gives the fallback.
    EXPECT_EQ(Preferences::GetInt("soundVol", -1), -1);
    EXPECT_EQ(Preferences::GetFloat("tutorial", 0.5f), 0.5f);
    EXPECT_EQ(Preferences::GetText("tutorial", "none"), "none");
    EXPECT_EQ(Preferences::GetInt("s_fps", -1), -1);
}

TEST_F(StoredTest, PreferencesAreSavedAtTheEndOfTheFrameByReplacingTheFile) {
    Preferences::SetInt("localeIndex", 1);
    RunFrames(1);
    // A second name for the file sees the old contents once the file is replaced rather than rewritten.
    fs::create_hard_link(File("preferences.json"), File("before"));
    Preferences::SetInt("localeIndex", 2);
    // Until the frame ends the new value is only in memory, so both names still show the same
    // contents. Had the file later been rewritten in place, they would go on matching.
    EXPECT_EQ(ReadFile(File("preferences.json")), ReadFile(File("before")));
    RunFrames(1);

    EXPECT_NE(ReadFile(File("preferences.json")), ReadFile(File("before")));
    Restart();
    EXPECT_EQ(Preferences::GetInt("localeIndex"), 2);
    // The exact list also shows that saving leaves no temporary file behind.
    EXPECT_THAT(FilesInFolder(), testing::ElementsAre("before", "preferences.json"));
}

TEST_F(StoredTest, PreferencesAreSavedWhenTheFolderChangesOrTheProgramSaysSo) {
    Preferences::SetInt("winrate", 5);
    Preferences::Save();
    EXPECT_TRUE(fs::exists(File("preferences.json")));
    // This value is not saved by hand: the change of folder below has to write it to the old
    // folder, which the last check reads back.
    Preferences::SetInt("winrate", 6);
    TemporaryFolder other;
    SetDataFolder(other.path());
    EXPECT_FALSE(Preferences::Has("winrate"));
    Restart();
    EXPECT_EQ(Preferences::GetInt("winrate"), 6);
}

TEST_F(StoredTest, ADamagedPreferencesFileIsSetAsideAndTheGameStartsWithDefaults) {
    Preferences::SetInt("screen3", 4);
    Preferences::SetText("mob.uid", "mob@0123456789abcdef0123456789abcdef");
    RunFrames(1);
    std::string whole = *ReadFile(File("preferences.json"));

    // Past a mebibyte a file is no store of settings, and reading it would hold the start up.
    std::string huge = "{\"text\": {\"k\": \"" + std::string(2 << 20, 'x') + "\"}}";
    // Counts across all rounds, since the folder is not emptied between them: the first copy ends
    // in .damaged, the second in .damaged-2 and the fifth in .damaged-5.
    int copies = 0;
    // The five kinds are JSON cut in half, an empty file, valid JSON that is not an object, ten
    // raw bytes and a text of over two million characters. The explicit length 10 keeps the bytes
    // after the embedded zero, where a plain literal would end.
    for (std::string damaged : {whole.substr(0, whole.size() / 2), std::string(), std::string("[1, 2]"),
                                std::string("\xff\xfe\0garbage", 10), huge}) {
        SCOPED_TRACE(damaged.substr(0, 20));
        lines.clear();
        WriteFile(File("preferences.json"), damaged);
        Restart();

        // The stored value was 4 or 5, so getting the fallback 3 shows that nothing of the old
        // file was used.
        EXPECT_EQ(Preferences::GetInt("screen3", 3), 3);
        // Each copy is kept, none overwritten.
        std::string copy =
            ++copies == 1 ? "preferences.json.damaged" : fmt::format("preferences.json.damaged-{}", copies);
        // An assertion rather than an expectation, because back() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty());
        EXPECT_THAT(lines.back(), testing::HasSubstr(copy));
        EXPECT_EQ(ReadFile(File(copy)), damaged);
        EXPECT_FALSE(fs::exists(File("preferences.json")));

        // After the damage the store must work as usual: a new value is saved to a fresh file and
        // survives a restart.
        Preferences::SetInt("screen3", 5);
        RunFrames(1);
        Restart();
        EXPECT_EQ(Preferences::GetInt("screen3"), 5);
    }
}

TEST_F(StoredTest, CredentialsAreForTheOwnerOnlyAndNeverLogged) {
    constexpr std::string_view kSecret = "bW8jGMSkI6UptT==";
    Credentials::Set("mob.secret", kSecret);
    Credentials::Set("other", "x");
    Credentials::Delete("other");
    // No frame runs between setting the credentials and this restart, so they must be kept without
    // waiting for one.
    Restart();

    EXPECT_EQ(Credentials::Get("mob.secret"), kSecret);
    EXPECT_EQ(Credentials::Get("other"), std::nullopt);
    struct stat status{};
    ASSERT_EQ(stat(File("credentials.json").c_str(), &status), 0);
    // The mask leaves the permission bits; 0600 is reading and writing for the owner and nothing
    // for others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // Even a damaged store says nothing of what it held.
    WriteFile(File("credentials.json"), fmt::format("{{\"mob.secret\": \"{}", kSecret), FileAccess::OwnerOnly);
    Restart();
    EXPECT_EQ(Credentials::Get("mob.secret"), std::nullopt);
    // The JSON breaks off inside the secret's own string, so a message that quoted the text near
    // the error would give it away.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], testing::Not(testing::HasSubstr(kSecret)));
}

TEST_F(StoredTest, ADamagedOrWronglyTypedCredentialStoreIsKeptAndToldOnce) {
    const std::string good = R"({"mob.secret": "s", "publisher.uid": "u"})";
    const struct {
        std::string text;
        bool damaged;
    } cases[] = {
        {good, false},
        {R"({"mob.secret": "s", "publisher.uid": 7})", true},  // one secret of another type loses the account too
        {R"(["mob.secret"])", true},
        {R"({"mob.secret": "s)", true},
        {"{\"k\": \"" + std::string(100 << 10, 'x') + "\"}", true},  // no store of a few secrets
    };
    for (const auto& [text, damaged] : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        // Each case starts from an empty folder; a copy left by the case before could otherwise
        // take the plain .damaged name expected below.
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
        WriteFile(File("credentials.json"), text, FileAccess::OwnerOnly);
        Restart();
        std::optional<fs::path> copy = Credentials::TakeDamagedCopy();
        EXPECT_EQ(copy.has_value(), damaged);
        // A damaged store gives no secret at all, even where mob.secret itself can be read, as in
        // the case with the number 7.
        EXPECT_EQ(Credentials::Get("mob.secret").has_value(), !damaged);
        EXPECT_EQ(Credentials::TakeDamagedCopy(), std::nullopt);  // told once
        if (!copy) continue;
        EXPECT_EQ(*copy, File("credentials.json.damaged"));
        EXPECT_EQ(ReadFile(*copy), text);
        // What is stored next goes to a new file; the copy stays.
        Credentials::Set("mob.secret", "new");
        Restart();
        EXPECT_EQ(Credentials::Get("mob.secret"), "new");
        EXPECT_EQ(ReadFile(*copy), text);
    }
}

TEST_F(StoredTest, EachDataFolderIsADeviceOfItsOwn) {
    std::string id = Device::uniqueId();
    // The expression has to match the whole id: exactly 32 lower-case hexadecimal digits.
    EXPECT_THAT(id, testing::MatchesRegex("[0-9a-f]{32}"));
    Restart();
    EXPECT_EQ(Device::uniqueId(), id);

    TemporaryFolder other;
    SetDataFolder(other.path());
    EXPECT_NE(Device::uniqueId(), id);
    // Going back to the first folder brings back its id, so the id is stored with the folder and
    // not with the process.
    Restart();
    EXPECT_EQ(Device::uniqueId(), id);
}

}  // namespace

namespace {

/// Sets the locale's variables for one test and puts them back after it.
class LanguageTest : public testing::Test {
protected:
    // A variable that was not set is removed again rather than set to an empty string, which is a
    // different state.
    ~LanguageTest() override {
        for (const auto& [name, value] : saved) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

    void Set(const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); }

    // Runs before the test body changes anything. The values are copied into strings because a
    // later setenv may invalidate the pointers getenv returned.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved = [] {
        std::vector<std::pair<const char*, std::optional<std::string>>> values;
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            values.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        return values;
    }();
};

TEST_F(LanguageTest, TheSystemLanguageComesFromTheLocale) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        std::string language;
    };
    // LC_ALL and LC_MESSAGES each win over LANG, and the part from the dot or at sign on is
    // dropped: ru_RU.UTF-8 in LC_ALL beats en_GB.UTF-8 in LANG and gives ru_RU. C, POSIX or
    // nothing at all gives en_US.
    const Case cases[] = {
        {nullptr, nullptr, "zh_TW.UTF-8", "zh_TW"},
        {nullptr, nullptr, "de_DE@euro", "de_DE"},
        {"ru_RU.UTF-8", nullptr, "en_GB.UTF-8", "ru_RU"},
        {nullptr, "fr_FR", "en_GB", "fr_FR"},
        {nullptr, nullptr, "C.UTF-8", "en_US"},
        {nullptr, nullptr, nullptr, "en_US"},
        {"", nullptr, "POSIX", "en_US"},
    };
    for (const Case& test : cases) {
        // All three are written in every round, with null removing a variable, so no value carries
        // over from the case before.
        Set("LC_ALL", test.all);
        Set("LC_MESSAGES", test.messages);
        Set("LANG", test.lang);
        EXPECT_EQ(engine::Device::language(), test.language) << (test.lang ? test.lang : "no LANG");
    }
}

}  // namespace
