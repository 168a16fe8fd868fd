/*
 * Gathers quads into batches that share an image and a clip, four vertices to a quad, while
 * keeping the order in which they were added.
 */
#include "engine/widgets/draw_list.h"

namespace engine {

void DrawList::AddQuad(const DrawImage& image, const std::optional<Rect>& clip, Rect pixels, Rect uv,
                       const std::array<Color, 4>& colors) {
    bool invisible = std::ranges::all_of(colors, [](const Color& color) { return color.a <= 0; });
    if (invisible || pixels.width == 0 || pixels.height == 0) return;
    // Only the last batch is compared, because joining an earlier one would change the drawing
    // order: images A, B, A give three batches.
    if (batches.empty() || !(batches.back().image == image) || batches.back().clip != clip) {
        batches.push_back({image, clip, {}});
    }
    auto& vertices = batches.back().vertices;
    // Corners run round from the top left: a quad at 10, 20 sized 30 by 40 gives (10, 20), (40,
    // 20), (40, 60), (10, 60).
    vertices.push_back({pixels.min(), uv.min(), colors[0]});
    vertices.push_back({{pixels.x + pixels.width, pixels.y}, {uv.x + uv.width, uv.y}, colors[1]});
    vertices.push_back({pixels.max(), uv.max(), colors[2]});
    vertices.push_back({{pixels.x, pixels.y + pixels.height}, {uv.x, uv.y + uv.height}, colors[3]});
}

void DrawList::AddQuad(const DrawImage& image, const std::optional<Rect>& clip,
                       const std::array<Canvas::Vertex, 4>& corners) {
    if (std::ranges::all_of(corners, [](const Canvas::Vertex& corner) { return corner.color.a <= 0; })) return;
    if (batches.empty() || !(batches.back().image == image) || batches.back().clip != clip) {
        batches.push_back({image, clip, {}});
    }
    batches.back().vertices.insert(batches.back().vertices.end(), corners.begin(), corners.end());
}

std::size_t DrawList::quadCount() const {
    std::size_t quads = 0;
    for (const DrawBatch& batch : batches) quads += batch.vertices.size() / 4;
    return quads;
}

}  // namespace engine
