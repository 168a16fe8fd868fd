#include "engine/assets/content.h"
#include "engine/assets/content_check.h"
#include "engine/assets/node_expansion.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/widgets/label.h"

// The content check also looks each word that a label of the icon face shows up in config/icons.yaml: an unknown one
// would be drawn as its letters in a face that has none, a row of empty boxes.
namespace engine {
namespace {

constexpr std::string_view kIcons = "config/icons";

// "file" of a value's "file:line".
std::string_view FileOf(const std::string& where) {
    std::string_view file = where;
    return file.substr(0, std::min(file.size(), file.rfind(':')));
}

void CheckWords(const Value& text, const Value& icons) {
    for (const std::string& word : SplitSkippingEmpty(text.AsText(), ' ')) {
        if (Contains(word, "$") || icons.Has(word)) continue;
        LogError("{}: there is no icon \"{}\" in {}", text.where(), word, kIcons);
    }
}

// Expanded as the scenes' and templates' own checks expand them, which report the faults of the expansion.
void CheckExpanded(const Value& node, const Value* file) {
    if (!file) return;
    Value expanded;
    {
        QuietLog quiet;
        expanded = ExpandNode(node);
    }
    CheckIconNames(expanded, FileOf(file->where()));
}

void CheckScene(const std::string& name) {
    const Value* file = FindContent(name);
    if (file && file->isArray()) CheckExpanded(Table{{"children", file->AsArray()}}, file);
}

void CheckTemplate(const std::string& name) {
    CheckExpanded(Table{{"use", name.substr(name.find('/') + 1)}}, FindContent(name));
}

const ContentCheck sceneIcons("scenes", &CheckScene);
const ContentCheck templateIcons("templates", &CheckTemplate);

}  // namespace

// A word is reported by the file that wrote it, so a template's default is reported once, by the template, and an
// argument by the file that passes it.
void CheckIconNames(const Value& expanded, std::string_view file) {
    const Value* icons = FindContent(kIcons);
    if (!icons) return;
    for (const auto& [key, fields] : expanded["components"].AsTable()) {
        if (Split(key.AsText(), '#')[0] != "Label" || fields["font"].AsText() != "icons") continue;
        const Value& text = fields["text"];
        if (text.isText() && FileOf(text.where()) == file) CheckWords(text, *icons);
    }
    for (const Value& child : expanded["children"].AsArray()) CheckIconNames(child, file);
}

}  // namespace engine
