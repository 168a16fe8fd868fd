#pragma once

#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "game/backend/player_statistics.h"

namespace engine {
class Label;
class Sprite;
class TextInput;
class UiTexture;
}  // namespace engine

/// The profile tabs: the own ("MY_INFORMATION_QD", `ProfileMenu`), where the player also changes the nickname and the
/// avatar, and another player's ("other_profileQD", `OtherProfileMenu`), which `OtherProfileMenu::OpenProfile` opens
/// from wherever a player is listed. Both load the statistics from the backend (request 200) and dress the room's
/// character in the player's look.
namespace velk {

/// What the statistics panel shows of a record, apart from the texts around it.
struct ProfileFigures {
    std::string killRatio;  // kills per death with two decimals, 1 without deaths
    float killRatioFill = 0;
    std::string winShare;  // whole per cent, "%" after it
    float winFill = 0;     // empty without battles
    int losses = 0;
};
ProfileFigures FigureProfile(const UserStatistic& record);
/// The avatar's sprite name and the title id of a look text "avatar;title"; the default title where it names none.
std::pair<std::string, int> SplitLook(std::string_view look, int defaultTitle);

class ProfileMenu : public engine::Component {
public:
    static void Describe(engine::Type<ProfileMenu>& type);

    void Enable() override;
    void Disable() override;
    void Update() override;

    /// Loads another player's statistics; the answer for anyone else is refused.
    void OpenOtherProfile(int id);
    void onAvatarClick();
    /// The own figures in short, "dialog_stats".
    void onStatsClick();
    void onCopyIDClick();
    void onCareerClick();
    void OnTitulClick();
    /// Shows the own rating, league emblem and league text.
    void RatingIcon();

    /// The avatar chosen on the screen, shown by its sprite.
    void SetNewAvatar(int id);
    void SetNewTitul(int id);
    int newAvatar() const { return _newAvatar; }

    engine::Ref<engine::UiTexture> rangIcon;
    engine::Ref<engine::Label> rangLabel, ratingLabel, killsLabel, deathsLabel, KDLabel, battlesLabel, winsLabel,
        losesLabel, persentWinsLabel, clanLabel, lvlLabel, playtimeLabel, idLabel, nickLabel, levelProgressLabel,
        titulLabel;
    engine::Ref<engine::Sprite> kdSprite, persentWinsSprite, levelProgressSprite, avatarSprite;
    engine::Ref<engine::TextInput> nickname;
    engine::Ref<engine::Object> loadingGO;
    engine::Ref<engine::Object> titulsObj;  // the title list

protected:
    virtual void BeforeShow() {}
    void Load();
    void _ansStat2(const UserStatistic& data);

    bool _IsLocalStatistic = true;
    int _serverId = 0;
    std::optional<UserStatistic> _data;

private:
    void ShowFigures(const UserStatistic& data);
    void ShowRating(int rating);
    void ShowLevel(const UserStatistic& data);
    void DressCharacter(const UserStatistic& data);
    void OnNicknameChanged(const std::string& text);
    void SubmitNickname();
    void OnNameAnswer(const std::string& answer);

    bool _autosaveNickname = false;
    int _newAvatar = 0;
    int _newTitul = 0;
};

class OtherProfileMenu : public ProfileMenu {
public:
    static void Describe(engine::Type<OtherProfileMenu>& type);

    /// The own id opens the own profile; any other the other player's.
    static void OpenProfile(int id);

    void Wake() override;
    void onAddFriendClick();
    /// Invites the player into the own squad, which is made first outside one, and goes back.
    void onInviteSquadClick();
    /// The player's clan: the own clan's page, or another clan's page showing his clan.
    void onClanClick();

    engine::Ref<engine::Object> addFriendButton, clanButton, inviteSquadButton, sentFriendLabel;
    engine::Ref<engine::Label> onlineLabel;

protected:
    void BeforeShow() override;
};

/// The own id, the platform's name and picture of the player, where the platform has a record of him.
class ProfileInfo : public engine::Component {
public:
    static void Describe(engine::Type<ProfileInfo>& type);
    void Start() override;

    engine::Ref<engine::UiTexture> tx;
    engine::Ref<engine::Label> name, uid;
};

/// The own figures in short: the nickname, level, kills, deaths and kills per death (0 without deaths).
class StatsDialog : public engine::Component {
public:
    static void Describe(engine::Type<StatsDialog>& type);
    /// Kills per death with two decimals; unlike the profile's, 0 without deaths.
    static std::string KillRatio(int kills, int deaths);

    void Start() override { Show(); }
    void Enable() override { Show(); }

    engine::Ref<engine::Label> name, lvl, kills, dead, prc;

private:
    void Show();
};

}  // namespace velk
