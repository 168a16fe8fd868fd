#include "game/backend/service_start.h"

namespace velk {
namespace {

// Written before the first scene and only read after it, all on the main thread.
ServiceStart& Current() {
    static ServiceStart start;
    return start;
}

}  // namespace

const ServiceStart& GetServiceStart() { return Current(); }

void SetServiceStart(ServiceStart start) { Current() = std::move(start); }

}  // namespace velk
