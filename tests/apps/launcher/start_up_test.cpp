/*
 * Runs the whole start-up in one process, from the first scene over the agreement and the sign-in
 * to the request for the main menu. StartRun plays a new launch on the same device: it drops the
 * world and the services but keeps the data folder, so accounts and preferences carry over. The
 * tests then step frames until a menu, a scene or a signed-in player appears. Some use the
 * embedded backend, others a backend of their own that they take down and bring up in mid-run.
 */
#include <functional>

#include "apps/launcher/launcher.h"
#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/host/data_folder.h"
#include "engine/host/http.h"
#include "engine/host/preferences.h"
#include "engine/render/texture.h"
#include "engine/scene/frame.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/button.h"
#include "game/backend/game_params_script.h"
#include "game/backend/load_params_script.h"
#include "game/backend/server_script.h"
#include "game/backend/service_start.h"
#include "game/core/console/gui_console.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/platform/gdrp_cn.h"
#include "game/platform/platform_mobile.h"
#include "game/platform/pub_sdk.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/screens/account_choice_menu.h"
#include "game/ui/screens/login_menu.h"
#include "services/service_host.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

constexpr double kLongWait = 20;  // seconds of game time, far more than any step takes

/// The game as velk starts it, from its first scene, on a data folder of its own; each StartRun is a new run of the
/// program on that device.
class StartUpTest : public SceneTest {
protected:
    // The folder is switched before the preference is set, since preferences are kept in the data
    // folder and this one belongs to the device.
    StartUpTest() {
        engine::SetDataFolder(device.path());
        // A newcomer's first visit goes to the tutorial, which its own scenario walks; these runs end on the menu.
        engine::Preferences::SetInt("tutorial", 99);
        listening = engine::ListenToLog([this](engine::LogLevel level, std::string_view line) {
            lines.emplace_back(line);
            if (level == engine::LogLevel::Warning && line.find("Retransmit") != std::string_view::npos) {
                ++retransmits;
            }
        });
    }
    ~StartUpTest() override {
        EndRun();
        engine::SetDataFolder(original);
    }

    // Whatever dataDir the caller gives is replaced by the device's folder, which is what makes
    // two runs share an account. The two frames at the end let the first scene load, so a test may
    // ask for its name straight away.
    void StartRun(LaunchOptions options = {}) {
        EndRun();
        PubSDKApi::Restart();
        options.dataDir = device.path().string();
        ASSERT_TRUE(StartGame(options));
        RunFrames(2);
    }
    // The world goes first, while the services its objects talk to are still up. StartRun calls
    // this before the first run too, so it has to work with nothing started.
    void EndRun() {
        engine::ResetWorld();
        StopServices();
    }

    /// Frames until the test holds; false after kLongWait.
    static bool RunUntil(const std::function<bool()>& test) {
        // Each frame counts as 1/60 of a second, so 20 seconds are about 1200 frames. The check
        // after the loop catches a condition that came true in the last frame.
        for (double waited = 0; waited < kLongWait; waited += 1.0 / 60) {
            if (test()) return true;
            RunFrames(1);
        }
        return test();
    }
    static bool Shown(std::string_view name) {
        engine::Ref<engine::Object> found = Lox2UI::FindObjectNamed(name);
        return found && found->active();
    }
    // A missing GPS and a player id of 0 both count as not signed in.
    static bool SignedIn() { return Velk::GPS && Velk::GPS->playerId > 0; }
    /// The start-up's last step: the main menu is asked for, and is there once its scene exists.
    void ExpectTheMainMenu() {
        RunFrames(2);
        if (engine::SceneExists("MainMenu")) {
            EXPECT_EQ(engine::SceneName(), "MainMenu");
        } else {
            // Where the scene does not exist, the error about it is the proof that the start-up
            // got as far as asking for it.
            EXPECT_THAT(TakeErrors(), Contains(HasSubstr("There is no scene \"MainMenu\"")));
        }
    }
    void ExpectNoLineHolds(const std::string& secret) {
        // An empty text is found in every line, so searching for one would say nothing about a
        // secret. The lines are never cleared, so a search after a second run covers the first run
        // as well.
        ASSERT_FALSE(secret.empty());
        EXPECT_THAT(lines, Not(Contains(HasSubstr(secret))));
    }

