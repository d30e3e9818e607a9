// Pieces, data arrays and collection files over the built-in writer: the
// collection's names and folder, part numbers, the errors of incomplete
// pieces and empty collections, and files that VTK's reader reads back as written
// (both byte orders, several compressed blocks, units, text arrays), and a geometry
// shared by the pieces of several files, encoded once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "features/export/DorvelWriter.h"
#include "features/export/VtkDataFileWriter.h"
#include "features/export/VtkPieceWithAssociatedMemory.h"
#include "features/export/VtkXmlWriter.h"
#include "tests/support/MessageOf.h"
#include "tests/support/OwnedBuffers.h"
#include "tests/support/ScopedDorvelLibrary.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/VtuReadBack.h"

using namespace qvx;
using namespace qvx::test;
namespace fs = std::filesystem;

namespace vtk_pieces_test {

// One quadratic triangle (6 points) and one vertex cell at its first point.
std::unique_ptr<TVtkPieceWithAssociatedMemory> TrianglePiece() {
  auto piece = std::make_unique<TVtkPieceWithAssociatedMemory>();
  piece->SetNrPoints(6);
  piece->SetNrCells(2);
  // Each point is an x, y, z triple, so 6 points take 18 values: the corners (0,0), (2,0) and
  // (0,2) first, then the midpoints of the sides 0-1, 1-2 and 2-0, the order VTK expects of a
  // quadratic triangle.
  piece->SetPoints(OwnedBuffer<double>({0, 0, 0, 2, 0, 0, 0, 2, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}));
  piece->SetCellConnectivity(OwnedBuffer<std::int64_t>({0, 1, 2, 3, 4, 5, 0}));
  // Offsets are end positions in the connectivity: the triangle takes entries 0 to 5 and ends at
  // 6, the vertex takes entry 6 and ends at 7.
  piece->SetCellOffsets(OwnedBuffer<std::int64_t>({6, 7}));
  // VTK's cell type numbers: 22 is the quadratic triangle, 1 the vertex.
  piece->SetCellTypes(OwnedBuffer<std::int64_t>({22, 1}));
  return piece;
}

// Reads the whole file as bytes, since binary mode keeps line ends as they are. A file that cannot
// be opened gives an empty string, not an error.
std::string Text(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace vtk_pieces_test

using namespace vtk_pieces_test;

TEST(VtkDataFileWriter, NamesTheCollectionItsFolderAndItsFilesFromPrefixAndPostfix) {
  struct Case {
    std::string Prefix, Postfix, Identifier, Pvd, Folder, Relative;
  };
  // The collection is prefix, underscore, postfix; an empty postfix drops its underscore as well
  // ("Project.pvd"), while a prefix that ends in one keeps it ("Project__nodal.pvd"). The cases
  // with percent signs expect them unchanged, which a name used as a format string would not give.
  const std::vector<Case> cases = {
      {"Project_", "nodal", "Phase_1_step_3_soil", "Project__nodal.pvd", "Project__data_nodal",
       "Project__data_nodal/data_nodal_Phase_1_step_3_soil.vtu"},
      {"Project", "", "s", "Project.pvd", "Project_data", "Project_data/data_s.vtu"},
      // A colon in the prefix becomes a blank everywhere; postfix and identifier stay.
      {"C:a", "p:q", "i:j", "C a_p:q.pvd", "C a_data_p:q", "C a_data_p:q/data_p:q_i:j.vtu"},
      {"100%s", "5%d", "x", "100%s_5%d.pvd", "100%s_data_5%d", "100%s_data_5%d/data_5%d_x.vtu"},
  };
  ScopedDorvelLibrary library;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Prefix + "|" + c.Postfix);
    // A new folder for each case, so that files of an earlier case cannot satisfy the checks of a
    // later one.
    ScopedTempFolder dir;
    TVtkDataFileWriter writer(dir.Path(""), c.Prefix, c.Postfix, vtkboLittleEndian);
    // Both paths are asked for before any item is added: they follow from the constructor's
    // arguments alone.
    EXPECT_EQ(writer.PvdFilePath(), dir.Path(c.Pvd));
    EXPECT_EQ(writer.VtuFolderPath(), dir.Path(c.Folder));
    const auto piece = TrianglePiece();
    writer.AddItem({}, piece->VtkPiece(), c.Identifier, 1);
    writer.WritePvdFile();
    EXPECT_TRUE(fs::is_regular_file(dir.Path(c.Relative)));
    // The collection refers to its files relative to its own folder, so the entry must hold the
    // relative path, not the one in the temporary folder.
    EXPECT_NE(Text(dir.Path(c.Pvd)).find("file=\"" + c.Relative + "\""), std::string::npos);
  }
}

