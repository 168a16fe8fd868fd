/*
 * Draws one tile from up to three colours and a seed. DrawTile makes up the missing colours, puts
 * them on a Canvas with the random generator and the pixels, and passes it to the function of the
 * chosen pattern. Those functions write mostly through at(), which wraps coordinates round the
 * tile, and take their shades from Tone, Grain and Scaled. A tile's random numbers all come from
 * the canvas's one generator, so adding, dropping or moving a draw changes whatever is drawn after
 * it, even for the same seed.
 */
#include "tools/bake/tile_patterns.h"

#include <cmath>
#include <numbers>

#include "engine/base/random.h"

namespace velk::bake {
namespace {

using engine::Color;

/// The three colours of a pattern and the pixels it draws on.
struct Canvas {
    Color base, dark, light;
    engine::Random random;
    TilePixels pixels{};

    Color& at(int x, int y) {
        // The remainder of a negative number is negative or zero in C++, hence the second step: -1
        // gives -1 + 16 = 15, and 16 gives 0. What a pattern paints past one edge thus comes in at
        // the opposite one.
        auto wrap = [](int v) { return ((v % kTileSize) + kTileSize) % kTileSize; };
        return pixels[wrap(y) * kTileSize + wrap(x)];
    }
    /// The base, drawn towards the dark colour below 0 and the light one above, -1 to 1.
    Color Tone(float tone) const {
        // The sign picks the end and the size is the share of the way: -0.25 lies a quarter of the
        // way from base to dark.
        return tone < 0 ? engine::Lerp(base, dark, -tone) : engine::Lerp(base, light, tone);
    }
    /// Tone plus a little noise, so that no two pixels of a surface are quite the same.
    Color Grain(float tone, float amount) { return Tone(tone + random.Range(-amount, amount)); }
};

Color Scaled(Color color, float factor) {
    return {engine::Clamp01(color.r * factor), engine::Clamp01(color.g * factor), engine::Clamp01(color.b * factor),
            color.a};
}

void DrawBrick(Canvas& canvas) {
    constexpr int kCourse = 4, kBrick = 8;  // pixels, mortar included
    for (int course = 0; course < kTileSize / kCourse; ++course) {
        // Every second course is shifted by half a brick, 1 * 8 / 2 = 4 pixels. Its last brick
        // then reaches x = 4 + 8 + 7 = 19, which at() wraps to 3.
        int offset = course % 2 * kBrick / 2;
        for (int brick = 0; brick < kTileSize / kBrick; ++brick) {
            float tone = canvas.random.Range(-0.45f, 0.15f);
            for (int y = 0; y < kCourse; ++y) {
                for (int x = 0; x < kBrick; ++x) {
                    Color& pixel = canvas.at(offset + brick * kBrick + x, course * kCourse + y);
                    // Mortar takes only the last row and column of each brick, so that neighbours
                    // share one joint instead of having two side by side.
                    bool mortar = y == kCourse - 1 || x == kBrick - 1;
                    // The top row is lightened, and the last row above the mortar darkened, as if
                    // light fell from above.
                    float edge = y == 0 ? 0.25f : y == kCourse - 2 ? -0.25f : 0;
                    pixel = mortar ? Scaled(canvas.light, 0.9f + canvas.random.Range(0.f, 0.1f))
                                   : canvas.Grain(tone + edge, 0.12f);
                }
            }
        }
    }
}

void DrawPlank(Canvas& canvas) {
    constexpr int kBoard = 4;  // pixels, the seam included
    for (int board = 0; board < kTileSize / kBoard; ++board) {
        float tone = canvas.random.Range(-0.3f, 0.3f);
        int end = canvas.random.Range(0, kTileSize);
        for (int y = 0; y < kBoard; ++y) {
            for (int x = 0; x < kTileSize; ++x) {
                bool seam = y == kBoard - 1 || x == end;
                canvas.at(x, board * kBoard + y) = seam ? Scaled(canvas.dark, 0.8f) : canvas.Grain(tone, 0.08f);
            }
        }
        for (int streak = 0; streak < 2; ++streak) {
            int y = board * kBoard + canvas.random.Range(0, kBoard - 1);
            int start = canvas.random.Range(0, kTileSize), length = canvas.random.Range(3, 7);
            // A streak may run off the right edge and go on at the left: start 14 and length 4
            // paint columns 14, 15, 0 and 1. It is painted after the board, which would otherwise
            // cover it.
            for (int x = start; x < start + length; ++x) canvas.at(x, y) = canvas.Tone(tone - 0.6f);
        }
        canvas.at(end + 2, board * kBoard + 1) = canvas.Tone(-1);  // a nail beside the board's end
    }
}

// Covers 2x2 pixels with (x, y) at the top left: a highlight there, the deepest shadow diagonally
// opposite.
void DrawRivet(Canvas& canvas, int x, int y) {
    canvas.at(x, y) = canvas.Tone(1);
    canvas.at(x + 1, y + 1) = canvas.Tone(-0.9f);
    canvas.at(x + 1, y) = canvas.Tone(-0.4f);
    canvas.at(x, y + 1) = canvas.Tone(-0.4f);
}

void DrawPlate(Canvas& canvas) {
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            float tone = 0.2f - 0.3f * y / kTileSize;
            if (x == 0 || y == 0) tone = 0.8f;
            // Tested after the light edges, so the top right and bottom left corners, which lie on
            // both, come out dark.
            if (x == kTileSize - 1 || y == kTileSize - 1) tone = -0.8f;
            canvas.at(x, y) = canvas.Grain(tone, 0.04f);
        }
    }
    // Rivets start at 2 and 12 and are two pixels wide, which leaves two pixels free on either
    // side of the plate.
    for (int y : {2, kTileSize - 4}) {
        for (int x : {2, kTileSize - 4}) DrawRivet(canvas, x, y);
    }
}

