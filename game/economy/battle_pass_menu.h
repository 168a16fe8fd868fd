#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/tween.h"
#include "engine/widgets/widget.h"
#include "game/core/items/fast_inventar.h"

/// The battle pass screen "Battlepass_menu": the season's level cards in a scrolling row, each with a free and a VIP
/// reward line, the line of the pass experience, the season's countdown and the large preview of the reward last
/// clicked; and the small level badge of a pass button.
namespace velk {

struct BPCardParamsObj;
class BattlePassCard;
class BattlePassMenu;
class WeaponsRoom;

/// A reward's kind for its pictures and its preview.
enum class ProductPreviewType {
    None = 0,
    Character = 1,
    WeaponSkin = 2,
    Cases = 3,
    Grenades = 4,
    ExpCards = 5,
    Money = 6,
    Avatar = 7,
    Titul = 8,
    Breloque = 9,
    Gloves = 10,
};

/// One picture slot of a reward line or of the preview.
struct TexturesByBPCardType {
    static void Describe(engine::Type<TexturesByBPCardType>& type);

    engine::Ref<engine::UiTexture> Texture;
    ProductPreviewType Type = ProductPreviewType::None;
};

/// The widgets of one reward line. Copies share the widgets.
struct BPCardStruct {
    static void Describe(engine::Type<BPCardStruct>& type);

    std::vector<TexturesByBPCardType> texturesByType;
    engine::Ref<engine::Sprite> avatarSprite;
    engine::Ref<engine::Label> titulLabel;
    engine::Ref<engine::Label> descriptionLabel;
    engine::Ref<engine::Label> stattrackLabel;
    engine::Ref<engine::Object> locker;  // the VIP line's lock while the pass is not bought
    engine::Ref<engine::Object> collectedMark;
    engine::Ref<engine::TweenScale> collectableHighlight;  // pulses while the reward can be collected
    engine::Ref<engine::Object> collectableHighlightLabel;
    engine::Ref<engine::Object> selectedMarker;
    engine::Ref<engine::Button> _clickButton;
};

/// What a reward line shows, one kind per reward kind; it is also what a click selects for the preview.
class BPCardContentTemplate : public std::enable_shared_from_this<BPCardContentTemplate> {
public:
    BPCardContentTemplate(const BPCardStruct& cardStruct, FastInventarCnt fic) : fic(fic), _cardStruct(cardStruct) {}
    virtual ~BPCardContentTemplate() = default;

    /// The kind for a reward, the same for the cards and the milestone copy.
    static std::shared_ptr<BPCardContentTemplate> Create(const BPCardStruct& cardStruct, FastInventarCnt fic);
    /// The picture kind of an item reward: a grenade, an experience card, else a case.
    static ProductPreviewType GetItemProductTypeById(int itemId);

    /// Puts `onClick` and then the preview on the line's button.
    void BindClick(engine::Referent* owner, std::function<void()> onClick);
    void Initialize() { _initialized = true; }
    virtual void ShowContent() = 0;
    void OnSelect();
    void OnDeselect();
    void PreviewContent();

    FastInventarCnt fic;

protected:
    void ToggleProductPreview(ProductPreviewType type);
    engine::Ref<engine::UiTexture> GetTextureByType(ProductPreviewType type) const;
    void Describe(const std::string& text);

