#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/core/items/fast_inventar.h"

/// A face-down card that reveals one prize, as the end of a battle and an opened box deal them: its back, and a front
/// with the prize's icon, name, second line, count and rarity colour. Turning it over is the card's own animation.
namespace velk {

class EndBattlePageCards;

class CardPrize : public engine::Component {
public:
    static void Describe(engine::Type<CardPrize>& type);

    void SetFi(FastInventar value);
    void SetCnt(int count);
    bool Selected() const { return _selected; }
    void SetSelected(bool value);
    /// Holds a prize.
    bool active() const { return _itemType != InventarType::None; }
    void Reset() { SetState(false); }
    /// The back face, or the front.
    void SetState(bool isOpen);
    /// Turns the card over, unless it is locked, face up already or turning.
    void RotateFace();
    void Bind(EndBattlePageCards* page);
    void OnClick();

    const std::string& itemname() const { return _itemname; }
    InventarType itemType() const { return _itemType; }
    bool turning() const { return _turning.running(); }

    engine::Ref<engine::Sprite> lockSprite, _activeSprite, _ramkaSprite;
    engine::Ref<engine::UiTexture> _iconPrize;  // the prize's picture
    engine::Ref<engine::Label> _namePrize, _infoPrize, _countPrize;
    engine::Ref<engine::Sprite> _countDetailSprite;  // optional
    engine::Ref<engine::Object> _back, _forward;
    engine::Ref<engine::Object> clickArea;  // what takes the click; the page switches it off
    engine::Ref<engine::Sprite> SelectedSprite;
    bool colorize = true;
    float turnTime = 0.3f;  // seconds

    void Wake() override;

private:
    engine::Routine Turn();

    int _itemId = 0;
    InventarType _itemType = InventarType::None;
    std::string _itemname;
    engine::Vec3 _initialScale{1, 1, 1};
    engine::Ref<EndBattlePageCards> _parentMenu;
    bool _selected = false;
    engine::RoutineHandle _turning;
};

}  // namespace velk
