/*
 * Applies the character part of the profile answer to the local profile, and grants the weapon
 * tied to the bottle perk. Parsing writes into the profile's own table and always ends by running
 * the grant, which can also be called alone. Both the catalogue and the profile are reached
 * through Velk and may be absent, in which case nothing is changed.
 */
#include "game/core/items/player_chars.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/base/value.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"

namespace velk::data::PlayerChars {
namespace {

constexpr int kBottle = 60;
constexpr std::int64_t kWithoutEnd = 10'000'000;  // seconds of game clock

// Owning is a matter of pieces: with needCount 3, a stored count of 2 is not enough. A skin id
// outside the profile's table counts as not held.
bool Holds(const GameParamsScript& profile, const SkinDescObj& skin) {
    return skin.id >= 0 && skin.id < static_cast<int>(profile.playerHasSkins.size()) &&
           profile.playerHasSkins[skin.id] >= skin.needCount;
}

}  // namespace

void parse(const engine::Value& adata) {
    GameParamsScript* profile = Velk::GPS.get();
    if (profile && adata.isArray()) {
        for (const engine::Value& entry : adata.AsArray()) {
            int character = TryConvert::ToInt32(entry["char"]);
            if (character < 0 || character >= GameParamsScript::kCharacters) {
                engine::LogError("The profile has no character {}", character);
                continue;
            }
            GameParamsScript::PlayerCharConfig& config = profile->playerCharConfig[character];
            config.skin = TryConvert::ToInt32(entry["curskin"]);
            std::vector<std::string> clothes = engine::Split(entry["curclothes"].ToString(), ';');
            // A null entry means no clothes, so whatever Split made of its text is dropped instead
            // of being read as a garment.
            if (entry["curclothes"].isNull()) clothes.clear();
            if (clothes.size() > config.clothes.size()) {
                engine::LogError("Character {} wears {} clothes; the rest are skipped", character, clothes.size());
            }
            // Only the slots that were sent are written; slots beyond a shorter list keep what
            // they had.
            for (std::size_t i = 0; i < std::min(clothes.size(), config.clothes.size()); ++i) {
                config.clothes[i] = profile->CheckClothesForPlayer(character, TryConvert::ToInt32(clothes[i], -1));
            }
        }
    }
    // Runs even when adata is not an array, so the grant does not depend on this answer carrying
    // characters.
    PostProcess();
}

void PostProcess() {
    InventoryScript* inventory = Velk::IS.get();
    GameParamsScript* profile = Velk::GPS.get();
    if (!inventory || !profile) return;
    for (const auto& character : inventory->chars) {
        if (!character || character->setPerk != CharDescObj::CharPerk::WeaponBottle) continue;
        for (const auto& skin : character->skins) {
            if (!skin || !Holds(*profile, *skin)) continue;
            if (kBottle >= static_cast<int>(profile->inventarWeaponsExpireTime.size())) {
                engine::LogError("The profile has no place for weapon {}", kBottle);
                return;
            }
            // Each run sets the end again, 10,000,000 seconds ahead of the current clock: at 500
            // it becomes 10,000,500. One held skin is enough, hence the return.
            profile->inventarWeaponsExpireTime[kBottle] =
                static_cast<std::int64_t>(engine::Time::unscaledNow()) + kWithoutEnd;
            return;
        }
    }
}

int ValidateCharSkin(int character, int skinId) {
    InventoryScript* inventory = Velk::IS.get();
    if (!inventory || character < 0 || character >= static_cast<int>(inventory->chars.size()) ||
        !inventory->chars[character] || inventory->chars[character]->skins.empty()) {
        return -1;
    }
    const auto& skins = inventory->chars[character]->skins;
    for (const auto& skin : skins) {
        // Skins are matched by their id, not by their place in the character's list.
        if (skin && skin->id == skinId) return skinId;
    }
    return skins.front() ? skins.front()->id : -1;
}

}  // namespace velk::data::PlayerChars
