/*
 * Shows the login bonus track and collects the day's bonus with one backend request. The profile's
 * bonusDay drives both classes: 0 or more lets the dialog open and shows the bank's button, a
 * negative value means that nothing waits. Open hands that day to Show, onTakeClick sends it, and
 * the answer goes to ApplyTake, which writes the new balances, clears the day and sends
 * EventUpdatePlayerMoney, on which BonusDayButton reads the day again.
 */
#include "game/economy/bonus_day_dialog.h"

#include "engine/assets/content.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "game/backend/game_params_script.h"
#include "game/backend/server_script.h"
#include "game/core/velk.h"
#include "game/ui/framework/dialogs.h"
#include "services/wire/signature.h"

namespace velk {
namespace {

// Five markers leave four gaps, so day 0 shows an empty track, day 2 half of it and day 4 a full
// one: 4 * 0.25 = 1. It has to change together with kDays.
constexpr float kProgressPerDay = 0.25f;
constexpr float kTodayScale = 1.1f;
constexpr std::size_t kTakeFields = 7;

// A missing widget or an unknown colour name leaves everything as it was.
void Tint(engine::Widget* widget, std::string_view color) {
    if (!widget) return;
    if (std::optional<engine::Color> named = engine::FindNamedColor(color)) widget->color = *named;
}

}  // namespace

void BonusDayDialog::Describe(engine::Type<BonusDayDialog>& type) {
    type.Field("days", &BonusDayDialog::days)
        .Field("bonusbox", &BonusDayDialog::bonusbox)
        .Field("coins", &BonusDayDialog::coins)
        .Field("progress", &BonusDayDialog::progress)
        .Field("take", &BonusDayDialog::take)
        .Message("onTakeClick", &BonusDayDialog::onTakeClick);
}

void BonusDayDialog::Open() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || profile->bonusDay < 0) return;
    if (engine::Ref<BonusDayDialog> dialog = Lox2UI::FindAndOpenDialog<BonusDayDialog>(kName)) {
        dialog->Show(profile->bonusDay);
    }
}

void BonusDayDialog::Show(int bonusDay) {
    _bonusDay = bonusDay;
    // A take is allowed once per showing: onTakeClick sets the flag, and only this line clears it.
    _asked = false;
    if (progress) progress->fillAmount = static_cast<float>(bonusDay) * kProgressPerDay;
    object()->SetActive(true);
    const GameParamsScript* profile = Velk::GPS.get();
    for (int i = 0; i < kDays; ++i) {
        bool today = i == bonusDay;
        Tint(days[i].get(), today ? "accent" : "raised");
        if (bonusbox[i]) {
            bonusbox[i]->object()->SetLocalScale(engine::Vec3(today ? kTodayScale : 1.f));
        }
        // A day pays silver, or gold where its silver is 0.
        int silver = profile && i < std::ssize(profile->bonusesPrice) ? profile->bonusesPrice[i][0] : 0;
        // A day past the end of the price table, or a missing profile, counts as 0 silver and 0
        // gold, so the box shows 0 in gold. A row of {300, 0} shows 300 silver, a row of {0, 5}
        // shows 5 gold.
        int gold = profile && i < std::ssize(profile->bonusesPrice) ? profile->bonusesPrice[i][1] : 0;
        bool inGold = silver == 0;
        if (bonusbox[i]) {
            // Passed as true for both currencies; the icon in coins tells silver from gold.
            bonusbox[i]->SetIsGold(true);
            bonusbox[i]->SetValue(inGold ? gold : silver);
        }
        if (coins[i]) {
            coins[i]->SetText(inGold ? "diamond" : "paid");
            Tint(coins[i].get(), inGold ? "accent" : "quiet");
        }
    }
    if (take) take->SetActive(true);
}

void BonusDayDialog::onTakeClick() {
    GameParamsScript* profile = Velk::GPS.get();
    if (!profile || _asked) return;
    _asked = true;
    // The callback runs later and uses this reference, not the dialog's members, to hide the
    // object. The dialog closes after a refusal too.
    engine::Ref<engine::Object> self = object();
    profile->Request(ServerRequestCode::DailyBonus, {{"day", std::to_string(_bonusDay)}},
                     ServerCallback(this,
                                    [self](const std::string& answer) {
                                        if (!ApplyTake(answer)) GameParamsScript::SayRewardRefused();
                                        if (self) self->SetActive(false);
                                    }),
                     false);
}

bool BonusDayDialog::ApplyTake(const std::string& answer) {
    GameParamsScript* profile = Velk::GPS.get();
    std::vector<std::string> fields = engine::Split(answer, '^');
    if (answer == "1") {
        engine::Log("The daily bonus is taken already or not yet due");
        return false;
    }
    // Tested before any field is read, so that indexes 2 and 3 exist. In "0^1003^500^20^..." they
    // give 500 silver and 20 gold.
    bool whole = fields.size() == kTakeFields && fields[0] == "0";
    std::optional<int> silver = whole ? engine::ParseInt(fields[2]) : std::nullopt;
    std::optional<int> gold = whole ? engine::ParseInt(fields[3]) : std::nullopt;
    // The checks all come before the first write, so a rejected answer leaves the profile as it
    // was. The test of Velk::SS must stay ahead of the signature check, which dereferences it.
    if (!profile || !Velk::SS || !silver || !gold ||
        !services::wire::HasValidAnswerSignature(answer, profile->playerId, Velk::SS->signingKey())) {
        engine::LogError("The daily bonus was not paid: \"{}\"", answer);
        return false;
    }
    profile->playerMoney = *silver;
    profile->playerMoney3 = static_cast<float>(*gold);
    // Cleared before the message goes out, because BonusDayButton::Invalidate reads it to decide
    // whether to show the button.
    profile->bonusDay = -1;
    Velk::SendMonoMessage("EventUpdatePlayerMoney");
    return true;
}

void BonusDayButton::Describe(engine::Type<BonusDayButton>& type) {
    type.Field("button", &BonusDayButton::button)
        .Message("EventUpdatePlayerMoney", &BonusDayButton::EventUpdatePlayerMoney)
        .Message("onClick", &BonusDayButton::onClick);
}

void BonusDayButton::Invalidate() {
    if (button) button->SetActive(Velk::GPS && Velk::GPS->bonusDay >= 0);
}

}  // namespace velk
