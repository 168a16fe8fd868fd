/*
 * Builds live object trees from content in two passes. ExpandNode reduces the content to plain
 * tables, TreeBuilder::Build makes the objects and components and notes each component's fields,
 * and ReadFields fills them in once the tree stands. LoadTemplate keeps each root by name and
 * hands out the same one again, whereas BuildScene builds a new tree at each call.
 */
#include "engine/assets/templates.h"

#include "engine/assets/content.h"
#include "engine/assets/node_expansion.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

bool reportUnsetNeeded = false;

/// Makes all objects and components of a file before it reads any field, so that references may point anywhere.
class TreeBuilder {
public:
    Object& Build(const Value& node, Object* parent, bool asTemplate) {
        Object& object = World::Instance().MakeObject("", parent, asTemplate);
        // Set before the keys are read, so that the object's own `layer` can replace the inherited
        // one.
        if (parent) object.SetLayer(parent->layer());
        for (const auto& [key, value] : node.AsTable()) {
            if (!value.isNull()) ReadKey(object, key, value);
        }
        // Children follow after all keys, so they inherit the layer this object ended up with.
        for (const Value& child : node["children"].AsArray()) Build(child, &object, asTemplate);
        return object;
    }

    void ReadFields() {
        // Run this once, after Build has returned for the root: the list is not emptied, so a
        // second run would read every field again.
        for (auto& [component, key, fields] : unread) {
            component->type().ReadFields(component->instance(), fields.AsTable(), component->object());
            if (reportUnsetNeeded) ReportUnsetNeeded(*component, key);
        }
    }

private:
    template <class T>
    static T Read(const Value& key, const Value& value, T fallback = {}) {
        Reader reader = Reader::ForContent(key.AsText());
        // The codec writes into `fallback`, which is therefore both the default and the result;
        // `active`, for one, starts out true.
        Codec<T>::Read(value, fallback, reader);
        return fallback;
    }

    void ReadKey(Object& object, const Value& key, const Value& value) {
        const std::string& name = key.AsText();
        if (name == "name") return object.SetName(Read<std::string>(key, value));
        if (name == "tag") return object.SetTag(Read<std::string>(key, value));
        if (name == "layer") return ReadLayer(object, key, value);
        if (name == "active") return World::Instance().SetActiveQuietly(object, Read(key, value, true));
        if (name == "position") return object.SetLocalPosition(Read<Vec3>(key, value));
        if (name == "rotation") return object.SetLocalRotation(Read<Quat>(key, value));
        if (name == "scale") return object.SetLocalScale(Read(key, value, Vec3{1}));
        if (name == "components") return AddComponents(object, Read<Table>(key, value));
        // `children` passes without an error because Build walks them itself.
        if (name != "children") LogError("{}: an object has no key \"{}\"", key.where(), name);
    }

    static void ReadLayer(Object& object, const Value& key, const Value& value) {
        // The fallback is the layer already inherited from the parent. A value out of range, such
        // as -1, is reported and leaves that layer in place.
        int layer = Read(key, value, object.layer());
        if (layer < 0 || layer >= kLayerCount) {
            Reader::ForContent(key.AsText()).Fail(value, "a layer from 0 to 31");
        } else {
            object.SetLayer(layer);
        }
    }

    // "Type#second" allows several components of one type in a table.
    void AddComponents(Object& object, const Table& components) {
        for (const auto& [key, fields] : components) {
            // "Gun#second" is looked up as "Gun"; the part after "#" only keeps the table's keys
            // distinct.
            const TypeInfo* type = TypeInfo::Find(Split(key.AsText(), '#')[0]);
            // A described type that is not a component has no makeComponent and is refused like an
            // unknown one.
            if (!type || !type->makeComponent) {
                LogError("{}: there is no component \"{}\"", key.where(), key.AsText());
            } else if (!fields.isTable() && !fields.isNull()) {
                LogError("{}: the fields of {} must be a table", key.where(), key.AsText());
            } else {
                // Key and fields are stored as values, since the table passed in is a temporary of
                // ReadKey and is gone before ReadFields runs. Null fields are allowed and leave
                // the component as it was made.
                unread.push_back({World::Instance().MakeComponent(object, *type), key, fields});
            }
        }
    }

    static void ReportUnsetNeeded(Component& component, const Value& key) {
        for (const TypeInfo::Field* field : component.type().UnsetNeeded(component.instance()))
            LogError("{}: {}.{} is set by no content, and without it there is nothing to show", key.where(),
                     component.type().name, field->name);
    }

    // A component that already exists and whose fields are still to be read.
    struct Unread {
        Component* component;
        Value key;  // where the component is written
        Value fields;
    };
    std::vector<Unread> unread;
};

}  // namespace

void detail::ReportUnsetNeededFields(bool report) { reportUnsetNeeded = report; }

namespace {

std::map<std::string, Ref<Object>, std::less<>>& LoadedTemplates() {
    static std::map<std::string, Ref<Object>, std::less<>> templates;
    return templates;
}

}  // namespace

Ref<Object> LoadTemplate(std::string_view name) {
    auto& templates = LoadedTemplates();
    // An entry whose Ref has become empty does not count as known: the tree is built again into
    // the same slot.
    if (auto known = templates.find(name); known != templates.end() && known->second) return known->second;
    // Checked here because expanding a `use` of a missing template would log an error, and a
    // missing file must stay silent.
    if (!FindContent("templates/" + std::string(name))) return {};

    // Known before its fields are read, so that two templates may name each other.
    TreeBuilder builder;
    // Expanding a node with nothing but `use` takes the file along the usual path: parameters get
    // their defaults, and a root without a name is named after the file.
    Ref<Object> root = templates[std::string(name)] = &builder.Build(ExpandNode(Table{{"use", name}}), nullptr, true);
    builder.ReadFields();
    return root;
}

std::string_view TemplateName(const Object& root) {
    for (const auto& [name, loaded] : LoadedTemplates()) {
        // Compares identity, not names, so a copy of the root gives an empty result. The returned
        // view points at the map's key, which stays valid because entries are never removed.
        if (loaded.get() == &root) return name;
    }
    return {};
}

Ref<Object> BuildScene(std::string_view name, bool asTemplate) {
    const Value* file = FindContent("scenes/" + std::string(name));
    if (!file) return {};
    if (!file->isArray()) LogError("{}: a scene must be a list of objects", file->where());
    TreeBuilder builder;
    // The file's list becomes the children of a nameless holder, so `use` and `each` work at the
    // top level of a scene as they do further down.
    Ref<Object> holder = &builder.Build(ExpandNode(Table{{"children", file->AsArray()}}), nullptr, asTemplate);
    builder.ReadFields();
    return holder;
}

}  // namespace engine
