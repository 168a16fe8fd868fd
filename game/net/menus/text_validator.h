#pragma once

#include <string>
#include <string_view>

#include "engine/scene/callback.h"
#include "engine/scene/component.h"

namespace engine {
class TextInput;
class Value;
}  // namespace engine

/// Has the backend check a typed text (a room name, a password, a chat line) before it is used. The backend may
/// clean the text and signs what it approved, so that a client can prove that the text passed the check.
namespace velk {

class TextValidator : public engine::Component {
public:
    static void Describe(engine::Type<TextValidator>& type);

    static constexpr std::string_view CHECKTEXT = "checkText";
    static constexpr std::string_view SIGNATURE = "checkText_ssl";
    static constexpr int kRequest = 332;

    /// Receives the signature, ".", and the approved text; a missing part counts as empty.
    using Answer = engine::Callback<void(const std::string& checked)>;

    /// Uses the configured input, else the one on this object; for a chat field the input stays fully opaque.
    void Make(bool chat);
    /// Sends the input's text to the check, asking for a signature when `signature`; an empty text is answered at
    /// once with ".". The approved text replaces the input's.
    void Validate(bool signature, Answer cb);
    /// The input still reads the text approved last.
    bool isChecked() const;
    /// The answer for `text` with a signature; an answer that is no JSON object is logged and not passed on.
    static void ValidateMessage(const std::string& text, Answer cb);
    static std::string Joined(const engine::Value& answer);

    /// The validator whose answer is being delivered, only during that call.
    static inline engine::Ref<TextValidator> current;

    engine::Ref<engine::TextInput> input;
    std::string textValidated;

private:
    Answer pending;
};

}  // namespace velk
