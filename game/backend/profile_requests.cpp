// The profile's purchase and equipment requests: each records what it must, sends one request and applies or
// forwards the answer.

#include <algorithm>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/try_convert.h"
#include "game/core/velk.h"
#include "game/economy/offer_box.h"
#include "game/inventory_ui/menu_weapon_stand.h"
#include "game/platform/velk_analytics.h"
#include "game/progression/mission_box.h"
#include "game/progression/task_box.h"
#include "game/progression/weapon_upgrade.h"
#include "game/social/clans.h"
#include "game/ui/framework/menu_roots.h"
#include "services/wire/signature.h"

namespace velk {
namespace {

// Turns purchases and equipment changes into backend requests and folds the answers into the
// profile. Some methods hand the raw answer to a caller's object through Forward, while others
// update balances, counts or setups in their own callback and then broadcast a message.
// UseWeaponUpgrade and BuyOfferPack change the profile before sending and put it back on a
// refusal. The answers that set a balance outright are accepted only with a valid digest. The
// methods at the end take fitted charms and skins out of setups when too few copies are owned.
constexpr int kCharmSlot = 5;
constexpr int kRegistryLevelChecked = 256;  // setup values below this are checked against the skin's level
// Equals the length of a character's clothes array and bounds the writes in SetClothes; a larger
// value would write past that array.
constexpr std::size_t kClothesSlots = 8;

std::string Decimal(int number) { return std::to_string(number); }

/// Hands the answer to the caller's object by message; `required` makes a missing receiver an error.
ServerCallback Forward(engine::Component* owner, engine::Ref<engine::Object> target, std::string method,
                       bool required) {
    return ServerCallback(owner, [target, method, required](const std::string& answer) {
        // The target is tested when the answer comes, not when the request is sent, since it may
        // have gone in between.
        bool heard = target && target->Send(method, answer);
        if (!heard && required) engine::LogError("profile: nothing received the answer {}", method);
    });
}

data::WeaponSkins* Registry() { return Velk::IS ? Velk::IS->allWeaponSkins() : nullptr; }

/// How a purchase unlocks its thing, for the unlock report.
std::string UnlockKind(int keys, int price) {
    // Keys outrank money: 2 keys with a price of 500 is "buy_for_key", no keys with 500 is
    // "buy_for_bucks", and nothing for either is "buy".
    if (keys >= 1) return "buy_for_key";
    return price >= 1 ? "buy_for_bucks" : "buy";
}

/// A setup value as the backend reads it: the registry's code for a copy, else the number.
std::string SkinText(int skin) {
    // Negative values such as -1 for an empty slot have no registry code and go out as plain
    // numbers.
    if (skin < 0) return Decimal(skin);
    data::WeaponSkins* registry = Registry();
    return registry ? registry->GetCustomCodeById(skin) : Decimal(skin);
}

template <class Table>
bool Inside(const Table& table, int index) {
    // False for -1, the value used here for a missing key or item, so such an id can be passed
    // straight in without a check of its own.
    return index >= 0 && index < static_cast<int>(table.size());
}

}  // namespace

// Keys are an ordinary entry of the item table. Without a catalogue the id is -1, and the player
// counts as having none.
int GameParamsScript::playerKeys() const {
    int key = Velk::IS ? Velk::IS->keyItemId() : -1;
    return Inside(inventarItems, key) ? inventarItems[key] : 0;
}

FastInventar GameParamsScript::keysFI() const {
    int key = Velk::IS ? Velk::IS->keyItemId() : -1;
    return key < 0 ? FastInventar::NONE : FastInventar{InventarType::Items, key};
}

// vipEnd has to be on the engine's unscaled clock; weaponExpX2 below compares with the server's
// Unix time instead, so the two kinds of end time cannot be mixed.
bool GameParamsScript::isVIP() const { return static_cast<double>(vipEnd) > engine::Time::unscaledNow(); }

bool GameParamsScript::weaponExpX2() const {
    // The table may be shorter than the constant's position, so its length is tested before the
    // entry is read.
    if (static_cast<int>(inventarSpecItems.size()) <= WEAPON_EXP_X2 || !Velk::SS) return false;
    return Velk::SS->UnixTime() < inventarSpecItems[WEAPON_EXP_X2];
}

int GameParamsScript::clanId() const { return clan_ ? clan_->id : 0; }

void GameParamsScript::BuySkin(int character, int skin) {
    if (Velk::IS && Inside(Velk::IS->skins, skin) && Velk::IS->skins[skin]) {
        const SkinDescObj& desc = *Velk::IS->skins[skin];
        // Set up before the request is sent, so that the details are in place when the answer
        // arrives. It includes the count held before the purchase, or 0 when the skin has no
        // entry.
        Velk::IS->SetUpItemUnlockStruct({InventarType::Skin, skin}, UnlockKind(desc.needKeyCount, desc.price),
                                        Inside(playerHasSkins, skin) ? playerHasSkins[skin] : 0, -1);
    }
    VelkAnalytics::SendStat("BuySkin" + Decimal(skin));
    Request(ServerRequestCode::BuySkin, {{"skinnum", Decimal(skin)}, {"c", Decimal(character)}},
            ServerCallback(this, &GameParamsScript::BuySkinAnswer), false);
}

void GameParamsScript::BuySkinAnswer(const std::string& answer) {
    std::vector<std::string> fields = engine::Split(answer, '^');
    // A first field of "1" ends the handling quietly, with neither a log line nor a balance
    // change.
    if (fields.empty() || fields[0] == "1") return;
    // The field count is tested first, which also makes fields[3] valid further down. Without a
    // server script there is no key to check the digest with, so the answer is dropped as well.
    if (!Velk::SS || fields.size() < 4 ||
        !services::wire::HasValidAnswerSignature(answer, playerId, Velk::SS->signingKey())) {
        engine::LogError("profile: a skin answer with a wrong digest was dropped");
        return;
    }
    // The answer carries the new balance itself, not a difference, so handling the same answer
    // twice would not charge twice.
    playerMoney3 = static_cast<float>(data::TryConvert::ToInt32(fields[3], 0));
    Velk::SendMonoMessage("ItemsCubesUpdate");
    if (Velk::IS) Velk::IS->object()->Send("BuySkinDone", answer);
}

void GameParamsScript::SetSkin(int character, int skin) {
    Request(ServerRequestCode::SetSkin, {{"c", Decimal(character)}, {"skinnum", Decimal(skin)}},
            ServerCallback(this,
                           [this, character, skin](const std::string&) {
                               // The range test guards only the local table; the request has
                               // already gone out with whatever number was given.
                               if (!Inside(playerCharConfig, character)) return;
                               playerCharConfig[character].skin = skin;
                               Velk::SendMonoMessage("UpdateChar");
                           }),
            false);
}

void GameParamsScript::BuyWeapon(int weapon, int tarif, engine::Ref<engine::Object> target, std::string method) {
    if (Velk::IS && Inside(Velk::IS->weaponParams, weapon) && Velk::IS->weaponParams[weapon]) {
        const WeaponParamsObj& row = *Velk::IS->weaponParams[weapon];
        Velk::IS->SetUpItemUnlockStruct({InventarType::Weapons, weapon}, UnlockKind(row.needKeyCount, row.price), 0,
                                        -1);
    }
    // Only a price marked gold is compared with the keys held: at a price of 10, 9 keys stop the
    // purchase here and 10 let it through. Other prices are left to the backend.
    if (Inside(weaponsPrice1, weapon) && weaponsPrice1[weapon].gold && playerKeys() < weaponsPrice1[weapon].amount) {
        engine::Log("Not enough keys");
        return;
    }
    VelkAnalytics::SendStat("BuyWeapon" + Decimal(weapon));
    Request(ServerRequestCode::BuyWeapon, {{"weaponnum", Decimal(weapon)}, {"tarif", Decimal(tarif)}},
            Forward(this, target, std::move(method), false), false);
}

void GameParamsScript::SetProfileCustoms(int avatar, int title) {
    // Both fields are written before the request because curChar() builds the sent text from them:
    // avatar 4 and title 9 go out as "4;9".
    curAvatar = avatar;
    curTitul = title;
    Request(ServerRequestCode::SetAvatar, {{"c", curChar()}}, {}, false);
}

void GameParamsScript::BuyClothes(int clothes, engine::Ref<engine::Object> target, std::string method) {
    if (Velk::IS && Inside(Velk::IS->dressItems, clothes) && Velk::IS->dressItems[clothes]) {
        Velk::IS->SetUpItemUnlockStruct({InventarType::Dress, clothes},
                                        UnlockKind(0, Velk::IS->dressItems[clothes]->price), 0, -1);
    }
    VelkAnalytics::SendStat("BuyClothes" + Decimal(clothes));
    // The receiver is required here, so an answer that nobody takes is logged as an error, unlike
    // for weapons, items and VIP.
    Request(ServerRequestCode::BuyClothes, {{"clothesnum", Decimal(clothes)}},
            Forward(this, target, std::move(method), true), false);
}

// The outfit is a list separated by semicolons, the same form that playerClothesStr produces. It
// is stored once the answer arrives, not when the request is sent.
void GameParamsScript::SetClothes(int character, std::string clothes) {
    Request(ServerRequestCode::SetClothes, {{"c", Decimal(character)}, {"clothes", clothes}},
            ServerCallback(this,
                           [this, character, clothes](const std::string&) {
                               if (!Inside(playerCharConfig, character)) return;
                               std::vector<std::string> parts = engine::Split(clothes, ';');
                               auto& slots = playerCharConfig[character].clothes;
                               // A short list leaves the remaining slots as they were, and parts
                               // beyond the eighth are ignored. A part that is no number clears
                               // its slot: "12;x;7" stores 12, -1 and 7.
                               for (std::size_t i = 0; i < std::min(kClothesSlots, parts.size()); ++i) {
                                   slots[i] = data::TryConvert::ToInt32(parts[i], -1);
                               }
                               Velk::SendMonoMessage("UpdateChar");
                           }),
            false);
}

// Neither the item count nor the balance changes here; the receiver named by target and method
// gets the raw answer and has to act on it.
void GameParamsScript::BuyItem(int item, int count, engine::Ref<engine::Object> target, std::string method) {
    VelkAnalytics::SendStat("BuyItem" + Decimal(item), count);
    Request(ServerRequestCode::BuyItem, {{"itemnum", Decimal(item)}, {"itemscount", Decimal(count)}},
            Forward(this, target, std::move(method), false), false);
}

void GameParamsScript::UseItem(int item) {
    Request(ServerRequestCode::UseItem, {{"numitem", Decimal(item)}}, ServerCallback([](const std::string& answer) {
                if (answer == "cannotUseItem") engine::LogError("Error: cannotUseItem");
            }),
            false);
}

void GameParamsScript::BuyVIP(int vip, engine::Ref<engine::Object> target, std::string method) {
    Request(ServerRequestCode::BuyVIP, {{"vipnum", Decimal(vip)}}, Forward(this, target, std::move(method), false),
            false);
}

void GameParamsScript::BuySpecItem(int specItem, int tarif, engine::Ref<engine::Object> target, std::string method) {
    VelkAnalytics::SendStat("BuySpecItem" + Decimal(specItem));
    Request(ServerRequestCode::BuySpecItem, {{"specitemnum", Decimal(specItem)}, {"tarif", Decimal(tarif)}},
            Forward(this, target, std::move(method), false), false);
}

// The balances are not set here: the answer is passed on unparsed, and GetPlayerMoneyDone holds
// the code that reads and verifies a money answer.
void GameParamsScript::GetPlayerMoney(engine::Ref<engine::Object> target, std::string method) {
    ServerCallback forward = Forward(this, target, std::move(method), false);
    Request(ServerRequestCode::PlayerMoney, {},
            ServerCallback(this,
                           [forward](const std::string& answer) {
                               Velk::SendMonoMessage("EventUpdatePlayerMoney");
                               forward(answer);
                           }),
            false);
}

void GameParamsScript::SaveNewName(int, std::string name, ServerCallback cb) {
    Request(ServerRequestCode::UpdateName, {{"newname", std::move(name)}},
            ServerCallback(this,
                           [this, cb](const std::string& answer) {
                               std::vector<std::string> fields = engine::Split(answer, ';');
                               // The name is taken from the answer rather than from the request,
                               // so the profile keeps the form that the backend stored: "1;Nova"
                               // sets Nova. Another first field leaves the old name.
                               if (fields.size() > 1 && fields[0] == "1") playerName = fields[1];
                               // Called for refusals too; on success playerName is already the new
                               // one, while the UpdateName message has yet to go out.
                               cb(answer);
                               Velk::SendMonoMessage("UpdateName", {engine::Value(answer)});
                           }),
            false);
}

void GameParamsScript::BuyWeaponSkin(int skin, engine::Callback<void()> cb) {
    data::WeaponSkins* registry = Registry();
    if (!registry || !registry->Contains(skin)) {
        engine::LogError("profile: there is no weapon skin {}", skin);
        return;
    }
    int price = data::WeaponUpgrade::getPrice(skin).amount;
    int weapon = registry->weaponId(skin);
    // Count and price are fixed before sending, and the callback works from these numbers: a count
    // of 1 here becomes 2 however long the answer takes.
    int count = weapon >= 0 ? registry->OwnedFor(skin, weapon) : registry->Owned(skin);
    Request(ServerRequestCode::BuyWeaponSkin, {{"index", registry->GetCustomCodeById(skin)}},
            ServerCallback(this,
                           [this, skin, weapon, count, price, cb](const std::string& answer) {
                               std::optional<engine::Value> json = engine::ParseJson(answer);
                               // Text that is not JSON, a value that is no table and a table with
                               // "error" all count as refusals and leave count and balance alone.
                               if (!json || !json->isTable() || json->Has("error")) return;
                               // Looked up again because the pointer from before the request may
                               // no longer be valid when the answer arrives.
                               data::WeaponSkins* skins = Registry();
                               if (!skins) return;
                               // Runs before the count and the balance change, so a callback that
                               // reads either still sees the old value.
                               cb();
                               if (weapon >= 0) {
                                   skins->SetOwnedFor(skin, weapon, count + 1);
                               } else {
                                   skins->SetOwned(skin, count + 1);
                               }
                               playerMoney3 -= static_cast<float>(price);
                               Velk::SendMonoMessage("ItemsCubesUpdate");
                           }),
            false);
}

void GameParamsScript::UseWeaponSkin(int weapon, int skin, engine::Ref<engine::Object> target, std::string method) {
    // Slot 0 of a setup holds the skin. It changes at once, and a negative number is stored as -1,
    // the same value that is sent.
    if (Inside(weaponsCurrentSkin, weapon)) weaponsCurrentSkin[weapon][0] = skin < 0 ? -1 : skin;
    Request(ServerRequestCode::UseWeaponSkin,
            {{"weaponId", Decimal(weapon)}, {"index", SkinText(skin < 0 ? -1 : skin)}},
            ServerCallback(this,
                           [target, method](const std::string&) {
                               if (!target || !target->Send(method)) {
                                   engine::LogError("profile: nothing received the answer {}", method);
                               }
                           }),
            false);
}

// Corrects the setup, stores it, sends it as one list and settles it when the answer comes. The
// span must hold at least kWeaponSetupValues entries; further ones are sent but not stored.
void GameParamsScript::UseWeaponUpgrade(int weapon, std::span<int> setup, engine::Ref<engine::Object> target,
                                        std::string method) {
    if (!Inside(weaponsCurrentSkin, weapon) || setup.size() < kWeaponSetupValues) {
        engine::LogError("profile: no setup of weapon {} to store", weapon);
        return;
    }
    data::WeaponSkins* registry = Registry();
    // A copy of the whole setup, taken before the loop overwrites it, since the callback may have
    // to restore it.
    std::array<int, kWeaponSetupValues> before = weaponsCurrentSkin[weapon];
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < setup.size(); ++i) {
        // A reference into the caller's span, so values cleared below are cleared for the caller
        // as well.
        int& value = setup[i];
        if (value < 0) value = -1;
        // Contains comes before the look-up in all() so that an unknown id is not used as an
        // index. A skin that needs level 12 is cleared to -1 for a player of level 9, while values
        // from 256 up skip the level test.
        if (i < kWeaponSetupValues && value >= 0 && value < kRegistryLevelChecked && registry &&
            registry->Contains(value) && registry->all()[value] && playerLevel() < registry->all()[value]->needLevel) {
            value = -1;
        }
        if (i < kWeaponSetupValues) weaponsCurrentSkin[weapon][i] = value;
        texts.push_back(SkinText(value));
    }
    Request(ServerRequestCode::UseWeaponSkin, {{"weaponId", Decimal(weapon)}, {"index", engine::Join(texts, ";")}},
            ServerCallback(this,
                           [this, weapon, before, target, method](const std::string& answer) {
                               std::optional<engine::Value> json = engine::ParseJson(answer);
                               // The signature is taken whenever the answer has one, before a
                               // refusal is looked for.
                               if (json && (*json)["ss"].isText()) InventorySignature = (*json)["ss"].AsText();
                               // A setup that the backend refused is not the weapon's: the one it kept is put back.
                               if (json && json->isTable() && !(*json)["error"].isNull() &&
                                   Inside(weaponsCurrentSkin, weapon)) {
                                   weaponsCurrentSkin[weapon] = before;
                               }
                               // Comes after a refused setup is put back, so the receiver reads
                               // the settled one.
                               if (!target || !target->Send(method, answer)) {
                                   engine::LogError("profile: nothing received the answer {}", method);
                               }
                           }),
            false);
}

