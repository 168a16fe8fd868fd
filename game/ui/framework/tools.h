#pragma once

#include "engine/scene/component.h"

namespace velk {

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

}  // namespace velk
