#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/core/items/fast_inventar.h"

/// What the player has just received: "dialog_openbox" turns the prize cards of an opened box over one after another,
/// and "dialog_casegift" shows one received thing with its icon, a title by its kind and its count.
namespace velk {

class CardPrize;
class ItemDescIcon;

class OpenBoxesDialog : public engine::Component {
public:
    static void Describe(engine::Type<OpenBoxesDialog>& type);

    static constexpr std::string_view kName = "dialog_openbox";
    static constexpr float kRevealStep = 0.5f;  // seconds between two cards

    /// Lays the cards out for the gifts, face down, and starts turning them; cards beyond the gifts show their lock.
    void Open();
    /// Closes once every card is shown.
    void onDoneClick();
    bool showAll() const { return _showAll; }

    std::vector<engine::Ref<CardPrize>> _cards;
    engine::Ref<engine::Object> doneButton;  // shown once every card is
    std::vector<FastInventarCnt> _gifts;

    void Enable() override;

private:
    engine::Routine Reveal();

    bool _showAll = false;
    engine::RoutineHandle _revealing;
};

class CaseGiftDialog : public engine::Component {
public:
    static void Describe(engine::Type<CaseGiftDialog>& type);

    static constexpr std::string_view kName = "dialog_casegift";

    /// Shows `fi` with `giveCnt`, which it then forgets. A replacement pack is a case's result.
    void Open(bool isReplacementPack);
    void onOk() { object()->SetActive(false); }

    FastInventar fi;
    engine::Ref<engine::UiTexture> tx;
    engine::Ref<engine::Label> title, count;
    engine::Ref<ItemDescIcon> item;  // optional: names the thing in the colour of its rarity
    int giveCnt = 0;
    int ItemsTextureWidth = 170;
    int CoinsTextureWidth = 100;
};

}  // namespace velk
