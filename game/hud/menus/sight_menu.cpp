/*
 * Lets the player shape the crosshair and keeps the result in the preferences. The screen loads
 * the stored values into its widgets when enabled, redraws the preview from the widgets as they
 * change, and writes them back when disabled; in between, the widgets hold the choice. Size
 * sliders hold fractions, which are converted to real sizes through the ranges in the config. The
 * colour wheel keeps hue, saturation and value, turns presses and drags into them, repaints itself
 * and then tells its listeners, of which the screen is one while it is enabled.
 */
#include "game/hud/menus/sight_menu.h"

#include <charconv>
#include <cmath>

#include "engine/base/text.h"
#include "engine/host/preferences.h"
#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/ui_events.h"
#include "engine/widgets/ui_root.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/hud/hud_crosshair.h"

namespace velk {
namespace {

namespace prefs = engine::Preferences;

using Setting = SightMenu::SightSettings;

// Throws if a setting has no entry, so a new SightSettings value needs its key in SettingsKeys as
// well.
const std::string& Key(Setting setting) { return SightMenu::SettingsKeys().at(setting); }

void Set(const engine::Ref<engine::Slider>& slider, float value) {
    if (slider) slider->SetValue(value);
}

float Read(const engine::Ref<engine::Slider>& slider) { return slider ? slider->value() : 0; }

void SetToggle(const engine::Ref<engine::Toggle>& toggle, bool value) {
    if (toggle) toggle->SetValue(value);
}

bool ReadToggle(const engine::Ref<engine::Toggle>& toggle) { return toggle && toggle->value(); }

// The widget's parent is taken as the row, so everything else in the row is hidden with it. The
// widget therefore has to sit directly under its row.
template <class W>
void ShowRow(const engine::Ref<W>& widget, bool shown) {
    if (!widget) return;
    engine::Ref<engine::Object> row = widget->object()->parent();
    if (row && row->activeSelf() != shown) row->SetActive(shown);
}

std::optional<float> ParseFloat(std::string_view text) {
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number: "0.5" passes, while "0.5x" and an empty text give
    // nothing. from_chars expects a point whatever the locale.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Wraps into one turn, also from below: -0.25 becomes 0.75, because floor rounds towards minus
// infinity.
float Fraction(float value) { return value - std::floor(value); }

}  // namespace

void SightSettingsConfig::MinMax::Describe(engine::Type<MinMax>& type) {
    type.Field("Min", &MinMax::Min).Field("Max", &MinMax::Max);
}

void SightSettingsConfig::Describe(engine::Type<SightSettingsConfig>& type) {
    type.Field("MinMaxLinesThickness", &SightSettingsConfig::MinMaxLinesThickness)
        .Field("MinMaxLinesLength", &SightSettingsConfig::MinMaxLinesLength)
        .Field("MinMaxLinesOffset", &SightSettingsConfig::MinMaxLinesOffset)
        .Field("MinMaxPointWidth", &SightSettingsConfig::MinMaxPointWidth)
        .Field("LinesActive", &SightSettingsConfig::LinesActive)
        .Field("LinesTransparency", &SightSettingsConfig::LinesTransparency)
        .Field("LinesThickness", &SightSettingsConfig::LinesThickness)
        .Field("LinesLength", &SightSettingsConfig::LinesLength)
        .Field("LinesOffset", &SightSettingsConfig::LinesOffset)
        .Field("DynamicCrosshair", &SightSettingsConfig::DynamicCrosshair)
        .Field("PointActive", &SightSettingsConfig::PointActive)
        .Field("PointTransparency", &SightSettingsConfig::PointTransparency)
        .Field("PointWidth", &SightSettingsConfig::PointWidth)
        .Field("CrosshairColor", &SightSettingsConfig::CrosshairColor);
}

// The colour wheel.

void ColorSelector::Describe(engine::Type<ColorSelector>& type) {
    type.Field("_texture", &ColorSelector::_texture)
        .Field("hueMarker", &ColorSelector::hueMarker)
        .Field("svMarker", &ColorSelector::svMarker)
        .Field("HueCircleInner", &ColorSelector::HueCircleInner)
        .Field("SVSquareSize", &ColorSelector::SVSquareSize)
        .Field("h", &ColorSelector::h)
        .Field("s", &ColorSelector::s)
        .Field("v", &ColorSelector::v)
        .Message("OnPointerUp", &ColorSelector::OnPointerUp);
}

// Tells which part of the wheel the point r hits, measured from the centre with the shorter side
// as 1. The ring is tested first and so wins where a corner of the square reaches into it. In the
// gap between them, or outside, the previous answer stands, so a part once grabbed isn't lost when
// a drag starts there.
ColorSelector::PointerDownLocation ColorSelector::Locate(engine::Vec2 r, float inner, float half,
                                                         PointerDownLocation previous) {
    float distance = glm::length(r);
    if (distance < 0.5f && distance > inner) return PointerDownLocation::HueCircle;
    if (std::abs(r.x) <= half && std::abs(r.y) <= half) return PointerDownLocation::SVSquare;
    return previous;
}

// Turns the angle into a share of a full turn, from 0 at the right and growing upwards: straight
// up gives 0.25. atan2 is negative below the centre, so 1 is added and whole turns are dropped:
// straight down is -0.25 and becomes 0.75.
float ColorSelector::HueAt(engine::Vec2 r) { return Fraction(std::atan2(r.y, r.x) * recip2Pi + 1); }

// Splits the hue circle into six sectors, in each of which one channel stays at value, one at p,
// and one moves between them. Hue 0.5 at full saturation and value gives sector 3 and f 0, so p is
// 0, q is 1 and the colour is (0, 1, 1).
engine::Color ColorSelector::HSVToRGB(float hue, float saturation, float value) {
    float sector = Fraction(hue) * 6;
    // The remainder catches a tiny negative hue, for which Fraction can round up to 1 and the
    // sector to 6; it then counts as sector 0.
    int index = static_cast<int>(sector) % 6;
    float f = sector - std::floor(sector);
    float p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
    switch (index) {
        case 0: return {value, t, p, 1};
        case 1: return {q, value, p, 1};
        case 2: return {p, value, t, 1};
        case 3: return {p, q, value, 1};
        case 4: return {t, p, value, 1};
        default: return {value, p, q, 1};
    }
}

// The reverse of HSVToRGB. The strongest channel picks the third of the circle, and the difference
// of the other two the place within it: (0, 1, 0) gives (0 + 2) / 6, a third of a turn. A grey has
// no hue and gets 0, which also avoids dividing by a zero range.
void ColorSelector::RGBToHSV(engine::Color color, float& hue, float& saturation, float& value) {
    float high = std::max({color.r, color.g, color.b}), low = std::min({color.r, color.g, color.b});
    float range = high - low;
    value = high;
    saturation = high > 0 ? range / high : 0;
    if (range <= 0) {
        hue = 0;
    } else if (high == color.r) {
        // With more blue than green the difference is negative, so a turn is added before
        // wrapping: (1, 0, 0.5) gives -0.5 / 6 + 1, about 0.917.
        hue = Fraction((color.g - color.b) / range / 6 + 1);
    } else if (high == color.g) {
        hue = ((color.b - color.r) / range + 2) / 6;
    } else {
        hue = ((color.r - color.g) / range + 4) / 6;
    }
}

engine::Color ColorSelector::color() const { return HSVToRGB(h, s, v); }

void ColorSelector::SetColor(engine::Color value) {
    RGBToHSV(value, h, s, this->v);
    ApplyColor();
}

void ColorSelector::Wake() {
    if (!_texture) _texture = object()->Get<engine::UiTexture>();
}

// The last event's position as an offset from the wheel's centre, in shares of the shorter side,
// so the same limits hold for any widget size. On a square of 200 units a pointer 50 units right
// of the centre gives 0.25. Paint places the markers with the same side and centre, the other way
// round.
engine::Vec2 ColorSelector::Relative() const {
    engine::Ref<engine::UiRoot> root = engine::FindAbove<engine::UiRoot>(object());
    if (!_texture || !root) return {};
    engine::Vec2 local = _texture->FromScreen(root->ToUnits(engine::UiEvents::lastEventPosition()));
    engine::Rect area = _texture->localRect();
    float side = std::min(area.width, area.height);
    if (side <= 0) return {};
    engine::Vec2 centre{area.x + area.width / 2, area.y + area.height / 2};
    // Up is positive for the value, as the picture is painted.
    return {(local.x - centre.x) / side, (centre.y - local.y) / side};
}

void ColorSelector::OnPress(bool down) {
    if (down) return HandleTouch();
    OnPointerUp();
}

void ColorSelector::OnDragStart() { HandleTouch(); }

void ColorSelector::OnDrag(engine::Vec2) { HandleDrag(); }

void ColorSelector::HandleTouch() {
    engine::Vec2 r = Relative();
    pointerDownLocation = Locate(r, HueCircleInner, SVSquareSize, pointerDownLocation);
    float half = SVSquareSize;
    switch (pointerDownLocation) {
        case PointerDownLocation::HueCircle: h = HueAt(r); break;
        case PointerDownLocation::SVSquare:
            // Locate can keep the square from before for a point that has left it; such a press
            // changes nothing, unlike a drag, which is clamped.
            if (std::abs(r.x) > half || std::abs(r.y) > half) return;
            // Maps -half to half onto 0 to 1: with half at 0.25, an r.x of 0.125 gives 0.375 /
            // 0.5, so 0.75.
            s = std::clamp((r.x + half) / (2 * half), 0.f, 1.f);
            v = std::clamp((r.y + half) / (2 * half), 0.f, 1.f);
            break;
        case PointerDownLocation::Outside: return;
    }
    ApplyColor();
}

// Works on the part grabbed at the press and doesn't locate anew, so a drag from the square over
// the ring still changes saturation and value. Past the square's edges they stay at 0 or 1; for
// the ring only the angle counts, at any distance.
void ColorSelector::HandleDrag() {
    engine::Vec2 r = Relative();
    float half = SVSquareSize;
    switch (pointerDownLocation) {
        case PointerDownLocation::HueCircle: h = HueAt(r); break;
        case PointerDownLocation::SVSquare:
            s = std::clamp((r.x + half) / (2 * half), 0.f, 1.f);
            v = std::clamp((r.y + half) / (2 * half), 0.f, 1.f);
            break;
        case PointerDownLocation::Outside: return;
    }
    ApplyColor();
}

void ColorSelector::OnPointerUp() { pointerDownLocation = PointerDownLocation::Outside; }

void ColorSelector::Update() {
    // Ends a drag whose release never reached the widget, once neither the mouse button nor a
    // touch is down. Otherwise the next press in the gap would still move the old part.
    if (pointerDownLocation != PointerDownLocation::Outside && !engine::Input::MouseButton(0) &&
        engine::UiEvents::currentTouchId() < 0) {
        OnPointerUp();
    }
}

void ColorSelector::ApplyColor() {
    Paint();
    // Runs over a copy, so a listener may add to or clear OnColorChanged while it is called. Paint
    // comes first, so the wheel is up to date by then.
    for (const std::function<void()>& listener : std::vector(OnColorChanged)) listener();
}

// The ring shows every hue, the square the saturations and values of the hue chosen; markers show the choice.
void ColorSelector::Paint() {
    // Between repaints only the hue can alter the picture, so moving within the square skips this
    // costly loop and just shifts the marker below.
    if (_texture && paintedHue != h) {
        paintedHue = h;
        std::vector<std::uint8_t> rgba(kPicture * kPicture * 4, 0);
        for (int y = 0; y < kPicture; ++y) {
            for (int x = 0; x < kPicture; ++x) {
                // Takes the pixel's middle and turns the rows over, as row 0 is the top and r.y
                // grows upwards. Relative uses the same measure, so a press picks the colour
                // painted under it.
                engine::Vec2 r{(x + 0.5f) / kPicture - 0.5f, 0.5f - (y + 0.5f) / kPicture};
                float distance = glm::length(r);
                std::optional<engine::Color> shade;
                // The painted ring starts a little further out than the one Locate accepts, so a
                // press just inside its edge still counts.
                if (distance < 0.5f && distance > HueCircleInner + 0.01f) {
                    shade = HSVToRGB(HueAt(r), 1, 1);
                } else if (std::abs(r.x) <= SVSquareSize && std::abs(r.y) <= SVSquareSize) {
                    shade = HSVToRGB(h, (r.x + SVSquareSize) / (2 * SVSquareSize),
                                     (r.y + SVSquareSize) / (2 * SVSquareSize));
                }
                if (!shade) continue;
                std::uint8_t* pixel = &rgba[(y * kPicture + x) * 4];
                pixel[0] = static_cast<std::uint8_t>(std::lround(shade->r * 255));
                pixel[1] = static_cast<std::uint8_t>(std::lround(shade->g * 255));
                pixel[2] = static_cast<std::uint8_t>(std::lround(shade->b * 255));
                pixel[3] = 255;
            }
        }
        _texture->texture = engine::Texture::FromPixels({kPicture, kPicture}, std::move(rgba));
    }
    if (!_texture) return;
    engine::Rect area = _texture->localRect();
    float side = std::min(area.width, area.height);
    engine::Vec2 centre{area.x + area.width / 2, area.y + area.height / 2};
    if (hueMarker) {
        // Dividing undoes the factor of HueAt and gives the angle back. The marker sits halfway
        // across the ring; its height is subtracted because positions grow downwards.
        float angle = h / recip2Pi;
        float radius = (0.5f + HueCircleInner) / 2 * side;
        hueMarker->object()->SetLocalPosition(
            {centre.x + std::cos(angle) * radius, centre.y - std::sin(angle) * radius, 0});
    }
    if (svMarker) {
        float half = SVSquareSize * side;
        // Saturation 0 to 1 runs from the left edge to the right one: 0.75 puts the marker half of
        // the half side right of the centre.
        svMarker->object()->SetLocalPosition({centre.x + (s * 2 - 1) * half, centre.y - (v * 2 - 1) * half, 0});
    }
}

// The settings screen.

void SightMenu::Describe(engine::Type<SightMenu>& type) {
    type.Field("_crosshair", &SightMenu::_crosshair)
        .Field("_colorSelector", &SightMenu::_colorSelector)
        .Field("_linesToggle", &SightMenu::_linesToggle)
        .Field("_linesTransparencySlider", &SightMenu::_linesTransparencySlider)
        .Field("_linesThicknessSlider", &SightMenu::_linesThicknessSlider)
        .Field("_linesLengthSlider", &SightMenu::_linesLengthSlider)
        .Field("_linesOffsetSlider", &SightMenu::_linesOffsetSlider)
        .Field("_dynamicCrosshairToggle", &SightMenu::_dynamicCrosshairToggle)
        .Field("_pointToggle", &SightMenu::_pointToggle)
        .Field("_pointTransparencySlider", &SightMenu::_pointTransparencySlider)
        .Field("_pointWidthSlider", &SightMenu::_pointWidthSlider)
        .Field("config", &SightMenu::config)
        .Property("_linesThickness", &SightMenu::_linesThickness)
        .Property("_linesLength", &SightMenu::_linesLength)
        .Property("_linesOffset", &SightMenu::_linesOffset)
        .Property("_pointWidth", &SightMenu::_pointWidth)
        .Message("OnResetClick", &SightMenu::OnResetClick)
        .Message("RedrawCrosshair", &SightMenu::RedrawCrosshair)
        .Message("ShowLinesSettings", &SightMenu::ShowLinesSettings)
        .Message("ShowPointSettings", &SightMenu::ShowPointSettings);
}

const std::map<SightMenu::SightSettings, std::string>& SightMenu::SettingsKeys() {
    // These strings name the stored values. With a changed spelling, what was saved would no
    // longer be found and Show would fall back to the default.
    static const std::map<SightSettings, std::string> keys{
        {Setting::linesActive, "Sight.LinesActive"},      {Setting::linesTransparency, "Sight.LinesTransparency"},
        {Setting::linesThickness, "Sight.LinesThicknes"}, {Setting::linesLength, "Sight.LinesLength"},
        {Setting::linesOffset, "Sight.LinesOffset"},      {Setting::dynamicCrosshair, "Sight.dynamicCrosshair"},
        {Setting::pointActive, "Sight.PointActive"},      {Setting::pointTransparency, "Sight.PointTransparency"},
        {Setting::pointWidth, "Sight.PointWidth"},        {Setting::crosshairColor, "Sight.CrosshairColor"},
    };
    return keys;
}

std::string SightMenu::ParseColorToString(engine::Color color) {
    // Alpha isn't written: (1, 0.5, 0) becomes "1;0.5;0". ParseColorFromString reads this text
    // back, so the separator has to match there.
    return fmt::format("{};{};{}", color.r, color.g, color.b);
}

std::optional<engine::Color> SightMenu::ParseColorFromString(std::string_view text) {
    std::vector<std::string> parts = engine::Split(text, ';');
    // Parts after the third are ignored. Fewer parts, or one that isn't a number, give nothing,
    // and Show then takes the default colour. The alpha of 0 in the result doesn't matter to
    // SetColor, which reads only the other channels.
    if (parts.size() < 3) return std::nullopt;
    std::optional<float> r = ParseFloat(parts[0]), g = ParseFloat(parts[1]), b = ParseFloat(parts[2]);
    if (!r || !g || !b) return std::nullopt;
    return engine::Color{*r, *g, *b, 0};
}

// Rounds down: in a range from 2 to 10 a slider at 0.5 gives 6, one at 0.99 gives 9, and the
// slider has to be full to give 10.
int SightMenu::SliderToInt(float value, SightSettingsConfig::MinMax range) {
    return static_cast<int>(std::floor(value * static_cast<float>(range.Max - range.Min) + range.Min));
}

// The way back: 6 in a range from 2 to 10 is 4 / 8, so 0.5. A range of a single value would divide
// by zero and puts the slider at 0 instead.
float SightMenu::IntToSlider(float value, SightSettingsConfig::MinMax range) {
    float span = static_cast<float>(range.Max - range.Min);
    return span == 0 ? 0 : (value - range.Min) / span;
}

float SightMenu::_linesOffset() const {
    // The offset keeps its fraction where the other sizes are whole: 0.5 in a range from 0 to 25
    // is 12.5. It is also stored as a float.
    const auto& range = config->MinMaxLinesOffset;
    return Read(_linesOffsetSlider) * static_cast<float>(range.Max - range.Min) + range.Min;
}
void SightMenu::SetLinesOffset(float offset) {
    Set(_linesOffsetSlider, IntToSlider(offset, config->MinMaxLinesOffset));
}
int SightMenu::_linesLength() const { return SliderToInt(Read(_linesLengthSlider), config->MinMaxLinesLength); }
void SightMenu::SetLinesLength(int length) {
    Set(_linesLengthSlider, IntToSlider(static_cast<float>(length), config->MinMaxLinesLength));
}
int SightMenu::_linesThickness() const {
    return SliderToInt(Read(_linesThicknessSlider), config->MinMaxLinesThickness);
}
void SightMenu::SetLinesThickness(int thickness) {
    Set(_linesThicknessSlider, IntToSlider(static_cast<float>(thickness), config->MinMaxLinesThickness));
}
int SightMenu::_pointWidth() const { return SliderToInt(Read(_pointWidthSlider), config->MinMaxPointWidth); }
void SightMenu::SetPointWidth(int width) {
    Set(_pointWidthSlider, IntToSlider(static_cast<float>(width), config->MinMaxPointWidth));
}

void SightMenu::Wake() {
    // The other methods dereference config without a test, so it has to exist from here on.
    if (!config) config = std::make_shared<SightSettingsConfig>();
    for (const auto& slider : {_linesTransparencySlider, _linesThicknessSlider, _linesLengthSlider, _linesOffsetSlider,
                               _pointTransparencySlider, _pointWidthSlider}) {
        if (slider) slider->changed.Add(this, [this](float) { RedrawCrosshair(); });
    }
    if (_linesToggle) _linesToggle->changed.Add(this, [this](bool) { ShowLinesSettings(); });
    if (_pointToggle) _pointToggle->changed.Add(this, [this](bool) { ShowPointSettings(); });
}

void SightMenu::Enable() {
    // The colour listener is added after Show, so loading the stored colour doesn't redraw the
    // preview through it; one redraw follows when the widgets are filled.
    Show();
    if (_colorSelector) _colorSelector->OnColorChanged.push_back([this] { RedrawCrosshair(); });
    _showParts = true;
    RedrawCrosshair();
}

// The preview's crosshair shows all its parts whenever it is enabled, which is after this screen.
void SightMenu::Update() {
    if (!std::exchange(_showParts, false)) return;
    ShowLinesSettings();
    ShowPointSettings();
}

void SightMenu::Disable() {
    // Saves first, then removes every listener of the wheel, not just this screen's. Without the
    // clearing, each Enable would add one more redraw per colour change.
    ApplySettings();
    if (_colorSelector) _colorSelector->OnColorChanged.clear();
}

void SightMenu::Show() {
    const SightSettingsConfig& defaults = *config;
    std::string colorText = prefs::GetText(Key(Setting::crosshairColor), ParseColorToString(defaults.CrosshairColor));
    if (_colorSelector) _colorSelector->SetColor(ParseColorFromString(colorText).value_or(defaults.CrosshairColor));
    SetToggle(_linesToggle, prefs::GetInt(Key(Setting::linesActive), defaults.LinesActive ? 1 : 0) == 1);
    // This value comes from the shared game object when there is one, and not from the
    // preferences; ApplySettings writes both.
    SetToggle(_dynamicCrosshairToggle, Velk::OH ? Velk::OH->DynamicCrosshair : defaults.DynamicCrosshair);
    Set(_linesTransparencySlider, prefs::GetFloat(Key(Setting::linesTransparency), defaults.LinesTransparency));
    SetLinesThickness(prefs::GetInt(Key(Setting::linesThickness), defaults.LinesThickness));
    SetLinesLength(prefs::GetInt(Key(Setting::linesLength), defaults.LinesLength));
    SetLinesOffset(prefs::GetFloat(Key(Setting::linesOffset), defaults.LinesOffset));
    SetToggle(_pointToggle, prefs::GetInt(Key(Setting::pointActive), defaults.PointActive ? 1 : 0) == 1);
    Set(_pointTransparencySlider, prefs::GetFloat(Key(Setting::pointTransparency), defaults.PointTransparency));
    SetPointWidth(prefs::GetInt(Key(Setting::pointWidth), defaults.PointWidth));
}

void SightMenu::ApplySettings() {
    engine::Color color = _colorSelector ? _colorSelector->color() : config->CrosshairColor;
    prefs::SetText(Key(Setting::crosshairColor), ParseColorToString(color));
    prefs::SetInt(Key(Setting::linesActive), ReadToggle(_linesToggle) ? 1 : 0);
    prefs::SetInt(Key(Setting::dynamicCrosshair), ReadToggle(_dynamicCrosshairToggle) ? 1 : 0);
    prefs::SetFloat(Key(Setting::linesTransparency), Read(_linesTransparencySlider));
    prefs::SetInt(Key(Setting::linesThickness), _linesThickness());
    prefs::SetInt(Key(Setting::linesLength), _linesLength());
    prefs::SetFloat(Key(Setting::linesOffset), _linesOffset());
    prefs::SetInt(Key(Setting::pointActive), ReadToggle(_pointToggle) ? 1 : 0);
    prefs::SetFloat(Key(Setting::pointTransparency), Read(_pointTransparencySlider));
    prefs::SetInt(Key(Setting::pointWidth), _pointWidth());
    if (Velk::OH) Velk::OH->DynamicCrosshair = ReadToggle(_dynamicCrosshairToggle);
}

// Puts the defaults into the widgets; the preferences follow only when the screen is disabled and
// ApplySettings runs, while the shared DynamicCrosshair is set at once. The redraw at the end is
// needed because the wheel's listener has already drawn with the sliders at their old values.
void SightMenu::OnResetClick() {
    const SightSettingsConfig& defaults = *config;
    if (_colorSelector) _colorSelector->SetColor(defaults.CrosshairColor);
    Set(_linesTransparencySlider, defaults.LinesTransparency);
    SetLinesThickness(defaults.LinesThickness);
    SetLinesLength(defaults.LinesLength);
    SetLinesOffset(defaults.LinesOffset);
    SetToggle(_linesToggle, defaults.LinesActive);
    if (Velk::OH) Velk::OH->DynamicCrosshair = defaults.DynamicCrosshair;
    SetToggle(_dynamicCrosshairToggle, defaults.DynamicCrosshair);
    Set(_pointTransparencySlider, defaults.PointTransparency);
    SetPointWidth(defaults.PointWidth);
    SetToggle(_pointToggle, defaults.PointActive);
    RedrawCrosshair();
}

void SightMenu::ShowLinesSettings() {
    bool shown = ReadToggle(_linesToggle);
    for (const auto& slider :
         {_linesTransparencySlider, _linesThicknessSlider, _linesLengthSlider, _linesOffsetSlider}) {
        ShowRow(slider, shown);
    }
    // A toggle of the options is its own row.
    if (_dynamicCrosshairToggle && _dynamicCrosshairToggle->object()->activeSelf() != shown) {
        _dynamicCrosshairToggle->object()->SetActive(shown);
    }
    if (_crosshair) _crosshair->SetLinesActive(shown);
    RelayRows();
    RedrawCrosshair();
}

// The rows' grid closes the gaps of the hidden ones.
void SightMenu::RelayRows() {
    // The grid is found through the lines toggle, which has to sit directly under it.
    // ShowPointSettings relies on this grid too.
    if (!_linesToggle) return;
    engine::Ref<engine::Object> rows = _linesToggle->object()->parent();
    if (engine::Ref<engine::Grid> grid = rows ? rows->Get<engine::Grid>() : nullptr) grid->RequestReposition();
}

void SightMenu::ShowPointSettings() {
    bool shown = ReadToggle(_pointToggle);
    ShowRow(_pointTransparencySlider, shown);
    ShowRow(_pointWidthSlider, shown);
    // The point's widget is switched here because RedrawCrosshair sets its look but never hides
    // it.
    if (_crosshair && _crosshair->Point) _crosshair->Point->object()->SetActive(shown);
    RelayRows();
}

// The transparency is the widgets' alpha. The upright lines take the length as their height, so that all four
// look alike.
void SightMenu::RedrawCrosshair() {
    if (!_crosshair) return;
    engine::Color color = _colorSelector ? _colorSelector->color() : config->CrosshairColor;
    float linesAlpha = Read(_linesTransparencySlider);
    _crosshair->TargetPosition = _linesOffset();
    float length = static_cast<float>(_linesLength()), thickness = static_cast<float>(_linesThickness());
    for (const auto& line : {_crosshair->l, _crosshair->r}) {
        if (!line) continue;
        // The colour's own alpha is set to full, so the slider's alpha alone decides the
        // transparency, whatever alpha the config's colour has.
        line->color = color.WithAlpha(1);
        line->alpha = linesAlpha;
        line->size = {length, thickness};
    }
    for (const auto& line : {_crosshair->t, _crosshair->b}) {
        if (!line) continue;
        line->color = color.WithAlpha(1);
        line->alpha = linesAlpha;
        line->size = {thickness, length};
    }
    if (_crosshair->Point) {
        float pointAlpha = Read(_pointTransparencySlider);
        float width = static_cast<float>(_pointWidth());
        _crosshair->Point->color = color.WithAlpha(1);
        _crosshair->Point->alpha = pointAlpha;
        _crosshair->Point->size = {width, width};
    }
}

}  // namespace velk
