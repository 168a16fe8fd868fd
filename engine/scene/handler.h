#pragma once

#include <string>
#include <vector>

#include "engine/scene/codec.h"

namespace engine {

class Component;

/// A call that content names: "HomeMenu.onPlayClick", or with arguments "Lox2Menu.OpenTab SHOP". It goes to the nearest
/// component of that type on the naming object or above it, else to any in the scene. The long form,
/// `{call: Type.message, target: ~name, with: [arguments]}`, names the object.
class Handler {
public:
    static bool ReadAll(const Value& value, std::vector<Handler>& handlers, Reader& reader);
    /// `sent` goes to the handlers that have no arguments of their own.
    static void CallAll(std::vector<Handler> handlers, const Array& sent);

    void Remap(const CopyMap& copies);

private:
    bool Read(const Value& value, Reader& reader);
    Ref<Component> FindReceiver() const;

    const TypeInfo* type = nullptr;
    std::string message;
    Array arguments;
    Ref<Object> searchFrom;
};

}  // namespace engine
