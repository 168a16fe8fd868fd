/*
 * Keeps one shared pointer for each pair of type and name, so that repeated loads give the same
 * instance. CachedAsset hands out the slot itself, which LoadAsset fills with the type's own
 * loader or with LoadDescribedAsset. CloneRecord goes round the cache and copies a record by its
 * full class.
 */
#include "engine/assets/assets.h"

#include <typeindex>

#include "engine/assets/content.h"
#include "engine/base/log.h"

namespace engine {
namespace {

using AssetCache = std::map<std::type_index, std::map<std::string, std::shared_ptr<void>, std::less<>>>;

// Never freed at exit: an asset may hold something of a device that is closed by then.
AssetCache& Assets() {
    static AssetCache* const assets = std::make_unique<AssetCache>().release();
    return *assets;
}

}  // namespace

std::shared_ptr<void>& detail::CachedAsset(const std::type_info& type, std::string_view name) {
    auto& named = Assets()[type];
    auto found = named.find(name);
    // An unknown name gets a null slot. Map nodes do not move, so the reference survives other
    // assets being added while this one loads; a failed load leaves the slot null and is tried
    // again at the next request.
    return found != named.end() ? found->second : named[std::string(name)];
}

std::shared_ptr<void> detail::LoadDescribedAsset(const TypeInfo& type, std::string_view name) {
    const Value* file = FindContent(name);
    Reader reader = Reader::ForContent(type.name);
    return file ? ReadNewRecord(*file, type, reader) : nullptr;
}

std::shared_ptr<void> detail::CloneRecord(const void* whole, const std::type_info& type, const TypeInfo& base) {
    const TypeInfo* info = TypeInfo::Find(type);
    if (!info || !info->makeRecord || !info->IsA(base)) {
        LogError("This {} cannot be cloned: its own class is not described", base.name);
        return nullptr;
    }
    std::shared_ptr<void> copy = info->makeRecord(whole);
    // Points at the base part but shares ownership of the whole copy, so the full object is what
    // gets destroyed.
    return {copy, info->Upcast(copy.get(), base)};
}

void ForgetAssets() { Assets().clear(); }

}  // namespace engine
