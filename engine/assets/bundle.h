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
    /// Null when the folder holds no content: neither YAML files nor pictures.
    static std::shared_ptr<Bundle> Load(std::string_view folder);

    /// The content name of the YAML file that `path` ends in, such as "templates/weapons/rifle" for "guns/rifle.yaml".
    std::optional<std::string> Find(std::string_view path) const;
    /// Likewise of a PNG picture, for Texture::Load.
    std::optional<std::string> FindPicture(std::string_view path) const;

private:
    std::map<std::string, std::string> names;
    std::map<std::string, std::string> pictures;
};

}  // namespace engine