void DrawGrass(Canvas& canvas) {
    for (Color& pixel : canvas.pixels) pixel = canvas.Grain(0, 0.25f);
    // A blade is a pixel and a weaker one below it, 0.8 over 0.48 for a light blade. Later blades
    // paint over earlier ones, and one in the bottom row has its foot in row 0.
    for (int blade = 0; blade < 40; ++blade) {
        int x = canvas.random.Range(0, kTileSize), y = canvas.random.Range(0, kTileSize);
        float tone = canvas.random.Fraction() < 0.5f ? 0.8f : -0.7f;
        canvas.at(x, y) = canvas.Tone(tone);
        canvas.at(x, y + 1) = canvas.Tone(tone * 0.6f);
    }
}

/// Cobbles: cells around seeded points, measured across the tile's edges so that the pattern repeats.
void DrawStone(Canvas& canvas) {
    constexpr int kCells = 7;
    std::array<engine::Vec2, kCells> centres;
    std::array<float, kCells> tones;
    for (int cell = 0; cell < kCells; ++cell) {
        centres[cell] = {canvas.random.Range(0.f, float{kTileSize}), canvas.random.Range(0.f, float{kTileSize})};
        tones[cell] = canvas.random.Range(-0.35f, 0.35f);
    }
    auto nearest = [&](int x, int y) {
        int best = 0;
        float bestDistance = 1e9f;
        for (int cell = 0; cell < kCells; ++cell) {
            engine::Vec2 d = glm::abs(engine::Vec2(x + 0.5f, y + 0.5f) - centres[cell]);
            // Takes the shorter way round on each axis: a gap of 14 pixels becomes 16 - 14 = 2.
            // Without this the cells would be cut off at the tile's edge.
            d = glm::min(d, engine::Vec2(kTileSize) - d);
            // Squared distances order the cells just as well, so no root is needed. On a tie the
            // lower cell stays.
            if (float distance = glm::dot(d, d); distance < bestDistance) bestDistance = distance, best = cell;
        }
        return best;
    };
    // The whole map of cells is worked out before painting, because each pixel's shade depends on
    // neighbours on all four sides.
    std::array<int, kTileSize * kTileSize> cells;
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) cells[y * kTileSize + x] = nearest(x, y);
    }
    auto cellAt = [&](int x, int y) {
        return cells[((y + kTileSize) % kTileSize) * kTileSize + (x + kTileSize) % kTileSize];
    };
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            int cell = cellAt(x, y);
            // Only the right and lower neighbours make a crack, which keeps it one pixel wide;
            // testing all four would darken both sides of a border. The left and upper ones make
            // the lit rim, and a pixel that is both becomes a crack.
            bool crack = cell != cellAt(x + 1, y) || cell != cellAt(x, y + 1);
            bool lit = cell != cellAt(x - 1, y) || cell != cellAt(x, y - 1);
            canvas.at(x, y) = crack ? Scaled(canvas.dark, 0.75f) : canvas.Grain(tones[cell] + (lit ? 0.5f : 0), 0.1f);
        }
    }
}

