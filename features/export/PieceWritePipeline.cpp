#include "features/export/PieceWritePipeline.h"

#include <algorithm>
#include <utility>

#include <tbb/task_arena.h>

#include "features/export/DorvelDllLoader.h"
#include "features/export/DorvelWriter.h"
#include "features/export/VtkXmlWriter.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace piece_write_pipeline {

void WritePiece(const TVtkPieceWithAssociatedMemory& APiece, TVtkByteOrder AByteOrder, const std::string& AFilename) {
  const TVtkPiece* pieces[] = {&APiece.VtkPiece()};
  WriteVtu({}, pieces, AByteOrder, AFilename);
}

}  // namespace piece_write_pipeline

using namespace piece_write_pipeline;

TPieceWritePipeline::TPieceWritePipeline(std::uint64_t ABudget)
    : FParallel(ABudget > 0 && TDorvelDllLoader::IsBuiltInWriterLoaded()), FBudget(ABudget) {
  if (!FParallel) return;
  for (std::thread& writer : FWriters) writer = std::thread([this] { Run(); });
}

TPieceWritePipeline::~TPieceWritePipeline() {
  if (!FParallel) return;
  std::deque<TJob> dropped;
  {
    const std::lock_guard lock(FLock);
    FStop = true;
    dropped.swap(FWaiting);
  }
  FChanged.notify_all();
  for (std::thread& writer : FWriters) writer.join();
  // Freed here, on the thread that built them.
  dropped.clear();
  FWritten.clear();
}

void TPieceWritePipeline::Run() {
  // The writers compress on all cores but one, which stays with the thread that gathers the next piece; one
  // writer compresses at a time, the other meanwhile writes the file of the piece before.
  tbb::task_arena arena(std::max(1, tbb::this_task_arena::max_concurrency() - 1));
  std::unique_lock lock(FLock);
  for (;;) {
    FChanged.wait(lock, [this] { return FStop || (!FWaiting.empty() && !FEncoding); });
    if (FStop) return;
    TJob job = std::move(FWaiting.front());
    FWaiting.pop_front();
    const std::uint64_t number = FTaken++;
    FEncoding = true;
    const bool stopped = FFailure != nullptr;
    lock.unlock();
    // Once the piece is encoded it goes back to be freed, and the next piece may be encoded while its file is
    // written; files are written in the order given, none after one that failed.
    bool encoded = false;
    const auto onEncoded = [this, &job, &encoded, number] {
      std::unique_lock released(FLock);
      FWritten.push_back({std::move(job.Piece), job.ByteOrder, {}, job.Bytes});
      job.Bytes = 0;
      FEncoding = false;
      encoded = true;
      FChanged.notify_all();
      FChanged.wait(released, [this, number] { return FFinished == number; });
      if (FFailure) throw Exception("An earlier file of the export could not be written");
    };
    vtk_xml_writer::SetEncodedCallback(onEncoded);
    std::exception_ptr failure;
    try {
      if (!stopped) arena.execute([&] { WritePiece(*job.Piece, job.ByteOrder, job.Filename); });
    } catch (...) {
      failure = std::current_exception();
    }
    vtk_xml_writer::SetEncodedCallback({});
    lock.lock();
    if (!encoded) FEncoding = false;
    FChanged.wait(lock, [this, number] { return FFinished == number; });
    ++FFinished;
    FWritten.push_back(std::move(job));
    if (failure) {
      if (!FFailure) FFailure = failure;
      // Nothing after a failed write is written.
      for (TJob& waiting : FWaiting) FWritten.push_back(std::move(waiting));
      FWaiting.clear();
    }
    FChanged.notify_all();
  }
}

void TPieceWritePipeline::Reap(std::unique_lock<std::mutex>& ALock) {
  if (!FWritten.empty()) {
    std::vector<TJob> written;
    written.swap(FWritten);
    for (const TJob& job : written) FHeld -= job.Bytes;
    ALock.unlock();
    written.clear();
    ALock.lock();
  }
  if (FFailure) std::rethrow_exception(FFailure);
}

void TPieceWritePipeline::WaitForRoom(std::uint64_t AExpectedBytes) {
  if (!FParallel) return;
  std::unique_lock lock(FLock);
  for (;;) {
    Reap(lock);
    if (IdleLocked() || (AExpectedBytes != 0 && FHeld + AExpectedBytes <= FBudget)) return;
    FChanged.wait(lock);
  }
}

void TPieceWritePipeline::Write(std::unique_ptr<TVtkPieceWithAssociatedMemory> APiece, TVtkByteOrder AByteOrder,
                                const std::string& AFilename) {
  if (!APiece) return;
  if (!FParallel) {
    WritePiece(*APiece, AByteOrder, AFilename);
    return;
  }
  TJob job{std::move(APiece), AByteOrder, AFilename, 0};
  job.Bytes = job.Piece->BufferBytes();
  {
    std::unique_lock lock(FLock);
    Reap(lock);
    FHeld += job.Bytes;
    FWaiting.push_back(std::move(job));
  }
  FChanged.notify_all();
}

void TPieceWritePipeline::Finish() {
  if (!FParallel) return;
  std::unique_lock lock(FLock);
  for (;;) {
    Reap(lock);
    if (IdleLocked()) return;
    FChanged.wait(lock);
  }
}

}  // namespace qvx
