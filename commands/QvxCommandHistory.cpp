#include "commands/QvxCommandHistory.h"

#include "core/TextFile.h"
#include "runtime/AsciiText.h"
#include "runtime/Lists.h"

namespace qvx {

TCommandHistory::~TCommandHistory() = default;

void TCommandHistory::AddCommand(const std::string& ACommand) { add(ACommand, nullptr); }

void TCommandHistory::AddCommand(const std::string& ACommand, bool AResult, std::int32_t AErrorPos,
                                 const std::string& AAdditionalInfo, const std::string& AAdditionalComments) {
  if (VetoedAdding(ACommand)) return;
  FCommands.push_back(
      {ACommand, std::make_unique<TCommandResult>(AResult, AErrorPos, AAdditionalInfo, AAdditionalComments)});
  NotifyCommandAdded(Count() - 1);
}

void TCommandHistory::add(const std::string& ACommand, std::unique_ptr<TCommandResult> AResult) {
  if (VetoedAdding(ACommand)) return;
  FCommands.push_back({ACommand, std::move(AResult)});
  NotifyCommandAdded(Count() - 1);
}

namespace {
void addLines(TCommandHistory& AHistory, TQvxTextFile& AFile) {
  AFile.OpenRead();
  while (!AFile.EndOf()) {
    const std::string line = AFile.ReadLine();
    if (!Trim(line).empty()) AHistory.AddCommand(line);
  }
}
}  // namespace

void TCommandHistory::AddFromFile(const std::string& AFileName) {
  TQvxTextFile file(AFileName);
  addLines(*this, file);
}

void TCommandHistory::AddFromStream(TStream& AStream) {
  TQvxTextFile file(AStream);
  addLines(*this, file);
}

const std::string& TCommandHistory::GetCommand(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) lists_detail::RaiseListIndexError(AIndex);
  return FCommands[static_cast<std::size_t>(AIndex)].Command;
}

const TCommandResult* TCommandHistory::GetCommandResult(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) lists_detail::RaiseListIndexError(AIndex);
  return FCommands[static_cast<std::size_t>(AIndex)].Result.get();
}

void TCommandHistory::ExportTo(std::vector<std::string>& AStringList) const {
  for (const TEntry& entry : FCommands) AStringList.push_back(entry.Command);
}

void TCommandHistory::PreviewCommand(const std::string& ACommand) {
  // By index: a handler may subscribe or unsubscribe while it runs.
  for (std::size_t i = 0; i < FObservers.size(); ++i) {
    const TCommandPreviewNotify notify = FObservers[i].CommandPreviewNotify;
    if (notify) notify(this, ACommand);
  }
}

void TCommandHistory::SubscribeToNotifications(const void* ATargetObject, TCommandAddNotify AAddNotify,
                                               TCommandPreviewNotify APreviewNotify) {
  for (const TCommandNotifyObject& observer : FObservers)
    if (observer.TargetObject == ATargetObject) return;
  FObservers.push_back({ATargetObject, std::move(AAddNotify), std::move(APreviewNotify)});
}

void TCommandHistory::UnsubscribeFromNotifications(const void* ATargetObject) {
  for (auto it = FObservers.begin(); it != FObservers.end(); ++it)
    if (it->TargetObject == ATargetObject) {
      FObservers.erase(it);
      return;
    }
}

bool TCommandHistory::VetoedAdding(const std::string& ACommand) {
  if (!FOnBeforeCommandAdd) return false;
  bool allow = true;
  FOnBeforeCommandAdd(this, ACommand, allow);
  return !allow;
}

void TCommandHistory::NotifyCommandAdded(int AIndex) {
  for (std::size_t i = 0; i < FObservers.size(); ++i) {
    const TCommandAddNotify notify = FObservers[i].CommandAddNotify;
    if (notify) notify(this, AIndex);
  }
}

}  // namespace qvx
