/*
 * Drives the agreement component through consent, rejection, a returning player's wait and its
 * page links, and checks panel visibility, the stored acceptance and a count of success callbacks.
 * Each test calls Make, which builds an inactive object, wires it, then activates it and runs one
 * frame, so a stored acceptance must be in place before that call. After it, the tests call the
 * component's handlers directly and let time pass with RunSeconds, measured against
 * GDRP_CN::kFinalWait.
 */
#include "game/platform/gdrp_cn.h"

#include <cstdlib>

#include "engine/base/files.h"
#include "engine/host/links.h"
#include "engine/host/preferences.h"
#include "engine/host/window.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/label.h"
#include "game/backend/server_script.h"
#include "game/core/text/localize.h"
#include "tests/game/platform/data_folder_scope.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

/// The agreement with its three panels, woken after the test has had its say.
class AgreementTest : public SceneTest {
protected:
    // Without withContinue the button panel stays unset, and without withListener afterSuccess
    // stays empty; both absences are cases under test. The root is inactive until everything is
    // assigned, so the component wakes with its panels in place. A second call replaces agreement
    // without destroying the former root, and successes keeps counting across both.
    engine::Ref<GDRP_CN> Make(bool withContinue, bool withListener) {
        engine::Ref<engine::Object> root = engine::Object::Create("agreement");
        root->SetActive(false);
        agreement = root->Add<GDRP_CN>();
        agreement->UserAgreementPanel = Panel("terms", root);
        agreement->LoadingInfoPanel = Panel("waiting", root);
        if (withContinue) agreement->OpenLoginButtonPanel = Panel("continue", root);
        if (withListener) agreement->afterSuccess.Add(root.get(), [this] { ++successes; });
        root->SetActive(true);
        RunFrames(1);
        return agreement;
    }
    static engine::Ref<engine::Object> Panel(std::string_view name, const engine::Ref<engine::Object>& parent) {
        engine::Ref<engine::Object> panel = engine::Object::Create(std::string(name), parent);
        panel->SetActive(false);
        return panel;
    }
    static bool Accepted() { return engine::Preferences::GetInt(GDRP_CN::kAcceptedKey) == 1; }

    // Constructed before the test body runs, so a preference that a test sets ahead of Make
    // already falls under the temporary folder.
    DataFolderScope device;
    engine::Ref<GDRP_CN> agreement;
    int successes = 0;
};

TEST_F(AgreementTest, ANewcomerAgreesOnceAndIsThroughThreeSecondsLater) {
    Make(false, true);
    ASSERT_TRUE(agreement->UserAgreementPanel->activeSelf()) << "without a continue button it asks at once";
    // Longer than the wait itself, which shows that the countdown starts with the consent and not
    // with the panel's appearance.
    RunSeconds(10);
    EXPECT_EQ(successes, 0);
    agreement->UserConsentAgreement();
    EXPECT_TRUE(Accepted());
    EXPECT_FALSE(agreement->UserAgreementPanel->activeSelf());
    EXPECT_TRUE(agreement->LoadingInfoPanel->activeSelf());
    // The two runs bracket the deadline: with a wait of three seconds, success is still absent at
    // 2.9 and has come once by 3.1.
    RunSeconds(GDRP_CN::kFinalWait - 0.1);
    EXPECT_EQ(successes, 0);
    RunSeconds(0.2);
    EXPECT_EQ(successes, 1);
}

TEST_F(AgreementTest, AReturningPlayerOnlyWaitsAndAContinueButtonWaitsForItsPress) {
    engine::Preferences::SetInt(GDRP_CN::kAcceptedKey, 1);
    Make(false, true);
    EXPECT_FALSE(agreement->UserAgreementPanel->activeSelf());
    RunSeconds(GDRP_CN::kFinalWait + 0.1);
    EXPECT_EQ(successes, 1);

    // The acceptance is still stored and successes still stands at 1, so this second agreement
    // must leave it there until the press and bring it to 2 afterwards.
    Make(true, true);
    EXPECT_TRUE(agreement->OpenLoginButtonPanel->activeSelf());
    RunSeconds(10);
    EXPECT_EQ(successes, 1);
    agreement->ShowGDRP_CN();
    EXPECT_FALSE(agreement->OpenLoginButtonPanel->activeSelf());
    RunSeconds(GDRP_CN::kFinalWait + 0.1);
    EXPECT_EQ(successes, 2);
    EXPECT_FALSE(agreement->UserAgreementPanel->activeSelf());
}

// A link asks for its page at the game's server; where no browser can be started, as on a desktop without one,
// the line under the links says where the page is, and where one is, that it opens there.
TEST_F(AgreementTest, ALinkOpensItsPageOfTheServerAndSaysWhereItIs) {
    Localize::table().Load(
        engine::AsBytes("en_US\nui_agreement_page_opened;Opening {0}\nui_agreement_page_at;At {0}\n"));
    engine::Ref<ServerScript> server = engine::Object::Create("server")->Add<ServerScript>();
    server->phpServer = "http://127.0.0.1:4321/";
    Make(false, true);
    agreement->AgreementUrl = "agreement.html";
    agreement->PrivacyUrl = "privacy.html";
    agreement->pageInfo = engine::Object::Create("info", agreement->UserAgreementPanel)->Add<engine::Label>();
    agreement->pageInfo->object()->SetActive(false);

    // Copied into a string because the later setenv may invalidate the pointer that getenv
    // returned.
    std::string path = std::getenv("PATH");
    engine::TemporaryFolder nothing;
    // With an empty folder as the whole search path, no program can be found by name. The old
    // value returns right after the call, before a check can fail.
    setenv("PATH", nothing.path().c_str(), 1);
    agreement->OpenUserAgreementUrl();
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(TakeErrors().size(), 1u) << "the opener that did not start";
    EXPECT_TRUE(agreement->pageInfo->object()->activeSelf());
    EXPECT_EQ(agreement->pageInfo->text(), "At http://127.0.0.1:4321/agreement.html");

    std::vector<std::string> opened;
    // Returning true counts as a started browser, which selects the "Opening" text. The lambda
    // refers to the local list, so the opener is taken out again before the list ends.
    engine::SetLinkOpener([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    agreement->OpenPrivacyUrl();
    engine::SetLinkOpener({});
    EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:4321/privacy.html"});
    EXPECT_EQ(agreement->pageInfo->text(), "Opening http://127.0.0.1:4321/privacy.html");
}

TEST_F(AgreementTest, RejectingQuitsAndStoresNothing) {
    int closes = 0;
    engine::Window::Instance().closeRequested.Add([&closes] { ++closes; });
    Make(false, true);
    agreement->UserRejectionProtocol();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(engine::Preferences::Has(GDRP_CN::kAcceptedKey));
    // The window outlives the test, while the handler added above refers to a local counter.
    engine::Window::Instance().closeRequested.Clear();
}

TEST_F(AgreementTest, WithoutAListenerOfItsOwnSuccessLoadsTheEntryScene) {
    engine::Preferences::SetInt(GDRP_CN::kAcceptedKey, 1);
    Make(false, true);
    RunSeconds(GDRP_CN::kFinalWait + 0.1);
    EXPECT_EQ(successes, 1);
    EXPECT_NE(engine::SceneName(), "Entry");

    // The same stored acceptance and the same wait, now with afterSuccess empty: only this
    // difference leads to the entry scene.
    Make(false, false);
    RunSeconds(GDRP_CN::kFinalWait + 0.1);
    EXPECT_EQ(engine::SceneName(), "Entry");
    TakeErrors();
}

}  // namespace
}  // namespace velk
