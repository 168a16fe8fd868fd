#include "engine/assets/assets.h"

#include <typeindex>

#include "engine/assets/content.h"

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
    return found != named.end() ? found->second : named[std::string(name)];
}

std::shared_ptr<void> detail::LoadDescribedAsset(const TypeInfo& type, std::string_view name) {
    const Value* file = FindContent(name);
    Reader reader = Reader::ForContent(type.name);
    return file ? ReadNewRecord(*file, type, reader) : nullptr;
}

void ForgetAssets() { Assets().clear(); }

}  // namespace engine
