#include "game/platform/gdrp_cn.h"

#include "engine/host/preferences.h"
#include "engine/host/window.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "tests/game/platform/data_folder_scope.h"
#include "tests/support/scene_test.h"

namespace velk {
namespace {

/// The agreement with its three panels, woken after the test has had its say.
class AgreementTest : public SceneTest {
protected:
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

    DataFolderScope device;
    engine::Ref<GDRP_CN> agreement;
    int successes = 0;
};

TEST_F(AgreementTest, ANewcomerAgreesOnceAndIsThroughThreeSecondsLater) {
    Make(false, true);
    ASSERT_TRUE(agreement->UserAgreementPanel->activeSelf()) << "without a continue button it asks at once";
    RunSeconds(10);
    EXPECT_EQ(successes, 0);
    agreement->UserConsentAgreement();
    EXPECT_TRUE(Accepted());
    EXPECT_FALSE(agreement->UserAgreementPanel->activeSelf());
    EXPECT_TRUE(agreement->LoadingInfoPanel->activeSelf());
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

TEST_F(AgreementTest, RejectingQuitsAndStoresNothing) {
    int closes = 0;
    engine::Window::Instance().closeRequested.Add([&closes] { ++closes; });
    Make(false, true);
    agreement->UserRejectionProtocol();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(engine::Preferences::Has(GDRP_CN::kAcceptedKey));
    engine::Window::Instance().closeRequested.Clear();
}

TEST_F(AgreementTest, WithoutAListenerOfItsOwnSuccessLoadsTheEntryScene) {
    engine::Preferences::SetInt(GDRP_CN::kAcceptedKey, 1);
    Make(false, true);
    RunSeconds(GDRP_CN::kFinalWait + 0.1);
    EXPECT_EQ(successes, 1);
    EXPECT_NE(engine::SceneName(), "Entry");

    Make(false, false);
    RunSeconds(GDRP_CN::kFinalWait + 0.1);
    EXPECT_EQ(engine::SceneName(), "Entry");
    TakeErrors();
}

}  // namespace
}  // namespace velk
