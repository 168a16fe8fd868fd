// What makes one bot unlike another: its difficulty, which follows how well it is doing, the room's list of bot
// names, the plain brain's weapon modifications and its clothes.
#include <string>

#include "engine/base/random.h"
#include "game/ai/bots/bot_config.h"
#include "game/ai/bots/bot_script.h"
#include "game/battle/battle_controller_script.h"
#include "game/core/aux_func.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/item_descriptors.h"
#include "game/core/velk.h"
#include "game/net/matchmaking/room_key.h"
#include "game/net/ordane_network.h"
#include "game/player/player_script.h"
#include "game/weapons/weapon_params_obj.h"
#include "game/weapons/weapon_setup.h"

namespace velk {

namespace {

constexpr int kFormattedNames = 20;
constexpr int kOfflineEnemyThreshold = -2;
constexpr int kSetupGroups = 5;  // skin, sight, barrel, light and ammunition are chosen for bots
constexpr std::string_view kNoClothes = "-1;-1;-1;-1;-1;-1;-1;-1";

// The search resumes after the inserted text, so a replacement that contains `what` is not
// replaced again. `what` must not be empty: it would be found at every position and the loop would
// not end.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

bool OfflineBotMatch() {
    Room* room = OrdaneNetwork::room();
    if (!room || !OrdaneNetwork::offlineMode()) return false;
    // The mode is read from the room's name; a name that doesn't decode counts as no such match.
    std::optional<RoomKey::Decoded> kind = RoomKey::Decode(room->Name());
    return kind && kind->subType == static_cast<int>(SubGameType::BotPve);
}

}  // namespace

// Works from the current kills and deaths, so a change in either has no effect on the aim until
// this runs again.
void BotScript::RecalcAccuracy() {
    BotConfig::RankConfig rank = config().getRankConfig();
    int threshold = rank.stupidKd;
    if (OfflineBotMatch() && _ps && Velk::BCS && Velk::BCS->ps && _ps->team != Velk::BCS->ps->team) {
        threshold = kOfflineEnemyThreshold;
    }
    // Doing well makes a bot weaker. At a threshold of 0, 3 kills and 3 deaths select the stupid
    // values, 2 and 3 the others. At -2 the bot stays stupid until it is three deaths behind.
    stupidBot = _kills - _deaths >= threshold;
    autoAimForce = stupidBot ? rank.autoAimForceStupid : rank.autoAimForce;
    accuracy = stupidBot ? rank.accuracyStupid : rank.accuracy;
    rotationXTime = rank.rotationXTime;
}

int BotScript::RoomCode() {
    Room* room = OrdaneNetwork::room();
    std::optional<RoomKey::Decoded> kind = room ? RoomKey::Decode(room->Name()) : std::nullopt;
    return kind ? kind->random : 0;
}

std::vector<std::string> BotScript::RoomBotNames(std::string_view text, int code) {
    // The pair must go first: replacing lone "\r" before it would turn each line end into two and
    // put empty names between the real ones.
    std::string lines = ReplaceAll(ReplaceAll(std::string(text), "\r\n", "\n"), "\r", "\n");
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t end = lines.find('\n'); end != std::string::npos; end = lines.find('\n', start)) {
        names.push_back(lines.substr(start, end - start));
        start = end + 1;
    }
    // What follows the last line break is a name too, even when empty, so the list has at least
    // one element.
    names.push_back(lines.substr(start));
    RandomExtensions::ShuffleCode(std::span<std::string>(names), static_cast<std::uint32_t>(code));
    // Only the low 16 bits are shown: 70000 becomes 4464. The cast to unsigned keeps a negative
    // code from printing a minus sign.
    std::string number = std::to_string(static_cast<std::uint32_t>(code) & 0xFFFF);
    // Counts places after the shuffle, not lines of the text; a name further down keeps its "{0}"
    // as written.
    for (std::size_t i = 0; i < std::min<std::size_t>(kFormattedNames, names.size()); ++i) {
        names[i] = ReplaceAll(names[i], "{0}", number);
    }
    return names;
}

void BotScript::ShuffleBotNames() { _botNames = RoomBotNames(config().botNamesChina, RoomCode()); }

const std::vector<std::string>& BotScript::GetBotNames() {
    // Empty means not built yet. The list keeps the room code it was built with until
    // ResetBotNames clears it.
    if (_botNames.empty()) ShuffleBotNames();
    return _botNames;
}

std::string BotScript::GetBotName() {
    const std::vector<std::string>& names = GetBotNames();
    // The picked name stays in the list, so two bots can get the same one.
    return names.empty() ? std::string() : engine::Rng().Pick(names);
}

void BotScript::ResetBotNames() { _botNames.clear(); }

std::string BotScript::GenerateClothes(int, int) { return std::string(kNoClothes); }

WeaponSetup BotScript::MakeWeaponSetup(int weaponId) {
    // The first call settles the setup; later ones return it without drawing random numbers,
    // whatever id they pass.
    if (_cachedWeaponSetup) return *_cachedWeaponSetup;
    WeaponSetup setup = kEmptySetup;
    // Stored before the checks, so an id without a catalogue row is settled as the empty setup
    // too.
    _cachedWeaponSetup = setup;
    if (!Velk::IS || !engine::IsIndexOf(Velk::IS->weaponParams, weaponId) || !Velk::IS->weaponParams[weaponId]) {
        return setup;
    }
    const WeaponParamsObj& row = *Velk::IS->weaponParams[weaponId];
    // One draw per slot both decides and picks, so that how many upgrades the catalogue lists does not move the
    // random numbers that the rest of the battle draws.
    for (int group = 0; group < kSetupGroups; ++group) {
        float draw = engine::Rng().Fraction();
        // About half of the slots stay as they are in the empty setup.
        if (draw <= 0.5f) continue;
        std::vector<int> ids;
        for (const WSkinDesc& upgrade : row.upgrades) {
            if (!upgrade.obj || static_cast<int>(upgrade.obj->group) != group) continue;
            RareType rare = upgrade.obj->rareType;
            if (rare == RareType::Standart || rare == RareType::Rare) ids.push_back(upgrade.obj->id);
        }
        if (!ids.empty()) {
            // Stretches the upper half of the draw over the list: 0.75 with three ids gives 0.25 *
            // 2 * 3 = 1.5, so index 1. The clamp below covers a product that rounds up to the size
            // itself.
            std::size_t at = static_cast<std::size_t>((draw - 0.5f) * 2 * static_cast<float>(ids.size()));
            setup[group] = ids[std::min(at, ids.size() - 1)];
        }
    }
    _cachedWeaponSetup = setup;
    return setup;
}

}  // namespace velk
