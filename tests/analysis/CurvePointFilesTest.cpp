// The files of curve points: the CPS text file written and read back (its
// bytes, its lenient reading of damaged lines), the blocks of the phase files
// (texts per ID, counts that do not fit, names that become reserved), and the
// NSL file of the post-calc points read back by the point list's loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "features/curves/CurvePointFiles.h"
#include "features/curves/CurvePoints.h"
#include "loaders/BlockFile.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "model/MaterialPoints.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "tests/support/CurvePointFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace curve_point_files_test {

using test::CurvePointProject;
constexpr auto PreCalc = TCurvePointCalcOrigin::cpcoPreCalc;
constexpr auto PostCalc = TCurvePointCalcOrigin::cpcoPostCalc;

// What a callback heard: kind and number of the point, origin, and the texts.
struct TRead {
  bool Node;
  std::int32_t ID;
  TCurvePointCalcOrigin Origin;
  std::string Identification, Name, GUID;
  // Lets whole lists of reads be compared in one expectation, including their order.
  friend bool operator==(const TRead&, const TRead&) = default;
};

// GoogleTest finds this by its name and argument type and uses it to print a read when a
// comparison fails. The origin is compared but not printed.
void PrintTo(const TRead& ARead, std::ostream* AStream) {
  *AStream << (ARead.Node ? "node " : "stress point ") << ARead.ID << " '" << ARead.Identification << "' '"
           << ARead.Name << "' '" << ARead.GUID << "'";
}

// Collects what a loader reports. The callback holds this, so the reader must stay in place while
// it is in use, and reads from several calls add up in one list.
struct Reader {
  std::vector<TRead> Reads;
  TCurvePointReadProc Proc() {
    return [this](TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin, const std::string& AIdentification,
                  const std::string& AName, const std::string& AGUID) {
      Reads.push_back({APoint.IsNode(), APoint.ID(), AOrigin, AIdentification, AName, AGUID});
    };
  }
};

