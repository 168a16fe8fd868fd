#pragma once

#include <string>

#include "engine/widgets/text_layout.h"
#include "engine/widgets/widget.h"

namespace engine {

/// A text in one of the interface's faces, with `[RRGGBB]..[-]` colours. With the icon face each word that names an
/// icon of config/icons.yaml ("settings") shows that icon.
class Label : public Widget {
public:
    static void Describe(Type<Label>& type);

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    FontFace font = FontFace::Regular;
    int fontSize = 16;  // units
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    Overflow overflow = Overflow::Shrink;
    bool wrap = true;
    int maxLines = 0;
    float lineSpacing = 0;
    bool markup = true;

    /// The text as the last layout set it, at that layout's scale.
    const TextLayout& layout() const { return layout_; }
    /// Sets the text now at a scale of window pixels per unit, for measuring outside a frame.
    const TextLayout& LayoutNow(float pixelScale);

    void Measure(float pixelScale) override;
    void Fill(DrawContext& context) override;

private:
    std::string DisplayText() const;

    std::string text_;
    TextLayout layout_;
    TextStyle laidStyle;
    std::string laidText;
    std::uint32_t laidGeneration = 0;
};

/// Logs, with file and line, each word of a label in the icon face that config/icons.yaml does not name, of those that
/// the file `file` wrote into this expanded object of content or one below it: the content check's part for icons.
void CheckIconNames(const Value& expanded, std::string_view file);

}  // namespace engine
