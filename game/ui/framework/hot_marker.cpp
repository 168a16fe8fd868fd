/*
 * Keeps one table of hot paths for the whole run and lights the badges whose full path occurs in
 * one of them. ToggleMark changes the table before it signals, so each listening badge can simply
 * ask IsMarked again without looking at which path changed.
 */
#include "game/ui/framework/hot_marker.h"

namespace velk {
namespace {

std::map<std::string, bool, std::less<>>& Registry() {
    static std::map<std::string, bool, std::less<>> marked;
    return marked;
}

}  // namespace

void HotMarker::Describe(engine::Type<HotMarker>& type) {
    type.Field("marker", &HotMarker::marker)
        .Field("patch", &HotMarker::patch)
        .Field("prefix", &HotMarker::prefix)
        .Message("me", &HotMarker::meMessage)
        .Message("mws", &HotMarker::mwsMessage)
        .Message("nmws", &HotMarker::nmwsMessage)
        .Message("mnw", &HotMarker::mnwMessage);
}

engine::Signal<std::string, bool>& HotMarker::onBecomeHot() {
    static engine::Signal<std::string, bool> listeners;
    return listeners;
}

const std::map<std::string, bool, std::less<>>& HotMarker::registry() { return Registry(); }

void HotMarker::ToggleMark(const std::string& node, bool value) {
    auto& marked = Registry();
    if (auto found = marked.find(node); found != marked.end()) {
        found->second = value;
    } else if (value) {
        marked.emplace(node, true);
    }
    onBecomeHot()(node, value);
}

bool HotMarker::IsMarked(std::string_view patch) {
    if (patch.empty()) return false;
    for (const auto& [node, hot] : Registry()) {
        // A plain substring test, not one of whole steps: with "dialog_news" hot, both
        // "dialog_news" and "news" light.
        if (hot && node.find(patch) != std::string::npos) return true;
    }
    return false;
}

void HotMarker::Show() {
    if (marker) marker->SetActive(IsMarked(fullPatch()));
}

void HotMarker::Start() { Show(); }

void HotMarker::Enable() {
    // Marks may have changed while the badge was disabled and not listening, so it asks once
    // before it listens again.
    Show();
    onBecomeHot().Add(this, [this](const std::string&, bool) { Show(); });
}

void HotMarker::Disable() { onBecomeHot().Remove(this); }

void HotMarker::Destroy() { onBecomeHot().Remove(this); }

}  // namespace velk
