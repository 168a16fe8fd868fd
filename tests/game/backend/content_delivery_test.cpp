/*
 * Follows content from a request to its use: bundles that put their main object into the scene,
 * packages that are searched for assets, the bulk download of game data, and maps. Most results
 * come only after frames have run, so the tests request, run frames and then look at callbacks,
 * ready flags and root objects. Disk reads are counted through the log, which tells a shared or
 * kept bundle from one read again. Errors are taken from the log and matched, since a failed
 * request does not call back.
 */
#include "game/backend/content_delivery.h"

#include "engine/assets/content.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "tests/game/platform/data_folder_scope.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

constexpr int kMebibyte = 1048576;

/// A content folder of the test's own with two bundles: "Assets2", whose main object is a template of that name,
/// and the package "Icons" with two templates.
class ContentDeliveryTest : public SceneTest {
protected:
    ContentDeliveryTest() {
        Write("templates/bundles/assets2/Assets2.yaml", "name: Assets2\n");
        Write("templates/bundles/icons/ItemGO3.yaml", "name: ItemGO3\n");
        Write("templates/bundles/icons/sub/star.yaml", "name: star\n");
        seeing = engine::IncludeContentFolder(folder.path());
        // Counts reads by the log lines that begin with "load ", since the callbacks alone cannot
        // show whether a bundle was read once or twice.
        listening = engine::ListenToLog([this](engine::LogLevel, std::string_view line) {
            if (line.starts_with("load ")) ++loads;
        });
        delivery = engine::Object::Create("server")->Add<ContentDelivery>();
        // "Missing" has no files behind it and is the only entry marked as asynchronous, so it
        // serves both as the load that fails and as the one the bulk download leaves out.
        delivery->downloadInfo = {
            {.name = "Assets2", .path = "assets2", .kind = DownloadInfoKind::bundle, .bytesTotal = 2 * kMebibyte},
            {.name = "Icons", .path = "icons", .tag = "ui", .kind = DownloadInfoKind::package},
            {.name = "Missing", .path = "missing", .kind = DownloadInfoKind::package, .isAsyncDownload = true},
        };
    }

    void Write(const std::string& name, std::string_view text) { engine::WriteFile(folder.path() / name, text); }
    // Counts the root objects instead of finding one, so that a main object created twice is
    // noticed.
    static int Roots(std::string_view name) {
        return static_cast<int>(std::ranges::count_if(
            engine::RootObjects(), [name](const engine::Ref<engine::Object>& root) { return root->name() == name; }));
    }

    engine::TemporaryFolder folder;
    engine::Subscription seeing;
    engine::Subscription listening;
    engine::Ref<ContentDelivery> delivery;
    int loads = 0;
};

TEST_F(ContentDeliveryTest, TwoRequiresWhileOneLoadsShareItAndABundleInstantiatesItsMainObject) {
    int called = 0;
    delivery->require("Assets2", [&called] { ++called; });
    // "Assets" is matched as a prefix of "Assets2", so this call joins the load already pending:
    // one read, two callbacks.
    delivery->require("Assets", [&called] { ++called; });
    EXPECT_TRUE(delivery->isPending());
    EXPECT_TRUE(delivery->isDownloading());
    LoadingProgressInfo progress = delivery->LoadingProgress();
    EXPECT_EQ(progress.pp, 0);
    // The entry's 2 * 1048576 bytes are reported as 2.
    EXPECT_EQ(progress.mbytesTotal, 2);
    RunFrames(3);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(called, 2);
    EXPECT_TRUE(delivery->findInfo("Assets2")->ready);
    EXPECT_EQ(Roots("Assets2"), 1);
    EXPECT_FALSE(delivery->isPending());
    EXPECT_EQ(delivery->LoadingProgress().pp, 1) << "nothing pending is all done";

    delivery->require("Assets2", [&called] { ++called; });
    EXPECT_EQ(called, 3) << "a ready entry answers at once";
    // The object has to go first, because an entry whose main object is in the scene is skipped.
    // The frame after it lets the destruction take effect.
    engine::Destroy(engine::FindObject("Assets2"));
    RunFrames(1);
    // Unloading makes the entry load again on the next require, but the bundle itself is kept, so
    // the count of reads stays at 1.
    delivery->Unload("Assets2");
    delivery->require("Assets2");
    RunFrames(3);
    EXPECT_EQ(loads, 1) << "the kept bundle was read again";
    EXPECT_EQ(Roots("Assets2"), 1);
}

