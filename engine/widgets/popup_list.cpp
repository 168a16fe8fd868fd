/*
 * Builds a list of choices as new objects under the UI root when clicked and destroys them when it
 * closes. A click on a row goes from PopupItem to Choose, which closes the list and then sets the
 * value; SetValue updates the label and raises `changed`. While open, the list listens to every
 * press in order to close on one elsewhere.
 */
#include "engine/widgets/popup_list.h"

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/ui_events.h"
#include "engine/widgets/ui_root.h"

namespace engine {
namespace {

constexpr float kTextInset = 12;  // units from a row's left edge to its text

// With the pivot at zero, the rectangle's corner can serve directly as the local position.
template <class T>
Ref<T> AddWidget(const Ref<Object>& object, Rect rect) {
    Ref<T> widget = object->Add<T>();
    widget->pivot = {0, 0};
    widget->size = rect.size();
    object->SetLocalPosition({rect.x, rect.y, 0});
    return widget;
}

}  // namespace

void PopupList::Describe(Type<PopupList>& type) {
    type.Field("items", &PopupList::items)
        .Field("label", &PopupList::label)
        .Field("atlas", &PopupList::atlas)
        .Field("backgroundSprite", &PopupList::backgroundSprite)
        .Field("backgroundColor", &PopupList::backgroundColor)
        .Field("textColor", &PopupList::textColor)
        .Field("highlightColor", &PopupList::highlightColor)
        .Field("fontSize", &PopupList::fontSize)
        .Field("itemHeight", &PopupList::itemHeight)
        .Field("depth", &PopupList::depth)
        .Field("changed", &PopupList::changed)
        .Property("value", &PopupList::value, &PopupList::SetValue);
}

void PopupList::SetValue(std::string value) {
    // An equal value raises no signal, so choosing the current item only closes the list.
    if (value == value_) return;
    value_ = std::move(value);
    if (label) label->SetText(value_);
    // The value and the label are already set here, so an object that is not live only goes
    // without the signal.
    if (!live()) return;
    Scope scope(this);
    changed(value_);
}

void PopupList::Start() {
    // Set directly and not through SetValue, so falling back to the first item does not raise
    // `changed`.
    if (value_.empty() && !items.empty()) value_ = items.front();
    if (label) label->SetText(value_);
}

// The popup hangs under the root and not under this object, so it would stay on screen if it were
// not closed here.
void PopupList::Disable() { Close(); }

void PopupList::OnClick() {
    if (isOpen()) return Close();
    Open();
}

void PopupList::Open() {
    Ref<Widget> widget = object()->Get<Widget>();
    Ref<UiRoot> root = FindAbove<UiRoot>(object());
    if (isOpen() || items.empty() || !widget || !root) return;
    const Rect& at = widget->screenRect();
    float height = itemHeight * static_cast<float>(items.size());
    // A button in the lower half opens its list upward. At y 500 and 40 high in a 720-unit root,
    // its centre 520 is past 360, so four 30-unit rows start at 500 - 120 = 380.
    bool above = at.center().y > root->size.y / 2;
    Rect area{at.x, above ? at.y - height : at.max().y, at.width, height};

    popup = Object::Create(object()->name() + " popup", root->object());
    // The panel covers the root from its origin, so `area` can be used unchanged for the frame
    // inside it.
    Ref<Panel> panel = AddWidget<Panel>(popup, {0, 0, root->size.x, root->size.y});
    panel->depth = depth;
    Ref<Object> frame = Object::Create("frame", popup);
    Ref<Sprite> background = AddWidget<Sprite>(frame, area);
    background->atlas = atlas;
    background->sprite = backgroundSprite;
    background->kind = SpriteKind::Sliced;
    background->color = backgroundColor;
    background->raycastTarget = true;
    for (std::size_t index = 0; index < items.size(); ++index) {
        Ref<Object> row = Object::Create(fmt::format("{}", index), frame);
        Ref<Sprite> shade = AddWidget<Sprite>(row, {0, itemHeight * static_cast<float>(index), area.width, itemHeight});
        // The shade is invisible until PopupItem::OnHover colours it.
        shade->color = kClear;
        Ref<PopupItem> item = row->Add<PopupItem>();
        item->list = this;
        item->item = items[index];
        item->highlight = highlightColor;
        Ref<Label> text =
            AddWidget<Label>(Object::Create("label", row), {kTextInset, 0, area.width - 2 * kTextInset, itemHeight});
        text->SetText(items[index]);
        text->fontSize = fontSize;
        text->color = textColor;
        text->wrap = false;
    }
    root->Layout();
    // Registered under `this`, the key by which Close removes it.
    UiEvents::onPress().Add(this, [this](Ref<Object> pressed, bool down) { OnGlobalPress(pressed, down); });
}

// May be called with nothing open, as Disable does: the reference is cleared after destroying, so
// a second call destroys nothing.
void PopupList::Close() {
    UiEvents::onPress().Remove(this);
    if (popup) engine::Destroy(popup);
    popup = nullptr;
}

void PopupList::OnGlobalPress(const Ref<Object>& pressed, bool down) {
    // A press on the list's own object counts as inside. If it closed the list, the click that
    // follows would find it closed and open it again.
    bool inside = pressed && (pressed->IsUnder(popup) || pressed == object());
    if (down && !inside) Close();
}

void PopupList::Choose(const std::string& item) {
    // Closed first, so that handlers of `changed` run when the list no longer listens for presses
    // and may open it anew.
    Close();
    SetValue(item);
}

void PopupItem::OnHover(bool over) {
    if (Ref<Sprite> shade = object()->Get<Sprite>()) shade->color = over ? highlight : normal;
}

void PopupItem::OnClick() {
    if (list) list->Choose(item);
}

}  // namespace engine
