/*
 * Turns calls written in content into Handlers and carries them out later. Read checks the type
 * and the message at once, so a bad name fails while content is read, and it remembers the object
 * to search from. CallAll looks for the receiver afresh at each call, so the receiver need not
 * exist when the handler is read.
 */
#include "engine/scene/handler.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/base/yaml.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace engine {

bool Handler::ReadAll(const Value& value, std::vector<Handler>& handlers, Reader& reader) {
    handlers.clear();
    // A single handler is treated as a list of one, and null entries are skipped, so a null value
    // gives an empty list.
    for (const Value& entry : value.isArray() ? value.AsArray() : Array{value}) {
        if (entry.isNull()) continue;
        Handler handler;
        if (!handler.Read(entry, reader)) return false;
        handlers.push_back(std::move(handler));
    }
    return true;
}

bool Handler::Read(const Value& value, Reader& reader) {
    std::vector<std::string> words = SplitSkippingEmpty((value.isTable() ? value["call"] : value).AsText(), ' ');
    // The last dot separates the message, so a type name may hold dots itself: "A.B.Open" is the
    // message Open of A.B.
    std::size_t dot = words.empty() ? std::string::npos : words[0].rfind('.');
    if (dot == std::string::npos) return reader.Fail(value, "a handler such as Type.message");

    type = TypeInfo::Find(words[0].substr(0, dot));
    message = words[0].substr(dot + 1);
    if (!type || !type->FindMessage(message)) return reader.Fail(value, "a handler that exists");

    // The list under "with" comes first and the words of the call follow: "A.Open 2" with [1]
    // passes 1, 2.
    arguments = value["with"].AsArray();
    for (const std::string& word : std::span(words).subspan(1)) {
        arguments.push_back(ParseYamlScalar(word).WithOriginOf(value));
    }
    searchFrom = reader.owner();
    return !value.Has("target") || Codec<Ref<Object>>::Read(value["target"], searchFrom, reader);
}

// Takes its own copy of the list, because a receiver may change or destroy whatever holds the
// original while the loop runs.
void Handler::CallAll(std::vector<Handler> handlers, const Array& sent) {
    for (const Handler& handler : handlers) {
        if (Ref<Component> receiver = handler.FindReceiver()) {
            receiver->Receive(handler.message, handler.arguments.empty() ? sent : handler.arguments);
        } else {
            LogError("No {} is there to receive {}", handler.type->name, handler.message);
        }
    }
}

Ref<Component> Handler::FindReceiver() const {
    for (Ref<Object> object = searchFrom; object; object = object->parent()) {
        if (Ref<Component> component = object->Get(*type)) return component;
    }
    // A component found among the active ones is preferred; inactive ones are considered only when
    // there is none.
    for (Search search : {Search::Active, Search::All}) {
        if (auto found = FindAll(*type, search); !found.empty()) return found.front();
    }
    return {};
}

void Handler::Remap(const CopyMap& copies) { Codec<Ref<Object>>::Remap(searchFrom, copies); }

}  // namespace engine
