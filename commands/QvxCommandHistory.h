// An ordered list of command lines, each optionally with the outcome of its
// interpretation, with subscribers told when a line is added or previewed and
// an optional veto on adding. A project keeps two: the successful commands
// (text only) and all commands (text with outcome); the command line steps
// through them and shows outcomes.
//
//   TCommandHistory history;
//   history.SubscribeToNotifications(this, [](TCommandHistory* h, int i) { ... }, nullptr);
//   history.AddCommand("set Soil.Depth 2", true, -1, "", "");
//
// Entries are appended or cleared all at once, and the history is bounded as a
// user's would be: beyond kMaxHistoryEntries entries or kMaxHistoryBytes of
// text the oldest are dropped (the newest always stays). Indexes count every
// entry ever added, so an index stays the same entry's while it is held:
// FirstIndex() .. Count() - 1 are held. A subscriber unsubscribes before it
// dies. Main thread only; handlers run inside the adding call.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace qvx {

class TStream;

// The outcome of one interpreted line; for a failed line the additional
// information holds the error message.
class TCommandResult : public TObject {
public:
  TCommandResult(bool AResult, std::int32_t AErrorPos, std::string AAdditionalInfo, std::string AAdditionalComments)
      : FResult(AResult),
        FErrorPos(AErrorPos),
        FAdditionalInfo(std::move(AAdditionalInfo)),
        FAdditionalComments(std::move(AAdditionalComments)) {}
  std::string ClassName() const override { return "TCommandResult"; }

  bool Result() const { return FResult; }
  std::int32_t ErrorPos() const { return FErrorPos; }
  const std::string& AdditionalInfo() const { return FAdditionalInfo; }
  const std::string& AdditionalComments() const { return FAdditionalComments; }

private:
  bool FResult;
  std::int32_t FErrorPos;
  std::string FAdditionalInfo;
  std::string FAdditionalComments;
};

class TCommandHistory;

inline constexpr int kMaxHistoryEntries = 10000;
inline constexpr std::size_t kMaxHistoryBytes = 8u * 1024u * 1024u;

// (the history, index of the added entry)
using TCommandAddNotify = std::function<void(TCommandHistory* AHistory, int AIndex)>;
// (the history, command text)
using TCommandPreviewNotify = std::function<void(TCommandHistory* AHistory, const std::string& ACommand)>;
// (the history, command text, allow): clearing AAllow vetoes the line.
using TCommandAddAllowEvent = std::function<void(TCommandHistory* AHistory, const std::string& ACommand, bool& AAllow)>;

class TCommandHistory : public TObject {
public:
  TCommandHistory() = default;
  TCommandHistory(const TCommandHistory&) = delete;
  TCommandHistory& operator=(const TCommandHistory&) = delete;
  ~TCommandHistory() override;
  std::string ClassName() const override { return "TCommandHistory"; }

  // A line without outcome / with a new outcome; nothing when vetoed, otherwise
  // every add handler hears of it in subscription order.
  void AddCommand(const std::string& ACommand);
  void AddCommand(const std::string& ACommand, bool AResult, std::int32_t AErrorPos, const std::string& AAdditionalInfo,
                  const std::string& AAdditionalComments);
  // Adds every line of the text file whose trimmed text is not empty, as it
  // stands. Errors of the reader pass on; lines added before them stay.
  void AddFromFile(const std::string& AFileName);
  // The same over a stream the caller owns (the file is read the same way).
  void AddFromStream(TStream& AStream);
  // Removes every entry and starts counting again; no notification.
  void Clear() {
    FCommands.clear();
    FFirstIndex = 0;
    FBytes = 0;
  }
  // The bounds (tests); entries beyond them are dropped with the next addition.
  void SetLimits(int AMaxEntries, std::size_t AMaxBytes) {
    FMaxEntries = AMaxEntries;
    FMaxBytes = AMaxBytes;
  }

  // EListError outside FirstIndex .. Count - 1 (and Last on an empty history).
  const std::string& GetCommand(int AIndex) const;
  const std::string& Items(int AIndex) const { return GetCommand(AIndex); }
  // Null for a line added without outcome.
  const TCommandResult* GetCommandResult(int AIndex) const;
  const TCommandResult* Results(int AIndex) const { return GetCommandResult(AIndex); }
  // The index after the newest entry: every entry ever added (since Clear).
  int Count() const { return FFirstIndex + static_cast<int>(FCommands.size()); }
  // The index of the oldest entry held (the entries before it were dropped).
  int FirstIndex() const { return FFirstIndex; }
  // The entries held and the bytes of their texts.
  int HeldCount() const { return static_cast<int>(FCommands.size()); }
  std::size_t HeldBytes() const { return FBytes; }
  const std::string& Last() const { return GetCommand(Count() - 1); }
  // Appends every command text held, oldest first.
  void ExportTo(std::vector<std::string>& AStringList) const;

  // Tells the preview handlers about a text being looked at; stores nothing.
  void PreviewCommand(const std::string& ACommand);

  // Nothing when ATargetObject is subscribed already (its first handlers stay).
  void SubscribeToNotifications(const void* ATargetObject, TCommandAddNotify AAddNotify,
                                TCommandPreviewNotify APreviewNotify);
  // Removes the first subscription of ATargetObject; nothing when there is none.
  void UnsubscribeFromNotifications(const void* ATargetObject);
  int SubscriberCount() const { return static_cast<int>(FObservers.size()); }

  const TCommandAddAllowEvent& OnBeforeCommandAdd() const { return FOnBeforeCommandAdd; }
  void SetOnBeforeCommandAdd(TCommandAddAllowEvent AValue) { FOnBeforeCommandAdd = std::move(AValue); }
  // True when the veto handler cleared the flag.
  bool VetoedAdding(const std::string& ACommand);

private:
  struct TEntry {
    std::string Command;
    std::unique_ptr<TCommandResult> Result;
  };
  struct TCommandNotifyObject {
    const void* TargetObject;
    TCommandAddNotify CommandAddNotify;
    TCommandPreviewNotify CommandPreviewNotify;
  };

  void add(const std::string& ACommand, std::unique_ptr<TCommandResult> AResult);
  static std::size_t BytesOf(const TEntry& AEntry);
  const TEntry& EntryAt(int AIndex) const;
  void NotifyCommandAdded(int AIndex);

  // A deque: long histories grow without moving their entries.
  std::deque<TEntry> FCommands;
  int FFirstIndex = 0;
  std::size_t FBytes = 0;
  int FMaxEntries = kMaxHistoryEntries;
  std::size_t FMaxBytes = kMaxHistoryBytes;
  std::vector<TCommandNotifyObject> FObservers;
  TCommandAddAllowEvent FOnBeforeCommandAdd;
};

}  // namespace qvx
