#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

/// Keeps the widget it sits on in step with a text key: a label shows the key's text (the placeholder, for the
/// label of a text input), a sprite shows the picture the text names. It shows it on its first frame, when enabled
/// again, and whenever a language is loaded ("OnLocalize"). Without a key, a label's own text is the key.
namespace velk {

class LoxLocalize : public engine::Component {
public:
    static void Describe(engine::Type<LoxLocalize>& type);

    void Start() override;
    void Enable() override;
    void OnLocalize();
    /// An empty text changes nothing.
    void SetValue(std::string_view text);

    std::string key;

private:
    bool mStarted = false;
};

}  // namespace velk
