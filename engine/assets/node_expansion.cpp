/*
 * Turns a content node with its shorthands into a plain tree of tables. Expand is the hub and
 * works in layers, where later ones win: the template named by `use`, the registered keys, the
 * node's own keys, and last the overrides. Instance fills in a template's parameters before it is
 * expanded, and Overlay does the merging. ExpandUse and ExpandChildren call back into Expand,
 * passing a growing depth that ends endless recursion.
 */
#include "engine/assets/node_expansion.h"

#include "engine/assets/content.h"
#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/base/text.h"

namespace engine {
namespace {

// Nested children and registered keys use up this depth as well as templates do, so it also limits
// how deep a plain tree may go.
constexpr int kDeepestNesting = 64;

std::map<std::string, NodeKey::Expand, std::less<>>& NodeKeys() {
    // Created at first use, since NodeKey objects at namespace scope may register from any source
    // file in any order.
    static std::map<std::string, NodeKey::Expand, std::less<>> keys;
    return keys;
}

Value Expand(const Value& node, int depth);

// "$name" stands for the whole argument, "${name}" for its text inside a longer one.
Value Substitute(Value value, const Table& arguments) {
    if (value.isArray()) {
        for (Value& element : value.EditArray()) element = Substitute(element, arguments);
    } else if (value.isTable()) {
        // Walks a copy, because Set edits the table being read. Keys are left as they are; only
        // values are substituted.
        for (const auto& [key, entry] : Table(value.AsTable()))
            value.EditTable().Set(key, Substitute(entry, arguments));
    } else if (Contains(value.AsText(), "$")) {
        // The text holds at least the "$", so skipping one character stays in range. With count 3,
        // "$count" becomes the number itself and keeps its type, while "${count}", even standing
        // alone, fails this lookup and becomes text below.
        const Value* whole = arguments.FindText(std::string_view(value.AsText()).substr(1));
        if (whole && value.AsText()[0] == '$') return *whole;
        std::string text = value.AsText();
        for (const auto& [key, argument] : arguments)
            text = Replace(text, "${" + key.AsText() + "}", argument.ToString());
        return Value(text).WithOriginOf(value);
    }
    return value;
}

Value Instance(Value file, const Table& given) {
    Table arguments = file["params"].AsTable();
    for (const auto& [key, argument] : given) {
        if (!arguments.Has(key)) LogError("{}: the template has no parameter \"{}\"", key.where(), key.AsText());
        // A null argument leaves the template's default in place.
        if (!argument.isNull()) arguments.Set(key, argument);
    }
    // Expand comes back here for any node that has `params`, without raising the depth, so leaving
    // the key in would recurse without end. A remaining `part` would end up as an unknown key of
    // the object.
    file.EditTable().Remove("params");
    file.EditTable().Remove("part");
    return arguments.empty() ? file : Substitute(file, arguments);
}

// Components are merged field by field, children are appended, and anything else is replaced.
void Overlay(Value& base, const Value& top) {
    for (const auto& [key, value] : top.AsTable()) {
        if (value.isNull()) continue;
        Value& slot = base.EditTable().Edit(key);
        if (key.AsText() == "children") {
            for (const Value& child : value.AsArray()) slot.EditArray().push_back(child);
        } else if (key.AsText() == "components" && value.isTable()) {
            for (const auto& [type, fields] : value.AsTable()) {
                // The entry is made even when the fields are null, so a component written without
                // settings is still added.
                Value& merged = slot.EditTable().Edit(type);
                if (!fields.isTable() && !fields.isNull()) merged = fields;
                for (const auto& [field, setting] : fields.AsTable()) {
                    // A null setting is stored only where the base lacks the field: `max: null`
                    // over `max: 100` leaves 100.
                    if (!setting.isNull() || !merged.Has(field.AsText())) merged.EditTable().Set(field, setting);
                }
            }
        } else {
            slot = value;
        }
    }
}

// The children's positions on the way to the shallowest descendant of that name.
std::optional<std::vector<int>> RouteTo(const Value& node, std::string_view name) {
    std::optional<std::vector<int>> shortest;
    for (int index = 0; const Value& child : node["children"].AsArray()) {
        auto route = child["name"].ToString() == name ? std::vector<int>{} : RouteTo(child, name);
        // The route is built from the inside out: a match that is the first child of the third
        // child gives {2, 0}.
        if (route) route->insert(route->begin(), index);
        // Strictly shorter, so the first of several equally shallow matches wins.
        if (route && (!shortest || route->size() < shortest->size())) shortest = route;
        ++index;
    }
    return shortest;
}

void ApplyOverride(Value& node, const Value& path, const Value& changes) {
    Value* target = &node;
    // Each name is sought at any depth below the previous one, so "turret/barrel" need not list
    // the objects between. Nothing is changed unless the whole path is found.
    for (const std::string& name : Split(path.AsText(), '/')) {
        std::optional<std::vector<int>> route = RouteTo(*target, name);
        if (!route) return LogError("{}: there is no object \"{}\" to override", path.where(), path.AsText());
        for (int index : *route) target = &target->EditTable().Edit("children").EditArray()[index];
    }
    Overlay(*target, changes);
}

Value ExpandUse(const Value& node, int depth) {
    const Value& use = node["use"];
    const Value* file = FindContent("templates/" + use.AsText());
    if (!file) {
        LogError("{}: there is no template \"{}\"", use.where(), use.ToString());
        return {};
    }
    Value base = Expand(Instance(*file, node["with"].AsTable()), depth + 1);
    // A template without a name takes the last part of its path, "rifle" for "weapons/rifle". The
    // using node's own `name` is laid over it later.
    if (base["name"].isNull()) base.EditTable().Set("name", std::filesystem::path(use.AsText()).filename().string());
    return base;
}

Array ExpandChildren(const Value& children, int depth) {
    Array expanded;
    if (!children.isArray() && !children.isNull()) LogError("{}: children must be a list", children.where());
    for (Value child : children.AsArray()) {
        if (child.isNull()) continue;
        // Without `each`, the single null entry yields one plain copy. With `each: [{x: 1}, {x:
        // 2}]` the child is expanded twice, "$x" being 1 and then 2; an empty list yields no
        // child.
        Array repeats = child.Has("each") ? child["each"].AsArray() : Array{Value()};
        if (child.Has("each")) child.EditTable().Remove("each");
        for (const Value& arguments : repeats) {
            expanded.push_back(Expand(arguments.isNull() ? child : Substitute(child, arguments.AsTable()), depth + 1));
        }
    }
    return expanded;
}

Value Expand(const Value& node, int depth) {
    if (!node.isTable() || depth > kDeepestNesting) {
        LogError("{}: {}", node.where(), node.isTable() ? "a template uses itself" : "an object must be a table");
        return Table{};
    }
    // A node that declares parameters itself is filled with its own defaults first.
    if (node.Has("params")) return Expand(Instance(node, {}), depth);

    Value result = node["use"].isNull() ? Value(Table{}) : ExpandUse(node, depth);
    // Gathered apart and laid over at the end, so the object's own keys win over registered ones
    // wherever they stand in the table.
    Table own;
    for (const auto& [key, value] : node.AsTable()) {
        const std::string& name = key.AsText();
        if (auto registered = NodeKeys().find(name); registered != NodeKeys().end()) {
            if (!value.isNull()) Overlay(result, Expand(registered->second(value), depth + 1));
        } else if (name == "children") {
            own.Set(key, ExpandChildren(value, depth));
        } else if (name != "use" && name != "with" && name != "override") {
            own.Set(key, value);
        }
    }
    Overlay(result, own);
    // Applied last, so that paths can reach the node's own children as well as those from the
    // template.
    for (const auto& [path, changes] : node["override"].AsTable())
        ApplyOverride(result, path, Expand(changes, depth + 1));
    return result;
}

}  // namespace

NodeKey::NodeKey(std::string_view key, Expand expand) { NodeKeys().emplace(key, expand); }

Value ExpandNode(const Value& node) { return Expand(node, 0); }

}  // namespace engine
