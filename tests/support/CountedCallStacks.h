// Counts the call stacks exceptions take on the calling thread while the guard lives: recording is
// switched on for the thread and a counting capture installed; both are put back afterwards.
//
//   test::CountedCallStacks stacks;
//   RunSomething();
//   EXPECT_EQ(stacks.Taken(), 0);
#pragma once

#include <atomic>
#include <string>

#include "runtime/Exceptions.h"

namespace qvx::test {

class CountedCallStacks {
public:
  CountedCallStacks() {
    Count() = 0;
    TExceptionCallStacks::SetCapture(&Counted);
  }
  ~CountedCallStacks() { TExceptionCallStacks::SetCapture(nullptr); }
  CountedCallStacks(const CountedCallStacks&) = delete;
  CountedCallStacks& operator=(const CountedCallStacks&) = delete;

  int Taken() const { return Count(); }
  // What the capture hands out as a stack.
  static constexpr const char* kStack = "frame";

private:
  static std::atomic<int>& Count() {
    static std::atomic<int> count{0};
    return count;
  }
  static std::string Counted() {
    ++Count();
    return kStack;
  }

  TExceptionCallStacks::TRecordingScope FRecording{true};
};

}  // namespace qvx::test
