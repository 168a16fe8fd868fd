// velk-drive: runs the game under a Lua script.
#include "tools/drive/drive.h"

int main(int argumentCount, char** arguments) { return velk::drive::Main(argumentCount, arguments); }
