#pragma once

#include <functional>
#include <string_view>

/// The rewarded-video facade that screens ask whether a video can be shown. The publisher's SDK on this machine
/// plays no videos, so it never answers that one is ready.
namespace velk {

class XADS {
public:
    /// Tells `onReady` whether a video is loaded for the placement; an empty placement sends no funnel events.
    static void CheckReadyAD(const std::function<void(bool)>& onReady, std::string_view placement);
};

}  // namespace velk
