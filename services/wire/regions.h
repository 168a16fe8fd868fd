#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/value.h"

/// The regions in which the realtime service runs. A region is one realtime server; the backend lists the regions of
/// its deployment in the login reply ("rgn"), and the client connects only to those, on the backend's own host.
namespace services::wire {

/// The region codes, in their order: eu 0, us 1, asia 2, jp 3, none 4, au 5, usw 6, sa 7, cae 8, kr 9, in 10, ru 11,
/// rue 12, za 13, tr 14.
inline constexpr int kNoRegion = 4;
inline constexpr int kRegionCount = 15;

/// "none" for a code outside the table.
std::string_view RegionName(int code);
/// The code of a region name in any letter case, with anything from a "/" after its first character cut off;
/// `kNoRegion` for no name.
int ParseRegion(std::string_view text);

struct ListedRegion {
    int code = kNoRegion;
    int port = 0;  // UDP, on the backend's host
};

/// The login reply's list: an array of [name, port] pairs.
engine::Value WriteRegionList(const std::vector<ListedRegion>& regions);
/// At most `kRegionCount` entries, each a known region of a port from 1 to 65535 that no earlier entry has; others
/// are skipped.
std::vector<ListedRegion> ReadRegionList(const engine::Value& list);

}  // namespace services::wire
