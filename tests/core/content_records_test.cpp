// The shared content-line reader, and the refusals of the two content files that use it.
#include "core/content_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "looks/look_resources.h"
#include "world/stage_resources.h"

namespace {

// A world whose error lines are kept for the test to read. The log sink holds a pointer to this
// object, so it must stay where it was built and not be copied or moved.
struct LoggingWorld {
  LoggingWorld() {
    world.SetLogSink([this](engine::LogLevel level, const std::string& line) {
      // Lower log levels are dropped, so an ordinary message after the refusal can't take the
      // place of the error.
      if (level == engine::LogLevel::Error) errors.push_back(line);
    });
  }
  // Without any error this gives an empty string, so a search for the expected text fails
  // normally; calling back() on an empty vector would be undefined.
  std::string LastError() const { return errors.empty() ? std::string() : errors.back(); }

  // Members are built in the order they are declared, so the world has to come before the scope
  // that refers to it.
  engine::World world{"content"};
  engine::World::Scope scope{world};
  std::vector<std::string> errors;
};

TEST(ContentLines, SkipsCommentsAndBlanksAndCountsLines) {
  LoggingWorld w;
  std::vector<std::string> words;
  bool ok = content::ReadRecords(
      "# comment\n\n  one 1 2 3\ntwo x\n", "test file",
      [&](const std::string& word, std::istringstream& in) -> std::string {
        // The word is noted before the fields are checked, so the refused "two" is in the list as
        // well.
        words.push_back(word);
        engine::Vec3 v;
        // An empty string accepts the record and kUnreadable refuses it. The AtEnd check makes
        // extra words after the three numbers an error.
        return word == "one" && content::ReadVec3(in, v) && content::AtEnd(in) ? "" : content::kUnreadable;
      });
  EXPECT_FALSE(ok);
  EXPECT_EQ(words, (std::vector<std::string>{"one", "two"}));
  // The callback knows neither the file's name nor the line number; the reader adds both to the
  // error.
  EXPECT_NE(w.LastError().find("test file, line 4: unreadable line \"two x\""), std::string::npos) << w.LastError();
}

TEST(ContentLines, FieldReaders) {
  std::istringstream in("rgb 1 pos 1 2 3 fix 2 extra");
  EXPECT_TRUE(content::Expect(in, "rgb"));
  // This takes the 1 after "rgb", so that the next read starts at the label "pos".
  int one = 0;
  in >> one;
  engine::Vec3 v;
  EXPECT_TRUE(content::ReadVec3(in, "pos", v));
  EXPECT_EQ(v.z, 3);
  bool flag = false;
  EXPECT_FALSE(content::ReadFlag(in, "fix", flag));  // only 0 or 1
  EXPECT_FALSE(content::AtEnd(in));
}

struct Refusal {
  // GoogleTest uses this as the end of the test's name, so it must be unique within its table and
  // hold only letters, digits and underscores.
  const char* name;
  const char* text;
  const char* logged;  // part of the error line
};

class StagePieceRefusals : public ::testing::TestWithParam<Refusal> {};

// Each row runs as a test of its own with a new world, so neither errors nor registered pieces
// carry over from one row to the next.
TEST_P(StagePieceRefusals, RefusesWithTheLine) {
  LoggingWorld w;
  EXPECT_FALSE(RegisterStagePieces(w.world, GetParam().text));
  EXPECT_NE(w.LastError().find(GetParam().logged), std::string::npos) << w.LastError();
}

INSTANTIATE_TEST_SUITE_P(
    Table, StagePieceRefusals,
    ::testing::Values(
        Refusal{"nested", "piece 0 0\npiece 0 1\n", "line 2: a block starts inside another"},
        Refusal{"end_outside", "end\n", "line 1: end outside a block"},
        Refusal{"bad_header", "piece x\n", "line 1: bad block header"},
        Refusal{"lacks_part", "piece 0 0\npart Left 0 0 0\nend\n", "line 3: Map/0/Map 0 lacks its Right"},
        Refusal{"box_on_no_part", "ladder 0\nbox Top Land Untagged 0 0 0 1 1 1\nend\n", "has a box on no part"},
        Refusal{"no_end", "ladder 0\n", "line 0: the last block has no end"},
        Refusal{"record_outside", "part Left 0 0 0\n", "line 1: unreadable line \"part Left 0 0 0\""},
        Refusal{"bad_flag", "ladder 0\npart Top 0 0 0\nbox Top Land Untagged 0 0 0 1 1 1 solid\nend\n", "line 3"}),
    [](const auto& row) { return std::string(row.param.name); });

class LookRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(LookRefusals, RefusesWithTheLine) {
  LoggingWorld w;
  EXPECT_FALSE(RegisterLookContent(w.world, GetParam().text));
  EXPECT_NE(w.LastError().find(GetParam().logged), std::string::npos) << w.LastError();
}

INSTANTIATE_TEST_SUITE_P(
    Table, LookRefusals,
    ::testing::Values(Refusal{"unknown_record", "# looks\nhat 1\n", "character looks, line 2: unreadable line"},
                      Refusal{"bad_side", "skin alien 0 rgb 0 0 0\n", "line 1"},
                      Refusal{"deco_type", "deco 1 type 5 pos 0 0 0 rote 0 0 0 scale 1 1 1 fix 0 rgb 1 1 1 shape box\n",
                              "line 1"},
                      Refusal{"trailing_word", "badge 0 rgb 1 1 1 shape star more\n", "line 1"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
