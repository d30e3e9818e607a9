// The pieces of an export's steps written while the next ones are gathered:
// the thread that builds the pieces (and alone talks to the database) hands
// each one over with the file it goes to, and two writer threads write them in
// the order given: one encodes a piece while the other writes the file of the
// one before. A budget in bytes bounds what is held meanwhile: a piece is
// gathered only while the pieces waiting for or in writing, with the piece
// expected next, fit in it, or once nothing else is held. A piece comes back
// to the building thread as soon as the writer has encoded it (its file is then
// written from the encoding), and that thread frees it: its buffers may be the
// database's, lent to it.
//
// Serial (a budget of 0, or a writer library not known to be safe from two
// threads) every piece is written at once on the calling thread, as before.
// A failed write stops the pieces after it: the next call raises its error,
// and nothing later is written.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "features/export/VtkPieceWithAssociatedMemory.h"

namespace qvx {

class TPieceWritePipeline {
public:
  // Parallel with a budget above 0 while the built-in writer is bound.
  explicit TPieceWritePipeline(std::uint64_t ABudget);
  // Drops the pieces not yet written and waits for the one being written.
  ~TPieceWritePipeline();
  TPieceWritePipeline(const TPieceWritePipeline&) = delete;
  TPieceWritePipeline& operator=(const TPieceWritePipeline&) = delete;

  bool Parallel() const { return FParallel; }
  // Waits until a piece of about AExpectedBytes may be gathered; raises the error of a failed write. A piece of
  // unknown size (0: the first of its kind, which may build a geometry too) waits until nothing is held.
  void WaitForRoom(std::uint64_t AExpectedBytes);
  // APiece goes to AFilename (the writer's byte order given); raises the error of a failed write.
  void Write(std::unique_ptr<TVtkPieceWithAssociatedMemory> APiece, TVtkByteOrder AByteOrder,
             const std::string& AFilename);
  // Waits until every piece is written; raises the error of a failed write.
  void Finish();

private:
  struct TJob {
    std::unique_ptr<TVtkPieceWithAssociatedMemory> Piece;
    TVtkByteOrder ByteOrder = vtkboLittleEndian;
    std::string Filename;
    std::uint64_t Bytes = 0;
  };
  void Run();
  // With the lock held: frees the written pieces (the lock let go meanwhile) and raises a failure.
  void Reap(std::unique_lock<std::mutex>& ALock);
  bool IdleLocked() const { return FWaiting.empty() && FFinished == FTaken; }

  bool FParallel = false;
  std::uint64_t FBudget = 0;

  mutable std::mutex FLock;
  std::condition_variable FChanged;
  std::deque<TJob> FWaiting;
  std::vector<TJob> FWritten;
  std::uint64_t FHeld = 0;      // bytes of the pieces waiting, in writing or written and not yet freed
  std::uint64_t FTaken = 0;     // pieces taken by a writer
  std::uint64_t FFinished = 0;  // of them, those whose write has ended (in the order taken)
  bool FEncoding = false;       // a writer is encoding a piece
  bool FStop = false;
  std::exception_ptr FFailure;
  std::thread FWriters[2];
};

}  // namespace qvx