    std::filesystem::path original = engine::DataFolder();
    engine::TemporaryFolder device;
    std::vector<std::string> lines;
    int retransmits = 0;
    // Declared last and therefore destroyed first, before the lines and the counter that the
    // listener writes to.
    engine::Subscription listening;
};

TEST_F(StartUpTest, ANewcomerAgreesOnceAndAReturningPlayerPressesNothing) {
    StartRun();
    ASSERT_EQ(engine::SceneName(), "Start");
    engine::Ref<GDRP_CN> agreement = engine::FindFirst<GDRP_CN>();
    ASSERT_TRUE(agreement && agreement->UserAgreementPanel->activeSelf());
    // Nobody presses anything in these seconds, so the scene may change only through the consent
    // below.
    RunSeconds(5);
    EXPECT_EQ(engine::SceneName(), "Start") << "the agreement went on by itself";
    agreement->UserConsentAgreement();
    EXPECT_TRUE(agreement->LoadingInfoPanel->activeSelf());
    RunSeconds(GDRP_CN::kFinalWait + 0.1);
    ASSERT_EQ(engine::SceneName(), "Entry");
    EXPECT_TRUE(Shown("GDPRMenu"));
    ASSERT_TRUE(RunUntil(SignedIn));
    EXPECT_FALSE(Shown("GDPRMenu"));
    // The busy indicator has its frames, every one a picture.
    ASSERT_FALSE(Velk::SS->waitingTex.empty());
    for (const std::shared_ptr<engine::Texture>& frame : Velk::SS->waitingTex)
        EXPECT_TRUE(frame && frame->size().x > 0);
    EXPECT_TRUE(Velk::console && Velk::console->canOpen) << "the embedded backend allows the console";
    ExpectTheMainMenu();
    EXPECT_TRUE(Velk::SN->isPriceReady());
    // Taken now because the next StartRun resets the world they are read from; the log is searched
    // for them after both runs.
    int player = Velk::GPS->playerId;
    std::string token = Velk::SS->secret_token;
    std::string key = Velk::SS->signingKey();
    std::string secret = Velk::SN->secret();

    StartRun();
    agreement = engine::FindFirst<GDRP_CN>();
    ASSERT_TRUE(agreement);
    EXPECT_FALSE(agreement->UserAgreementPanel->activeSelf());
    ASSERT_TRUE(RunUntil(SignedIn));
    EXPECT_EQ(Velk::GPS->playerId, player) << "the device's account changed";
    ExpectTheMainMenu();
    ExpectNoLineHolds(token);
    // The second sign-in may have been given another token, so both are looked for.
    ExpectNoLineHolds(Velk::SS->secret_token);
    ExpectNoLineHolds(key);
    ExpectNoLineHolds(secret);
}