// True means that the request was sent, not that the pack was granted; that is known only in the
// callback.
bool GameParamsScript::BuyOfferPack(const data::OfferPack& offer) {
    int price = offer.price[0];
    if (playerKeys() < price) {
        engine::Log("Not enough keys");
        return false;
    }
    int key = Velk::IS ? Velk::IS->keyItemId() : -1;
    // The keys are taken before the answer so that a second call in the meantime sees the lower
    // number: with 10 keys and a price of 6, it finds 4 and stops.
    if (Inside(inventarItems, key)) inventarItems[key] -= price;
    int offerId = offer.id, packId = offer.pack_id;
    Request(ServerRequestCode::BuyOfferPack, {{"pack", Decimal(packId)}, {"offer", Decimal(offerId)}},
            ServerCallback(this,
                           [this, key, price, offerId, packId](const std::string& answer) {
                               if (answer == "1") {
                                   // Refused: the keys come back, so that nothing changed.
                                   if (Inside(inventarItems, key)) inventarItems[key] += price;
                                   Velk::SendMonoMessage("ItemsCubesUpdate");
                                   return;
                               }
                               // Any answer other than "1" is read as the list of granted items.
                               if (Velk::IS) Velk::IS->giveMultiple(FastInventar::ParseMultiple(answer, true), true);
                               Velk::SendMonoMessage("ItemsCubesUpdate");
                               VelkAnalytics::SendStat(fmt::format("packoffer{} _{}", offerId, packId));
                               // As every purchase that the backend grants, it is confirmed to the player.
                               Lox2UI::MessageBox(Localize::T("ui_paymentsucc"), {});
                           }),
            false);
    return true;
}

