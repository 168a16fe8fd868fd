/*
 * Converts values between Lua and the engine in both directions, and lets scripts hold objects and
 * components as userdata. Plain data is copied, with arrays and tables converted recursively,
 * while a reference becomes a handle around an engine::Ref. A handle can outlive its target, so
 * the metatable functions test the Ref at every use. AddObjectTypes has to run before the first
 * handle is pushed, since handles find their metatable by name.
 */
#include "tools/drive/script_values.h"

#include <memory>

#include "tools/drive/script_calls.h"

namespace velk::drive {
namespace {

// These names are the registry keys of the two metatables. Living also compares the pointer
// itself, so pass these constants and not an equal literal.
constexpr const char* kObjectType = "velk.Object";
constexpr const char* kComponentType = "velk.Component";
// Deeper tables are taken for a cycle.
constexpr int kDeepestTable = 32;

template <class T>
struct Handle {
    engine::Ref<T> ref;
};

// Pushes nil for an empty reference, so a script can test the result with a plain `if`. Otherwise
// each call makes a new userdata, even for a target that already has one, which is why
// HandleEquals exists.
template <class T>
void PushHandle(lua_State* state, engine::Ref<T> ref, const char* type) {
    if (!ref) return lua_pushnil(state);
    // Lua hands out raw memory, so the Handle is constructed in place. The metatable follows only
    // afterwards, so that __gc never meets an unbuilt Handle.
    new (lua_newuserdatauv(state, sizeof(Handle<T>), 0)) Handle<T>{std::move(ref)};
    luaL_setmetatable(state, type);
}

// Fetches the target for a metatable function, whose first argument is the handle. luaL_error does
// not return, so the dereference is reached only with a living target.
template <class T>
T& Living(lua_State* state, const char* type) {
    const engine::Ref<T>& ref = static_cast<Handle<T>*>(luaL_checkudata(state, 1, type))->ref;
    if (!ref) luaL_error(state, "the %s is gone", type == kObjectType ? "object" : "component");
    return *ref;
}

// Runs as __gc and ends the Ref's lifetime; Lua frees the memory block itself.
template <class T>
int Collect(lua_State* state) {
    std::destroy_at(static_cast<Handle<T>*>(lua_touserdata(state, 1)));
    return 0;
}

// Expects the table on top of the stack and leaves it there: the pushed number moves it to -2, and
// lua_setfield pops the number.
void SetNumber(lua_State* state, const char* key, double number) {
    lua_pushnumber(state, number);
    lua_setfield(state, -2, key);
}

void PushQuat(lua_State* state, engine::Quat rotation) {
    lua_createtable(state, 0, 4);
    SetNumber(state, "x", rotation.x);
    SetNumber(state, "y", rotation.y);
    SetNumber(state, "z", rotation.z);
    SetNumber(state, "w", rotation.w);
}

void PushArray(lua_State* state, const engine::Array& elements) {
    lua_createtable(state, static_cast<int>(elements.size()), 0);
    // Lua lists start at 1. An element that converts to nil leaves a gap in the list.
    for (std::size_t index = 0; index < elements.size(); ++index) {
        PushValue(state, elements[index]);
        lua_rawseti(state, -2, static_cast<lua_Integer>(index + 1));
    }
}

void PushTable(lua_State* state, const engine::Table& table) {
    lua_createtable(state, 0, static_cast<int>(table.size()));
    for (const engine::Table::Entry& entry : table) {
        PushValue(state, entry.key);
        PushValue(state, entry.value);
        // Lua raises an error for a nil key, so an entry whose key has no Lua form is dropped
        // whole.
        if (lua_isnil(state, -2)) {
            lua_pop(state, 2);
        } else {
            lua_rawset(state, -3);
        }
    }
}

// A record that holds no reference, or an empty one, leaves target null; both casts then give null
// and the script gets nil.
void PushRecord(lua_State* state, const engine::Value& value) {
    std::shared_ptr<engine::AnyRef> reference = value.AsRecord<engine::AnyRef>();
    engine::Referent* target = reference ? reference->get() : nullptr;
    if (auto* object = dynamic_cast<engine::Object*>(target)) return PushObject(state, object);
    if (auto* component = dynamic_cast<engine::Component*>(target)) return PushComponent(state, component);
    lua_pushnil(state);
}

engine::Value ToValueAt(lua_State* state, int index, int depth);

// Picks one of three shapes. A table with a list part becomes an Array and loses its named keys:
// {10, 20, name="a"} gives [10, 20]. One with a number in x becomes its axes in order. Anything
// else becomes a Table, the empty {} included.
engine::Value TableToValue(lua_State* state, int index, int depth) {
    // The outermost table has depth 0, so depth 33 is the first refused. Without this limit, a
    // table that contains itself would recurse until the stack ran out.
    if (depth > kDeepestTable) luaL_error(state, "a table nested more than %d deep", kDeepestTable);
    // The pushes below would shift a relative index such as the -1 that nested calls pass.
    index = lua_absindex(state, index);
    if (lua_Unsigned length = lua_rawlen(state, index); length > 0) {
        engine::Array elements;
        for (lua_Unsigned element = 1; element <= length; ++element) {
            lua_rawgeti(state, index, static_cast<lua_Integer>(element));
            elements.push_back(ToValueAt(state, -1, depth + 1));
            lua_pop(state, 1);
        }
        return elements;
    }
    if (lua_getfield(state, index, "x") == LUA_TNUMBER) {
        lua_pop(state, 1);
        engine::Array axes;
        // The fixed order makes the result independent of Lua's key order. Missing axes are
        // skipped, not filled with zero: {x=1, y=2} gives [1, 2].
        for (const char* axis : {"x", "y", "z", "w"}) {
            if (lua_getfield(state, index, axis) == LUA_TNUMBER) axes.emplace_back(lua_tonumber(state, -1));
            lua_pop(state, 1);
        }
        return axes;
    }
    lua_pop(state, 1);
    engine::Table table;
    lua_pushnil(state);
    while (lua_next(state, index)) {
        // The key must stay unchanged for lua_next. ToValueAt respects that, as it calls
        // lua_tolstring only on real strings and so never turns a number key into text.
        table.Set(ToValueAt(state, -2, depth + 1), ToValueAt(state, -1, depth + 1));
        // Pops the value alone; lua_next needs the key to find the next entry.
        lua_pop(state, 1);
    }
    return table;
}

engine::Value ToValueAt(lua_State* state, int index, int depth) {
    switch (lua_type(state, index)) {
        case LUA_TNIL: return {};
        case LUA_TBOOLEAN: return static_cast<bool>(lua_toboolean(state, index));
        case LUA_TNUMBER:
            // Keeps Lua's two number subtypes apart: 3 becomes an integer, 3.0 a double.
            if (lua_isinteger(state, index)) return static_cast<std::int64_t>(lua_tointeger(state, index));
            return lua_tonumber(state, index);
        case LUA_TSTRING: {
            std::size_t length = 0;
            const char* text = lua_tolstring(state, index, &length);
            return std::string(text, length);
        }
        case LUA_TTABLE: return TableToValue(state, index, depth);
        case LUA_TUSERDATA:
            // A handle whose target is gone gives null here, like a foreign userdata, and ends in
            // the error below.
            if (engine::Referent* target = ToReferent(state, index)) {
                return engine::Value::Record(std::make_shared<engine::AnyRef>(target));
            }
            break;
    }
    luaL_error(state, "the game takes no %s", luaL_typename(state, index));
    return {};
}

int ObjectIndex(lua_State* state) {
    engine::Object& object = Living<engine::Object>(state, kObjectType);
    std::string_view key = luaL_checkstring(state, 2);
    if (key == "name") return lua_pushstring(state, object.name().c_str()), 1;
    if (key == "path") return lua_pushstring(state, object.path().c_str()), 1;
    // The table is a copy: `object.position.x = 5` changes only that table, so a script moves an
    // object by assigning a whole vector.
    if (key == "position") return PushVector(state, object.position()), 1;
    return luaL_error(state, "an object has no %s; it has name, path and position", key.data());
}

int ObjectNewIndex(lua_State* state) {
    engine::Object& object = Living<engine::Object>(state, kObjectType);
    std::string_view key = luaL_checkstring(state, 2);
    if (key != "position") return luaL_error(state, "a script can set only an object's position, not %s", key.data());
    object.SetPosition(CheckVector(state, 3));
    return 0;
}

int ComponentIndex(lua_State* state) {
    engine::Component& component = Living<engine::Component>(state, kComponentType);
    std::string_view key = luaL_checkstring(state, 2);
    // Tested before the fields, so a component field called position or object is hidden from
    // scripts.
    if (key == "position") return PushVector(state, component.object()->position()), 1;
    if (key == "object") return PushObject(state, component.object()), 1;
    const engine::TypeInfo::Field* field = component.type().FindField(key);
    if (!field) return luaL_error(state, "%s has no field %s", component.type().name.c_str(), key.data());
    PushValue(state, field->Get(component.instance()));
    return 1;
}

int ComponentNewIndex(lua_State* state) {
    engine::Component& component = Living<engine::Component>(state, kComponentType);
    std::string_view key = luaL_checkstring(state, 2);
    // Moves the object that owns the component, as a component's position is its object's.
    if (key == "position") return component.object()->SetPosition(CheckVector(state, 3)), 0;
    const engine::TypeInfo::Field* field = component.type().FindField(key);
    if (!field) return luaL_error(state, "%s has no field %s", component.type().name.c_str(), key.data());
    // A script is content of the checkout: a table may give a record in place, and a text may name an asset.
    engine::Reader reader =
        engine::Reader::ForContent(fmt::format("{}.{}", component.type().name, key), component.object());
    if (!field->Set(component.instance(), ToValue(state, 3), reader)) {
        return luaL_error(state, "%s.%s cannot take a %s like that", component.type().name.c_str(), key.data(),
                          luaL_typename(state, 3));
    }
    return 0;
}

// Compares targets, since two handles to one object are different userdata. Handles whose targets
// are gone equal no other handle, because left is then null.
int HandleEquals(lua_State* state) {
    engine::Referent* left = ToReferent(state, 1);
    lua_pushboolean(state, left && left == ToReferent(state, 2));
    return 1;
}

// Reads the Ref directly and not through Living, so that printing a handle still works after its
// target is gone.
int ObjectText(lua_State* state) {
    const auto* handle = static_cast<Handle<engine::Object>*>(luaL_checkudata(state, 1, kObjectType));
    lua_pushstring(state, handle->ref ? handle->ref->path().c_str() : "a destroyed object");
    return 1;
}

int ComponentText(lua_State* state) {
    const auto* handle = static_cast<Handle<engine::Component>*>(luaL_checkudata(state, 1, kComponentType));
    const engine::Component* component = handle->ref.get();
    std::string text = component ? component->type().name + " of " + component->object()->path() : "a destroyed one";
    lua_pushstring(state, text.c_str());
    return 1;
}

void AddType(lua_State* state, const char* name, const luaL_Reg* functions) {
    luaL_newmetatable(state, name);
    luaL_setfuncs(state, functions, 0);
    lua_pop(state, 1);
}

}  // namespace

// Leaves exactly one value on the stack in every case, nil included; PushArray and PushTable count
// on that for their stack positions.
void PushValue(lua_State* state, const engine::Value& value) {
    using Kind = engine::Value::Kind;
    switch (value.kind()) {
        case Kind::Bool: return lua_pushboolean(state, value.AsBool());
        case Kind::Byte:
        case Kind::Int16:
        case Kind::Int32:
        case Kind::Int64: return lua_pushinteger(state, value.AsInt64());
        case Kind::Float:
        case Kind::Double: return lua_pushnumber(state, value.AsDouble());
        case Kind::Text: return static_cast<void>(lua_pushlstring(state, value.AsText().data(), value.AsText().size()));
        // The added z of 0 gives the three axes that CheckVector demands, so a script can pass the
        // result on as a position.
        case Kind::Vec2: return PushVector(state, engine::Vec3(value.AsVec2(), 0));
        case Kind::Vec3:
        case Kind::Vector3i:
        case Kind::Vector3s: return PushVector(state, value.AsVec3());
        case Kind::Quat: return PushQuat(state, value.AsQuat());
        case Kind::Bytes: {
            std::string_view bytes = engine::AsText(value.AsBytes());
            return static_cast<void>(lua_pushlstring(state, bytes.data(), bytes.size()));
        }
        case Kind::Array: return PushArray(state, value.AsArray());
        case Kind::Table: return PushTable(state, value.AsTable());
        case Kind::Record: return PushRecord(state, value);
        default: return lua_pushnil(state);
    }
}

engine::Value ToValue(lua_State* state, int index) { return ToValueAt(state, index, 0); }

void PushVector(lua_State* state, engine::Vec3 vector) {
    lua_createtable(state, 0, 3);
    SetNumber(state, "x", vector.x);
    SetNumber(state, "y", vector.y);
    SetNumber(state, "z", vector.z);
}

// Both spellings work because TableToValue turns each into an Array. Exactly three numbers are
// needed: {x=1, y=2} and {1, 2, 3, 4} both raise the error.
engine::Vec3 CheckVector(lua_State* state, int index) {
    engine::Value value = ToValue(state, index);
    const engine::Array& axes = value.AsArray();
    if (axes.size() != 3 || !std::ranges::all_of(axes, &engine::Value::isNumber)) {
        luaL_error(state, "expected a vector {x=, y=, z=} or {x, y, z}");
    }
    return {axes[0].AsFloat(), axes[1].AsFloat(), axes[2].AsFloat()};
}

void PushObject(lua_State* state, engine::Ref<engine::Object> object) { PushHandle(state, object, kObjectType); }

void PushComponent(lua_State* state, engine::Ref<engine::Component> component) {
    PushHandle(state, component, kComponentType);
}

engine::Referent* ToReferent(lua_State* state, int index) {
    // luaL_testudata returns null on a mismatch where luaL_checkudata would raise an error, so the
    // second type can be tried and other values simply give null.
    if (auto* object = static_cast<Handle<engine::Object>*>(luaL_testudata(state, index, kObjectType))) {
        return object->ref.get();
    }
    if (auto* component = static_cast<Handle<engine::Component>*>(luaL_testudata(state, index, kComponentType))) {
        return component->ref.get();
    }
    return nullptr;
}

void AddObjectTypes(lua_State* state) {
    // The metatable functions go through Guarded, so an engine exception reaches the script as a
    // Lua error. The null row ends the list for luaL_setfuncs.
    static const luaL_Reg objectFunctions[] = {
        {"__index", &Guarded<ObjectIndex>}, {"__newindex", &Guarded<ObjectNewIndex>},
        {"__eq", &Guarded<HandleEquals>},   {"__tostring", &Guarded<ObjectText>},
        {"__gc", &Collect<engine::Object>}, {nullptr, nullptr}};
    static const luaL_Reg componentFunctions[] = {
        {"__index", &Guarded<ComponentIndex>}, {"__newindex", &Guarded<ComponentNewIndex>},
        {"__eq", &Guarded<HandleEquals>},      {"__tostring", &Guarded<ComponentText>},
        {"__gc", &Collect<engine::Component>}, {nullptr, nullptr}};
    AddType(state, kObjectType, objectFunctions);
    AddType(state, kComponentType, componentFunctions);
}

}  // namespace velk::drive
