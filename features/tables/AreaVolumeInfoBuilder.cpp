/*
 * Builds the information tree on the area of a 2D model or the volume of a 3D one: the bounds, the
 * total and one row per cluster. Build reads the project's data model, sums the soil elements in
 * one pass and only then writes the rows, so the total and the cluster sums come from the same
 * elements. Values stay in storage units while they are summed; QuantityText converts them as each
 * row is made. The root returned to the caller also carries the column widths, which ResizeColums
 * applies to a tree.
 */
#include "features/tables/AreaVolumeInfoBuilder.h"

#include <unordered_map>

#include "core/Box.h"
#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "features/tables/InfoTableBuilder.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "runtime/Format.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace area_volume_info_builder {

TCalcRootTreeNodeInfoNormal::TCalcRootTreeNodeInfoNormal(const std::string& ADescription,
                                                         TVisualizationProject_Abstract* AProjectManager)
    : TRootTreeNodeInfo(ADescription, AProjectManager) {
  // Widths before screen scaling; ResizeColums reads exactly three entries, so the list must not
  // get shorter.
  FColumns = {300, 100, 50};
}

void TCalcRootTreeNodeInfoNormal::ResizeColums(TInfoTreeColumns& ATree) {
  if (ATree.ColumnCount() < 3)
    for (int i = 0; i < 3; ++i) ATree.AddColumn();
  for (int i = 0; i < 3; ++i) ATree.SetColumnWidth(i, ScaleToScreen(Columns()[static_cast<std::size_t>(i)]));
}

// The quantity text: the value in the presentation units, 4 digits, an exponent as markup, the unit.
std::string QuantityText(const TGenInfo* AGenInfo, double AValue, TQuantityType_DataModel AType) {
  // Without general info the stored number is shown unconverted and the unit stays empty.
  const double value = AGenInfo ? AGenInfo->GetPresentationValueFromStorage(AValue, AType) : AValue;
  const std::string unit = AGenInfo ? AGenInfo->QuantityTypeToString(AType) : std::string();
  return Format("%s %s", {ExponentToMarkup(FloatToTextDigits(value, 4)), unit});
}

// A row of a caption and a quantity; positions 0 to 2 typed (2 has no cell).
void AddValueRow(TTreeNodeInfo& AGroup, const std::string& ACaption, const std::string& AValue,
                 bool AFormattedCaption) {
  auto row = std::make_unique<TTreeNodeInfo>(std::vector<std::string>{ACaption, AValue});
  // Bounds captions ask for ttQuelto since they hold marks such as those in "Min_x#"; total and
  // cluster captions are plain. The value cell is ttQuelto in both cases, for its exponent markup.
  row->SetTextType(0, AFormattedCaption ? TTextType::ttQuelto : TTextType::ttPlain);
  row->SetTextType(1, TTextType::ttQuelto);
  row->SetTextType(2, TTextType::ttPlain);
  AGroup.AddChild(std::move(row));
}

// The new row is handed over to ARoot; the returned reference is for hanging value rows under it.
TTreeNodeInfo& AddGroupRow(TTreeNodeInfo& ARoot, const std::string& ATitle) {
  return *ARoot.AddChild(std::make_unique<TTreeNodeInfo>(std::vector<std::string>{ATitle}));
}

}  // namespace area_volume_info_builder

using namespace area_volume_info_builder;

std::unique_ptr<TRootTreeNodeInfo> TAreaVolumeInfoBuilder::Build(TVisualizationProject_Abstract* AProjectManager) {
  const bool is3D = AProjectManager && AProjectManager->GetIs3D();
  auto root = std::make_unique<TCalcRootTreeNodeInfoNormal>(
      TranslateText(is3D ? "Volume information" : "Area information"), AProjectManager);
  TDataModel* dataModel = AProjectManager ? AProjectManager->GetDataModel() : nullptr;
  // With no project or no data model the caller still gets a root, with its title but no groups; a
  // null project counts as 2D.
  if (!dataModel) return root;
  const TGenInfo* genInfo = dataModel->GenInfo();

  TTreeNodeInfo& bounds = AddGroupRow(*root, TranslateText("Bounds"));
  TBox& box = dataModel->GeometryBounds();
  const TQuantityType_DataModel length = TBox::LengthQuantityType();
  struct TBound {
    const char* Caption;
    double Value;
  };
  // The order here is the display order: four rows in 2D, six in 3D, with z closing each of the
  // Min and Max triples.
  std::vector<TBound> rows = {{"Min_x#", box.Min().X()}, {"Min_y#", box.Min().Y()}};
  if (is3D) rows.push_back({"Min_z#", box.Min().Z()});
  rows.push_back({"Max_x#", box.Max().X()});
  rows.push_back({"Max_y#", box.Max().Y()});
  if (is3D) rows.push_back({"Max_z#", box.Max().Z()});
  for (const TBound& bound : rows)
    AddValueRow(bounds, TranslateText(bound.Caption), QuantityText(genInfo, bound.Value, length), true);

  // One pass over the elements: the total and each cluster's sum, each in list order.
  const bool updatedMesh = dataModel->CalcInfo() && dataModel->CalcInfo()->UpdatedMesh();
  double total = 0;
  std::unordered_map<const TCluster*, double> perCluster;
  const TSoilElemList& elements = dataModel->SoilElementList();
  for (std::int32_t i = 0; i < elements.Count(); ++i) {
    const TSoilElem* element = elements[i];
    if (!element || element->IsFiltered()) continue;
    double value = 0;
    // In 3D inactive elements count too; in 2D they are skipped, and the updated mesh flag reaches
    // the measure. Active elements of 2.5 and 1.5 and an inactive one of 4 give 4 in 2D, but 8 in
    // 3D.
    if (is3D) value = element->GetMeasure(false);
    else if (element->IsActive()) value = element->GetMeasure(updatedMesh);
    else continue;
    total += value;
    // A cluster's first element creates its entry at 0 before the addition.
    perCluster[element->Cluster()] += value;
  }
  const TQuantityType_DataModel quantity = TSoilElem::GetDetQuantityType(is3D);
  TTreeNodeInfo& totals = AddGroupRow(*root, TranslateText(is3D ? "Total volume" : "Total area"));
  AddValueRow(totals, TranslateText("Total"), QuantityText(genInfo, total, quantity), false);
  TTreeNodeInfo& clusters = AddGroupRow(*root, TranslateText(is3D ? "Volume per cluster" : "Area per cluster"));
  const TClusterList& list = dataModel->Clusters();
  for (int c = 0; c < list.Count(); ++c) {
    const TCluster* cluster = list.Items(c);
    // Looked up with find, as a cluster with no counted element has no entry; it still gets its
    // row, showing 0.
    const auto found = perCluster.find(cluster);
    AddValueRow(clusters, Format(TranslateText("Cluster %d"), {cluster->No()}),
                QuantityText(genInfo, found == perCluster.end() ? 0.0 : found->second, quantity), false);
  }
  return root;
}

}  // namespace qvx
