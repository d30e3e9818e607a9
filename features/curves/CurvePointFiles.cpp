/*
 * Resolves curve points stored as node or stress point numbers against the data model and puts
 * them into a point list, and writes post-calculation points out as XML. Two readers, one for
 * tab-separated text and one for the binary blocks of each phase's file, both end in
 * AddCurvePointFromID, which looks the number up, adds the point or finds the one already listed,
 * and reports it through the callback. Identification, name and GUID travel only through that
 * callback. The data model must therefore already hold its nodes and stress points, since numbers
 * it does not know are dropped silently.
 */
#include "features/curves/CurvePointFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <vector>

#include "features/curves/CurvePoints.h"
#include "loaders/BlockFile.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/CaseInsensitiveFiles.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace curve_point_files {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

// Leading and trailing blanks and control characters removed.
std::string_view Trimmed(std::string_view AText) {
  while (!AText.empty() && static_cast<unsigned char>(AText.front()) <= ' ') AText.remove_prefix(1);
  while (!AText.empty() && static_cast<unsigned char>(AText.back()) <= ' ') AText.remove_suffix(1);
  // The loops above compare bytes as unsigned, so UTF-8 bytes from 0x80 up are kept; as negative
  // chars they would count as blanks. A line of blanks alone ends up empty.
  return AText;
}

// The fields are views into ALine and live no longer than its text. Empty fields are kept, so
// "12", tab, "A", tab gives three fields, and an empty line gives one.
std::vector<std::string_view> SplitAtTabs(std::string_view ALine) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = ALine.find('\t');
    fields.push_back(ALine.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    ALine.remove_prefix(tab + 1);
  }
}

// A point already in the list is looked up and returned, so a duplicate still reaches the caller's
// callback with its own texts. Null means it could be neither added nor found.
TNodeStressPoint* HeldOrAdded(TNodeStressPointList& AList, const TPointVariant& APoint) {
  if (TNodeStressPoint* added = AList.AddIfNotExists(APoint)) return added;
  TNodeStressPoint* held = nullptr;
  return AList.IsKnown(APoint, held, TStructureType::fsNone) ? held : nullptr;
}

}  // namespace curve_point_files

void AddCurvePointFromID(TNodeStressPointList& AList, TCurvePointType AType, TDataModel& ADataModel, std::int32_t AID,
                         const std::string& AIdentification, const std::string& AName, const std::string& AGUID,
                         TCurvePointCalcOrigin AOrigin, const TCurvePointReadProc& ACurvePointAdded) {
  // Numbers below 1 mean no point. This also catches the 0 that ParseCurvePointLine passes for an
  // unreadable number, and it comes before the type check, so such a number never throws.
  if (AID < 1) return;
  TNodeStressPoint* point = nullptr;
  switch (AType) {
    case TCurvePointType::cptNode:
      if (const TNode node = CurvePointNodeByID(ADataModel, AID))
        point = curve_point_files::HeldOrAdded(AList, TPointVariant(node));
      break;
    case TCurvePointType::cptStressPoint:
      if (TStressPoint* stressPoint = ADataModel.StressPoints().Get(AID))
        point = curve_point_files::HeldOrAdded(AList, TPointVariant(stressPoint));
      break;
    case TCurvePointType::cptMaterialPoint: throw Exception("Reading of material points is not yet implemented (CPS)");
    default: throw Exception(Format("Invalid curve point type: %d", {static_cast<int>(AType)}));
  }
  // The callback runs both for new points and for those already listed, but not when the lookup
  // failed.
  if (point && ACurvePointAdded) ACurvePointAdded(*point, AOrigin, AIdentification, AName, AGUID);
}

