#include "features/export/PieceWritePipeline.h"

#include <algorithm>
#include <utility>

#include <tbb/task_arena.h>

#include "features/export/DorvelDllLoader.h"
#include "features/export/DorvelWriter.h"
#include "features/export/VtkXmlWriter.h"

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
  if (FParallel) FWriter = std::thread([this] { Run(); });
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
  FWriter.join();
  // Freed here, on the thread that built them.
  dropped.clear();
  FWritten.clear();
}

void TPieceWritePipeline::Run() {
  // The writer compresses on all cores but one, which stays with the thread that gathers the next piece.
  tbb::task_arena arena(std::max(1, tbb::this_task_arena::max_concurrency() - 1));
  std::unique_lock lock(FLock);
  for (;;) {
    FChanged.wait(lock, [this] { return FStop || !FWaiting.empty(); });
    if (FStop) return;
    TJob job = std::move(FWaiting.front());
    FWaiting.pop_front();
    FWriting = true;
    lock.unlock();
    // Once the writer has encoded the piece, it goes back to be freed while its file is written.
    const auto release = [this, &job] {
      const std::lock_guard released(FLock);
      FWritten.push_back({std::move(job.Piece), job.ByteOrder, {}, job.Bytes});
      job.Bytes = 0;
      FChanged.notify_all();
    };
    vtk_xml_writer::SetEncodedCallback(release);
    std::exception_ptr failure;
    try {
      arena.execute([&] { WritePiece(*job.Piece, job.ByteOrder, job.Filename); });
    } catch (...) {
      failure = std::current_exception();
    }
    vtk_xml_writer::SetEncodedCallback({});
    lock.lock();
    FWriting = false;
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
