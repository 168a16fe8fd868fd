/*
 * Works out how much of a hit a character's own armour and the garments take off, and shows it as
 * bars, a set bonus and icons. InfoArmor::Show drives it: ArmourShown::Of reads the catalogue into
 * plain numbers, Total joins two shares, a CharItemParam row draws each place, and SetIcons fills
 * the icon row. The results are not kept, so a change of clothes or skin appears with the next
 * Show.
 */
#include "game/inventory_ui/character/info_armor.h"

#include <algorithm>
#include <cmath>

#include "engine/base/format.h"
#include "game/backend/resource_manager.h"
#include "game/core/items/inventory_script.h"
#include "game/core/text/localize.h"
#include "game/core/velk.h"

namespace velk {
namespace {

// Null covers a missing catalogue, a number out of range and a dress item that is no armour, so
// callers have one test to make.
std::shared_ptr<ArmorDescObj> ArmourPiece(int clothes) {
    if (!Velk::IS || clothes < 0 || clothes >= std::ssize(Velk::IS->dressItems)) return nullptr;
    return std::dynamic_pointer_cast<ArmorDescObj>(Velk::IS->dressItems[clothes]);
}

std::string Percent(float value) { return fmt::format("{}%", static_cast<int>(std::lround(value))); }

}  // namespace

// The shares do not simply add up: own 20 and piece 30 give 100 - 80 * 70 / 100 = 44, not 50.
// Inputs from 0 to 100 keep the result within 0 to 100.
float ArmourShown::Total(float own, float piece) { return 100 - (100 - own) * (100 - piece) / 100; }

ArmourShown ArmourShown::Of(int character, int skin, const std::vector<int>& clothes) {
    ArmourShown shown;
    if (!Velk::IS) return shown;
    if (character >= 0 && character < std::ssize(Velk::IS->chars) && Velk::IS->chars[character]) {
        shown.own = Velk::IS->chars[character]->armor;
    }
    const std::array<int, 8>* own = nullptr;
    if (skin >= 0 && skin < std::ssize(Velk::IS->skins) && Velk::IS->skins[skin]) {
        own = &Velk::IS->skins[skin]->defaultDressArray();
    }
    std::array<std::shared_ptr<ArmorDescObj>, kPlaces> worn{};
    for (int place = 0; place < kPlaces; ++place) {
        int piece = place < std::ssize(clothes) ? clothes[place] : -1;
        // Without a valid skin there is no fallback, so the place stays bare and its share stays
        // 0.
        if (piece < 0 && own) piece = (*own)[place];
        worn[place] = ArmourPiece(piece);
        if (worn[place]) shown.pieces[place] = worn[place]->armor;
    }
    // As the body dresser counts a set: three pieces of one kind.
    bool all = std::ranges::all_of(worn, [](const auto& piece) { return piece != nullptr; });
    // The test of all must come first, since the pieces are dereferenced after it. None is ruled
    // out, or three garments without a set would count as one.
    if (all && worn[0]->setKind != ArmorDescObj::SetKind::None && worn[1]->setKind == worn[0]->setKind &&
        worn[2]->setKind == worn[0]->setKind) {
        shown.setKind = worn[0]->setKind;
        shown.setBonus = worn[1]->perkAmmount;
    }
    return shown;
}

void CharItemParam::Describe(engine::Type<CharItemParam>& type) {
    type.Field("slider", &CharItemParam::slider)
        .Field("sliderMain", &CharItemParam::sliderMain)
        .Field("title", &CharItemParam::title)
        .Field("value", &CharItemParam::value)
        .Field("increment", &CharItemParam::increment);
}

void CharItemParam::collect() {
    int found = 0;
    for (const engine::Ref<engine::Sprite>& bar : object()->GetAllInChildren<engine::Sprite>(engine::Search::All)) {
        // The component's own sprite is passed over. With fewer than two filled bars below it,
        // sliderMain keeps the value it had.
        if (bar->object() == object() || bar->kind != engine::SpriteKind::Filled) continue;
        if (++found == 2) {
            sliderMain = bar;
            return;
        }
    }
}

void CharItemParam::Show(float base, float total, float full) {
    // With full at 50, a total of 44 fills 0.88 of the bar. From 50 up the bar stays whole while
    // the number goes on rising; full must be above zero.
    if (slider) slider->fillAmount = std::clamp(total / full, 0.f, 1.f);
    if (sliderMain) sliderMain->fillAmount = std::clamp(base / full, 0.f, 1.f);
    if (value) value->SetText(Percent(total));
    if (increment) {
        // A smaller gain would round to +0%, so the label is hidden; 0.5 already rounds to 1.
        increment->object()->SetActive(total - base >= 0.5f);
        increment->SetText("+" + Percent(total - base));
    }
}

void InfoArmor::Describe(engine::Type<InfoArmor>& type) {
    type.Field("rareLabel", &InfoArmor::rareLabel)
        .Field("armor", &InfoArmor::armor)
        .Field("iconsset", &InfoArmor::iconsset)
        .Field("setArmor", &InfoArmor::setArmor);
}

void InfoArmor::Show(int character, int skin, const std::vector<int>& clothes) {
    if (!Velk::IS) return;
    if (rareLabel && skin >= 0 && skin < std::ssize(Velk::IS->skins) && Velk::IS->skins[skin]) {
        int rarity = static_cast<int>(Velk::IS->skins[skin]->rareType);
        rareLabel->SetText(Localize::T(fmt::format("ui_rarelabel[{}]", rarity)));
        rareLabel->color = Velk::IS->getRareColor(rarity);
    }
    ArmourShown shown = ArmourShown::Of(character, skin, clothes);
    for (int place = 0; place < ArmourShown::kPlaces && place < std::ssize(armor); ++place) {
        if (armor[place]) armor[place]->Show(shown.own, ArmourShown::Total(shown.own, shown.pieces[place]), kFullBar);
    }
    bool set = shown.setKind != ArmorDescObj::SetKind::None;
    if (setArmor) {
        setArmor->SetActive(set);
        engine::Ref<engine::Object> text = setArmor->Find("label");
        if (engine::Ref<engine::Label> label = text ? text->Get<engine::Label>() : nullptr)
            label->SetText(Localize::Format("ui_armour_set", Percent(shown.setBonus)));
    }
    int body = 1 < std::ssize(clothes) ? clothes[1] : -1;
    SetIcons(set ? static_cast<int>(shown.setKind) : -1, body);
}

void InfoArmor::SetIcons(int setKind, int id) {
    // Counts the matching pieces and so splits the row: slots before it hold a piece, slots from
    // it on are cleared below. Without that second loop, icons of the character shown earlier
    // would remain.
    std::size_t next = 0;
    if (Velk::IS) {
        for (int position = 0; position < std::ssize(Velk::IS->dressItems) && next < iconsset.size(); ++position) {
            auto piece = std::dynamic_pointer_cast<ArmorDescObj>(Velk::IS->dressItems[position]);
            if (!piece || static_cast<int>(piece->setKind) != setKind || position == id) continue;
            if (iconsset[next]) iconsset[next]->texture = ResourceManager::getInventarDressTex(position);
            ++next;
        }
    }
    for (std::size_t slot = 0; slot < iconsset.size(); ++slot) {
        if (!iconsset[slot]) continue;
        if (slot >= next) iconsset[slot]->texture = nullptr;
        // An empty slot is not drawn as an empty tile.
        iconsset[slot]->object()->SetActive(slot < next);
    }
}

}  // namespace velk
