#pragma once

#include "apps/launcher/command_line.h"

/// The start-up that velk and velk-drive share: the data folder and the first scene.
namespace velk {

/// Makes the data folder and asks for the first scene of config/start.yaml, which loads in the next frame. False,
/// with the reason logged, when either fails.
bool StartGame(const LaunchOptions& options);

/// velk's main: parses the command line, opens the window and runs frames on real time until it is closed.
int RunGame(int argumentCount, char** arguments);

}  // namespace velk
