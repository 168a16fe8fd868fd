/*
 * Reads entries of a table of content bundles on demand, runs the callbacks that wait for them,
 * and finds assets by name. A request goes from require to the routine DownloadAsset, which reads
 * the bundle, puts the main object of a plain bundle into the scene, marks the entry ready, runs
 * its callbacks and broadcasts onAssetsLoaded. The routines share the table and _pending, the
 * indexes of loads under way. Look-ups see only entries that are ready, so a package has to be
 * required before its assets are asked for. Maps go their own way, by file name below the maps
 * folder, with loadingMap as their flag.
 */
#include "game/backend/content_delivery.h"

#include "engine/assets/bundle.h"
#include "engine/assets/content.h"
#include "engine/assets/templates.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/host/preferences.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/backend/server_script.h"
#include "game/core/objects_holder_script.h"
#include "game/core/velk.h"

namespace velk {
namespace {

constexpr int kMegaBytes = 1048576;
constexpr float kPendingPoll = 0.2f;  // seconds
constexpr std::string_view kMapFolder = "maps/";
constexpr std::string_view kMapExtension = ".bytes";

// A prefix match: a root called "holder2" also answers for "holder". DownloadAsset takes a match
// as a reason to skip a load, WaitUsable as the sign that the main object is in the scene.
bool RootNamedLike(std::string_view prefix) {
    for (const engine::Ref<engine::Object>& root : engine::RootObjects()) {
        if (root->name().starts_with(prefix)) return true;
    }
    return false;
}

// Falls back to the log while Velk::OH is not set, so a load that fails that early still leaves a
// trace.
void LinkError(std::string_view error, std::string_view address) {
    if (Velk::OH) {
        Velk::OH->LinkError(error, address);
    } else {
        engine::LogError("Link Error: {} {}", error, address);
    }
}

void CallAll(std::vector<engine::Callback<void()>>& callbacks) {
    // The list is emptied before the first call, so a callback may queue new ones on the same
    // entry without disturbing this loop, and none runs twice.
    for (engine::Callback<void()>& callback : std::exchange(callbacks, {})) callback();
}

}  // namespace

void DownloadInfo::Describe(engine::Type<DownloadInfo>& type) {
    type.Field("name", &DownloadInfo::name)
        .Field("path", &DownloadInfo::path)
        .Field("assetRevision", &DownloadInfo::assetRevision)
        .Field("tag", &DownloadInfo::tag)
        .Field("kind", &DownloadInfo::kind)
        .Field("isAsyncDownload", &DownloadInfo::isAsyncDownload)
        .Field("bytesTotal", &DownloadInfo::bytesTotal);
}

void ContentDelivery::Describe(engine::Type<ContentDelivery>& type) {
    type.Field("assetPath", &ContentDelivery::assetPath)
        .Field("downloadInfo", &ContentDelivery::downloadInfo)
        .Message("CMD_clearcache", &ContentDelivery::CMD_clearcache)
        .Message("CMD_clearuser", &ContentDelivery::CMD_clearuser);
}

void ContentDelivery::CMD_clearcache(std::vector<std::string>) {
    _cache.clear();
    for (DownloadInfo& entry : downloadInfo) {
        // A ready entry keeps its bundle, because loadResource and FindAsset read from it and
        // require treats ready without a bundle as an error. A loading one is still in the hands
        // of DownloadAsset. What goes are bundles such as those Unload left behind.
        if (!entry.ready && !entry.loading) entry.ab.reset();
    }
    engine::Log("Cache reset");
}

void ContentDelivery::CMD_clearuser(std::vector<std::string>) {
    engine::Preferences::DeleteAll();
    engine::Log("The stored preferences were reset");
}

ContentDelivery* ContentDelivery::Of(ServerScript& server) { return server.object()->Get<ContentDelivery>().get(); }

// Single dots pass, as in "arena_1.2", while "a..b" and "maps/a" do not. A NUL is refused because
// C file functions would end the path there.
bool IsSafeMapName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// The first row in table order wins: "icons" finds "icons_hd" if that row comes before "icons". An
// empty name matches the first row. The pointer goes into the vector, so it must not be kept while
// the table may grow.
DownloadInfo* ContentDelivery::findInfo(std::string_view name) {
    for (DownloadInfo& entry : downloadInfo) {
        if (entry.name.starts_with(name)) return &entry;
    }
    return nullptr;
}

// Compares whole names, unlike findInfo, so "map1" cannot be answered with the row of "map10".
DownloadInfo* ContentDelivery::findMapInfo(std::string_view sceneName) {
    for (DownloadInfo& entry : downloadInfo) {
        if (entry.name == sceneName) return &entry;
    }
    return nullptr;
}

bool ContentDelivery::isPending() const {
    return std::ranges::any_of(_pending, [this](std::size_t index) { return !downloadInfo[index].ready; });
}

void ContentDelivery::require(std::string_view name, engine::Callback<void()> cb) {
    DownloadInfo* entry = findInfo(name);
    if (!entry) {
        engine::LogError("Bad bundle: {}", name);
        return;
    }
    // Clearing ready sends the entry through the normal load below, rather than calling back for a
    // bundle that is not there.
    if (entry->ready && !entry->ab) {
        entry->ready = false;
        engine::LogError("{} was ready without its bundle", entry->name);
    }
    if (entry->ready) {
        if (cb) cb();
        return;
    }
    // Queued before the routine starts. A second require during a load starts a routine that ends
    // at the _pending check, and its callback runs along with the first.
    if (cb) entry->cb.push_back(std::move(cb));
    StartRoutine(DownloadAsset(static_cast<std::size_t>(entry - downloadInfo.data())));
}

void ContentDelivery::requireLoad(std::string_view name, engine::Callback<void()> cb) {
    DownloadInfo* entry = findInfo(name);
    if (!entry) {
        engine::LogError("Bad bundle: {}", name);
        return;
    }
    require(name);
    StartRoutine(WaitUsable(static_cast<std::size_t>(entry - downloadInfo.data()), std::move(cb)));
}

// Takes the entry by index on each check, so no reference is held from frame to frame. Packages
// and scenes have no main object, so for them ready is enough.
engine::Routine ContentDelivery::WaitUsable(std::size_t index, engine::Callback<void()> cb) {
    auto usable = [this, index] {
        const DownloadInfo& entry = downloadInfo[index];
        return entry.ready && (entry.kind != DownloadInfoKind::bundle || RootNamedLike(entry.name));
    };
    while (!usable()) co_await engine::NextFrame();
    // This wait also happens when the entry is usable from the start, so cb never runs before a
    // frame has passed.
    co_await engine::NextFrame();
    if (cb) cb();
}

void ContentDelivery::requireByTag(std::string_view tag) {
    for (DownloadInfo& entry : downloadInfo) {
        if (entry.tag != tag) continue;
        if (!entry.ready) require(entry.name);
        return;
    }
}

void ContentDelivery::Unload(std::string_view name) {
    DownloadInfo* entry = findInfo(name);
    if (!entry) return;
    entry->ready = false;
    entry->loading = false;
    auto index = static_cast<std::size_t>(entry - downloadInfo.data());
    // DownloadAsset gives up on an index it finds in _pending, so the index has to go for the next
    // require to load again.
    std::erase(_pending, index);
}

void ContentDelivery::Fail(DownloadInfo& entry, std::string_view address) {
    // A later require tries again, rather than waiting for a load that has ended.
    entry.loading = false;
    // The waiting callbacks are dropped without a call; otherwise a later successful load would
    // run them too.
    entry.cb.clear();
    std::erase(_pending, static_cast<std::size_t>(&entry - downloadInfo.data()));
    LinkError("no content there", address);
}

engine::Routine ContentDelivery::DownloadAsset(std::size_t index) {
    DownloadInfo& entry = downloadInfo[index];
    if (RootNamedLike(entry.name)) {
        engine::Log("skip {}", entry.name);
        co_return;
    }
    if (std::ranges::find(_pending, index) != _pending.end()) co_return;
    _pending.push_back(index);
    std::string address = assetPath + "/" + entry.path;
    // A bundle that Unload left in place skips the read and its frame of waiting.
    if (!entry.ab) {
        engine::Log("load {} from {}", entry.name, address);
        entry.loading = true;
        co_await engine::NextFrame();
        std::shared_ptr<engine::Bundle> bundle = engine::Bundle::Load(address);
        // Frames have passed since the entry was taken, so it is looked up again by index.
        if (!bundle) co_return Fail(downloadInfo[index], address);
        downloadInfo[index].ab = std::move(bundle);
    }
    DownloadInfo& loaded = downloadInfo[index];
    if (loaded.kind == DownloadInfoKind::bundle) {
        std::optional<std::string> main = loaded.ab->Find(loaded.name);
        // Cuts the content name after its first slash: "templates/bundles/x" becomes "bundles/x".
        // Without a slash, npos + 1 wraps to 0 and the whole name is used.
        engine::Ref<engine::Object> original = main ? engine::LoadTemplate(main->substr(main->find('/') + 1)) : nullptr;
        if (!original) co_return Fail(loaded, address + "/" + loaded.name);
        engine::Instantiate(original)->KeepAcrossScenes();
    }
    loaded.loading = false;
    co_await engine::NextFrame();
    DownloadInfo& done = downloadInfo[index];
    engine::Log("end load {} from {}", done.name, done.path);
    // The entry is complete before the callbacks run, so one that requires it again is called at
    // once and isPending no longer counts it.
    std::erase(_pending, index);
    done.ready = true;
    CallAll(done.cb);
    engine::Broadcast("onAssetsLoaded", std::array{engine::Value(static_cast<int>(index))});
}

void ContentDelivery::DownloadGameData(engine::Callback<void()> cb) {
    if (_gameDataDownloaded) return;
    StartRoutine(DownloadOH(std::move(cb)));
}

engine::Routine ContentDelivery::DownloadOH(engine::Callback<void()> cb) {
    for (std::size_t i = 0; i < downloadInfo.size(); ++i) {
        if (std::ranges::find(_pending, i) == _pending.end() && !downloadInfo[i].isAsyncDownload) {
            require(downloadInfo[i].name);
        }
    }
    while (isPending()) co_await engine::Seconds(kPendingPoll);
    isDownloadReady = true;
    _pending.clear();
    _gameDataDownloaded = true;
    if (cb) cb();
}

LoadingProgressInfo ContentDelivery::LoadingProgress() const {
    if (loadingMap) return {};
    std::int64_t total = 0;
    std::int64_t done = 0;
    for (std::size_t index : _pending) {
        const DownloadInfo& entry = downloadInfo[index];
        if (!entry.cached) total += entry.bytesTotal;
        // An entry whose read is over counts as done though it is not ready yet. With 3145728
        // bytes still loading and 1048576 read, the result is 0.25, 1 of 4 megabytes. Finished
        // loads leave _pending, so they drop out of both sums.
        if (entry.ready || !entry.loading) done += entry.bytesTotal;
    }
    // Nothing to wait for is all done, rather than a division by nothing.
    float fraction = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 1;
    return {fraction, static_cast<int>(done / kMegaBytes), static_cast<int>(total / kMegaBytes)};
}

std::optional<std::string> ContentDelivery::loadResource(std::string_view fullpath) {
    if (auto cached = _cache.find(fullpath); cached != _cache.end()) return cached->second;
    std::size_t slash = fullpath.find('/');
    // "icons/gold/big" splits into "icons" and "gold/big". Without a slash the whole text serves
    // as both parts.
    std::string_view bundlePart = fullpath.substr(0, slash);
    std::string_view assetName = slash == std::string_view::npos ? fullpath : fullpath.substr(slash + 1);
    for (const DownloadInfo& entry : downloadInfo) {
        if (!entry.ready || !entry.isPackage() || !entry.ab || entry.name.find(bundlePart) == std::string::npos) {
            continue;
        }
        std::optional<std::string> found = entry.ab->Find(assetName);
        if (found) _cache.emplace(std::string(fullpath), *found);
        // The first matching package decides, even when it lacks the asset. Misses are not cached,
        // so they are searched again next time.
        return found;
    }
    return std::nullopt;
}

// "ItemGO" and 7 look for "ItemGO7". Unlike loadResource, a miss goes on to the next package, and
// nothing is cached.
std::optional<std::string> ContentDelivery::FindAsset(std::string_view prefix, int index) {
    std::string name = std::string(prefix) + std::to_string(index);
    for (const DownloadInfo& entry : downloadInfo) {
        if (!entry.ready || !entry.isPackage() || !entry.ab) continue;
        if (std::optional<std::string> found = entry.ab->Find(name)) return found;
    }
    return std::nullopt;
}

void ContentDelivery::downloadMap(std::string_view name, engine::Callback<void(const std::string&)> cb) {
    if (!IsSafeMapName(name)) {
        engine::LogError("A map may not be called '{}'", name);
        return;
    }
    // The name is copied because the routine outlives this call, and the text behind the view may
    // not.
    StartRoutine(DownloadMap(std::string(name), std::move(cb)));
}

engine::Routine ContentDelivery::DownloadMap(std::string name, engine::Callback<void(const std::string&)> cb) {
    std::string address = std::string(kMapFolder) + engine::ToLower(name) + ".yaml";
    loadingMap = true;
    engine::Log("load map {} from {}", name, address);
    co_await engine::NextFrame();
    loadingMap = false;
    // Only checks that the file exists; its content is not read here. On failure _loadedMap keeps
    // the earlier map and cb is not called.
    if (!engine::FindContentFile(address)) {
        LinkError("no map there", address);
        co_return;
    }
    // Lower case is for the file name only: "Arena" looks for maps/arena.yaml but is kept as
    // "Arena". It is stored before cb, so the callback can read loadedMap.
    _loadedMap = std::move(name);
    if (cb) cb("ok");
}

// Runs to its end within the call, so cb is called before it returns. The case of the name is
// kept: "Arena" reads maps/Arena.bytes. When the file is missing, the bytes of the previous map
// stay.
void ContentDelivery::downloadMapBytes(std::string_view name, engine::Callback<void(const std::string&)> cb) {
    std::string address = std::string(kMapFolder) + std::string(name) + std::string(kMapExtension);
    if (!IsSafeMapName(name)) {
        engine::LogError("A map may not be called '{}'", name);
        return;
    }
    engine::Log("load map {} from {}", name, address);
    std::optional<std::string> bytes = engine::ReadContentFile(address);
    if (!bytes) {
        loadingMap = false;
        LinkError("no map there", address);
        return;
    }
    _mapBytes = engine::ToBytes(*bytes);
    loadingMap = false;
    if (cb) cb("ok");
}

}  // namespace velk
