#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/base/value.h"

/// The price list of the login reply: member names such as "weapon5" or "item12" to entries in the text forms that the
/// client's price decoding reads, with the economy's fixed members beside them. It is read from the same catalogue
/// files that the game reads, so client and backend agree on every price.
namespace services {

struct PriceList {
    engine::Table members;
    // Battle-pass seasons follow each other from the first one's start; without a length "nextBP" is left as it is.
    std::int64_t firstSeasonDay = 0;  // days since 1970-01-01
    std::int64_t seasonDays = 0;

    /// The members, with "nextBP" the end of the season under way at `now` (Unix seconds), so that a backend that
    /// runs for weeks still names the current season.
    engine::Table MembersAt(std::int64_t now) const;
};

/// Reads the catalogue files that the item catalogue's template names, and `config/prices.yaml` for the fixed
/// members, under the content folder. Hidden rows get no entry. Nothing, with each fault logged at its file and line,
/// for a missing or malformed file, a price that is no whole number of at least 0, or a fixed member that is missing.
std::optional<PriceList> ReadPriceList(const std::filesystem::path& contentFolder);

}  // namespace services