void ParseCurvePointLine(std::string_view ALine, TCurvePointType AType, TNodeStressPointList& AList,
                         TDataModel& ADataModel, const TCurvePointReadProc& ACurvePointAdded) {
  const std::vector<std::string_view> fields = curve_point_files::SplitAtTabs(ALine);
  // A single field carries no identification; section headers of an unknown name also end here and
  // leave the current type unchanged.
  if (fields.size() < 2) return;
  std::int32_t id = 0;
  if (!TryStrToInt(fields[0], id)) id = 0;
  // Name and GUID are taken only together: with two or three fields both stay empty, and fields
  // after the fourth are ignored.
  const bool all = fields.size() >= 4;
  AddCurvePointFromID(AList, AType, ADataModel, id, std::string(fields[1]), all ? std::string(fields[2]) : "",
                      all ? std::string(fields[3]) : "", TCurvePointCalcOrigin::cpcoPreCalc, ACurvePointAdded);
}

void ReadCurvePointsFromCPSText(std::string_view AText, TNodeStressPointList& AList, TDataModel& ADataModel,
                                const TCurvePointReadProc& ACurvePointAdded) {
  // The mark is not a blank, so Trimmed would leave it in place. A first line "[SoilStressPoints]"
  // would then not match, and its points would be looked up as nodes.
  if (AText.starts_with(curve_point_files::Bom)) AText.remove_prefix(curve_point_files::Bom.size());
  // Lines ahead of the first section header count as nodes.
  TCurvePointType type = TCurvePointType::cptNode;
  while (!AText.empty()) {
    const std::size_t end = AText.find_first_of("\r\n");
    const std::string_view line = curve_point_files::Trimmed(AText.substr(0, end));
    // The last line may lack a line end; adding 1 to npos would give 0, remove nothing and loop
    // forever. A CR LF pair is cut at the CR, and the LF left over makes an empty line that is
    // skipped.
    AText.remove_prefix(end == std::string_view::npos ? AText.size() : end + 1);
    if (line.empty()) continue;
    if (line == "[SoilNodes]") type = TCurvePointType::cptNode;
    else if (line == "[SoilStressPoints]") type = TCurvePointType::cptStressPoint;
    else ParseCurvePointLine(line, type, AList, ADataModel, ACurvePointAdded);
  }
}

void ReadCurvePointsFromCPS(TNodeStressPointList& AList, const std::string& AFileName, TDataModel& ADataModel,
                            const TCurvePointReadProc& ACurvePointAdded) {
  const std::string file = ExistingFileIgnoringCase(AFileName);
  // A file that does not exist adds no points and is no error, whereas one that exists but cannot
  // be opened throws.
  if (file.empty()) return;
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw EFOpenError(Format("Cannot open file \"%s\"", {file}));
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) throw EReadError(Format("The curve point file \"%s\" could not be read", {file}));
  ReadCurvePointsFromCPSText(text, AList, ADataModel, ACurvePointAdded);
}

void ReadCurvePointBlock(TBinaryFile& AFile, TCurvePointType AType, const std::string& ABlockName,
                         TDataModel& ADataModel, TNodeStressPointList& AList,
                         const TCurvePointReadProc& ACurvePointAdded) {
  // Two blocks share one name and differ in type: the integers are the point numbers, the texts
  // their descriptions.
  auto* ids = dynamic_cast<TIntegerBlock*>(AFile.GetByName(ABlockName, btInteger));
  if (!ids || ids->Count() < 1) return;
  auto* texts = dynamic_cast<TTextBlock*>(AFile.GetByName(ABlockName, btText));
  if (!texts) return;
  const std::int64_t n = ids->Count();
  const std::int64_t t = texts->Count();
  // The texts must divide evenly among the points, otherwise none is read. With 3 points and 9
  // texts k is 3, and the point at index 1 owns texts 3, 4 and 5; 7 texts would reject the block.
  if (t % n != 0) return;
  const std::int64_t k = t / n;
  const auto text = [&](std::int64_t AIndex) { return texts->GetStringValue(static_cast<std::int32_t>(AIndex)); };
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int32_t id = ids->GetValue(static_cast<std::int32_t>(i));
    // With no texts at all (k = 0) a point has no identification either.
    const std::string identification = k > 0 ? text(k * i) : std::string();
    const std::string name = k > 1 ? text(k * i + 1) : std::string();
    const std::string guid = k > 2 ? text(k * i + 2) : std::string();
    AddCurvePointFromID(AList, AType, ADataModel, id, identification, name, guid, TCurvePointCalcOrigin::cpcoPreCalc,
                        ACurvePointAdded);
  }
}

