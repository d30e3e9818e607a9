#include "platform/os/DynamicLibrary.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

using namespace qvx;

namespace dynamic_library_test {

int hookCalls = 0;
int lastNotification = 0;

// A hook that supplies a replacement function and leaves library failures to the default.
double replacementCos(double) { return 42; }
void* replacingHook(int notification, const TLoadFailureInfo& info) {
  ++hookCalls;
  lastNotification = notification;
  return notification == dliFailGetProc ? reinterpret_cast<void*>(&replacementCos) : nullptr;
}

struct ScopedHook {
  explicit ScopedHook(TLoadFailureHook hook) : FPrevious(SetLoadFailureHook(hook)) {}
  ~ScopedHook() { SetLoadFailureHook(FPrevious); }
  TLoadFailureHook FPrevious;
};

}  // namespace dynamic_library_test

using namespace dynamic_library_test;

TEST(DynamicLibrary, LoadsALibraryAndItsFunctions) {
  TDynamicLibrary library("libm.so.6");
  ASSERT_TRUE(library.Loaded());
  const auto cosine = library.GetProc<double (*)(double)>("cos");
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(library.TryGetProcAddress("qvx_no_such_function"), nullptr);
  TDynamicLibrary moved = std::move(library);
  EXPECT_FALSE(library.Loaded());
  EXPECT_TRUE(moved.Loaded());
}

TEST(DynamicLibrary, FailuresRaiseTheLoadErrors) {
  ScopedHook none(nullptr);
  try {
    TDynamicLibrary library("libqvx-no-such-library.so");
    FAIL();
  } catch (const ELoadLibrary& e) {
    EXPECT_EQ(e.Message(), "Could not load libqvx-no-such-library.so");
  }
  TDynamicLibrary library("libm.so.6");
  try {
    library.GetProcAddress("qvx_no_such_function");
    FAIL();
  } catch (const EGetProcAddress& e) {
    EXPECT_EQ(e.Message(), "Could not load qvx_no_such_function from libm.so.6");
  }
  TLoadFailureInfo byNumber;
  byNumber.LibraryName = "kernel.so";
  byNumber.ImportByName = false;
  byNumber.Ordinal = 12;
  EXPECT_THROW(RaiseLoadFailure(dliFailGetProc, byNumber), EDelayedLoadingException);
  try {
    RaiseLoadFailure(dliFailGetProc, byNumber);
  } catch (const EGetProcAddress& e) {
    EXPECT_EQ(e.Message(), "Could not load index 12 from kernel.so");
  }
}

TEST(DynamicLibrary, TheHookSeesFailuresFirst) {
  ScopedHook hook(&replacingHook);
  hookCalls = 0;
  TDynamicLibrary library("libm.so.6");
  const auto f = library.GetProc<double (*)(double)>("qvx_no_such_function");
  EXPECT_EQ(f(0), 42);
  EXPECT_EQ(lastNotification, dliFailGetProc);
  // The hook returns nothing for a library: the default error follows.
  EXPECT_THROW(TDynamicLibrary("libqvx-no-such-library.so"), ELoadLibrary);
  EXPECT_EQ(lastNotification, dliFailLoadLib);
  EXPECT_EQ(hookCalls, 2);
  EXPECT_EQ(GetLoadFailureHook(), &replacingHook);
}

TEST(DynamicLibrary, TryLoadNeitherRaisesNorCallsTheHook) {
  ScopedHook hook(&replacingHook);
  hookCalls = 0;
  std::string reason;
  const auto missing = TDynamicLibrary::TryLoad("libqvx-no-such-library.so", false, &reason);
  EXPECT_FALSE(missing.Loaded());
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(hookCalls, 0);
  // Only a library the process has already: libm is loaded by the test program.
  EXPECT_TRUE(TDynamicLibrary::TryLoad("libm.so.6", true).Loaded());
  EXPECT_FALSE(TDynamicLibrary::TryLoad("libqvx-no-such-library.so", true).Loaded());
}
