/*
 * Shows a player's statistics, look and level, and for the own profile also edits nickname, avatar
 * and title. Load asks for the record of `_serverId`, and _ansStat2 stores it in `_data`, fills
 * the labels and calls BeforeShow, where the screen for other players sets up its buttons. Chosen
 * avatar and title wait in `_newAvatar` and `_newTitul` until Disable saves them, while a changed
 * nickname is sent by Update once the field loses focus. Two smaller components at the end show
 * the own player's details from data already at hand.
 */
#include "game/social/profile/profile_menu.h"

#include <algorithm>

#include "engine/assets/content.h"
#include "engine/base/clock.h"
#include "engine/base/text.h"
#include "engine/host/clipboard.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/text_input.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/backend/server_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/level_curve.h"
#include "game/core/objects_holder_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/inventory_ui/menu_weapon_stand.h"
#include "game/net/chat/chat_manager.h"
#include "game/net/ordane_network.h"
#include "game/platform/i_platform.h"
#include "game/social/clans.h"
#include "game/social/clans/clan_menu.h"
#include "game/social/friends/friends_menu.h"
#include "game/social/name_dialog.h"
#include "game/social/presence.h"
#include "game/social/squad/invite_online_dialog.h"
#include "game/ui/framework/head_panel.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/main_menu.h"

