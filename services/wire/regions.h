#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/value.h"

/// The regions in which the realtime service runs. A region is one realtime server; the backend lists the regions of
/// its deployment in the login reply ("rgn"), and the client connects only to those, on the backend's own host.
namespace services::wire {

/// The region codes; they travel as their numbers.
enum class CloudRegionCode { eu, us, asia, jp, none, au, usw, sa, cae, kr, in, ru, rue, za, tr };
inline constexpr int kNoRegion = static_cast<int>(CloudRegionCode::none);
inline constexpr int kRegionCount = static_cast<int>(CloudRegionCode::tr) + 1;

/// "none" for a code outside the table.
std::string_view RegionName(int code);
/// The code of a region name in any letter case, with anything from a "/" after its first character cut off;
/// `kNoRegion` for no name.
int ParseRegion(std::string_view text);

struct ListedRegion {
    int code = kNoRegion;
    int port = 0;  // UDP, on the backend's host; 0 for the number of the port at which the client reached it
};

/// The login reply's list: an array of [name, port] pairs.
engine::Value WriteRegionList(const std::vector<ListedRegion>& regions);
/// At most `kRegionCount` entries, each a known region of a port from 0 to 65535 that no earlier entry has; others
/// are skipped.
std::vector<ListedRegion> ReadRegionList(const engine::Value& list);

}  // namespace services::wire
