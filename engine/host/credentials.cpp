#include "engine/host/credentials.h"

#include <map>

#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/host/data_folder.h"

namespace engine::Credentials {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kFileName = "credentials.json";

struct Store {
    std::map<std::string, std::string, std::less<>> secrets;
    int folderVersion = -1;
};

fs::path FilePath() { return DataFolder() / kFileName; }

std::optional<std::map<std::string, std::string, std::less<>>> Parse(std::string_view text) {
    std::optional<Value> file = ParseJson(text);
    if (!file || !file->isTable()) return std::nullopt;
    std::map<std::string, std::string, std::less<>> secrets;
    for (const auto& [key, value] : file->AsTable()) {
        if (key.isText() && value.isText()) secrets[key.AsText()] = value.AsText();
    }
    return secrets;
}

std::map<std::string, std::string, std::less<>> Read() {
    fs::path path = FilePath();
    std::error_code error;
    if (!fs::exists(path, error)) return {};
    std::optional<std::string> text = ReadFile(path);
    auto secrets = text ? Parse(*text) : std::nullopt;
    if (secrets) return *std::move(secrets);
    fs::path aside = path;
    aside += ".damaged";
    fs::rename(path, aside, error);
    LogWarning("The credentials in {} were damaged and are kept as {}", path.string(), aside.string());
    return {};
}

Store& Loaded() {
    static Store store;
    if (store.folderVersion != detail::DataFolderVersion()) {
        store.secrets = Read();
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
    if (found != store.secrets.end() && found->second == secret) return;
    store.secrets.insert_or_assign(std::string(key), std::string(secret));
    Write(store);
}

void Delete(std::string_view key) {
    Store& store = Loaded();
    if (store.secrets.erase(std::string(key)) > 0) Write(store);
}

}  // namespace engine::Credentials
