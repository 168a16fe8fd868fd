#pragma once

#include "engine/widgets/ui_events.h"
#include "engine/widgets/ui_root.h"
#include "tests/support/scene_test.h"

/// A root on a window of a given size, and widgets made in code.
class WidgetTest : public SceneTest {
protected:
    explicit WidgetTest(engine::Vec2Int window = {1280, 720}) {
        engine::UiRoot::SetWindowSize(window);
        root = engine::Object::Create("ui")->Add<engine::UiRoot>();
    }

    template <class T = engine::Widget>
    engine::Ref<T> Make(const std::string& name, engine::Vec2 size, engine::Vec2 position = {},
                        engine::Ref<engine::Object> parent = {}) {
        engine::Ref<engine::Object> object = engine::Object::Create(name, parent ? parent : root->object());
        object->SetLocalPosition({position, 0});
        engine::Ref<T> widget = object->Add<T>();
        widget->size = size;
        return widget;
    }

    /// Lays out as a frame does, then hands the pointer events over in window pixels.
    void Layout() {
        root->Layout();
        engine::UiEvents::Refresh();
    }
    engine::Vec2 Pixels(engine::Vec2 units) const { return root->ToPixels(units); }
    void Click(engine::Vec2 units) {
        engine::UiEvents::MouseMove(Pixels(units));
        engine::UiEvents::PointerDown(engine::UiEvents::kLeftMouse, Pixels(units));
        engine::UiEvents::PointerUp(engine::UiEvents::kLeftMouse, Pixels(units));
    }

    engine::Ref<engine::UiRoot> root;
};
