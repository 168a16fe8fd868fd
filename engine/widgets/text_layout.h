#pragma once

#include <string_view>
#include <vector>

#include "engine/render/font.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };
/// What a label does with text that does not fit its box: shrink the font, cut the lines that do not fit, take the
/// size of the text, or only the height.
enum class Overflow { Shrink, Clamp, ResizeFreely, ResizeHeight };

/// How a text is set. Sizes are in interface units; `pixelScale` is window pixels per unit, at which the font is
/// measured so that text stays sharp.
struct TextStyle {
    FontFace face = FontFace::Regular;
    int fontSize = 16;
    float pixelScale = 1;
    Vec2 box{};  // width and height to fill
    bool wrap = true;
    int maxLines = 0;       // 0: no limit
    float lineSpacing = 0;  // units added between lines
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    Overflow overflow = Overflow::Shrink;
    bool markup = true;
    Color color;

    bool operator==(const TextStyle&) const = default;
};

struct LaidGlyph {
    Rect rect;   // in units from the top left of the box
    Rect atlas;  // in the font's atlas pixels
    Color color;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    Vec2 size{};       // of the printed text, in units
    Vec2 box{};        // the box, which the resizing overflows change
    Vec2 end{};        // the pen after the last character, on the last line's top, in units
    int fontSize = 0;  // after shrinking
    int lineCount = 0;
    float lineHeight = 0;  // in units
    bool fits = true;      // false when clamping cut something, or shrinking could not go far enough
};

/// Breaks lines at spaces, and between any two CJK characters; a word wider than the box is broken where it must.
TextLayout LayoutText(Font& font, std::string_view text, const TextStyle& style);

}  // namespace engine
