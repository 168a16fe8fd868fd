#pragma once

#include <string>

/// Where this run's services are. The launcher sets it once, before the first scene: to the backend and realtime
/// server that it started inside the process, or to the velk-server of `--server`. The game's start-up reads it to
/// configure the backend client (`ServerScript::phpServer`, `SetSigningKey`) and the realtime connection.
namespace velk {

struct ServiceStart {
    std::string backendAddress;  // "http://host:port/", to which the backend client appends its script
    std::string realtimeHost;
    int realtimePort = 0;    // UDP
    std::string signingKey;  // 32 hexadecimal digits shared with the backend; a secret, never logged
};

/// Empty fields until the launcher has set it.
const ServiceStart& GetServiceStart();
void SetServiceStart(ServiceStart start);

}  // namespace velk
