/*
 * Resolves content names against one ordered list of root folders that all lookups share. The
 * first root that has a file wins: the content folder, then the baked one, then folders added
 * later. FindContent parses YAML on top of this and keeps the result for the rest of the run,
 * while ListContent merges the names of all roots.
 */
#include "engine/assets/content.h"

#include <map>
#include <set>

#include "engine/base/files.h"
#include "engine/base/text.h"
#include "engine/base/yaml.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::vector<fs::path>& Roots() {
    static std::vector<fs::path> roots{ContentFolder(), BakedFolder()};
    return roots;
}

}  // namespace

const fs::path& ContentFolder() {
    static const fs::path folder = ProgramFolder() / "content";
    return folder;
}

const fs::path& BakedFolder() {
    static const fs::path folder = ProgramFolder() / "baked";
    return folder;
}

void IncludeTestContent() {
    fs::path folder = ProgramFolder() / "test-content";
    if (Roots().back() != folder) Roots().push_back(folder);
}

Subscription IncludeContentFolder(const fs::path& folder) {
    Roots().push_back(folder);
    // Captures a copy of the path, since the caller's own may be gone when the subscription ends.
    return Subscription([folder] { std::erase(Roots(), folder); });
}

std::optional<fs::path> FindContentFile(std::string_view name) {
    if (!IsContainedPath(name)) return std::nullopt;
    std::error_code ignored;
    for (const fs::path& root : Roots()) {
        // With an error code, a file that cannot be examined counts as absent instead of throwing.
        if (fs::is_regular_file(root / name, ignored)) return root / name;
    }
    return std::nullopt;
}

std::optional<std::string> ReadContentFile(std::string_view name) {
    std::optional<fs::path> path = FindContentFile(name);
    return path ? ReadFile(*path) : std::nullopt;
}

const Value* FindContent(std::string_view name) {
    static std::map<std::string, Value, std::less<>> files;
    if (auto known = files.find(name); known != files.end()) return &known->second;
    std::optional<fs::path> path = FindContentFile(std::string(name) + ".yaml");
    std::optional<Value> read = path ? ReadYamlFile(*path) : std::nullopt;
    // Only successful reads are kept, so a missing or malformed file is tried again at the next
    // call. Map nodes stay put, so pointers given out earlier remain valid as more files are
    // added.
    return read ? &files.emplace(name, *std::move(read)).first->second : nullptr;
}

std::vector<std::string> ListContent(std::string_view folder, std::string_view extension) {
    // The set sorts the names and merges one that several roots have.
    std::set<std::string> names;
    if (!folder.empty() && !IsContainedPath(folder)) return {};
    std::error_code ignored;
    for (const fs::path& root : Roots()) {
        // A root without this folder gives an end iterator through the error code and is passed
        // over.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder, ignored)) {
            if (entry.path().extension() != extension) continue;
            names.insert(entry.path().lexically_relative(root).replace_extension());
        }
    }
    return {names.begin(), names.end()};
}

std::optional<Color> FindNamedColor(std::string_view name) {
    if (name.empty() || name[0] == '#') return std::nullopt;
    const Value* colors = FindContent("config/colors");
    // Without a space, find gives npos, which is cut to the length so that the whole name is
    // looked up.
    std::size_t space = std::min(name.find(' '), name.size());
    std::optional<Color> color = colors ? Color::Parse((*colors)[name.substr(0, space)].AsText()) : std::nullopt;
    if (!color || space == name.size()) return color;
    // For "panel 92%" the percent sign is dropped and 92 becomes an alpha of 0.92. A percentage
    // that cannot be parsed gives no colour at all.
    std::optional<double> percent = ParseDouble(Replace(name.substr(space), "%", ""));
    return percent ? std::optional(color->WithAlpha(static_cast<float>(*percent / 100))) : std::nullopt;
}

}  // namespace engine
