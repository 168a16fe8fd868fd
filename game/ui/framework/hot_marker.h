#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/signal.h"

namespace velk {

/// A badge: a marker that lights when something new lies behind a control. Paths are "/"-separated steps that follow
/// the menus down to the thing, and a badge lights when any path marked hot contains its own, so a badge on a button
/// lights for everything marked below it. The registry is shared by all badges and lasts the whole run.
class HotMarker : public engine::Component {
public:
    static void Describe(engine::Type<HotMarker>& type);

    engine::Ref<engine::Object> marker;
    std::string patch;
    std::string prefix;

    /// A false mark adds no entry to the registry; every listener hears of each call.
    static void ToggleMark(const std::string& node, bool value);
    /// Whether a hot path contains `patch`; false for an empty one.
    static bool IsMarked(std::string_view patch);
    static engine::Signal<std::string, bool>& onBecomeHot();
    static const std::map<std::string, bool, std::less<>>& registry();

    std::string fullPatch() const { return prefix.empty() ? patch : prefix + "/" + patch; }

    // For controls.
    static void me() { ToggleMark("epicshop_menu", true); }
    static void mws() { ToggleMark("inventory_menu/slot0/Arsenal_menu/wskins_menu", true); }
    static void nmws() { ToggleMark("inventory_menu/slot0/Arsenal_menu/wskins_menu", false); }
    static void mnw() { ToggleMark("dialog_news", true); }

    void Start() override;
    void Enable() override;
    void Disable() override;
    void Destroy() override;

private:
    // The same for content, whose handlers call components.
    void meMessage() { me(); }
    void mwsMessage() { mws(); }
    void nmwsMessage() { nmws(); }
    void mnwMessage() { mnw(); }
    void Show();
};

}  // namespace velk
