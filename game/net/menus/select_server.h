#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Grid;
class Label;
class Toggle;
}  // namespace engine

/// The region choice, the dialog "dialog_choose_server" of the play menu: one row for each region that the backend
/// listed, with its ping, the current region's switched on. The dialog's button goes over to the chosen region and
/// keeps it as the player's choice for the next runs.
namespace velk {

class SelectServerToggle : public engine::Component {
public:
    static void Describe(engine::Type<SelectServerToggle>& type);

    /// Builds the rows anew each time the dialog opens, since the list and the region may have changed.
    void Enable() override;
    /// Keeps the pings up to date while they are measured.
    void Update() override;
    /// A row was switched: on, it becomes the choice; off, nothing.
    void OnRegionToogleChange(std::size_t index, bool on);
    /// Makes the region the choice.
    void OnToggle(int server) { selected = server; }
    int selectedRegion() const { return selected; }
    /// "12 ms", "no answer", or "..." while not measured.
    static std::string PingText(int ping);
    /// The region's name in the player's language.
    static std::string RegionTitle(int code);

    engine::Ref<engine::Grid> _grid;
    std::string toggleTemplate = "net/region_row";

private:
    std::vector<int> _servers;
    std::vector<engine::Ref<engine::Toggle>> _regions;
    std::vector<engine::Ref<engine::Label>> pings;
    int selected = 0;
    bool building = false;
};

class SelectServerDialog : public engine::Component {
public:
    static void Describe(engine::Type<SelectServerDialog>& type);

    /// Goes over to the chosen region when it is not the current one, stores it as the player's choice, and closes.
    void onSelectBtn();

    engine::Ref<SelectServerToggle> list;
};

}  // namespace velk
