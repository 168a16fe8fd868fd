#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The one place where game code asks for input: named buttons, key codes and four axes. It merges the virtual keys
/// that on-screen buttons and the desktop controls press with the device's own keys for the rows marked native, and
/// takes the move and look axes from the touch stick and look zone, else from the desktop controls.
namespace velk {

/// Key codes: printable keys are their lower-case character; 9 tab, 13 return, 27 escape, 32 space, 304 left shift,
/// 306 left control, 323 the first and 324 the second mouse button.
struct VelkKeyInput {
    std::string axis;
    int key = 0;          // 0: none
    float val = 0;        // 1 while pressed, -1 after a release, 0 when never touched
    float time = 0;       // engine time of the last press or release
    bool native = false;  // the device's own key counts too
};

class VelkInput {
public:
    static constexpr int STICK_WALK = 0;
    static constexpr int ZONE_FIRE = 0;

    static std::vector<VelkKeyInput>& keyInput();

    /// Every row of that name, or of that key: 1 when down, else -1 when up, else 0.
    static void Press(std::string_view axis, bool down, bool up);
    static void Press(int key, bool down, bool up);

    // The first row that matches answers; without one, false.
    static bool GetKey(int key);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    /// False while a text field has focus, so that typing presses no game key.
    static bool GetKeyDown(int key);
    static bool GetKeyUp(int key);

    /// The first mouse button or a finger went down this frame; with `nonUI` only away from the interface.
    static bool ScreenTouch(bool nonUI);

    /// "Horizontal" and "Vertical" in [-1, 1], y forward; "Mouse X" and "Mouse Y" in look units of this frame, y up;
    /// "Mouse ScrollWheel" in wheel steps, up positive.
    static float GetAxis(std::string_view name);

    /// The device's name of a key code, empty for none.
    static std::string KeyName(int key);
    /// Whether a text field of the interface has focus.
    static bool TextFocused();
    /// A key that went down this frame, through its virtual row or on the device itself (9, 0, t, y and b have no
    /// row); never while a text field has focus, so that typing presses nothing.
    static bool KeyPressed(int key);
};

}  // namespace velk
