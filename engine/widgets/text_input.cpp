/*
 * Filters assigned or typed text into one UTF-8 value and shows it on a label. Typing and
 * backspace build the whole new string and hand it to SetValue, which filters, cuts, compares,
 * redraws and signals, so the rules for a value live in one place. Nothing is drawn or signalled
 * until Start has run.
 */
#include "engine/widgets/text_input.h"

#include "engine/base/text.h"
#include "engine/widgets/label.h"
#include "engine/widgets/ui_events.h"

namespace engine {
namespace {

constexpr std::string_view kCaret = "|";

}  // namespace

void TextInput::Describe(Type<TextInput>& type) {
    type.Field("label", &TextInput::label)
        .Field("maxLength", &TextInput::maxLength)
        .Field("password", &TextInput::password)
        .Field("placeholder", &TextInput::placeholder)
        .Field("placeholderColor", &TextInput::placeholderColor)
        .Field("validation", &TextInput::validation)
        .Field("changed", &TextInput::changed)
        .Field("submit", &TextInput::submit)
        .Property("value", &TextInput::value, &TextInput::SetValue);
}

void TextInput::SetValue(std::string value) {
    std::u32string characters;
    for (char32_t character : DecodeUtf8(value)) {
        if (Accepts(character)) characters += character;
    }
    // Counts characters, not bytes, so the cut cannot split a UTF-8 sequence: with maxLength 3,
    // "añbc" becomes "añb".
    if (maxLength > 0 && std::ssize(characters) > maxLength) characters.resize(maxLength);
    value = EncodeUtf8(characters);
    // Compared after filtering, so a refused character or typing at the limit sends no signal.
    if (value == value_) return;
    value_ = std::move(value);
    if (!started) return;
    Show();
    Scope scope(this);
    changed(value_);
}

bool TextInput::focused() const { return UiEvents::selected() == object(); }

void TextInput::SetPlaceholder(std::string text) {
    placeholder = std::move(text);
    Show();
}

void TextInput::Start() {
    if (label) {
        label->markup = false;  // what the player types is never markup
        // Read before the first Show, which may overwrite the label's colour with the
        // placeholder's.
        textColor = label->color;
    }
    started = true;
    Show();
}

void TextInput::OnSelect(bool) { Show(); }

void TextInput::OnText(std::string_view text) {
    std::string typed;
    for (char32_t character : DecodeUtf8(text)) {
        // Drops control characters such as tab, which Accepts alone lets through when there is no
        // validation.
        if (character >= 0x20 && Accepts(character)) typed += EncodeUtf8(std::u32string(1, character));
    }
    if (!typed.empty()) SetValue(value_ + typed);
}

void TextInput::OnKey(std::string_view key) {
    if (key == "backspace" && !value_.empty()) {
        std::u32string characters = DecodeUtf8(value_);
        characters.pop_back();
        SetValue(EncodeUtf8(characters));
    } else if (key == "return" || key == "keypad enter") {
        // Kept as a copy because letting go of the field runs listeners before submit does.
        std::string submitted = value_;
        UiEvents::Select({});
        Scope scope(this);
        submit(submitted);
    }
}

bool TextInput::Accepts(char32_t character) const {
    switch (validation) {
        case Validation::Integer: return character >= '0' && character <= '9';
        case Validation::Alphanumeric:
            return (character >= '0' && character <= '9') || (character >= 'a' && character <= 'z') ||
                   (character >= 'A' && character <= 'Z');
        case Validation::None: break;
    }
    return character != '\n' && character != '\r';
}

void TextInput::Show() {
    if (!label || !started) return;
    std::string shown = password ? std::string(CharacterCount(value_), '*') : value_;
    // A selected empty field shows the bare caret in textColor; the placeholder returns when
    // selection leaves.
    bool empty = value_.empty() && !focused();
    label->color = empty ? placeholderColor : textColor;
    label->SetText(empty ? placeholder : focused() ? shown + std::string(kCaret) : shown);
}

}  // namespace engine
