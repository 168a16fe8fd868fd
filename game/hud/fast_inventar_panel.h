#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/core/items/fast_inventar.h"

/// The quick-slot panels: a row of slots bound to a range of the quick slots, the profile's or, in a battle, the own
/// pawn's. The HUD's weapon row numbers each weapon by the key that draws it and highlights the drawn one; the item row
/// shows the consumables still in stock. The base panel also edits: choosing an item and then a slot puts the item
/// there and saves the profile.
namespace velk {

class PlayerScript;

/// What a slot of the equipment screens accepts.
enum class SlotKind { MELEE = 1, PISTOL = 2, GUN = 3, EXPLOSIVE = 4, ITEM = 5, ANY = 6, SPEC = 7, PERS = 8 };

/// One slot: its number, the item's picture or name, its count and the highlight of the chosen one.
class SlotItem : public engine::Component, public engine::PointerListener {
public:
    static void Describe(engine::Type<SlotItem>& type);

    void Wake() override;
    void Update() override;
    void OnClick() override;

    /// Shows an item; the same one again changes nothing.
    void Show(FastInventar item);
    FastInventar invItem() const { return _invItem; }
    int cntvalue() const { return _cnt; }
    void SetCntValue(int value);
    bool locked() const { return _locked; }
    void SetLocked(bool value);
    void UpdateCount();
    void AddTx();
    void OnTooltip(bool show);

    /// The slot whose click is being handled, only during it.
    static inline engine::Ref<SlotItem> current;

    engine::Ref<engine::Label> id;  // optional
    engine::Ref<engine::UiTexture> tx;
    engine::Ref<engine::Label> cnt;       // optional
    engine::Ref<engine::Label> itemname;  // the localized name; shown where there is no picture
    engine::Ref<engine::Sprite> highlight;
    SlotKind kind = SlotKind::ANY;
    int itemOffset = 0;
    std::vector<engine::Ref<engine::Sprite>> colorizeSprites;
    engine::Ref<engine::Object> lockSprite;  // optional
    engine::Ref<engine::Object> emptyIco;    // optional
    engine::Action onClick;

private:
    void LoadIcon();

    FastInventar _invItem{InventarType::None, -1};
    bool _locked = false;
    float _txheight = 0;
    int _cnt = -1;
};

/// Shows quick slots `slotOffset` on; when `editable`, a click places the item chosen with `SelectSlot`.
class FastInventarPanel : public engine::Component {
public:
    static void Describe(engine::Type<FastInventarPanel>& type);

    void Start() override;
    void Enable() override;
    void Update() override;

    /// The quick slots shown.
    virtual std::span<const FastInventar> fastInventar() const;
    virtual int FindSlotIndex(int index) const { return index - slotOffset; }
    virtual void NameSlots();
    virtual void Invalidate();

    /// Highlights the panel slot of quick slot `index`.
    void CurrentSlot(int index);
    void SelectSlot(FastInventar item);
    void stop();
    void onSlotClick();

    static constexpr FastInventar empty{InventarType::None, 0};

    engine::Ref<engine::Object> arrows;  // optional
    bool editable = true;
    int slotOffset = 0;
    FastInventar currentItem = empty;
    std::vector<engine::Ref<SlotItem>> slots;

protected:
    /// Marks panel slot `a` as the drawn one; -1 marks none.
    void Highlight(int a);

    int _current = -1;
    int _currentIndex = -1;  // the quick slot last named by CurrentSlot
};

/// Walks the quick slots in order and puts each weapon into the next panel slot; the slots after the last weapon hide.
/// Each slot is labelled with the key that draws its weapon (Q for quick slot 6, the kill-streak weapon's), and the
/// drawn weapon's slot is marked wherever the packing put it.
class FastWeaponPanel : public FastInventarPanel {
public:
    static void Describe(engine::Type<FastWeaponPanel>& type);

    std::span<const FastInventar> fastInventar() const override;
    int FindSlotIndex(int index) const override;
    void NameSlots() override;
    void Invalidate() override;
    /// The key that draws quick slot `index`.
    static std::string KeyName(int index);

private:
    std::vector<int> _shownSlots;  // the quick slot that each panel slot shows, -1 for a hidden one
};

/// The consumables of the own pawn still in stock, dimmed while they cool down.
class FastItemPanel : public FastInventarPanel {
public:
    static void Describe(engine::Type<FastItemPanel>& type);

    std::span<const FastInventar> fastInventar() const override;
    void Invalidate() override;
};

}  // namespace velk
