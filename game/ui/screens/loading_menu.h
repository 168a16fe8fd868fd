#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Label;
class Sprite;
class Widget;
}  // namespace engine

/// The loading overlay that the UI root shows while scenes, the profile and content load: what the game waits for,
/// a hint, and a bar while content downloads or else the endless animation.
namespace velk {

class LoadingMenu : public engine::Component {
public:
    static void Describe(engine::Type<LoadingMenu>& type);

    void Wake() override;
    void Start() override;
    void Update() override;

    /// A filled sprite.
    engine::Ref<engine::Sprite> loadingProgress;
    /// Shown while the bar is not; a texture widget's picture scrolls.
    engine::Ref<engine::Widget> loadingAnim;
    engine::Ref<engine::Label> advice;
    engine::Ref<engine::Label> loadingLabel;

private:
    void ShowState();
};

}  // namespace velk
