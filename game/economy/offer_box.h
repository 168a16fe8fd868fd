#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/value.h"
#include "game/core/items/fast_inventar.h"
#include "game/economy/pack_box.h"

/// The timed offers that the backend runs for a player: discounts, better bank rows, doubled battle rewards and
/// packs at a special price. The login's "offer" list is read here; each offer spreads its parameters into shared
/// tables that the bank, the payments and the battle rewards consult. The tables only grow during a run.
namespace velk::data {

class Offer {
public:
    virtual ~Offer() = default;
    /// Reads the type's parameter text; false when it cannot be read.
    virtual bool parse(std::string_view) { return true; }
    virtual bool Validate() const { return true; }
    virtual bool contains(int, int) const { return false; }

    int id = 0;
    int type = 0;
    std::int64_t expire = 0;  // Unix seconds
    int expireSeconds = 0;    // from the reading of the list to the end
};

class OfferDiscount : public Offer {
public:
    bool parse(std::string_view text) override;
    /// While the first discounted thing is not owned.
    bool Validate() const override;
    bool contains(int kind, int minCnt) const override;

    std::vector<FastInventar> list;
};

class OfferBank : public Offer {
public:
    bool parse(std::string_view text) override;

    std::vector<int> list;  // bank rows
};

class OfferDrop : public Offer {
public:
    bool parse(std::string_view text) override;

    std::vector<int> list;
};

class OfferPack : public Offer {
public:
    bool parse(std::string_view text) override;
    bool Validate() const override;
    /// At least `minCnt` things of that kind in the pack; -1 counts every thing.
    bool contains(int kind, int minCnt) const override;
    /// Looked up again at every read.
    const PackInfo& pack() const;

    int pack_id = 0;
    std::array<int, 2> price{};  // in keys, and the old price shown struck through

private:
    mutable PackInfo _pack;
};

class OfferBox {
public:
    static constexpr int kTypes = 5;

    /// Replaces the list. False, logged, when an entry cannot be read; the list then stays as it was.
    static bool init(const engine::Value& data);
    static std::vector<std::shared_ptr<Offer>> list(bool validate);
    template <class T>
    static std::shared_ptr<T> find() {
        for (const auto& offer : _list) {
            if (auto found = std::dynamic_pointer_cast<T>(offer)) return found;
        }
        return nullptr;
    }

    // Shared tables.

    static std::map<int, float> weapons;  // weapon number to its discount factor
    static std::map<int, float> items;    // item number to its discount factor
    /// Bank rows sold at the offer's better rate, in the order they were read.
    static std::vector<int> bank;
    static bool InBank(int row);
    static std::map<std::string, engine::Value, std::less<>> special;  // "drop": a drop offer was read
    /// Whether battle rewards are doubled now: until the end of the latest drop offer read, not after it.
    static bool DropRunning();
    static std::int64_t dropEnd;  // Unix seconds

    static void Reset();

private:
    static std::vector<std::shared_ptr<Offer>> _list;
};

}  // namespace velk::data