bool GameParamsScript::GetPlayerMoneyDone(const std::string& answer) {
    constexpr std::size_t kMoneyFields = 6;
    std::vector<std::string> fields = engine::Split(answer, '^');
    // Exactly six fields are required, which also keeps the reads of the third and fourth within
    // the list.
    std::optional<int> silver = fields.size() == kMoneyFields ? engine::ParseInt(fields[2]) : std::nullopt;
    std::optional<int> gold = fields.size() == kMoneyFields ? engine::ParseInt(fields[3]) : std::nullopt;
    // Both numbers and the digest must pass before either balance is written, so a bad answer
    // cannot change just one of them.
    if (!silver || !gold || !Velk::SS ||
        !services::wire::HasValidAnswerSignature(answer, playerId, Velk::SS->signingKey())) {
        engine::LogError("profile: the money answer cannot be read or its digest is wrong");
        return false;
    }
    playerMoney = *silver;
    playerMoney3 = static_cast<float>(*gold);
    return true;
}

bool GameParamsScript::TaskEnd(const std::string& json) {
    std::optional<engine::Value> answer = engine::ParseJson(json);
    std::optional<int> task = answer ? data::TryConvert::StrictInt32((*answer)["task"]) : std::nullopt;
    std::optional<int> score = answer ? data::TryConvert::StrictInt32((*answer)["score"]) : std::nullopt;
    // ApplyAvail stands last so that it runs only once both the task and the score have been read.
    if (!task || !score || !ApplyAvail((*answer)["avail"])) {
        engine::LogError("profile: the task report's answer cannot be read");
        return false;
    }
    data::TaskBox::updateTask(*task, *score);
    Velk::SendMonoMessage("UpgradeTasks");
    return true;
}

