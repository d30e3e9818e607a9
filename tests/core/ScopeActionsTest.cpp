#include "core/ScopeActions.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace qvx;

namespace scope_actions_test {

// Records its destruction in a shared log.
struct Tracked {
  Tracked(std::vector<std::string>& log, std::string name) : FLog(log), FName(std::move(name)) {}
  ~Tracked() { FLog.push_back("free " + FName); }
  std::vector<std::string>& FLog;
  std::string FName;
};

// An object released through Free(), as objects of the object model are.
class Freeable {
public:
  explicit Freeable(int& freed) : FFreed(freed) {}
  void Free() {
    ++FFreed;
    delete this;
  }

private:
  ~Freeable() = default;
  int& FFreed;
};

}  // namespace scope_actions_test

using scope_actions_test::Freeable;
using scope_actions_test::Tracked;

TEST(ScopeActions, ExitActionRunsOnceHoweverTheScopeIsLeft) {
  int runs = 0;
  {
    auto guard = OnScopeExit([&] { ++runs; });
  }
  EXPECT_EQ(runs, 1);
  try {
    auto guard = OnScopeExit([&] { ++runs; });
    throw std::runtime_error("leave");
  } catch (const std::runtime_error&) {}
  EXPECT_EQ(runs, 2);
  {
    auto guard = OnScopeExit([&] { ++runs; });
    guard.Cancel();
    EXPECT_FALSE(guard.Assigned());
  }
  EXPECT_EQ(runs, 2);
  {
    auto first = OnScopeExit([&] { ++runs; });
    IScopeAction moved = std::move(first);  // handed over: runs once, from the new owner
  }
  EXPECT_EQ(runs, 3);
}

TEST(ScopeActions, AGuardWithoutAProcedureIsRefused) {
  try {
    auto guard = OnScopeExit(nullptr);
    FAIL();
  } catch (const EArgumentException& e) {
    EXPECT_EQ(e.Message(), "Guard function is not assigned.");
  }
  EXPECT_THROW(OnScopeFailure(TScopeExitAction::TProc()), EArgumentException);
}

TEST(ScopeActions, AssigningOverAGuardReleasesTheOldOne) {
  std::vector<std::string> log;
  auto guard = OnScopeExit([&] { log.push_back("first"); });
  guard = OnScopeExit([&] { log.push_back("second"); });
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  guard = OnScopeExit([] {});
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST(ScopeActions, FailureActionRunsOnlyForANewException) {
  int runs = 0;
  {
    auto guard = OnScopeFailure([&] { ++runs; });
  }
  EXPECT_EQ(runs, 0);
  try {
    auto guard = OnScopeFailure([&] { ++runs; });
    throw std::runtime_error("leave");
  } catch (const std::runtime_error&) {}
  EXPECT_EQ(runs, 1);
  // Made inside a handler: ending the handler normally is no failure...
  try {
    throw std::runtime_error("first");
  } catch (const std::runtime_error&) {
    auto guard = OnScopeFailure([&] { ++runs; });
  }
  EXPECT_EQ(runs, 1);
  // ...but a different exception leaving the handler is.
  try {
    try {
      throw std::runtime_error("first");
    } catch (const std::runtime_error&) {
      IScopeAction guard = OnScopeFailure([&] { ++runs; });
      throw std::logic_error("second");
    }
  } catch (const std::logic_error&) {}
  EXPECT_EQ(runs, 2);
}

TEST(ScopeActions, FailureActionMadeDuringUnwindingRunsOnlyForAnotherException) {
  int runs = 0;
  struct Cleanup {
    int& runs;
    bool fail;
    ~Cleanup() {
      try {
        auto guard = OnScopeFailure([this] { ++runs; });
        if (fail) throw std::logic_error("inner");
      } catch (const std::logic_error&) {}
    }
  };
  for (bool fail : {false, true}) {
    try {
      Cleanup cleanup{runs, fail};
      throw std::runtime_error("outer");
    } catch (const std::runtime_error&) {}
  }
  EXPECT_EQ(runs, 1);
}

TEST(ScopeActions, ExecuteRunsNowAndLetsTheErrorThroughWhileTheDestructorSwallowsIt) {
  auto guard = OnScopeExit([] { throw std::runtime_error("boom"); });
  EXPECT_THROW(guard.Execute(), std::runtime_error);
  EXPECT_FALSE(guard.Assigned());
  EXPECT_NO_THROW({ auto other = OnScopeExit([] { throw std::runtime_error("boom"); }); });
}

TEST(ScopeActions, GuardMemoryFreesFromTheLastVariableToTheFirst) {
  std::vector<std::string> log;
  Tracked* a = reinterpret_cast<Tracked*>(0x1);  // stale values: the guard clears them at once
  Tracked* b = reinterpret_cast<Tracked*>(0x2);
  Tracked* never = reinterpret_cast<Tracked*>(0x3);
  {
    auto guard = GuardMemoryOnExit(a, b, never);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(never, nullptr);
    a = new Tracked(log, "a");
    b = new Tracked(log, "b");
  }
  EXPECT_EQ(log, (std::vector<std::string>{"free b", "free a"}));
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
}

TEST(ScopeActions, GuardMemoryOnExitFreesWhenAnExceptionLeaves) {
  std::vector<std::string> log;
  Tracked* a;
  try {
    auto guard = GuardMemoryOnExit(a);
    a = new Tracked(log, "a");
    throw std::runtime_error("leave");
  } catch (const std::runtime_error&) {}
  EXPECT_EQ(log, std::vector<std::string>{"free a"});
}

TEST(ScopeActions, GuardMemoryOnFailureFreesOnlyOnFailure) {
  std::vector<std::string> log;
  Tracked* kept;
  {
    auto guard = GuardMemoryOnFailure(kept);
    kept = new Tracked(log, "kept");
  }
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(log.empty());
  delete kept;

  Tracked* lost;
  try {
    auto guard = GuardMemoryOnFailure(lost);
    lost = new Tracked(log, "lost");
    throw std::runtime_error("leave");
  } catch (const std::runtime_error&) {}
  EXPECT_EQ(log, (std::vector<std::string>{"free kept", "free lost"}));
}

TEST(ScopeActions, FreeLaterFreesTheObjectBeforeTheNextAction) {
  std::vector<std::string> log;
  auto* kept = new Tracked(log, "kept");
  {
    auto guard = FreeLater(kept, OnScopeExit([&] { log.push_back("next"); }));
    guard.Cancel();  // forgets only its own procedure; the next action still runs
  }
  EXPECT_EQ(log, std::vector<std::string>{"next"});
  delete kept;
  log.clear();
  {
    auto guard = FreeLater(new Tracked(log, "object"), OnScopeExit([&] { log.push_back("next"); }));
  }
  EXPECT_EQ(log, (std::vector<std::string>{"free object", "next"}));
}

TEST(ScopeActions, ObjectsWithFreeAreReleasedThroughIt) {
  int freed = 0;
  { auto guard = FreeLater(new Freeable(freed)); }
  EXPECT_EQ(freed, 1);
  Freeable* object;
  {
    auto guard = GuardMemoryOnExit(object);
    object = new Freeable(freed);
  }
  EXPECT_EQ(freed, 2);
  { auto guard = FreeLater<Freeable>(nullptr); }
  EXPECT_EQ(freed, 2);
}
