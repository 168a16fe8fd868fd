/*
 * Lays a text out as one mesh of glyph quads and draws it with the font's atlas. Refresh stands
 * before both Collect and worldBounds: it compares the fields and the atlas generation with those
 * of the last layout and rebuilds the mesh only when one differs. Layout places glyphs in pixels
 * with y down, and AddGlyph turns them into units with y up about the text's centre. Collect
 * scales the result by ViewFit, and worldBounds uses the latest such factor.
 */
#include "engine/render/effects/text_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/assets.h"
#include "engine/base/text.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// A glyph's quad in units, x to the right and y up, from its rectangle in pixels with y down.
void AddGlyph(TextRenderer::Quads& quads, const Font::Glyph& glyph, Vec2 pen, float scale) {
    // With the pen at y 0, a glyph that rises 20 pixels above the baseline has topLeft.y = -20,
    // and at a scale of 0.01 its top lies at 0.2.
    Vec2 topLeft = pen + glyph.offset;
    float left = topLeft.x * scale, right = (topLeft.x + glyph.size.x) * scale;
    float top = -topLeft.y * scale, bottom = -(topLeft.y + glyph.size.y) * scale;
    float atlas = Font::kAtlasSize;
    float u0 = glyph.atlas.x / atlas, u1 = (glyph.atlas.x + glyph.atlas.width) / atlas;
    // Atlas rows count from the top but v from the bottom, so a glyph at atlas y 0 has v1 = 1.
    float v0 = 1 - (glyph.atlas.y + glyph.atlas.height) / atlas, v1 = 1 - glyph.atlas.y / atlas;
    auto base = static_cast<std::uint32_t>(quads.positions.size());
    quads.positions.insert(quads.positions.end(),
                           {{left, bottom, 0}, {left, top, 0}, {right, top, 0}, {right, bottom, 0}});
    quads.uv.insert(quads.uv.end(), {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
    for (std::uint32_t corner : {0, 1, 2, 2, 3, 0}) quads.indices.push_back(base + corner);
}

}  // namespace

void TextRenderer::Describe(Type<TextRenderer>& type) {
    type.Base<Renderer>()
        .Field("text", &TextRenderer::text)
        .Field("face", &TextRenderer::face)
        .Field("lineHeight", &TextRenderer::lineHeight)
        .Field("pixelSize", &TextRenderer::pixelSize)
        .Field("color", &TextRenderer::color)
        .Field("billboard", &TextRenderer::billboard)
        .Field("minViewHeight", &TextRenderer::minViewHeight)
        .Field("maxViewHeight", &TextRenderer::maxViewHeight);
}

bool TextRenderer::Refresh() {
    std::shared_ptr<Font> font = Font::Get(face);
    if (!font || text.empty()) return false;
    if (mesh && laidText == text && laidFace == face && laidPixelSize == pixelSize && laidLineHeight == lineHeight &&
        laidColor == color && laidGeneration == font->atlasGeneration()) {
        return mesh->vertexCount() > 0;
    }
    // Rasterising may empty a full atlas, which moves the glyphs laid out before it; then once more.
    Quads quads;
    // Comparing the generation from before and after Layout shows whether the atlas was emptied on
    // the way, which leaves earlier quads pointing at places that other glyphs may take. Two
    // attempts bound the work.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::uint32_t generation = font->atlasGeneration();
        quads = Layout(*font);
        if (font->atlasGeneration() == generation) break;
    }
    radius = 0;
    for (const Vec3& position : quads.positions) radius = std::max(radius, glm::length(position));
    if (!mesh) mesh = std::make_shared<Mesh>();
    // The colours go first because they need the number of positions, which the next line moves
    // away.
    mesh->SetColors(std::vector<Color32>(quads.positions.size(), Color32::From(color)));
    mesh->SetPositions(std::move(quads.positions));
    mesh->SetUv(std::move(quads.uv));
    mesh->SetIndices(std::move(quads.indices));
    if (!ownMaterial) ownMaterial = std::make_shared<Material>(LoadAsset<Shader>("unlit_transparent"));
    laidText = text;
    laidFace = face;
    laidPixelSize = pixelSize;
    laidLineHeight = lineHeight;
    laidColor = color;
    laidGeneration = font->atlasGeneration();
    return mesh->vertexCount() > 0;
}