bool GameParamsScript::MissionEnd(const std::string& json) {
    std::optional<engine::Value> answer = engine::ParseJson(json);
    return answer && data::MissionBox::onMissionEnd(*answer, {});
}

// Counts the weapons whose charm slot holds this charm, within the shorter of the catalogue's
// weapon list and the profile's setups.
int GameParamsScript::GetBreloquesUsageCount(int charm) const {
    int weapons = Velk::IS ? static_cast<int>(Velk::IS->weaponParams.size()) : 0;
    int used = 0;
    for (int weapon = 0; weapon < std::min(weapons, static_cast<int>(weaponsCurrentSkin.size())); ++weapon) {
        if (weaponsCurrentSkin[weapon][kCharmSlot] == charm) ++used;
    }
    return used;
}

void GameParamsScript::CheckBreloqueValid(int weapon) {
    data::WeaponSkins* registry = Registry();
    if (!Inside(weaponsCurrentSkin, weapon) || !registry) return;
    int charm = weaponsCurrentSkin[weapon][kCharmSlot];
    if (charm == -1) return;
    // A charm for any weapon is counted as a whole; a per-weapon mark only where the charm belongs to a weapon.
    int owned = registry->weaponId(charm) < 0 ? registry->Owned(charm) : registry->OwnedFor(charm, weapon);
    // The use count includes this weapon: 2 owned and 2 fitted is fine, 2 owned and 3 fitted
    // clears the charm here. That lowers the count to 2, so the next weapon checked with the same
    // charm keeps it.
    if (owned - GetBreloquesUsageCount(charm) < 0) {
        weaponsCurrentSkin[weapon][kCharmSlot] = -1;
        engine::LogError("breloque cheat detected");
    }
}

