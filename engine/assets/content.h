#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/subscription.h"
#include "engine/base/value.h"

/// The content files. A name is a path below content/, such as "config/bots"; the baker's output appears at the same
/// names. No name leads out of these folders.
namespace engine {

const std::filesystem::path& ContentFolder();
const std::filesystem::path& BakedFolder();
/// Lets tests and tools see tests/content as well.
void IncludeTestContent();
/// Lets a test see a folder of its own until the subscription ends. Files once read stay known by their names.
[[nodiscard]] Subscription IncludeContentFolder(const std::filesystem::path& folder);

/// `name` includes its extension.
std::optional<std::filesystem::path> FindContentFile(std::string_view name);
std::optional<std::string> ReadContentFile(std::string_view name);

/// The YAML file of that name, without its extension, read once. Null when it is missing or, with an error logged,
/// malformed.
const Value* FindContent(std::string_view name);

/// The sorted names, without the extension, of such files in a folder and below it.
std::vector<std::string> ListContent(std::string_view folder, std::string_view extension = ".yaml");

/// A colour of config/colors.yaml, which content may name wherever it takes a colour. "panel 92%" sets its opacity.
std::optional<Color> FindNamedColor(std::string_view name);

}  // namespace engine