    BPCardStruct _cardStruct;
    bool _initialized = false;
};

class ItemBPCard : public BPCardContentTemplate {
public:
    using BPCardContentTemplate::BPCardContentTemplate;
    void ShowContent() override;
};
class CharacterBPCard : public BPCardContentTemplate {
public:
    using BPCardContentTemplate::BPCardContentTemplate;
    void ShowContent() override;
};
class AvatarBPCard : public BPCardContentTemplate {
public:
    using BPCardContentTemplate::BPCardContentTemplate;
    void ShowContent() override;
};
class TitulBPCard : public BPCardContentTemplate {
public:
    using BPCardContentTemplate::BPCardContentTemplate;
    void ShowContent() override;
};
class MoneyBPCard : public BPCardContentTemplate {
public:
    using BPCardContentTemplate::BPCardContentTemplate;
    void ShowContent() override;
};
class CoinBPCard : public BPCardContentTemplate {
public:
    using BPCardContentTemplate::BPCardContentTemplate;
    void ShowContent() override;
};
class SpecItemBPCard : public BPCardContentTemplate {
public:
    using BPCardContentTemplate::BPCardContentTemplate;
    void ShowContent() override;
};
class WeaponSkinBPCard : public BPCardContentTemplate {
public:
    using BPCardContentTemplate::BPCardContentTemplate;
    void ShowContent() override;
};

/// The model of one line of a card: its state (collected, collectable, locked) and its collect click.
class BattlePassCardTemplate {
public:
    BattlePassCardTemplate(BattlePassCard& card, const BPCardStruct& cardStruct, FastInventarCnt reward, bool vip);

    void ShowCard();
    void OnCardClick();

    std::shared_ptr<BPCardContentTemplate> _cardProduct;
    BPCardStruct _cardStruct;
    int experience = 0;
    int cardLvl = 0;
    bool vip = false;

private:
    /// A collect answer came back, accepted or not: the line can be clicked again.
    void EnableButtonForClick();
    void SetHighlight(bool on);
};

/// One level of the row.
class BattlePassCard : public engine::Component {
public:
    static void Describe(engine::Type<BattlePassCard>& type);

    BPCardStruct freeCard, vipCard;
    engine::Ref<engine::Label> _lvlLabel;
    std::vector<engine::Ref<engine::Object>> _lockSprites, _openSprites;
    engine::Ref<engine::Object> _highlightFrame;
    int Experience = 0;

    int cardLvl() const { return _lvl; }
    void SetCardLvl(int level);
    void FillItem(const BPCardParamsObj& params, int level);
    void RedrawItem();
    BattlePassCardTemplate* FreeCardModel() const { return _freeCard.get(); }
    BattlePassCardTemplate* VipCardModel() const { return _vipCard.get(); }

private:
    std::shared_ptr<BattlePassCardTemplate> _freeCard, _vipCard;
    int _lvl = 0;
};

/// The pinned copy of the next milestone card beyond the row's right edge; a click scrolls to it.
class BattlePassCardPreview : public engine::Component {
public:
    static void Describe(engine::Type<BattlePassCardPreview>& type);

    BPCardStruct _freeCard, _vipCard;
    engine::Ref<engine::Label> _lvlLabel;

    int Level() const { return _lvl; }
    void SetLevel(int level);
    void FillPreview(const BPCardParamsObj& params, int level);
    void MoveToCard();

private:
    std::shared_ptr<BPCardContentTemplate> _freeCardContent, _vipCardContent;
    int _lvl = -1;
};

/// Counts down to a fixed date, or to the next midnight, in days, hours and minutes or in hours, minutes and seconds.
class SeasonTimer : public engine::Component {
public:
    static void Describe(engine::Type<SeasonTimer>& type);

    engine::Ref<engine::Label> timerLabel;
    bool _useUtc = false;

    /// `date`: wall-clock seconds, of the device's zone unless `useUtc`.
    void SetUpFixedDate(std::int64_t date, bool useUtc);
    /// The text for a span in seconds; nothing once it has run out.
    static std::optional<std::string> Text(std::int64_t span);

    void Update() override;

private:
    bool _haveFixedDate = false;
    std::int64_t _fixedDate = 0;
    std::int64_t _sec = -1;
};

/// The level badge of a pass button: the reached level and the way to the next.
class UIBPButton : public engine::Component {
public:
    static void Describe(engine::Type<UIBPButton>& type);

    engine::Ref<engine::Sprite> fillSprite;
    engine::Ref<engine::Label> lvlLabel;

    void Redraw();
    void Enable() override;
};

/// Drags over the preview turn the reward shown in 3D.
class BattlePassDragArea : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<BattlePassDragArea>& type);
    bool WantsDrag() const override { return true; }
    void OnDrag(engine::Vec2 delta) override;
};

