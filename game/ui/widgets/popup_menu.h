#pragma once

#include "engine/scene/component.h"

namespace velk {

/// The base of the context popups opened on a list entry: it hides on any press, click or drag that starts outside
/// it, and when the object that opened it goes. It listens to the interface's global hooks only while it is enabled.
class UIPopupMenu : public engine::Component {
public:
    static void Describe(engine::Type<UIPopupMenu>& type);

    /// The object that opened the popup; none when that does not matter.
    engine::Ref<engine::Object> _owner;
    /// The frame of the last hiding; -1 before the first.
    int hideFrame = -1;

    /// Switches the popup on at the last pointer event, for `owner`. When the popup was hidden in this very frame,
    /// by the tap that would open it again, it stays hidden, so a second tap on an entry closes its popup.
    void Popup(const engine::Ref<engine::Object>& owner);
    /// As an outside click would.
    void Hide();

    void OnGlobalPress(const engine::Ref<engine::Object>& pressed, bool down);
    void OnGlobalClick(const engine::Ref<engine::Object>& clicked);
    void OnGlobalDrag(const engine::Ref<engine::Object>& dragged);

    void Enable() override;
    void Disable() override;
    void Destroy() override;
    void Update() override;

private:
    void StopListening();
};

}  // namespace velk
