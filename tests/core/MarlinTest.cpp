/*
 * Checks the process-wide hook that turns a failed library load into an exception. Each test
 * relies on the hook being installed on entry, so the one that replaces it must put it back.
 */
#include "core/Marlin.h"

#include <gtest/gtest.h>

using namespace qvx;

namespace marlin_test {

int chainedCalls = 0;
TLoadFailureHook previousHook = nullptr;

// A later unit's hook: handles nothing itself and passes every notification on.
void* chainingHook(int notification, const TLoadFailureInfo& info) {
  ++chainedCalls;
  return previousHook ? previousHook(notification, info) : nullptr;
}

}  // namespace marlin_test

TEST(Marlin, TheHookIsInstalledWithTheUnit) {
  EXPECT_EQ(GetLoadFailureHook(), &MarlinLoadFailureHook);
  try {
    TDynamicLibrary library("libqvx-missing-renderer.so");
    FAIL();
  } catch (const ELoadLibrary& e) {
    EXPECT_EQ(e.Message(), "Could not load libqvx-missing-renderer.so");
  }
  TLoadFailureInfo info;
  info.LibraryName = "x.so";
  // With notification 1 the hook returns null instead of raising, which leaves the failure to
  // others.
  EXPECT_EQ(MarlinLoadFailureHook(1, info), nullptr);  // other notifications pass
  info.ProcName = "f";
  EXPECT_THROW(MarlinLoadFailureHook(dliFailGetProc, info), EGetProcAddress);
  UnitInitializationHook("MPMRenderer");
}

TEST(Marlin, ALaterHookChainsToIt) {
  marlin_test::previousHook = SetLoadFailureHook(&marlin_test::chainingHook);
  marlin_test::chainedCalls = 0;
  EXPECT_THROW(TDynamicLibrary("libqvx-missing-kernel.so"), ELoadLibrary);
  // One failed load reaches the later hook once; the exception comes from the hook it passes the
  // call to.
  EXPECT_EQ(marlin_test::chainedCalls, 1);
  // Finalising this unit leaves a later hook alone.
  FinalizeMarlin();
  EXPECT_EQ(GetLoadFailureHook(), &marlin_test::chainingHook);
  // Undoes both changes, the replaced hook and the finalised unit, for the tests that follow.
  SetLoadFailureHook(marlin_test::previousHook);
  InitializeMarlin();
  EXPECT_EQ(GetLoadFailureHook(), &MarlinLoadFailureHook);
}