class BattlePassMenu : public engine::Component {
public:
    static void Describe(engine::Type<BattlePassMenu>& type);
    static engine::Ref<BattlePassMenu> Instance();

    engine::Ref<SeasonTimer> timer;
    engine::Ref<engine::ScrollView> scroll;
    engine::Ref<engine::Grid> grid;
    engine::Ref<engine::Object> itemBattlePassTemplate;
    engine::Ref<engine::Sprite> fillSprite;
    engine::Ref<engine::Label> _expLabel, _currentLvlLabel;
    engine::Ref<engine::Object> _buyPassButton, _upgradePassButton;
    std::vector<engine::Ref<engine::Object>> needQuenPassObjs;
    engine::Ref<BattlePassCardPreview> _nextHighlightedCardPreview;
    engine::Ref<engine::Object> _scrollEndGO;
    // The preview of the reward last clicked.
    std::vector<TexturesByBPCardType> _texturesByType;
    engine::Ref<engine::Sprite> _avatarSprite;
    engine::Ref<engine::Label> _titulLabel, _previewItemDescriptionLabel, _stattrackLabel;
    engine::Ref<engine::UiTexture> _cameraRenderTexture;  // the preview room's picture, which a drag turns

    const std::vector<engine::Ref<BattlePassCard>>& cards() const { return _battlepassCards; }
    const std::shared_ptr<BPCardContentTemplate>& selected() const { return _selectedCardContent; }
    ProductPreviewType previewType() const { return _previewType; }
    float productPreviewRotation() const { return _productPreviewRotation; }

    void OnCardClick(const std::shared_ptr<BPCardContentTemplate>& content);
    /// Scrolls the row to a card; without one, to the next card to collect.
    void MoveTo(int index);
    void MoveTo();
    void RedrawCards();
    void RedrawLine();
    /// The experience inside the level over the level's span, and the level reached.
    void RedrawLvl(float currentExp, float needExp);
    void PreviewNextCollectableCard();
    void PreviewNextHighlightedItem();
    /// How far a point on the screen lies beyond the row's right edge; negative while it is inside.
    float DistanceFromRightCorner(engine::Vec2 point) const;
    void FillCards();
    void OnDrag(engine::Vec2 delta);
    void SetNeedQuenPassObjs(bool show);
    /// A skin's extra animated part under a shown weapon shows itself off once and then rests.
    static void PlayInspectClips(engine::Object& model);

    void OnBattlepassBuyClick();
    void OnBoostLvlClick();
    void OnTasksClick();
    void OnShowCase();
    /// The broadcast "ItemsCubesUpdate": everything from the profile again.
    void ItemsCubesUpdate();

    void Wake() override;
    void Enable() override;
    void Disable() override;
    void Update() override;

private:
    engine::Routine FillCardsRoutine();
    void ShowButtons();
    void TogglePreview(ProductPreviewType type);
    /// The character reward in the character room: a body made once and dressed again for each skin.
    void LoadCharacterPreview(int skinId);
    engine::Routine WakePreviewBody();
    void DressPreviewBody();
    void Preview(BPCardContentTemplate& content);
    engine::Ref<engine::UiTexture> PreviewTexture(ProductPreviewType type) const;

    std::vector<engine::Ref<BattlePassCard>> _battlepassCards, _highlightedCards;
    std::shared_ptr<BPCardContentTemplate> _selectedCardContent;
    FastInventar _currentItem;  // the case last previewed, for the case screen
    ProductPreviewType _previewType = ProductPreviewType::None;
    float _productPreviewRotation = 0;  // degrees
    engine::Ref<WeaponsRoom> _room;
    engine::Ref<engine::Object> _turning;       // the room turned while a 3D preview shows
    engine::Ref<engine::Object> _bodyHolder;    // the character room's body, asleep until it lost its battle parts
    engine::Ref<engine::Object> _weaponInHand;  // a copy of the home room's weapon in that body's hand
    int _characterSkin = -1;
    bool _filled = false;
    bool _filling = false;
};

}  // namespace velk
