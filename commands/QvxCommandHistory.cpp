#include "commands/QvxCommandHistory.h"

#include <algorithm>

#include "core/TextFile.h"
#include "runtime/AsciiText.h"
#include "runtime/Lists.h"

namespace qvx {

TCommandHistory::~TCommandHistory() = default;

void TCommandHistory::AddCommand(const std::string& ACommand) { add(ACommand, nullptr); }

void TCommandHistory::AddCommand(const std::string& ACommand, bool AResult, std::int32_t AErrorPos,
                                 const std::string& AAdditionalInfo, const std::string& AAdditionalComments) {
  add(ACommand, std::make_unique<TCommandResult>(AResult, AErrorPos, AAdditionalInfo, AAdditionalComments));
}

std::size_t TCommandHistory::BytesOf(const TEntry& AEntry) {
  // The texts and what an entry costs besides them.
  std::size_t bytes = AEntry.Command.size() + sizeof(TEntry);
  if (AEntry.Result)
    bytes +=
        AEntry.Result->AdditionalInfo().size() + AEntry.Result->AdditionalComments().size() + sizeof(TCommandResult);
  return bytes;
}

void TCommandHistory::add(const std::string& ACommand, std::unique_ptr<TCommandResult> AResult) {
  if (VetoedAdding(ACommand)) return;
  FCommands.push_back({ACommand, std::move(AResult)});
  FBytes += BytesOf(FCommands.back());
  // The oldest go first; the newest stays whatever its size.
  while (FCommands.size() > 1 &&
         (static_cast<int>(FCommands.size()) > std::max(1, FMaxEntries) || FBytes > FMaxBytes)) {
    FBytes -= BytesOf(FCommands.front());
    FCommands.pop_front();
    ++FFirstIndex;
  }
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

const TCommandHistory::TEntry& TCommandHistory::EntryAt(int AIndex) const {
  if (AIndex < FFirstIndex || AIndex >= Count()) lists_detail::RaiseListIndexError(AIndex);
  return FCommands[static_cast<std::size_t>(AIndex - FFirstIndex)];
}

const std::string& TCommandHistory::GetCommand(int AIndex) const { return EntryAt(AIndex).Command; }

const TCommandResult* TCommandHistory::GetCommandResult(int AIndex) const { return EntryAt(AIndex).Result.get(); }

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
