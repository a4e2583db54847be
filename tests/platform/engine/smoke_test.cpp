/*
 * Proves that the engine builds and that a new world has counted no frames.
 */
#include <gtest/gtest.h>
#include "platform/engine.h"
TEST(Smoke, Builds) { engine::World w; EXPECT_EQ(w.FrameCount(), 0u); }
