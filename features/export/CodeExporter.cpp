#include "features/export/CodeExporter.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>

#include "model/GenInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace code_export {

std::string Int(std::int64_t AValue) { return std::to_string(AValue); }

}  // namespace code_export

namespace ce = code_export;

std::string TCodeExporter::ModuleName(const std::string& AFilename) {
  std::string name = std::filesystem::path(AFilename).stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = '_';
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) name.insert(0, "_");
  return name;
}

std::string TCodeExporter::Literal(const std::string& AText) {
  std::string out = "\"";
  for (const char c : AText) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c; break;
    }
  }
  return out + "\"";
}

std::string TCodeExporter::Real(double AValue) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, AValue, std::chars_format::general, 17);
  std::string out(text, result.ptr);
  if (out.find_first_of(".eEn") == std::string::npos) out += ".0";
  return out;
}

std::vector<TSoilElem*> TCodeExporter::ListedElements() const {
  std::vector<TSoilElem*> elements;
  for (TSoilElem* element : FDataModel->SoilElementList()) {
    if (element->IsFiltered()) break;
    elements.push_back(element);
  }
  return elements;
}

void TCodeExporter::WriteInterfaceSection(const std::string& AModule, const std::string& ATitle) {
  Line("// clang-format off");
  Line("// The data model of the project " + Literal(ATitle) + " as a code project: its operations rebuild it");
  Line("// statement by statement. Written by the data-model source export; regenerate it, do not edit it.");
  Line("#include \"tests/support/CodeProjects.h\"");
  Line();
  Line("namespace qvx::test {");
  Line("namespace {");
  Line();
  Line("class " + FClass + " final : public TBaseCodeProject {");
  Line("public:");
  Line("  std::string Name() const override { return " + Literal(AModule) + "; }");
  Line("  std::string Title() const override { return " + Literal(ATitle) + "; }");
  Line("  std::unique_ptr<TDataModel> CreateDataModel() const override;");
  Line();
  Line("private:");
  for (const char* operation : {"FillDataModel", "FillGenInfo", "FillSoilMat", "FillClusters", "FillNodes", "FillSoil",
                                "FillStressPoints", "FillPhreaticLines", "FillNodeResults"})
    Line(std::string("  static void ") + operation + "(TDataModel& FDataModel);");
  Line("};");
  Line();
}

void TCodeExporter::WriteCreateProject() {
  Line("std::unique_ptr<TDataModel> " + FClass + "::CreateDataModel() const {");
  Line("  std::unique_ptr<TDataModel> model = test::CreateDataModel();");
  Line("  TDataModel& FDataModel = *model;");
  Line("  FillDataModel(FDataModel);");
  Line("  FillGenInfo(FDataModel);");
  Line("  FillSoilMat(FDataModel);");
  Line("  FillClusters(FDataModel);");
  Line("  FillNodes(FDataModel);");
  Line("  FillSoil(FDataModel);");
  Line("  FillPhreaticLines(FDataModel);");
  Line();
  Line("  FDataModel.InitializeSoilElements();");
  Line("  FillStressPoints(FDataModel);");
  Line("  FillNodeResults(FDataModel);");
  Line("  return model;");
  Line("}");
  Line();
}

void TCodeExporter::WriteFillDataModel() {
  Line("void " + FClass + "::FillDataModel(TDataModel& FDataModel) {");
  Line("  FDataModel.GenInfo()->SetNrNodesPerElement(" + ce::Int(FDataModel->GenInfo()->NrNodesPerElement()) + ");");
  Line(std::string("  FDataModel.SetIs3D(") + (FDataModel->Is3D() ? "true" : "false") + ");");
  Line("}");
  Line();
}

