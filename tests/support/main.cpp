#include <gtest/gtest.h>

#include "engine/assets/content.h"
#include "engine/base/files.h"
#include "engine/host/data_folder.h"

int main(int argumentCount, char** arguments) {
    testing::InitGoogleTest(&argumentCount, arguments);
    engine::IncludeTestContent();
    // No test may touch the data of the person who runs them.
    engine::TemporaryFolder dataFolder;
    engine::SetDataFolder(dataFolder.path());
    return RUN_ALL_TESTS();
}
