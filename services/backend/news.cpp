// The news, request 1501: the items of config/backend.yaml that the player's language sees, newest first. A client
// that names the newest time it knows ("ldt") gets nothing until a newer item comes, and keeps what it has.

#include "engine/base/json.h"
#include "engine/base/text.h"
#include "services/backend/backend.h"
#include "services/backend/request.h"

namespace services {
namespace {

constexpr int kNews = 1501;

bool SeenBy(const NewsItem& item, std::optional<int> locale) {
    return item.locales.empty() || (locale && std::ranges::find(item.locales, *locale) != item.locales.end());
}

/// [{"dt", "type", "title", "url", "img"}], "type" as a decimal text, "img" only for an item with a picture: its
/// address on this backend.
Answer News(RequestContext& request) {
    std::optional<int> locale = engine::ParseInt(FieldOf(request.fields, "locale"));
    std::string_view known = FieldOf(request.fields, "ldt");
    engine::Array items;
    for (const NewsItem& item : request.backend.options.settings.news) {
        if (!SeenBy(item, locale)) continue;
        // The times share one form, so that they compare as texts.
        if (items.empty() && !known.empty() && item.dt <= known) break;
        engine::Table entry{
            {"dt", item.dt}, {"type", std::to_string(item.type)}, {"title", item.title}, {"url", item.url}};
        if (!item.img.empty() && request.backend.options.pictures.contains(item.img)) {
            entry.Set("img", fmt::format("{}{}{}", request.backend.origin, kPicturesPath, item.img));
        }
        items.push_back(engine::Value(std::move(entry)));
    }
    return {engine::WriteJson(engine::Value(std::move(items)))};
}

}  // namespace

void AddNewsHandlers(Dispatcher& dispatcher) { dispatcher.Add(kNews, Access::Player, News); }

}  // namespace services
