// The nickname registry's registrations and checks with 10^5 names stored, on SQLite and,
// where its server programs are installed, on a PostgreSQL server started for the run
// (both syncing every commit to disk, as a deployment does).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "nickd/open_registry.h"
#include "support/postgres_server.h"
#include "support/temp_dir.h"

namespace {

// Times adding new names to a large registry and looking up names it already holds. Each database
// is filled the first time a benchmark asks for it and is then shared by the add and check runs,
// so the registry keeps growing while adds are measured. A registry that fails to open makes its
// benchmarks report an error instead of ending the program.
constexpr size_t kStored = 100000;
constexpr size_t kLimit = 10000000;

std::string StoredName(size_t i) { return "stored" + std::to_string(i); }

// A registry holding kStored names, made once per database for the whole run.
struct Filled {
  std::unique_ptr<nickd::Registry> registry;
  // Kept here and not in the benchmark, because the library may call Add several times with
  // different iteration counts. Starting again at new0 would offer a name already present, and the
  // run would stop with an error.
  size_t added = 0;

  explicit Filled(const std::string& url) {
    std::string error;
    registry = nickd::OpenRegistry(url, kLimit, &error);
    if (!registry) {
      std::fprintf(stderr, "nickd bench: %s\n", error.c_str());
      return;
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < kStored; ++i) names.push_back(StoredName(i));
    registry->Import("bench", names);
  }
};

Filled* Sqlite() {
  // Declared before the registry so that it is destroyed after it; the server in Postgres follows
  // the same order.
  static testing_support::TempDir dir;
  static Filled filled(dir.File("names.sqlite"));
  return &filled;
}

Filled* Postgres() {
  static std::unique_ptr<testing_support::PostgresServer> server =
      std::make_unique<testing_support::PostgresServer>(/*syncToDisk=*/true);
  static Filled filled(server->NewDatabase());
  return &filled;
}

void Add(benchmark::State& state, Filled* (*store)()) {
  Filled* filled = store();
  if (!filled->registry) return state.SkipWithError("no registry");
  for (auto _ : state) {
    if (filled->registry->Add("new" + std::to_string(filled->added++)) != nickd::Registry::AddResult::Added)
      return state.SkipWithError("an add failed");
  }
  state.counters["stored"] = static_cast<double>(filled->registry->Size().value_or(0));
}

void CheckTaken(benchmark::State& state, Filled* (*store)()) {
  Filled* filled = store();
  if (!filled->registry) return state.SkipWithError("no registry");
  size_t i = 0;
  for (auto _ : state) {
    // 7919 shares no factor with 100000, so the lookups jump about (0, 7919, 15838, ...) yet reach
    // every stored name once in 100000 checks. The 13th step wraps: 102947 becomes 2947.
    if (filled->registry->Contains(StoredName(i++ * 7919 % kStored)) != true)
      return state.SkipWithError("a stored name was not found");
  }
}

bool RegisterAll() {
  benchmark::RegisterBenchmark("NickdAdd/Sqlite/100k", Add, Sqlite)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("NickdCheck/Sqlite/100k", CheckTaken, Sqlite)->Unit(benchmark::kMicrosecond);
  if (testing_support::PostgresServer::Programs().empty()) {
    std::fprintf(stderr, "nickd bench: PostgreSQL's server programs are not installed: its runs are left out\n");
    return true;
  }
  benchmark::RegisterBenchmark("NickdAdd/Postgres/100k", Add, Postgres)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("NickdCheck/Postgres/100k", CheckTaken, Postgres)->Unit(benchmark::kMicrosecond);
  return true;
}

// Initialising this constant is what calls RegisterAll, before main runs the benchmarks.
const bool registered = RegisterAll();

}  // namespace
