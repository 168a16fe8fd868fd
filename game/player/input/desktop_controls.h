#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace velk {

/// Plays the touch game with keyboard and mouse: WASD walk, the mouse looks at once, the left button fires and the
/// right one aims, digits and the wheel choose weapons, and the other keys press the input facade's rows. It holds the
/// pointer captured while the player controls the pawn. Escape frees it until a click on the bare game view, a text
/// field until it loses focus, and the game frees it for menus and whatever else waits for a click. A click that
/// captures, like any click on the interface, fires nothing.
class DesktopControls : public engine::Component {
public:
    static void Describe(engine::Type<DesktopControls>& type);

    /// Look degrees per pixel of mouse motion at the game's starting look sensitivity. 0.066 turns the view once
    /// around in about 5500 pixels, the rate most desktop shooters start at; the player's sensitivity then scales it.
    float degreesPerPixel = 0.066f;
    /// The look sensitivity the game starts with, by which the pawn multiplies the look axes.
    float startSensitivity = 8.5f;

    /// Set by the pawn while the player steers it (false while dead, in a menu or with the touch HUD shown).
    void SetPawnControl(bool control);
    bool pawnControl() const { return pawnControl_; }

    /// The axes of this frame; 0 without a live instance or while the pointer is free.
    static float Axis(std::string_view name);
    static engine::Ref<DesktopControls> instance();

    void Enable() override;
    void Disable() override;
    /// Once a frame, after the interface took its events and before any Update.
    void Feed();

private:
    enum class Wait { Nothing, Capture, Click, Typing };

    void Capture(bool captured);
    void TryCapture();
    void ReleaseAll();

    bool pawnControl_ = false;
    Wait waiting = Wait::Nothing;  // what the pointer waits for before it is captured again
    bool clickOnView = false;      // the left button went down on the bare game view while the pointer was free
    bool firing = false;
    bool aiming = false;
    // Pressed and released within one frame: the press counted in that frame, the release waits for the next.
    std::vector<int> keysToRelease;
    bool releaseFire = false, releaseAim = false;
    int capturedInFrame = -1;  // engine::Time::frame() when the pointer was last taken
};

}  // namespace velk