std::string ReadBytes(const std::filesystem::path& AFile) {
  // Opened as binary so that line ends arrive unchanged; text mode on Windows would turn CR LF
  // into LF. A file that cannot be opened gives an empty string.
  std::ifstream stream(AFile, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

TEST(CurvePointFiles, TheCPSFileHoldsThePreCalcPointsAndReadsBack) {
  CurvePointProject project;
  TCurvePoints& points = *project.Points;
  const std::string guid = "{0A1B2C3D-0000-4000-8000-00000000002A}";
  points.AddPoint(project.Node(5), PreCalc, "Crest", "Top", guid);
  // Added without any text, so the collection generates the name CN_1 and a unique ID. The
  // identification is written as an empty field.
  points.AddPoint(project.Node(2), PreCalc, "", "", "");
  points.AddPoint(project.StressPoint(3), PreCalc, "Deep", "", "");
  points.AddPoint(project.Node(7), PostCalc, "After", "", "");  // not written
  test::ScopedTempFolder folder;
  const std::string file = (std::filesystem::path(folder.Folder()) / "box.cps").string();
  points.SaveToCPSFile(file);
  const std::string bytes = ReadBytes(file);
  // Generated unique IDs are not known beforehand, so they are taken from the points before the
  // expected bytes are put together.
  const std::string cs1 = points.GetPoints(TCurvePointType::cptStressPoint, PreCalc).GetItem(0)->UniqueID().AsText();
  const std::string cn2 = points.GetPoints(TCurvePointType::cptNode, PreCalc).GetItem(1)->UniqueID().AsText();
  // The file starts with a UTF-8 byte order mark, and its lines end in CR LF. Fields are separated
  // by tabs: number, identification, name, unique ID. Points stand in the order they were added,
  // node 5 before node 2, and not sorted by number.
  EXPECT_EQ(bytes, "\xEF\xBB\xBF[SoilNodes]\r\n5\tCrest\tTop\t" + guid + "\r\n2\t\tCN_1\t" + cn2 +
                       "\r\n[SoilStressPoints]\r\n3\tDeep\tCS_1\t" + cs1 + "\r\n");

  TNodeStressPointList list(&project.Model->Nodes(), &project.Model->StressPoints(), &project.Model->StructureList());
  Reader reader;
  ReadCurvePointsFromCPS(list, file, *project.Model, reader.Proc());
  EXPECT_EQ(reader.Reads, (std::vector<TRead>{{true, 5, PreCalc, "Crest", "Top", guid},
                                              {true, 2, PreCalc, "", "CN_1", cn2},
                                              {false, 3, PreCalc, "Deep", "CS_1", cs1}}));
  EXPECT_EQ(list.Count(), 3);

  // Read into another project's collection, the points come back as they were.
  CurvePointProject other;
  for (const TRead& r : reader.Reads)
    other.Points->AddPoint(r.Node ? other.Node(r.ID) : other.StressPoint(r.ID), r.Origin, r.Identification, r.Name,
                           r.GUID);
  TCurvePoint* crest = other.Points->GetPoints(TCurvePointType::cptNode, PreCalc).GetCurvePoint(0);
  EXPECT_EQ(crest->Name(), "Top");
  EXPECT_EQ(crest->Identification(), "Crest");
  EXPECT_EQ(crest->UniqueID().AsText(), guid);
  // The empty identification came back empty from the file. It is the collection that turns it
  // into "Node 2" when the point is added.
  EXPECT_EQ(other.Points->GetPoints(TCurvePointType::cptNode, PreCalc).GetCurvePoint(1)->Identification(), "Node 2");

  // No file: nothing read, nothing raised.
  ReadCurvePointsFromCPS(list, file + ".gone", *project.Model, reader.Proc());
  // The reader still holds the three reads from before, so an unchanged count shows that the
  // callback was not called.
  EXPECT_EQ(reader.Reads.size(), 3u);
}

TEST(CurvePointFiles, DamagedCPSLinesReadWhatTheyCan) {
  CurvePointProject project;
  TNodeStressPointList list(&project.Model->Nodes(), &project.Model->StressPoints(), &project.Model->StructureList());
  Reader reader;
  // A damaged line costs only itself, and reading goes on with the next. Lines before the first
  // section count as nodes, and leading blanks before a number are accepted.
  const std::string text =
      "  4\tBefore any section\r\n"  // a node
      "[SoilStressPoints]\n"         // LF alone ends a line too
      "2\tThree\tfields\r\n"         // identification, no name
      "2a\tNot a number\r\n"         // dropped
      "0\tZero\r\n"                  // dropped
      "99999\tBeyond the model\r\n"  // dropped
      "7\r\n"                        // one field: ignored
      "\r\n\t\r\n"                   // blank lines
      "[SoilNodes]\r\n"
      "4\tAgain\tN\tbroken guid\t\r\n"  // read twice, held once
      "1\tOne\tA\t{}\textra\r\n";
  ReadCurvePointsFromCPSText(text, list, *project.Model, reader.Proc());
  // The unique ID is handed on as it stands, without a check of its form, and a field after it is
  // ignored.
  EXPECT_EQ(reader.Reads, (std::vector<TRead>{{true, 4, PreCalc, "Before any section", "", ""},
                                              {false, 2, PreCalc, "Three", "", ""},
                                              {true, 4, PreCalc, "Again", "N", "broken guid"},
                                              {true, 1, PreCalc, "One", "A", "{}"}}));
  // Four reads but three points: node 4 is reported twice, while the list holds it once, next to
  // stress point 2 and node 1.
  EXPECT_EQ(list.Count(), 3);
}

// Both calls have to fail before anything is added, so the list is still empty at the end.
TEST(CurvePointFiles, MaterialPointsCannotBeReadByID) {
  CurvePointProject project;
  TNodeStressPointList list(&project.Model->Nodes(), &project.Model->StressPoints(), &project.Model->StructureList());
  EXPECT_EQ(test::MessageOf([&] {
              AddCurvePointFromID(list, TCurvePointType::cptMaterialPoint, *project.Model, 1, "", "", "", PreCalc, {});
            }),
            "Reading of material points is not yet implemented (CPS)");
  EXPECT_EQ(test::MessageOf([&] {
              // The cast makes a value outside the known types, and the message names its number.
              AddCurvePointFromID(list, static_cast<TCurvePointType>(7), *project.Model, 1, "", "", "", PreCalc, {});
            }),
            "Invalid curve point type: 7");
  EXPECT_EQ(list.Count(), 0);
}

// A phase file's pair of blocks: the IDs and the texts.
void AddPair(TBinaryFile& AFile, const std::string& AName, std::vector<std::int32_t> AIDs,
             std::vector<std::string> ATexts) {
  // The two blocks share one name and are told apart by their kind, integers or texts.
  TIntegerBlock* ids = AFile.AddIntegerBlock(AName);
  for (const std::int32_t id : AIDs) ids->Add(id);
  TTextBlock* texts = AFile.AddTextBlock(AName);
  for (const std::string& text : ATexts) texts->Add(text);
}

TEST(CurvePointFiles, PhaseFileBlocksGiveOneToThreeTextsPerPoint) {
  CurvePointProject project;
  struct TCase {
    const char* Name;
    std::vector<std::int32_t> IDs;
    std::vector<std::string> Texts;
    std::vector<TRead> Reads;
  };
  // The number of texts divided by the number of IDs gives the texts per point. Three texts for
  // one ID make three, while three texts for two IDs do not divide and nothing is read. An ID
  // outside the model still uses up its share: of -1, 0, 2 and 100000 with the texts a to d, point
  // 2 gets "c".
  const std::vector<TCase> cases = {
      {"identification only", {1, 2}, {"A", "B"}, {{false, 1, PreCalc, "A", "", ""}, {false, 2, PreCalc, "B", "", ""}}},
      {"with name", {3}, {"C", "SP_C"}, {{false, 3, PreCalc, "C", "SP_C", ""}}},
      {"with unique ID", {3}, {"C", "SP_C", "{x}"}, {{false, 3, PreCalc, "C", "SP_C", "{x}"}}},
      {"four texts: three read", {3}, {"C", "SP_C", "{x}", "more"}, {{false, 3, PreCalc, "C", "SP_C", "{x}"}}},
      {"no multiple", {1, 2}, {"A", "B", "C"}, {}},
      {"IDs outside the model dropped", {-1, 0, 2, 100000}, {"a", "b", "c", "d"}, {{false, 2, PreCalc, "c", "", ""}}},
      {"no texts", {2}, {}, {{false, 2, PreCalc, "", "", ""}}},
      {"no IDs", {}, {"A"}, {}},
  };
  for (const TCase& c : cases) {
    // File, list and reader are new for each case, so no point or read carries over from the one
    // before.
    TBinaryFile file;
    AddPair(file, "SOILSTP", c.IDs, c.Texts);
    TNodeStressPointList list(&project.Model->Nodes(), &project.Model->StressPoints(), &project.Model->StructureList());
    Reader reader;
    ReadCurvePointBlock(file, TCurvePointType::cptStressPoint, "SOILSTP", *project.Model, list, reader.Proc());
    EXPECT_EQ(reader.Reads, c.Reads) << c.Name;
  }
  // A missing text block reads nothing.
  TBinaryFile file;
  // Only the integer block is added. This differs from the case "no texts", where an empty text
  // block exists and the point is still read.
  file.AddIntegerBlock("SOILNOD")->Add(1);
  TNodeStressPointList list(&project.Model->Nodes(), &project.Model->StressPoints(), &project.Model->StructureList());
  Reader reader;
  ReadCurvePointBlock(file, TCurvePointType::cptNode, "SOILNOD", *project.Model, list, reader.Proc());
  EXPECT_TRUE(reader.Reads.empty());
}

TEST(CurvePointFiles, PhaseFilesAreReadInPhaseOrderAndTheirNamesReserved) {
  CurvePointProject project;
  test::ScopedTempFolder folder;
  const std::string projectFile = (std::filesystem::path(folder.Folder()) / "box.p3dat").string();
  const TProjectDir dir(projectFile, "", omNormal);
  TPhaseDataList phases;
  for (const std::int32_t number : {0, 1, 2}) {
    auto* phase = new TPhaseData();
    phase->Parameters().PhaseNr = number;
    phases.Add(phase);
  }
  {
    TBinaryFile first;
    // Four texts for two IDs make pairs: node 3 gets "Toe" and CN_1, node 1 gets "Crest" and CN_2.
    AddPair(first, "SOILNOD", {3, 1}, {"Toe", "CN_1", "Crest", "CN_2"});
    AddPair(first, "SOILSTP", {2}, {"Deep"});
    first.SaveAsBinary(dir.GetCNN(0), false);
    TBinaryFile third;  // phase 1 has no file
    AddPair(third, "SOILNOD", {3}, {"Toe again", "CN_1"});
    third.SaveAsBinary(dir.GetCNN(2), false);
  }
  TNodeStressPointList list(&project.Model->Nodes(), &project.Model->StressPoints(), &project.Model->StructureList());
  Reader reader;
  ReadCurvePointsFromCXX(phases, dir, *project.Model, list, reader.Proc());
  // Phase 0 comes first, its nodes before its stress points, then phase 2. Phase 1 is passed over
  // without an error because its file does not exist. Node 3 is reported by both files.
  EXPECT_EQ(reader.Reads, (std::vector<TRead>{{true, 3, PreCalc, "Toe", "CN_1", ""},
                                              {true, 1, PreCalc, "Crest", "CN_2", ""},
                                              {false, 2, PreCalc, "Deep", "", ""},
                                              {true, 3, PreCalc, "Toe again", "CN_1", ""}}));
  EXPECT_EQ(list.Count(), 3);
  // A generated name skips the names of the calculation files.
  project.Points->AddPoint(project.Node(9), PreCalc, "", "", "");
  // Reading reserved CN_1 and CN_2, although the callback only recorded the points and added none
  // to the project. The next free name is therefore CN_3.
  EXPECT_EQ(project.Points->GetPoints(TCurvePointType::cptNode, PreCalc).GetItem(0)->Name(), "CN_3");
}

TEST(CurvePointFiles, TheNSLFileHoldsThePostCalcPointsAndReadsBack) {
  CurvePointProject project;
  TCurvePoints& points = *project.Points;
  // The stress point is added before the node, so the order in the file has to come from the kind
  // of point and not from the order of adding.
  points.AddPoint(project.StressPoint(2), PostCalc, "Deep", "", "");
  points.AddPoint(project.Node(3), PostCalc, "Crest", "Top", "");
  points.AddPoint(project.Node(4), PreCalc, "Before", "", "");  // not written
  TMaterialPointWithCoordinateRec material;
  material.Initialize(12, 0.1, 0.2, 0.3);
  points.AddPoint(TNodeStressPoint(TPointVariant(material)), PostCalc, "M", "", "");
  test::ScopedTempFolder folder;
  const std::string file = (std::filesystem::path(folder.Folder()) / "box.nsl").string();
  points.SaveToNSLFile(file);
  const std::string xml = ReadBytes(file);
  // Nodes first, then stress points, then the material point with only its structure and texts.
  const std::size_t node = xml.find("<NodeID>3</NodeID>");
  const std::size_t stress = xml.find("<StressPointID>2</StressPointID>");
  const std::size_t materialName = xml.find("<Identification>M</Identification>");
  // These checks come before the comparisons because npos is the largest possible position. A
  // missing entry would otherwise pass as one that comes last.
  ASSERT_NE(node, std::string::npos);
  ASSERT_NE(stress, std::string::npos);
  ASSERT_NE(materialName, std::string::npos);
  EXPECT_LT(node, stress);
  EXPECT_LT(stress, materialName);
  EXPECT_EQ(xml.find("Before"), std::string::npos);
  // The search starts at the stress point, so it shows that no node is written after it, and that
  // the material point brings no node number.
  EXPECT_EQ(xml.find("<NodeID>", stress), std::string::npos);

  TNodeStressPointList list(&project.Model->Nodes(), &project.Model->StressPoints(), &project.Model->StructureList());
  std::vector<std::string> read;
  // This loader's callback differs from the one used for the other files: it gets a pointer to the
  // point and a flag in place of the origin. Each read is kept as one line of text.
  list.Load(file, [&](TNodeStressPoint* APoint, bool, const std::string& AIdentification, const std::string& AName,
                      const std::string& AGUID) {
    read.push_back(std::to_string(APoint->ID()) + " " + AIdentification + " " + AName + " " + AGUID);
  });
  const std::string top = points.GetPoints(TCurvePointType::cptNode, PostCalc).GetItem(0)->UniqueID().AsText();
  const std::string cs1 = points.GetPoints(TCurvePointType::cptStressPoint, PostCalc).GetItem(0)->UniqueID().AsText();
  // Only the first two entries are fixed, the node and the stress point. How the material point
  // reads back is left open.
  ASSERT_GE(read.size(), 2u);
  EXPECT_EQ(read[0], "3 Crest Top " + top);
  EXPECT_EQ(read[1], "2 Deep CS_1 " + cs1);

  // A project folder that is gone: no file, no error.
  const std::string gone = (std::filesystem::path(folder.Folder()) / "gone" / "box.nsl").string();
  points.SaveToNSLFile(gone);
  // Saving must neither raise an error nor create the missing folder along with the file.
  EXPECT_FALSE(std::filesystem::exists(gone));
}

}  // namespace curve_point_files_test
}  // namespace qvx
