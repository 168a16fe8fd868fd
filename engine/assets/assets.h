#pragma once

#include <memory>
#include <string_view>
#include <typeinfo>

#include "engine/scene/type.h"

/// Shared things that content names: textures, sounds, clips, configuration.
namespace engine {
namespace detail {

std::shared_ptr<void>& CachedAsset(const std::type_info& type, std::string_view name);
std::shared_ptr<void> LoadDescribedAsset(const TypeInfo& type, std::string_view name);
/// A copy of `whole`, whose class is `type`, as a pointer to its base `base`.
std::shared_ptr<void> CloneRecord(const void* whole, const std::type_info& type, const TypeInfo& base);

}  // namespace detail

/// The one shared instance of that name, or null, silently, when there is none. A class with
/// `static std::shared_ptr<T> Load(std::string_view name)` loads itself. Any other is a described record, read from the
/// YAML file of that name, where `use:` names a file to start from and `type:` may choose a derived class.
template <class T>
std::shared_ptr<T> LoadAsset(std::string_view name) {
    std::shared_ptr<void>& cached = detail::CachedAsset(typeid(T), name);
    if (!cached) {
        if constexpr (requires { T::Load(name); }) {
            cached = T::Load(name);
        } else {
            cached = detail::LoadDescribedAsset(TypeOf<T>(), name);
        }
    }
    return std::static_pointer_cast<T>(cached);
}

/// A private copy of a described asset, of its full class. Null, with an error, when that class is not described.
template <class T>
std::shared_ptr<T> CloneAsset(const T& asset) {
    if constexpr (std::is_polymorphic_v<T>) {
        return std::static_pointer_cast<T>(
            detail::CloneRecord(dynamic_cast<const void*>(&asset), typeid(asset), TypeOf<T>()));
    } else {
        return std::make_shared<T>(asset);
    }
}

void ForgetAssets();

}  // namespace engine
