#pragma once

#include <string>

#include "engine/scene/component.h"

namespace velk {

/// A button's way to another scene in the demo, until the game has menus of its own. Where that scene does not exist,
/// as the test scenes do not for velk, its object hides itself.
class SceneLink : public engine::Component {
public:
    static void Describe(engine::Type<SceneLink>& type);

    std::string scene;

    void Wake() override;
    /// The scene replaces this one in the next frame.
    void Open();
};

}  // namespace velk
