#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/widgets/widget.h"

namespace engine {

class Texture;

/// One picture of an atlas: its rectangle and, for slicing, the widths of its edges, in the texture's pixels.
struct SpriteFrame {
    static void Describe(Type<SpriteFrame>& type);

    Rect rect;
    Vec4 border{};  // left, top, right, bottom
};

/// A texture with named pictures in it, so that the interface draws many of them in one batch.
struct SpriteAtlas {
    static void Describe(Type<SpriteAtlas>& type);

    const SpriteFrame* Find(const std::string& name) const;

    std::shared_ptr<Texture> texture;
    float pixelSize = 1;  // units per texture pixel, for the edges of sliced pictures
    std::map<std::string, SpriteFrame> sprites;
};

enum class SpriteKind { Simple, Sliced, Filled };
/// Horizontal fills from the left, vertical from the bottom, radial clockwise from the top; inverted from the other
/// end.
enum class FillDirection { Horizontal, Vertical, Radial };

/// A picture of an atlas: stretched, sliced in nine so that its corners keep their size, or filled in part for gauges.
/// Without an atlas it is a plain rectangle of its colour.
class Sprite : public Widget {
public:
    static void Describe(Type<Sprite>& type);

    std::shared_ptr<SpriteAtlas> atlas;
    std::string sprite;
    SpriteKind kind = SpriteKind::Simple;
    FillDirection fillDirection = FillDirection::Horizontal;
    float fillAmount = 1;
    bool invertFill = false;
    bool fillCenter = true;  // a sliced one without it draws only its edges

    void Fill(DrawContext& context) override;

private:
    void FillSliced(DrawContext& context, const DrawImage& image, const SpriteFrame& frame, Color tint,
                    const Rect& area);
    void FillPart(DrawContext& context, const DrawImage& image, const SpriteFrame* frame, Rect uv, Color tint);
    void FillRadial(DrawContext& context, const DrawImage& image, Rect uv, Color tint);
};

/// A whole texture or a part of it, such as a picture loaded from the web.
class UiTexture : public Widget {
public:
    static void Describe(Type<UiTexture>& type);

    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};  // the part shown, 0 to 1 from the top left
    /// Fits the picture into the widget, centred, rather than stretching it over the whole rectangle.
    bool preserveAspect = false;

    /// Where the picture is drawn, in screen points.
    Rect pictureRect() const;
    void Fill(DrawContext& context) override;
};

/// Logs, with file and line, each sprite that an object of content or one below it names and its atlas lacks: the
/// content check's part for widgets. Names that reach a template as arguments are not looked up.
void CheckSpriteNames(const Value& node);

}  // namespace engine