TextRenderer::Quads TextRenderer::Layout(Font& font) const {
    Font::Metrics metrics = font.metrics(pixelSize);
    // A line of 40 pixels at a lineHeight of 0.25 makes a pixel 0.00625 units.
    float scale = lineHeight / std::max(metrics.lineHeight, 1.f);
    std::vector<std::string> lines = Split(text, '\n');
    float top = metrics.lineHeight * static_cast<float>(lines.size()) / 2;
    Quads quads;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        std::u32string characters = DecodeUtf8(lines[row]);
        float width = 0;
        for (char32_t character : characters) {
            if (const Font::Glyph* glyph = font.Find(character, pixelSize)) width += glyph->advance;
        }
        // The pen stands on the baseline. Two lines of 40 pixels with an ascender of 30 give top =
        // 40 and baselines at -10 and 30, counted downward from the centre.
        Vec2 pen{-width / 2, -top + metrics.ascender + metrics.lineHeight * static_cast<float>(row)};
        for (char32_t character : characters) {
            // The glyph is looked up again, not kept from the measuring pass, since any Find may
            // empty the atlas and end the life of earlier glyphs.
            const Font::Glyph* glyph = font.Find(character, pixelSize);
            if (!glyph) continue;
            AddGlyph(quads, *glyph, pen, scale);
            pen.x += glyph->advance;
        }
    }
    return quads;
}

Bounds TextRenderer::worldBounds() {
    if (!Refresh()) return {};
    Vec3 scale = glm::abs(object()->scale());
    // A ball scaled by the largest axis holds the text at any rotation, so the box also fits a
    // billboard, whichever camera it turns to.
    Vec3 reach{radius * fit * std::max({scale.x, scale.y, scale.z})};
    Vec3 center = object()->position();
    return {center - reach, center + reach};
}

float TextRenderer::ViewFit(const Camera& camera) const {
    if (minViewHeight <= 0 && maxViewHeight <= 0) return 1;
    const Object& eye = *camera.object();
    float depth = glm::dot(object()->position() - eye.position(), eye.forward());
    // A point level with the camera or behind it has no height on screen to correct.
    if (depth <= 0) return 1;
    float halfView = std::tan(Clamp(camera.fieldOfView, 1e-3f, 179.f) * kDegToRad / 2);
    // At depth 10 with a field of view of 90 degrees, halfView is 1 and a line of 0.25 units takes
    // a share of 0.0125. A minViewHeight of 0.025 then gives a factor of 2.
    float share = lineHeight * std::abs(object()->scale().y) / (2 * depth * halfView);
    // The negated test also catches NaN, and a scale of 0 would otherwise divide by zero below.
    if (!(share > 0)) return 1;
    float wanted = share;
    if (minViewHeight > 0) wanted = std::max(wanted, minViewHeight);
    // Applied last, so the maximum wins if the two limits cross.
    if (maxViewHeight > 0) wanted = std::min(wanted, maxViewHeight);
    return wanted / share;
}

void TextRenderer::Collect(const Camera& camera, std::vector<render::Draw>& draws) {
    if (!Refresh()) return;
    // Refresh has shown that the font exists and has rasterised the glyphs, so the atlas is
    // fetched only after it.
    ownMaterial->SetTexture("texture", Font::Get(face)->AtlasTexture());
    // worldBounds reads `fit` for the draw below, so it has to be set first.
    fit = ViewFit(camera);
    Mat4 place = object()->worldMatrix() * glm::scale(Mat4{1}, Vec3{fit});
    if (billboard) {
        // The camera's rotation replaces the object's own; position and scale remain the object's.
        place = glm::translate(Mat4{1}, object()->position()) * glm::mat4_cast(camera.object()->rotation()) *
                glm::scale(Mat4{1}, object()->scale() * fit);
    }
    draws.push_back({mesh.get(), 0, ownMaterial.get(), place, worldBounds(), true});
}

}  // namespace engine
