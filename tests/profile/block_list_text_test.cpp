// The saved block list: names with ':' or '\' come back whole, and texts saved before read
// as they always did.
#include "profile/block_list_text.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

TEST(BlockListText, NamesComeBackWholeWhateverTheyHold) {
  for (const Names& names : {Names{"GM"}, Names{"GM", "a:b", "c\\d", "e\\:f", ":", "\\"}, Names{""},
                             Names{"GM", "", "x"}, Names{"a\\", "b"}}) {
    std::string text = block_list_text::Join(names);
    EXPECT_EQ(block_list_text::Split(text), names) << text;
  }
  EXPECT_EQ(block_list_text::Join({"GM", "a:b"}), "GM:a\\:b");
}

TEST(BlockListText, TextsOfEarlierVersionsReadAsBefore) {
  const std::pair<std::string, Names> cases[] = {
      {"GM", {"GM"}}, {"", {""}}, {"GM:a::b:", {"GM", "a", "", "b", ""}}, {"a\\b:c", {"a\\b", "c"}}};
  for (const auto& [text, names] : cases) EXPECT_EQ(block_list_text::Split(text), names) << text;
}

}  // namespace
