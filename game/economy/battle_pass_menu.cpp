/*
 * Draws the season's row of reward cards, previews the selected reward and passes claims on to
 * BattlePass. FillCardsRoutine makes a BattlePassCard per configured level, with a free and a pass
 * line; each line's BattlePassCardTemplate holds the BPCardContentTemplate that fits its reward. A
 * click first tries to claim through the line model, then reaches BattlePassMenu::OnCardClick,
 * which marks the content and shows it flat or on a turntable that Update rotates. Progress is
 * read from Velk::GPS through short-lived BattlePass objects. The "ItemsCubesUpdate" message
 * redraws cards, progress, preview and buttons.
 */
#include "game/economy/battle_pass_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/clip_player.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/layers.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/widgets/spring.h"
#include "engine/widgets/ui_root.h"
#include "game/backend/game_params_script.h"
#include "game/backend/resource_manager.h"
#include "game/core/items/inventory_script.h"
#include "game/core/items/item_descriptors.h"
#include "game/core/items/weapon_skins.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"
#include "game/economy/battle_pass.h"
#include "game/economy/case_data.h"
#include "game/economy/case_menu.h"
#include "game/inventory_ui/render_texture_room.h"
#include "game/inventory_ui/weapons_room.h"
#include "game/ui/framework/dialogs.h"
#include "game/ui/framework/menu_roots.h"
#include "game/ui/menus/home_menu.h"
#include "game/ui/menus/main_menu.h"