TEST(VtkDataFileWriter, WipesAnOldFolderOnceAndNumbersThePartsOfATimeStep) {
  ScopedDorvelLibrary library;
  ScopedTempFolder dir;
  fs::create_directories(dir.Path("P_data"));
  std::ofstream(dir.Path("P_data/old.vtu")) << "old";
  TVtkDataFileWriter writer(dir.Path(""), "P", "", vtkboLittleEndian);
  EXPECT_FALSE(writer.HasAnyItem());
  // An empty collection is refused before its file is begun, hence the check below that no file
  // exists. The writer stays usable: the items added afterwards go through.
  EXPECT_EQ(MessageOf([&] { writer.WritePvdFile(); }), "Error creating ParaView Data file without any item");
  EXPECT_FALSE(fs::exists(writer.PvdFilePath()));
  const auto piece = TrianglePiece();
  writer.AddItem({}, piece->VtkPiece(), "a", 1);
  EXPECT_FALSE(fs::exists(dir.Path("P_data/old.vtu")));
  writer.AddItem({}, piece->VtkPiece(), "b", 1);
  writer.AddItem({}, piece->VtkPiece(), "c", 2);
  // The first file is still there after two more items, so the folder is emptied at the first item
  // only and not at each one.
  EXPECT_TRUE(fs::exists(dir.Path("P_data/data_a.vtu")));
  EXPECT_TRUE(fs::exists(dir.Path("P_data/data_b.vtu")));
  // The identifier alone makes the file name, so a second "a" would overwrite data_a.vtu even
  // though its time step, 3, is a new one.
  EXPECT_EQ(MessageOf([&] { writer.AddItem({}, piece->VtkPiece(), "a", 3); }), "Duplicates not allowed");
  writer.WritePvdFile();
  const std::string pvd = Text(writer.PvdFilePath());
  // Part numbers count within a time step: "a" and "b" at step 1 become parts 0 and 1, and "c" at
  // step 2 starts again at 0.
  EXPECT_NE(pvd.find("<DataSet timestep=\"1\" part=\"0\" file=\"P_data/data_a.vtu\"/>"), std::string::npos) << pvd;
  EXPECT_NE(pvd.find("<DataSet timestep=\"1\" part=\"1\" file=\"P_data/data_b.vtu\"/>"), std::string::npos) << pvd;
  EXPECT_NE(pvd.find("<DataSet timestep=\"2\" part=\"0\" file=\"P_data/data_c.vtu\"/>"), std::string::npos) << pvd;
  EXPECT_LT(pvd.find("data_a"), pvd.find("data_c"));
  EXPECT_EQ(vtk_xml_writer::LiveHandleCount(), 4u);  // the piece's arrays only
}

TEST(VtkDataFileWriter, FolderThatCannotBeMadeIsAnError) {
  ScopedDorvelLibrary library;
  ScopedTempFolder dir;
  // An ordinary file stands where the writer is told to put its folder, so no folder can be made
  // beneath it.
  std::ofstream(dir.Path("file")) << "x";
  TVtkDataFileWriter writer(dir.Path("file"), "P", "", vtkboLittleEndian);
  const auto piece = TrianglePiece();
  EXPECT_EQ(MessageOf([&] { writer.AddItem({}, piece->VtkPiece(), "a", 1); }), "Error creating folder for vtu files");
  // An item whose folder failed must not count, or the writer would go on to list a file that was
  // never written.
  EXPECT_FALSE(writer.HasAnyItem());
}

