#pragma once

#include <optional>
#include <string>

#include "engine/base/value.h"
#include "engine/scene/component.h"

namespace engine {
class Label;
class UiTexture;
}  // namespace engine

/// The news tab "NEWS_QD" (`NewsDialog`, rows `NewsItem`): the backend's items for the player's language (request
/// 1501), asked for once when the home tab starts. The badge "dialog_news" lights while the newest item is newer than
/// the newest one the player has seen ("news_dialog:dt"). And the friends-online counter of the home tab.
namespace velk {

class NewsDialog : public engine::Component {
public:
    static void Describe(engine::Type<NewsDialog>& type);
    static constexpr std::string_view PREFS_KEY = "news_dialog:dt";

    /// Asks for the news; the answer may light the badge.
    static void Preload();
    /// The answer: a non-empty list replaces the last one.
    static void onNewsCb(const engine::Value& answer);
    /// Whether the newest time (both written "yyyy-MM-dd HH:mm:ss") is later than the one seen; nothing seen is the
    /// lowest time.
    static bool IsNewer(std::string_view newest, std::string_view seen);
    /// Backslash and n, as the backend writes a line break, become one.
    static std::string TitleText(std::string_view title);

    void Enable() override;

    engine::Ref<engine::Object> itemTemplate, bigItemTemplate;  // carry a NewsItem
    engine::Ref<engine::Object> grid;

private:
    void Invalidate();

    std::optional<std::string> rederdt;
};

class NewsItem : public engine::Component {
public:
    static void Describe(engine::Type<NewsItem>& type);

    /// Opens the link in the browser: http and https only, never through a shell.
    void onClick();
    /// Loads the picture, where the item has one.
    void Start() override;

    engine::Ref<engine::Label> textLabel;
    engine::Ref<engine::UiTexture> tx;
    engine::Ref<engine::Object> fullSize;  // the picture's frame, shown only for an item with a picture
    std::string uRL;
    std::string imgURL;
};

/// How many confirmed friends are online, from the friends list, every 15 s and when it shows.
class OnlineCounter : public engine::Component {
public:
    static void Describe(engine::Type<OnlineCounter>& type);
    static constexpr std::size_t kCountedFriends = 300;

    void Enable() override;
    void Update() override;

    engine::Ref<engine::Label> _counterLabel;
    std::string key;  // the text without friends online
    float _requestDelay = 15;

private:
    void Refresh();
    float _lastRequestTime = 0;
};

}  // namespace velk