void GameParamsScript::CheckWeaponItemSetupValidity(int skin) {
    data::WeaponSkins* registry = Registry();
    // The overall count has to be updated before this call; while it is above 0 no setup is
    // touched.
    if (!registry || !registry->Contains(skin) || registry->Owned(skin) > 0) return;
    int weapon = registry->weaponId(skin);
    if (weapon < 0) {
        for (auto& setup : weaponsCurrentSkin) {
            if (setup[kCharmSlot] != skin) continue;
            setup[kCharmSlot] = -1;
            return;
        }
        return;
    }
    // A skin sits in slot 0, a modification of the weapon in the slot of its group: whichever holds it lets it go.
    if (!Inside(weaponsCurrentSkin, weapon) ||
        std::ranges::find(weaponsCurrentSkin[weapon], skin) == weaponsCurrentSkin[weapon].end()) {
        return;
    }
    std::ranges::replace(weaponsCurrentSkin[weapon], skin, -1);
    if (Velk::IS) {
        for (int index = 0; index < QuickSlotSets::kSets; ++index) {
            QuickSlotSets::Set& set = quickSlots.set(index);
            // ScanClearFI works on a vector, so each set is copied out, cleaned and copied back.
            // The smaller of the two sizes bounds the way back, in case the vector's length has
            // changed.
            std::vector<FastInventar> slots(set.begin(), set.end());
            Velk::IS->ScanClearFI(slots, false);
            std::copy_n(slots.begin(), std::min(slots.size(), set.size()), set.begin());
        }
    }
    // The weapon stand is refreshed only if it exists, and after the setup was cleared, so that it
    // shows the weapon without the skin.
    if (engine::Ref<MenuWeaponStand> stand = MenuWeaponStand::Instance()) {
        std::array<int, MenuWeaponStand::kSetupSlots> setup;
        // Reads as many values as the stand has slots, so kSetupSlots must not exceed the length
        // of a stored setup.
        std::copy_n(weaponsCurrentSkin[weapon].begin(), setup.size(), setup.begin());
        stand->UpdateWeapon(weapon, setup, playerLevel());
    }
}

}  // namespace velk
