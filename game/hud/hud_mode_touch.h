#pragma once

#include <vector>

#include "engine/widgets/slider.h"
#include "engine/widgets/sprite.h"

/// Two touch helpers of the battle HUD: the weapon-change button, whose tap or swipe chooses a weapon quick slot and
/// whose long hold drops the held weapon (with the fast-change option it steps to the next weapon instead), and the
/// handle of the controls editor, which follows the edited control with a size slider above and a transparency slider
/// below it.
namespace velk {

class PlayerScript;

/// Which quick slot a swipe that ended outside the chooser's cells picks: up drops the weapon (-1), down slot 2,
/// right slot 1 and left slot 0. `drag` is in units with y down.
int SwipeSlot(engine::Vec2 drag);

class HUDModeTouch : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<HUDModeTouch>& type);

    void Wake() override;
    void Start() override;
    void Disable() override;
    void Update() override;

    void OnPress(bool pressed) override;
    bool WantsDrag() const override { return true; }
    void OnDragStart() override;
    void OnDrag(engine::Vec2 delta) override;
    void OnDragEnd() override;

    void Initialize();
    void LoadGunsSprite();
    void StartDrop();
    void DropWeapon();

    engine::Ref<engine::Object> choise;
    std::vector<engine::Ref<engine::Object>> set;
    engine::Ref<engine::Sprite> _dropFillSprite;
    float _waitForDropTime = 3;  // seconds

private:
    PlayerScript* pawn();
    void PlaceCell();

    std::vector<engine::Ref<engine::Sprite>> _spriteList;
    bool _initialized = false;
    float _initialy = 0;
    bool _dropStarted = false;
    float _dropStartTime = 0;
    engine::Vec2 _drag{0};
    engine::Ref<engine::Sprite> _selfSprite;
};

/// The controls editor's handle.
class PursuerForButton : public engine::Component {
public:
    static void Describe(engine::Type<PursuerForButton>& type);

    void Update() override;
    void SetTarget(const engine::Ref<engine::Object>& tr);
    /// The scale of a control at a size slider value.
    float ScaleAt(float slider) const { return maxSize * slider + minSize; }

    engine::Ref<engine::Slider> alphaSlider, sizeSlider;
    float minOffset = 0.1f;
    float offset = 0.1f;
    float minAplha = 0.01f;
    float minSize = 0.3f;
    float maxSize = 2;
    std::vector<engine::Ref<engine::Sprite>> targets;

private:
    int _index = 0;
    float _offset = 0;
};

}  // namespace velk
