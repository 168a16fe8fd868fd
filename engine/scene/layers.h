#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The names of the 32 object layers, as content/config/layers.yaml gives them: a table of names to numbers.
namespace engine {

inline constexpr int kLayerCount = 32;

/// Nothing, with an error, for a name that the table does not hold.
std::optional<int> LayerNamed(std::string_view name);
/// Empty for a layer without a name.
std::string LayerName(int layer);

}  // namespace engine
