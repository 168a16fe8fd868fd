/*
 * Runs the character list and the skin and clothes screen of the menus. Both build their entries
 * from the tables in Velk::IS and the profile in Velk::GPS, and show the look on a shared stand
 * through MainMenu. A clicked entry climbs to the nearest ICharItemContainer, which selects it and
 * updates the preview; buying and putting on go to Velk::GPS, and UpdateChar brings the entries up
 * to date. The previewed look is kept apart from the profile, and closing either screen dresses
 * the stand from the profile again.
 */
#include "game/inventory_ui/character/char_menus.h"
#include "game/economy/not_enough_money_dialog.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/core/velk_task.h"
#include "game/economy/battle_pass.h"
#include "game/economy/cases_dialog.h"
#include "game/platform/i_platform.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/framework/tools.h"
#include "game/ui/menus/home_menu.h"
#include "game/ui/menus/main_menu.h"
#include "game/ui/widgets/position_controller.h"

namespace velk {
namespace {

constexpr std::string_view kUseButton = "use";     // the button of a character-list entry that puts it on
constexpr std::string_view kPriceLabel = "label";  // the amount on a price button

// One null result covers a missing inventory, an index outside the table and an empty row, so
// callers need a single test.
std::shared_ptr<SkinDescObj> SkinAt(int skin) {
    if (!Velk::IS || skin < 0 || skin >= std::ssize(Velk::IS->skins)) return nullptr;
    return Velk::IS->skins[skin];
}

std::shared_ptr<CharDescObj> CharacterAt(int character) {
    if (!Velk::IS || character < 0 || character >= std::ssize(Velk::IS->chars)) return nullptr;
    return Velk::IS->chars[character];
}

// A count and not a flag, because some skins take several copies. An unknown skin counts as 0.
int SkinsHeld(int skin) {
    if (!Velk::GPS || skin < 0 || skin >= std::ssize(Velk::GPS->playerHasSkins)) return 0;
    return Velk::GPS->playerHasSkins[skin];
}

// With needCount = 3, two copies are not enough. The lower bound of 1 matters for skins with
// needCount 0, which a player holding none would otherwise own.
bool SkinOwned(const SkinDescObj& skin) { return SkinsHeld(skin.id) >= std::max(skin.needCount, 1); }

// A skin outside the price table gets a default value; the screens offer a skin only when the
// amount is above 0.
PriceValue SkinPrice(int skin) {
    if (!Velk::GPS || skin < 0 || skin >= std::ssize(Velk::GPS->skinPrice)) return {};
    return Velk::GPS->skinPrice[skin];
}

std::shared_ptr<DressDescObj> DressAt(int clothes) {
    if (!Velk::IS || clothes < 0 || clothes >= std::ssize(Velk::IS->dressItems)) return nullptr;
    return Velk::IS->dressItems[clothes];
}

bool ClothesOwned(int clothes) {
    return Velk::GPS && clothes >= 0 && clothes < std::ssize(Velk::GPS->playerHasClothes) &&
           Velk::GPS->playerHasClothes[clothes] >= 1;
}

/// The clothes place of a garment's group, -1 for a group that no place takes.
int PlaceOf(const DressDescObj& dress) {
    // The position in this order is also the index into a character's clothes list, so the two
    // must keep the same order.
    const auto& order = InventoryDressDesc::drawItemsOrder;
    auto found = std::ranges::find(order, dress.group);
    return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

std::string JoinClothes(const std::vector<int>& clothes) {
    std::string text;
    // Every place is written, the empty ones too, since the position carries the meaning: {3, -1,
    // 7} becomes "3;-1;7".
    for (std::size_t i = 0; i < clothes.size(); ++i) text += (i > 0 ? ";" : "") + std::to_string(clothes[i]);
    return text;
}

std::vector<int> Clothes(int character) {
    // Without a profile or for an unknown character all eight places are -1. In every case the
    // result is a copy, so callers can try garments on without touching the profile.
    if (!Velk::GPS || character < 0 || character >= GameParamsScript::kCharacters) return std::vector<int>(8, -1);
    const auto& clothes = Velk::GPS->playerCharConfig[character].clothes;
    return {clothes.begin(), clothes.end()};
}

/// The nearest screen above the object that takes the clicks of character items.
ICharItemContainer* ContainerAbove(engine::Object& object) {
    // The walk starts at the object itself. The dynamic_cast crosses from the component to the
    // interface, which works for a screen class that derives from both.
    for (engine::Ref<engine::Object> at = &object; at; at = at->parent()) {
        for (engine::Component* component : at->componentList()) {
            if (auto* container = dynamic_cast<ICharItemContainer*>(component)) return container;
        }
    }
    return nullptr;
}

/// The entry whose button is being pressed.
engine::Ref<CharItem> EntryOfPressedButton() {
    // The button lies somewhere inside the entry, so the entry is looked for upwards. Null when no
    // button is being handled.
    engine::Ref<engine::Button> pressed = engine::Button::current();
    return pressed ? pressed->object()->GetInParents<CharItem>() : nullptr;
}

/// Whether the player may play the character: he owns the skin it wears.
bool Playable(int character) {
    if (!Velk::GPS) return false;
    std::shared_ptr<SkinDescObj> skin = SkinAt(Velk::GPS->GetCurrentCharSkin(character));
    return skin && SkinOwned(*skin);
}

/// Sends the look of a character that becomes the one played. The backend keeps one worn skin and one list of clothes,
/// and gives the clothes back to the character whose skin it holds, so a change of character sends both, or the next
/// start would dress one character in another's clothes.
void SendLookOfNewlyPlayed(int character) {
    // Must run before ChooseCharacter: once the character is the one played, this test returns and
    // its look would not be sent.
    if (!Velk::GPS || character == Velk::GPS->playerChar()) return;
    Velk::GPS->SetSkin(character, Velk::GPS->GetCurrentCharSkin(character));
    Velk::GPS->SetClothes(character, JoinClothes(Clothes(character)));
}

// Without a profile there is no level to compare, and the skin passes.
bool LevelAllows(const SkinDescObj& skin) { return !Velk::GPS || Velk::GPS->playerLevel() >= skin.needLevel; }

/// The character slot of the current loadout set takes the character, and the sets are saved.
void ChooseCharacter(int character) {
    if (!Velk::GPS) return;
    Velk::GPS->fastInventar()[QuickSlotSets::kCharacterSlot] = FastInventar(InventarType::Character, character);
    Velk::GPS->SaveFastInventory();
}

}  // namespace

// The shared base.

void CharRoomMenu::Describe(engine::Type<CharRoomMenu>& type) {
    type.Field("roomCharacter", &CharRoomMenu::roomCharacter)
        .Field("newCharRotation", &CharRoomMenu::newCharRotation)
        .Message("CharRight", &CharRoomMenu::CharRight)
        .Message("CharLeft", &CharRoomMenu::CharLeft);
}

engine::Ref<engine::Object> CharRoomMenu::Stand() const {
    // A stand set on the screen itself goes before the main menu's. Null when neither exists, and
    // then Update turns nothing.
    if (roomCharacter) return roomCharacter;
    engine::Ref<MainMenu> root = MainMenu::meinMenu();
    return root ? root->roomCharacter : nullptr;
}

void CharRoomMenu::ApplyDress(int playerSkin, const std::vector<int>& tempClothes) {
    if (engine::Ref<MainMenu> root = MainMenu::meinMenu()) root->ApplyDress(playerSkin, tempClothes);
}

void CharRoomMenu::Select(const engine::Ref<CharItem>& item) {
    // The old entry is cleared only if it is another one, so selecting the same entry again just
    // confirms its mark. A null item clears the selection.
    if (_selectedItem && _selectedItem != item) _selectedItem->SetSelected(false);
    _selectedItem = item;
    if (item) item->SetSelected(true);
}

void CharRoomMenu::Update() {
    engine::Ref<engine::Object> stand = Stand();
    if (!stand) return;
    engine::Quat target = engine::Euler({0, newCharRotation, 0});
    // Each frame covers a share of the remaining angle, so the turn slows as it nears the target.
    // The cap at 1 stops a long frame from overshooting: a product of 1.5 lands on the target.
    float share = std::min(1.0f, kTurnFollow * engine::Time::delta());
    stand->SetLocalRotation(engine::Slerp(stand->localRotation(), target, share));
}

void CharDragArea::Describe(engine::Type<CharDragArea>& type) { type.Base<engine::Component>(); }

void CharDragArea::OnDrag(engine::Vec2 delta) {
    // Only the horizontal part of the drag turns the stand, on whichever room screen lies above
    // this area.
    if (engine::Ref<CharRoomMenu> screen = object()->GetInParents<CharRoomMenu>()) screen->TurnBy(delta.x);
}

// List entries.

void CharItem::Describe(engine::Type<CharItem>& type) {
    type.Field("isSetSprite", &CharItem::isSetSprite)
        .Field("checkmark", &CharItem::checkmark)
        .Field("rareSprite", &CharItem::rareSprite)
        .Field("lockSprite", &CharItem::lockSprite)
        .Field("bucksSprite", &CharItem::bucksSprite)
        .Field("keysSprite", &CharItem::keysSprite)
        .Field("itemId", &CharItem::itemId)
        .Field("type", &CharItem::type)
        .Field("idCustom", &CharItem::idCustom);
}

void CharItem::SetIsSet(bool set) {
    // Kept even without a sprite, because Rebuild treats an entry that is set as owned.
    _isSet = set;
    if (isSetSprite) isSetSprite->object()->SetActive(set);
}

void CharItem::SetSelected(bool selected) {
    _selected = selected;
    if (checkmark) checkmark->alpha = selected ? 1.f : 0.f;
}

void CharItem::Start() {
    // Applies the stored flag again, so a selection made before Start keeps its mark.
    SetSelected(_selected);
    if (rareSprite && Velk::IS && itemId >= 0) {
        std::shared_ptr<SkinDescObj> skin = SkinAt(itemId);
        int rarity = skin ? static_cast<int>(skin->rareType) : 0;
        rareSprite->color = Velk::IS->getRareColor(rarity);
    }
}

void CharItem::Enable() {
    // The lists instantiate an entry first and fill in itemId and type afterwards. Waiting one
    // frame lets Rebuild see those values instead of the template's. The test inside skips an
    // entry that no longer exists by then.
    engine::Ref<CharItem> self = this;
    data::VelkTask::ExecuteNextFrame([self] {
        if (self) self->Rebuild();
    });
}

void CharItem::OnClick() {
    // The entry does not know its screen; the nearest container above decides what a click means,
    // so the same entry works in both lists.
    if (ICharItemContainer* screen = ContainerAbove(*object())) screen->onItemSelect(this);
}

void CharItem::Rebuild() {
    // An id of -1 means that no item has been given yet.
    if (itemId == -1 || !lockSprite) return;
    if (type != 0) {
        std::shared_ptr<DressDescObj> dress = DressAt(itemId);
        if (!dress) return;
        bool owned = ClothesOwned(itemId) || _isSet;
        // A hidden garment with a case type can be had only from a case, so it shows the lock and
        // no price.
        bool caseOnly = dress->hidden && dress->caseType != CaseType::None;
        bool locked = Velk::GPS && Velk::GPS->playerLevel() < dress->needLevel;
        lockSprite->SetActive((caseOnly || locked) && !owned);
        // An id past the end of the price table counts as 0, which means not for sale.
        int price = Velk::GPS && itemId < std::ssize(Velk::GPS->clothesPrice) ? Velk::GPS->clothesPrice[itemId] : 0;
        // Lock and price exclude each other here: a garment that is locked by level or comes from
        // a case shows no price even if the table has one.
        if (bucksSprite) bucksSprite->SetActive(!owned && !caseOnly && !locked && price > 0);
        // Clothes have no gold price, so this mark stays off.
        if (keysSprite) keysSprite->SetActive(false);
        return;
    }
    std::shared_ptr<SkinDescObj> skin = SkinAt(itemId);
    if (!skin) return;
    bool owned = SkinOwned(*skin) || _isSet;
    // For skins the battle pass counts like hiding, but only together with a case type.
    bool caseOnly = (skin->hidden || skin->inBattlePass) && skin->caseType != CaseType::None;
    PriceValue price = SkinPrice(itemId);
    bool priced = !caseOnly && !owned && price.amount > 0;
    lockSprite->SetActive(caseOnly && !owned);
    // At most one of the two marks shows, chosen by the currency of the price.
    if (bucksSprite) bucksSprite->SetActive(priced && !price.gold);
    if (keysSprite) keysSprite->SetActive(priced && price.gold);
}

void PersItem::Describe(engine::Type<PersItem>& type) {
    type.Base<CharItem>()
        .Field("persNameLabel", &PersItem::persNameLabel)
        .Field("persIcon", &PersItem::persIcon)
        .Message("UpdateChar", &PersItem::UpdateChar);
}

void PersItem::Rebuild() {
    if (type != 0) {
        std::shared_ptr<DressDescObj> dress = DressAt(itemId);
        if (!dress) return;
        if (rareSprite && Velk::IS) rareSprite->color = Velk::IS->getRareColor(static_cast<int>(dress->rareType));
        if (persNameLabel) persNameLabel->SetText(Localize::T(fmt::format("clothesName[{}]", itemId)));
        if (persIcon) persIcon->texture = ResourceManager::getInventarDressTex(itemId);
        // The base sets the lock and the price marks; the lines above add only the rarity, name
        // and picture.
        CharItem::Rebuild();
        return;
    }
    // An entry given only a character takes that character's skin, and keeps it in itemId for
    // later rebuilds.
    if (itemId < 0 && Velk::GPS) itemId = Velk::GPS->GetCharSkin(idCustom, false);
    std::shared_ptr<SkinDescObj> skin = SkinAt(itemId);
    if (!skin) return;
    if (rareSprite && Velk::IS) rareSprite->color = Velk::IS->getRareColor(static_cast<int>(skin->rareType));
    if (persNameLabel) persNameLabel->SetText(Localize::T(fmt::format("skinName[{}]", itemId)));
    if (persIcon) persIcon->texture = ResourceManager::getCharSkinsTex(itemId);
    // One held copy removes the lock here, whatever needCount asks for.
    if (lockSprite) lockSprite->SetActive(SkinsHeld(itemId) < 1);
}

// The character list.

void CharMenu::Describe(engine::Type<CharMenu>& type) {
    type.Base<CharRoomMenu>()
        .Field("itemTemplate", &CharMenu::itemTemplate)
        .Field("container", &CharMenu::container)
        .Field("currentChar", &CharMenu::currentChar)
        .Message("onBuyClick", &CharMenu::onBuyClick)
        .Message("onApplyClick", &CharMenu::onApplyClick)
        .Message("UpdateChar", &CharMenu::UpdateChar)
        .Message("onAssetsLoaded", &CharMenu::onAssetsLoaded);
}

void CharMenu::Wake() { _infoArmor = object()->GetInChildren<InfoArmor>(engine::Search::All); }

// Shows the profile's look of currentChar; this screen has no clothes being tried on.
void CharMenu::Dress() {
    if (!Velk::GPS) return;
    int skin = Velk::GPS->GetCurrentCharSkin(currentChar);
    std::vector<int> clothes = Clothes(currentChar);
    ApplyDress(skin, clothes);
    if (_infoArmor) _infoArmor->Show(currentChar, skin, clothes);
}

void CharMenu::Enable() {
    newCharRotation = kRestYaw;
    if (Velk::GPS) {
        // A negative character number, when none is chosen, opens the list at the first character.
        currentChar = std::max(Velk::GPS->playerChar(), 0);
        playerSkin = Velk::GPS->playerSkin();
    }
    Invalidate();
    Dress();
}

void CharMenu::Disable() {
    if (Velk::GPS) playerSkin = Velk::GPS->playerSkin();
    // A character only looked at must not stay on the stand after the screen closes.
    MainMenu::ApplyDressFromProfile();
}

void CharMenu::onAssetsLoaded(int) { Dress(); }

void CharMenu::Invalidate() {
    // Without the tables or the profile the list is left as it is instead of being emptied.
    if (!container || !itemTemplate || !Velk::IS || !Velk::GPS) return;
    VGUITools::removeAllChildren(*container->object(), true);
    // The entries are gone at this point, so the reference must go before Select could try to
    // clear the mark of one of them.
    _selectedItem = nullptr;
    std::vector<int> kept;
    for (int id = 0; id < std::ssize(Velk::IS->chars); ++id) {
        std::shared_ptr<SkinDescObj> skin = Velk::IS->GetCharSkinDesc(id, false);
        if (!skin) continue;
        // A hidden skin that no case drops cannot be obtained, so its character is listed only if
        // the player already holds a copy.
        if (skin->caseType == CaseType::None && skin->hidden && SkinsHeld(skin->id) == 0) continue;
        kept.push_back(id);
    }
    // The id breaks ties, which std::ranges::sort would otherwise leave in no particular order:
    // with orders 2, 1, 1 for ids 0, 1, 2 the list reads 1, 2, 0.
    auto order = [](int id) { return std::pair(CharacterAt(id) ? CharacterAt(id)->order : 0, id); };
    std::ranges::sort(kept, {}, order);
    for (int id : kept) {
        engine::Ref<engine::Object> made = engine::Instantiate(itemTemplate, container->object());
        made->SetActive(true);
        made->SetName(fmt::format("C{:03}", id));
        engine::Ref<CharItem> entry = made->Get<CharItem>();
        if (!entry) continue;
        entry->idCustom = id;
        bool chosen = id == std::max(Velk::GPS->playerChar(), 0);
        entry->SetIsSet(chosen);
        entry->itemId = Velk::GPS->GetCurrentCharSkin(id);
        entry->type = 0;
        ShowOffer(*entry);
        // The first entry is taken for the time being and the played character replaces it when
        // its turn comes, so a list with entries has a selection even if that character was left
        // out.
        if (chosen || !_selectedItem) Select(entry);
    }
    container->Reposition();
}

// Sets the price marks and the use button of one entry. Unlike CharItem::Rebuild it also holds the
// price back while the player's level is too low.
void CharMenu::ShowOffer(CharItem& entry) {
    std::shared_ptr<SkinDescObj> skin = SkinAt(entry.itemId);
    bool owned = skin && SkinOwned(*skin);
    bool caseOnly = skin && (skin->hidden || skin->inBattlePass) && skin->caseType != CaseType::None;
    PriceValue cost = SkinPrice(entry.itemId);
    bool priced = skin && !owned && !caseOnly && cost.amount > 0 && LevelAllows(*skin);
    // Both marks go through the same steps, and the currency decides which of the two may show.
    for (const auto& [mark, shown] :
         {std::pair{entry.bucksSprite, priced && !cost.gold}, std::pair{entry.keysSprite, priced && cost.gold}}) {
        if (!mark) continue;
        mark->SetActive(shown);
        engine::Ref<engine::Object> label = mark->Find(kPriceLabel);
        if (engine::Ref<engine::Label> amount = label ? label->Get<engine::Label>() : nullptr)
            amount->SetText(std::to_string(cost.amount));
    }
    // TODO(economy): the way to the case that drops a case-only character (onFindClick), once a character's first
    // skin comes only from a case; the skin screen leads to the case of a case-only skin.
    if (engine::Ref<engine::Object> use = entry.object()->Find(kUseButton))
        use->SetActive(owned && entry.idCustom != Velk::GPS->playerChar());
}

void CharMenu::onItemSelect(const engine::Ref<CharItem>& item) {
    if (!item) return;
    Select(item);
    __charid = item->idCustom;
    // An entry without a skin leaves the previous one in place.
    if (item->itemId != -1) playerSkin = item->itemId;
    currentChar = item->idCustom;
    Dress();
    // The character is sent after opening, because the skin screen's Enable lists the profile's
    // character and SendSelectItemId then replaces it.
    if (engine::Ref<CustomCharMenu> skins = Lox2Menu::OpenTab<CustomCharMenu>("customizechar_menu", true)) {
        skins->SendSelectItemId(__charid);
    }
}

void CharMenu::onBuyClick() {
    engine::Ref<CharItem> entry = EntryOfPressedButton();
    // Each entry has its own price button, so the purchase concerns the pressed entry and not the
    // selected one. Nothing is sent while an earlier request awaits its answer.
    if (!entry || !Velk::GPS || (Velk::SS && Velk::SS->waitingForAnswer())) return;
    PriceValue cost = SkinPrice(entry->itemId);
    // A gold price is held against the gold balance, as the skin screen does, not against the keys.
    if (std::optional<CustomCharMenu::Shortfall> short_ =
            CustomCharMenu::ShortOf(cost.amount, cost.gold, Velk::GPS->playerMoney, Velk::GPS->playerMoney3)) {
        // The dialog gets the missing amount, not the full price.
        DialogNotEnoughMoney::OpenFor(short_->gold, short_->amount);
        return;
    }
    if (Velk::IS) Velk::IS->chosenSkin = entry->itemId;
    Velk::GPS->BuySkin(entry->idCustom, entry->itemId);
    if (Velk::SN) Velk::SN->PostSkinOnWall(entry->itemId);
}

void CharMenu::onApplyClick() {
    engine::Ref<CharItem> entry = EntryOfPressedButton();
    if (!entry) return;
    std::shared_ptr<SkinDescObj> skin = SkinAt(entry->itemId);
    // A character is put on only if the skin it wears is owned.
    if (!skin || !SkinOwned(*skin)) return;
    Select(entry);
    // The order counts: the look is sent while the old character is still the one played, then the
    // slot changes, and UpdateChar afterwards compares the entries with the new choice.
    SendLookOfNewlyPlayed(entry->idCustom);
    ChooseCharacter(entry->idCustom);
    currentChar = entry->idCustom;
    UpdateChar();
    entry->SetIsSet(true);
}

void CharMenu::UpdateChar() {
    if (!container || !Velk::GPS) return;
    // Refreshes the entries in place instead of building the list again, so the selection
    // survives.
    for (engine::Object* child : container->object()->childList()) {
        engine::Ref<CharItem> entry = child->Get<CharItem>();
        if (!entry) continue;
        // The flag and the skin have to be set before Rebuild, which reads both.
        entry->SetIsSet(entry->idCustom == Velk::GPS->playerChar());
        entry->itemId = Velk::GPS->GetCurrentCharSkin(entry->idCustom);
        entry->Rebuild();
        // Follows Rebuild because both write the price marks, and this one also weighs the
        // player's level.
        ShowOffer(*entry);
        if (entry->selected()) Select(entry);
    }
    Dress();
}

// The skin screen.

void CustomCharMenu::Describe(engine::Type<CustomCharMenu>& type) {
    type.Base<CharRoomMenu>()
        .Field("camera", &CustomCharMenu::camera)
        .Field("itemInfo", &CustomCharMenu::itemInfo)
        .Field("itemTemplate", &CustomCharMenu::itemTemplate)
        .Field("grid", &CustomCharMenu::grid)
        .Field("price", &CustomCharMenu::price)
        .Field("keyButton", &CustomCharMenu::keyButton)
        .Field("priceLabel", &CustomCharMenu::priceLabel)
        .Field("keyLabel", &CustomCharMenu::keyLabel)
        .Field("apply", &CustomCharMenu::apply)
        .Field("inUse", &CustomCharMenu::inUse)
        .Field("countLabel", &CustomCharMenu::countLabel)
        .Field("rareLabel", &CustomCharMenu::rareLabel)
        .Field("_nameLabel", &CustomCharMenu::_nameLabel)
        .Field("levelLabel", &CustomCharMenu::levelLabel)
        .Field("findCase", &CustomCharMenu::findCase)
        .Field("findBP", &CustomCharMenu::findBP)
        .Field("homeMenu", &CustomCharMenu::homeMenu)
        .Field("SkinPosition", &CustomCharMenu::SkinPosition)
        .Field("filters", &CustomCharMenu::filters)
        .Message("onFilter", &CustomCharMenu::onFilter)
        .Message("onBuyClick", &CustomCharMenu::onBuyClick)
        .Message("onApplyClick", &CustomCharMenu::onApplyClick)
        .Message("onFindClick", &CustomCharMenu::onFindClick)
        .Message("onFindInBPClick", &CustomCharMenu::onFindInBPClick)
        .Message("UpdateChar", &CustomCharMenu::UpdateChar)
        .Message("onAssetsLoaded", &CustomCharMenu::onAssetsLoaded);
}

// A character chosen by a caller goes before the played one. The result is never negative, so the
// first character stands in when nothing is known.
int CustomCharMenu::Character() const {
    if (_currentChar >= 0) return _currentChar;
    return Velk::GPS ? std::max(Velk::GPS->playerChar(), 0) : 0;
}

// Returns nothing when the balance covers the price, an exact match included. A price of 500
// against 320 silver gives a shortfall of 180. The sum is a double because the gold balance is
// one.
std::optional<CustomCharMenu::Shortfall> CustomCharMenu::ShortOf(int price, bool gold, int silver, double goldBalance) {
    double held = gold ? goldBalance : static_cast<double>(silver);
    if (held >= price) return std::nullopt;
    return Shortfall{gold, price - held};
}

void CustomCharMenu::CopyLook(int character) {
    // Throws away whatever was being tried on and starts again from the profile.
    tempClothes = Clothes(character);
    playerSkin = Velk::GPS ? Velk::GPS->GetCurrentCharSkin(character) : -1;
}

void CustomCharMenu::Dress() {
    // A negative skin means none has been taken yet; the character's current one fills in.
    if (playerSkin < 0 && Velk::GPS) playerSkin = Velk::GPS->GetCurrentCharSkin(Character());
    ApplyDress(playerSkin, tempClothes);
}

void CustomCharMenu::Start() {
    if (!homeMenu) homeMenu = engine::FindFirst<HomeMenu>(engine::Search::All);
    // The same call in Enable does nothing while homeMenu is not found yet, so it is repeated once
    // the search above is done.
    MoveCamera();
}

void CustomCharMenu::MoveCamera() {
    if (homeMenu && homeMenu->Cam && SkinPosition) homeMenu->Cam->MoveTo(SkinPosition);
}

void CustomCharMenu::Enable() {
    MoveCamera();
    if (engine::Ref<MainMenu> root = MainMenu::meinMenu(); root && camera) root->SetRoomCamera(camera);
    // Must come before Invalidate: the lists read playerSkin to find the entry to select, and
    // selecting a garment works on tempClothes.
    CopyLook(Character());
    // Hidden first and shown again by the selection inside Invalidate, so an empty list leaves it
    // hidden.
    if (itemInfo) itemInfo->SetActive(false);
    newCharRotation = kRestYaw;
    Invalidate();
    Dress();
}

void CustomCharMenu::Disable() {
    newCharRotation = kRestYaw;
    // Sets the stand straight at once instead of leaving it to the gradual turn in Update.
    if (engine::Ref<engine::Object> stand = Stand()) stand->SetLocalRotation(engine::Euler({0, kRestYaw, 0}));
    // Undoes MoveCamera under the same conditions, so the camera goes back only if this screen
    // could have moved it.
    if (homeMenu && homeMenu->Cam && SkinPosition) homeMenu->Cam->BackToLastPos();
    // The next opening lists the profile's character unless a caller chooses another.
    _currentChar = -1;
    MainMenu::ApplyDressFromProfile();
}

void CustomCharMenu::onAssetsLoaded(int) { Dress(); }

void CustomCharMenu::SendSelectItemId(int id) {
    // The id is a character's, not a skin's. It stays in force until Disable resets it.
    _currentChar = id;
    CopyLook(id);
    Invalidate();
    Dress();
}

void CustomCharMenu::Invalidate() {
    if (!grid || !itemTemplate || !Velk::IS || !Velk::GPS) return;
    // The garment's id is read before the entries are removed, so ListClothes can select it again.
    // Skins need no such note because playerSkin remembers theirs.
    int kept = _selectedItem && _selectedItem->type != 0 ? _selectedItem->itemId : -1;
    VGUITools::removeAllChildren(*grid->object(), true);
    _selectedItem = nullptr;
    // The first filter lists skins, any other one clothes.
    if (clothesTypeNum == 0) {
        ListSkins(Character());
    } else {
        ListClothes(Character(), kept);
    }
}

void CustomCharMenu::ListSkins(int character) {
    std::shared_ptr<CharDescObj> desc = CharacterAt(character);
    if (!desc) return;
    std::vector<std::shared_ptr<SkinDescObj>> listed;
    for (const std::shared_ptr<SkinDescObj>& skin : desc->skins) {
        if (!skin) continue;
        bool some = SkinsHeld(skin->id) != 0;
        // A skin whose copy value is above the profile's minCopyright is left out unless the
        // player already holds it.
        bool allowed = static_cast<int>(skin->copy) <= Velk::GPS->minCopyright || some;
        // A hidden skin still shows if a case drops it or the player has a copy.
        bool shown = skin->caseType != CaseType::None || !skin->hidden || some;
        if (allowed && shown) listed.push_back(skin);
    }
    std::ranges::sort(listed, {}, [](const auto& skin) { return std::pair(skin->order, skin->id); });
    int worn = Velk::GPS->GetCurrentCharSkin(character);
    engine::Ref<CharItem> chosen;
    for (const std::shared_ptr<SkinDescObj>& skin : listed) {
        engine::Ref<engine::Object> made = engine::Instantiate(itemTemplate, grid->object());
        made->SetActive(true);
        made->SetName(fmt::format("S{:03}", skin->id));
        engine::Ref<CharItem> entry = made->Get<CharItem>();
        if (!entry) continue;
        entry->idCustom = character;
        entry->itemId = skin->id;
        entry->type = 0;
        // The worn skin is marked only if it is also owned, since a character can have a current
        // skin that was never bought.
        entry->SetIsSet(skin->id == worn && SkinOwned(*skin));
        // The skin on the preview stays chosen when the list is built again, else the worn one.
        if (skin->id == (playerSkin >= 0 ? playerSkin : worn) || !chosen) chosen = entry;
    }
    grid->Reposition();
    // Selecting fills the info panel and dresses the preview. With an empty list the entry is null
    // and the call returns at once.
    onItemSelect(chosen);
}

void CustomCharMenu::ListClothes(int character, int kept) {
    std::vector<int> worn = Clothes(character);
    engine::Ref<CharItem> chosen;
    for (const std::shared_ptr<DressDescObj>& dress : Velk::IS->dressItems) {
        // A hidden garment is listed only when owned, even if a case drops it; skins are treated
        // more openly.
        if (!dress || (dress->hidden && !ClothesOwned(dress->id))) continue;
        int place = PlaceOf(*dress);
        // A garment whose group has no place cannot be worn and would index outside the list.
        if (place < 0 || place >= std::ssize(worn)) continue;
        engine::Ref<engine::Object> made = engine::Instantiate(itemTemplate, grid->object());
        made->SetActive(true);
        made->SetName(fmt::format("D{:03}", dress->id));
        engine::Ref<CharItem> entry = made->Get<CharItem>();
        if (!entry) continue;
        entry->idCustom = character;
        entry->itemId = dress->id;
        // Zero is reserved for skins, so the place is stored one higher: place 2 becomes type 3,
        // and SelectClothes and onApplyClick take the 1 off again.
        entry->type = 1 + place;
        entry->SetIsSet(worn[place] == dress->id);
        // The first garment is the default, and the one selected before the rebuild replaces it.
        // With kept at -1 the first stays.
        if (!chosen || dress->id == kept) chosen = entry;
    }
    grid->Reposition();
    onItemSelect(chosen);
}

void CustomCharMenu::onFilter() {
    engine::Ref<engine::Toggle> changed = engine::Toggle::current();
    // Switching between filters can report the one going off as well as the one coming on; only
    // the latter is handled.
    if (!changed || !changed->value()) return;
    auto found = std::ranges::find_if(filters, [&](const auto& toggle) { return toggle.get() == changed; });
    if (found == filters.end()) return;
    if (itemInfo) itemInfo->SetActive(false);
    // The toggle's position in filters is the list it opens, so their order in the scene matters
    // and the first must be the skins.
    clothesTypeNum = static_cast<int>(found - filters.begin());
    // A garment tried on but not put on is dropped when the list changes.
    CopyLook(Character());
    Invalidate();
    Dress();
}

void CustomCharMenu::ShowOffer(bool priced, PriceValue cost, bool owned, bool inUse) {
    if (price) price->SetActive(priced && !cost.gold);
    if (keyButton) keyButton->SetActive(priced && cost.gold);
    // The amount goes to the label of the currency in question; the other one keeps its old text,
    // but its button is hidden.
    if (engine::Ref<engine::Label> amount = cost.gold ? keyLabel : priceLabel)
        amount->SetText(std::to_string(cost.amount));
    if (apply) apply->SetActive(owned && !inUse);
    // The parameter has the same name as the member, hence the explicit this.
    if (this->inUse) this->inUse->SetActive(inUse);
}

void CustomCharMenu::SelectClothes(const engine::Ref<CharItem>& item) {
    std::shared_ptr<DressDescObj> dress = DressAt(item->itemId);
    int place = item->type - 1;
    // The place is used as an index below, so it is checked before anything on the screen changes.
    if (!dress || place < 0 || place >= std::ssize(tempClothes)) return;
    Select(item);
    if (itemInfo) itemInfo->SetActive(true);
    bool owned = ClothesOwned(item->itemId);
    bool worn = Clothes(Character())[place] == item->itemId;
    bool locked = Velk::GPS->playerLevel() < dress->needLevel;
    int amount = item->itemId < std::ssize(Velk::GPS->clothesPrice) ? Velk::GPS->clothesPrice[item->itemId] : 0;
    bool caseOnly = dress->hidden && dress->caseType != CaseType::None;
    // A garment counts as in use only on the played character. Worn by another one, it can still
    // be applied, which makes that character the played one.
    bool played = Character() == Velk::GPS->playerChar();
    // The use button also needs a playable character, since putting a garment on makes him the one
    // played.
    ShowOffer(!owned && !caseOnly && !locked && amount > 0, {amount, false}, owned && Playable(Character()),
              owned && worn && played);
    ShowFinds(false, false);
    if (countLabel) countLabel->object()->SetActive(false);
    if (levelLabel) {
        levelLabel->object()->SetActive(locked && !owned);
        levelLabel->SetText(Localize::Format("ui_needs_level", dress->needLevel));
    }
    // The preview wears the garment over what the character wears.
    tempClothes = Clothes(Character());
    tempClothes[place] = item->itemId;
    int rarity = static_cast<int>(dress->rareType);
    if (rareLabel) {
        rareLabel->SetText(Localize::T(fmt::format("ui_rarelabel[{}]", rarity)));
        rareLabel->color = Velk::IS->getRareColor(rarity);
    }
    if (_nameLabel) _nameLabel->SetText(Localize::T(fmt::format("clothesName[{}]", item->itemId)));
    Dress();
}

void CustomCharMenu::onItemSelect(const engine::Ref<CharItem>& item) {
    if (!item || !Velk::GPS || !Velk::IS) return;
    if (item->type != 0) return SelectClothes(item);
    std::shared_ptr<SkinDescObj> skin = SkinAt(item->itemId);
    if (!skin) return;
    Select(item);
    if (itemInfo) itemInfo->SetActive(true);
    Lox2UI::ToggleFIMark(FastInventar(InventarType::Skin, item->itemId), false);
    PriceValue cost = SkinPrice(item->itemId);
    bool owned = SkinOwned(*skin);
    bool worn = item->itemId == Velk::GPS->GetCurrentCharSkin(Character());
    // The battle pass is left out here, unlike in the lists, because it has its own button and its
    // own test in the price below.
    bool caseOnly = skin->hidden && skin->caseType != CaseType::None;
    bool needsCount = !owned && skin->needCount > 1;
    if (countLabel) {
        countLabel->object()->SetActive(needsCount);
        // Shows progress towards a skin that takes several copies, such as "2/5".
        if (needsCount) countLabel->SetText(fmt::format("{}/{}", SkinsHeld(item->itemId), skin->needCount));
    }
    // The backend sells a skin from its level on, so below it the screen says when instead of offering it.
    bool locked = !owned && Velk::GPS->playerLevel() < skin->needLevel;
    bool priced = !caseOnly && !owned && !locked && !skin->inBattlePass && cost.amount > 0;
    if (levelLabel) {
        levelLabel->object()->SetActive(locked);
        levelLabel->SetText(Localize::Format("ui_needs_level", skin->needLevel));
    }
    // Use also makes a character the one played, so a skin worn by another character is used from here too.
    ShowOffer(priced, cost, owned, owned && worn && Character() == Velk::GPS->playerChar());
    // The way to the pass shows only while a pass is active, the way to the case only for a skin
    // that comes from one; an owned skin shows neither.
    ShowFinds(!owned && skin->inBattlePass && BattlePass(*Velk::GPS.get()).IsBattlepassActive(), !owned && caseOnly);
    if (findCase && !owned && caseOnly) {
        if (engine::Ref<CaseButtonIcon> icon = findCase->Get<CaseButtonIcon>()) {
            icon->DetectCaseIco({InventarType::Skin, item->itemId});
        }
    }
    // Remembered so that a rebuilt list selects this skin again and Dress puts it on the stand.
    playerSkin = item->itemId;
    int rarity = static_cast<int>(skin->rareType);
    if (rareLabel) {
        rareLabel->SetText(Localize::T(fmt::format("ui_rarelabel[{}]", rarity)));
        rareLabel->color = Velk::IS->getRareColor(rarity);
    }
    if (_nameLabel) _nameLabel->SetText(Localize::T(fmt::format("skinName[{}]", item->itemId)));
    Dress();
}

void CustomCharMenu::onBuyClick() {
    // This screen has a single price button, so the purchase concerns the selected entry. It waits
    // while an earlier request is unanswered.
    if (!_selectedItem || !Velk::GPS || (Velk::SS && Velk::SS->waitingForAnswer())) return;
    int skin = _selectedItem->itemId;
    bool clothes = _selectedItem->type != 0;
    PriceValue cost = SkinPrice(skin);
    // For a garment the same number indexes the clothes table instead, and the price is in silver.
    if (clothes) cost = {skin < std::ssize(Velk::GPS->clothesPrice) ? Velk::GPS->clothesPrice[skin] : 0, false};
    if (std::optional<Shortfall> short_ =
            ShortOf(cost.amount, cost.gold, Velk::GPS->playerMoney, Velk::GPS->playerMoney3)) {
        DialogNotEnoughMoney::OpenFor(short_->gold, short_->amount);
        return;
    }
    if (clothes) {
        // The answer goes to the inventory's object as the message "BuyClothesDone", not to this
        // screen.
        if (Velk::IS) Velk::GPS->BuyClothes(skin, Velk::IS->object(), "BuyClothesDone");
        return;
    }
    if (Velk::IS) Velk::IS->chosenSkin = skin;
    Velk::GPS->BuySkin(Character(), skin);
    if (Velk::SN) Velk::SN->PostSkinOnWall(skin);
}

void CustomCharMenu::ShowFinds(bool pass, bool box) {
    if (findBP) findBP->SetActive(pass);
    if (findCase) findCase->SetActive(box);
}

void CustomCharMenu::onFindClick() {
    // Only skins lead to a case; a selected garment is ignored.
    if (_selectedItem && _selectedItem->type == 0 && _selectedItem->itemId >= 0) {
        CasesDialog::ShowDialog({InventarType::Skin, _selectedItem->itemId});
    }
}

void CustomCharMenu::onFindInBPClick() { Lox2Menu::OpenTab("Battlepass_menu", true); }

void CustomCharMenu::onApplyClick() {
    if (!_selectedItem || !Velk::GPS) return;
    if (_selectedItem->type != 0) {
        int place = _selectedItem->type - 1;
        int character = Character();
        std::vector<int> worn = Clothes(character);
        if (!ClothesOwned(_selectedItem->itemId) || place < 0 || place >= std::ssize(worn)) return;
        // Like a skin, a garment is put on the character played, which this one becomes.
        if (!Playable(character)) return;
        // Noted before the calls below, which may change who is the played character.
        bool other = character != Velk::GPS->playerChar();
        SendLookOfNewlyPlayed(character);
        worn[place] = _selectedItem->itemId;
        // Follows SendLookOfNewlyPlayed on purpose: that one sends the clothes as they were, and
        // in the reverse order it would overwrite the new garment.
        Velk::GPS->SetClothes(character, JoinClothes(worn));
        if (other) ChooseCharacter(character);
        _selectedItem->SetIsSet(true);
        return;
    }
    if (SkinsHeld(_selectedItem->itemId) < 1) return;
    int character = Character();
    // SendLookOfNewlyPlayed would send the old skin as well, so here only the clothes go out and
    // the next line sends the newly chosen skin.
    if (character != Velk::GPS->playerChar()) Velk::GPS->SetClothes(character, JoinClothes(Clothes(character)));
    Velk::GPS->SetSkin(character, _selectedItem->itemId);
    ChooseCharacter(character);
    _selectedItem->SetIsSet(true);
}

void CustomCharMenu::UpdateChar() {
    if (!Velk::GPS) return;
    // Builds the whole list again, since ownership may change which items appear. The previewed
    // skin or selected garment is selected again if it is still listed.
    Invalidate();
    Dress();
}

}  // namespace velk
