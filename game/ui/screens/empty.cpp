/*
 * Ends the network session and shows a message with up to two ways onward. Start disconnects, Show
 * fills in the text and the buttons, and a restart depends on the server's answer.
 */
#include "game/ui/screens/empty.h"

#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/label.h"
#include "game/backend/server_script.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "game/platform/i_platform.h"

namespace velk {
namespace {

constexpr int kPresenceCode = 32;

}  // namespace

void Empty::Describe(engine::Type<Empty>& type) {
    type.Field("infoLabel", &Empty::infoLabel)
        .Field("updateButton", &Empty::updateButton)
        .Field("restartButton", &Empty::restartButton)
        .Message("onUpdateClick", &Empty::onUpdateClick)
        .Message("onRestartClick", &Empty::onRestartClick);
}

void Empty::Start() {
    OrdaneNetwork::SetIsMessageQueueRunning(true);
    OrdaneNetwork::Disconnect();
    if (!infoLabel) infoLabel = object()->GetInChildren<engine::Label>(engine::Search::All);
}

void Empty::Update() {
    if (engine::Input::KeyDown("escape")) QuitApplication();
}

void Empty::Show(const std::string& text, bool update, bool restart) {
    // Show may be called before Start has run, so it looks up the label itself; a label that is
    // already set is kept.
    if (!infoLabel) infoLabel = object()->GetInChildren<engine::Label>(engine::Search::All);
    if (infoLabel) infoLabel->SetText(text);
    if (updateButton) updateButton->SetActive(update);
    if (restartButton) restartButton->SetActive(restart);
}

void Empty::onUpdateClick() {
    if (Velk::SN) Velk::SN->ShowAppHomepage();
}

void Empty::onRestartClick() {
    // Without the server object there is nothing to ask, so the restart ends the application.
    if (!Velk::SS) return QuitApplication();
    Velk::SS->RequestAuto(kPresenceCode, {},
                          ServerCallback(this,
                                         [](const std::string&) {
                                             // The answer comes after the request was made, so the
                                             // server object is tested again. Presence is reported
                                             // before the menu scene loads.
                                             if (Velk::SS) Velk::SS->ImHere();
                                             engine::LoadScene("MainMenu");
                                         }),
                          true, ServerCallback(this, [](const std::string&) { QuitApplication(); }));
}

}  // namespace velk
