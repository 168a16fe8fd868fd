#include <gtest/gtest.h>

#include "engine/assets/content.h"

int main(int argumentCount, char** arguments) {
    testing::InitGoogleTest(&argumentCount, arguments);
    engine::IncludeTestContent();
    return RUN_ALL_TESTS();
}