namespace velk {
namespace {

constexpr float kTurnFollow = 5;  // of the way to the aimed yaw, per second
constexpr float kDragTurn = -10;  // degrees per unit of drag and second
constexpr int kEdgeCards = 5;     // this near an end of the row, the row shows that end

// Set by the first menu to wake and reached through Instance(). Cards and contents hold no pointer
// to the menu, so each user tests this for null before calling.
engine::Ref<BattlePassMenu> theMenu;

void Show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Acts on the widget's parent, so whatever frames the picture or label appears and disappears with
// it. A missing widget or one without a parent is passed over.
template <class T>
void ShowParent(const engine::Ref<T>& widget, bool shown) {
    if (widget && widget->object()->parent()) widget->object()->parent()->SetActive(shown);
}

// An id outside the list gives an empty text instead of a read past the end, since reward ids come
// with the season's cards.
std::string Element(std::string_view list, int index) {
    const std::vector<std::string>& texts = Localize::TT(list);
    return index >= 0 && index < std::ssize(texts) ? texts[index] : std::string();
}

std::string Quoted(std::string_view first, std::string_view name) { return fmt::format("{}\n\"{}\"", first, name); }

// Dereferences the profile without a test, so a caller must have checked Velk::GPS. The object is
// made for the moment and not kept.
BattlePass Pass() { return BattlePass(*Velk::GPS.get()); }

std::shared_ptr<SeasonConfigObj> Season() { return Velk::GPS ? Pass().CurrentSeason() : nullptr; }

/// The days of a special-item reward.
std::string DaysText(int count) {
    return count < 2 ? Localize::T("is_one_day") : Localize::Format("is_days_left", count);
}

/// The weapon's name, or the charm's word, over the catalogue skin's name.
std::string WeaponSkinText(int skinId) {
    const data::WeaponSkins* registry = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    // A negative weapon id marks a charm. Without the registry the same branch is taken, and the
    // raw id serves as the index of the name.
    int weapon = registry ? registry->weaponId(skinId) : -1;
    int base = registry ? registry->GetBaseSkinid(skinId) : skinId;
    std::string first = weapon >= 0 ? Element("weaponNames", weapon) : Localize::T("ui_packpromobreloque");
    return Quoted(first, Element("weaponSkinNames", base));
}

bool IsStattrack(int skinId) {
    const data::WeaponSkins* registry = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
    return registry && registry->IsStattrackSkin(skinId);
}

// The pointer borrows from the inventory's list and is null for an id outside it; use it at once
// and don't store it.
const ProfileItemDescObj* ProfileItem(int id) {
    if (!Velk::IS || id < 0 || id >= std::ssize(Velk::IS->avatars)) return nullptr;
    return Velk::IS->avatars[id].get();
}

/// The picture kind of an item reward; a reward of another kind without a content of its own (a weapon, clothes, pass
/// experience) is drawn in the case's slot.
ProductPreviewType ItemRewardType(FastInventar fi) {
    return fi.type == InventarType::Items ? BPCardContentTemplate::GetItemProductTypeById(fi.num)
                                          : ProductPreviewType::Cases;
}

/// The name of such a reward, from the list of its own kind.
std::string ItemRewardName(FastInventar fi) {
    switch (fi.type) {
        case InventarType::Items: return Element("gameItemsNames", fi.num);
        case InventarType::Weapons: return Element("weaponNames", fi.num);
        case InventarType::Dress: return Element("clothesName", fi.num);
        default: return Localize::T("ui_endbattlepass");
    }
}

/// Its picture, from the icons of its own kind: a weapon without any skin.
std::shared_ptr<engine::Texture> ItemRewardPicture(FastInventar fi) { return Velk::RM.getTextureByFI(fi, -1); }

std::string TitleText(int id) { return Velk::GPS ? Velk::GPS->GetTitul(id, Velk::GPS->playerLevel()) : std::string(); }

}  // namespace

// The records of a line.

void TexturesByBPCardType::Describe(engine::Type<TexturesByBPCardType>& type) {
    type.Field("Texture", &TexturesByBPCardType::Texture).Field("Type", &TexturesByBPCardType::Type);
}

void BPCardStruct::Describe(engine::Type<BPCardStruct>& type) {
    type.Field("texturesByType", &BPCardStruct::texturesByType)
        .Field("avatarSprite", &BPCardStruct::avatarSprite)
        .Field("titulLabel", &BPCardStruct::titulLabel)
        .Field("descriptionLabel", &BPCardStruct::descriptionLabel)
        .Field("stattrackLabel", &BPCardStruct::stattrackLabel)
        .Field("locker", &BPCardStruct::locker)
        .Field("collectedMark", &BPCardStruct::collectedMark)
        .Field("collectableHighlight", &BPCardStruct::collectableHighlight)
        .Field("collectableHighlightLabel", &BPCardStruct::collectableHighlightLabel)
        .Field("selectedMarker", &BPCardStruct::selectedMarker)
        .Field("_clickButton", &BPCardStruct::_clickButton);
}

// The contents of a line.

std::shared_ptr<BPCardContentTemplate> BPCardContentTemplate::Create(const BPCardStruct& cardStruct,
                                                                     FastInventarCnt fic) {
    // An avatar and a title share one inventory type and are told apart by the class of the
    // catalogue entry. An unknown id gives null, the cast fails, and the reward is drawn as an
    // avatar. Weapons, clothes and experience have no case here and end in ItemBPCard.
    switch (fic.fi.type) {
        case InventarType::Avatar: {
            const ProfileItemDescObj* item = ProfileItem(fic.fi.num);
            if (dynamic_cast<const TitulObj*>(item)) return std::make_shared<TitulBPCard>(cardStruct, fic);
            return std::make_shared<AvatarBPCard>(cardStruct, fic);
        }
        case InventarType::WeaponSkin: return std::make_shared<WeaponSkinBPCard>(cardStruct, fic);
        case InventarType::Spec: return std::make_shared<SpecItemBPCard>(cardStruct, fic);
        case InventarType::Skin: return std::make_shared<CharacterBPCard>(cardStruct, fic);
        case InventarType::Money: return std::make_shared<MoneyBPCard>(cardStruct, fic);
        case InventarType::Coin: return std::make_shared<CoinBPCard>(cardStruct, fic);
        default: return std::make_shared<ItemBPCard>(cardStruct, fic);
    }
}

ProductPreviewType BPCardContentTemplate::GetItemProductTypeById(int itemId) {
    const ItemDescObj* desc =
        Velk::IS && itemId >= 0 && itemId < std::ssize(Velk::IS->itemDesc) ? Velk::IS->itemDesc[itemId].get() : nullptr;
    if (dynamic_cast<const GrenadeItemDesc*>(desc)) return ProductPreviewType::Grenades;
    if (dynamic_cast<const ExpCardObj*>(desc)) return ProductPreviewType::ExpCards;
    return ProductPreviewType::Cases;
}

void BPCardContentTemplate::BindClick(engine::Referent* owner, std::function<void()> onClick) {
    if (!_cardStruct._clickButton) return;
    engine::Signal<>& click = _cardStruct._clickButton->click;
    // Clearing first keeps handlers from piling up when the milestone copy is filled for another
    // level. It also drops the old content's handler, which holds a bare pointer to that content,
    // before the copy releases it.
    click.Clear();
    // The caller's action is added ahead of the preview: on a card that is the claim, on the
    // milestone copy the scroll to the card.
    if (onClick) click.Add(owner, std::move(onClick));
    click.Add(owner, [this] { PreviewContent(); });
}

void BPCardContentTemplate::OnSelect() { Show(_cardStruct.selectedMarker, true); }

void BPCardContentTemplate::OnDeselect() { Show(_cardStruct.selectedMarker, false); }

void BPCardContentTemplate::PreviewContent() {
    engine::Ref<BattlePassMenu> menu = BattlePassMenu::Instance();
    if (!menu) return;
    // Needs an owner in a shared_ptr, as Create provides. The menu keeps this pointer, so a
    // selected content can outlive its card.
    menu->OnCardClick(shared_from_this());
}

void BPCardContentTemplate::ToggleProductPreview(ProductPreviewType type) {
    for (const TexturesByBPCardType& slot : _cardStruct.texturesByType) ShowParent(slot.Texture, slot.Type == type);
    ShowParent(_cardStruct.avatarSprite, type == ProductPreviewType::Avatar);
    ShowParent(_cardStruct.titulLabel, type == ProductPreviewType::Titul);
}

// The first slot of the kind wins, and an empty reference means there is no such slot; callers
// test it and skip the picture.
engine::Ref<engine::UiTexture> BPCardContentTemplate::GetTextureByType(ProductPreviewType type) const {
    for (const TexturesByBPCardType& slot : _cardStruct.texturesByType) {
        if (slot.Type == type) return slot.Texture;
    }
    return {};
}

void BPCardContentTemplate::Describe(const std::string& text) {
    if (_cardStruct.descriptionLabel) _cardStruct.descriptionLabel->SetText(text);
}

void ItemBPCard::ShowContent() {
    ProductPreviewType type = ItemRewardType(fic.fi);
    if (engine::Ref<engine::UiTexture> picture = GetTextureByType(type)) picture->texture = ItemRewardPicture(fic.fi);
    Describe(fic.cnt < 2 ? ItemRewardName(fic.fi) : fmt::format("x{}", fic.cnt));
    ToggleProductPreview(type);
}

void CharacterBPCard::ShowContent() {
    if (engine::Ref<engine::UiTexture> picture = GetTextureByType(ProductPreviewType::Character)) {
        picture->texture = Velk::RM.inventarSkinsTex[fic.fi.num];
    }
    Describe(Quoted(Localize::T("ui_inventorypersslot"), Element("skinName", fic.fi.num)));
    ToggleProductPreview(ProductPreviewType::Character);
}

void AvatarBPCard::ShowContent() {
    if (_cardStruct.avatarSprite) _cardStruct.avatarSprite->sprite = std::to_string(fic.fi.num);
    Describe(Element("profileItem", fic.fi.num));
    ToggleProductPreview(ProductPreviewType::Avatar);
}

void TitulBPCard::ShowContent() {
    if (_cardStruct.titulLabel) _cardStruct.titulLabel->SetText(TitleText(fic.fi.num));
    Describe(Localize::T("qd_titletitle"));
    ToggleProductPreview(ProductPreviewType::Titul);
}

void MoneyBPCard::ShowContent() {
    if (engine::Ref<engine::UiTexture> picture = GetTextureByType(ProductPreviewType::Money)) {
        // Silver and gold share the Money slot; only the icon differs, silver here and gold in
        // CoinBPCard.
        picture->texture = Velk::RM.silverCoinIcon;
    }
    Describe(fmt::format("x{}", fic.cnt));
    ToggleProductPreview(ProductPreviewType::Money);
}

void CoinBPCard::ShowContent() {
    if (engine::Ref<engine::UiTexture> picture = GetTextureByType(ProductPreviewType::Money)) {
        picture->texture = Velk::RM.goldCoinIcon;
    }
    Describe(fmt::format("x{}", fic.cnt));
    ToggleProductPreview(ProductPreviewType::Money);
}

void SpecItemBPCard::ShowContent() {
    if (engine::Ref<engine::UiTexture> picture = GetTextureByType(ProductPreviewType::ExpCards)) {
        picture->texture = Velk::RM.getTextureByFI(fic.fi, 0);
    }
    Describe(DaysText(fic.cnt));
    ToggleProductPreview(ProductPreviewType::ExpCards);
}

void WeaponSkinBPCard::ShowContent() {
    if (engine::Ref<engine::UiTexture> picture = GetTextureByType(ProductPreviewType::WeaponSkin)) {
        picture->texture = Velk::RM.inventarWeaponsSkinTex[fic.fi.num];
    }
    // No other ShowContent touches this label, so the line model and the milestone copy hide it
    // before they make a content.
    if (_cardStruct.stattrackLabel) _cardStruct.stattrackLabel->object()->SetActive(IsStattrack(fic.fi.num));
    Describe(WeaponSkinText(fic.fi.num));
    ToggleProductPreview(ProductPreviewType::WeaponSkin);
}

// The line models.

BattlePassCardTemplate::BattlePassCardTemplate(BattlePassCard& card, const BPCardStruct& cardStruct,
                                               FastInventarCnt reward, bool vip)
    : _cardStruct(cardStruct), experience(card.Experience), cardLvl(card.cardLvl()), vip(vip) {
    if (_cardStruct.stattrackLabel) _cardStruct.stattrackLabel->object()->SetActive(false);
    // An empty reward leaves _cardProduct null, which ShowCard and PreviewNextCollectableCard read
    // as a line without a reward.
    if (reward.fi.type == InventarType::None) {
        // A line without a reward is not shown.
        if (_cardStruct._clickButton) _cardStruct._clickButton->object()->SetActive(false);
        return;
    }
    _cardProduct = BPCardContentTemplate::Create(_cardStruct, reward);
    // The handler holds a bare pointer to this model, so the card must keep the model as long as
    // its button can be clicked; FillItem makes it once and never replaces it.
    _cardProduct->BindClick(&card, [this] { OnCardClick(); });
    _cardProduct->Initialize();
}

void BattlePassCardTemplate::SetHighlight(bool on) {
    if (_cardStruct.collectableHighlight) {
        engine::TweenScale& tween = *_cardStruct.collectableHighlight;
        // Read before SetActive, so that a redraw of a card already pulsing doesn't start its
        // tween again from the beginning.
        bool shown = tween.object()->activeSelf() && tween.enabled();
        tween.object()->SetActive(on);
        if (on && !shown) tween.Play();
        // The scale is put back by hand, or the frame would keep the size at which the tween was
        // stopped.
        if (!on) {
            tween.SetEnabled(false);
            tween.object()->SetLocalScale({1, 1, 1});
        }
    }
    Show(_cardStruct.collectableHighlightLabel, on);
}

void BattlePassCardTemplate::ShowCard() {
    if (!Velk::GPS) return;
    GameParamsScript& profile = *Velk::GPS.get();
    BattlePass pass = Pass();
    bool bought = pass.IsBattlepassBought();
    // Claims are stored as one experience mark per line. With a mark of 300 the cards at 300 and
    // below count as collected, and a card at 500 is still open.
    int mark = vip ? profile.bonusCollectedVip : profile.bonusCollected;
    bool has = _cardProduct != nullptr;
    Show(_cardStruct.collectedMark, has && (!vip || bought) && experience <= mark);
    // Of the cards above the mark just one per line lights up: the level that BattlePass names.
    // Rewards are thus claimed one level at a time, as OnCardClick accepts a claim only on a lit
    // card.
    bool collectable = has && experience > mark &&
                       (vip ? bought && cardLvl == pass.GetCollectableBattlepassCard(true)
                            : cardLvl == pass.GetCollectableFreeCard(false));
    SetHighlight(collectable);
    if (vip) Show(_cardStruct.locker, !bought);
    if (_cardProduct) _cardProduct->ShowContent();
}

void BattlePassCardTemplate::OnCardClick() {
    engine::Ref<BattlePassMenu> menu = BattlePassMenu::Instance();
    bool bought = Velk::GPS && Pass().IsBattlepassBought();
    if (menu) menu->SetNeedQuenPassObjs(vip && !bought);
    // The caption doubles as the state: SetHighlight turns it on for a collectable card, and a
    // line without a caption can't be claimed.
    bool highlighted = _cardStruct.collectableHighlightLabel && _cardStruct.collectableHighlightLabel->activeSelf();
    if (!highlighted || (vip && !bought) || !Velk::GPS) return;
    // Blocks a second claim until the answer; both callbacks below turn the button on again.
    if (_cardStruct._clickButton) _cardStruct._clickButton->SetIsEnabled(false);
    if (_cardStruct.collectableHighlight) _cardStruct.collectableHighlight->object()->SetLocalScale({1, 1, 1});
    // The callbacks capture these references and not this, so they don't depend on the model being
    // there when the answer comes.
    engine::Ref<engine::Button> button = _cardStruct._clickButton;
    engine::Ref<engine::TweenScale> tween = _cardStruct.collectableHighlight;
    engine::Ref<engine::Object> caption = _cardStruct.collectableHighlightLabel;
    bool line = vip;
    // Accepted or refused, the line takes clicks again: a refused card must stay open to a later try.
    Pass().CollectBPCard(
        engine::Callback<void()>(button ? static_cast<engine::Referent*>(button.get()) : nullptr,
                                 [button, tween, caption, line] {
                                     // The free line drops its highlight at once; the pass line
                                     // keeps it until the next ShowCard works it out anew.
                                     if (!line) {
                                         Show(caption, false);
                                         if (tween) {
                                             tween->SetEnabled(false);
                                             tween->object()->SetLocalScale({1, 1, 1});
                                             tween->object()->SetActive(false);
                                         }
                                     }
                                     if (button) button->SetIsEnabled(true);
                                 }),
        experience, vip,
        engine::Callback<void()>(button ? static_cast<engine::Referent*>(button.get()) : nullptr, [button] {
            if (button) button->SetIsEnabled(true);
        }));
}

// A card.

void BattlePassCard::Describe(engine::Type<BattlePassCard>& type) {
    type.Field("freeCard", &BattlePassCard::freeCard)
        .Field("vipCard", &BattlePassCard::vipCard)
        .Field("_lvlLabel", &BattlePassCard::_lvlLabel)
        .Field("_lockSprites", &BattlePassCard::_lockSprites)
        .Field("_openSprites", &BattlePassCard::_openSprites)
        .Field("_highlightFrame", &BattlePassCard::_highlightFrame);
}

// Levels are counted from 0 and shown from 1, so the card at index 2 reads "3".
void BattlePassCard::SetCardLvl(int level) {
    _lvl = level;
    if (_lvlLabel) _lvlLabel->SetText(std::to_string(level + 1));
}

// Sets the experience and level first, since the line models copy both when they are made. The
// models are made on the first call only: a later call redraws the same rewards, so different
// rewards need new cards from FillCardsRoutine.
void BattlePassCard::FillItem(const BPCardParamsObj& params, int level) {
    Experience = params.experience;
    SetCardLvl(level);
    if (!_freeCard) _freeCard = std::make_shared<BattlePassCardTemplate>(*this, freeCard, params.item.fi(), false);
    if (!_vipCard) _vipCard = std::make_shared<BattlePassCardTemplate>(*this, vipCard, params.itemVIP.fi(), true);
    Show(_highlightFrame, params.Highlight);
    RedrawItem();
}

void BattlePassCard::RedrawItem() {
    if (_freeCard) _freeCard->ShowCard();
    if (_vipCard) _vipCard->ShowCard();
    int reached = Velk::GPS ? Pass().GetNextBattlepassCard(false) : 0;
    // A next index of 3 means that levels 0, 1 and 2 are open and the card with index 3 is still
    // locked.
    bool open = _lvl <= reached - 1;
    for (const engine::Ref<engine::Object>& sprite : _openSprites) Show(sprite, open);
    for (const engine::Ref<engine::Object>& sprite : _lockSprites) Show(sprite, !open);
}

// The milestone copy.

void BattlePassCardPreview::Describe(engine::Type<BattlePassCardPreview>& type) {
    type.Field("_freeCard", &BattlePassCardPreview::_freeCard)
        .Field("_vipCard", &BattlePassCardPreview::_vipCard)
        .Field("_lvlLabel", &BattlePassCardPreview::_lvlLabel);
}

void BattlePassCardPreview::SetLevel(int level) {
    _lvl = level;
    if (_lvlLabel) _lvlLabel->SetText(std::to_string(level + 1));
}

void BattlePassCardPreview::FillPreview(const BPCardParamsObj& params, int level) {
    SetLevel(level);
    for (BPCardStruct* line : {&_freeCard, &_vipCard}) {
        if (line->stattrackLabel) line->stattrackLabel->object()->SetActive(false);
    }
    auto make = [this](const BPCardStruct& line, FastInventarCnt reward) -> std::shared_ptr<BPCardContentTemplate> {
        ShowParent(line.descriptionLabel, reward.fi.type != InventarType::None);
        // With no reward there is no content to bind, so the button is cleared here; otherwise it
        // would still call the content of the former level, which this copy is about to release.
        if (reward.fi.type == InventarType::None) {
            for (const TexturesByBPCardType& slot : line.texturesByType) ShowParent(slot.Texture, false);
            if (line._clickButton) line._clickButton->click.Clear();
            return nullptr;
        }
        std::shared_ptr<BPCardContentTemplate> content = BPCardContentTemplate::Create(line, reward);
        // A click scrolls the row to the real card and then previews the reward; nothing is
        // claimed from the copy.
        content->BindClick(this, [this] { MoveToCard(); });
        return content;
    };
    _freeCardContent = make(_freeCard, params.item.fi());
    _vipCardContent = make(_vipCard, params.itemVIP.fi());
    for (const auto& content : {_freeCardContent, _vipCardContent}) {
        if (content) content->ShowContent();
    }
    for (const auto& content : {_freeCardContent, _vipCardContent}) {
        if (content) content->Initialize();
    }
}

void BattlePassCardPreview::MoveToCard() {
    if (engine::Ref<BattlePassMenu> menu = BattlePassMenu::Instance()) menu->MoveTo(_lvl);
}

// The countdown.

void SeasonTimer::Describe(engine::Type<SeasonTimer>& type) {
    type.Field("timerLabel", &SeasonTimer::timerLabel).Field("_useUtc", &SeasonTimer::_useUtc);
}

// The date must be on the clock that useUtc selects, as Update subtracts that clock's time from
// it. Resetting _sec to -1, which no running countdown gives, makes the next Update write the
// label.
void SeasonTimer::SetUpFixedDate(std::int64_t date, bool useUtc) {
    _fixedDate = date;
    _useUtc = useUtc;
    _haveFixedDate = true;
    _sec = -1;
}

// 93784 seconds give 1 day, 2 hours and 3 minutes, with the last 4 seconds left out; 7384 give 2
// hours, 3 minutes and 4 seconds. At 0 or below there is no text, and the label keeps its last
// one.
std::optional<std::string> SeasonTimer::Text(std::int64_t span) {
    constexpr std::int64_t kDay = 86400, kHour = 3600, kMinute = 60;
    if (span >= kDay) {
        return Localize::Format("ui_timerformatdays", span / kDay, span % kDay / kHour, span % kHour / kMinute);
    }
    if (span > 0) return Localize::Format("ui_timer", span / kHour, span % kHour / kMinute, span % kMinute);
    return std::nullopt;
}

void SeasonTimer::Update() {
    constexpr std::int64_t kDay = 86400;
    std::int64_t now = _useUtc ? static_cast<std::int64_t>(engine::Clock::Unix()) : BattlePass::LocalNow();
    // Without a date the countdown runs to the next midnight of the chosen clock: 90000 lies in
    // day 1, so the target is 172800 and 82800 seconds, or 23 hours, remain.
    std::int64_t target = _haveFixedDate ? _fixedDate : (now / kDay + 1) * kDay;
    std::int64_t span = target - now;
    if (span % 60 == _sec) return;
    _sec = span % 60;
    std::optional<std::string> text = Text(span);
    if (text && timerLabel) timerLabel->SetText(*text);
}

// The pass button's badge.

void UIBPButton::Describe(engine::Type<UIBPButton>& type) {
    type.Field("fillSprite", &UIBPButton::fillSprite).Field("lvlLabel", &UIBPButton::lvlLabel);
}

void UIBPButton::Enable() {
    if (!Velk::GPS) return;
    Pass().RefreshBattlepassCards();
    Redraw();
}

void UIBPButton::Redraw() {
    if (!Velk::GPS) return;
    BattlePass pass = Pass();
    int next = pass.GetNextBattlepassCard(false);
    if (lvlLabel) lvlLabel->SetText(std::to_string(next));
    int from = pass.BPCardExp(next - 1), to = pass.BPCardExp(next);
    // Between cards at 200 and 600 experience, 500 gives 300 of 400, so 0.75. Equal bounds give a
    // full bar rather than a division by zero.
    float share = to > from ? static_cast<float>(Velk::GPS->battlepassExp - from) / static_cast<float>(to - from) : 1;
    std::shared_ptr<SeasonConfigObj> season = pass.CurrentSeason();
    if (season && next >= std::ssize(season->cards)) share = 1;
    if (fillSprite) fillSprite->fillAmount = std::clamp(share, 0.f, 1.f);
}

// The menu.

void BattlePassDragArea::Describe(engine::Type<BattlePassDragArea>& type) { type.Base<engine::Component>(); }

void BattlePassDragArea::OnDrag(engine::Vec2 delta) {
    // Looks for the menu among the parents, so the area works only when placed beneath it; the
    // turn itself is kept by the menu.
    if (engine::Ref<BattlePassMenu> menu = object()->GetInParents<BattlePassMenu>()) menu->OnDrag(delta);
}

// The message names are how other code reaches these methods: the level dialog broadcasts
// "ItemsCubesUpdate", so a renamed string would cut off the redraw. Needed follows scroll, grid
// and the card template, without which no row can be built or moved.
void BattlePassMenu::Describe(engine::Type<BattlePassMenu>& type) {
    type.Field("timer", &BattlePassMenu::timer)
        .Field("scroll", &BattlePassMenu::scroll)
        .Needed()
        .Field("grid", &BattlePassMenu::grid)
        .Needed()
        .Field("itemBattlePassTemplate", &BattlePassMenu::itemBattlePassTemplate)
        .Needed()
        .Field("fillSprite", &BattlePassMenu::fillSprite)
        .Field("_expLabel", &BattlePassMenu::_expLabel)
        .Field("_currentLvlLabel", &BattlePassMenu::_currentLvlLabel)
        .Field("_buyPassButton", &BattlePassMenu::_buyPassButton)
        .Field("_upgradePassButton", &BattlePassMenu::_upgradePassButton)
        .Field("needQuenPassObjs", &BattlePassMenu::needQuenPassObjs)
        .Field("_nextHighlightedCardPreview", &BattlePassMenu::_nextHighlightedCardPreview)
        .Field("_scrollEndGO", &BattlePassMenu::_scrollEndGO)
        .Field("_texturesByType", &BattlePassMenu::_texturesByType)
        .Field("_avatarSprite", &BattlePassMenu::_avatarSprite)
        .Field("_titulLabel", &BattlePassMenu::_titulLabel)
        .Field("_previewItemDescriptionLabel", &BattlePassMenu::_previewItemDescriptionLabel)
        .Field("_stattrackLabel", &BattlePassMenu::_stattrackLabel)
        .Field("_cameraRenderTexture", &BattlePassMenu::_cameraRenderTexture)
        .Message("OnBattlepassBuyClick", &BattlePassMenu::OnBattlepassBuyClick)
        .Message("OnBoostLvlClick", &BattlePassMenu::OnBoostLvlClick)
        .Message("OnTasksClick", &BattlePassMenu::OnTasksClick)
        .Message("OnShowCase", &BattlePassMenu::OnShowCase)
        .Message("ItemsCubesUpdate", &BattlePassMenu::ItemsCubesUpdate);
}

engine::Ref<BattlePassMenu> BattlePassMenu::Instance() { return theMenu; }

void BattlePassMenu::Wake() {
    if (!theMenu) theMenu = this;
    // Looked up once and possibly null, so each use of _room is guarded.
    _room = WeaponsRoom::Instance();
}

void BattlePassMenu::Enable() {
    if (Velk::GPS && timer) {
        if (std::optional<std::int64_t> end = Pass().SeasonEnd()) timer->SetUpFixedDate(*end, false);
    } else if (!timer) {
        engine::LogError("NO TIMER REFERENCE");
    }
    // The row is built on the first showing and redrawn on later ones. While the first build still
    // runs neither branch is taken, as the routine draws the line and the preview itself when it
    // ends.
    if (!_filled && !_filling) {
        StartRoutine(FillCardsRoutine());
    } else if (_filled) {
        RedrawCards();
        RedrawLine();
        PreviewNextCollectableCard();
    }
    ShowButtons();
}

void BattlePassMenu::Disable() {
    // An empty camera ends what TogglePreview set up for a 3D reward; otherwise the main menu
    // would hold on to a room's camera after this menu closes.
    if (engine::Ref<MainMenu> root = MainMenu::meinMenu()) root->SetRoomCamera({});
    if (Velk::GPS) Pass().ToggleBattlepassMarker();
}

void BattlePassMenu::ShowButtons() {
    if (!Velk::GPS) return;
    BattlePass pass = Pass();
    std::shared_ptr<SeasonConfigObj> season = pass.CurrentSeason();
    int count = season ? static_cast<int>(season->cards.size()) : 0;
    // With 30 cards the button is offered up to a next index of 29; at 30 there is no level left
    // to buy.
    Show(_upgradePassButton, pass.GetNextBattlepassCard(false) < count);
    Show(_buyPassButton, !pass.IsBattlepassBought());
}

engine::Routine BattlePassMenu::FillCardsRoutine() {
    // Set before the first wait, so that Enable and FillCards don't start a second build while
    // this one waits for the resources.
    _filling = true;
    while (!Velk::RM.minASS2) co_await engine::NextFrame();
    std::shared_ptr<SeasonConfigObj> season = Season();
    if (grid) {
        for (const engine::Ref<engine::Object>& child : grid->object()->children()) {
            child->SetActive(false);
            engine::Destroy(child);
        }
    }
    _battlepassCards.clear();
    _highlightedCards.clear();
    if (season && grid && itemBattlePassTemplate) {
        for (int i = 0; i < std::ssize(season->cards); ++i) {
            const std::shared_ptr<BPCardParamsObj>& params = season->cards[i];
            if (!params) continue;
            engine::Ref<engine::Object> made = engine::Instantiate(itemBattlePassTemplate, grid->object());
            made->SetName("card" + std::to_string(i));
            made->SetActive(true);
            engine::Ref<BattlePassCard> card = made->Get<BattlePassCard>();
            if (!card) continue;
            // The index goes in as the level; it is what ties the card back to season->cards when
            // RedrawCards fills it again.
            card->FillItem(*params, i);
            // A level that pays nothing on either line, as the first that every player has from the start, is no
            // column of its own; it keeps its place in the list, which is indexed by level.
            if (params->item.typeItem == InventarType::None && params->itemVIP.typeItem == InventarType::None)
                made->SetActive(false);
            _battlepassCards.push_back(card);
            if (params->Highlight) _highlightedCards.push_back(card);
        }
    }
    // Comes after the empty levels are hidden and all cards are in, so the grid lays out the final
    // set.
    if (grid) grid->Reposition();
    // Update looks at the milestones once this is set, so it waits until _highlightedCards is
    // complete.
    _filled = true;
    _filling = false;
    RedrawLine();
    PreviewNextCollectableCard();
    // MoveTo measures the view on the screen, so it is left to the next frame, after the new cards
    // have been laid out.
    co_await engine::NextFrame();
    MoveTo();
}

void BattlePassMenu::FillCards() {
    if (!_filling && live()) StartRoutine(FillCardsRoutine());
}

void BattlePassMenu::RedrawCards() {
    std::shared_ptr<SeasonConfigObj> season = Season();
    if (_battlepassCards.empty()) {
        FillCards();
        return;
    }
    for (const engine::Ref<BattlePassCard>& card : _battlepassCards) {
        int level = card ? card->cardLvl() : -1;
        if (card && season && level < std::ssize(season->cards) && season->cards[level]) {
            card->FillItem(*season->cards[level], level);
        }
    }
    // Each redraw also scrolls back to the next collectable card, wherever the player had moved
    // the row.
    MoveTo();
}

void BattlePassMenu::RedrawLine() {
    if (!Velk::GPS) return;
    BattlePass pass = Pass();
    std::shared_ptr<SeasonConfigObj> season = pass.CurrentSeason();
    int count = season ? static_cast<int>(season->cards.size()) : 0;
    int next = pass.GetNextBattlepassCard(false);
    int hi = pass.BPCardExp(next), lo = pass.BPCardExp(next - 1);
    float current = static_cast<float>(Velk::GPS->battlepassExp - lo);
    float need = static_cast<float>(hi - lo);
    // Once every card is reached the bar is full and the experience text is hidden, as there is no
    // next bound to count towards.
    bool all = next >= count;
    if (fillSprite) fillSprite->fillAmount = all ? 1 : std::clamp(need > 0 ? current / need : 1, 0.f, 1.f);
    if (_expLabel) _expLabel->object()->SetActive(!all);
    RedrawLvl(current, need);
}

void BattlePassMenu::RedrawLvl(float currentExp, float needExp) {
    if (_expLabel) _expLabel->SetText(fmt::format("{}/{}", currentExp, needExp));
    if (_currentLvlLabel)
        _currentLvlLabel->SetText(std::to_string(Velk::GPS ? Pass().GetNextBattlepassCard(false) : 0));
}

void BattlePassMenu::MoveTo() { MoveTo(Velk::GPS ? Pass().GetNextCollectableBattlepassCard() : 0); }

void BattlePassMenu::MoveTo(int index) {
    int count = static_cast<int>(_battlepassCards.size());
    if (count == 0 || !scroll || !grid) return;
    index = std::clamp(index, 0, count - 1);
    engine::Ref<engine::Widget> view = scroll->object()->Get<engine::Widget>();
    // The scale divides the width below, so a view without a positive scale ends the move here.
    if (!view || view->screenScale().x <= 0) return;
    float shown = view->screenRect().width / view->screenScale().x;
    float cell = grid->cellWidth;
    float width = cell * static_cast<float>(count);
    float offset = 0;
    // Say 30 cards of width 200 in a view of 1000: index 3 gives 0, index 27 gives 6000 - 1000 =
    // 5000, and index 10 gives 200 * 10.5 - 500 = 1600, which puts that card in the middle.
    if (index < kEdgeCards) {
        offset = 0;
    } else if (index > count - kEdgeCards) {
        offset = width - shown;
    } else {
        offset = cell * (static_cast<float>(index) + 0.5f) - shown / 2;
    }
    // For a row narrower than the view the upper bound becomes 0, so it stays at its start.
    offset = std::clamp(offset, 0.f, std::max(0.f, width - shown));
    // The offset is measured from the row's start, so the position is reset before the shift. The
    // shift is negative because the cards move left to bring later ones into view.
    scroll->ResetPosition();
    scroll->Scroll({-offset, 0});
    scroll->RestrictWithinBounds(true);
}

void BattlePassMenu::PreviewNextCollectableCard() {
    if (_battlepassCards.empty() || !Velk::GPS) return;
    BattlePass pass = Pass();
    int a = std::clamp(pass.GetNextCollectableBattlepassCard(), 0, static_cast<int>(_battlepassCards.size()) - 1);
    BattlePassCardTemplate* line = nullptr;
    if (!pass.IsBattlepassBought()) {
        // Without the pass the first card shows what the pass would pay; later ones show the free
        // reward.
        line = a == 0 ? _battlepassCards[0]->VipCardModel() : _battlepassCards[a]->FreeCardModel();
    } else {
        int free = pass.GetCollectableBattlepassCard(false), vip = pass.GetCollectableBattlepassCard(true);
        // With the pass, a free reward waiting on an earlier level goes first: free 4 and vip 6
        // choose the free line, 6 and 6 the pass line.
        line = free >= 1 && free < vip ? _battlepassCards[a]->FreeCardModel() : _battlepassCards[a]->VipCardModel();
    }
    // The first card pays nothing; then the first reward of the row stands in.
    if (!line || !line->_cardProduct) {
        for (const engine::Ref<BattlePassCard>& card : _battlepassCards) {
            for (BattlePassCardTemplate* model : {card->FreeCardModel(), card->VipCardModel()}) {
                if (!line || !line->_cardProduct) line = model;
            }
        }
    }
    // Goes to the menu's own OnCardClick, which marks and previews; the claim lies in the line
    // model's method of the same name and isn't triggered.
    if (line && line->_cardProduct) OnCardClick(line->_cardProduct);
}

// Called from Update on each frame once the row is filled, so the copy follows the scrolling. It
// stands for the nearest milestone to the right of the visible row; with none, the row's end
// object is shown instead.
void BattlePassMenu::PreviewNextHighlightedItem() {
    if (_highlightedCards.empty() || !scroll) {
        Show(_nextHighlightedCardPreview ? _nextHighlightedCardPreview->object() : engine::Ref<engine::Object>(),
             false);
        Show(_scrollEndGO, true);
        return;
    }
    if (!scroll->object()->Get<engine::Widget>()) return;
    auto beyond = [this](const engine::Ref<BattlePassCard>& card) {
        engine::Ref<engine::Widget> widget =
            card ? card->object()->Get<engine::Widget>() : engine::Ref<engine::Widget>();
        // From the card's left edge: a card that the row shows in part is no card beyond it, so its copy never
        // stands beside it.
        return widget ? DistanceFromRightCorner({widget->screenRect().min().x, widget->screenRect().center().y}) : -1.f;
    };
    engine::Ref<BattlePassCard> candidate;
    for (const engine::Ref<BattlePassCard>& card : _highlightedCards) {
        float d = beyond(card);
        // Distances of -300, 150 and 900 choose 150: a candidate left of the edge gives way to the
        // next card, and after that only a smaller distance that is not negative replaces it.
        if (!candidate || beyond(candidate) < 0 || (d >= 0 && beyond(candidate) > d)) candidate = card;
    }
    // The milestones were added in level order, so the last lies farthest right; once it comes
    // into view there is none beyond.
    bool shown = beyond(_highlightedCards.back()) >= 0;
    if (_nextHighlightedCardPreview) _nextHighlightedCardPreview->object()->SetActive(shown);
    Show(_scrollEndGO, !shown);
    std::shared_ptr<SeasonConfigObj> season = Season();
    if (!shown || !candidate || !_nextHighlightedCardPreview || !season) return;
    int level = candidate->cardLvl();
    // FillPreview makes new contents and handlers, so it runs when the milestone changes and not
    // on each frame.
    if (level != _nextHighlightedCardPreview->Level() && level < std::ssize(season->cards) && season->cards[level]) {
        _nextHighlightedCardPreview->FillPreview(*season->cards[level], level);
    }
}

float BattlePassMenu::DistanceFromRightCorner(engine::Vec2 point) const {
    engine::Ref<engine::Widget> view = scroll ? scroll->object()->Get<engine::Widget>() : engine::Ref<engine::Widget>();
    if (!view) return -1;
    // The scroll view moves its panel with the cards, so the row's right edge is that of the panel's clip, which
    // stays where it is on the screen.
    engine::Ref<engine::Panel> panel = scroll->object()->Get<engine::Panel>();
    float right = panel && panel->screenClip() ? panel->screenClip()->max().x : view->screenRect().max().x;
    return point.x - right;
}

void BattlePassMenu::SetNeedQuenPassObjs(bool show) {
    for (const engine::Ref<engine::Object>& hint : needQuenPassObjs) Show(hint, show);
}

void BattlePassMenu::OnCardClick(const std::shared_ptr<BPCardContentTemplate>& content) {
    if (!content) return;
    // The old mark goes off before the new one comes on; in the other order a second click on the
    // same card would leave it unmarked.
    if (_selectedCardContent) _selectedCardContent->OnDeselect();
    _selectedCardContent = content;
    content->OnSelect();
    // Turned off for each selection; the weapon branch of Preview is the one place that turns it
    // on.
    Show(_stattrackLabel ? _stattrackLabel->object() : engine::Ref<engine::Object>(), false);
    Preview(*content);
}

engine::Ref<engine::UiTexture> BattlePassMenu::PreviewTexture(ProductPreviewType type) const {
    for (const TexturesByBPCardType& slot : _texturesByType) {
        if (slot.Type == type) return slot.Texture;
    }
    return {};
}

void BattlePassMenu::Preview(BPCardContentTemplate& content) {
    int num = content.fic.fi.num, count = content.fic.cnt;
    auto text = [this](const std::string& value) {
        if (_previewItemDescriptionLabel) _previewItemDescriptionLabel->SetText(value);
    };
    auto picture = [this](ProductPreviewType type, std::shared_ptr<engine::Texture> texture) {
        if (engine::Ref<engine::UiTexture> slot = PreviewTexture(type)) slot->texture = std::move(texture);
    };
    ProductPreviewType type = ProductPreviewType::None;
    if (dynamic_cast<AvatarBPCard*>(&content)) {
        if (_avatarSprite) _avatarSprite->sprite = std::to_string(num);
        text(Element("profileItem", num));
        type = ProductPreviewType::Avatar;
    } else if (dynamic_cast<TitulBPCard*>(&content)) {
        if (_titulLabel) _titulLabel->SetText(TitleText(num));
        text(Localize::T("qd_titletitle"));
        type = ProductPreviewType::Titul;
    } else if (dynamic_cast<CoinBPCard*>(&content) || dynamic_cast<MoneyBPCard*>(&content)) {
        bool gold = dynamic_cast<CoinBPCard*>(&content) != nullptr;
        picture(ProductPreviewType::Money, gold ? Velk::RM.goldCoinIcon : Velk::RM.silverCoinIcon);
        text(fmt::format("{0}\nx{1}", Localize::T(gold ? "qd_gold" : "qd_silver"), count));
        type = ProductPreviewType::Money;
    } else if (dynamic_cast<WeaponSkinBPCard*>(&content)) {
        const data::WeaponSkins* registry = Velk::IS ? Velk::IS->allWeaponSkins() : nullptr;
        int weapon = registry ? registry->weaponId(num) : -1;
        text(WeaponSkinText(num));
        // A skin without a weapon is a charm: the room shows it by another call, and the stattrack
        // label stays off.
        if (weapon >= 0) {
            if (_stattrackLabel) _stattrackLabel->object()->SetActive(IsStattrack(num));
            if (_room) {
                _room->ShowSkin(weapon, num);
                if (_room->turntable) PlayInspectClips(*_room->turntable);
            }
            type = ProductPreviewType::WeaponSkin;
        } else {
            if (_room) _room->OnSelectBreloque(num);
            type = ProductPreviewType::Breloque;
        }
    } else if (dynamic_cast<SpecItemBPCard*>(&content)) {
        picture(ProductPreviewType::ExpCards, Velk::RM.getTextureByFI(content.fic.fi, 0));
        text(DaysText(count));
        type = ProductPreviewType::ExpCards;
    } else if (dynamic_cast<CharacterBPCard*>(&content)) {
        text(Quoted(Localize::T("ui_inventorypersslot"), Element("skinName", num)));
        LoadCharacterPreview(num);
        type = ProductPreviewType::Character;
    } else if (dynamic_cast<ItemBPCard*>(&content)) {
        type = ItemRewardType(content.fic.fi);
        if (type == ProductPreviewType::Grenades) {
            if (_room) _room->onSelectItem(num);
        } else {
            picture(type, ItemRewardPicture(content.fic.fi));
        }
        std::string name = ItemRewardName(content.fic.fi);
        text(count < 2 ? name : fmt::format("{0}\nx{1}", name, count));
        // Weapons and clothes use the case's slot too, so the inventory type is tested as well;
        // OnShowCase opens what is kept here.
        if (type == ProductPreviewType::Cases && content.fic.fi.type == InventarType::Items) {
            _currentItem = content.fic.fi;
        }
    }
    TogglePreview(type);
}

void BattlePassMenu::PlayInspectClips(engine::Object& model) {
    static constexpr std::string_view kInspect = "inspect_weapon@sniper_02", kIdle = "idle@sniper_02";
    for (const engine::Ref<engine::ClipPlayer>& player : model.GetAllInChildren<engine::ClipPlayer>()) {
        if (!player->HasClip(kInspect)) continue;
        // Rewound so that a repeated click starts the inspection from its beginning; the idle clip
        // is queued to follow it.
        player->Rewind(kInspect);
        player->Play(kInspect);
        player->Queue(kIdle);
    }
}

void BattlePassMenu::TogglePreview(ProductPreviewType type) {
    for (const TexturesByBPCardType& slot : _texturesByType) ShowParent(slot.Texture, slot.Type == type);
    ShowParent(_avatarSprite, type == ProductPreviewType::Avatar);
    ShowParent(_titulLabel, type == ProductPreviewType::Titul);
    bool character = type == ProductPreviewType::Character;
    bool in3d = character || type == ProductPreviewType::WeaponSkin || type == ProductPreviewType::Grenades ||
                type == ProductPreviewType::Breloque;
    _previewType = type;
    ShowParent(_cameraRenderTexture, in3d);
    engine::Ref<MainMenu> root = MainMenu::meinMenu();
    engine::Ref<RenderTextureRoom> rooms = RenderTextureRoom::Instance();
    _turning = {};
    if (character && rooms) {
        // The body stands in the character room, drawn by the rooms' shared camera.
        _turning = rooms->GetPreviewRoom(RenderTextureRoom::CameraPreviewType::character);
        if (root) root->SetRoomCamera(rooms->GetCamera());
        if (_cameraRenderTexture) _cameraRenderTexture->texture = rooms->picture();
    } else if (in3d && _room) {
        _turning = _room->turntable;
        if (root) root->SetRoomCamera(_room->camera);
        if (_cameraRenderTexture) _cameraRenderTexture->texture = _room->picture();
    } else if (root) {
        // A flat reward needs no room, so the camera of the former preview is let go.
        root->SetRoomCamera({});
    }
    // The starting yaw, which also discards what earlier drags had added: characters and charms
    // start turned half round.
    _productPreviewRotation = character || type == ProductPreviewType::Breloque ? 180 : 0;
}

void BattlePassMenu::LoadCharacterPreview(int skinId) {
    engine::Ref<RenderTextureRoom> rooms = RenderTextureRoom::Instance();
    engine::Vec3 at;
    engine::Ref<engine::Object> room;
    if (!rooms || !rooms->GetPreviewRoomAndCameraPosition(RenderTextureRoom::CameraPreviewType::character, at, room)) {
        return;
    }
    if (engine::Ref<engine::Camera> camera = rooms->GetCamera()) camera->object()->SetPosition(at);
    // Stored ahead of the returns below: if the body is still waiting for its first frame,
    // WakePreviewBody dresses it in the skin chosen last.
    _characterSkin = skinId;
    if (_bodyHolder) {
        if (_bodyHolder->activeSelf()) DressPreviewBody();
        return;
    }
    if (!Velk::IS) return;
    _bodyHolder = engine::Object::Create("reward_body", room);
    // Inactive while the model is put in; WakePreviewBody switches it on one frame later.
    _bodyHolder->SetActive(false);
    _bodyHolder->SetLocalPosition({0, 0, 0});
    _bodyHolder->SetLocalRotation({});
    if (!Velk::IS->GetPlayerModel(_bodyHolder)) {
        engine::LogError("The pass's character room has no body: the player template is missing");
        return;
    }
    StartRoutine(WakePreviewBody());
}

engine::Routine BattlePassMenu::WakePreviewBody() {
    co_await engine::NextFrame();
    if (!_bodyHolder) co_return;
    _bodyHolder->SetActive(true);
    engine::Ref<engine::Object> body = _bodyHolder->child(0);
    engine::Ref<MainMenu> root = MainMenu::meinMenu();
    engine::Ref<engine::Object> bone = body ? MainMenu::GetWeaponBone(*body) : nullptr;
    // Only an empty bone gets the weapon, so one the model already carries isn't doubled. The
    // local place, turn and scale are reset, so the weapon sits exactly on the bone.
    if (bone && bone->childCount() == 0 && root && root->WeaponInHand) {
        if (!_weaponInHand) _weaponInHand = engine::Instantiate(root->WeaponInHand, bone);
        _weaponInHand->SetParent(bone, false);
        _weaponInHand->SetLocalPosition({0, 0, 0});
        _weaponInHand->SetLocalRotation({});
        _weaponInHand->SetLocalScale({1, 1, 1});
    }
    DressPreviewBody();
}

void BattlePassMenu::DressPreviewBody() {
    engine::Ref<engine::Object> body = _bodyHolder ? _bodyHolder->child(0) : nullptr;
    if (!body || _characterSkin < 0) return;
    // The skin with none of the player's clothes: each place keeps the character's own piece.
    body->Send("DressSkin", fmt::format("{0};0;{1}", _characterSkin, "-1;-1;-1;-1;-1;-1;-1;-1"));
    // Set on the whole tree after the message, so parts that the dressing has added by then are
    // covered too.
    if (std::optional<int> layer = engine::LayerNamed("MenuRoom")) _bodyHolder->SetLayerInTree(*layer);
}

void BattlePassMenu::OnDrag(engine::Vec2 delta) {
    // Moves just the aimed yaw: 20 units in a frame of 0.02 seconds give -4 degrees. Update brings
    // the turntable there.
    _productPreviewRotation += kDragTurn * delta.x * engine::Time::delta();
}

void BattlePassMenu::Update() {
    if (_filled) PreviewNextHighlightedItem();
    if (!_turning) return;
    engine::Object& turntable = *_turning;
    // At 0.02 seconds a tenth of the remaining way is covered; from 0.2 seconds on the cap makes
    // it the whole way, so a slow frame can't overshoot.
    float share = std::min(1.0f, kTurnFollow * engine::Time::delta());
    float yaw = engine::LerpAngle(engine::EulerAngles(turntable.localRotation()).y, _productPreviewRotation, share);
    turntable.SetLocalRotation(engine::Euler(0, yaw, 0));
}

void BattlePassMenu::OnBattlepassBuyClick() { Lox2UI::FindAndOpenDialog<engine::Component>("dialog_battlepassBuy"); }

void BattlePassMenu::OnBoostLvlClick() { Lox2UI::FindAndOpenDialog<engine::Component>("dialog_battlepasslvlup"); }

void BattlePassMenu::OnTasksClick() { Lox2Menu::OpenTab("Tasks_menuQD", true); }

void BattlePassMenu::OnShowCase() {
    if (_currentItem.type == InventarType::Items) CaseMenu::ShowCase(_currentItem.num);
}

// If there are no cards yet, RedrawCards starts a build and the preview is skipped while the list
// is empty; the routine catches up on it when it ends.
void BattlePassMenu::ItemsCubesUpdate() {
    if (!live()) return;
    RedrawCards();
    RedrawLine();
    PreviewNextCollectableCard();
    ShowButtons();
}

}  // namespace velk