void DrawSand(Canvas& canvas) {
    float phase = canvas.random.Range(0.f, 2 * std::numbers::pi_v<float>);
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            // One full sine wave spans the tile, so the ripples at column 15 lead on to those at
            // column 0.
            float wave = std::sin(2 * std::numbers::pi_v<float> * x / kTileSize + phase);
            // The wave moves a ripple by up to 2 rows either way. Adding the tile size keeps the
            // sum positive before the remainder: row 0 moved by -2 gives 14.
            bool ripple = (y + static_cast<int>(std::lround(1.5f * wave)) + kTileSize) % 5 == 0;
            canvas.at(x, y) = canvas.Grain(ripple ? -0.45f : 0.05f, 0.18f);
        }
    }
    for (int speck = 0; speck < 6; ++speck) {
        canvas.at(canvas.random.Range(0, kTileSize), canvas.random.Range(0, kTileSize)) = canvas.Tone(-0.9f);
    }
}

void DrawSnow(Canvas& canvas) {
    // About one pixel in five gets a shaded tone, the others stay near the base.
    for (Color& pixel : canvas.pixels) pixel = canvas.Grain(canvas.random.Fraction() < 0.2f ? -0.5f : 0, 0.15f);
    for (int sparkle = 0; sparkle < 5; ++sparkle) {
        canvas.at(canvas.random.Range(0, kTileSize), canvas.random.Range(0, kTileSize)) = canvas.light;
    }
}

/// Tread plate: brushed streaks under raised diamonds in a staggered grid.
void DrawMetal(Canvas& canvas) {
    for (int y = 0; y < kTileSize; ++y) {
        // One tone is drawn for a whole row, which makes the brushed lines; the grain on top is
        // weaker.
        float streak = canvas.random.Range(-0.15f, 0.15f);
        for (int x = 0; x < kTileSize; ++x) canvas.at(x, y) = canvas.Grain(streak, 0.05f);
    }
    constexpr int kSpacing = 4;  // pixels
    for (int row = 0; row < kTileSize / kSpacing; ++row) {
        for (int column = 0; column < kTileSize / kSpacing; ++column) {
            // Odd rows are shifted by 1 * 4 / 2 = 2 pixels. The rightmost diamond there starts at
            // 14, and its last pixel, 16, wraps to 0.
            int x = column * kSpacing + row % 2 * kSpacing / 2, y = row * kSpacing + 1;
            canvas.at(x, y + 1) = canvas.Tone(0.9f);
            canvas.at(x + 1, y) = canvas.Tone(0.9f);
            canvas.at(x + 1, y + 1) = canvas.Tone(-0.8f);
            canvas.at(x + 2, y + 1) = canvas.Tone(-0.6f);
        }
    }
}

/// An energy field: a faint veil under a lattice of bright diamonds, brightest where the lines cross.
void DrawField(Canvas& canvas) {
    constexpr int kCell = 8;  // pixels between parallel lines
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            // The tile size is a multiple of kCell, so the diagonals meet across the edges. Adding
            // it to x - y, which can be -15, keeps the remainder from going negative.
            bool rising = (x + y) % kCell == 0, falling = (x - y + kTileSize) % kCell == 0;
            // The pixel just left of a line gets a faint glow.
            bool near = (x + y + 1) % kCell == 0 || (x - y + kTileSize + 1) % kCell == 0;
            float tone = rising && falling ? 1 : rising || falling ? 0.75f : near ? 0.2f : -0.2f;
            canvas.at(x, y) = canvas.Grain(tone, 0.05f);
        }
    }
}

