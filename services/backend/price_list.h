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
};

/// Reads the catalogue files that the item catalogue's template names, and `config/prices.yaml` for the fixed
/// members, under the content folder. Hidden rows get no entry. `now` (Unix seconds) picks the battle-pass season
/// under way. Nothing, with each fault logged at its file and line, for a missing or malformed file, a price that is
/// no whole number of at least 0, or a fixed member that is missing.
std::optional<PriceList> ReadPriceList(const std::filesystem::path& contentFolder, std::int64_t now);

}  // namespace services
