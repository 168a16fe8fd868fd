/*
 * Cleans a typed nickname and runs the dialog that sends it to the backend. Update keeps the apply
 * button in step with the field, onApply cleans and checks the text before SaveNewName, and
 * OnAnswer sorts the reply into forbidden, taken or accepted. Refusals here and in the reply put
 * the stored name back into the field.
 */
#include "game/social/name_dialog.h"

#include "engine/base/text.h"
#include "engine/widgets/markup.h"
#include "engine/widgets/ui_events.h"
#include "game/backend/game_params_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/ordane_network.h"
#include "game/ui/framework/menu_roots.h"

namespace velk {
namespace {

constexpr std::string_view kForbidden = "-99";

bool Blank(std::string_view text) { return engine::Trim(text).empty(); }

constexpr char32_t kLastDrawn = 0xFFFF;  // the game draws no character above

bool Dropped(char32_t character) {
    std::string_view category = engine::CharacterCategory(character);
    // Characters above U+FFFF go with the surrogates, which are what they are written with in UTF-16.
    return character > kLastDrawn || category == "Cs" || category == "So" || category == "Mn" || character == U'\n' ||
           character == U'[' || character == U']';
}

}  // namespace

std::string CleanNickname(std::string_view input) {
    // Markup is stripped while its brackets are still there to mark it; the loop below then drops
    // the brackets that remain.
    std::string text = engine::Replace(engine::StripMarkup(input), "\\\\", "\\");
    std::u32string kept;
    for (char32_t character : engine::DecodeUtf8(text)) {
        // Dropping comes before the blank check, so the two blanks that meet once the bracket of
        // "a [ b" is gone still shrink to one.
        if (Dropped(character)) continue;
        // A blank after a blank is one too many.
        if (character == U' ' && !kept.empty() && kept.back() == U' ') continue;
        kept.push_back(character);
    }
    return std::string(engine::Trim(engine::EncodeUtf8(kept)));
}

void NameDialog::Describe(engine::Type<NameDialog>& type) {
    type.Field("nickname", &NameDialog::nickname)
        .Field("applyBtn", &NameDialog::applyBtn)
        .Message("onApply", &NameDialog::onApply);
}

void NameDialog::Enable() {
    if (applyBtn) applyBtn->SetIsEnabled(false);
    if (nickname) engine::UiEvents::Select(nickname->object());
}

void NameDialog::Update() {
    if (applyBtn && nickname) applyBtn->SetIsEnabled(!Blank(nickname->value()));
}

void NameDialog::ShowCurrentName() {
    if (nickname && Velk::GPS) nickname->SetValue(Velk::GPS->playerName);
}

void NameDialog::onApply() {
    if (!nickname || Blank(nickname->value())) return ShowCurrentName();
    std::string name = CleanNickname(nickname->value());
    // Text that is more than blanks can still clean to nothing, such as a lone line feed between
    // brackets.
    if (name.empty()) {
        Lox2UI::MessageBox(Localize::T("ui_errorbadname"), {});
        return ShowCurrentName();
    }
    // Characters are counted, not bytes, so a name of three letters passes even where a letter
    // takes several bytes.
    if (engine::CharacterCount(name) < kShortestName) {
        ShowCurrentName();
        Lox2UI::MessageBox(Localize::T("ui_shortname"), {});
        return;
    }
    if (!Velk::GPS) return;
    Velk::GPS->SaveNewName(Velk::GPS->playerId, name, ServerCallback(this, &NameDialog::OnAnswer));
}

void NameDialog::OnAnswer(const std::string& answer) {
    ShowCurrentName();
    std::vector<std::string> fields = engine::Split(answer, ';');
    // The whole answer is compared first, because "-99" also differs from "1" and would otherwise
    // be reported as taken.
    if (answer == kForbidden) {
        Lox2UI::MessageBox(Localize::T("nick_bad"), {});
    } else if (fields[0] != "1") {
        Lox2UI::MessageBox(Localize::T("nick_taken"), {});
    } else if (fields.size() > 1 && !fields[1].empty()) {
        // An answer like "1;Ann" closes the dialog and passes the stored name to the network; a
        // bare "1" does neither.
        object()->SetActive(false);
        if (Velk::GPS) OrdaneNetwork::SetPlayerName(Velk::GPS->playerName);
    }
}

}  // namespace velk
