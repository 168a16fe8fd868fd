/*
 * Works out from the server script's time whether the clan war window is open, and shows the state
 * and a countdown in two components that refresh themselves each second while their routine runs.
 * Both take the state from the same clock function, so they agree with each other. The own clan
 * page's controls also start a war: the squad is checked first, then matchmaking is asked for a
 * room, and its answer is passed to the squad panel.
 */
#include "game/social/clanwar/clan_war_clock.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/label.h"
#include "game/backend/game_params_script.h"
#include "game/backend/player_statistics.h"
#include "game/backend/server_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/social/clans.h"
#include "game/social/squad/squad_panel.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"
#include "services/wire/clan_war.h"

namespace velk {
namespace {

constexpr int kClanWar = 9;
constexpr float kTick = 1;  // seconds between two looks at the clock

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// Returns whether the window is open and puts the seconds until that changes into `diff`: until
// the closing when open, until the opening when closed. Without loaded parameters the default
// ClanWarConfig applies, and without a server script the time is 0, so a result comes out either
// way.
bool ClanWarClock::isClanWar(int& diff) {
    const ClanWarConfig config = Velk::GPS && Velk::GPS->clanWarConfig ? *Velk::GPS->clanWarConfig : ClanWarConfig{};
    std::int64_t now = Velk::SS ? Velk::SS->UnixTime() : 0;
    services::wire::ClanWarWindow window =
        services::wire::ClanWarWindowAt(now, config.LoopMinutes, config.BattleMinutes);
    diff = static_cast<int>(window.secondsToChange);
    return window.open;
}

// 3725 seconds give "1:02:05". Hours are not wrapped into days, so 90000 gives "25:00:00", and a
// negative value shows as "0:00:00".
std::string ClanWarClock::Countdown(int seconds) {
    seconds = std::max(seconds, 0);
    return fmt::format("{0}:{1:02}:{2:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// Gives the first reason against a start, or nothing when the squad may go. The texts are for the
// log; the player gets one common message. More members than `kSquadOfWar` also pass, as only a
// smaller number is refused.
std::optional<std::string_view> ClanWarStartRefusal(bool inSquad, bool squadMaster,
                                                    const std::vector<UserStatistic>& members, int ownClan) {
    if (!inSquad) return "No squad";
    if (!squadMaster) return "Not master";
    if (members.size() < static_cast<std::size_t>(ClanWarControls::kSquadOfWar)) return "Not 3 players";
    for (const UserStatistic& member : members) {
        // The test for 0 matters: without it a clanless player would match a member whose clan
        // record has the id 0.
        if (ownClan == 0 || !member.clan || member.clan->id != ownClan) return "Bad clan";
    }
    return std::nullopt;
}

// The own clan page's controls.

void ClanWarControls::Describe(engine::Type<ClanWarControls>& type) {
    type.Field("clanWarOn", &ClanWarControls::clanWarOn)
        .Field("clanWarOff", &ClanWarControls::clanWarOff)
        .Field("timerClanWarOn", &ClanWarControls::timerClanWarOn)
        .Field("timerClanWarOff", &ClanWarControls::timerClanWarOff)
        .Field("timerClanWarFilter", &ClanWarControls::timerClanWarFilter)
        .Field("clanWarBtn", &ClanWarControls::clanWarBtn)
        .Field("blockClanWarLabel", &ClanWarControls::blockClanWarLabel)
        .Message("onOpenWar", &ClanWarControls::onOpenWar)
        .Message("onRules", &ClanWarControls::onRules);
}

// The routine ticks before its first wait, so the labels are right at once and not a second later.
void ClanWarControls::Enable() { _ticking = StartRoutine(Ticking()); }

engine::Routine ClanWarControls::Ticking() {
    while (true) {
        ClanWarTick();
        co_await engine::Seconds(kTick);
    }
}

// Both timers get the same text, though only one of the two blocks is visible, so the right time
// is already there when the window opens or closes.
void ClanWarControls::ClanWarTick() {
    int diff = 0;
    bool open = ClanWarClock::isClanWar(diff);
    std::string text = ClanWarClock::Countdown(diff);
    SetText(timerClanWarOn, text);
    SetText(timerClanWarOff, text);
    Show(clanWarOn, open);
    Show(clanWarOff, !open);
    // The filter label mirrors the visible timer's text and colour, so this has to come after the
    // timers are set.
    if (const engine::Ref<engine::Label>& shown = open ? timerClanWarOn : timerClanWarOff;
        timerClanWarFilter && shown) {
        timerClanWarFilter->SetText(shown->text());
        timerClanWarFilter->color = shown->color;
    }
    // The conditional yields a temporary pointer, which the const reference keeps alive to the end
    // of the method.
    const std::shared_ptr<data::ClanInfo>& clan = Velk::GPS ? Velk::GPS->clan() : nullptr;
    // A player without a clan counts as `def`, which hides the war button and shows the blocking
    // label; a higher role does the reverse.
    data::ClanRole role = clan ? clan->myRole() : data::ClanRole::def;
    Show(clanWarBtn, role > data::ClanRole::def);
    Show(blockClanWarLabel, role == data::ClanRole::def);
}

// The squad is checked here, before matchmaking is called. The exact reason goes to the log, while
// the message box shows the same text for each refusal.
void ClanWarControls::onOpenWar() {
    std::vector<UserStatistic> members = SquadPanel::SquadMembers();
    int ownClan = Velk::GPS ? Velk::GPS->clanId() : 0;
    if (std::optional<std::string_view> refusal =
            ClanWarStartRefusal(MainMenu::isSquad(), MainMenu::isSquadMaster(), members, ownClan)) {
        engine::Log("clan war: {}", *refusal);
        Lox2UI::MessageBox(Localize::T("uI_startclanerror"), {});
        return;
    }
    if (!OnlineManager::Instance) return;
    // The start does not look at the window: the backend registers a war only while it is open.
    OnlineManager::Instance->QuickPlaySquad(kClanWar, {this, &ClanWarControls::cbDone}, {},
                                            static_cast<int>(members.size()), -1);
}

void ClanWarControls::onRules() { Lox2UI::FindAndOpenDialog("dialog_clanwar"); }

// The answer goes on unread; without a squad panel it is dropped.
void ClanWarControls::cbDone(const std::string& ans) {
    // The squad's "play" takes every member into the room.
    if (engine::Ref<SquadPanel> squad = SquadPanel::Instance()) squad->OnMatchMakeEnded(ans);
}

// The countdown widget.

void ClanWarTimer::Describe(engine::Type<ClanWarTimer>& type) {
    type.Field("clanLabel", &ClanWarTimer::clanLabel)
        .Field("timerClanWarOn", &ClanWarTimer::timerClanWarOn)
        .Field("timerClanWarOff", &ClanWarTimer::timerClanWarOff);
}

void ClanWarTimer::Enable() { _ticking = StartRoutine(Ticking()); }

engine::Routine ClanWarTimer::Ticking() {
    while (true) {
        onOpen();
        co_await engine::Seconds(kTick);
    }
}

// Without a clan only `clanLabel` is visible and both timers are hidden; with one, exactly one
// timer shows, depending on the window.
void ClanWarTimer::onOpen() {
    bool inClan = Velk::GPS && Velk::GPS->clan();
    int diff = 0;
    bool open = ClanWarClock::isClanWar(diff);
    Show(clanLabel, !inClan);
    // Here the label's own object is switched, so the label needs its own null test before
    // object() is reached; Show would only test the object.
    if (timerClanWarOn) timerClanWarOn->object()->SetActive(inClan && open);
    if (timerClanWarOff) timerClanWarOff->object()->SetActive(inClan && !open);
    SetText(timerClanWarOn, ClanWarClock::Countdown(diff));
    SetText(timerClanWarOff, ClanWarClock::Countdown(diff));
}

// Adds no fields or messages of its own to those of the base component.
void ClanWarDialog::Describe(engine::Type<ClanWarDialog>& type) { type.Base<engine::Component>(); }

}  // namespace velk