void ReadCurvePointsFromCXX(const TPhaseDataList& APhases, const TProjectDir& AProjectDir, TDataModel& ADataModel,
                            TNodeStressPointList& AList, const TCurvePointReadProc& ACurvePointAdded) {
  // Wraps the caller's callback so that names are reserved even when the caller passed none. Only
  // names of points found in the model are reserved, after the caller has been told.
  const TCurvePointReadProc reserving = [&](TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin,
                                            const std::string& AIdentification, const std::string& AName,
                                            const std::string& AGUID) {
    if (ACurvePointAdded) ACurvePointAdded(APoint, AOrigin, AIdentification, AName, AGUID);
    if (!AName.empty()) ADataModel.ReservedObjectNames().insert(AName);
  };
  for (std::int32_t i = 0; i < APhases.Count(); ++i) {
    const TPhaseData* phase = APhases.Items(i);
    if (!phase) continue;
    const std::string file = ExistingFileIgnoringCase(AProjectDir.GetCNN(phase->PhaseNr()));
    // Phases without a file are passed over. A point stored by several phases is listed once but
    // reported for each of them.
    if (file.empty()) continue;
    TBinaryFile blocks(file, cmInMemory, imFullIndex);
    ReadCurvePointBlock(blocks, TCurvePointType::cptNode, "SOILNOD", ADataModel, AList, reserving);
    ReadCurvePointBlock(blocks, TCurvePointType::cptStressPoint, "SOILSTP", ADataModel, AList, reserving);
  }
}

void SaveNodeStressPointToXML(const TNodeStressPoint& ANSP, pugi::xml_node& AParent) {
  if (ANSP.IsNode()) AParent.append_child("NodeID").text().set(ANSP.ID());
  else if (ANSP.IsStressPoint()) AParent.append_child("StressPointID").text().set(ANSP.ID());
  // The enum is stored as its number, so reordering TStructureType would change the meaning of
  // files already saved.
  AParent.append_child("StructureType").text().set(static_cast<int>(ANSP.StructureType()));
  AParent.append_child("StructureNr").text().set(ANSP.StructureID());
}

void SaveCurvePointToXML(TCurvePoint& APoint, pugi::xml_node& AParent) {
  pugi::xml_node node = AParent.append_child("NodeStressPointNode");
  SaveNodeStressPointToXML(APoint.NodeStressPoint(), node);
  // The stored text: a point without one keeps the default of its type and number.
  const auto* identification = APoint.Property<TIPNodeIdentification>("Identification");
  node.append_child("Identification").text().set(identification ? identification->StoredValue().c_str() : "");
  node.append_child("Name").text().set(APoint.Name().c_str());
  node.append_child("GUID").text().set(APoint.UniqueID().AsText().c_str());
}

void SaveNodeStressPointList(TCurvePoints& APoints, const std::string& AFileName) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(AFileName).parent_path();
  // A missing folder means nothing is written, without an exception. A bare file name has an empty
  // parent path and skips this check.
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) return;
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("NodeStressPointList");
  for (const TCurvePointType type :
       {TCurvePointType::cptNode, TCurvePointType::cptStressPoint, TCurvePointType::cptMaterialPoint}) {
    TCurvePointList& list = APoints.GetPoints(type, TCurvePointCalcOrigin::cpcoPostCalc);
    for (int i = 0; i < list.Count(); ++i)
      if (TCurvePoint* point = list.GetCurvePoint(i)) SaveCurvePointToXML(*point, root);
  }
  document.save_file(AFileName.c_str(), "  ", pugi::format_default, pugi::encoding_utf8);
}

}  // namespace qvx
