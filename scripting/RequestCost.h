// What the scripting server's requests cost, counted as they run: one budget
// of memory that all of them share, and for each request what it holds of
// that budget (its connection's buffers, its body as its bytes come, what
// reading and answering it make, its reply until the client has read it) and
// the time it has had of the server's threads.
//
// The budget keeps parts of itself for requests that hold little, one rule
// at each size: a request that holds at most Tiny bytes (a newcomer's small
// request) may take from the whole budget; one that holds at most Light only
// from what the part kept for the tiny leaves; one that holds more only from
// what the part kept for the light (the tiny among them) leaves as well. The
// holdings of the smaller count against a larger one only as far as they pass
// the part kept for them. So however much larger requests hold, a smaller one
// finds room, and a newcomer's the most surely. The part kept for the light
// is for requests that come light (a body above Tiny that holds little): one
// that was tiny when its work began and grows beyond Tiny as it works (its
// reply) counts as heavy, so that many small requests whose replies grow
// cannot take the room a newcomer's light body needs. A take that does not fit is
// refused before what it is for is made: 503 "Server busy" while others hold
// the room, 413 when the request would hold more than any one request may.
//
//   auto budget = std::make_shared<TServerBudget>(176 << 20, TServerBudget::TKept{4 << 20, 64 << 10},
//                                                 TServerBudget::TKept{16 << 20, 1 << 20});
//   TRequestCost cost(budget);
//   if (!cost.Take(text.size())) return Refuse(cost.Refusal());
//   ...
//   cost.Give(text.size());
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace qvx {

// The answer to a request refused for want of room.
struct TRequestRefusal {
  int Status = 503;
  std::string Reason;
};

inline const std::string kServerBusy = "Server busy";

// Frees a text's memory. Assigning an empty text to it does not: the library
// keeps the capacity for what comes next, so a text given back to the budget
// that way would still be held.
inline void FreeText(std::string& AText) noexcept { std::string().swap(AText); }
// The heap memory a text holds (none while it fits in the text itself).
inline std::size_t TextHeld(const std::string& AText) noexcept {
  return AText.capacity() > std::string().capacity() ? AText.capacity() : 0;
}
inline const std::string kRequestTooCostly = "The request needs more memory than the server gives one request.";

class TServerBudget {
public:
  // A part of the budget kept for the holders of at most Hold bytes each.
  struct TKept {
    std::size_t Room = 0;
    std::size_t Hold = 0;
  };
  // ATotal for all requests together; ATiny kept for the tiny, ALight (the
  // tiny's part among it) for the light.
  TServerBudget(std::size_t ATotal, TKept ATiny, TKept ALight);
  // Only a part kept for the light (as if no holder were tiny).
  TServerBudget(std::size_t ATotal, std::size_t AKept, std::size_t ALight)
      : TServerBudget(ATotal, TKept{0, 0}, TKept{AKept, ALight}) {}

  std::size_t Total() const { return FTotal; }
  std::size_t Kept() const { return FKept[1].Room; }
  std::size_t Light() const { return FKept[1].Hold; }
  std::size_t Tiny() const { return FKept[0].Hold; }
  // The most one request may hold: all but the parts kept.
  std::size_t MostForOne() const { return FTotal - FKept[1].Room; }
  // What all requests hold now.
  std::size_t Used() const;
  // What a request that holds more than Light could still take now.
  std::size_t FreeForHeavy() const;

private:
  friend class TRequestCost;
  // The size a holder of that many bytes counts as: 0 tiny, 1 light, 2 heavy;
  // AGrownInWork: beyond tiny it counts as heavy.
  int LevelOf(std::size_t AHeld, bool AGrownInWork) const;
  // Under the lock: whether the holdings would leave each part kept for the
  // sizes below ALevel to them.
  bool FitsLocked(const std::size_t (&AHeld)[3], int ALevel) const;
  // For a holder of AHeld bytes: takes ABytes more when they fit (always when
  // AForce); AHeld is updated.
  bool Take(std::size_t& AHeld, std::size_t ABytes, bool AForce, bool AGrownInWork);
  void Give(std::size_t& AHeld, std::size_t ABytes, bool AGrownInWork);

  const std::size_t FTotal;
  // FKept[0]: the tiny's part; FKept[1]: the light's, the tiny's among it.
  const TKept FKept[2];
  mutable std::mutex FLock;
  // Held by the holders of each size.
  std::size_t FHeld[3] = {0, 0, 0};
};

// What one request holds of the budget and the time it has had. Thread-safe:
// the event thread, a worker and the program's thread each take and give as
// the request passes through them. Gives back what it holds when destroyed.
class TRequestCost {
public:
  // Without a budget nothing is counted and every take succeeds.
  explicit TRequestCost(std::shared_ptr<TServerBudget> ABudget = nullptr);
  ~TRequestCost();
  TRequestCost(const TRequestCost&) = delete;
  TRequestCost& operator=(const TRequestCost&) = delete;

  // Takes ABytes more; false, taking nothing, when they do not fit (Refusal says how to answer).
  bool Take(std::size_t ABytes);
  void Give(std::size_t ABytes);
  // Takes ABytes whether they fit or not (a few bytes beyond what was asked for).
  void Force(std::size_t ABytes);
  // Holds exactly ABytes from now on (what the request still holds when its
  // work is done: its reply), whether they fit or not.
  void SetHeld(std::size_t ABytes);
  std::size_t Held() const;
  // How the request is answered after a take failed.
  TRequestRefusal Refusal() const;
  bool Counted() const { return FBudget != nullptr; }
  // The request has come whole and its work begins: from now on, if it holds
  // no more than a tiny request, whatever it grows beyond that counts as heavy.
  void BeginWork();
  // Whether it counts as heavy: it holds more than a light request may, or
  // grew beyond tiny in its work.
  bool Heavy() const;
  // Whether it holds no more than the part kept for a newcomer's small requests takes from each.
  bool Tiny() const;

  // The time the request has had of the server's threads (workers and the
  // program's own), for the order in which waiting work goes on: the least
  // served first, so that a newcomer never waits behind a long request.
  void AddTime(std::chrono::nanoseconds ATime) { FTime += ATime.count(); }
  std::chrono::nanoseconds Time() const { return std::chrono::nanoseconds(FTime.load()); }

private:
  std::shared_ptr<TServerBudget> FBudget;
  mutable std::mutex FLock;
  std::size_t FHeld = 0;
  bool FTooMuch = false;
  // Set by BeginWork when the request was tiny then.
  bool FGrownInWork = false;
  std::atomic<std::int64_t> FTime{0};
};

// A text whose memory (its capacity) is taken from a request's cost as it
// grows: the reply a handler writes, the texts it gathers. Appending beyond
// what the cost can take fails, leaving the text as it was.
class TCountedText {
public:
  // The text never holds more than AMost bytes of capacity (what it may grow to).
  explicit TCountedText(TRequestCost* ACost = nullptr, std::size_t AMost = static_cast<std::size_t>(-1))
      : FCost(ACost), FMost(AMost) {}
  ~TCountedText();
  TCountedText(const TCountedText&) = delete;
  TCountedText& operator=(const TCountedText&) = delete;

  // Room for ABytes more; false when the cost cannot take it.
  bool Reserve(std::size_t ABytes);
  bool Append(std::string_view AText);
  const std::string& Text() const { return FText; }
  std::size_t Size() const { return FText.size(); }
  // Cuts the text back to ASize (what it held stays taken).
  void Truncate(std::size_t ASize) { FText.resize(ASize); }
  // The text, its memory staying taken (it goes on as the reply).
  std::string Take();
  // Frees the text and gives its memory back.
  void Clear();

private:
  TRequestCost* FCost;
  std::size_t FMost;
  std::string FText;
  // The capacity taken from the cost.
  std::size_t FTaken = 0;
};

}  // namespace qvx
