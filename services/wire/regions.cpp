/*
 * Turns region codes into names and back through one name table, and carries the region list
 * between vectors and engine values. Writing looks a name up by its index; reading finds the name
 * and takes its index as the code. Reading drops an entry that does not fit and goes on with the
 * rest.
 */
#include "services/wire/regions.h"

#include <algorithm>
#include <array>

#include "engine/base/text.h"

namespace services::wire {
namespace {

// A name's position is its code, so the order must follow CloudRegionCode.
constexpr std::array<std::string_view, kRegionCount> kNames = {"eu",  "us", "asia", "jp", "none", "au", "usw", "sa",
                                                               "cae", "kr", "in",   "ru", "rue",  "za", "tr"};
constexpr int kHighestPort = 65535;

}  // namespace

std::string_view RegionName(int code) {
    return code >= 0 && code < kRegionCount ? kNames[static_cast<std::size_t>(code)] : kNames[kNoRegion];
}

int ParseRegion(std::string_view text) {
    // A slash in first place cuts nothing: "EU/x" becomes "eu", but "/eu" stays whole and matches
    // no name.
    if (std::size_t slash = text.find('/'); slash != std::string_view::npos && slash > 0) text = text.substr(0, slash);
    std::string lower = engine::ToLower(text);
    auto found = std::ranges::find(kNames, lower);
    return found == kNames.end() ? kNoRegion : static_cast<int>(found - kNames.begin());
}

engine::Value WriteRegionList(const std::vector<ListedRegion>& regions) {
    engine::Array list;
    for (const ListedRegion& region : regions)
        list.push_back(engine::Value(engine::Array{engine::Value(std::string(RegionName(region.code))),
                                                   engine::Value(static_cast<std::int32_t>(region.port))}));
    return engine::Value(std::move(list));
}

std::vector<ListedRegion> ReadRegionList(const engine::Value& list) {
    std::vector<ListedRegion> regions;
    if (!list.isArray()) return regions;
    for (std::size_t i = 0; i < list.size() && regions.size() < kRegionCount; ++i) {
        const engine::Value& entry = list[static_cast<std::int64_t>(i)];
        if (!entry.isArray() || entry.size() < 2 || !entry[0].isText() || !entry[1].isNumber()) continue;
        int code = ParseRegion(entry[0].AsText());
        // Held in 64 bits until the range check, so that the later narrowing to int cannot change
        // it.
        std::int64_t port = entry[1].AsInt64();
        if (code == kNoRegion || port < 0 || port > kHighestPort) continue;
        // Either match rejects: after eu on 5055, both eu on 5056 and us on 5055 are skipped.
        auto taken = [&](const ListedRegion& r) { return r.code == code || r.port == port; };
        if (std::ranges::any_of(regions, taken)) continue;
        regions.push_back({code, static_cast<int>(port)});
    }
    return regions;
}

}  // namespace services::wire
