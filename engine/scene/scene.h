#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

/// Loading scenes, and searching what is loaded. Searches answer in the order of creation.
namespace engine {

enum class SceneMode { Replace, Add };

/// A routine can await the pointer to it.
struct SceneLoad {
    std::string name;
    SceneMode mode = SceneMode::Replace;
    bool finished = false;

    bool done() const { return finished; }
};

/// Loads content/scenes/<name>.yaml at the start of the next frame. An unknown scene is logged and changes nothing.
std::shared_ptr<const SceneLoad> LoadScene(std::string_view name, SceneMode mode = SceneMode::Replace);
bool SceneExists(std::string_view name);
/// Of the last scene that replaced the others.
const std::string& SceneName();
/// Called with the scene's name after its objects have woken, and before they start.
void OnSceneLoaded(Callback<void(const std::string&)> listener);

std::vector<Ref<Object>> RootObjects();
/// By name, or by a path "a/b" whose first step may lie at any depth unless the path begins with "/".
Ref<Object> FindObject(std::string_view path, Search search = Search::Active);
std::vector<Ref<Object>> FindTagged(std::string_view tag, Search search = Search::Active);

/// The components whose class passes `test`, which is shown one instance of each class.
std::vector<Ref<Component>> FindComponents(const std::function<bool(Component&)>& test, Search search);
std::vector<Ref<Component>> FindAll(const TypeInfo& type, Search search = Search::Active);

/// T may be a base class or an interface. Disabled components count.
template <class T>
std::vector<Ref<T>> FindAll(Search search = Search::Active) {
    std::vector<Ref<T>> found;
    auto isT = [](Component& component) { return dynamic_cast<T*>(&component) != nullptr; };
    for (const Ref<Component>& component : FindComponents(isT, search)) found.push_back(component.As<T>());
    return found;
}

template <class T>
Ref<T> FindFirst(Search search = Search::Active) {
    std::vector<Ref<T>> found = FindAll<T>(search);
    return found.empty() ? Ref<T>() : found.front();
}

/// Sends a message to every active object. True when any component received it.
bool Broadcast(std::string_view message, std::span<const Value> arguments = {});

}  // namespace engine