/// A grate of square bars in a frame; between the bars the tile is clear, so that what stands behind shows through.
void DrawGrate(Canvas& canvas) {
    // With a pitch of 5, bars fall at 0, 5, 10 and 15. The outer two coincide with the frame and
    // leave three openings of 4 pixels along each side.
    constexpr int kPitch = 5;  // pixels from bar to bar, the bar included
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            bool frame = x == 0 || y == 0 || x == kTileSize - 1 || y == kTileSize - 1;
            bool bar = x % kPitch == 0 || y % kPitch == 0;
            Color& pixel = canvas.at(x, y);
            if (frame) {
                pixel = canvas.Grain(x == 0 || y == 0 ? 0.6f : -0.6f, 0.04f);
            } else if (bar) {
                pixel = canvas.Grain(x % kPitch == 0 && y % kPitch == 0 ? 0.5f : 0, 0.08f);
            } else {
                pixel = Color{0, 0, 0, 0};
            }
            // Bars and frame are solid whatever alpha the given colours have.
            if (frame || bar) pixel.a = 1;
        }
    }
}

/// A round, lumpy cloud that fades out toward the tile's edge, its colour fading with it, so that it serves for smoke
/// that blends and for fire that adds up.
void DrawPuff(Canvas& canvas) {
    constexpr int kLumps = 5;
    std::array<engine::Vec3, kLumps> lumps;  // centre and radius, in pixels
    for (auto& lump : lumps)
        lump = {canvas.random.Range(5.f, 11.f), canvas.random.Range(5.f, 11.f), canvas.random.Range(3.f, 5.f)};
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            engine::Vec2 at(x + 0.5f, y + 0.5f);
            // 0 at the tile's centre, 1 at the middle of an edge and more than 1 in the corners.
            float r = glm::length(at - engine::Vec2(kTileSize / 2.f)) / (kTileSize / 2.f);
            float density = engine::Clamp01(1 - r * r);
            for (const auto& lump : lumps) {
                float d = glm::length(at - engine::Vec2(lump.x, lump.y)) / lump.z;
                density += 0.25f * engine::Clamp01(1 - d * d);
            }
            // Overlapping lumps can lift the density above 1, so it is clamped again after
            // squaring. The second factor fades the outer quarter, 1 up to r = 0.75, 0.4 at r =
            // 0.9 and 0 from r = 1, so that a lump near the rim cannot leave a hard edge.
            density = engine::Clamp01(density * density) * engine::Clamp01((1 - r) * 4);
            Color color = canvas.Grain(density - 0.5f, 0.1f);
            // Colour is scaled by the density as well as alpha, so thin parts add little light
            // when the puff is added to the picture.
            canvas.at(x, y) = {color.r * density, color.g * density, color.b * density, density * color.a};
        }
    }
}

}  // namespace

// An empty list draws from white, and colours after the third are ignored.
TilePixels DrawTile(TilePattern pattern, std::span<const Color> colors, std::uint64_t seed) {
    Color base = colors.empty() ? engine::kWhite : colors[0];
    Canvas canvas{.base = base,
                  .dark = colors.size() > 1 ? colors[1] : Scaled(base, 0.6f),
                  .light = colors.size() > 2 ? colors[2] : Scaled(base, 1.35f),
                  .random = engine::Random(seed)};
    // Without a default case, a compiler that checks switches can point out a pattern that has no
    // function here.
    switch (pattern) {
        case TilePattern::Brick: DrawBrick(canvas); break;
        case TilePattern::Plank: DrawPlank(canvas); break;
        case TilePattern::Plate: DrawPlate(canvas); break;
        case TilePattern::Grass: DrawGrass(canvas); break;
        case TilePattern::Stone: DrawStone(canvas); break;
        case TilePattern::Sand: DrawSand(canvas); break;
        case TilePattern::Snow: DrawSnow(canvas); break;
        case TilePattern::Metal: DrawMetal(canvas); break;
        case TilePattern::Field: DrawField(canvas); break;
        case TilePattern::Grate: DrawGrate(canvas); break;
        case TilePattern::Puff: DrawPuff(canvas); break;
    }
    return canvas.pixels;
}

}  // namespace velk::bake
