#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Says how the files of a content folder are tried out. Define one at namespace scope.
struct ContentCheck {
    /// Gets each file's content name, and logs an error for each fault.
    using Check = void (*)(const std::string& name);

    ContentCheck(std::string_view folder, Check check);
};

/// Loads all content: scenes, templates, the registered folders, and every file that names its `type:`.
void CheckAllContent();

}  // namespace engine