namespace velk {
namespace {

constexpr std::string_view kForbiddenName = "-99";
// Answers of a friend request: what the other player is to the player afterwards.
constexpr std::string_view kFriendAnswer = "1";
constexpr std::string_view kAskedAnswer = "3";
constexpr float kKillRatioSlope = 0.125f;  // of the bar per kill a death above one kill a death

std::string WithValue(std::string_view key, std::string_view value) {
    return fmt::format("{} {}", Localize::T(key), value);
}

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

void ShowAvatar(const engine::Ref<engine::Sprite>& sprite, const std::string& name) {
    // A name that the atlas lacks leaves the previous picture in place.
    if (sprite && sprite->atlas && sprite->atlas->Find(name)) sprite->sprite = name;
}

// The server script's id goes before the stored one; with neither script there the id is 0.
int OwnId() { return Velk::SS ? Velk::SS->serverId() : (Velk::GPS ? Velk::GPS->playerId : 0); }

}  // namespace

ProfileFigures FigureProfile(const UserStatistic& record) {
    ProfileFigures figures;
    float kills = static_cast<float>(record.playerFrags);
    float deaths = static_cast<float>(record.playerDead);
    // Without deaths there is nothing to divide by, so the text reads 1.00 whatever the kills; the
    // bar is decided separately below.
    float ratio = record.playerDead > 0 ? kills / deaths : 1.0f;
    figures.killRatio = fmt::format("{:.2f}", ratio);
    if (record.playerDead > 0) {
        // Below one kill a death the bar fills up to half: 0.5 gives 0.25. Above, it grows more
        // slowly: 2 gives 0.75, and from 4 on it is full.
        figures.killRatioFill = ratio < 1 ? ratio * 0.5f : std::min(1.0f, ratio * kKillRatioSlope + 0.5f);
    } else {
        // Without deaths the bar is full as soon as there is one kill, and empty without any.
        figures.killRatioFill = record.playerFrags > 0 ? 1.0f : 0.0f;
    }
    // Whatever was not won counts as lost: 10 battles with 4 wins give 6 losses.
    figures.losses = record.battles - record.wins;
    // Without battles the bar is emptied, so that it does not keep the fill of the player shown before.
    float share = record.battles > 0 ? static_cast<float>(record.wins) / static_cast<float>(record.battles) : 0.0f;
    figures.winFill = share;
    figures.winShare = fmt::format("{:.0f}%", share * 100);
    return figures;
}

// Takes apart "avatar;title": "12;3" gives the avatar name "12" and title 3, while "12" alone
// gives the default title. The avatar stays text because the atlas is searched by name.
std::pair<std::string, int> SplitLook(std::string_view look, int defaultTitle) {
    std::vector<std::string> parts = engine::Split(look, ';');
    if (parts.size() < 2) return {parts.empty() ? std::string() : parts[0], defaultTitle};
    return {parts[0], data::TryConvert::ToInt32(parts[1], 0)};
}

void ProfileMenu::Describe(engine::Type<ProfileMenu>& type) {
    type.Field("rangIcon", &ProfileMenu::rangIcon)
        .Field("rangLabel", &ProfileMenu::rangLabel)
        .Field("ratingLabel", &ProfileMenu::ratingLabel)
        .Field("killsLabel", &ProfileMenu::killsLabel)
        .Field("deathsLabel", &ProfileMenu::deathsLabel)
        .Field("KDLabel", &ProfileMenu::KDLabel)
        .Field("kdSprite", &ProfileMenu::kdSprite)
        .Field("battlesLabel", &ProfileMenu::battlesLabel)
        .Field("winsLabel", &ProfileMenu::winsLabel)
        .Field("losesLabel", &ProfileMenu::losesLabel)
        .Field("persentWinsLabel", &ProfileMenu::persentWinsLabel)
        .Field("persentWinsSprite", &ProfileMenu::persentWinsSprite)
        .Field("clanLabel", &ProfileMenu::clanLabel)
        .Field("lvlLabel", &ProfileMenu::lvlLabel)
        .Field("playtimeLabel", &ProfileMenu::playtimeLabel)
        .Field("idLabel", &ProfileMenu::idLabel)
        .Field("nickname", &ProfileMenu::nickname)
        .Field("nickLabel", &ProfileMenu::nickLabel)
        .Field("levelProgressSprite", &ProfileMenu::levelProgressSprite)
        .Field("levelProgressLabel", &ProfileMenu::levelProgressLabel)
        .Field("avatarSprite", &ProfileMenu::avatarSprite)
        .Field("titulLabel", &ProfileMenu::titulLabel)
        .Field("loadingGO", &ProfileMenu::loadingGO)
        .Field("titulsObj", &ProfileMenu::titulsObj)
        .Message("OnTitulClick", &ProfileMenu::OnTitulClick)
        .Message("onAvatarClick", &ProfileMenu::onAvatarClick)
        .Message("onStatsClick", &ProfileMenu::onStatsClick)
        .Message("onCopyIDClick", &ProfileMenu::onCopyIDClick)
        .Message("onCareerClick", &ProfileMenu::onCareerClick);
}

// Only remembers and shows the choice; Disable compares it with the stored avatar and saves it.
void ProfileMenu::SetNewAvatar(int id) {
    _newAvatar = id;
    ShowAvatar(avatarSprite, std::to_string(id));
}

void ProfileMenu::SetNewTitul(int id) {
    _newTitul = id;
    // The title's text depends on the level as well as the id, so the own level is passed here,
    // while _ansStat2 passes that of the player shown.
    if (titulLabel && Velk::GPS) titulLabel->SetText(Velk::GPS->GetTitul(id, Velk::GPS->playerLevel()));
}

void ProfileMenu::Enable() {
    if (!Velk::GPS) return;
    // Only the own profile listens to its field. Disable removes the listener, so that repeated
    // openings do not pile them up.
    if (nickname && _IsLocalStatistic) {
        nickname->changed.Add(this, [this](const std::string& text) { OnNicknameChanged(text); });
    }
    // Coming back from a tab opened here, such as the avatars, the screen stays as it was.
    if (HeadPanel::currentHistoryPop() == object() && _data) {
        DressCharacter(*_data);
        // `_newAvatar` is shown rather than the stored avatar, so a choice that is not saved yet
        // stays visible.
        ShowAvatar(avatarSprite, std::to_string(_newAvatar));
        return;
    }
    // Both choices start from the stored values, so Disable finds no difference and saves nothing
    // if the player picks nothing.
    SetNewAvatar(Velk::GPS->curAvatar);
    SetNewTitul(Velk::GPS->curTitul);
    // For another player the id is not known yet; OpenOtherProfile brings it and starts the
    // loading.
    if (_IsLocalStatistic) {
        _serverId = OwnId();
        Load();
    }
}

// Uses `Velk::GPS` without a check, so callers make sure of it first. The loading sign stays on
// until _ansStat2 has shown a matching answer.
void ProfileMenu::Load() {
    if (loadingGO) loadingGO->SetActive(true);
    Velk::GPS->GetStatistics(_serverId, engine::Callback<void(const UserStatistic&)>(
                                            this, [this](const UserStatistic& data) { _ansStat2(data); }));
}

void ProfileMenu::OpenOtherProfile(int id) {
    _serverId = id;
    // Forgetting the old record keeps the buttons that read `_data` from acting on the player
    // shown before while the new answer is on its way.
    _data.reset();
    if (Velk::GPS) Load();
}

void ProfileMenu::_ansStat2(const UserStatistic& data) {
    // The answer is held against the id asked for last, so opening a second profile quickly cannot
    // fill the screen with the first player's figures.
    if (data.playerId != _serverId) {
        // A late answer for the player shown before.
        Lox2UI::MessageBox(Localize::T("ui_bad_id"), engine::Action(this, [] { Lox2Menu::CloseAndPopTab(); }));
        return;
    }
    // Stored before anything is drawn, because BeforeShow and the click handlers read `_data` and
    // not the argument.
    _data = data;
    ShowFigures(data);
    if (!data.playerName.empty()) {
        // The editable field takes the stored own name, which the nickname checks compare with;
        // the label takes the name from the answer.
        if (_IsLocalStatistic && nickname) nickname->SetValue(Velk::GPS->playerName);
        SetText(nickLabel, data.playerName);
    }
    // The shared weapon stand shows this player's weapons until Disable has it go back to the
    // local ones.
    if (data.weaponsSetup) {
        if (engine::Ref<MenuWeaponStand> stand = MenuWeaponStand::Instance()) {
            stand->UpdateStand(*data.weaponsSetup, data.playerLevel);
        }
    }
    std::string clan = data.clan ? data.clan->fullName() : Localize::T("ui_profilenotclan");
    SetText(clanLabel, WithValue("ui_profileclan", clan));
    if (clanLabel) clanLabel->object()->SetActive(false);
    ShowLevel(data);
    DressCharacter(data);
    // By now `_data` holds the new record, which OtherProfileMenu needs to set its buttons and the
    // presence text.
    BeforeShow();
    if (loadingGO) loadingGO->SetActive(false);
    // Avatar and title arrive in one string; the default title steps in when the string holds an
    // avatar alone.
    auto [avatar, title] = SplitLook(data.curProfileItems, Velk::IS ? Velk::IS->defaultTitul : 0);
    ShowAvatar(avatarSprite, avatar);
    SetText(titulLabel, Velk::GPS->GetTitul(title, data.playerLevel));
}

void ProfileMenu::ShowFigures(const UserStatistic& data) {
    ProfileFigures figures = FigureProfile(data);
    SetText(killsLabel, WithValue("ui_stata_kills", std::to_string(data.playerFrags)));
    SetText(deathsLabel, WithValue("ui_stata_dead", std::to_string(data.playerDead)));
    SetText(KDLabel, WithValue("ui_statacompet_kd", figures.killRatio));
    SetText(battlesLabel, WithValue("ui_statacompet_battles", std::to_string(data.battles)));
    SetText(winsLabel, WithValue("ui_statacompet_wins", std::to_string(data.wins)));
    SetText(losesLabel, WithValue("ui_profilelosing", std::to_string(figures.losses)));
    SetText(idLabel, WithValue("ui_profileid", std::to_string(data.playerId)));
    SetText(persentWinsLabel, figures.winShare);
    if (kdSprite) kdSprite->fillAmount = figures.killRatioFill;
    if (persentWinsSprite) persentWinsSprite->fillAmount = figures.winFill;
    ShowRating(data.playerRating);
}

void ProfileMenu::ShowRating(int rating) {
    SetText(ratingLabel, WithValue("ui_profilerating", std::to_string(rating)));
    if (rangIcon) {
        rangIcon->texture = Velk::RM.ligaTexForRating(rating);
        // A rating without a texture hides the icon instead of leaving an empty frame.
        rangIcon->object()->SetActive(rangIcon->texture != nullptr);
    }
    SetText(rangLabel, Velk::GPS->rankTextForRating(rating));
}

// Redraws icon, rating and rank from the stored own rating, without asking for the statistics
// again.
void ProfileMenu::RatingIcon() {
    if (Velk::GPS) ShowRating(Velk::GPS->playerRating);
}

void ProfileMenu::ShowLevel(const UserStatistic& data) {
    SetText(lvlLabel, std::to_string(data.playerLevel));
    // Splits the time by 60, so 135 is shown as 2 and 15.
    SetText(playtimeLabel, Localize::Format("ui_profileplaytime", data.playTime / 60, data.playTime % 60));
    int from = LevelCurve::GetExpFromLevelUp(data.playerLevelIndex, data.playerExp);
    int to = LevelCurve::GetExpToLevelUp(data.playerLevelIndex, data.playerExp);
    SetText(levelProgressLabel, fmt::format("{}/{} {}", from, to, Localize::T("ui_exp")));
    if (levelProgressSprite) {
        // A level with nothing left to reach gives an empty bar instead of a division by zero.
        levelProgressSprite->fillAmount = to > 0 ? static_cast<float>(from) / static_cast<float>(to) : 0;
    }
}

void ProfileMenu::DressCharacter(const UserStatistic& data) {
    engine::Ref<MainMenu> root = MainMenu::meinMenu();
    if (!root) return;
    // Works on a copy, so the record in `_data` keeps the clothes as they were received and can be
    // dressed again on return.
    std::vector<int> clothes = data.curclothes;
    for (int& id : clothes) id = Velk::GPS->CheckClothesForPlayer(data.fiChar, id);
    root->ApplyDress(data.curskin, clothes);
}

// Undoes what the screen did to shared things: the listener goes, and the main menu's character
// and the weapon stand return to the player's own. This happens after another player's profile
// too; only the saving below is kept to the own one.
void ProfileMenu::Disable() {
    if (nickname) nickname->changed.Remove(this);
    MainMenu::ApplyDressFromProfile();
    if (engine::Ref<MenuWeaponStand> stand = MenuWeaponStand::Instance()) stand->LocalUpdateWeapons();
    if (!_IsLocalStatistic || !Velk::GPS) return;
    // One changed choice is enough to send both, since the call takes avatar and title together.
    if (_newAvatar != Velk::GPS->curAvatar || _newTitul != Velk::GPS->curTitul) {
        Velk::GPS->SetProfileCustoms(_newAvatar, _newTitul);
    }
}

void ProfileMenu::OnNicknameChanged(const std::string& text) {
    // Keeps the name on one line even when text with line breaks is pasted in.
    std::string line = engine::Replace(engine::Replace(text, "\r", ""), "\n", "");
    // If SetValue raises the change event again, the text has no breaks left by then, so it is not
    // set a second time.
    if (line != text && nickname) nickname->SetValue(line);
    // Only a difference from the stored name asks for saving, so putting the stored name back into
    // the field does not.
    if (Velk::GPS && line != Velk::GPS->playerName) _autosaveNickname = true;
}

void ProfileMenu::Update() {
    // Waits until the field has lost focus, so that no half-typed name is sent.
    if (!_autosaveNickname || !nickname || nickname->focused() || !Velk::GPS) return;
    // The player typed his old name again, so the mark is dropped without a request.
    if (nickname->value() == Velk::GPS->playerName) {
        _autosaveNickname = false;
        return;
    }
    SubmitNickname();
}

void ProfileMenu::SubmitNickname() {
    // Cleared before anything else, or Update would submit the same name again on its next run
    // while the answer is still awaited.
    _autosaveNickname = false;
    std::string current = Velk::GPS->playerName;
    // A field left blank quietly gets the old name back; only text that cleaning empties brings up
    // the message below.
    if (engine::Trim(nickname->value()).empty()) return nickname->SetValue(current);
    std::string name = CleanNickname(nickname->value());
    if (name.empty()) {
        Lox2UI::MessageBox(Localize::T("ui_errorbadname"), {});
        return nickname->SetValue(current);
    }
    // Uses the dialog's limit, so both ways to change a name accept the same lengths.
    if (engine::CharacterCount(name) < NameDialog::kShortestName) {
        nickname->SetValue(current);
        Lox2UI::MessageBox(Localize::T("ui_shortname"), {});
        return;
    }
    // Only dropped characters or extra blanks set the two apart, as in "Anna " for "Anna", so the
    // field is tidied and nothing is sent.
    if (name == current) return nickname->SetValue(current);
    Velk::GPS->SaveNewName(Velk::GPS->playerId, name, ServerCallback(this, &ProfileMenu::OnNameAnswer));
}

void ProfileMenu::OnNameAnswer(const std::string& answer) {
    std::vector<std::string> fields = engine::Split(answer, ';');
    // This test must stay ahead of the one for "1", which the forbidden code fails as well.
    if (answer == kForbiddenName) {
        if (nickname) nickname->SetValue(Velk::GPS->playerName);
        Lox2UI::MessageBox(Localize::T("nick_bad"), {});
    } else if (fields[0] != "1") {
        if (nickname) nickname->SetValue(Velk::GPS->playerName);
        Lox2UI::MessageBox(Localize::T("nick_taken"), {});
    } else if (fields.size() > 1 && !fields[1].empty()) {
        if (nickname) nickname->SetValue(Velk::GPS->playerName);
        const std::shared_ptr<data::ClanInfo>& clan = Velk::GPS->clan();
        // A clan id of 0 counts as no clan. With the short name ABC, the player Anna goes to the
        // network as "[ABC]Anna".
        std::string tag = clan && clan->id != 0 ? fmt::format("[{}]", clan->shortName) : std::string();
        OrdaneNetwork::SetPlayerName(tag + fields[1]);
    }
}

void ProfileMenu::onAvatarClick() { Lox2UI::FindAndOpenDialog("dialog_avatars"); }

void ProfileMenu::onStatsClick() { Lox2UI::FindAndOpenDialog("dialog_stats"); }

void ProfileMenu::OnTitulClick() {
    if (titulsObj) titulsObj->SetActive(true);
}

void ProfileMenu::onCopyIDClick() {
    // Copies the id of the player shown, so nothing is copied before the first answer is in.
    if (_data) engine::Clipboard::SetText(std::to_string(_data->playerId));
}

void ProfileMenu::onCareerClick() { Lox2Menu::OpenTab("Top_menuQD", true); }

void OtherProfileMenu::Describe(engine::Type<OtherProfileMenu>& type) {
    type.Base<ProfileMenu>()
        .Field("addFriendButton", &OtherProfileMenu::addFriendButton)
        .Field("clanButton", &OtherProfileMenu::clanButton)
        .Field("inviteSquadButton", &OtherProfileMenu::inviteSquadButton)
        .Field("sentFriendLabel", &OtherProfileMenu::sentFriendLabel)
        .Field("onlineLabel", &OtherProfileMenu::onlineLabel)
        .Message("onAddFriendClick", &OtherProfileMenu::onAddFriendClick)
        .Message("onInviteSquadClick", &OtherProfileMenu::onInviteSquadClick)
        .Message("onClanClick", &OtherProfileMenu::onClanClick);
}

// The own id leads to the own profile, which loads by itself when enabled. For another player the
// tab is opened first and then told whom to load, because its Enable starts no loading.
void OtherProfileMenu::OpenProfile(int id) {
    if (id == OwnId()) {
        Lox2Menu::OpenTab("MY_INFORMATION_QD", true);
        return;
    }
    engine::Ref<OtherProfileMenu> other = Lox2Menu::OpenTab<OtherProfileMenu>("other_profileQD", true);
    if (other) other->OpenOtherProfile(id);
}

// It loads the player that `OpenOtherProfile` names, never the own statistics.
void OtherProfileMenu::Wake() { _IsLocalStatistic = false; }

void OtherProfileMenu::BeforeShow() {
    if (clanButton) clanButton->SetActive(_data && _data->clan);
    // A presence of 0 is none that the backend knows.
    if (onlineLabel) onlineLabel->object()->SetActive(_data && _data->imhere > 0);
    if (onlineLabel && _data && _data->imhere > 0) {
        double now = engine::Clock::Unix();
        onlineLabel->SetText(formatImhere(_data->imhere, now));
        if (std::optional<engine::Color> shade = engine::FindNamedColor(colorImhere(_data->imhere, now))) {
            onlineLabel->color = *shade;
        }
    }
    // The friend list is asked with the id requested. Without the list nobody is known to be a
    // friend, so the button stays available.
    if (addFriendButton) addFriendButton->SetActive(!Velk::OH || !Velk::OH->friendList.isFriend(_serverId));
    // Takes back the note that a request to the player shown before may have left.
    if (sentFriendLabel) sentFriendLabel->SetActive(false);
}

void OtherProfileMenu::onClanClick() {
    if (!_data || !_data->clan) return;
    // The own clan has its own page, so equal clan ids go there and not to the page for other
    // clans.
    if (Velk::GPS && Velk::GPS->clanId() == _data->clan->id) {
        Lox2Menu::OpenTab("myclan_menu", true);
        return;
    }
    if (engine::Ref<ClanMenu> page = Lox2Menu::OpenTab<ClanMenu>("otherclan_menu", true)) page->Show(_data->clan);
}

void OtherProfileMenu::onInviteSquadClick() {
    engine::Ref<MainMenu> menu = MainMenu::meinMenu();
    if (!_data || !menu) return;
    // An invitation needs a squad, so one is joined under a new code first; the code is read only
    // after that.
    if (!MainMenu::isSquad()) menu->JoinSquad(InviteOnlineDialog::NewSquadCode(), true);
    const std::optional<std::string>& code = MainMenu::SquadCode();
    // Without a code nothing is sent and the profile stays open.
    if (!code) return;
    menu->InviteUserToSquad(std::to_string(_data->playerId), *code);
    Lox2Menu::CloseAndPopTab();
}

// The backend says what he is to the player afterwards: asked, so he is told of the request; or a friend at once,
// because he had asked first, so he is told of the acceptance. The request is the sender's, whom the chat server names.
void OtherProfileMenu::onAddFriendClick() {
    if (!_data || !Velk::GPS) return;
    // The id is copied into the callback, because `_data` may hold another player by the time the
    // answer comes.
    int other = _data->playerId;
    Velk::GPS->Request(ServerRequestCode::Friends, {{"oid", std::to_string(other)}},
                       ServerCallback(this,
                                      [other](const std::string& answer) {
                                          // Passes on whatever the backend answered, before the
                                          // two kinds that also need a chat message are picked
                                          // out.
                                          FriendsMenu::ans907(answer);
                                          std::string_view kind = engine::Trim(answer);
                                          if (kind == kAskedAnswer) {
                                              ChatManager::ChatInstance().SendSystemMessage(
                                                  std::to_string(other), "inviteFriend", Velk::GPS->curChar(),
                                                  std::to_string(OwnId()));
                                          } else if (kind == kFriendAnswer) {
                                              ChatManager::ChatInstance().SendSystemMessage(
                                                  std::to_string(other), "acceptFriend", "acceptFriend", "0");
                                              FriendsMenu::AcceptedBy(std::to_string(other));
                                          }
                                      }),
                       false);
    // The button makes way for the note at once, without waiting for the answer, so the request
    // cannot be sent twice by clicking again.
    if (addFriendButton) addFriendButton->SetActive(false);
    if (sentFriendLabel) sentFriendLabel->SetActive(true);
}

}  // namespace velk

