#include "engine/host/preferences.h"

#include <cstdlib>
#include <map>
#include <variant>

#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/host/data_folder.h"
#include "engine/scene/frame.h"

namespace engine::Preferences {
namespace fs = std::filesystem;
namespace {

using Entry = std::variant<int, float, std::string>;

// The file keeps each kind in a table of its own, since JSON would not tell 1.0 from 1.
constexpr std::string_view kFileName = "preferences.json";
constexpr std::string_view kIntegers = "int";
constexpr std::string_view kFloats = "float";
constexpr std::string_view kTexts = "text";

struct Store {
    std::map<std::string, Entry, std::less<>> entries;
    int folderVersion = -1;
    bool changed = false;
};

fs::path FilePath() { return DataFolder() / kFileName; }

std::optional<std::map<std::string, Entry, std::less<>>> Parse(std::string_view text) {
    std::optional<Value> file = ParseJson(text);
    if (!file || !file->isTable()) return std::nullopt;
    std::map<std::string, Entry, std::less<>> entries;
    for (const auto& [key, value] : (*file)[kIntegers].AsTable()) {
        if (key.isText() && value.isInteger()) entries[key.AsText()] = value.AsInt();
    }
    for (const auto& [key, value] : (*file)[kFloats].AsTable()) {
        if (key.isText() && value.isNumber()) entries[key.AsText()] = value.AsFloat();
    }
    for (const auto& [key, value] : (*file)[kTexts].AsTable()) {
        if (key.isText() && value.isText()) entries[key.AsText()] = value.AsText();
    }
    return entries;
}

constexpr std::uintmax_t kLargestFile = 1 << 20;  // bytes; a few hundred settings take some kilobytes

void SetAside(const fs::path& path) {
    fs::path aside = detail::SetAsideDamaged(path);
    LogWarning("The preferences in {} were damaged and are kept as {}; the defaults apply", path.string(),
               aside.string());
}

std::map<std::string, Entry, std::less<>> Read() {
    fs::path path = FilePath();
    bool damaged = false;
    std::optional<std::string> text = detail::ReadStoredFile(path, kLargestFile, damaged);
    auto entries = text ? Parse(*text) : std::nullopt;
    if (entries) return *std::move(entries);
    if (text || damaged) SetAside(path);
    return {};
}

std::string Write(const std::map<std::string, Entry, std::less<>>& entries) {
    Table integers, floats, texts;
    for (const auto& [key, entry] : entries) {
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                Table& section = std::is_same_v<T, int> ? integers : std::is_same_v<T, float> ? floats : texts;
                section.Set(Value(key), Value(value));
            },
            entry);
    }
    return WriteJson(Table{{kIntegers, integers}, {kFloats, floats}, {kTexts, texts}});
}

void SaveAtExit() { Save(); }

Store& Raw() {
    static Store store;
    return store;
}

Store& Loaded() {
    Store& store = Raw();
    if (store.folderVersion != detail::DataFolderVersion()) {
        static const bool registered = std::atexit(SaveAtExit) == 0;
        static_cast<void>(registered);
        store.entries = Read();
        store.folderVersion = detail::DataFolderVersion();
        store.changed = false;
    }
    return store;
}

template <class T>
T Get(std::string_view key, T fallback) {
    Store& store = Loaded();
    auto found = store.entries.find(key);
    if (found == store.entries.end()) return fallback;
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : fallback;
}

void Put(std::string_view key, Entry entry) {
    Store& store = Loaded();
    auto found = store.entries.find(key);
    if (found != store.entries.end() && found->second == entry) return;
    store.entries.insert_or_assign(std::string(key), std::move(entry));
    store.changed = true;
}

const FrameHook saving(FramePhase::Settle, &Save);

}  // namespace

bool Has(std::string_view key) { return Loaded().entries.contains(key); }
int GetInt(std::string_view key, int fallback) { return Get(key, fallback); }
float GetFloat(std::string_view key, float fallback) { return Get(key, fallback); }
std::string GetText(std::string_view key, std::string_view fallback) { return Get(key, std::string(fallback)); }

void SetInt(std::string_view key, int value) { Put(key, value); }
void SetFloat(std::string_view key, float value) { Put(key, value); }
void SetText(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

void Delete(std::string_view key) {
    Store& store = Loaded();
    auto found = store.entries.find(key);
    if (found == store.entries.end()) return;
    store.entries.erase(found);
    store.changed = true;
}

void DeleteAll() {
    Store& store = Loaded();
    store.changed |= !store.entries.empty();
    store.entries.clear();
}

void Save() {
    Store& store = Raw();
    if (!store.changed || store.folderVersion != detail::DataFolderVersion()) return;
    // A failure is logged once; the next change tries again.
    store.changed = false;
    WriteFile(FilePath(), Write(store.entries));
}

}  // namespace engine::Preferences
