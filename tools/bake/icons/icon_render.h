#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/value.h"

/// Pictures of box models for the interface: a figure drawn from one side, shaded, fitted into a frame and ringed by
/// a dark edge so that it reads on any panel. Plain functions over the model's YAML, so that tests need no window.
namespace velk::bake {

/// From where a model is seen.
enum class IconView {
    Side,   // a weapon or item: its +z end to the right, seen from its right side, a little from above
    Front,  // a figure: its face towards the viewer, turned a little
};

struct IconStyle {
    IconView view = IconView::Side;
    engine::Vec2Int size{128, 128};  // pixels
    int margin = 6;                  // pixels left free on each side
    engine::Color tint{0, 0, 0, 0};  // a paint laid over the model's colours by its alpha, as a skin's
    /// Draws every face in one colour, for the kill feed's flat pictures.
    std::optional<engine::Color> flat;
    /// The ring around the figure: lighter than the panels, so that dark steel stands out on them.
    engine::Color edge{0.36f, 0.43f, 0.55f, 0.85f};
    /// Degrees the figure turns about the upright from its plain view; thin things turn further to show their face.
    std::optional<float> turn;
    /// Only the boxes whose centre lies at least this high, in model units; for the head and shoulders of a bust.
    float lowest = -engine::kInfinity;
};

/// The RGBA pixels of an icon, rows from the top.
struct IconPixels {
    engine::Vec2Int size{};
    std::vector<std::uint8_t> rgba;

    std::uint8_t Alpha(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * size.x + x) * 4 + 3]; }
};

/// Null, with the fault logged under `name`, for a model without any box to draw.
std::optional<IconPixels> RenderModelIcon(const engine::Value& model, const IconStyle& style, const std::string& name);

/// Copies `icon` into `atlas` (of width `atlasWidth`) with its top left at `at`.
void Blit(const IconPixels& icon, engine::Vec2Int at, int atlasWidth, std::vector<std::uint8_t>& atlas);

}  // namespace velk::bake
