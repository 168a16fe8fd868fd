/*
 * Turns text into positioned, coloured glyph rectangles: the text is decoded to characters, broken
 * into lines, then placed by alignment. Measuring is done in window pixels, and results are
 * divided by the pixel scale to get back to units. Shrinking repeats the breaking and placing at
 * each smaller size, because line breaks depend on the font size.
 */
#include "engine/widgets/text_layout.h"

#include "engine/base/text.h"
#include "engine/widgets/markup.h"

namespace engine {
namespace {

constexpr int kSmallestShrunkSize = 6;

struct Character {
    char32_t code;
    Color color;
};

// The range is half open, so a blank line has begin equal to end.
struct Line {
    std::size_t begin = 0, end = 0;  // characters, the breaking space left out
    float width = 0;                 // in pixels
};

bool IsWide(char32_t code) {
    return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xAC00 && code <= 0xD7AF) ||
           (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFFEF);
}

std::vector<Character> Decode(std::string_view text, const TextStyle& style) {
    std::vector<Character> characters;
    std::vector<ColorRun> runs =
        style.markup ? ParseMarkup(text, style.color) : std::vector{ColorRun{std::string(text), style.color}};
    for (const ColorRun& run : runs) {
        for (char32_t code : DecodeUtf8(run.text)) characters.push_back({code, run.color});
    }
    return characters;
}

float Advance(Font& font, char32_t code, int pixelSize) {
    // A character without a glyph counts as zero wide here, and Place skips it, so measured and
    // placed widths agree.
    const Font::Glyph* glyph = font.Find(code, pixelSize);
    return glyph ? glyph->advance : 0;
}

/// `limit` in pixels; 0 or below: none.
std::vector<Line> BreakLines(Font& font, const std::vector<Character>& characters, int pixelSize, float limit) {
    std::vector<Line> lines(1);
    std::size_t breakAt = 0;  // a place after which the line may end; 0 for none
    float widthAtBreak = 0;
    for (std::size_t index = 0; index < characters.size(); ++index) {
        Line& line = lines.back();
        char32_t code = characters[index].code;
        if (code == '\n') {
            line.end = index;
            lines.push_back({index + 1, index + 1, 0});
            breakAt = 0;
            continue;
        }
        float advance = Advance(font, code, pixelSize);
        // The first character of a line stays however wide it is, which avoids an empty line
        // before it. A space never overflows; it may hang past the limit until the next character
        // forces the break.
        bool overflows = limit > 0 && line.width + advance > limit && index > line.begin && code != ' ';
        if (overflows) {
            // With a limit of 50 and 10 per character, "abc defg" overflows at the e. The space
            // set breakAt to 4 and widthAtBreak to 30, so the first line ends at 3 with width 30,
            // and the second begins at 4 with the d already counted as 10.
            if (IsWide(code) || breakAt <= line.begin) {
                line.end = index;
                lines.push_back({index, index, 0});
            } else {
                // The space at breakAt - 1 vanishes into the break.
                line.end = breakAt - 1;
                line.width = widthAtBreak;
                lines.push_back({breakAt, breakAt, 0});
                for (std::size_t moved = breakAt; moved < index; ++moved) {
                    lines.back().width += Advance(font, characters[moved].code, pixelSize);
                }
            }
            breakAt = 0;
        }
        // Fetched again because push_back may have moved the lines, leaving the earlier reference
        // dangling.
        Line& current = lines.back();
        if (code == ' ') {
            breakAt = index + 1;
            widthAtBreak = current.width;
        } else if (IsWide(code)) {
            breakAt = index + 1;
            widthAtBreak = current.width + advance;
        }
        current.width += advance;
        current.end = index + 1;
    }
    return lines;
}

TextLayout Place(Font& font, const std::vector<Character>& characters, const TextStyle& style, int fontSize) {
    TextLayout layout;
    float scale = style.pixelScale > 0 ? style.pixelScale : 1;
    // At least one pixel, however small the scale.
    int pixelSize = std::max(1, RoundToInt(fontSize * scale));
    Font::Metrics metrics = font.metrics(pixelSize);
    bool wraps = style.wrap && style.overflow != Overflow::ResizeFreely;
    std::vector<Line> lines = BreakLines(font, characters, pixelSize, wraps ? style.box.x * scale : 0);

    float lineStep = metrics.lineHeight + style.lineSpacing * scale;
    std::size_t kept = lines.size();
    if (style.maxLines > 0) kept = std::min<std::size_t>(kept, style.maxLines);
    bool fixedHeight = style.overflow == Overflow::Shrink || style.overflow == Overflow::Clamp;
    if (fixedHeight && style.box.y > 0) {
        // A block of n lines has only n - 1 gaps, so one spacing is added to the box before
        // dividing. At scale 1 with line height 20, spacing 4 and box height 68, (68 + 4) / 24
        // keeps 3 lines. One line is kept even when the box is too low for it.
        auto fitting = static_cast<std::size_t>(
            std::max(1.f, std::floor((style.box.y * scale + style.lineSpacing * scale) / lineStep)));
        kept = std::min(kept, fitting);
    }
    float widest = 0;
    for (std::size_t index = 0; index < kept; ++index) widest = std::max(widest, lines[index].width);

    layout.fontSize = fontSize;
    layout.lineCount = static_cast<int>(kept);
    layout.lineHeight = metrics.lineHeight / scale;
    layout.size = {widest / scale, (kept * lineStep - style.lineSpacing * scale) / scale};
    // Lines dropped by maxLines also count as not fitting, so Shrink goes on to smaller sizes for
    // them. Half a pixel of excess width is let pass.
    layout.fits = kept == lines.size() && (style.box.x <= 0 || !fixedHeight || widest <= style.box.x * scale + 0.5f);
    layout.box = style.box;
    if (style.overflow == Overflow::ResizeFreely) layout.box = layout.size;
    if (style.overflow == Overflow::ResizeHeight) layout.box.y = layout.size.y;

    // Goes negative when the text is taller than the box: 30 units centred in 20 start at -5,
    // spilling evenly above and below.
    float top = 0;
    if (style.verticalAlign == VerticalAlign::Middle) top = (layout.box.y - layout.size.y) / 2;
    if (style.verticalAlign == VerticalAlign::Bottom) top = layout.box.y - layout.size.y;
    for (std::size_t index = 0; index < kept; ++index) {
        const Line& line = lines[index];
        // Uses the box as resized above, so under ResizeFreely the shorter lines align against the
        // widest one.
        float free = layout.box.x * scale - line.width;
        float pen = style.align == TextAlign::Center  ? std::round(free / 2)
                    : style.align == TextAlign::Right ? free
                                                      : 0;
        float lineTop = top * scale + index * lineStep;
        float baseline = std::round(lineTop + metrics.ascender);
        for (std::size_t at = line.begin; at < line.end; ++at) {
            const Font::Glyph* glyph = font.Find(characters[at].code, pixelSize);
            if (!glyph) continue;
            // Glyphs without area draw nothing but still move the pen.
            if (glyph->size.x > 0 && glyph->size.y > 0) {
                // Only the drawn corner is rounded; the pen keeps its fraction, so rounding errors
                // do not add up along the line.
                Vec2 corner = Vec2{std::round(pen), baseline} + glyph->offset;
                layout.glyphs.push_back(
                    {{corner.x / scale, corner.y / scale, glyph->size.x / scale, glyph->size.y / scale},
                     glyph->atlas,
                     characters[at].color});
            }
            pen += glyph->advance;
        }
        // Overwritten for each line, so the last kept line decides.
        layout.end = {pen / scale, lineTop / scale};
    }
    return layout;
}

}  // namespace

TextLayout LayoutText(Font& font, std::string_view text, const TextStyle& style) {
    std::vector<Character> characters = Decode(text, style);
    std::uint32_t generation = font.atlasGeneration();
    TextLayout layout = Place(font, characters, style, style.fontSize);
    if (style.overflow == Overflow::Shrink) {
        // From size 16 this tries 15 down to 6 and stops at the first that fits. If none does, the
        // layout at 6 stays, with fits false; a style already at 6 or below is not shrunk.
        for (int size = style.fontSize - 1; !layout.fits && size >= kSmallestShrunkSize; --size) {
            layout = Place(font, characters, style, size);
        }
    }
    // An atlas emptied on the way leaves the earlier glyphs pointing at nothing.
    if (font.atlasGeneration() != generation) layout = Place(font, characters, style, layout.fontSize);
    return layout;
}

}  // namespace engine
