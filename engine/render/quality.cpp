/*
 * Holds the quality levels, the chosen one and the player's scale, and reads the levels at first
 * use. The public functions reach the state through Current(), which fills it whenever the list is
 * empty, so nothing has to be started by hand. From then on there is at least one level and the
 * chosen index lies within the list.
 */
#include "engine/render/quality.h"

#include "engine/assets/assets.h"
#include "engine/scene/frame.h"

namespace engine::Quality {

/// config/quality.yaml.
struct QualitySettings {
    static void Describe(Type<QualitySettings>& type) { type.Field("levels", &QualitySettings::levels); }

    std::vector<Level> levels;
};

namespace {

constexpr float kSmallestScale = 0.1f;

struct State {
    std::vector<Level> levels;
    int level = -1;
    float pictureScale = 1;
};

State& Stored() {
    static State state;
    return state;
}

State& Current() {
    State& state = Stored();
    if (state.levels.empty()) {
        auto settings = LoadAsset<QualitySettings>("config/quality");
        if (settings) state.levels = settings->levels;
        if (state.levels.empty()) state.levels.push_back({.name = "default"});
        // -1 stands for no choice yet and becomes the last index: 2 with three levels.
        if (state.level < 0) state.level = static_cast<int>(state.levels.size()) - 1;
        state.level = Clamp(state.level, 0, static_cast<int>(state.levels.size()) - 1);
    }
    return state;
}

// Content is read again after a reset, and the level goes back to the highest.
const FrameHook forget(FramePhase::Reset, [] { Stored() = {}; });

}  // namespace

void Level::Describe(Type<Level>& type) {
    type.Field("name", &Level::name)
        .Field("resolutionScale", &Level::resolutionScale)
        .Field("pointLights", &Level::pointLights)
        .Field("particles", &Level::particles);
}

const std::vector<Level>& levels() { return Current().levels; }
int level() { return Current().level; }
void SetLevel(int level) { Current().level = Clamp(level, 0, static_cast<int>(levels().size()) - 1); }
const Level& current() { return Current().levels[Current().level]; }
float pictureScale() { return Current().pictureScale; }
void SetPictureScale(float scale) { Current().pictureScale = Clamp(scale, kSmallestScale, 1.f); }
// Both factors can be small, so the product is clamped again: 0.5 times 0.1 would be 0.05 and is
// raised to 0.1.
float drawnScale() { return Clamp(current().resolutionScale * pictureScale(), kSmallestScale, 1.f); }

}  // namespace engine::Quality