TEST(VtkPieces, IncompletePiecesFailAtWritingAndLeaveNoLibraryObjectOrFile) {
  ScopedDorvelLibrary library;
  ScopedTempFolder dir;
  struct Case {
    bool Points, Connectivity, Offsets, Types;
    const char* Message;
  };
  // Each case leaves out exactly one of the four arrays, so the message can only come from that
  // one.
  for (const Case& c : {Case{false, true, true, true, "Cannot create Vtu file: no points data array"},
                        Case{true, false, true, true, "Cannot create Vtu file: no cell connectivity data array"},
                        Case{true, true, false, true, "Cannot create Vtu file: no cell offset data array"},
                        Case{true, true, true, false, "Cannot create Vtu file: no cell types data array"}}) {
    SCOPED_TRACE(c.Message);
    TVtkPieceWithAssociatedMemory piece;
    piece.SetNrPoints(1);
    piece.SetNrCells(1);
    if (c.Points) piece.SetPoints(OwnedBuffer<double>({0, 0, 0}));
    if (c.Connectivity) piece.SetCellConnectivity(OwnedBuffer<std::int64_t>({0}));
    if (c.Offsets) piece.SetCellOffsets(OwnedBuffer<std::int64_t>({1}));
    if (c.Types) piece.SetCellTypes(OwnedBuffer<std::int64_t>({1}));
    // Counted after the piece has its three arrays, so that the comparison after the failed write
    // shows only what the write itself left behind.
    const std::size_t before = vtk_xml_writer::LiveHandleCount();
    const TVtkPiece* one[] = {&piece.VtkPiece()};
    EXPECT_EQ(MessageOf([&] { WriteVtu({}, one, vtkboLittleEndian, dir.Path("x.vtu")); }), c.Message);
    EXPECT_EQ(vtk_xml_writer::LiveHandleCount(), before);
    EXPECT_FALSE(fs::exists(dir.Path("x.vtu")));
  }
  // The pieces of the loop are destroyed by now, and their arrays must have gone with them.
  EXPECT_EQ(vtk_xml_writer::LiveHandleCount(), 0u);
}

TEST(VtkPieces, GeometryIsAssignedOnceAndTheArraysGoBeforeTheirMemory) {
  ScopedDorvelLibrary library;
  {
    const auto piece = TrianglePiece();
    EXPECT_EQ(vtk_xml_writer::LiveHandleCount(), 4u);
    // The new buffers are also too short for this piece, but the expected message is about the
    // second assignment.
    EXPECT_EQ(MessageOf([&] {
                piece->SetPoints(OwnedBuffer<double>({0, 0, 0}));
              }),
              "Points were already assigned to this VtkPiece");
    EXPECT_EQ(MessageOf([&] { piece->SetCellConnectivity(OwnedBuffer<std::int64_t>({0})); }),
              "Connectivity was already assigned to this VtkPiece");
    EXPECT_EQ(MessageOf([&] { piece->SetCellOffsets(OwnedBuffer<std::int64_t>({0})); }),
              "Offsets were already assigned to this VtkPiece");
    EXPECT_EQ(MessageOf([&] { piece->SetCellTypes(OwnedBuffer<std::int64_t>({0})); }),
              "Types were already assigned to this VtkPiece");
    // Still the four arrays of the first assignment: a refused one neither replaces an array nor
    // leaves a new one behind.
    EXPECT_EQ(vtk_xml_writer::LiveHandleCount(), 4u);
  }
  // The inner block has ended and destroyed the piece, so nothing may hold on to its arrays any
  // longer.
  EXPECT_EQ(vtk_xml_writer::LiveHandleCount(), 0u);
}

