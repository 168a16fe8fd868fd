// The profile's look-ups of characters, skins, clothes and titles, over the item catalogue.

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "game/backend/game_params_script.h"
#include "game/core/aux_func.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "services/wire/server_code.h"

namespace velk {
namespace {

// Answers what a character wears, owns and may show by combining the profile's own tables with the
// item catalogue in Velk::IS. The helpers check the index and give null for an unknown character
// or skin, which the id look-ups turn into -1. Skin choice starts in GetCharSkin, and
// GetCurrentCharSkin and GetCharSkinObj build on it. Signed skin lists take a separate path and
// are decoded only after their signature has been verified.
constexpr int kSkinCodeWidth = 3;  // numerals of a signed skin list
constexpr int kSkinIdMask = 0xFFF;

std::shared_ptr<CharDescObj> Character(int character) {
    InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || character < 0 || character >= static_cast<int>(catalogue->chars.size())) return nullptr;
    return catalogue->chars[character];
}

std::shared_ptr<SkinDescObj> CatalogueSkin(int skin) {
    InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue || skin < 0 || skin >= static_cast<int>(catalogue->skins.size())) return nullptr;
    return catalogue->skins[skin];
}

// Unset slots are written as they are, so the text has eight numbers and seven semicolons whatever
// is worn.
std::string JoinIds(const std::array<int, 8>& ids) {
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) text += (i > 0 ? ";" : "") + std::to_string(ids[i]);
    return text;
}

}  // namespace

int GameParamsScript::playerChar() const { return quickSlots.live()[QuickSlotSets::kCharacterSlot].num; }

std::shared_ptr<CharDescObj> GameParamsScript::playerCharDesc() const { return Character(playerChar()); }

// Returns a reference into the profile, so a caller's edits are kept. A character outside the
// table falls back to entry 0, which keeps the reference valid.
std::array<int, 8>& GameParamsScript::playerClothes() {
    int character = playerChar();
    return playerCharConfig.at(character >= 0 && character < kCharacters ? character : 0).clothes;
}

std::string GameParamsScript::playerClothesStr() const {
    return JoinIds(const_cast<GameParamsScript*>(this)->playerClothes());
}

std::string GameParamsScript::playerClothesStrWithDefaults() const {
    // A copy, so that the defaults filled in below reach the text but not the stored outfit.
    std::array<int, 8> clothes = const_cast<GameParamsScript*>(this)->playerClothes();
    if (std::shared_ptr<SkinDescObj> skin = CatalogueSkin(playerSkin()); skin && !skin->defaultDress.empty()) {
        const std::array<int, 8>& defaults = skin->defaultDressArray();
        for (std::size_t i = 0; i < clothes.size(); ++i) {
            // Only negative slots take the default: 12 and -1 over defaults 3 and 4 give 12 and 4.
            if (clothes[i] < 0) clothes[i] = defaults[i];
        }
    }
    return JoinIds(clothes);
}

std::string GameParamsScript::curChar() const { return fmt::format("{};{}", curAvatar, curTitul); }

int GameParamsScript::GetCharSkin(int character, bool onlyAvail) const {
    // A stored choice wins at once, without looking at ownership or the catalogue.
    if (character >= 0 && character < kCharacters && playerCharConfig[character].skin >= 0) {
        return playerCharConfig[character].skin;
    }
    std::shared_ptr<CharDescObj> desc = Character(character);
    if (!desc) return -1;
    for (const auto& skin : desc->skins) {
        if (!skin) continue;
        // Ownership is a count against needCount: 9 held of 10 needed is not yet owned.
        bool owned = skin->id >= 0 && skin->id < static_cast<int>(playerHasSkins.size()) &&
                     playerHasSkins[skin->id] >= skin->needCount;
        // Unowned skins qualify only when onlyAvail is false and the language permits their copy
        // level. DetectCopy sets the limit to 7 or 0, so a skin of level 5 passes under the first
        // and not under the second.
        if (owned || (!onlyAvail && static_cast<int>(skin->copy) <= minCopyright)) return skin->id;
    }
    return -1;
}

// Two passes are needed because an unowned but permitted skin early in the list would otherwise
// win over an owned one further on.
int GameParamsScript::GetCurrentCharSkin(int character) const {
    int skin = GetCharSkin(character, true);
    return skin == -1 ? GetCharSkin(character, false) : skin;
}

std::shared_ptr<SkinDescObj> GameParamsScript::GetCharSkinObj(int character, bool) const {
    return CatalogueSkin(GetCurrentCharSkin(character));
}

int GameParamsScript::GetDefCharSkin(int character) const {
    std::shared_ptr<CharDescObj> desc = Character(character);
    return desc && !desc->skins.empty() && desc->skins.front() ? desc->skins.front()->id : -1;
}

int GameParamsScript::GetCharWithSkin(int skin) const {
    InventoryScript* catalogue = Velk::IS.get();
    if (!catalogue) return -1;
    for (std::size_t c = 0; c < catalogue->chars.size(); ++c) {
        if (!catalogue->chars[c]) continue;
        for (const auto& desc : catalogue->chars[c]->skins) {
            if (desc && desc->id == skin) return static_cast<int>(c);
        }
    }
    return -1;
}

// Gives the id back when the character's dress list contains it, else -1, the value of an empty
// slot.
int GameParamsScript::CheckClothesForPlayer(int character, int clothes) const {
    if (clothes < 0) return -1;
    std::shared_ptr<CharDescObj> desc = Character(character);
    if (!desc) return -1;
    for (const auto& dress : desc->dress) {
        if (dress && dress->id == clothes) return clothes;
    }
    return -1;
}

std::string GameParamsScript::GetTitul(int id, int level) const {
    int defaultTitle = Velk::IS ? Velk::IS->defaultTitul : 0;
    const std::vector<std::string>& titles = Localize::TT("profileItem");
    // The default title is left out here because its text is a pattern that takes the level: "Rank
    // {0}" at level 12 becomes "Rank 12".
    if (id != defaultTitle && id >= 0 && id < static_cast<int>(titles.size())) return titles[id];
    std::string pattern =
        defaultTitle >= 0 && defaultTitle < static_cast<int>(titles.size()) ? titles[defaultTitle] : "{0}";
    return engine::Format(pattern, level);
}

std::optional<std::vector<int>> GameParamsScript::ParseSignatureSkins(std::string_view signature) const {
    std::vector<std::string> parts = engine::Split(signature, '.');
    if (parts.size() < 2 || !AuxFunc::VerifyData(parts[0], parts[1], PublicKey)) return std::nullopt;
    std::vector<int> skins;
    std::string_view message = parts[0];
    // Reading starts after the first character and takes whole groups of three: a message of 7
    // characters yields codes at 1 and 4.
    for (std::size_t at = 1; at + kSkinCodeWidth <= message.size(); at += kSkinCodeWidth) {
        std::optional<int> code = services::wire::DecodeServerCode(message.substr(at, kSkinCodeWidth));
        // One unreadable code voids the whole list, so callers do not get a partial one.
        if (!code) return std::nullopt;
        // Only the low 12 bits are the skin id: 0x1005 becomes 5.
        skins.push_back(*code & kSkinIdMask);
    }
    return skins;
}

}  // namespace velk
