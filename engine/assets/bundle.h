#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A folder of content whose files are asked for by their bare name, whichever subfolder they are in.
class Bundle {
public:
    /// Null when the folder holds no content.
    static std::shared_ptr<Bundle> Load(std::string_view folder);

    /// The content name of the file that `path` ends in, such as "templates/weapons/rifle" for "guns/rifle.yaml".
    std::optional<std::string> Find(std::string_view path) const;

private:
    std::map<std::string, std::string> names;
};

}  // namespace engine
