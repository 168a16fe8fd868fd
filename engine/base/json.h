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

/// What a JSON text would make, counted in one pass without decoding it, so that hostile text can be bounded before
/// it is parsed. For well-formed text `members` is the count of elements and entries of all its arrays and tables
/// (an empty one counts one), and `depth` how deeply they nest; text that is not JSON is counted all the same.
struct JsonSize {
    std::size_t members = 0;
    std::size_t depth = 0;
};
JsonSize MeasureJson(std::string_view text);

/// Compact, with tables in their own order. Vectors and bytes become arrays of numbers, records null.
std::string WriteJson(const Value& value);

}  // namespace engine