// The agreement's links open the pages that the game's own server serves.
TEST_F(StartUpTest, TheAgreementsLinksOpenTheServersAgreementAndPolicy) {
    engine::TemporaryFolder bin;
    std::filesystem::path heard = bin.path() / "heard";
    engine::WriteFile(bin.path() / "xdg-open",
                      fmt::format("#!/bin/sh\nprintf '%s' \"$1\" > {0}.part\nmv {0}.part {0}\n", heard.string()));
    std::filesystem::permissions(bin.path() / "xdg-open", std::filesystem::perms::owner_all);
    // Copied into a string, since setenv may invalidate the text that getenv points to.
    std::string path = std::getenv("PATH");
    setenv("PATH", (bin.path().string() + ":" + path).c_str(), 1);
    StartRun();
    for (auto [link, title] : {std::pair{"agreement", "User agreement"}, std::pair{"privacy", "Privacy policy"}}) {
        // Otherwise the second link's wait would end at once with the first link's address.
        std::filesystem::remove(heard);
        engine::Ref<engine::Object> button = engine::FindObject(fmt::format("ui/agreement/terms/frame/links/{}", link));
        ASSERT_TRUE(button) << link;
        button->Get<engine::Button>()->click();
        std::optional<std::string> address;
        // This waits on the wall clock because the opener is a process of its own, which running
        // game frames would not bring forward.
        for (double start = engine::Clock::Wall(); !address && engine::Clock::Wall() - start < 10;) {
            address = engine::ReadFile(heard);
            if (!address) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(address) << link;
        EXPECT_TRUE(address->starts_with(Velk::SS->phpServer)) << *address;
        std::optional<engine::HttpAnswer> page;
        engine::HttpGet(*address, [&](const engine::HttpAnswer& answer) { page = answer; });
        ASSERT_TRUE(RunUntil([&] { return page.has_value(); }));
        EXPECT_TRUE(page->ok()) << *address;
        EXPECT_THAT(page->body, HasSubstr(title)) << *address;
    }
    setenv("PATH", path.c_str(), 1);
}

TEST_F(StartUpTest, AfterALogoutTheLoginMenuSignsInAgainWithTheAccountChosen) {
    // Marks the agreement as accepted, so the run signs in without stopping there.
    engine::Preferences::SetInt(std::string(GDRP_CN::kAcceptedKey), 1);
    StartRun();
    ASSERT_TRUE(RunUntil(SignedIn));
    ExpectTheMainMenu();
    int player = Velk::GPS->playerId;

    Velk::SN->Logout();
    ASSERT_TRUE(RunUntil([] { return engine::SceneName() == "ReloginChina" && Shown("LogIn"); }));
    EXPECT_FALSE(Shown("Loading"));
    // The logout removes the stored login kind, and cancelling the account choice must not bring
    // it back.
    EXPECT_FALSE(engine::Preferences::Has("socialmenu.sn2"));
    // The SDK asks at once after its logout; cancelling leaves the player on the login menu.
    ASSERT_TRUE(RunUntil([] { return Shown("panel"); }));
    engine::FindFirst<AccountChoiceMenu>()->onCancelClick();
    ASSERT_TRUE(RunUntil([] { return !Shown("panel") && Shown("LogIn") && !Shown("Loading"); }));
    EXPECT_FALSE(engine::Preferences::Has("socialmenu.sn2"));
    engine::FindFirst<LoginMenu>()->onLoginPlatformDefaultClick();
    RunFrames(1);
    ASSERT_TRUE(RunUntil([] { return Shown("panel"); }));
    engine::FindFirst<AccountChoiceMenu>()->onAccountClick(0);
    // The load is done once a loader exists and is no longer pending; while there is no loader
    // yet, the wait goes on.
    ASSERT_TRUE(RunUntil(
        [] { return engine::FindFirst<LoadParamsScript>() && !engine::FindFirst<LoadParamsScript>()->isPending; }));
    EXPECT_EQ(Velk::GPS->playerId, player);
    ExpectTheMainMenu();

    // The console's relogin loads the profile again at once, as the login kind is stored.
    engine::Ref<LoadParamsScript> before = engine::FindFirst<LoadParamsScript>();
    engine::Broadcast("CMD_relogin", std::array{engine::Value(engine::Array{})});
    ASSERT_TRUE(RunUntil([before] {
        engine::Ref<LoadParamsScript> loader = engine::FindFirst<LoadParamsScript>();
        return loader && loader != before && !loader->isPending;
    }));
    EXPECT_EQ(engine::SceneName(), "ReloginChina");
    ExpectTheMainMenu();
}

/// A backend of the test's own at a fixed port, so that it can go down and come up again at the same address.
class StartUpWithServerTest : public StartUpTest {
protected:
    // The port is still 0 in this first Up, so the backend's own answer is read and kept; each
    // later Up then asks for that same port.
    StartUpWithServerTest() {
        engine::Preferences::SetInt(std::string(GDRP_CN::kAcceptedKey), 1);
        Up();
        port = backend->port();
    }

    void Up() {
        // The server's folder stays in place between one Up and the next, so a backend that comes
        // back finds the data of the one before.
        services::ServiceOptions options = services::EmbeddedServiceOptions(device.path() / "server");
        options.port = port;
        // Backend and game are given the same fixed key; with a new key at each Up, the running
        // game's signatures would no longer match.
        options.signingKey = std::string(kKey);
        backend = services::ServiceHost::Start(std::move(options));
        ASSERT_TRUE(backend);
    }
    void StartAgainstTheServer() {
        StartRun({.server = "127.0.0.1:" + std::to_string(port), .signingKey = std::string(kKey)});
    }

    static constexpr std::string_view kKey = "00112233445566778899aabbccddeeff";
    int port = 0;
    std::unique_ptr<services::ServiceHost> backend;
};

TEST_F(StartUpWithServerTest, ABackendDownAtTheStartShowsTheConnectionErrorAndItsRetrySignsInOnceItIsUp) {
    // Dropping the host frees the port, so the game starts against an address where nobody
    // listens.
    backend.reset();
    StartAgainstTheServer();
    ASSERT_TRUE(RunUntil([] { return Shown("ConnectionError"); }));
    EXPECT_FALSE(SignedIn());
    EXPECT_FALSE(Shown("Loading"));
    EXPECT_FALSE(Shown("LogIn")) << "an unreachable server is no refused sign-in";
    TakeErrors();

    // Still down: the retry comes back to the same menu.
    engine::Ref<engine::Button> retry = Lox2UI::FindObjectNamed("ConnectionError")->GetInChildren<engine::Button>();
    retry->click();
    // The click hides the menu at once, so the wait that follows can only be met by a new showing
    // after the second failure.
    EXPECT_FALSE(Shown("ConnectionError"));
    ASSERT_TRUE(RunUntil([] { return Shown("ConnectionError"); }));
    TakeErrors();

    Up();
    retry->click();
    ASSERT_TRUE(RunUntil(SignedIn));
    EXPECT_FALSE(Shown("ConnectionError"));
    EXPECT_FALSE(Shown("LogIn"));
    ExpectTheMainMenu();
}

TEST_F(StartUpWithServerTest, ABackendDownAfterTheChannelCheckGetsFourSendsThenRetryWorks) {
    StartAgainstTheServer();
    // An after-login listener, set before the platform starts, takes the backend down before the login goes.
    engine::OnSceneLoaded([this](const std::string& scene) {
        // The platform object is looked up in Entry alone; the handler is also told of other
        // scenes.
        if (scene != "Entry") return;
        engine::FindFirst<PlatformMobile>()->afterLogin.Add([this] {
            backend.reset();
            engine::FindFirst<LoadParamsScript>()->LoadDataFromNetwork();
        });
    });
    ASSERT_TRUE(RunUntil([] { return Shown("ConnectionError"); }));
    // The first send and three retransmits, each logged as a warning that the fixture counts, make
    // the four sends.
    EXPECT_EQ(retransmits, 3);
    EXPECT_FALSE(SignedIn());
    EXPECT_FALSE(Shown("Loading"));
    TakeErrors();

    Up();
    Lox2UI::FindObjectNamed("ConnectionError")->GetInChildren<engine::Button>()->click();
    ASSERT_TRUE(RunUntil(SignedIn));
    EXPECT_FALSE(Shown("ConnectionError"));
    ExpectTheMainMenu();
}

TEST_F(StartUpWithServerTest, ADamagedLoginReplyTakesTheFailurePath) {
    StartAgainstTheServer();
    ASSERT_TRUE(RunUntil([] { return engine::SceneName() == "Entry" && engine::FindFirst<LoadParamsScript>(); }));
    engine::Ref<LoadParamsScript> loader = engine::FindFirst<LoadParamsScript>();
    for (std::string damaged : {"", "garbage", "\x01\x00\x00\x00\xff\xff\xff\xff"}) {
        // The bytes go straight to the loader's reply handler, so the backend and its signing play
        // no part in the outcome.
        loader->ParamsLoaded(engine::AsBytes(damaged));
        RunFrames(2);
        EXPECT_TRUE(Shown("ConnectionError")) << damaged;
        // Still pending means that the damaged reply was not taken for a finished load.
        EXPECT_TRUE(loader->isPending);
        // Hidden again so that the next damaged reply has to show the menu itself.
        Lox2UI::FindObjectNamed("ConnectionError")->SetActive(false);
    }
    TakeErrors();
}

}  // namespace
}  // namespace velk
