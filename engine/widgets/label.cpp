/*
 * Turns a label's text into laid-out glyphs and these into tinted quads. LayoutNow holds the
 * cached layout that both Measure and Fill use, and it writes the label's size for the modes that
 * resize. Changes to the text or the style need no notice, as LayoutNow compares them with what it
 * last laid out.
 */
#include "engine/widgets/label.h"

#include "engine/assets/content.h"
#include "engine/base/text.h"

namespace engine {

void Label::Describe(Type<Label>& type) {
    type.Base<Widget>()
        .Property("text", &Label::text, &Label::SetText)
        .Field("font", &Label::font)
        .Field("fontSize", &Label::fontSize)
        .Field("align", &Label::align)
        .Field("verticalAlign", &Label::verticalAlign)
        .Field("overflow", &Label::overflow)
        .Field("wrap", &Label::wrap)
        .Field("maxLines", &Label::maxLines)
        .Field("lineSpacing", &Label::lineSpacing)
        .Field("markup", &Label::markup)
        .Message("SetText", &Label::SetText);
}

std::string Label::DisplayText() const {
    if (font != FontFace::Icons) return text_;
    const Value* icons = FindContent("config/icons");
    std::u32string shown;
    for (const std::string& word : SplitSkippingEmpty(text_, ' ')) {
        // The table's value is read as a hexadecimal code point, so "f013" gives the character
        // 0xF013. The spaces between words are dropped, and a word without a valid code is shown
        // as its letters.
        std::optional<int> code = icons ? ParseInt((*icons)[word].AsText(), 16) : std::nullopt;
        shown += code ? std::u32string(1, static_cast<char32_t>(*code)) : DecodeUtf8(word);
    }
    return EncodeUtf8(shown);
}

const TextLayout& Label::LayoutNow(float pixelScale) {
    std::shared_ptr<Font> face = Font::Get(font);
    // Without a font the layout is emptied, so no glyphs of an earlier one remain.
    if (!face) return layout_ = {};
    TextStyle style{
        .face = font,
        .fontSize = fontSize,
        .pixelScale = pixelScale,
        .box = size,
        .wrap = wrap,
        .maxLines = maxLines,
        .lineSpacing = lineSpacing,
        .align = align,
        .verticalAlign = verticalAlign,
        .overflow = overflow,
        .markup = markup,
        .color = kWhite,
    };
    // The sides that the layout itself decides are zeroed. Otherwise the size written below would
    // come back as a changed style and force another layout.
    if (overflow == Overflow::ResizeFreely) style.box = {};
    if (overflow == Overflow::ResizeHeight) style.box.y = 0;
    // The atlas generation is part of the check because the glyphs hold rectangles in the atlas.
    if (style == laidStyle && text_ == laidText && face->atlasGeneration() == laidGeneration) return layout_;
    layout_ = LayoutText(*face, DisplayText(), style);
    laidStyle = style;
    laidText = text_;
    laidGeneration = face->atlasGeneration();
    if (overflow == Overflow::ResizeFreely || overflow == Overflow::ResizeHeight) size = layout_.box;
    return layout_;
}

void Label::Measure(float pixelScale) {
    // Only these modes derive the size from the text; the others can wait for Fill.
    if (overflow == Overflow::ResizeFreely || overflow == Overflow::ResizeHeight) {
        // Text is laid out for its real size on screen: 2 pixels per unit at a screen scale of 0.5
        // gives 1. The lower bound keeps a label scaled to nothing from asking for a zero or
        // negative scale.
        LayoutNow(pixelScale * std::max(screenScale().y, 0.01f));
    }
}

void Label::Fill(DrawContext& context) {
    std::shared_ptr<Font> face = Font::Get(font);
    if (!face) return;
    // Its box is known only now: stretching sides set it in this layout.
    LayoutNow(context.pixelScale * std::max(screenScale().y, 0.01f));
    // The layout is made in white and tinted here, so a fade or a colour change does not need a
    // new one.
    Color tint = finalColor();
    DrawImage image{.font = face.get()};
    Vec2 corner = localRect().min();
    float atlas = Font::kAtlasSize;
    for (const LaidGlyph& glyph : layout_.glyphs) {
        Vec2 at = ToScreen(corner + glyph.rect.min());
        Rect units{at.x, at.y, glyph.rect.width * screenScale().x, glyph.rect.height * screenScale().y};
        Rect uv{glyph.atlas.x / atlas, glyph.atlas.y / atlas, glyph.atlas.width / atlas, glyph.atlas.height / atlas};
        image.normalized = true;
        context.Quad(image, units, uv, glyph.color * tint);
    }
}

}  // namespace engine
