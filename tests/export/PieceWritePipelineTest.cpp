// Pieces written on a thread of their own while the next are gathered: in the
// order given, held back while the budget has no room, freed on the thread that
// built them; a failed write stops the pieces after it and leaves no partial
// file. Serial (no budget, or a writer library from outside) each piece is
// written at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "features/export/PieceWritePipeline.h"
#include "features/export/VtkXmlWriter.h"
#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "runtime/Exceptions.h"
#include "tests/support/MessageOf.h"
#include "tests/support/OwnedBuffers.h"
#include "tests/support/ScopedDorvelLibrary.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::test;
namespace fs = std::filesystem;

namespace piece_write_pipeline_test {

// Two vertex cells over points whose buffer, once freed, tells the thread that freed it.
std::unique_ptr<TVtkPieceWithAssociatedMemory> VertexPiece(std::thread::id* AFreedOn = nullptr) {
  auto piece = std::make_unique<TVtkPieceWithAssociatedMemory>();
  piece->SetNrPoints(2);
  piece->SetNrCells(2);
  auto points = std::make_shared<std::vector<double>>(std::vector<double>{0, 0, 0, 1, 2, 3});
  piece->SetPoints(std::make_unique<TDataOwningStrategy_SimpleReferencer>(
      points->data(), points->size() * sizeof(double), [points, AFreedOn] {
        if (AFreedOn) *AFreedOn = std::this_thread::get_id();
      }));
  piece->SetCellConnectivity(OwnedBuffer<std::int64_t>({0, 1}));
  piece->SetCellOffsets(OwnedBuffer<std::int64_t>({1, 2}));
  piece->SetCellTypes(OwnedBuffer<std::int64_t>({1, 1}));
  return piece;
}

std::vector<std::string> PartFiles(const fs::path& AFolder) {
  std::vector<std::string> parts;
  for (const auto& entry : fs::recursive_directory_iterator(AFolder))
    if (entry.path().extension() == ".part") parts.push_back(entry.path().string());
  return parts;
}

}  // namespace piece_write_pipeline_test

using namespace piece_write_pipeline_test;

TEST(PieceWritePipeline, WritesInParallelOnlyWithABudgetAndTheBuiltInWriter) {
  struct Case {
    const char* Name;
    std::optional<std::string> Library;
    std::uint64_t Budget;
    bool Parallel;
  };
  const std::vector<Case> cases = {{"built-in", std::nullopt, 1 << 20, true},
                                   {"no budget", std::nullopt, 0, false},
                                   {"outside library", std::string(QVX_TEST_FAKE_DORVEL), 1 << 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ScopedDorvelLibrary library(c.Library);
    ScopedTempFolder dir;
    TPieceWritePipeline pipeline(c.Budget);
    EXPECT_EQ(pipeline.Parallel(), c.Parallel);
    if (c.Library) continue;
    std::thread::id freedOn;
    pipeline.Write(VertexPiece(&freedOn), vtkboLittleEndian, dir.Path("a.vtu"));
    // Serial, the piece is written and freed before Write returns.
    if (!c.Parallel) {
      EXPECT_TRUE(fs::is_regular_file(dir.Path("a.vtu")));
      EXPECT_EQ(freedOn, std::this_thread::get_id());
    }
    pipeline.Finish();
    EXPECT_TRUE(fs::is_regular_file(dir.Path("a.vtu")));
  }
}

// The buffers of a piece may be lent by the database, which only the building thread talks to: a written piece is
// freed there, at the next call.
TEST(PieceWritePipeline, WrittenPiecesAreFreedOnTheThreadThatBuiltThem) {
  ScopedDorvelLibrary library;
  ScopedTempFolder dir;
  TPieceWritePipeline pipeline(1 << 20);
  ASSERT_TRUE(pipeline.Parallel());
  std::vector<std::thread::id> freedOn(4);
  for (std::size_t i = 0; i < freedOn.size(); ++i) {
    pipeline.WaitForRoom(0);
    pipeline.Write(VertexPiece(&freedOn[i]), vtkboLittleEndian, dir.Path("p" + std::to_string(i) + ".vtu"));
  }
  pipeline.Finish();
  for (std::size_t i = 0; i < freedOn.size(); ++i) {
    EXPECT_EQ(freedOn[i], std::this_thread::get_id()) << i;
    EXPECT_TRUE(fs::is_regular_file(dir.Path("p" + std::to_string(i) + ".vtu"))) << i;
  }
}

// A piece the budget has no room for beside those held is gathered only once they are written.
TEST(PieceWritePipeline, APieceTheBudgetHasNoRoomForWaitsUntilTheHeldOnesAreWritten) {
  ScopedDorvelLibrary library;
  ScopedTempFolder dir;
  TPieceWritePipeline pipeline(64);
  pipeline.Write(VertexPiece(), vtkboLittleEndian, dir.Path("a.vtu"));
  pipeline.Write(VertexPiece(), vtkboLittleEndian, dir.Path("b.vtu"));
  pipeline.WaitForRoom(1000);
  EXPECT_TRUE(fs::is_regular_file(dir.Path("a.vtu")));
  EXPECT_TRUE(fs::is_regular_file(dir.Path("b.vtu")));
  pipeline.Finish();
}

// Also while the next piece is encoded as the file of the one before is written, and for files in pieces for
// parallel readers (encoded and written at once).
TEST(PieceWritePipeline, AFailedWriteStopsThePiecesAfterItAndLeavesNoPartialFile) {
  ScopedDorvelLibrary library;
  for (const std::string extension : {".vtu", ".pvtu"}) {
    SCOPED_TRACE(extension);
    vtk_xml_writer::SetPieceCount(extension == ".pvtu" ? 2 : 1);
    ScopedTempFolder dir;
    std::string message;
    {
      TPieceWritePipeline pipeline(1 << 20);
      message = MessageOf([&] {
        pipeline.Write(VertexPiece(), vtkboLittleEndian, dir.Path("a" + extension));
        pipeline.Write(VertexPiece(), vtkboLittleEndian, dir.Path("missing/b" + extension));
        for (const char* name : {"c", "d", "e"}) {
          pipeline.WaitForRoom(0);
          pipeline.Write(VertexPiece(), vtkboLittleEndian, dir.Path(name + extension));
        }
        pipeline.Finish();
      });
      // Every later call raises it again.
      EXPECT_THROW(pipeline.Finish(), Exception);
    }
    EXPECT_NE(message.find("Cannot create file"), std::string::npos) << message;
    EXPECT_TRUE(fs::is_regular_file(dir.Path("a" + extension)));
    for (const char* name : {"c", "d", "e"}) EXPECT_FALSE(fs::exists(dir.Path(name + extension))) << name;
    EXPECT_TRUE(PartFiles(dir.Path("")).empty());
  }
  vtk_xml_writer::SetPieceCount(1);
}
