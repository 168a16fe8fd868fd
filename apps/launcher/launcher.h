#pragma once

#include "apps/launcher/command_line.h"

/// The start-up that velk and velk-drive share: the data folder, the services and the first scene.
namespace velk {

/// Makes the data folder, starts the services inside this process unless the options name a server, sets the
/// ServiceStart record to them, and asks for the first scene of config/start.yaml, which loads in the next frame.
/// False, with the reason logged, when any of it fails.
bool StartGame(const LaunchOptions& options);
/// Stops the services that StartGame started, at the end of the run and before its data folder goes; harmless when
/// there are none.
void StopServices();

/// velk's exit status when no window could open (no display, or none that draws), so that ./play can tell it from
/// other failures and play off-screen instead.
constexpr int kExitNoWindow = 69;

/// velk's main: parses the command line, opens the window and runs frames on real time until it is closed.
int RunGame(int argumentCount, char** arguments);

}  // namespace velk
