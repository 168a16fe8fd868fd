#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/scene/callback.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace engine {
class Bundle;
}

/// The shared content that the game takes on demand and keeps for the rest of the run: bundles of holder objects,
/// icons and models, by name, tag or asset path, and the block files of maps. A bundle is a folder of content, so
/// "downloading" one is reading it from the content base. It sits beside the backend client and tells the loading
/// screens how far its loads have come.
namespace velk {

class ServerScript;

enum class DownloadInfoKind { bundle = 0, package = 1, scene = 2 };

/// One row of the bundle table.
struct DownloadInfo {
    static void Describe(engine::Type<DownloadInfo>& type);

    std::string name;  // the key of look-ups; for a bundle also the name of its main object
    std::string path;  // the folder below the content base
    int assetRevision = 0;
    std::string tag;
    DownloadInfoKind kind = DownloadInfoKind::bundle;
    bool isAsyncDownload = false;  // left out of the game-data download
    int bytesTotal = 0;            // expected, for progress

    bool isPackage() const { return kind != DownloadInfoKind::bundle; }

    // At run time.
    std::shared_ptr<const engine::Bundle> ab;
    bool ready = false;
    bool cached = false;
    bool loading = false;  // its read is under way
    std::vector<engine::Callback<void()>> cb;
};

struct LoadingProgressInfo {
    float pp = 0;  // the fraction done
    int mbytesNow = 0;
    int mbytesTotal = 0;
};

class ContentDelivery : public engine::Component {
public:
    static void Describe(engine::Type<ContentDelivery>& type);

    /// The one beside the backend client, if any.
    static ContentDelivery* Of(ServerScript& server);

    /// Calls `cb` once the first entry whose name is or begins with `name` is loaded, at once when it is.
    void require(std::string_view name, engine::Callback<void()> cb = {});
    /// As require, and calls `cb` a frame after the entry is usable: loaded, and for a bundle its main object there.
    void requireLoad(std::string_view name, engine::Callback<void()> cb);
    void requireByTag(std::string_view tag);
    DownloadInfo* findInfo(std::string_view name);
    DownloadInfo* findMapInfo(std::string_view sceneName);
    /// Marks the entry not ready and forgets its load; its bundle stays, so the next require only instantiates.
    void Unload(std::string_view name);

    bool isPending() const;
    bool downloadReady() const { return !isPending(); }
    bool isDownloading() const { return isPending() || loadingMap; }
    LoadingProgressInfo LoadingProgress() const;

    /// Every entry that is not loaded on demand, then `cb`; once per run.
    void DownloadGameData(engine::Callback<void()> cb);

    /// "Bundle/asset": the content name of the asset in the first loaded package whose name holds the bundle part.
    std::optional<std::string> loadResource(std::string_view fullpath);
    /// The template name `prefix` + `index` in the loaded packages, in table order.
    std::optional<std::string> FindAsset(std::string_view prefix, int index);
    std::optional<std::string> FindItemAsset(int index) { return FindAsset("ItemGO", index); }

    /// Makes the map of that name ready to load as the battle's scene; `cb("ok")` in a later frame, while
    /// `loadingMap` is set until then. The same refusal of names as below.
    void downloadMap(std::string_view name, engine::Callback<void(const std::string&)> cb);
    /// The name of the map made ready last; empty before.
    const std::string& loadedMap() const { return _loadedMap; }
    /// The block file of the map; `cb("ok")` once `mapBytes` holds it. A name that could leave the maps' folder is
    /// refused and logged, and nothing is read.
    void downloadMapBytes(std::string_view name, engine::Callback<void(const std::string&)> cb);
    const std::optional<engine::Bytes>& mapBytes() const { return _mapBytes; }
    bool loadingMap = false;

    // Console commands.

    /// Forgets the bundles read and the assets found, so that the next requests read them again.
    void CMD_clearcache(std::vector<std::string> words);
    /// Deletes every stored preference.
    void CMD_clearuser(std::vector<std::string> words);

    /// The folder of content that bundles are read from.
    std::string assetPath = "templates/bundles";
    std::vector<DownloadInfo> downloadInfo;
    bool isDownloadReady = false;

private:
    engine::Routine DownloadAsset(std::size_t index);
    engine::Routine DownloadOH(engine::Callback<void()> cb);
    engine::Routine WaitUsable(std::size_t index, engine::Callback<void()> cb);
    engine::Routine DownloadMap(std::string name, engine::Callback<void(const std::string&)> cb);
    void Fail(DownloadInfo& entry, std::string_view address);

    std::vector<std::size_t> _pending;
    std::map<std::string, std::string, std::less<>> _cache;
    bool _gameDataDownloaded = false;
    std::optional<engine::Bytes> _mapBytes;
    std::string _loadedMap;
};

/// A map name as the backend names it, safe to put into a file name: no separator, no "..", not empty.
bool IsSafeMapName(std::string_view name);

}  // namespace velk
