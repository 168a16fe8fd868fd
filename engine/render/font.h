#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"

namespace engine {

class Texture;

/// The faces the interface is written in. Every face falls back to a CJK face for what it lacks.
enum class FontFace { Regular, Bold, Icons };

/// A face rasterised with FreeType into one glyph atlas, at whatever pixel sizes are asked for. Text is measured and
/// drawn at the window's real resolution, so a size here is always in pixels.
class Font {
public:
    struct Glyph {
        Vec2 offset{};  // from the pen on the baseline to the bitmap's top left, y down
        Vec2 size{};    // of the bitmap
        float advance = 0;
        Rect atlas{};  // in atlas pixels from the top left
    };
    struct Metrics {
        float ascender = 0;  // above the baseline
        float lineHeight = 0;
    };

    static constexpr int kAtlasSize = 1024;

    /// The one instance of a face, or null, with an error logged, when its file cannot be read.
    static std::shared_ptr<Font> Get(FontFace face);

    Font();
    ~Font();
    Font(const Font&) = delete;

    /// Null for a character that no face has; control characters count as such.
    const Glyph* Find(char32_t character, int pixelSize);
    Metrics metrics(int pixelSize);

    /// Grows when the atlas was emptied, so that text laid out before must be laid out again.
    std::uint32_t atlasGeneration() const { return generation; }
    /// The atlas as a texture, smoothly sampled, brought up to date with the glyphs made so far. One for the interface
    /// and the world alike.
    const std::shared_ptr<Texture>& AtlasTexture();

private:
    struct Faces;

    const Glyph* Rasterise(char32_t character, int pixelSize);
    bool Place(Vec2Int size, Vec2Int& at);

    std::unique_ptr<Faces> faces;
    std::unordered_map<std::uint64_t, std::optional<Glyph>> glyphs;
    std::vector<std::uint8_t> atlas;
    Vec2Int shelf{1, 1};  // the pen of the packer
    int shelfHeight = 0;
    std::uint32_t version = 1;
    std::uint32_t generation = 1;
    std::shared_ptr<Texture> texture;
    std::uint32_t textureVersion = 0;
};

}  // namespace engine
