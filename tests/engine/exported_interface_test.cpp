// The program links libvortrel.so at load time; so does this test.
#include <gtest/gtest.h>

#include "engine/api/vortrel.h"

TEST(ExportedInterface, VersionIs200) { EXPECT_EQ(vortrel_GetVersion(), 200); }
