#pragma once

#include <lua.hpp>

#include "engine/base/value.h"
#include "engine/scene/component.h"

/// How values, objects and components of the game look to a script.
namespace velk::drive {

/// Vectors become tables {x=, y=, z=}; a reference becomes an object or a component; records the script cannot use
/// become nil.
void PushValue(lua_State* state, const engine::Value& value);
/// The reverse of PushValue. A table {x=, y=, z=} becomes a list of numbers, as content writes vectors.
engine::Value ToValue(lua_State* state, int index);

void PushVector(lua_State* state, engine::Vec3 vector);
/// {x=, y=, z=} or {x, y, z}; raises a Lua error for anything else.
engine::Vec3 CheckVector(lua_State* state, int index);

void PushObject(lua_State* state, engine::Ref<engine::Object> object);
void PushComponent(lua_State* state, engine::Ref<engine::Component> component);
/// The living target of such a userdata, or null.
engine::Referent* ToReferent(lua_State* state, int index);

void AddObjectTypes(lua_State* state);

}  // namespace velk::drive
