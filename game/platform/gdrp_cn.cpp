/*
 * Asks for the player's consent once and raises afterSuccess after a short wait. Start shows the
 * continue button, or goes straight to ShowGDRP_CN without one. That method reads the stored flag
 * and either opens the agreement panel or starts FinalWait; consent stores the flag and starts the
 * same wait. The link buttons stand apart from this path and share OpenPage.
 */
#include "game/platform/gdrp_cn.h"

#include "engine/host/links.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/label.h"
#include "game/backend/server_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/platform/i_platform.h"

namespace velk {
namespace {

constexpr std::string_view kEntryScene = "Entry";

void SetShown(const engine::Ref<engine::Object>& panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

}  // namespace

void GDRP_CN::Describe(engine::Type<GDRP_CN>& type) {
    type.Field("UserAgreementPanel", &GDRP_CN::UserAgreementPanel)
        .Field("OpenLoginButtonPanel", &GDRP_CN::OpenLoginButtonPanel)
        .Field("LoadingInfoPanel", &GDRP_CN::LoadingInfoPanel)
        .Field("pageInfo", &GDRP_CN::pageInfo)
        .Field("afterSuccess", &GDRP_CN::afterSuccess)
        .Field("AgreementUrl", &GDRP_CN::AgreementUrl)
        .Field("PrivacyUrl", &GDRP_CN::PrivacyUrl)
        .Field("InformationProtectionUrl", &GDRP_CN::InformationProtectionUrl)
        .Message("ShowGDRP_CN", &GDRP_CN::ShowGDRP_CN)
        .Message("UserConsentAgreement", &GDRP_CN::UserConsentAgreement)
        .Message("UserRejectionProtocol", &GDRP_CN::UserRejectionProtocol)
        .Message("OpenUserAgreementUrl", &GDRP_CN::OpenUserAgreementUrl)
        .Message("OpenPrivacyUrl", &GDRP_CN::OpenPrivacyUrl)
        .Message("OpenChildInformationProtectionUrl", &GDRP_CN::OpenChildInformationProtectionUrl);
}

// A listener added before this runs keeps the default out; one added later is called as well as
// the default.
void GDRP_CN::Wake() {
    if (afterSuccess.empty()) afterSuccess.Add(this, &GDRP_CN::LoadEntryScene);
}

void GDRP_CN::Start() {
    ShowLoginButtonPanel();
    if (!OpenLoginButtonPanel) ShowGDRP_CN();
}

void GDRP_CN::ShowLoginButtonPanel() { SetShown(OpenLoginButtonPanel, true); }

void GDRP_CN::ShowGDRP_CN() {
    SetShown(OpenLoginButtonPanel, false);
    // A missing key reads as 0, which means not yet accepted; a stored value other than 0 counts
    // as consent.
    bool accepted = engine::Preferences::GetInt(kAcceptedKey, 0) != 0;
    if (!UserAgreementPanel) return;
    if (!accepted) {
        UserAgreementPanel->SetActive(true);
        return;
    }
    UserAgreementPanel->SetActive(false);
    StartRoutine(FinalWait());
}

// With a panel, hiding it leaves this object active to host the wait. Without one the object
// itself is hidden and no wait is started, so afterSuccess is not raised from here.
void GDRP_CN::UserConsentAgreement() {
    if (UserAgreementPanel) {
        UserAgreementPanel->SetActive(false);
    } else {
        object()->SetActive(false);
    }
    engine::Preferences::SetInt(kAcceptedKey, 1);
    if (UserAgreementPanel) StartRoutine(FinalWait());
}

void GDRP_CN::UserRejectionProtocol() { QuitApplication(); }

void GDRP_CN::OpenUserAgreementUrl() { OpenPage(AgreementUrl); }

void GDRP_CN::OpenPrivacyUrl() { OpenPage(PrivacyUrl); }

void GDRP_CN::OpenChildInformationProtectionUrl() { OpenPage(InformationProtectionUrl); }

// A page's name alone is one of the game's server, which serves its agreement and policy.
void GDRP_CN::OpenPage(const std::string& page) {
    // "policy.html" gets the server's address in front, while a text with "://" in it is used as
    // it stands. So is an empty one, or a name when there is no server object.
    bool named = !page.empty() && page.find("://") == std::string::npos;
    std::string address = named && Velk::SS ? Velk::SS->phpServer + page : page;
    bool opened = engine::OpenLink(address);
    if (!pageInfo) return;
    // The text is set whether or not the link opened; only its wording differs, and the address is
    // in both.
    pageInfo->SetText(Localize::Format(opened ? "ui_agreement_page_opened" : "ui_agreement_page_at", address));
    pageInfo->object()->SetActive(true);
}

void GDRP_CN::LoadEntryScene() { engine::LoadScene(kEntryScene); }

engine::Routine GDRP_CN::FinalWait() {
    SetShown(LoadingInfoPanel, true);
    // The loading panel stays up for these 3 seconds, and the listeners run only afterwards.
    co_await engine::Seconds(kFinalWait);
    afterSuccess();
}

}  // namespace velk
