/*
 * Runs the home view of the main menu: the player's name, level and tasks, the turning character,
 * the squad controls and the buttons that lead to tabs and dialogs. Start does the work of one
 * scene load, such as the chat connection and the clan requests, then sets `started` and calls
 * Show; from then on each Enable calls Show again to refresh the view from the profile in
 * Velk::GPS. Squad messages switch the same widgets between playing alone and in a squad. The
 * level seen last lives outside the component, so it survives a scene change and a rise can be
 * noticed on return.
 */
#include "game/ui/menus/home_menu.h"

#include "game/inventory_ui/menu_weapon_stand.h"

#include "engine/host/preferences.h"
#include "engine/scene/frame.h"
#include "engine/scene/time.h"
#include "engine/widgets/button.h"
#include "engine/widgets/sprite.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/core/level_curve.h"
#include "game/core/objects_holder_script.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/economy/battle_pass.h"
#include "game/economy/open_boxes_dialog.h"
#include "game/inventory_ui/character/char_menus.h"
#include "game/net/chat/chat_manager.h"
#include "game/net/matchmaking/online_manager.h"
#include "game/net/ordane_network.h"
#include "game/progression/new_level_dialog.h"
#include "game/progression/task_box.h"
#include "game/progression/task_counters.h"
#include "game/progression/tasks_menu.h"
#include "game/social/clans.h"
#include "game/social/top/news_dialog.h"

#include "game/core/text/localize.h"
#include "game/social/squad/squad_panel.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/hot_marker.h"
#include "game/ui/framework/ui_tooltip.h"
#include "game/ui/menus/main_menu.h"

