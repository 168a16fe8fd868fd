#include "engine/scene/scene.h"

#include "engine/assets/content.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

bool Counts(const Object& object, Search search) { return search == Search::All || object.active(); }

std::vector<Ref<Object>> SelectObjects(const std::function<bool(const Object&)>& test) {
    std::vector<Ref<Object>> found;
    for (const auto& [id, object] : World::Instance().objects()) {
        if (!object->isTemplate() && test(*object)) found.push_back(object.get());
    }
    return found;
}

}  // namespace

std::shared_ptr<const SceneLoad> LoadScene(std::string_view name, SceneMode mode) {
    return World::Instance().requestedScenes.emplace_back(
        std::make_shared<SceneLoad>(SceneLoad{std::string(name), mode}));
}

bool SceneExists(std::string_view name) { return FindContent("scenes/" + std::string(name)) != nullptr; }

const std::string& SceneName() { return World::Instance().sceneName; }

void OnSceneLoaded(Callback<void(const std::string&)> listener) {
    World::Instance().sceneLoaded.Add(std::move(listener));
}

std::vector<Ref<Object>> RootObjects() {
    return SelectObjects([](const Object& object) { return !object.parent(); });
}

Ref<Object> FindObject(std::string_view path, Search search) {
    bool fromTop = path.starts_with('/');
    if (fromTop) path.remove_prefix(1);
    std::size_t slash = std::min(path.find('/'), path.size());
    for (const auto& [id, object] : World::Instance().objects()) {
        if (object->name() != path.substr(0, slash) || object->isTemplate() || (fromTop && object->parent())) continue;
        Ref<Object> found = object->Find(path.substr(slash));
        if (found && Counts(*found, search)) return found;
    }
    return {};
}

std::vector<Ref<Object>> FindTagged(std::string_view tag, Search search) {
    return SelectObjects([&](const Object& object) { return Counts(object, search) && object.tag() == tag; });
}

std::vector<Ref<Component>> FindComponents(const std::function<bool(Component&)>& test, Search search) {
    std::vector<Ref<Component>> found;
    for (const auto& [type, instances] : World::Instance().componentsByType()) {
        if (instances.empty() || !test(*instances.begin()->second)) continue;
        for (auto [id, component] : instances) {
            if (Counts(*component->object(), search)) found.push_back(component);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<Ref<Component>> FindAll(const TypeInfo& type, Search search) {
    return FindComponents([&](Component& component) { return component.type().IsA(type); }, search);
}

bool Broadcast(std::string_view message, std::span<const Value> arguments) {
    auto receives = [&](Component& component) { return component.type().FindMessage(message) != nullptr; };
    bool received = false;
    for (const Ref<Component>& receiver : FindComponents(receives, Search::Active)) {
        if (receiver->object()->active()) received |= receiver->Receive(message, arguments);
    }
    return received;
}

}  // namespace engine
