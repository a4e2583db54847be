// The master's stage builder: its random choices and the layout text it writes.
#include "world/stage_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "stage_test_blocks.h"
#include "world/map_item.h"
#include "world/map_layout.h"

namespace {

// Checks ChooseStage by drawing many shapes from a random source, then feeds fixed shapes to
// DescribeStage and reads its text back with ReadMapLayout. The parsed cells are compared with the
// anchors of the pieces they name, so pieces must be registered in the world before a layout is
// asked for. The StageChoice tests need no world; the StageBuilder fixture gives each of its tests
// a fresh one.
TEST(StageChoice, ShapesFollowThePlayerCount) {
  // players -> {narrow (H, V), wide (H, V)}
  const std::map<int, std::pair<std::pair<int, int>, std::pair<int, int>>> table = {
      {0, {{2, 4}, {3, 3}}},  {4, {{2, 4}, {3, 3}}},  {5, {{2, 5}, {3, 3}}},
      {6, {{2, 5}, {3, 4}}},  {9, {{2, 5}, {3, 4}}},  {10, {{2, 6}, {3, 4}}},
      {11, {{2, 6}, {3, 4}}}, {12, {{2, 6}, {3, 5}}}, {20, {{2, 6}, {3, 5}}},
  };
  engine::Random rng(7);
  for (auto& [players, shapes] : table) {
    std::set<std::pair<int, int>> seen;
    // The sets must be equal, so a third shape fails as surely as a missing one; many draws are
    // needed for both shapes to turn up.
    for (int i = 0; i < 200; ++i) {
      StageShape s = ChooseStage(rng, players);
      seen.insert({s.width, s.floors});
    }
    EXPECT_EQ(seen, (std::set<std::pair<int, int>>{shapes.first, shapes.second})) << players << " players";
  }
}

TEST(StageChoice, TypeThreeNeedsSevenPlayers) {
  engine::Random rng(11);
  constexpr int kDraws = 6000;
  for (int players : {6, 7}) {
    std::map<int, int> counts;
    for (int i = 0; i < kDraws; ++i) ++counts[ChooseStage(rng, players).type];
    // Type 0 holds three shares and each other type one: 3600, 1200 and 1200 of 6000 draws at six
    // players, 3000 and 1000 for each other type at seven.
    int draws = players <= 6 ? 5 : 6;
    EXPECT_EQ(counts.count(3), players >= 7 ? 1u : 0u);
    EXPECT_NEAR(counts[0], kDraws * 3 / draws, 150) << players;
    EXPECT_NEAR(counts[1], kDraws / draws, 100) << players;
    EXPECT_NEAR(counts[2], kDraws / draws, 100) << players;
  }
}

class StageBuilder : public ::testing::Test {
 protected:
  engine::World world{"builder", 5};
  engine::World::Scope scope{world};
};

TEST_F(StageBuilder, UniformPiecesGiveTheExampleLayout) {
  ASSERT_TRUE(RegisterStagePieces(world, UniformTestPieces()));
  for (int run = 0; run < 50; ++run) {
    auto text = DescribeStage(world, world.Rng(), {0, 3, 2});
    ASSERT_TRUE(text);
    auto layout = ReadMapLayout(*text);
    ASSERT_TRUE(layout) << *text;
    ASSERT_EQ(layout->rows.size(), 4u);
    for (int i = 0; i < 3; ++i) {
      auto& row = layout->rows[i];
      ASSERT_EQ(row.size(), 2u);
      EXPECT_EQ(row[0].x, 0);
      // Cell 1 stands left of cell 0: its Right anchor at 5 meets the Left anchor at -5, so x is
      // -5 - 5 = -10.
      EXPECT_EQ(row[1].x, -10);
      int opened = 0;
      for (int j = 0; j < 2; ++j) {
        int piece = std::stoi(row[j].piece);
        EXPECT_GE(piece, 1);
        EXPECT_LT(piece, 51);
        EXPECT_EQ(row[j].y, 3.0f * i);
        ASSERT_TRUE(row[j].down);
        if (piece % 2 == 0) {
          EXPECT_EQ(*row[j].down, 0) << "a piece without a way down never opens";
        }
        opened += *row[j].down;
      }
      // With just one odd piece, the sure cell may be the one that has no way down, so an open
      // cell is certain only when both are odd.
      if (std::stoi(row[0].piece) % 2 && std::stoi(row[1].piece) % 2) {
        EXPECT_GE(opened, 1) << "the sure cell opens";
      }
    }
    // Floor pieces start at 1, so the first "=0:" begins the roof row. Its plate is 0.5 up: cell 0
    // is written at 9 + 0.5 = 9.5 and cell 1 at 9.5 - 0.5 = 9.
    EXPECT_EQ(text->substr(text->find("=0:")), "=0:0:9.5#0:-12.5:9");
    EXPECT_EQ(text->substr(0, 6), "0:3:2@");
  }
}

TEST_F(StageBuilder, NeighboursMeetAtTheirAnchorsOnTheShippedPieces) {
  ASSERT_TRUE(RegisterStageResources(world));
  int opened = 0, closable = 0;
  for (int run = 0; run < 40; ++run) {
    StageShape shape{run % 4, 5, 3};
    auto layout = ReadMapLayout(*DescribeStage(world, world.Rng(), shape));
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->rows.size(), 6u);
    auto anchors = [&](const LayoutCell& c) {
      return world.LoadPrefab(StagePiecePath(shape.type, c.piece))->Read().GetComponent<MapItem>();
    };
    for (int i = 0; i < 5; ++i) {
      auto& row = layout->rows[i];
      const MapItem* e = anchors(row[0]);
      const MapItem* f = anchors(row[1]);
      const MapItem* g = anchors(row[2]);
      // Cell 0 is written at the plate's height itself, the side cells at that height less their
      // own plate offset, which keeps the floor level across unlike pieces.
      float plate = 3.0f * i + e->DownFloor->LocalPosition().y;
      EXPECT_FLOAT_EQ(row[0].y + 0, plate);
      EXPECT_FLOAT_EQ(row[1].x + f->Right->LocalPosition().x, e->Left->LocalPosition().x);
      EXPECT_FLOAT_EQ(row[2].x + g->Left->LocalPosition().x, e->Right->LocalPosition().x);
      EXPECT_FLOAT_EQ(row[1].y + f->DownFloor->LocalPosition().y, plate);
      EXPECT_FLOAT_EQ(row[2].y + g->DownFloor->LocalPosition().y, plate);
      for (int j = 0; j < 3; ++j) {
        int piece = std::stoi(row[j].piece);
        EXPECT_GE(piece, 1);
        EXPECT_LT(piece, PieceCountOf(shape.type));
        if (!anchors(row[j])->Down) {
          EXPECT_EQ(row[j].down, 0);
        } else if (j != 0) {
          // Cell 0 is left out because the 5/9 below holds for cells 1 and 2. At most 40 * 5 * 2 =
          // 400 cells are counted, hence the wide tolerance.
          ++closable;
          opened += *row[j].down;
        }
      }
    }
    // A roof cell has no down value at all, unlike a closed floor cell, which has 0.
    for (auto& roof : layout->rows[5]) {
      EXPECT_EQ(roof.piece, "0");
      EXPECT_FALSE(roof.down);
    }
  }
  // Cells 1 and 2 open when sure (1/3 of the time) or by a 1/3 draw: 5/9 in all.
  EXPECT_NEAR(static_cast<double>(opened) / closable, 5.0 / 9.0, 0.08);
}

TEST_F(StageBuilder, AMissingPieceWritesNothing) {
  ASSERT_TRUE(RegisterStagePieces(world, kTestPieces));  // type 0 lacks pieces 3 to 50
  EXPECT_FALSE(DescribeStage(world, world.Rng(), {0, 3, 3}));
}

}  // namespace
