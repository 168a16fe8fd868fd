#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/economy/pack_box.h"

/// "dialog_pack": what a pack holds, one icon for each thing with its count, and the pack's store price. A pack whose
/// things include a weapon shows the weapon large above the rest.
namespace velk {

class PackDialog : public engine::Component {
public:
    static void Describe(engine::Type<PackDialog>& type);

    engine::Ref<engine::Object> iconTemplate;  // carries an ItemDescIcon
    engine::Ref<engine::Object> cont;          // holds the icons, laid out by its grid
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Label> btnLabel;
    engine::Ref<engine::Label> title;
    bool isWeapon = false;  // worked out anew at each opening from the pack shown
    data::PackInfo info;

    /// Opens the dialog on a pack.
    static void ShowPack(const data::PackInfo& pack);
    /// The pack's own title ("<id>_pack"), else the store's word for a pack.
    static std::string TitleOf(const data::PackInfo& pack);
    /// Replaces `icons` under `cont` with one icon of the template for each thing, with its count; true when a
    /// thing is a weapon.
    static bool FillIcons(engine::Ref<engine::Object> iconTemplate, engine::Ref<engine::Object> cont,
                          const data::PackInfo& things, std::vector<engine::Ref<engine::Object>>& icons);

    virtual void PackInit();
    void WeaponReposition();
    void OnButton();

    void Enable() override;

private:
    std::vector<engine::Ref<engine::Object>> icons;  // of the pack shown
};

/// A pack's tile on the home tab: the mark of its first thing's kind, its name, and a press that opens the pack. It
/// shows while the player may still be offered the pack.
class UIPackItem : public engine::Component {
public:
    static void Describe(engine::Type<UIPackItem>& type);

    engine::Ref<engine::Label> sprite;  // the mark, a glyph of the icon font
    engine::Ref<engine::Label> label;
    data::PackInfo info;

    void Validate();
    void OnClick();
    void Bind(const data::PackInfo& pack);

    void Enable() override { Validate(); }
};

/// The home tab's column of pack tiles, made from the one-time packs of the catalogue, dearest first, and checked
/// again whenever the holdings change.
class HomePackTiles : public engine::Component {
public:
    static void Describe(engine::Type<HomePackTiles>& type);

    static constexpr int kMostTiles = 3;

    engine::Ref<engine::Object> tileTemplate;  // carries a UIPackItem

    void NotifyUpdate();
    void ItemsCubesUpdate() { NotifyUpdate(); }

    void Start() override;

private:
    void Build();
    bool built = false;
};

}  // namespace velk