namespace velk {

void ProfileInfo::Describe(engine::Type<ProfileInfo>& type) {
    type.Field("tx", &ProfileInfo::tx).Field("name", &ProfileInfo::name).Field("uid", &ProfileInfo::uid);
}

// The id is shown in either case; without a player record, name and picture are hidden and the
// rest is skipped.
void ProfileInfo::Start() {
    SetText(uid, fmt::format("ID: {}", OwnId()));
    std::shared_ptr<FriendRecord> player = Velk::SN ? Velk::SN->playerInfo() : nullptr;
    if (name) name->object()->SetActive(player != nullptr);
    // The picture needs its own test, as a record can come without one.
    if (tx) tx->object()->SetActive(player && player->tx);
    if (!player) return;
    SetText(name, player->name);
    if (tx) tx->texture = player->tx;
}

void StatsDialog::Describe(engine::Type<StatsDialog>& type) {
    type.Field("name", &StatsDialog::name)
        .Field("lvl", &StatsDialog::lvl)
        .Field("kills", &StatsDialog::kills)
        .Field("dead", &StatsDialog::dead)
        .Field("prc", &StatsDialog::prc);
}

// 3 kills and 2 deaths give "1.50". Without deaths the result is "0.00", whereas FigureProfile
// writes 1.00 there.
std::string StatsDialog::KillRatio(int kills, int deaths) {
    return fmt::format("{:.2f}", deaths > 0 ? static_cast<double>(kills) / deaths : 0.0);
}

// Reads the figures kept in `Velk::GPS`, so it sends no request, and leaves the labels as they are
// when that script is not there.
void StatsDialog::Show() {
    if (!Velk::GPS) return;
    const GameParamsScript& profile = *Velk::GPS.get();
    SetText(name, profile.playerName);
    SetText(lvl, std::to_string(profile.playerLevel()));
    SetText(kills, std::to_string(profile.playerFrags));
    SetText(dead, std::to_string(profile.playerDead));
    SetText(prc, KillRatio(profile.playerFrags, profile.playerDead));
}

}  // namespace velk
