#pragma once

#include <string>
#include <string_view>

#include "engine/widgets/button.h"
#include "engine/widgets/text_input.h"

/// The nickname: its cleaning, and the dialog "dialog_name" in which the player chooses it.
namespace velk {

/// Markup, brackets, symbols, combining marks, surrogates and line feeds go, doubled backslashes become one, and runs
/// of blanks shrink to one blank; blanks at either end are cut. What is left is the name to send, or empty.
std::string CleanNickname(std::string_view input);

/// Asks the backend for a new nickname. The apply button works while the field holds more than blanks.
class NameDialog : public engine::Component {
public:
    static void Describe(engine::Type<NameDialog>& type);

    static constexpr std::size_t kShortestName = 3;  // characters

    engine::Ref<engine::TextInput> nickname;
    engine::Ref<engine::Button> applyBtn;

    void onApply();

    void Enable() override;
    void Update() override;

private:
    void ShowCurrentName();
    void OnAnswer(const std::string& answer);
};

}  // namespace velk
