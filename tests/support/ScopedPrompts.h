// Puts a quiet headless prompt service in place of the process's one for the life
// of the guard: every prompt is recorded and answered with a queued answer or its
// default button; afterwards the previous service is back.
//
//   ScopedPrompts prompts;
//   prompts.Service().QueueAnswer(IDNO);
//   AskYesNo("Delete?", "Confirm");          // false
//   prompts.Service().Requests().size();     // 1
#pragma once

#include <memory>
#include <utility>

#include "platform/os/Prompts.h"

namespace qvx::test {

class ScopedPrompts {
public:
  ScopedPrompts() : FService(std::make_shared<THeadlessPromptService>(false)), FPrevious(SetPromptService(FService)) {}
  ~ScopedPrompts() { SetPromptService(std::move(FPrevious)); }
  ScopedPrompts(const ScopedPrompts&) = delete;
  ScopedPrompts& operator=(const ScopedPrompts&) = delete;

  THeadlessPromptService& Service() const { return *FService; }

private:
  std::shared_ptr<THeadlessPromptService> FService;
  std::shared_ptr<IPromptService> FPrevious;
};

}  // namespace qvx::test
