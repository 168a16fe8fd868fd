// velk-bake: makes the content that nobody writes by hand. The build runs it.
#include "engine/assets/content.h"
#include "tools/bake/bake_step.h"

int main() {
    engine::IncludeTestContent();
    return velk::bake::BakeAll() ? 0 : 1;
}