TEST_F(ContentDeliveryTest, TheConsoleClearsTheCacheAndThePreferences) {
    DataFolderScope device;
    engine::Preferences::SetInt("tutorial", 1);
    delivery->require("Icons");
    RunFrames(3);
    // Unload alone would leave the kept copy in use, as the test above shows, so a second read
    // means that the command dropped it.
    delivery->Unload("Icons");
    // The argument list begins with the command's own word.
    delivery->object()->Send("CMD_clearcache", std::vector<std::string>{"clearcache"});
    delivery->require("Icons");
    RunFrames(3);
    EXPECT_EQ(loads, 2);
    delivery->object()->Send("CMD_clearuser", std::vector<std::string>{"clearuser"});
    EXPECT_FALSE(engine::Preferences::Has("tutorial"));
}

TEST_F(ContentDeliveryTest, RequireLoadCallsBackOnceTheMainObjectIsThere) {
    int called = 0;
    delivery->requireLoad("Assets2", [&called] {
        EXPECT_EQ(Roots("Assets2"), 1);
        ++called;
    });
    // One frame is too early: the callback waits until the main object is in the scene, which the
    // callback itself checks.
    RunFrames(1);
    EXPECT_EQ(called, 0);
    RunFrames(5);
    EXPECT_EQ(called, 1);
    // An unknown name ends in a logged error and its callback is not called, so a caller cannot
    // count on being told.
    delivery->requireLoad("Nothing", [&called] { ++called; });
    RunFrames(3);
    EXPECT_EQ(called, 1);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("Bad bundle")));
}

TEST_F(ContentDeliveryTest, AnEntryWhoseMainObjectExistsIsSkippedAndLookupsFindByPrefixOrExactly) {
    // Made by hand, so the entry is skipped: nothing is read and it does not become ready.
    engine::Object::Create("Assets2");
    delivery->require("Assets2");
    RunFrames(3);
    EXPECT_FALSE(delivery->findInfo("Assets2")->ready);
    EXPECT_EQ(loads, 0);
    // The general look-up accepts the start of a name, the one for maps only the whole name. Both
    // return a pointer into downloadInfo itself and not a copy.
    EXPECT_EQ(delivery->findInfo("Ico"), &delivery->downloadInfo[1]);
    EXPECT_EQ(delivery->findMapInfo("Ico"), nullptr);
    EXPECT_EQ(delivery->findMapInfo("Icons"), &delivery->downloadInfo[1]);
}

TEST_F(ContentDeliveryTest, PackagesGiveAssetsByPathAndByIndexOnceTheyAreLoaded) {
    // A package that has not been loaded gives nothing, and asking for its asset does not start a
    // load.
    EXPECT_EQ(delivery->loadResource("Icons/star"), std::nullopt);
    delivery->requireByTag("ui");
    RunFrames(3);
    // The request names the package and the file only; the subfolder "sub" is found by the search
    // and appears in the result. The repeat must give the same path.
    EXPECT_EQ(delivery->loadResource("Icons/star"), "templates/bundles/icons/sub/star");
    EXPECT_EQ(delivery->loadResource("Icons/star"), "templates/bundles/icons/sub/star");
    EXPECT_EQ(delivery->loadResource("Icons/nothing"), std::nullopt);
    // Index 3 finds the template ItemGO3, and index 4 has no template.
    EXPECT_EQ(delivery->FindItemAsset(3), "templates/bundles/icons/ItemGO3");
    EXPECT_EQ(delivery->FindItemAsset(4), std::nullopt);
}

