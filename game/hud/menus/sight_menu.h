#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/math.h"
#include "engine/render/texture.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "engine/widgets/widget.h"

/// The crosshair settings: four lines with their transparency, thickness, length and distance from the centre, a
/// centre point with its transparency and size, one colour for both, and whether the lines spread while shooting
/// and moving. The screen loads the stored values when it opens, shows them on a live preview and stores them all
/// when it closes; the battle HUD's crosshair reads the same keys.
namespace velk {

class HUDCrosshair;

/// The defaults of the crosshair settings and the ranges of their sliders.
struct SightSettingsConfig {
    struct MinMax {
        static void Describe(engine::Type<MinMax>& type);
        int Min = 0;
        int Max = 1;
    };
    static void Describe(engine::Type<SightSettingsConfig>& type);

    MinMax MinMaxLinesThickness{2, 8};
    MinMax MinMaxLinesLength{5, 25};
    MinMax MinMaxLinesOffset{1, 10};
    MinMax MinMaxPointWidth{1, 30};
    bool LinesActive = true;
    float LinesTransparency = 1;
    int LinesThickness = 4;
    int LinesLength = 10;
    float LinesOffset = 3;
    bool DynamicCrosshair = true;
    bool PointActive = false;
    float PointTransparency = 1;
    int PointWidth = 4;
    engine::Color CrosshairColor = engine::kWhite;
};

/// A colour wheel: a hue ring around a square of saturation (across) and value (up). Touching the ring chooses the
/// hue, touching the square the saturation and value; a drag keeps changing what its touch began on.
class ColorSelector : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<ColorSelector>& type);

    enum class PointerDownLocation { HueCircle = 0, SVSquare = 1, Outside = 2 };
    static constexpr float recip2Pi = 0.15915494f;
    static constexpr int kPicture = 128;  // pixels of the wheel's picture on a side

    engine::Ref<engine::UiTexture> _texture;
    engine::Ref<engine::Sprite> hueMarker, svMarker;
    float HueCircleInner = 0.38f;  // the ring's inner radius, in parts of the square's side
    float SVSquareSize = 0.25f;    // half the inner square's side, likewise
    float h = 0, s = 0, v = 1;

    /// Where a point lies, relative to the wheel's centre in parts of its side; `previous` when in neither.
    static PointerDownLocation Locate(engine::Vec2 relative, float inner, float half, PointerDownLocation previous);
    /// The hue of a point on the ring, 0 to 1, counterclockwise from the right.
    static float HueAt(engine::Vec2 relative);
    static engine::Color HSVToRGB(float h, float s, float v);
    static void RGBToHSV(engine::Color color, float& h, float& s, float& v);

    engine::Color color() const;
    void SetColor(engine::Color color);
    /// Raised after each redraw.
    std::vector<std::function<void()>> OnColorChanged;
    void ApplyColor();
    void OnPointerUp();

    void Wake() override;
    void Update() override;
    void OnPress(bool down) override;
    bool WantsDrag() const override { return true; }
    void OnDragStart() override;
    void OnDrag(engine::Vec2 delta) override;

private:
    void HandleTouch();
    void HandleDrag();
    engine::Vec2 Relative() const;
    void Paint();

    PointerDownLocation pointerDownLocation = PointerDownLocation::Outside;
    float paintedHue = -1;
};

class SightMenu : public engine::Component {
public:
    static void Describe(engine::Type<SightMenu>& type);

    enum class SightSettings {
        linesActive = 0,
        linesTransparency = 1,
        linesThickness = 2,
        linesLength = 3,
        linesOffset = 4,
        dynamicCrosshair = 5,
        pointActive = 6,
        pointTransparency = 7,
        pointWidth = 8,
        crosshairColor = 9,
    };
    static const std::map<SightSettings, std::string>& SettingsKeys();
    /// "r;g;b" with "." as the decimal point; alpha is not kept.
    static std::string ParseColorToString(engine::Color color);
    /// None for fewer than three parts or parts that are no numbers. The colour read has alpha 0.
    static std::optional<engine::Color> ParseColorFromString(std::string_view text);
    /// A slider's place, 0 to 1, and the whole value it stands for in the range.
    static int SliderToInt(float value, SightSettingsConfig::MinMax range);
    static float IntToSlider(float value, SightSettingsConfig::MinMax range);

    engine::Ref<HUDCrosshair> _crosshair;
    engine::Ref<ColorSelector> _colorSelector;
    engine::Ref<engine::Toggle> _linesToggle;
    engine::Ref<engine::Slider> _linesTransparencySlider, _linesThicknessSlider, _linesLengthSlider, _linesOffsetSlider;
    engine::Ref<engine::Toggle> _dynamicCrosshairToggle, _pointToggle;
    engine::Ref<engine::Slider> _pointTransparencySlider, _pointWidthSlider;
    std::shared_ptr<SightSettingsConfig> config = std::make_shared<SightSettingsConfig>();

    float _linesOffset() const;
    void SetLinesOffset(float offset);
    int _linesLength() const;
    void SetLinesLength(int length);
    int _linesThickness() const;
    void SetLinesThickness(int thickness);
    int _pointWidth() const;
    void SetPointWidth(int width);

    void Show();
    void ApplySettings();
    void OnResetClick();
    void RedrawCrosshair();
    void ShowLinesSettings();
    void ShowPointSettings();

    void Wake() override;
    void Enable() override;
    void Update() override;
    void Disable() override;

private:
    void RelayRows();

    bool _showParts = false;
};

}  // namespace velk
