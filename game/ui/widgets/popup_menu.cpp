/*
 * Opens a context popup at the pointer and closes it on input elsewhere. Enabling hooks it to the
 * global events; presses, drags and Hide all pass through OnGlobalClick, which unhooks it, notes
 * the frame and switches the object off. Popup compares that frame with the current one before it
 * opens again.
 */
#include "game/ui/widgets/popup_menu.h"

#include "engine/scene/time.h"
#include "engine/widgets/ui_events.h"
#include "engine/widgets/ui_root.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {

void UIPopupMenu::Describe(engine::Type<UIPopupMenu>& type) {
    type.Field("_owner", &UIPopupMenu::_owner).Message("Hide", &UIPopupMenu::Hide);
}

void UIPopupMenu::Popup(const engine::Ref<engine::Object>& owner) {
    if (!object()->activeSelf() && hideFrame == engine::Time::frame()) return;
    _owner = owner;
    object()->SetActive(true);
    engine::Ref<engine::Object> parent = object()->parent();
    engine::Ref<engine::Widget> frame = parent ? engine::FindAbove<engine::Widget>(parent.get()) : nullptr;
    std::vector<engine::Ref<engine::UiRoot>> roots = engine::UiRoot::roots();
    // Without a widget above or a UI root the popup is already on and simply keeps its former
    // place.
    if (!frame || roots.empty()) return;
    engine::Vec2 units = roots.back()->ToUnits(engine::UiEvents::lastEventPosition());
    object()->SetLocalPosition({frame->FromScreen(units), 0});
}

void UIPopupMenu::Hide() {
    engine::Ref<Lox2UI> root = Lox2UI::instance();
    // Poses as a click on the UI root's object, so hiding takes the same path as an outside click.
    OnGlobalClick(root ? engine::Ref<engine::Object>(root->object()) : nullptr);
}

void UIPopupMenu::OnGlobalClick(const engine::Ref<engine::Object>& clicked) {
    // A click on the popup or anything under it finds this popup on the way up and keeps it open;
    // an empty reference counts as outside.
    if (clicked && engine::FindAbove<UIPopupMenu>(clicked.get()).get() == this) return;
    StopListening();
    hideFrame = engine::Time::frame();
    object()->SetActive(false);
}

void UIPopupMenu::OnGlobalPress(const engine::Ref<engine::Object>& pressed, bool down) {
    // The left mouse button closes on its click instead.
    if (down && engine::UiEvents::currentTouchId() != engine::UiEvents::kLeftMouse) OnGlobalClick(pressed);
}

void UIPopupMenu::OnGlobalDrag(const engine::Ref<engine::Object>& dragged) { OnGlobalClick(dragged); }

void UIPopupMenu::Enable() {
    engine::UiEvents::onPress().Set(this, &UIPopupMenu::OnGlobalPress);
    engine::UiEvents::onClick().Set(this, &UIPopupMenu::OnGlobalClick);
    engine::UiEvents::onDragStart().Set(this, &UIPopupMenu::OnGlobalDrag);
}

// The hooks outlive every popup, so a popup that is switched off or destroyed leaves them.
void UIPopupMenu::Disable() { StopListening(); }

void UIPopupMenu::Destroy() { StopListening(); }

void UIPopupMenu::StopListening() {
    engine::UiEvents::onPress().Remove(this);
    engine::UiEvents::onClick().Remove(this);
    engine::UiEvents::onDragStart().Remove(this);
}

void UIPopupMenu::Update() {
    // The id tells an owner that was given from none at all: with id 0 the popup stays, while an
    // owner that is gone or inactive closes it.
    if (_owner.id() != 0 && !(_owner && _owner->active())) {
        Hide();
        _owner = {};
    }
}

}  // namespace velk