void TCodeExporter::WriteFillGenInfo() {
  const TGenInfo& info = *FDataModel->GenInfo();
  Line("void " + FClass + "::FillGenInfo(TDataModel& FDataModel) {");
  Line("  TGenInfo& info = *FDataModel.GenInfo();");
  Line("  info.SetGravityAngle(" + Real(info.GravityAngle()) + ");");
  Line("  info.SetAccelerationX(" + Real(info.AccelerationX()) + ");");
  Line("  info.SetAccelerationY(" + Real(info.AccelerationY()) + ");");
  Line("  info.SetGravity(" + Real(info.Gravity()) + ");");
  Line("  info.SetWWater(" + Real(info.WWater()) + ");");
  Line("  info.SetDeclination(" + Real(info.Declination()) + ");");
  Line("  info.SetNrStressPointsPerElement(" + ce::Int(info.NrStressPointsPerElement()) + ");");
  Line("  info.SetNrMaterialPointsPerElement(" + ce::Int(info.NrMaterialPointsPerElement()) + ");");
  Line("  info.SetNrNodes(" + ce::Int(info.NrNodes()) + ");");
  Line("  info.SetNumIntEl(" + ce::Int(info.NumIntEl()) + ");");
  Line("  info.SetNrSoilElements(" + ce::Int(info.NrSoilElements()) + ");");
  Line("  info.SetSmallestElem(" + Real(info.SmallestElem()) + ");");
  Line("  info.SetNumSeg(" + ce::Int(info.NumSeg()) + ");");
  Line("  info.SetNrSideNodes(" + ce::Int(info.NrSideNodes()) + ");");
  Line("  info.SetNrSideStressPoints(" + ce::Int(info.NrSideStressPoints()) + ");");
  Line("}");
  Line();
}

void TCodeExporter::WriteFillSoilMat() {
  Line("void " + FClass + "::FillSoilMat(TDataModel&) {}");
  Line();
}

void TCodeExporter::WriteFillClusters() {
  Line("void " + FClass + "::FillClusters(TDataModel& FDataModel) {");
  const TClusterList& clusters = FDataModel->Clusters();
  if (clusters.Count() > 0) Line("  TCluster* cluster = nullptr;");
  for (std::int32_t c = 0; c < clusters.Count(); ++c) {
    const TCluster& cluster = *clusters[c];
    Line("  cluster = FDataModel.AddCluster(" + ce::Int(cluster.ID()) + ");");
    Line("  cluster->SetSoilMatNo(" + ce::Int(cluster.SoilMatNo()) + ");");
    std::int32_t listed = 0;
    for (const TSoilElem* element : ListedElements())
      if (element->ClusterID() == cluster.ID()) ++listed;
    Line("  cluster->AnticipateSoilElementCount(" + ce::Int(listed) + ");");
  }
  Line("}");
  Line();
}

void TCodeExporter::WriteFillNodes() {
  Line("void " + FClass + "::FillNodes(TDataModel& FDataModel) {");
  const TNodeList& nodes = FDataModel->Nodes();
  for (std::int32_t i = 0; i < nodes.Count(); ++i) {
    const TNode node = nodes[i];
    const TQvxPointRec& p = node.Coord();
    Line("  FDataModel.Nodes().AddNode(" + ce::Int(node.ID()) + ", " + Real(p.X) + ", " + Real(p.Y) + ", " + Real(p.Z) +
         ");");
  }
  Line("}");
  Line();
}

void TCodeExporter::WriteFillSoil() {
  const std::vector<TSoilElem*> elements = ListedElements();
  Line("void " + FClass + "::FillSoil(TDataModel& FDataModel) {");
  Line("  FDataModel.AnticipateSoilElementCount(" + ce::Int(static_cast<std::int64_t>(elements.size())) + ");");
  Line("  std::vector<TNode> nodes(" + ce::Int(FDataModel->GenInfo()->NrNodesPerElement()) + ");");
  Line("  TSoilElem* soil = nullptr;");
  Line("  TCluster* cluster = nullptr;");
  // An element's place in its cluster: the number of its cluster's elements listed before it.
  std::map<std::int32_t, std::int32_t> placed;
  for (const TSoilElem* element : elements) {
    Line("  cluster = FDataModel.Clusters().GetClusterByID(" + ce::Int(element->ClusterID()) + ");");
    Line("  soil = FDataModel.CreateNewSoilElement(" + ce::Int(element->GlobalID().AsOneBasedIndex()) +
         ", cluster, true, " + ce::Int(placed[element->ClusterID()]++) + ", false);");
    Line("  nodes.resize(" + ce::Int(element->NodeCount()) + ");");
    for (std::int32_t n = 0; n < element->NodeCount(); ++n)
      Line("  nodes[" + ce::Int(n) + "] = FDataModel.Nodes().Get(" + ce::Int(element->Node(n).ID()) + ");");
    Line("  soil->SetNodes(nodes);");
    Line("  soil->TestFilter();");
    Line("  soil->TestDegenerated();");
    Line(std::string("  soil->SetIsActive(") + (element->IsActive() ? "true" : "false") + ");");
    Line("  soil->CalculateDet();");
    Line();
  }
  Line("}");
  Line();
}

