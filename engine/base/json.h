#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/value.h"

/// JSON to and from Value.
namespace engine {

/// Whole numbers become int32 where they fit, else int64; others become double. Nothing for malformed or absurdly
/// nested text.
std::optional<Value> ParseJson(std::string_view text);

/// Compact, with tables in their own order. Vectors and bytes become arrays of numbers, records null.
std::string WriteJson(const Value& value);

}  // namespace engine
