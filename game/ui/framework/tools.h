#pragma once

#include <string>
#include <string_view>

#include "engine/widgets/widget.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace velk {

/// An interface icon by its word: the icon face's glyph on `glyph`, or, for a word "picture:NAME", the sprite NAME of
/// `picture`'s atlas in its place, for what the face has no glyph of (a knife, from the weapons' baked silhouettes).
/// The one of the two that is not used is hidden; either may be missing.
void ShowIconWord(const engine::Ref<engine::Label>& glyph, const engine::Ref<engine::Sprite>& picture,
                  std::string_view word);

namespace VGUITools {
/// Switches every direct child off, and destroys each too when asked: list screens empty their grids so.
void removeAllChildren(engine::Object& object, bool destroy);
}  // namespace VGUITools

/// Keeps its object's tree across scene loads.
class DontDestroyScript : public engine::Component {
public:
    static void Describe(engine::Type<DontDestroyScript>& type);
    void Start() override;
};

/// Does nothing: it marks objects in a scene.
class EmptyScript : public engine::Component {
public:
    static void Describe(engine::Type<EmptyScript>& type);
};

/// Passes the pointer events of its object up the tree: each becomes the message of the same name ("OnHover",
/// "OnPress", "OnSelect" with whether it holds, "OnClick") to the objects of every BubleUp at or above it that is
/// active, nearest first. With `eat` set it passes nothing on. Drags stop here.
class BubleUp : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<BubleUp>& type);

    /// The one passing an event on right now, so that the messages it sends start no second round.
    static engine::Ref<BubleUp> current();

    bool eat = false;

    /// One message of that name to its own object.
    void onBubbleEvent(std::string name, engine::Value argument);

    void OnHover(bool over) override { PassOn("OnHover", over); }
    void OnPress(bool pressed) override { PassOn("OnPress", pressed); }
    void OnSelect(bool selected) override { PassOn("OnSelect", selected); }
    void OnClick() override { PassOn("OnClick", {}); }
    bool WantsDrag() const override { return true; }

private:
    void PassOn(std::string_view message, std::optional<bool> state);
};

}  // namespace velk
