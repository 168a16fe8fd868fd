#pragma once

#include <vector>

#include "engine/widgets/slider.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/widget.h"

/// The editor of the on-screen controls: the player drags each control to a new place, and with the handle on the
/// chosen one changes its size and transparency; a slider sets the height of the touch zone that shoots. The layout
/// is read when the editor opens and stored, for this resolution, when it closes; the battle HUD then lays its
/// controls out again.
namespace velk {

class ControlsMenu;

/// A control of the editor: a press chooses it, a drag moves it.
class ControlDrag : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<ControlDrag>& type);

    engine::Ref<ControlsMenu> menu;

    void OnPress(bool down) override;
    bool WantsDrag() const override { return true; }
    void OnDragStart() override;
    void OnDrag(engine::Vec2 delta) override;
};

class ControlsMenu : public engine::Component {
public:
    static void Describe(engine::Type<ControlsMenu>& type);

    std::vector<engine::Ref<engine::Sprite>> dragControls;  // in the order of the stored record
    /// The handle that rides on the chosen control, and the transparency and size sliders that it shows.
    engine::Ref<engine::Object> pursuer;
    engine::Ref<engine::Object> handleSliders;
    engine::Ref<engine::Slider> alphaSlider, sizeSlider;
    engine::Ref<engine::Sprite> lstick;
    engine::Ref<engine::Slider> shootZoneSlider;
    std::vector<engine::Vec3> DefaultPos;
    std::vector<engine::Vec3> DefaultSize;
    std::vector<float> DefaultAlpha;

    static constexpr float kLeastScale = 0.5f, kMostScale = 2;
    static constexpr float kLeastAlpha = 0.1f;

    void myClick(engine::Object& clicked);
    void SetDefaultPos();
    void CloseMenu();
    void Init();
    engine::Ref<engine::Sprite> target() const { return _target; }
    /// Whether some editor is open, for the pawn to leave the pointer free.
    static bool IsOpen();

    void Wake() override;
    void Start() override;
    void Enable() override;
    void Disable() override;

private:
    void SetTarget(engine::Ref<engine::Sprite> control);
    void OnAlpha(float value);
    void OnSize(float value);

    bool _initialized = false;
    engine::Ref<engine::Sprite> _target;
};

}  // namespace velk
