#pragma once

#include <string_view>

#include "engine/scene/component.h"

/// Object trees from content; docs/content.md gives the format.
namespace engine {

/// The sleeping tree of content/templates/<name>.yaml, built once, for Instantiate. Nothing, silently, when there is no
/// such file.
Ref<Object> LoadTemplate(std::string_view name);
/// The name that LoadTemplate built this root under, for a copy made of it by name elsewhere; empty for any other
/// object.
std::string_view TemplateName(const Object& root);

/// The objects of a scene file, asleep under one holder. LoadScene is the way to play one.
Ref<Object> BuildScene(std::string_view name, bool asTemplate);

/// Gives objects in content a further key, such as `model:`. Define one at namespace scope.
struct NodeKey {
    /// Gives the node that the key stands for; the rest of the object is then laid over it as over a `use:`.
    using Expand = Value (*)(const Value& value);

    NodeKey(std::string_view key, Expand expand);
};

namespace detail {
/// While on, each component built from content that leaves a needed field empty is logged as an error, with the place
/// where it is written. The content check turns it on.
void ReportUnsetNeededFields(bool report);
}  // namespace detail

}  // namespace engine
