#pragma once

#include "engine/base/value.h"

/// The price list of the login reply: member names such as "weapon5" or "item12" to entries in the text forms that the
/// client's price decoding reads, with the economy's fixed members beside them. The catalogue loader fills it from
/// the same catalogue files that the game reads, so client and backend agree on every price.
namespace services {

struct PriceList {
    engine::Table members;
};

}  // namespace services
