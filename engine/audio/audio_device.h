#pragma once

/// The sound device as the audio folder's own files see it.
namespace engine::detail {

void ReleaseDeviceBuffer(unsigned buffer);

}  // namespace engine::detail
