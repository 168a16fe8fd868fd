// velk-server: the services of the game, for several players.
#include "services/server/server_program.h"

int main(int argumentCount, char** arguments) { return services::RunServer(argumentCount, arguments); }