void TCodeExporter::WriteFillStressPoints() {
  Line("void " + FClass + "::FillStressPoints(TDataModel& FDataModel) {");
  Line("  FDataModel.InitializeStressPoints();");
  Line("  TSoilElem* soil = nullptr;");
  std::int32_t place = 0;
  for (const TSoilElem* element : ListedElements()) {
    Line("  soil = FDataModel.SoilElementList()[" + ce::Int(place++) + "];");
    for (std::int32_t i = 0; i < element->GetNrStressPoints(); ++i) {
      const TStressPoint* point = element->GetStressPoint(i);
      if (!point) continue;
      const TQvxPointRec p = point->Coord();
      Line("  soil->GetStressPoint(" + ce::Int(i) + ")->SetCoord({" + Real(p.X) + ", " + Real(p.Y) + ", " + Real(p.Z) +
           "});");
    }
    Line();
  }
  Line("}");
  Line();
}

void TCodeExporter::WriteFillNodeResults() {
  Line("void " + FClass + "::FillNodeResults(TDataModel&) {}");
  Line();
}

void TCodeExporter::WriteFillPhreaticLines() {
  Line("void " + FClass + "::FillPhreaticLines(TDataModel& FDataModel) {");
  const TNodeList& line = FDataModel->IPhreaticLine();
  for (std::int32_t i = 0; i < line.Count(); ++i) {
    const TQvxPointRec& p = line[i].Coord();
    Line("  FDataModel.IPhreaticLine().Add(" + Real(p.X) + ", " + Real(p.Y) + ", " + Real(p.Z) + ");");
  }
  const TClusterList& clusters = FDataModel->Clusters();
  for (std::int32_t c = 0; c < clusters.Count(); ++c) {
    const TNodeList& own = clusters[c]->PhreaticLine();
    for (std::int32_t i = 0; i < own.Count(); ++i) {
      const TQvxPointRec& p = own[i].Coord();
      Line("  FDataModel.Clusters()[" + ce::Int(c) + "]->PhreaticLine().Add(" + Real(p.X) + ", " + Real(p.Y) + ", " +
           Real(p.Z) + ");");
    }
  }
  Line("}");
  Line();
}

void TCodeExporter::Export(const std::string& AFilename, TDataModel& ADataModel, const std::string& ATitle) {
  FDataModel = &ADataModel;
  FFilename = AFilename;
  FLines.clear();
  const std::string module = ModuleName(AFilename);
  FClass = "TCodeProject_" + module;
  if (!ADataModel.GenInfo()) throw EArgumentException("The model has no general information to export");
  WriteInterfaceSection(module, ATitle);
  WriteCreateProject();
  WriteFillDataModel();
  WriteFillSoilMat();
  WriteFillGenInfo();
  WriteFillClusters();
  WriteFillNodes();
  WriteFillSoil();
  WriteFillStressPoints();
  WriteFillNodeResults();
  WriteFillPhreaticLines();
  Line("const bool registered = TCodeProjectList::Instance().Add(std::make_unique<" + FClass + ">());");
  Line();
  Line("}  // namespace");
  Line("}  // namespace qvx::test");
  Line("// clang-format on");
  std::ofstream out(FFilename, std::ios::binary | std::ios::trunc);
  if (!out) throw EInOutError("Cannot create file \"" + FFilename + "\"");
  out << "\xEF\xBB\xBF" << Text();
  if (!out) throw EInOutError("Cannot write file \"" + FFilename + "\"");
}

std::string TCodeExporter::Text() const {
  std::string text;
  for (const std::string& line : FLines) text += line + "\r\n";
  return text;
}

}  // namespace qvx
