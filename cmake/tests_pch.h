// Appended to the common precompiled header for the unit tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
