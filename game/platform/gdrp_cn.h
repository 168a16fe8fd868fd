#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/signal.h"

namespace engine {
class Label;
}

/// The first-run agreement: once per installation the player accepts the user agreement and the privacy rules
/// before anything else happens; later runs pass straight to the short wait that shows the title. It stands in the
/// first scene, whose success loads the scene "Entry", and in the entry scene's dialog "GDPRMenu", whose success the
/// phone platform's start-up waits for.
namespace velk {

class GDRP_CN : public engine::Component {
public:
    static void Describe(engine::Type<GDRP_CN>& type);

    /// Without a listener from content, success loads the entry scene.
    void Wake() override;
    void Start() override;

    void ShowLoginButtonPanel();
    /// The continue button: the agreement on the first run, else the final wait.
    void ShowGDRP_CN();
    /// The agree button.
    void UserConsentAgreement();
    /// The reject button: the application quits and nothing is stored.
    void UserRejectionProtocol();
    /// The links: each opens its page in the browser and says at `pageInfo` where the page is, which is all the
    /// player has where no browser opens.
    void OpenUserAgreementUrl();
    void OpenPrivacyUrl();
    void OpenChildInformationProtectionUrl();
    void LoadEntryScene();

    engine::Ref<engine::Object> UserAgreementPanel;
    /// Holds the continue button. Without one there is nothing to press, and the agreement goes on by itself.
    engine::Ref<engine::Object> OpenLoginButtonPanel;
    engine::Ref<engine::Object> LoadingInfoPanel;
    engine::Ref<engine::Label> pageInfo;
    engine::Signal<> afterSuccess;
    std::string AgreementUrl;
    std::string PrivacyUrl;
    std::string InformationProtectionUrl;

    static constexpr float kFinalWait = 3;  // seconds
    static constexpr std::string_view kAcceptedKey = "FristPlayGame";

private:
    void OpenPage(const std::string& page);
    engine::Routine FinalWait();
};

}  // namespace velk
