#include <algorithm>
#include <climits>
#include <map>
#include <memory>

#include "engine/base/console.h"
#include "engine/host/preferences.h"
#include "engine/host/window.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/world.h"
#include "engine/widgets/ui_root.h"
#include "tools/drive/drive.h"
#include "tools/drive/script.h"
#include "tools/drive/script_calls.h"
#include "tools/drive/script_values.h"

namespace velk::drive {
namespace {

int SceneCall(lua_State* state) {
    lua_pushstring(state, engine::SceneName().c_str());
    return 1;
}

/// Scenarios of the demo and of test scenes start from them rather than from the game's first scene.
int LoadSceneCall(lua_State* state) {
    engine::LoadScene(luaL_checkstring(state, 1));
    return 0;
}

int FindCall(lua_State* state) {
    PushObject(state, engine::FindObject(luaL_checkstring(state, 1)));
    return 1;
}

/// The enabled components of active objects whose class is the named one or derives from it, in creation order.
int AllCall(lua_State* state) {
    const char* name = luaL_checkstring(state, 1);
    const engine::TypeInfo* type = engine::TypeInfo::Find(name);
    if (!type) return luaL_error(state, "no component type is called %s", name);
    lua_newtable(state);
    lua_Integer count = 0;
    for (const engine::Ref<engine::Component>& component : engine::FindAll(*type)) {
        if (!component->live()) continue;
        PushComponent(state, component);
        lua_rawseti(state, -2, ++count);
    }
    return 1;
}

/// What the world holds now: objects, components (also by class), routines and timed calls. The objects of the
/// templates, which stay loaded once some battle first needed them, are counted apart.
int CensusCall(lua_State* state) {
    const engine::World& world = engine::World::Instance();
    lua_newtable(state);
    auto templates =
        std::ranges::count_if(world.objects(), [](const auto& entry) { return entry.second->isTemplate(); });
    lua_pushinteger(state, static_cast<lua_Integer>(world.objects().size()) - templates);
    lua_setfield(state, -2, "objects");
    lua_pushinteger(state, static_cast<lua_Integer>(templates));
    lua_setfield(state, -2, "templates");
    lua_pushinteger(state, static_cast<lua_Integer>(world.scheduler.routineCount()));
    lua_setfield(state, -2, "routines");
    lua_pushinteger(state, static_cast<lua_Integer>(world.scheduler.timedCallCount()));
    lua_setfield(state, -2, "timedCalls");
    lua_newtable(state);
    lua_Integer components = 0;
    for (const auto& [type, instances] : world.componentsByType()) {
        if (instances.empty()) continue;
        components += static_cast<lua_Integer>(instances.size());
        lua_pushinteger(state, static_cast<lua_Integer>(instances.size()));
        lua_setfield(state, -2, type->name.c_str());
    }
    lua_setfield(state, -2, "byType");
    lua_pushinteger(state, components);
    lua_setfield(state, -2, "components");
    return 1;
}

int ConsoleCall(lua_State* state) {
    engine::Console::Execute(luaL_checkstring(state, 1));
    return 0;
}

/// A whole number is stored as one, any other number as a float, a text as a text.
/// The web addresses that the game opened so far, as a list.
int LinksCall(lua_State* state) {
    const std::vector<std::string>& links = Script::Current().drive().links;
    lua_createtable(state, static_cast<int>(links.size()), 0);
    for (std::size_t index = 0; index < links.size(); ++index) {
        lua_pushstring(state, links[index].c_str());
        lua_rawseti(state, -2, static_cast<lua_Integer>(index + 1));
    }
    return 1;
}

int PrefCall(lua_State* state) {
    std::string key = luaL_checkstring(state, 1);
    if (lua_isinteger(state, 2)) {
        lua_Integer number = lua_tointeger(state, 2);
        luaL_argcheck(state, number >= INT_MIN && number <= INT_MAX, 2, "a whole number beyond 32 bits");
        engine::Preferences::SetInt(key, static_cast<int>(number));
    } else if (lua_type(state, 2) == LUA_TNUMBER) {
        engine::Preferences::SetFloat(key, static_cast<float>(lua_tonumber(state, 2)));
    } else {
        engine::Preferences::SetText(key, luaL_checkstring(state, 2));
    }
    return 0;
}

int ScreenshotCall(lua_State* state) {
    if (!Script::Current().drive().Screenshot(luaL_checkstring(state, 1))) {
        return luaL_error(state, "screenshot: no picture");
    }
    return 0;
}

// The window's size in pixels, for pictures of other screens; the interface lays itself out anew in the next frame.
int WindowSizeCall(lua_State* state) {
    int width = static_cast<int>(luaL_checkinteger(state, 1));
    int height = static_cast<int>(luaL_checkinteger(state, 2));
    engine::Window& window = engine::Window::Instance();
    window.SetSize({width, height});
    // A shown window hands its size to the interface when it draws; undrawn frames, rectangles and clicks need it now.
    engine::UiRoot::SetWindowSize(window.size());
    for (const engine::Ref<engine::UiRoot>& root : engine::UiRoot::roots()) root->Layout();
    return 0;
}

/// The corners of a walk over a navigation mesh, from the first point to the second, both included: over the mesh of
/// the map named third ("maps/NAME.navmesh", as the baker writes it), or else over the active one. Nil when there is
/// no such mesh or the points lie off it; a partial path ends where the mesh comes nearest to the goal.
int NavPathCall(lua_State* state) {
    engine::Vec3 from = CheckVector(state, 1);
    engine::Vec3 to = CheckVector(state, 2);
    std::shared_ptr<engine::NavMesh> mesh = engine::ActiveNavMesh();
    if (!lua_isnoneornil(state, 3)) {
        static std::map<std::string, std::shared_ptr<engine::NavMesh>, std::less<>> loaded;
        std::string name = std::string("maps/") + luaL_checkstring(state, 3);
        auto found = loaded.find(name);
        if (found == loaded.end()) found = loaded.emplace(name, engine::NavMesh::Load(name)).first;
        mesh = found->second;
    }
    engine::NavPath path = mesh ? mesh->FindPath(from, to) : engine::NavPath{};
    if (path.status == engine::NavPathStatus::Invalid) {
        lua_pushnil(state);
        return 1;
    }
    lua_createtable(state, static_cast<int>(path.corners.size()), 0);
    for (std::size_t i = 0; i < path.corners.size(); ++i) {
        PushVector(state, path.corners[i]);
        lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
    }
    return 1;
}

}  // namespace

void AddSceneCalls(lua_State* state) {
    AddObjectTypes(state);
    AddCall<SceneCall>(state, "scene");
    AddCall<LoadSceneCall>(state, "load_scene");
    AddCall<FindCall>(state, "find");
    AddCall<AllCall>(state, "all");
    AddCall<CensusCall>(state, "census");
    AddCall<ConsoleCall>(state, "console");
    AddCall<PrefCall>(state, "pref");
    AddCall<LinksCall>(state, "links");
    AddCall<ScreenshotCall>(state, "screenshot");
    AddCall<WindowSizeCall>(state, "window_size");
    AddCall<NavPathCall>(state, "nav_path");
}

}  // namespace velk::drive
