#pragma once

#include <memory>
#include <string>

#include "engine/render/font.h"
#include "engine/render/renderer.h"

namespace engine {

class Material;
class Mesh;

/// Text in the world, such as a name over a head: it faces the camera, or with `billboard` off lies in its
/// object's x-y plane, read from the side its -z axis points to. Lines break at "\n" and are centred on the object.
/// It draws blended, with a material of its own that holds the font's atlas.
class TextRenderer : public Renderer {
public:
    static void Describe(Type<TextRenderer>& type);

    std::string text;
    FontFace face = FontFace::Bold;
    float lineHeight = 0.25f;  // units
    int pixelSize = 32;        // of the glyphs in the font's atlas
    Color color = kWhite;
    bool billboard = true;
    /// Above 0, a line's height on screen is held within these shares of the view's height: a name over a head
    /// shrinks with distance as the world does, but never fills the view near by and stays readable far off.
    float minViewHeight = 0;
    float maxViewHeight = 0;

    Bounds worldBounds() override;
    void Collect(const Camera& camera, std::vector<render::Draw>& draws) override;

    /// Glyph quads in units, x to the right and y up, about the text's centre.
    struct Quads {
        std::vector<Vec3> positions;
        std::vector<Vec2> uv;
        std::vector<std::uint32_t> indices;
    };

private:
    Quads Layout(Font& font) const;
    /// The factor that brings a line's height on the camera's screen within the range, 1 without one.
    float ViewFit(const Camera& camera) const;
    /// Lays the text out again when it or the font's atlas changed. False when there is nothing to draw.
    bool Refresh();

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> ownMaterial;
    std::string laidText;
    FontFace laidFace = FontFace::Bold;
    int laidPixelSize = 0;
    float laidLineHeight = 0;
    Color laidColor;
    std::uint32_t laidGeneration = 0;
    float radius = 0;  // of the ball that holds the text about its centre, in units before scaling
    float fit = 1;     // the last drawing's ViewFit, so that the bounds hold the text as drawn
};

}  // namespace engine
