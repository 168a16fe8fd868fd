#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/widgets/sprite.h"

/// The aiming displays of the HUD: the crosshair of four lines around the screen centre and a centre point, whose
/// spread eases toward the target that the pawn sets from its weapon's accuracy and its movement, styled by the
/// player's crosshair settings; and the sniper's scope texture over the whole screen.
namespace velk {

/// The player's crosshair settings as the settings screen stores them, with their defaults.
struct SightSettings {
    bool linesActive = true;
    float linesTransparency = 1;
    int linesThickness = 4;  // units
    int linesLength = 10;    // units
    float linesOffset = 3;   // least distance of the lines from the centre
    bool dynamicCrosshair = true;
    bool pointActive = false;
    float pointTransparency = 1;
    int pointWidth = 4;  // units
    engine::Color crosshairColor = engine::kWhite;

    static SightSettings Load();
};

class HUDCrosshair : public engine::Component {
public:
    static void Describe(engine::Type<HUDCrosshair>& type);

    void Wake() override;
    void Enable() override;
    void Update() override;

    bool LinesActive() const { return _linesActive; }
    void SetLinesActive(bool active);
    /// Jumps to the spread at once; only with the dynamic crosshair option on.
    void ResetSpread(float spread);
    /// Styles the lines and the point from the stored settings and applies their dynamic-crosshair choice.
    void LoadCustomSettings();
    float currentSpread() const { return _currentSpread; }

    engine::Ref<engine::Sprite> l, r, t, b;
    engine::Ref<engine::Sprite> Point;  // optional
    float TargetSpread = 0;
    float TargetPosition = 8;       // least spread, units from the centre
    float delta = 8;                // easing rate per second
    bool styleFromSettings = true;  // off: the lines keep the look their template gives them, and show

private:
    void Step(float seconds);

    float _currentSpread = 0;
    bool _linesActive = false;
};

/// How a part of the aim texture's nine-part fill is drawn.
enum class AimFill { Invisible = 0, Sliced = 1, Tiled = 2 };

/// One quad of a fill: where it lies and the part of the texture it shows, both from the top left.
struct AimQuad {
    engine::Rect rect;
    engine::Rect uv;  // 0 to 1
};

/// The scope drawn at the largest size that keeps its proportions, centred, with the margins filled from the
/// texture's border strips (its edge pixels when it has no border).
class UIAimTexture : public engine::UiTexture {
public:
    static void Describe(engine::Type<UIAimTexture>& type);

    void Fill(engine::DrawContext& context) override;
    /// The quads of a widget `rect` over a texture of `textureSize` pixels with a `border` of pixels (left, top,
    /// right, bottom), `pixelSize` units a pixel.
    static std::vector<AimQuad> Quads(engine::Rect rect, engine::Vec2 textureSize, engine::Vec4 border, float pixelSize,
                                      AimFill centre = AimFill::Sliced, AimFill sides = AimFill::Sliced);

    engine::Vec4 border{0};  // texture pixels: left, top, right, bottom
    float pixelSize = 1;
    AimFill centerType = AimFill::Sliced;
    AimFill sideType = AimFill::Sliced;
};

}  // namespace velk
