#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velk::bake {

/// Later stages may load what earlier ones wrote.
enum class Stage { Textures, Sounds, Icons, Maps };

/// One kind of thing that is baked from the YAML files of a content folder. Define one at namespace scope.
struct BakeStep {
    /// Gets a file's content name, writes its results with WriteBaked, and logs an error for each fault.
    using Bake = void (*)(const std::string& name);

    /// A file is baked again when it, anything in the `inputs` folders, or the baker has changed.
    BakeStep(Stage stage, std::string folder, Bake bake, std::vector<std::string> inputs = {});
};

/// `name` is a content name with its extension.
void WriteBaked(std::string_view name, std::string_view contents);

/// The YAML file of that content name says `type: <type>` at its top, as what a step bakes does where a folder is
/// shared with other kinds of file.
bool NamesType(const std::string& name, std::string_view type);

/// Bakes what is out of date. False when an error was logged.
bool BakeAll();

}  // namespace velk::bake
