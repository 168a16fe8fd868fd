// Feeds arbitrary text to the readers of item texts and item lists, through the real weapon-skin registry: every input
// must end in items or logged errors, never a crash. What was read must write back to a text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/log.h"
#include "game/core/items/fast_inventar.h"
#include "game/core/items/weapon_skins.h"

namespace {

using velk::FastInventar;
using velk::FastInventarCnt;
using velk::InventarType;

/// Four catalogue skins, the last a charm, so that codes make copies of either group.
std::vector<std::shared_ptr<velk::WSkinDescObj>> Catalogue() {
    std::vector<std::shared_ptr<velk::WSkinDescObj>> skins;
    for (int i = 0; i < 4; ++i) {
        auto skin = std::make_shared<velk::WSkinDescObj>();
        skin->weapon = i < 3 ? 1 : -1;
        skin->group = i < 3 ? velk::WeaponUpgradeGroup::Skin : velk::WeaponUpgradeGroup::Dec;
        skins.push_back(skin);
    }
    return skins;
}

/// What an item reads as once written: the empty slot is written "?0", which is item 0.
FastInventar Reread(FastInventar item) {
    return item == FastInventar::NONE ? FastInventar(InventarType::Items, 0) : item;
}

void Check(bool holds) {
    if (!holds) std::abort();
}

void ReadWithCounts(std::string_view text) {
    std::vector<FastInventarCnt> items = FastInventar::ParseMultiple(text, true);
    if (items.empty()) return;
    std::string written;
    for (const FastInventarCnt& item : items) written += (written.empty() ? "" : ";") + item.ToString();
    std::vector<FastInventarCnt> again = FastInventar::ParseMultiple(written, true);
    Check(again.size() == items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        Check(again[i].fi == Reread(items[i].fi));
        // A special item's count is an end time, written in decimal but read as a numeral.
        if (items[i].fi.type != InventarType::Spec) Check(again[i].cnt == items[i].cnt);
    }
}

void ReadWithoutCounts(std::string_view text) {
    std::vector<FastInventarCnt> counted = FastInventar::ParseMultiple(text, false);
    std::vector<FastInventar> items;
    for (const FastInventarCnt& item : counted) {
        Check(item.cnt == 0);
        items.push_back(item.fi);
    }
    if (items.empty()) return;
    std::vector<FastInventarCnt> again = FastInventar::ParseMultiple(FastInventar::Serialize(items), false);
    Check(again.size() == items.size());
    for (std::size_t i = 0; i < items.size(); ++i) Check(again[i].fi == Reread(items[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (engine::SetPrintedLogLevel(engine::LogLevel::Error), true);
    (void)quiet;
    velk::data::WeaponSkins registry(Catalogue());
    FastInventar::SetContext(&registry);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (std::optional<FastInventar> item = FastInventar::Parse(text); item && !text.empty()) {
        Check(FastInventar::Parse(item->ToString()) == Reread(*item));
    }
    ReadWithCounts(text);
    ReadWithoutCounts(text);
    FastInventar::SetContext(nullptr);
    return 0;
}