TEST_F(ContentDeliveryTest, AFailedLoadIsNoLongerPendingSoALaterRequireTriesAgain) {
    int called = 0;
    delivery->require("Missing", [&called] { ++called; });
    RunFrames(3);
    EXPECT_FALSE(delivery->isPending());
    EXPECT_EQ(called, 0);
    // A failure is not remembered: this second attempt reads again, which makes two loads and two
    // errors.
    delivery->require("Missing");
    RunFrames(3);
    EXPECT_EQ(loads, 2);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("Link Error"), testing::HasSubstr("Link Error")));

    // An unknown name is reported within the call itself, with no frame run.
    delivery->require("Nothing");
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("Bad bundle")));
}

TEST_F(ContentDeliveryTest, TheGameDataLeavesOutWhatLoadsOnDemandAndComesOncePerRun) {
    int done = 0;
    delivery->DownloadGameData([&done] { ++done; });
    RunSeconds(1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(delivery->isDownloadReady);
    EXPECT_TRUE(delivery->findInfo("Icons")->ready);
    EXPECT_FALSE(delivery->findInfo("Missing")->ready);
    // The second call does not even call back, so done stays at 1; code that waits for this
    // callback on a later call would wait for ever.
    delivery->DownloadGameData([&done] { ++done; });
    RunSeconds(1);
    EXPECT_EQ(done, 1);
}

TEST_F(ContentDeliveryTest, AMapIsReadyAFrameLaterAndAnUnknownOneOpensTheLinkError) {
    std::vector<std::string> answers;
    delivery->downloadMap("Dockyard", [&answers](const std::string& answer) { answers.push_back(answer); });
    EXPECT_TRUE(delivery->loadingMap);
    EXPECT_TRUE(delivery->isDownloading());
    EXPECT_EQ(delivery->LoadingProgress().pp, 0) << "a map under way is not done";
    RunFrames(2);
    EXPECT_FALSE(delivery->loadingMap);
    EXPECT_EQ(answers, std::vector<std::string>{"ok"});
    EXPECT_EQ(delivery->loadedMap(), "Dockyard");

    // This name passes the check of its form and fails because there is no such map, while the
    // next is refused for its form. Neither calls back, and the map loaded before stays the
    // current one.
    delivery->downloadMap("nowhere", [&answers](const std::string& answer) { answers.push_back(answer); });
    delivery->downloadMap("../scenes/Entry", [&answers](const std::string& answer) { answers.push_back(answer); });
    RunFrames(2);
    EXPECT_FALSE(delivery->loadingMap);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(delivery->loadedMap(), "Dockyard");
    // The order is left open, because the refusal may be logged before the failed look-up although
    // it was asked for later.
    EXPECT_THAT(TakeErrors(), testing::UnorderedElementsAre(testing::HasSubstr("may not be called"),
                                                            testing::HasSubstr("Link Error: no map there")));
}

TEST_F(ContentDeliveryTest, AMapNameThatCouldLeaveTheMapsFolderIsRefused) {
    // Covers both kinds of slash, the parent folder alone and the empty name. Each is refused with
    // one error, which makes the five counted below, and no bytes are held afterwards.
    for (std::string_view name : {"../config/start", "a/b", "a\\b", "..", ""}) {
        int answered = 0;
        delivery->downloadMapBytes(name, [&answered](const std::string&) { ++answered; });
        EXPECT_EQ(answered, 0) << name;
        EXPECT_FALSE(IsSafeMapName(name)) << name;
    }
    EXPECT_EQ(TakeErrors().size(), 5u);
    EXPECT_FALSE(delivery->mapBytes());

    std::string answer;
    // Unlike downloadMap, this one answers before it returns, so no frame is run.
    delivery->downloadMapBytes("dockyard", [&answer](const std::string& text) { answer = text; });
    EXPECT_EQ(answer, "ok");
    ASSERT_TRUE(delivery->mapBytes());
    EXPECT_FALSE(delivery->mapBytes()->empty());
    EXPECT_FALSE(delivery->loadingMap);
}

}  // namespace
}  // namespace velk
