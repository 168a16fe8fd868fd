// The own player's full-screen overlays, over the 3D picture: the water's colour under water, the white of a flash
// that fades, a darkness at the edges while in pain, and a faint one while frozen.
#include <algorithm>
#include <cmath>

#include "engine/host/window.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/scene/frame.h"
#include "engine/scene/time.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/velk.h"
#include "game/player/player_script.h"

namespace velk {
namespace {

constexpr float kFlashFade = 1;      // opacity a flash loses each second once its white time is over
constexpr float kPainShown = 0.02f;  // below it the pain overlay is not drawn
constexpr engine::Color kFrozen{0, 0, 1, 0.2f};
constexpr int kDarknessSize = 64;  // pixels of the edge darkness, stretched over the screen

void Cover(const engine::Texture* texture, engine::Color color) {
    if (color.a <= 0) return;
    engine::Vec2 size = engine::Window::Instance().size();
    const engine::Canvas::Vertex quad[] = {
        {{0, 0}, {0, 1}, color},
        {{size.x, 0}, {1, 1}, color},
        {{size.x, size.y}, {1, 0}, color},
        {{0, size.y}, {0, 0}, color},
    };
    engine::Canvas::DrawQuads(texture, quad);
}

/// Clear in the middle, black at the rim.
std::shared_ptr<engine::Texture> MakeDarkness() {
    std::vector<std::uint8_t> rgba(kDarknessSize * kDarknessSize * 4, 0);
    float half = kDarknessSize / 2.f;
    for (int y = 0; y < kDarknessSize; ++y) {
        for (int x = 0; x < kDarknessSize; ++x) {
            float d = std::hypot((x + 0.5f - half) / half, (y + 0.5f - half) / half);
            float t = std::clamp((d - 0.45f) / 0.6f, 0.f, 1.f);
            rgba[(y * kDarknessSize + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(t * t * 255));
        }
    }
    return engine::Texture::FromPixels({kDarknessSize, kDarknessSize}, std::move(rgba));
}

void DrawOwnOverlays() {
    if (Velk::BCS && Velk::BCS->ps) Velk::BCS->ps->DrawOverlays();
}

const engine::FrameHook kOverlays(engine::FramePhase::Draw, &DrawOwnOverlays);

}  // namespace

void PlayerScript::DrawOverlays() {
    if (type != 0) return;
    if (!_darknessTx) _darknessTx = MakeDarkness();
    float now = engine::Time::now();
    if (isUnderwater) Cover(nullptr, waterColor);
    if (flashed()) Cover(nullptr, {1, 1, 1, flashOpacity()});
    float pain = std::clamp(painAlpha, 0.f, 1.f);
    if ((dead || !_paused) && pain > kPainShown) Cover(_darknessTx.get(), {1, 1, 0, pain});
    if (nextMovement > now) Cover(_darknessTx.get(), kFrozen);
}

float PlayerScript::flashOpacity() const {
    if (!flashed()) return 0;
    return timeflash > 0 ? 1.f : std::clamp(alphaflesh, 0.f, 1.f);
}

void PlayerScript::FadeFlash() {
    if (!flashed()) return;
    if (timeflash > 0) {
        timeflash -= engine::Time::delta();
    } else {
        alphaflesh -= kFlashFade * engine::Time::delta();
    }
}

}  // namespace velk
