// The Inference data block: its size, defaults and the flag fields.
#include "apps/inference/infer_data.h"

#include <gtest/gtest.h>

TEST(InferData, PlaceholderBuilds) { EXPECT_EQ(k_inferBlockBytes, 376u); }
