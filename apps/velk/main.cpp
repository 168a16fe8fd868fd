// velk: the game.
#include "apps/launcher/launcher.h"

int main(int argumentCount, char** arguments) { return velk::RunGame(argumentCount, arguments); }
