#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/signal.h"
#include "engine/widgets/widget.h"

namespace engine {

class Label;
struct SpriteAtlas;

/// A drop-down choice among texts. A click opens the items in a list below the widget, above it when it sits in the
/// lower half of the screen; a click on an item chooses it, and a press anywhere else closes the list unchanged.
class PopupList : public Component, public PointerListener, public CurrentSender<PopupList> {
public:
    static void Describe(Type<PopupList>& type);

    std::vector<std::string> items;
    Ref<Label> label;  // shows the value
    std::shared_ptr<SpriteAtlas> atlas;
    std::string backgroundSprite;
    Color backgroundColor{0.1f, 0.14f, 0.2f, 0.96f};
    Color textColor = kWhite;
    Color highlightColor{1, 0.72f, 0.11f, 0.35f};
    int fontSize = 16;
    float itemHeight = 40;
    int depth = 100000;  // the list's panel lies above everything else
    /// Only when the value changes.
    Signal<std::string> changed;

    const std::string& value() const { return value_; }
    void SetValue(std::string value);
    bool isOpen() const { return static_cast<bool>(popup); }
    void Open();
    void Close();

    void Start() override;
    void Disable() override;
    void OnClick() override;

private:
    friend class PopupItem;

    void OnGlobalPress(const Ref<Object>& pressed, bool down);
    void Choose(const std::string& item);

    std::string value_;
    Ref<Object> popup;
};

/// One row of an open popup list.
class PopupItem : public Component, public PointerListener {
public:
    void OnHover(bool over) override;
    void OnClick() override;

    Ref<PopupList> list;
    std::string item;
    Color normal = kClear;
    Color highlight;
};

}  // namespace engine