TEST(VtkPieces, WrittenFilesReadBackByVtkInBothByteOrders) {
  ScopedDorvelLibrary library;
  ScopedTempFolder dir;
  for (const TVtkByteOrder order : {vtkboLittleEndian, vtkboBigEndian}) {
    SCOPED_TRACE(static_cast<int>(order));
    const auto piece = TrianglePiece();
    // Enough values for several compressed blocks: 6 points x 3000 components.
    std::vector<double> wide(6 * 3000);
    // Multiples of 0.5 are exact in binary, so the values can be compared for equality after the
    // way through the file and JSON. The 18000 doubles make 144000 bytes.
    for (std::size_t i = 0; i < wide.size(); ++i) wide[i] = 0.5 * static_cast<double>(i);
    piece->AddPointResult<double>(OwnedBuffer(wide), "wide", 3000, vtkdtFloat64);
    // The last flag is the largest 32-bit unsigned value; it would come back as -1 if it were
    // treated as signed. The unit ends in a superscript two, written as its two UTF-8 bytes.
    piece->AddPointResult<std::uint32_t>(OwnedBuffer<std::uint32_t>({1, 2, 3, 4, 5, 4294967295u}), "flags", 1,
                                         vtkdtUInt32, "kN/m\xC2\xB2");
    piece->AddCellResult<float>(OwnedBuffer<float>({1.5f, NAN}), "stress", 1, vtkdtFloat32);
    // The length must be given, because the text holds zero bytes and would otherwise end at the
    // first. Each cell's name ends in a zero: 8 bytes and a zero for the first, 5 and a zero for
    // the second, 15 in all.
    const std::string names("Boden \xC3\xA4\0Anker\0", 15);
    piece->AddCellResult<char>(OwnedBuffer(std::vector<char>(names.begin(), names.end())), "MeshEntityName", 1,
                               vtkdtString, vtkdaPlainArray);
    const TVtkPiece* pieces[] = {&piece->VtkPiece()};
    const std::string file = dir.Path(order == vtkboLittleEndian ? "le.vtu" : "be.vtu");
    WriteVtu({}, pieces, order, file);
    // No file with the ending ".part" may remain beside the finished one after a write that
    // succeeds.
    EXPECT_FALSE(fs::exists(file + ".part"));
    const nlohmann::json read = ReadVtuWithVtk(QVX_TEST_READ_VTU, file);
    EXPECT_EQ(read["points"], nlohmann::json({0, 0, 0, 2, 0, 0, 0, 2, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}));
    // Stops the test here if a cell block is missing, because indexing a constant JSON array past
    // its end is undefined.
    ASSERT_EQ(read["cells"].size(), 2u);
    EXPECT_EQ(read["cells"][0]["type"], "triangle6");
    EXPECT_EQ(read["cells"][0]["data"], nlohmann::json({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(read["cells"][1]["type"], "vertex");
    EXPECT_EQ(read["point_data"]["wide"]["values"], nlohmann::json(wide));
    EXPECT_EQ(read["point_data"]["flags"]["dtype"], "uint32");
    EXPECT_EQ(read["point_data"]["flags"]["values"], nlohmann::json({1, 2, 3, 4, 5, 4294967295u}));
    EXPECT_EQ(read["units"]["flags"], "kN/m\xC2\xB2");
    EXPECT_FALSE(read["units"].contains("wide"));
    // Cell data is read back by cell block: index 0 is the triangle, index 1 the vertex. JSON has
    // no NaN, so the vertex's stress arrives as null.
    EXPECT_EQ(read["cell_data"]["stress"][0]["values"], nlohmann::json({1.5}));
    EXPECT_TRUE(read["cell_data"]["stress"][1]["values"][0].is_null());
    EXPECT_EQ(read["cell_data"]["MeshEntityName"][0]["values"], nlohmann::json({"Boden \xC3\xA4"}));
    EXPECT_EQ(read["cell_data"]["MeshEntityName"][1]["values"], nlohmann::json({"Anker"}));
  }
}

TEST(VtkPieces, AWriteThatFailsKeepsTheFileThatWasThere) {
  ScopedDorvelLibrary library;
  ScopedTempFolder dir;
  const std::string file = dir.Path("x.vtu");
  std::ofstream(file) << "earlier";
  // A point result of another length than the points.
  const auto piece = TrianglePiece();
  // Three values of one component make 3 tuples, where the piece has 6 points.
  piece->AddPointResult<double>(OwnedBuffer<double>({1, 2, 3}), "short", 1, vtkdtFloat64);
  const TVtkPiece* pieces[] = {&piece->VtkPiece()};
  EXPECT_EQ(MessageOf([&] { WriteVtu({}, pieces, vtkboLittleEndian, file); }),
            "Piece 0: point data \"short\" holds 3 tuples for 6 points");
  // The refused write must leave the earlier content byte for byte and no partial file next to it.
  EXPECT_EQ(Text(file), "earlier");
  EXPECT_FALSE(fs::exists(file + ".part"));
  // Cells that point outside the piece are refused as well.
  TVtkPieceWithAssociatedMemory bad;
  bad.SetNrPoints(1);
  bad.SetNrCells(1);
  bad.SetPoints(OwnedBuffer<double>({0, 0, 0}));
  // With one point the only valid index is 0, so 1 is the first one outside.
  bad.SetCellConnectivity(OwnedBuffer<std::int64_t>({1}));
  bad.SetCellOffsets(OwnedBuffer<std::int64_t>({1}));
  bad.SetCellTypes(OwnedBuffer<std::int64_t>({1}));
  const TVtkPiece* badPieces[] = {&bad.VtkPiece()};
  EXPECT_EQ(MessageOf([&] { WriteVtu({}, badPieces, vtkboLittleEndian, file); }),
            "Piece 0: the connectivity refers to a point outside the piece");
  EXPECT_EQ(Text(file), "earlier");
}

TEST(VtkPieces, AGeometryWrittenOnceGoesIntoLaterFilesAsTheSameBytesWithoutItsValues) {
  ScopedDorvelLibrary library;
  ScopedTempFolder dir;
  // Adds one zero-terminated name per cell, "S" and "P", and hands the same piece back. Both the
  // piece of its own and the shared geometry go through here, so their cell arrays are equal.
  const auto withNames = [](std::shared_ptr<TVtkPieceWithAssociatedMemory> APiece) {
    APiece->AddCellResult<char>(OwnedBuffer(std::vector<char>{'S', 0, 'P', 0}), "MeshEntityName", 1, vtkdtString,
                                vtkdaPlainArray);
    return APiece;
  };
  const auto write = [&](const TVtkPieceWithAssociatedMemory& APiece, const std::string& AName) {
    const TVtkPiece* pieces[] = {&APiece.VtkPiece()};
    WriteVtu({}, pieces, vtkboLittleEndian, dir.Path(AName));
    return Text(dir.Path(AName));
  };
  // A piece for one step: it takes points and cells from the shared geometry and owns only its
  // result "u", six times the given value. The shared cell arrays are added in a separate call
  // after that.
  const auto stepPiece = [](std::shared_ptr<TVtkPieceWithAssociatedMemory> AGeometry, double AValue) {
    auto piece = std::make_unique<TVtkPieceWithAssociatedMemory>();
    piece->ShareGeometryOf(std::move(AGeometry));
    piece->AddPointResult<double>(OwnedBuffer(std::vector<double>(6, AValue)), "u", 1, vtkdtFloat64);
    piece->AddCellArraysOfSharedGeometry();
    return piece;
  };
  // The file of a piece of its own, for comparison.
  const std::shared_ptr<TVtkPieceWithAssociatedMemory> own = withNames(TrianglePiece());
  own->AddPointResult<double>(OwnedBuffer(std::vector<double>(6, 2.0)), "u", 1, vtkdtFloat64);
  const std::string expected = write(*own, "own.vtu");

  const std::shared_ptr<TVtkPieceWithAssociatedMemory> geometry = withNames(TrianglePiece());
  const TVtkPiece& arrays = geometry->VtkPiece();
  // Marks the five arrays that do not change from step to step: the four of the geometry and the
  // cell names. "u" belongs to each step and is not marked.
  for (const auto& array :
       {arrays.Points, arrays.CellConnectivity, arrays.CellOffsets, arrays.CellTypes, arrays.CellResults().front()})
    EXPECT_TRUE(vtk_xml_writer::KeepEncoding(array->GetNativePointer()));
  EXPECT_FALSE(vtk_xml_writer::KeepEncoding(nullptr));
  // The piece's address is not the handle of a data array, so the call must answer false.
  EXPECT_FALSE(vtk_xml_writer::ForgetValues(geometry.get()));
  // Not written yet: the values stay.
  const std::uint64_t bytes = geometry->BufferBytes();
  // Nothing has been encoded so far, so the values are still the only copy and releasing must free
  // nothing.
  geometry->ReleaseWrittenBuffers();
  EXPECT_EQ(geometry->BufferBytes(), bytes);

  // Only the size can be compared here, because "u" holds 1.0 in this file and 2.0 in the expected
  // one.
  EXPECT_EQ(write(*stepPiece(geometry, 1.0), "step_1.vtu").size(), expected.size());
  geometry->ReleaseWrittenBuffers();
  EXPECT_EQ(geometry->BufferBytes(), 0u);
  // Later steps take the kept encoding: the same file as the piece of its own.
  EXPECT_EQ(write(*stepPiece(geometry, 2.0), "step_2.vtu"), expected);
  const nlohmann::json read = ReadVtuWithVtk(QVX_TEST_READ_VTU, dir.Path("step_2.vtu"));
  EXPECT_EQ(read["points"], nlohmann::json({0, 0, 0, 2, 0, 0, 0, 2, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}));
  EXPECT_EQ(read["cell_data"]["MeshEntityName"][1]["values"], nlohmann::json({"P"}));

  // Without its values it cannot be encoded anew nor cut into pieces; the earlier files stay.
  vtk_xml_writer::SetCompressionLevel(6);
  // The kept encoding was made at another level, so this write would need the values, which were
  // released above.
  EXPECT_EQ(MessageOf([&] { write(*stepPiece(geometry, 3.0), "step_2.vtu"); }),
            "Data array \"MeshEntityName\" no longer holds its values for this encoding");
  // The level goes back first, so that the next failure comes from cutting into two pieces alone.
  vtk_xml_writer::SetCompressionLevel(1);
  vtk_xml_writer::SetPieceCount(2);
  EXPECT_EQ(MessageOf([&] { write(*stepPiece(geometry, 3.0), "step_3.pvtu"); }),
            "Data array \"points\" no longer holds its values");
  // The piece count is set for the writer as a whole, not for one file, so it must be put back for
  // the writes that follow.
  vtk_xml_writer::SetPieceCount(1);
  EXPECT_EQ(Text(dir.Path("step_2.vtu")), expected);
  EXPECT_FALSE(fs::exists(dir.Path("step_3.pvtu")));
}

// The writer tells when it has encoded a piece, before its file is begun: the piece may go then, and the file is
// the one written with the piece kept. A file in pieces for parallel readers reads its arrays to the end: no call.
TEST(VtkPieces, APieceFreedOnceEncodedGivesTheSameFile) {
  ScopedDorvelLibrary library;
  ScopedTempFolder dir;
  // Gives the same content at each call, 3 components for 6 points from a fixed formula, so files
  // of two such pieces can be compared byte by byte.
  const auto piece = [] {
    auto made = TrianglePiece();
    std::vector<double> values(3 * 6);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::sin(static_cast<double>(i));
    made->AddPointResult<double>(OwnedBuffer(values), "u", 3, vtkdtFloat64);
    return made;
  };
  const auto write = [](const TVtkPieceWithAssociatedMemory& APiece, const std::string& AFile) {
    const TVtkPiece* pieces[] = {&APiece.VtkPiece()};
    WriteVtu({}, pieces, vtkboLittleEndian, AFile);
  };
  write(*piece(), dir.Path("kept.vtu"));

  std::unique_ptr<TVtkPieceWithAssociatedMemory> freed = piece();
  const std::uint64_t liveBefore = vtk_xml_writer::LiveHandleCount();
  int calls = 0;
  const std::string file = dir.Path("freed.vtu");
  // Runs inside WriteVtu and destroys the piece being written. From then on the pointer in the
  // array handed to WriteVtu dangles, so the writer must not use the piece after this call.
  vtk_xml_writer::SetEncodedCallback([&] {
    ++calls;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file + ".part"));
    freed.reset();
  });
  const TVtkPiece* pieces[] = {&freed->VtkPiece()};
  WriteVtu({}, pieces, vtkboLittleEndian, file);
  EXPECT_EQ(calls, 1);
  EXPECT_LT(vtk_xml_writer::LiveHandleCount(), liveBefore);
  EXPECT_EQ(Text(file), Text(dir.Path("kept.vtu")));

  // In pieces for parallel readers too: once every piece file is encoded, before any of them is written.
  std::unique_ptr<TVtkPieceWithAssociatedMemory> split = piece();
  // Replaces the first callback, while the counter goes on from 1.
  vtk_xml_writer::SetEncodedCallback([&] {
    ++calls;
    EXPECT_FALSE(fs::exists(dir.Path("split.pvtu")));
    EXPECT_FALSE(fs::exists(dir.Path("split_0.vtu")));
    split.reset();
  });
  vtk_xml_writer::SetPieceCount(2);
  const TVtkPiece* splitPieces[] = {&split->VtkPiece()};
  WriteVtu({}, splitPieces, vtkboLittleEndian, dir.Path("split.pvtu"));
  vtk_xml_writer::SetPieceCount(1);
  // The callback refers to local variables of this test, so it must be removed before they go out
  // of scope.
  vtk_xml_writer::SetEncodedCallback({});
  // One call for each of the two writes: the one in two pieces reports once, not once per piece
  // file.
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(fs::is_regular_file(dir.Path("split.pvtu")));
  EXPECT_TRUE(fs::is_regular_file(dir.Path("split_1.vtu")));
}
