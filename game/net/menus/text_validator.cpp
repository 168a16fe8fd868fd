/*
 * Sends typed text to the backend and hands the answer on as signature, dot and approved text.
 * Validate works on the input field: it locks and dims it, and on the answer writes back the
 * approved text, unlocks it and calls the waiting callback. ValidateMessage checks a bare text and
 * touches no field or member.
 */
#include "game/net/menus/text_validator.h"

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/widgets/text_input.h"
#include "engine/widgets/widget.h"
#include "game/backend/server_script.h"
#include "game/core/velk.h"

namespace velk {

namespace {

constexpr float kDimmed = 0.3f;  // the input's alpha while its text is checked

void SetAlpha(const engine::Ref<engine::TextInput>& input, float alpha) {
    if (!input) return;
    if (engine::Ref<engine::Widget> widget = input->object()->Get<engine::Widget>()) widget->alpha = alpha;
}

}  // namespace

void TextValidator::Describe(engine::Type<TextValidator>& type) { type.Field("input", &TextValidator::input); }

void TextValidator::Make(bool chat) {
    if (!input) input = object()->Get<engine::TextInput>();
    if (input) input->SetEnabled(true);
    if (chat) SetAlpha(input, 1);
}

// A part that is not text becomes empty but the dot stays: the text "hi" without a signature gives
// ".hi".
std::string TextValidator::Joined(const engine::Value& answer) {
    const engine::Value& text = answer[CHECKTEXT];
    const engine::Value& signature = answer[SIGNATURE];
    return (signature.isText() ? signature.AsText() : std::string()) + "." + (text.isText() ? text.AsText() : "");
}

void TextValidator::Validate(bool signature, Answer cb) {
    Make(false);
    if (!input) return;
    pending = std::move(cb);
    auto deliver = [this](const engine::Value& answer) {
        std::string joined = Joined(answer);
        // Cutting at the first dot keeps dots inside the text: "abc.v1.2" yields "v1.2".
        textValidated = joined.substr(joined.find('.') + 1);
        if (input) input->SetValue(textValidated);
        Make(false);
        SetAlpha(input, 1);
        // Emptied before the call, so that the callback may start another Validate without its new
        // callback being lost.
        Answer cb = std::exchange(pending, {});
        current = engine::Ref<TextValidator>(this);
        if (cb) cb(joined);
        current = {};
    };
    if (input->value().empty() || !Velk::SS) {
        if (input->value().empty()) deliver(engine::Value());
        return;
    }
    // Typing while the check runs would be overwritten by the approved text.
    input->SetEnabled(false);
    SetAlpha(input, kDimmed);
    Velk::SS->Request(kRequest, {{std::string(CHECKTEXT), input->value()}, {"ssl", signature ? "1" : "0"}},
                      JSONServerCallback(this, deliver));
}

// A later edit makes this false until the text matches again; before the first check an empty
// input counts as checked.
bool TextValidator::isChecked() const { return input && input->value() == textValidated; }

void TextValidator::ValidateMessage(const std::string& text, Answer cb) {
    if (!Velk::SS) return;
    Velk::SS->Request(kRequest, {{std::string(CHECKTEXT), text}, {"ssl", "1"}},
                      ServerCallback([cb = std::move(cb)](const std::string& answer) {
                          std::optional<engine::Value> json = engine::ParseJson(answer);
                          if (!json || !json->isTable()) {
                              engine::LogError("Incorrect server answer: {}", answer);
                              return;
                          }
                          if (cb) cb(Joined(*json));
                      }),
                      true);
}

}  // namespace velk