namespace velk {
namespace {

// The level index that the home tab showed last in this run; -1 before its first showing.
int levelSeen = -1;
// Back to -1 at the Reset phase, so the next showing only records a level and does not compare it
// with one from before the reset.
void ForgetLevelSeen() { levelSeen = -1; }
engine::FrameHook forgetLevelSeen(engine::FramePhase::Reset, &ForgetLevelSeen);

engine::Ref<HomeMenu> home;

constexpr std::string_view kVersionPrefix = "1.01.";

}  // namespace

void Rank::Describe(engine::Type<Rank>& type) {
    type.Field("label", &Rank::label)
        .Field("progressLabel", &Rank::progressLabel)
        .Field("progress", &Rank::progress)
        .Field("tx", &Rank::tx);
}

std::string Rank::TooltipText(std::string_view level, int levelIndex, int exp) {
    // The difference between the experience the level takes and the part already earned: with 600
    // and 150 the text names 450. ShowRanking draws its bar from the same two numbers.
    int needed = LevelCurve::GetExpToLevelUp(levelIndex, exp) - LevelCurve::GetExpFromLevelUp(levelIndex, exp);
    return fmt::format("{}\n  ({} {})", level, needed, Localize::T("xp_next"));
}

void Rank::OnTooltip(bool show) {
    // Leaving the widget and having no profile both hide the tooltip.
    if (!show || !Velk::GPS) return UITooltip::ShowText(std::nullopt);
    UITooltip::ShowText(
        TooltipText(label ? label->text() : std::string(), Velk::GPS->playerLevelIndex, Velk::GPS->playerExp));
}

void Rank::OnClick() {
    engine::Ref<engine::Object> parent = object()->parent();
    // The rank takes the click itself, so it hands it on to the nearest button above. The search
    // starts at the parent and does not consider a button on the rank's own object.
    engine::Ref<engine::Button> around =
        parent ? parent->GetInParents<engine::Button>() : engine::Ref<engine::Button>();
    if (around) around->OnClick();
}

void CharacterDragArea::Describe(engine::Type<CharacterDragArea>& type) { type.Base<engine::Component>(); }

void CharacterDragArea::OnDrag(engine::Vec2 delta) {
    if (home) home->TurnCharacter(delta.x);
}

void CharacterDragArea::OnClick() {
    // A tap on the character opens its skins.
    engine::Ref<CustomCharMenu> skins = Lox2Menu::OpenTab<CustomCharMenu>("customizechar_menu", true);
    // A negative character number is sent as 0.
    if (skins && Velk::GPS) skins->SendSelectItemId(std::max(Velk::GPS->playerChar(), 0));
}

void GameModeButton::Describe(engine::Type<GameModeButton>& type) {
    type.Field("gameModeTexture", &GameModeButton::gameModeTexture)
        .Field("gameModeLabel", &GameModeButton::gameModeLabel)
        .Field("background", &GameModeButton::background);
}

void HomeMenu::Describe(engine::Type<HomeMenu>& type) {
    type.Field("camera", &HomeMenu::camera)
        .Field("nickname", &HomeMenu::nickname)
        .Field("titul", &HomeMenu::titul)
        .Field("avatar", &HomeMenu::avatar)
        .Message("onAssetsLoaded", &HomeMenu::onAssetsLoaded)
        .Field("rank", &HomeMenu::rank)
        .Field("version", &HomeMenu::version)
        .Field("rightMenuButtons", &HomeMenu::rightMenuButtons)
        .Field("taskItems", &HomeMenu::taskItems)
        .Field("_battlepassButton", &HomeMenu::_battlepassButton)
        .Field("DragObj", &HomeMenu::DragObj)
        .Field("roomCharacter", &HomeMenu::roomCharacter)
        .Field("newCharRotation", &HomeMenu::newCharRotation)
        .Field("Cam", &HomeMenu::Cam)
        .Field("_squadCamPosition", &HomeMenu::_squadCamPosition)
        .Field("createSquadBtns", &HomeMenu::createSquadBtns)
        .Field("playBtn", &HomeMenu::playBtn)
        .Field("readyBtn", &HomeMenu::readyBtn)
        .Field("middleScreenBtns", &HomeMenu::middleScreenBtns)
        .Field("gameModeButtonSquad", &HomeMenu::gameModeButtonSquad)
        .Field("squadPanel", &HomeMenu::squadPanel)
        .Message("onReadyClick", &HomeMenu::onReadyClick)
        .Message("OnInviteClick", &HomeMenu::OnInviteClick)
        .Message("OnSquadCodeClick", &HomeMenu::OnSquadCodeClick)
        .Message("onPlayClick", &HomeMenu::onPlayClick)
        .Message("onOptionsClick", &HomeMenu::onOptionsClick)
        .Message("onShopClick", &HomeMenu::onShopClick)
        .Message("OpenArsenalMenu", &HomeMenu::OpenArsenalMenu)
        .Message("onTasksClick", &HomeMenu::onTasksClick)
        .Message("onBattlePassClick", &HomeMenu::onBattlePassClick)
        .Message("onFreeBoxClick", &HomeMenu::onFreeBoxClick)
        .Message("onNewsClick", &HomeMenu::onNewsClick)
        .Message("OnCustomizeLoadoutClick", &HomeMenu::OnCustomizeLoadoutClick)
        .Message("onGameModeClick", &HomeMenu::onGameModeClick)
        .Message("onNameClick", &HomeMenu::onNameClick)
        .Message("InvalidateTasks", &HomeMenu::InvalidateTasks)
        .Message("UpgradeTasks", &HomeMenu::UpgradeTasks)
        .Message("UpdateName", &HomeMenu::UpdateName)
        .Message("PlayerJoinSquad", &HomeMenu::PlayerJoinSquad)
        .Message("PlayerLeaveSquad", &HomeMenu::PlayerLeaveSquad)
        .Message("MasterSquad", &HomeMenu::MasterSquad);
}

engine::Ref<HomeMenu> HomeMenu::Instance() { return home; }

void HomeMenu::onPlayClick() { Lox2Menu::OpenTab("PLAY_MENU_QD", true); }

void HomeMenu::onOptionsClick() { Lox2Menu::OpenTab("OPTIONS_QD", true); }

void HomeMenu::onShopClick() { MainMenu::ShowGold(); }

void HomeMenu::OpenArsenalMenu() { Lox2Menu::OpenTab("ARSENAL_QD", true); }

void HomeMenu::onTasksClick() { Lox2Menu::OpenTab("Tasks_menuQD", true); }

void HomeMenu::onBattlePassClick() { Lox2Menu::OpenTab("Battlepass_menu", true); }

void HomeMenu::onFreeBoxClick() {
    engine::Ref<OpenBoxesDialog> dialog = Lox2UI::FindAndOpenDialog<OpenBoxesDialog>(OpenBoxesDialog::kName);
    if (!dialog) return;
    // The dialog object is reused, so gifts left from an earlier opening are dropped before Open
    // runs. The look-up above has already switched the dialog on.
    dialog->_gifts.clear();
    dialog->Open();
}

void HomeMenu::onNewsClick() { Lox2Menu::OpenTab("NEWS_QD", true); }

void HomeMenu::OnCustomizeLoadoutClick() { Lox2Menu::OpenTab("inventory_menu", true); }

void HomeMenu::onGameModeClick() { Lox2Menu::OpenTab("PLAY_MENU_QD", true); }

void HomeMenu::onNameClick() { Lox2Menu::OpenTab("MY_INFORMATION_QD", true); }

void HomeMenu::TurnCharacter(float horizontalDelta) {
    // A drag is a distance, so it turns by its length alone: scaled by the frame's time as well, a long drag turned
    // the character by a few degrees, and by more on a slower machine.
    newCharRotation += kDragTurn * horizontalDelta;
}

void HomeMenu::UpdateName() {
    if (nickname && Velk::GPS) nickname->SetText(Velk::GPS->playerName);
}

void HomeMenu::onReadyClick() {
    if (!squadPanel) return;
    // The check applies only to becoming ready. A player who is ready can always take it back,
    // even when CheckCanReady would now refuse.
    if (!squadPanel->ready() && !squadPanel->CheckCanReady()) return;
    squadPanel->SetReady(!squadPanel->ready());
    DisplayReadyState();
}

void HomeMenu::DisplayReadyState() {
    if (!readyBtn) return;
    bool isReady = squadPanel && squadPanel->ready();
    // The button's first two children are its two looks, not ready and then ready, so their order
    // in the scene matters.
    if (engine::Ref<engine::Object> off = readyBtn->child(0)) off->SetActive(!isReady);
    if (engine::Ref<engine::Object> on = readyBtn->child(1)) on->SetActive(isReady);
}

void HomeMenu::OnInviteClick() { Lox2UI::FindAndOpenDialog("dialog_squadQD"); }

void HomeMenu::OnSquadCodeClick() { Lox2UI::FindAndOpenDialog("dialog_squad_idQD"); }

void HomeMenu::PlayerJoinSquad() {
    // Show calls this on each showing while in a squad, so an open panel means that the switch has
    // been made. Returning here keeps the panel from being joined twice and leaves the camera
    // where Show has put it.
    if (!squadPanel || squadPanel->object()->activeSelf()) return;
    squadPanel->object()->SetActive(true);
    if (createSquadBtns) createSquadBtns->SetActive(false);
    squadPanel->OnLocalPlayerJoinSquad();
    if (playBtn) playBtn->SetActive(false);
    if (readyBtn) readyBtn->SetActive(true);
    DisplayReadyState();
    RefreshSquadModeButton();
    if (middleScreenBtns) middleScreenBtns->SetActive(false);
    if (Cam && _squadCamPosition) Cam->MoveTo(_squadCamPosition);
}

// Undoes PlayerJoinSquad step by step. It has no such early return, so it also restores the
// buttons and camera when the panel is missing or already closed.
void HomeMenu::PlayerLeaveSquad() {
    if (squadPanel) {
        squadPanel->object()->SetActive(false);
        squadPanel->OnLocalPlayerLeaveSquad();
    }
    if (rightMenuButtons) rightMenuButtons->Reposition();
    if (createSquadBtns) createSquadBtns->SetActive(true);
    if (playBtn) playBtn->SetActive(true);
    if (readyBtn) readyBtn->SetActive(false);
    RefreshSquadModeButton();
    if (middleScreenBtns) middleScreenBtns->SetActive(true);
    if (Cam) Cam->BackToDefault();
}

void HomeMenu::Wake() {
    home = this;
    if (Cam) Cam->BackToDefault();
}

void HomeMenu::Start() {
    // Without a profile `started` stays false, so later calls of Enable show nothing either.
    if (!Velk::GPS) return;
    // The main menu requires the menu bundles.
    OnlineManager::RefreshBanList();
    // The chat signs in here, making the realtime connection when there is none, so that a player who only sits in
    // the menu hears private messages and invitations; a practice battle's offline mode ends with it.
    if (ChatManager::chatMode == ChatManager::kRealtimeMode) {
        // Offline mode is left alone while a room exists, as that room still depends on it.
        if (OrdaneNetwork::offlineMode() && !OrdaneNetwork::room()) OrdaneNetwork::SetOfflineMode(false);
        ChatManager::ChatInstance().ConnectToService();
    }
    if (version) {
        version->SetText(fmt::format("{}{} O{}", kVersionPrefix, ObjectsHolderScript::kBuildNumber,
                                     OrdaneNetwork::clientSettings().OnlineVersion));
    }
    NewsDialog::Preload();
    ProbeClan();
    // Enable does nothing before this is set, so the first Show comes from here, after the profile
    // check above.
    started = true;
    Show();
    BattlePass(*Velk::GPS.get()).ToggleBattlepassMarker();
    HotMarker::ToggleMark("freeVideoPack", OpenBoxesDialog::WatchTimerExpired());
}

// Asks the server whether the clan has news. Velk::GPS must be set, which Start has checked; no
// clan, or one with id 0, sends nothing.
void HomeMenu::ProbeClan() {
    const std::shared_ptr<data::ClanInfo>& clan = Velk::GPS->clan();
    if (!clan || clan->id == 0) return;
    int seen = engine::Preferences::GetInt("cc_top", 0);
    services::wire::RequestFields fields{{"cid", std::to_string(clan->id)}, {"mid", std::to_string(seen)}};
    Velk::GPS->Request(ServerRequestCode::ClanChatProbe, fields, ServerCallback([](const std::string& answer) {
                           int newest = data::TryConvert::ToInt32(answer, 0);
                           // The stored number is read again because it may have risen while the
                           // request was under way. With 40 stored, an answer of 57 lights the
                           // marker and 40 does not; an answer that is no number counts as 0.
                           // Nothing here stores the new number, so the marker can light again on
                           // the next probe.
                           if (newest > engine::Preferences::GetInt("cc_top", 0)) {
                               HotMarker::ToggleMark("clan_menu/chat", true);
                           }
                       }),
                       false);
    // Early in the run the task progress is not requested at all; this is no delay, and the next
    // chance is another Start.
    if (engine::Time::unscaledNow() <= kClanTaskProbeAfter) return;
    Velk::GPS->RequestJSON(ServerRequestCode::ClanTaskProbe, fields, JSONServerCallback(&ApplyClanTaskProgress), false);
}

void HomeMenu::ApplyClanTaskProgress(const engine::Value& answer) {
    if (!answer.isArray()) return;
    for (const engine::Value& entry : answer.AsArray()) {
        if (!entry.isTable()) continue;
        // An id that this client does not know is skipped: the look-up that falls back to the first task would
        // give that task someone else's progress.
        auto task = data::TaskBox::GetTaskById(data::TryConvert::ToInt32(entry["task"]));
        if (!task) continue;
        // The assignment below needs a first element. It replaces that one value and leaves
        // further ones as they are.
        if (task->progress.empty()) task->progress.emplace_back();
        task->progress[0] = engine::Value(data::TryConvert::ToInt32(entry["progress"]));
    }
}

void HomeMenu::InvalidateTasks() {
    for (const std::shared_ptr<data::TaskDesc>& task : data::TaskBox::selectTasks()) {
        // The first finished task that is not a clan task decides the markers, and the loop ends
        // there. With _hotMarked set every task is skipped, so repeated showings do not light
        // markers again.
        if (!task || task->grp_id == data::TaskDesc::CLAN_TASK || _hotMarked || !task->isFinished()) continue;
        if (task->grp_id == data::TaskDesc::CONTRACTS) HotMarker::ToggleMark("contract", true);
        HotMarker::ToggleMark("tasks_menu", true);
        HotMarker::ToggleMark("daily", true);
        break;
    }
    // Set even when no finished task was found: a task that finishes later lights its markers only
    // after UpgradeTasks has cleared this.
    _hotMarked = true;
    if (rightMenuButtons) rightMenuButtons->Reposition();
    // ShowTaskItems reads this list, so it has to be renewed first.
    if (Velk::OH) Velk::OH->tasks = data::TaskBox::selectTasks();
    TaskBase::Validate();
    ShowTaskItems();
}

void HomeMenu::ShowTaskItems() {
    std::shared_ptr<data::TaskDesc> story, daily;
    std::vector<std::shared_ptr<data::TaskDesc>> active;
    if (Velk::OH) active = Velk::OH->tasks;
    for (const std::shared_ptr<data::TaskDesc>& task : active) {
        if (!task) continue;
        // The first match in list order wins for each slot. The two tests are independent, so one
        // task that meets both fills both slots.
        if (task->daily && !daily) daily = task;
        bool chain = task->grp_id == data::TaskDesc::UNKNOWN_1 || task->grp_id == data::TaskDesc::UNKNOWN_2;
        if (chain && !story) story = task;
    }
    const std::shared_ptr<data::TaskDesc> shown[] = {story, daily};
    // Slot 0 is the story task and slot 1 the daily one; further items are not touched. An empty
    // slot loses its old task and is hidden, so it cannot show a stale one.
    for (std::size_t i = 0; i < taskItems.size() && i < std::size(shown); ++i) {
        if (!taskItems[i]) continue;
        taskItems[i]->desc = shown[i];
        taskItems[i]->object()->SetActive(shown[i] != nullptr);
        taskItems[i]->Invalidate();
    }
}

void HomeMenu::UpgradeTasks() {
    // Lets the markers light once more for the tasks as they stand now.
    _hotMarked = false;
    InvalidateTasks();
}

void HomeMenu::Enable() {
    if (started) Show();
}

void HomeMenu::Disable() {
    if (!squadPanel) return;
    // Readiness does not outlast the home view: switching it off withdraws it, and the button
    // follows while in a squad.
    squadPanel->SetReady(false);
    if (MainMenu::isSquad()) DisplayReadyState();
}

void HomeMenu::Show() {
    if (Cam) Cam->BackToLastPos();
    if (engine::Ref<MainMenu> root = MainMenu::meinMenu(); root && camera) root->SetRoomCamera(camera);
    if (_battlepassButton && Velk::GPS) _battlepassButton->SetActive(BattlePass(*Velk::GPS.get()).IsBattlepassActive());
    InvalidateTasks();
    MainMenu::ApplyDressFromProfile();
    if (engine::Ref<MenuWeaponStand> stand = MenuWeaponStand::Instance()) stand->LocalUpdateWeapons();
    ShowRanking();
    // Both calls read the profile without a check of their own.
    if (Velk::GPS) {
        MarkRatingReward();
        ShowLevelUp();
    }
    if (MainMenu::isSquad()) PlayerJoinSquad();
}

void HomeMenu::ShowLevelUp() {
    int level = Velk::GPS->playerLevelIndex;
    bool rose = levelSeen >= 0 && level > levelSeen;
    // Recorded before the dialog is looked up, so a rise is announced at most once, even when the
    // dialog is missing. From 7 to 9 gives one dialog with 9; the first showing, at -1, and a fall
    // only record the level.
    levelSeen = level;
    if (!rose) return;
    // Found without being switched on, unlike with FindAndOpenDialog: its level and handler must
    // be set first, and it may have to wait its turn.
    engine::Ref<engine::Object> found = Lox2UI::FindObjectNamed("dialog_levelup");
    engine::Ref<NewLevelDialog> dialog = found ? found->Get<NewLevelDialog>() : engine::Ref<NewLevelDialog>();
    if (!dialog) return;
    dialog->newlevel = level;
    // The same dialog serves each level, so without this the handlers would pile up.
    dialog->onContinue.Clear();
    dialog->onContinue.Add(dialog.get(), [found] {
        if (found) found->SetActive(false);
    });
    // It comes with the battle's other news on the home tab: after them, not over them.
    if (engine::Ref<ModalChild> modal = found->Get<ModalChild>()) return ModalPanel::OpenInTurn(*modal);
    found->SetActive(true);
}

// ShowRanking leaves out the rank picture while Velk::ASS2 is unset, so it runs again at this
// message.
void HomeMenu::onAssetsLoaded() { ShowRanking(); }

void HomeMenu::ShowRanking() {
    if (!Velk::GPS) return;
    const GameParamsScript& profile = *Velk::GPS.get();
    if (nickname) nickname->SetText(profile.playerName);
    if (titul) titul->SetText(profile.GetTitul(profile.curTitul, profile.playerLevel()));
    // Sprites are named by the avatar's number, as "12" for 12. A number that the atlas lacks
    // keeps the picture shown before.
    if (avatar && avatar->atlas && avatar->atlas->Find(std::to_string(profile.curAvatar))) {
        avatar->sprite = std::to_string(profile.curAvatar);
        avatar->SetEnabled(true);
    }
    if (!rank) return;
    if (rank->tx && Velk::ASS2) {
        rank->tx->texture = Velk::RM.ligaTexForRating(-1);
        rank->tx->object()->SetActive(rank->tx->texture != nullptr);
    }
    if (rank->label) rank->label->SetText(std::to_string(profile.playerLevel()));
    int from = LevelCurve::GetExpFromLevelUp(profile.playerLevelIndex, profile.playerExp);
    int to = LevelCurve::GetExpToLevelUp(profile.playerLevelIndex, profile.playerExp);
    if (rank->progressLabel) rank->progressLabel->SetText(fmt::format("{}/{}", from, to));
    // 150 of 600 fills a quarter. The casts keep the division from being a whole-number one, and a
    // level that takes no experience leaves the bar empty.
    if (rank->progress) rank->progress->fillAmount = to > 0 ? static_cast<float>(from) / static_cast<float>(to) : 0;
}

void HomeMenu::MarkRatingReward() {
    const GameParamsScript& profile = *Velk::GPS.get();
    // The ranks are compared, not the ratings, so a difference within one rank lights nothing. The
    // marker is only ever lit here, not cleared.
    if (profile.rankIntForRatingHOF(profile.ratingBonusAvail()) > profile.rankIntForRatingHOF(profile.ratingBonus)) {
        HotMarker::ToggleMark("career_menu", true);
    }
}

void HomeMenu::RefreshSquadModeButton() {
    if (!gameModeButtonSquad) return;
    engine::Ref<engine::Object> holder = gameModeButtonSquad->object();
    // Outside a squad the button is hidden. Inside one each member sees it, but only the master
    // can press it and sees its background.
    holder->SetActive(MainMenu::isSquad());
    bool master = MainMenu::isSquadMaster();
    if (engine::Ref<engine::Button> button = holder->Get<engine::Button>()) button->SetIsEnabled(master);
    if (gameModeButtonSquad->background) gameModeButtonSquad->background->SetActive(master);
}

void HomeMenu::Update() {
    if (!roomCharacter) return;
    engine::Quat target = engine::Euler({0, newCharRotation, 0});
    // Each frame covers a share of the angle that is left, so the turn slows as it nears the
    // target. The cap matters after a long frame: with a factor of 5, 0.02 seconds gives a tenth,
    // while 0.5 seconds would give 2.5 and overshoot.
    float share = std::min(1.0f, kTurnFollow * engine::Time::delta());
    roomCharacter->SetLocalRotation(engine::Slerp(roomCharacter->localRotation(), target, share));
}

}  // namespace velk
