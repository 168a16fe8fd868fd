#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/base/value.h"

/// YAML to Value. Every value remembers its file and line, for Value::where.
namespace engine {

/// Unquoted scalars become null, bool, int32, int64 or double where they read as such; keys are always texts. Anchors,
/// aliases and the merge key "<<" work. A fault is logged with its line and gives nothing.
std::optional<Value> ParseYaml(std::string_view text, std::string_view fileName);

/// One unquoted word as YAML reads it: null, bool, a number, or else the text itself.
Value ParseYamlScalar(std::string_view text);

std::optional<Value> ReadYamlFile(const std::filesystem::path& path);

}  // namespace engine
