#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "game/core/items/fast_inventar.h"
#include "game/core/items/item_descriptors.h"
#include "game/economy/case_answer.h"
#include "game/hud/menus/item_tiles.h"

/// The screen of one case, the tab "CaseMenuQD": what the case may drop with the chance of each rarity, and the
/// button that opens an owned case or buys one. The backend decides the prize; the screen then runs a strip of skin
/// tiles that slows down and stops with the prize under the middle, and shows the prize in the weapon view.
namespace velk {

struct CaseDescObj;
class PriceButton;

class CaseMenu : public engine::Component, public IMarketItemList {
public:
    static void Describe(engine::Type<CaseMenu>& type);

    /// Opens the case that may drop the thing; nothing when there is none.
    static void ShowDialog(FastInventar fi);
    /// Opens the screen of a collection's or the pass's case; a box or another case in its dialog; nothing for an item
    /// that is no case.
    static void ShowCase(int item);
    /// Opens a case that the player was just given: the screen shows it, and its strip runs once the answer comes.
    static void OpenReceived(int item);
    /// Applies a case answer for the screen and runs its strip.
    static void onStaticUnbox(engine::Ref<CaseMenu> origDlg, const engine::Value& ans);

    /// Prepares the screen for the case in `fi`.
    void Open();
    void onOpenBtn();
    void SkipSpin() { ShowGift(); }
    /// Opens the crafting screen on the commonest skin of the case that the player holds.
    void onCraftClick();
    void onItemClick(MarketItem& item) override;
    void ShowGift();
    /// The broadcast "ItemsCubesUpdate": the buttons follow the holdings.
    void ItemsCubesUpdate();
    int GetPrice() const;
    bool IsCanBuy() const { return GetPrice() > 0; }

    bool spinning() const { return _spin; }
    const std::vector<FastInventar>& preview() const { return listNums; }
    const std::vector<FastInventar>& strip() const { return listNumsSpin; }

    engine::Ref<engine::Object> previewRoot;
    engine::Ref<engine::ScrollView> previewScroll;
    engine::Ref<engine::Grid> grid;
    engine::Ref<engine::Object> inventoryItemPrefab;
    engine::Ref<engine::Object> spinRoot;
    engine::Ref<engine::Object> _openButton;
    engine::Ref<engine::Object> _goldButton, _silverButton;  // each carries a PriceButton
    engine::Ref<engine::Object> _skipSpinButton;
    engine::Ref<engine::Object> craftButton;  // hidden while the strip runs
    engine::Ref<engine::Object> container;    // the clipped window of the strip; its middle is the stop point
    engine::Ref<engine::Object> inventoryItemPrefabSpin;
    MarketCaseType caseType = MarketCaseType::None;
    FastInventar fi;
    engine::Ref<engine::Label> whatlabel, titleLabel, topLabel, rareLabel, caseCountLabel;

    float _initialSpeed = 100;  // units a frame when a spin starts
    float _slowdownSpeed = 30;  // where the final slow-down begins
    float _slowdownMul = 50;
    float _stopSpeed = 0.1f;
    float _spinningTime = 7;  // seconds: the smoothing time of the fast phase
    float SpinnerItemWidth = 220;
    std::shared_ptr<engine::AudioClip> TickClip, ItemDropClip, OpenCaseClip;

    void Wake() override;
    void Enable() override;
    void Update() override;

private:
    const CaseDescObj* Case() const;
    void ChoosePayButton();
    void ShowButtons();
    void SelectItemsForMenu();
    void DoBuyCase();
    void DoOpenCase();
    void PrepareSpin();
    void DisplayContentSpin();
    void onUnbox(const data::CaseAnswer& answer);
    void MoveStrip(float by);
    void RecycleTiles();
    void PrepareFinalItem();
    void StopSpin();
    void Play(const std::shared_ptr<engine::AudioClip>& clip);
    engine::Routine ShowGiftLater();
    void ClearChildren(engine::Object* parent);

    static inline bool _useRubines = false;
    static inline int itemNumStatic = 0;

    engine::Ref<engine::Object> _currentButton;
    bool _currentIsGold = false;
    bool _spin = false;
    float _speed = 0;
    float _distToItem = std::numeric_limits<float>::lowest();
    float _distToItemB = std::numeric_limits<float>::lowest();
    float _nextTickPos = 0;
    float _stripX = 0;  // the strip's offset inside the window
    engine::Ref<engine::Object> placeToStop;
    FastInventar _gift{InventarType::None, 0};
    FastInventar _box{InventarType::None, 0};
    std::vector<data::CaseGift> _gifts;
    float width = 0;
    engine::Ref<engine::Object> spinner;
    std::vector<FastInventar> listNums, listNumsSpin;
    engine::RoutineHandle _showing;
};

}  // namespace velk
