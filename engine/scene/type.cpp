#include "engine/scene/type.h"

#include <cxxabi.h>

#include <deque>
#include <typeindex>

#include "engine/base/log.h"
#include "engine/scene/component.h"

namespace engine {
namespace {

struct Registry {
    std::deque<TypeInfo> types;
    std::map<std::type_index, TypeInfo::Maker> byType;
    std::map<std::string, TypeInfo::Maker, std::less<>> byName;  // null where a name fits several types
};

// Never freed: components that outlive main() still point at their types.
Registry& Types() {
    static Registry* const registry = std::make_unique<Registry>().release();
    return *registry;
}

std::string QualifiedName(const std::type_info& type) {
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), std::free);
    return name.get();
}

void* Advance(const void* address, std::ptrdiff_t offset) {
    return static_cast<char*>(const_cast<void*>(address)) + offset;
}

}  // namespace

Value TypeInfo::Field::Get(const void* instance) const { return accessor->Get(Advance(instance, offset)); }

bool TypeInfo::Field::Set(void* instance, const Value& value, Reader& reader) const {
    return accessor->Set(Advance(instance, offset), value, reader);
}

bool TypeInfo::Register(const std::type_info& type, Maker maker) {
    if (!Types().byType.emplace(type, maker).second) return true;
    for (std::string name = QualifiedName(type);; name.erase(0, name.find("::") + 2)) {
        auto [entry, isNew] = Types().byName.emplace(name, maker);
        if (!isNew) entry->second = nullptr;
        if (name.find("::") == name.npos) return true;
    }
}

TypeInfo& TypeInfo::Create(const std::type_info& type) {
    TypeInfo& info = Types().types.emplace_back();
    std::string name = QualifiedName(type);
    info.name = name.substr(name.rfind(':') + 1);
    return info;
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
    auto found = Types().byName.find(name);
    if (found == Types().byName.end()) return nullptr;
    if (found->second) return &found->second();
    LogError("Several types are called {}: add the namespace, as in engine::{}", name, name);
    return nullptr;
}

const TypeInfo* TypeInfo::Find(const std::type_info& type) {
    auto found = Types().byType.find(type);
    return found == Types().byType.end() ? nullptr : &found->second();
}

void TypeInfo::Inherit(const TypeInfo& base, std::ptrdiff_t offset) {
    baseOffsets[&base] = offset;
    for (auto [ancestor, ancestorOffset] : base.baseOffsets) baseOffsets[ancestor] = offset + ancestorOffset;
    for (const Field& field : base.fields) {
        AddField(field.name, offset + field.offset, field.accessor);
        fields.back().needed = field.needed;
    }
    for (const auto& [messageName, message] : base.messages) (messages[messageName] = message).offset += offset;
}

void TypeInfo::AddField(std::string_view fieldName, std::ptrdiff_t offset, std::shared_ptr<const Accessor> accessor) {
    std::erase_if(fields, [&](const Field& field) { return field.name == fieldName; });
    fields.push_back({std::string(fieldName), offset, std::move(accessor)});
}

void TypeInfo::AddMessage(std::string_view messageName, Message::Call call,
                          std::initializer_list<const std::type_info*> parameters, bool remote) {
    messages[std::string(messageName)] = {0, std::move(call), parameters, remote};
}

bool TypeInfo::IsA(const TypeInfo& base) const { return &base == this || baseOffsets.contains(&base); }

void* TypeInfo::Upcast(void* instance, const TypeInfo& base) const {
    return &base == this ? instance : Advance(instance, baseOffsets.at(&base));
}

const TypeInfo::Field* TypeInfo::FindField(std::string_view fieldName) const {
    auto found = std::ranges::find(fields, fieldName, &Field::name);
    return found == fields.end() ? nullptr : &*found;
}

const TypeInfo::Message* TypeInfo::FindMessage(std::string_view messageName) const {
    auto found = messages.find(messageName);
    return found == messages.end() ? nullptr : &found->second;
}

std::vector<const TypeInfo::Field*> TypeInfo::UnsetNeeded(const void* instance) const {
    std::vector<const Field*> unset;
    for (const Field& field : fields) {
        if (!field.needed) continue;
        Value value = field.Get(instance);
        bool empty = value.isNull() || (value.isText() && value.AsText().empty()) ||
                     (value.isArray() && value.AsArray().empty());
        if (empty) unset.push_back(&field);
    }
    return unset;
}

bool TypeInfo::ReadFields(void* instance, const Table& values, const Ref<Object>& owner) const {
    bool sound = true;
    for (const auto& [key, value] : values) {
        const Field* field = FindField(key.AsText());
        if (!field) {
            LogError("{}: {} has no field \"{}\"", key.where(), name, key.AsText());
            sound = false;
        } else if (!value.isNull()) {
            Reader reader = Reader::ForContent(name + "." + field->name, owner);
            sound &= field->Set(instance, value, reader);
        }
    }
    return sound;
}

void TypeInfo::CopyFields(const void* from, void* to, const CopyMap& copies) const {
    for (const Field& field : fields)
        field.accessor->Copy(Advance(from, field.offset), Advance(to, field.offset), copies);
}

}  // namespace engine
