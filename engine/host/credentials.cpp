/*
 * Keeps a map of secrets in memory and mirrors it to a JSON file in the data folder. Each public
 * function goes through Loaded, which reads the file again when the folder's version has changed.
 * Set and Delete then change the map and rewrite the whole file, but only when something differs.
 */
#include "engine/host/credentials.h"

#include <map>
#include <utility>

#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/host/data_folder.h"

namespace engine::Credentials {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kFileName = "credentials.json";
constexpr std::uintmax_t kLargestFile = 64 << 10;  // bytes; the store keeps a few short secrets

struct Store {
    std::map<std::string, std::string, std::less<>> secrets;
    // Folder versions start at 0, so -1 makes the first call read the file.
    int folderVersion = -1;
    std::optional<fs::path> damagedCopy;  // not yet told
};

fs::path FilePath() { return DataFolder() / kFileName; }

std::optional<std::map<std::string, std::string, std::less<>>> Parse(std::string_view text) {
    std::optional<Value> file = ParseJson(text);
    if (!file || !file->isTable()) return std::nullopt;
    std::map<std::string, std::string, std::less<>> secrets;
    for (const auto& [key, value] : file->AsTable()) {
        // A secret of another type is as lost as an unreadable file: dropping it alone would lose the account.
        if (!key.isText() || !value.isText()) return std::nullopt;
        secrets[key.AsText()] = value.AsText();
    }
    return secrets;
}

void Read(Store& store) {
    store.secrets.clear();
    store.damagedCopy.reset();
    fs::path path = FilePath();
    bool damaged = false;
    std::optional<std::string> text = detail::ReadStoredFile(path, kLargestFile, damaged);
    auto secrets = text ? Parse(*text) : std::nullopt;
    if (secrets) {
        store.secrets = *std::move(secrets);
    } else if (text || damaged) {
        store.damagedCopy = detail::SetAsideDamaged(path);
        LogWarning("The credentials in {} were damaged and are kept as {}", path.string(), store.damagedCopy->string());
    }
}

Store& Loaded() {
    static Store store;
    if (store.folderVersion != detail::DataFolderVersion()) {
        Read(store);
        // Noted only after Read returns, so a reading that throws is tried again on the next call.
        store.folderVersion = detail::DataFolderVersion();
    }
    return store;
}

void Write(const Store& store) {
    Table file;
    for (const auto& [key, secret] : store.secrets) file.Set(Value(key), Value(secret));
    WriteFile(FilePath(), WriteJson(file), FileAccess::OwnerOnly);
}

}  // namespace

std::optional<std::string> Get(std::string_view key) {
    Store& store = Loaded();
    auto found = store.secrets.find(key);
    return found == store.secrets.end() ? std::nullopt : std::optional(found->second);
}

void Set(std::string_view key, std::string_view secret) {
    Store& store = Loaded();
    auto found = store.secrets.find(key);
    // Setting the secret already held costs no write.
    if (found != store.secrets.end() && found->second == secret) return;
    store.secrets.insert_or_assign(std::string(key), std::string(secret));
    Write(store);
}

// The exchange empties the field, so a second call gives nothing until another reading finds
// damage.
std::optional<fs::path> TakeDamagedCopy() { return std::exchange(Loaded().damagedCopy, std::nullopt); }

void Delete(std::string_view key) {
    Store& store = Loaded();
    if (store.secrets.erase(std::string(key)) > 0) Write(store);
}

}  // namespace engine::Credentials
