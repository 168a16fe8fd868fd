/*
 * Tries out content by loading it, so that the loaders log what is wrong. CheckAllContent first
 * reads every YAML file whose `type` is a described one, then runs the checks registered by
 * folder, of which scenes and templates are registered here. Reports of unset needed fields are
 * switched on for just this run.
 */
#include "engine/assets/content_check.h"

#include "engine/assets/content.h"
#include "engine/assets/templates.h"
#include "engine/base/log.h"

namespace engine {
namespace {

std::multimap<std::string, ContentCheck::Check>& Checks() {
    // Created at first use, because ContentCheck objects at namespace scope in other source files
    // may register before this file's own are constructed.
    static std::multimap<std::string, ContentCheck::Check> checks;
    return checks;
}

// Turns "scenes/arena" into "arena", as BuildScene and LoadTemplate put the folder in front
// themselves.
std::string WithoutFolder(const std::string& name) { return name.substr(name.find('/') + 1); }

const ContentCheck sceneCheck("scenes", [](const std::string& name) { BuildScene(WithoutFolder(name), true); });

// A piece of a screen refers to its surroundings, so it is checked where it is used, and says `part: true`.
const ContentCheck templateCheck("templates", [](const std::string& name) {
    const Value* file = FindContent(name);
    if (file && !(*file)["part"].AsBool()) LoadTemplate(WithoutFolder(name));
});

}  // namespace

ContentCheck::ContentCheck(std::string_view folder, Check check) { Checks().emplace(folder, check); }

void CheckAllContent() {
    detail::ReportUnsetNeededFields(true);
    for (const std::string& name : ListContent("")) {
        const Value* file = FindContent(name);
        const Value& typeName = file ? (*file)["type"] : Value();
        const TypeInfo* type = typeName.isText() ? TypeInfo::Find(typeName.AsText()) : nullptr;
        if (type) {
            // Goes past the asset cache, so the file is read again even if it was loaded before
            // the reports were on.
            detail::LoadDescribedAsset(*type, name);
        } else if (name.starts_with("config/") && !typeName.isNull()) {
            // Only below config/ must a `type` be a described one; elsewhere an unknown one is
            // passed over.
            LogError("{}: there is no type \"{}\"", typeName.where(), typeName.ToString());
        }
    }
    for (const auto& [folder, check] : Checks()) {
        for (const std::string& name : ListContent(folder)) check(name);
    }
    detail::ReportUnsetNeededFields(false);
}

}  // namespace engine
