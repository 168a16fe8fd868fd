#pragma once

#include "engine/scene/component.h"

namespace engine {
class Label;
}

/// The wait popup of matchmaking: it says whether it is connecting or waiting for players, and while it covers the
/// screen it shows a new piece of advice every few seconds.
namespace velk {

class PopupOnline : public engine::Component {
public:
    static void Describe(engine::Type<PopupOnline>& type);
    static constexpr float kFirstAdvice = 1, kAdviceEvery = 5;  // seconds

    void Enable() override;
    void Update() override;
    /// From now on the popup waits for players; shown, it says so at once, else when it is shown next.
    void MatchmakePopup();

    bool waitplayers = false;
    engine::Ref<engine::Object> connectionPopup, waitPlayersPopup;
    engine::Ref<engine::Label> adviceLabel;
    engine::Ref<engine::Object> cancelBtn, exitSquadBtn;  // the second for a squad's member instead of the first

private:
    void Draw();
    void NextAdvice();
    float nextAdvice = 0;
};

}  // namespace velk
