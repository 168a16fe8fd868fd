/*
 * Turns the backend's offer list into typed objects and spreads their effects into shared tables.
 * OfferBox::init has ReadOffer build an object by type number, fill in its end time and let its
 * parse read the parameter text, which writes discounts, bank rows and the drop end straight into
 * OfferBox. Validate leaves the end time out of account, so a caller that cares about it compares
 * expire itself.
 */
#include "game/economy/offer_box.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/frame.h"
#include "game/core/try_convert.h"

namespace velk::data {

std::vector<std::shared_ptr<Offer>> OfferBox::_list;
std::map<int, float> OfferBox::weapons;
std::map<int, float> OfferBox::items;
std::vector<int> OfferBox::bank;
std::map<std::string, engine::Value, std::less<>> OfferBox::special;
std::int64_t OfferBox::dropEnd = 0;

namespace {
const engine::FrameHook forget(engine::FramePhase::Reset, [] { OfferBox::Reset(); });
}  // namespace

namespace {

constexpr float kDefaultDiscount = 0.5f;
constexpr int kDropMark = 2;

std::shared_ptr<Offer> Make(int type) {
    switch (type) {
        case 0: return std::make_shared<Offer>();
        case 1: return std::make_shared<OfferDiscount>();
        case 2: return std::make_shared<OfferBank>();
        case 3: return std::make_shared<OfferDrop>();
        case 4: return std::make_shared<OfferPack>();
        default: return nullptr;
    }
}

std::shared_ptr<Offer> ReadOffer(const engine::Value& entry, std::size_t index) {
    std::optional<int> type = TryConvert::StrictInt32(entry["type"]);
    std::shared_ptr<Offer> offer = type ? Make(*type) : nullptr;
    std::optional<std::int64_t> expire =
        entry["expire"].isNull() ? std::nullopt : DataUtils::ParseDateTime(entry["expire"].ToString());
    if (!offer || !expire) {
        engine::LogError("offers: entry {} has no known type or no end", index);
        return nullptr;
    }
    offer->type = *type;
    offer->id = TryConvert::StrictInt32(entry["id"]).value_or(0);
    // Must be set before parse, because a drop offer copies its end into OfferBox::dropEnd there.
    offer->expire = *expire;
    // A snapshot, rounded down: an end at 1000 read at 990.4 gives 9, and one already past gives a
    // negative number.
    offer->expireSeconds = static_cast<int>(std::floor(static_cast<double>(*expire) - engine::Clock::Unix()));
    if (!entry["params"].isNull() && !offer->parse(entry["params"].ToString())) {
        engine::LogError("offers: the parameters of entry {} cannot be read", index);
        return nullptr;
    }
    return offer;
}

}  // namespace

// Reads text such as "w12=0.7,i4": weapon 12 gets factor 0.7, and item 4, which names none, the
// default 0.5. Entries with another first letter are skipped, while a bad number or factor fails
// the whole text. A later offer on the same thing overwrites its factor in the shared map.
bool OfferDiscount::parse(std::string_view text) {
    for (const std::string& entry : engine::SplitSkippingEmpty(text, ',')) {
        char letter = entry[0];
        if (letter != 'w' && letter != 'i') continue;
        std::vector<std::string> parts = engine::Split(std::string_view(entry).substr(1), '=');
        std::optional<int> number = engine::ParseInt(parts[0]);
        std::optional<double> factor = parts.size() > 1 ? engine::ParseDouble(parts[1]) : kDefaultDiscount;
        if (!number || !factor) return false;
        bool weapon = letter == 'w';
        (weapon ? OfferBox::weapons : OfferBox::items)[*number] = static_cast<float>(*factor);
        list.emplace_back(weapon ? InventarType::Weapons : InventarType::Items, *number);
    }
    return true;
}

bool OfferDiscount::Validate() const { return PackBox::ValidateType0(list); }

bool OfferDiscount::contains(int kind, int) const {
    return std::any_of(list.begin(), list.end(),
                       [&](const FastInventar& fi) { return static_cast<int>(fi.type) == kind; });
}

bool OfferBank::parse(std::string_view text) {
    for (const std::string& entry : engine::SplitSkippingEmpty(text, ',')) {
        std::optional<int> row = engine::ParseInt(std::string_view(entry).substr(1));
        if (!row) return false;
        list.push_back(*row);
        // Listed once however many offers name it; the first row read stays in front, and the bank
        // dialog shows that one.
        if (!OfferBox::InBank(*row)) OfferBox::bank.push_back(*row);
    }
    return true;
}

// The text itself is ignored, but ReadOffer calls this only for an entry whose params are not
// null. With several drops the latest end wins: 1500 followed by 1000 keeps 1500.
bool OfferDrop::parse(std::string_view) {
    OfferBox::special["drop"] = engine::Value(kDropMark);
    OfferBox::dropEnd = std::max(OfferBox::dropEnd, expire);
    return true;
}

// Takes pack, price and old price with either separator: "7;90,150" is pack 7 at 90 keys with old
// price 150. Fewer than three parts fail; a part that is no number counts as 0.
bool OfferPack::parse(std::string_view text) {
    std::string separated = engine::Replace(text, ";", ",");
    std::vector<std::string> parts = engine::Split(separated, ',');
    if (parts.size() < 3) return false;
    auto whole = [](const std::string& part) { return engine::ParseInt(part).value_or(0); };
    pack_id = whole(parts[0]);
    price = {whole(parts[1]), whole(parts[2])};
    return true;
}

// Refills one member and returns a reference to it, so the content behind an earlier reference can
// change with the next call.
const PackInfo& OfferPack::pack() const {
    _pack = PackBox::FindPack(pack_id);
    return _pack;
}

bool OfferPack::Validate() const { return PackBox::ValidateType0(pack().items); }

bool OfferPack::contains(int kind, int minCnt) const {
    const std::vector<FastInventar>& things = pack().items;
    auto count = std::count_if(things.begin(), things.end(),
                               [&](const FastInventar& fi) { return kind == -1 || static_cast<int>(fi.type) == kind; });
    return count >= minCnt;
}

bool OfferBox::init(const engine::Value& data) {
    if (!data.isArray()) {
        engine::LogError("offers: the list is no array");
        return false;
    }
    std::vector<std::shared_ptr<Offer>> read;
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::shared_ptr<Offer> offer = ReadOffer(data[static_cast<std::int64_t>(i)], i);
        if (!offer) return false;
        read.push_back(std::move(offer));
    }
    _list = std::move(read);
    return true;
}

// Hands out a copy of the list whose offers are shared; ended ones are included even when
// validating.
std::vector<std::shared_ptr<Offer>> OfferBox::list(bool validate) {
    if (!validate) return _list;
    std::vector<std::shared_ptr<Offer>> valid;
    std::copy_if(_list.begin(), _list.end(), std::back_inserter(valid), [](const auto& o) { return o->Validate(); });
    return valid;
}

bool OfferBox::DropRunning() {
    return special.contains("drop") && static_cast<double>(dropEnd) > engine::Clock::Unix();
}

bool OfferBox::InBank(int row) { return std::find(bank.begin(), bank.end(), row) != bank.end(); }

// A table added to OfferBox has to be cleared here too, or its entries outlive the reset.
void OfferBox::Reset() {
    _list.clear();
    weapons.clear();
    items.clear();
    bank.clear();
    special.clear();
    dropEnd = 0;
}

}  // namespace velk::data
