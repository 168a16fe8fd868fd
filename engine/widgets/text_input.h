#pragma once

#include <string>

#include "engine/scene/signal.h"
#include "engine/widgets/widget.h"

namespace engine {

class Label;

/// A text field, which stands for the phone's keyboard: a press selects it, typing goes to it while it is selected,
/// backspace takes the last character, and enter submits and lets go of it. The label shows the value, stars in
/// password mode, and the placeholder in its own colour while the value is empty.
class TextInput : public Component, public PointerListener, public CurrentSender<TextInput> {
public:
    static void Describe(Type<TextInput>& type);

    enum class Validation { None, Integer, Alphanumeric };

    Ref<Label> label;
    int maxLength = 0;  // characters; 0: no limit
    bool password = false;
    std::string placeholder;
    Color placeholderColor{0.58f, 0.63f, 0.72f, 1};
    Validation validation = Validation::None;
    /// Each change of the value.
    Signal<std::string> changed;
    Signal<std::string> submit;

    const std::string& value() const { return value_; }
    void SetValue(std::string value);
    /// Shown at once while the value is empty.
    void SetPlaceholder(std::string text);
    bool focused() const;

    void Start() override;
    void OnSelect(bool selected) override;
    void OnText(std::string_view text) override;
    void OnKey(std::string_view key) override;

private:
    bool Accepts(char32_t character) const;
    void Show();

    std::string value_;
    Color textColor = kWhite;
    bool started = false;
};

}  // namespace engine
