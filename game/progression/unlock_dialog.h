#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/widgets/label.h"
#include "game/core/items/fast_inventar.h"

/// The unlock-by-level dialog "dialog_unlock": the level that something needs and the silver that opens it ahead of
/// that level (request 36). The opener sets `itemCode`, then `fi`, before it shows the dialog.
namespace velk {

class UnlockDialog : public engine::Component {
public:
    static void Describe(engine::Type<UnlockDialog>& type);

    engine::Ref<engine::Label> label;
    engine::Ref<engine::Label> price;
    int needLevel = 0;
    std::string itemCode;  // the thing as the backend names it: "w" and a weapon's number

    FastInventar fi() const { return _fi; }
    /// Fills the dialog: the level the thing needs and its price.
    void SetFi(FastInventar value);
    /// The unlock button: the dialog closes, and without the silver the shortfall is shown; otherwise the request
    /// goes before the answer comes.
    void onUnlock();
    /// Applies the backend's answer: "0" refuses, anything else is unlock data, after which the price is paid.
    void onUnlocked(const std::string& answer);

private:
    FastInventar _fi;
};

/// The mission unlock dialog "dialog_unlock_mission": it opens a mission ahead of its turn for silver, through the
/// same request, with "m" and the mission's id and its price in "needLevel". The backend holds the price too and
/// refuses another. The dialog closes before the answer comes; "UnlockEvent" brings the open mission to the tab.
class UnlockMissionDialog : public engine::Component {
public:
    static void Describe(engine::Type<UnlockMissionDialog>& type);

    void Enable() override;
    /// Without the silver the shop opens on its silver page and nothing is sent.
    void onUnlock();

    engine::Ref<engine::Label> label;
    engine::Ref<engine::Label> price;
    int needGold = 1000;   // charged in silver
    std::string itemCode;  // "m" and the mission's id, set by the opener
};

}  // namespace velk
