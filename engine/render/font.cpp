/*
 * Rasterises glyphs with FreeType on demand and packs them into one square atlas for each face.
 * Find answers from a cache and turns to Rasterise on a miss, which copies the bitmap to a spot
 * chosen by Place and raises `version`; AtlasTexture uploads the pixels when that number has
 * moved. A full atlas drops all its glyphs and raises `generation`, so glyph pointers and atlas
 * coordinates must not be used beyond that point.
 */
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/base/log.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
constexpr int kGlyphGap = 1;  // pixels between glyphs, so that filtering never bleeds
constexpr int kLargestPixelSize = 256;

const char* FileOf(FontFace face) {
    switch (face) {
        case FontFace::Bold: return "/usr/share/fonts/truetype/play/Play-Bold.ttf";
        case FontFace::Icons:
            return "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
        case FontFace::Regular: break;
    }
    return "/usr/share/fonts/truetype/play/Play-Regular.ttf";
}

FT_Library Library() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) LogError("FreeType does not start");
        return made;
    }();
    return library;
}

// Find bounds the size before it makes a key, so the size stays within the low 16 bits. Character
// 65 at 32 pixels gives 65 * 65536 + 32 = 4259872.
std::uint64_t KeyOf(char32_t character, int pixelSize) {
    return (std::uint64_t{character} << 16) | static_cast<std::uint64_t>(pixelSize);
}

}  // namespace

struct Font::Faces {
    std::vector<FT_Face> chain;  // the face first, then its fallback

    ~Faces() {
        for (FT_Face face : chain) FT_Done_Face(face);
    }
};

std::shared_ptr<Font> Font::Get(FontFace face) {
    static std::map<FontFace, std::shared_ptr<Font>> loaded;
    if (auto known = loaded.find(face); known != loaded.end()) return known->second;

    auto font = std::make_shared<Font>();
    // The order matters: the first face that opens also supplies the line metrics, so the fallback
    // does so only when the face's own file fails.
    for (const char* file : {FileOf(face), kFallbackFile}) {
        FT_Face opened = nullptr;
        if (Library() && FT_New_Face(Library(), file, 0, &opened) == 0) {
            font->faces->chain.push_back(opened);
        } else {
            LogError("The font {} cannot be read", file);
        }
    }
    if (font->faces->chain.empty()) font = nullptr;
    // A failure is stored as null too, so its files are tried and logged only once.
    return loaded[face] = font;
}

Font::Font() : faces(std::make_unique<Faces>()), atlas(std::size_t{kAtlasSize} * kAtlasSize * 4, 0) {
    // Colour bytes are white from the start and glyphs write only alpha, so filtering at a glyph's
    // edge does not mix in black.
    for (std::size_t index = 0; index < atlas.size(); index += 4) std::fill_n(&atlas[index], 3, 255);
}

Font::~Font() = default;

const Font::Glyph* Font::Find(char32_t character, int pixelSize) {
    if (character < 0x20 || pixelSize <= 0 || pixelSize > kLargestPixelSize) return nullptr;
    auto known = glyphs.find(KeyOf(character, pixelSize));
    // An entry without a glyph is a remembered failure, which spares another search through the
    // faces.
    if (known != glyphs.end()) return known->second ? &*known->second : nullptr;
    return Rasterise(character, pixelSize);
}

Font::Metrics Font::metrics(int pixelSize) {
    // Get hands out no font with an empty chain, so there is a front. Taking the metrics from it
    // alone keeps the line height the same when the fallback supplies a glyph.
    FT_Face face = faces->chain.front();
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(pixelSize, 1)));
    // FreeType counts in 64ths of a pixel: 2560 is 40 pixels.
    return {static_cast<float>(face->size->metrics.ascender) / 64, static_cast<float>(face->size->metrics.height) / 64};
}

const Font::Glyph* Font::Rasterise(char32_t character, int pixelSize) {
    // The entry exists before anything can fail, so each null returned for a failure below leaves
    // it empty for Find to remember.
    std::optional<Glyph>& slot = glyphs[KeyOf(character, pixelSize)];
    FT_Face face = nullptr;
    FT_UInt index = 0;
    for (FT_Face candidate : faces->chain) {
        // Index 0 means that a face lacks the character; the first face that has it wins.
        if ((index = FT_Get_Char_Index(candidate, character)) != 0) {
            face = candidate;
            break;
        }
    }
    if (!face) return nullptr;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return nullptr;

    const FT_Bitmap& bitmap = face->glyph->bitmap;
    Vec2Int size{static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)};
    Vec2Int at{};
    if (size.x + 2 * kGlyphGap > kAtlasSize || size.y + 2 * kGlyphGap > kAtlasSize) return nullptr;
    if (!Place(size, at)) {
        // A full atlas starts again: what is on screen asks for its glyphs anew.
        glyphs.clear();
        for (std::size_t pixel = 3; pixel < atlas.size(); pixel += 4) atlas[pixel] = 0;
        shelf = {1, 1};
        shelfHeight = 0;
        ++generation;
        // `slot` refers to an erased entry by now, so the work starts afresh. It recurses only
        // once, because the size check above ensures that the glyph fits an empty atlas.
        return Rasterise(character, pixelSize);
    }
    for (int row = 0; row < size.y; ++row) {
        for (int column = 0; column < size.x; ++column) {
            std::size_t pixel = (static_cast<std::size_t>(at.y + row) * kAtlasSize + at.x + column) * 4;
            // Bitmap rows lie `pitch` bytes apart, which may differ from the width.
            atlas[pixel + 3] = bitmap.buffer[row * bitmap.pitch + column];
        }
    }
    ++version;
    // bitmap_top counts upward from the baseline, while offsets here run downward, hence the minus
    // sign.
    slot = Glyph{
        .offset = {static_cast<float>(face->glyph->bitmap_left), -static_cast<float>(face->glyph->bitmap_top)},
        .size = size,
        .advance = static_cast<float>(face->glyph->advance.x) / 64,
        .atlas = {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(size.x),
                  static_cast<float>(size.y)},
    };
    return &*slot;
}

const std::shared_ptr<Texture>& Font::AtlasTexture() {
    Vec2Int size{kAtlasSize, kAtlasSize};
    if (!texture) {
        texture = Texture::FromPixels(size, atlas);
        texture->filter = Texture::Filter::Linear;
        texture->wrap = Texture::Wrap::Clamp;
    } else if (textureVersion != version) {
        // One upload of the whole atlas covers all glyphs added since the last call.
        texture->Update({0, 0}, size, atlas.data());
    }
    textureVersion = version;
    return texture;
}

bool Font::Place(Vec2Int size, Vec2Int& at) {
    // Glyphs fill a shelf from left to right, and a full shelf opens the next below its tallest
    // glyph. After a glyph of 10 by 20 at (1, 1) the next starts at x 12, or at y 22 on a new
    // shelf.
    if (shelf.x + size.x + kGlyphGap > kAtlasSize) {
        shelf = {1, shelf.y + shelfHeight + kGlyphGap};
        shelfHeight = 0;
    }
    // The shelf may have moved on before this fails; Rasterise resets it in that case.
    if (shelf.y + size.y + kGlyphGap > kAtlasSize) return false;
    at = shelf;
    shelf.x += size.x + kGlyphGap;
    shelfHeight = std::max(shelfHeight, size.y);
    return true;
}

}  // namespace engine
