/*
 * Places four crosshair lines around the centre at a spread that eases toward a target, and builds
 * the quads of a scope texture fitted to its widget. Enabling loads the stored settings, which set
 * the look, the least spread and the shared dynamic option in Velk::OH. From then on Update calls
 * Step each frame while the lines are active, and Step alone moves them. UIAimTexture is
 * independent of this: Fill asks the static Quads for the geometry and draws the result.
 */
#include "game/hud/hud_crosshair.h"

#include <cmath>

#include "engine/base/math.h"
#include "engine/base/text.h"
#include "engine/host/preferences.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"
#include "game/hud/menus/sight_menu.h"

namespace velk {

namespace {
// Flags are stored as integers and only exactly 1 reads as on; any other stored number is off.
bool Flag(std::string_view key, bool fallback) { return engine::Preferences::GetInt(key, fallback ? 1 : 0) == 1; }
}  // namespace

// The keys and the colour text are the crosshair settings screen's, which stores what this reads.
SightSettings SightSettings::Load() {
    using Key = SightMenu::SightSettings;
    auto key = [](Key setting) -> const std::string& { return SightMenu::SettingsKeys().at(setting); };
    // The fresh struct supplies every fallback, so a default is changed in the struct and not
    // here.
    SightSettings s;
    s.linesActive = Flag(key(Key::linesActive), s.linesActive);
    s.linesTransparency = engine::Preferences::GetFloat(key(Key::linesTransparency), s.linesTransparency);
    s.linesThickness = engine::Preferences::GetInt(key(Key::linesThickness), s.linesThickness);
    s.linesLength = engine::Preferences::GetInt(key(Key::linesLength), s.linesLength);
    s.linesOffset = engine::Preferences::GetFloat(key(Key::linesOffset), s.linesOffset);
    s.dynamicCrosshair = Flag(key(Key::dynamicCrosshair), s.dynamicCrosshair);
    s.pointActive = Flag(key(Key::pointActive), s.pointActive);
    s.pointTransparency = engine::Preferences::GetFloat(key(Key::pointTransparency), s.pointTransparency);
    s.pointWidth = engine::Preferences::GetInt(key(Key::pointWidth), s.pointWidth);
    std::string color =
        engine::Preferences::GetText(key(Key::crosshairColor), SightMenu::ParseColorToString(s.crosshairColor));
    // Text that does not parse leaves the default colour in place.
    if (std::optional<engine::Color> parsed = SightMenu::ParseColorFromString(color)) s.crosshairColor = *parsed;
    return s;
}

void HUDCrosshair::Describe(engine::Type<HUDCrosshair>& type) {
    type.Field("l", &HUDCrosshair::l)
        .Field("r", &HUDCrosshair::r)
        .Field("t", &HUDCrosshair::t)
        .Field("b", &HUDCrosshair::b)
        .Field("Point", &HUDCrosshair::Point)
        .Field("TargetPosition", &HUDCrosshair::TargetPosition)
        .Field("delta", &HUDCrosshair::delta)
        .Field("styleFromSettings", &HUDCrosshair::styleFromSettings)
        .Property("LinesActive", &HUDCrosshair::LinesActive)
        .Property("currentSpread", &HUDCrosshair::currentSpread);
}

// The starting spread comes from the left line's place in the template: an x of -12 gives 12.
// Current and target are set together so that nothing eases at the start.
void HUDCrosshair::Wake() {
    if (l) TargetSpread = _currentSpread = -l->object()->localPosition().x;
}

// A battle needs its crosshair: enabling styles it from the player's settings, lines and point included, rather than
// leaving them hidden for the settings preview alone. The automatic fire's countdown keeps its own look.
void HUDCrosshair::Enable() {
    if (styleFromSettings) return LoadCustomSettings();
    SetLinesActive(true);
    // A step of zero seconds does not ease; it only applies the least spread and puts the lines in
    // place before the first Update.
    Step(0);
}

// The least spread and the dynamic option must be stored before the closing Step, which reads
// both.
void HUDCrosshair::LoadCustomSettings() {
    SightSettings s = SightSettings::Load();
    if (Velk::OH) Velk::OH->DynamicCrosshair = s.dynamicCrosshair;
    TargetPosition = s.linesOffset;
    // The colour is made opaque because the transparency goes into the sprite's own alpha.
    engine::Color lines = s.crosshairColor.WithAlpha(1);
    auto style = [&](const engine::Ref<engine::Sprite>& line, bool across) {
        if (!line) return;
        line->color = lines;
        line->alpha = s.linesTransparency;
        float length = static_cast<float>(s.linesLength), thickness = static_cast<float>(s.linesThickness);
        // Length runs away from the centre: with length 10 and thickness 4 the left and right
        // lines are 10 by 4, the upper and lower ones 4 by 10.
        line->size = across ? engine::Vec2{length, thickness} : engine::Vec2{thickness, length};
    };
    style(l, true);
    style(r, true);
    style(t, false);
    style(b, false);
    SetLinesActive(s.linesActive);
    if (Point) {
        Point->color = s.crosshairColor.WithAlpha(1);
        Point->alpha = s.pointTransparency;
        Point->size = engine::Vec2(static_cast<float>(s.pointWidth));
        Point->object()->SetActive(s.pointActive);
    }
    _currentSpread = std::max(_currentSpread, TargetPosition);
    Step(0);
}

// The flag also gates Update, so hidden lines stop easing and keep their last spread.
void HUDCrosshair::SetLinesActive(bool active) {
    _linesActive = active;
    for (const auto& line : {l, r, t, b}) {
        if (line) line->object()->SetActive(active);
    }
}

// Setting current and target alike leaves Step nothing to ease. The least spread still holds: a
// reset to 2 with a least of 3 puts the lines at 3. Without Velk::OH the dynamic option counts as
// on.
void HUDCrosshair::ResetSpread(float spread) {
    if (Velk::OH && !Velk::OH->DynamicCrosshair) return;
    TargetSpread = _currentSpread = spread;
    Step(engine::Time::delta());
}

void HUDCrosshair::Update() {
    if (_linesActive) Step(engine::Time::delta());
}

// Without the dynamic option the lines keep to their least spread, whatever the pawn asks.
void HUDCrosshair::Step(float seconds) {
    float target = Velk::OH && !Velk::OH->DynamicCrosshair ? TargetPosition : TargetSpread;
    // The share is capped at 1 so that a long frame lands on the target and does not overshoot.
    // With a rate of 8, a frame of 0.0125 seconds covers a tenth of the way, from 10 to 13 for a
    // target of 40; a quarter of a second would give 2 and is cut to 1.
    float s = engine::Lerp(_currentSpread, target, std::min(1.f, delta * seconds));
    // A NaN fails every comparison, so it needs the second test; once kept in _currentSpread it
    // would spoil each later step.
    if (s < TargetPosition || !std::isfinite(s)) s = TargetPosition;
    _currentSpread = s;
    if (l) l->object()->SetLocalPosition({-s, 0, 0});
    if (r) r->object()->SetLocalPosition({s, 0, 0});
    if (t) t->object()->SetLocalPosition({0, -s, 0});  // y runs down on the screen
    if (b) b->object()->SetLocalPosition({0, s, 0});
}

void UIAimTexture::Describe(engine::Type<UIAimTexture>& type) {
    type.Base<engine::UiTexture>()
        .Field("border", &UIAimTexture::border)
        .Field("pixelSize", &UIAimTexture::pixelSize)
        .Field("centerType", &UIAimTexture::centerType)
        .Field("sideType", &UIAimTexture::sideType);
}

namespace {
// Repeats a texture part over `rect`, stretching it along an axis that is not tiled. The last tile
// is cut together with its share of the texture: 25 units with tiles of 10 give widths 10, 10 and
// 5, the last showing half of the part.
void AddTiled(std::vector<AimQuad>& out, engine::Rect rect, engine::Rect uv, engine::Vec2 tile, bool alongX,
              bool alongY) {
    float stepX = alongX ? tile.x : rect.width, stepY = alongY ? tile.y : rect.height;
    // A step of zero would never advance the loops.
    if (stepX <= 0 || stepY <= 0) return;
    for (float y = rect.y; y < rect.y + rect.height; y += stepY) {
        float h = std::min(stepY, rect.y + rect.height - y);
        for (float x = rect.x; x < rect.x + rect.width; x += stepX) {
            float w = std::min(stepX, rect.x + rect.width - x);
            out.push_back({{x, y, w, h}, {uv.x, uv.y, uv.width * w / stepX, uv.height * h / stepY}});
        }
    }
}
}  // namespace

// Cuts the widget into three columns and three rows, the middle cell holding the fitted image
// without its borders. Empty input gives no quads.
std::vector<AimQuad> UIAimTexture::Quads(engine::Rect rect, engine::Vec2 textureSize, engine::Vec4 border,
                                         float pixelSize, AimFill centre, AimFill sides) {
    std::vector<AimQuad> out;
    if (textureSize.x <= 0 || textureSize.y <= 0 || rect.width <= 0 || rect.height <= 0) return out;
    // The largest size that keeps the proportions: the narrower side of the widget decides.
    float k = rect.width < rect.height ? rect.width / textureSize.x : rect.height / textureSize.y;
    // The margins that centre the image. A square texture of 1024 in a widget of 1920 by 1080 is
    // drawn 1080 wide, which leaves 420 on the left and right and none above or below.
    float e = (rect.width - k * textureSize.x) / 2, g = (rect.height - k * textureSize.y) / 2;
    float left = e + border.x * pixelSize * k, top = g + border.y * pixelSize * k;
    float right = e + border.z * pixelSize * k, bottom = g + border.w * pixelSize * k;
    // The same cuts in texture coordinates. With no border they fall on 0 and 1, so the outer
    // strips have no extent in the texture and stretch its edge.
    engine::Vec4 inner{border.x / textureSize.x, border.y / textureSize.y, 1 - border.z / textureSize.x,
                       1 - border.w / textureSize.y};
    // With no margins and no borders a single quad covers the widget, whatever the fill kinds say.
    if (left == 0 && top == 0 && right == 0 && bottom == 0) {
        out.push_back({rect, {0, 0, 1, 1}});
        return out;
    }
    std::array<float, 4> xs{rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
    std::array<float, 4> ys{rect.y, rect.y + top, rect.y + rect.height - bottom, rect.y + rect.height};
    std::array<float, 4> us{0, inner.x, inner.z, 1};
    std::array<float, 4> vs{0, inner.y, inner.w, 1};
    // A tile is the texture's middle part at the drawn scale, held to at least one unit so that
    // the number of quads stays bounded.
    engine::Vec2 tile{std::max(1.f, (inner.z - inner.x) * textureSize.x * pixelSize * k),
                      std::max(1.f, (inner.w - inner.y) * textureSize.y * pixelSize * k)};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t col = 0; col < 3; ++col) {
            engine::Rect part{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            engine::Rect uv{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]};
            // A side without a margin or border gives an empty cell, as the top row does in a
            // widget that the image fills from top to bottom.
            if (part.width <= 0 || part.height <= 0) continue;
            bool middleCol = col == 1, middleRow = row == 1;
            AimFill kind = middleCol && middleRow ? centre : sides;
            if (kind == AimFill::Invisible) continue;
            bool corner = !middleCol && !middleRow;
            // Corners are stretched even when the sides are tiled. The upper and lower strips
            // repeat along x, the left and right ones along y, and the centre along both.
            if (kind == AimFill::Tiled && !corner) {
                AddTiled(out, part, uv, tile, middleCol, middleRow);
            } else {
                out.push_back({part, uv});
            }
        }
    }
    return out;
}

void UIAimTexture::Fill(engine::DrawContext& context) {
    if (!texture) return;
    engine::Vec2 size = engine::Vec2(texture->size());
    // Quads returns texture coordinates from 0 to 1, which the normalized flag declares.
    engine::DrawImage image{.texture = texture, .normalized = true};
    for (const AimQuad& quad : Quads(screenRect(), size, border, pixelSize, centerType, sideType)) {
        context.Quad(image, quad.rect, quad.uv, finalColor());
    }
}

}  // namespace velk
