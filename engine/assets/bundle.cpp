/*
 * Indexes a folder's YAML files and pictures by bare file name when it is loaded, and answers
 * later lookups from those two maps without touching the disk.
 */
#include "engine/assets/bundle.h"

#include "engine/assets/content.h"

namespace engine {

std::shared_ptr<Bundle> Bundle::Load(std::string_view folder) {
    auto bundle = std::make_shared<Bundle>();
    // Names come sorted and emplace keeps the first, so of "a/rifle" and "b/rifle" the former
    // wins. ListContent has already dropped the extension; stem() here would cut "rifle.v2" to
    // "rifle".
    for (const std::string& name : ListContent(folder))
        bundle->names.emplace(std::filesystem::path(name).filename(), name);
    for (const std::string& name : ListContent(folder, ".png"))
        bundle->pictures.emplace(std::filesystem::path(name).filename(), name);
    return bundle->names.empty() && bundle->pictures.empty() ? nullptr : bundle;
}

std::optional<std::string> Bundle::Find(std::string_view path) const {
    auto found = names.find(std::filesystem::path(path).stem());
    return found == names.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::string> Bundle::FindPicture(std::string_view path) const {
    auto found = pictures.find(std::filesystem::path(path).stem());
    return found == pictures.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace engine
