#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Label;
}

/// The error and update screen of the scene "Empty", where the run ends when the backend cannot be reached, answers
/// with an error, is under maintenance or asks for a newer application. The state holder fills its message; its
/// buttons open the store page or try the backend again, and Escape quits.
namespace velk {

class Empty : public engine::Component {
public:
    static void Describe(engine::Type<Empty>& type);

    void Start() override;
    void Update() override;

    /// The message, and which of the two buttons shows.
    void Show(const std::string& text, bool update, bool restart);
    void onUpdateClick();
    /// Sends the presence ping at once: an answer reloads the menu, a failure quits.
    void onRestartClick();

    engine::Ref<engine::Label> infoLabel;
    engine::Ref<engine::Object> updateButton;
    engine::Ref<engine::Object> restartButton;
};

}  // namespace velk
