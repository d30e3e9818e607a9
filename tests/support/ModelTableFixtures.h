// Model tables of soil results over the shared models, with results of known
// fields: a soil node's value of a contour type is ordinal + x + 2 y + 3 z of
// the node, a stress point's ordinal + 10 × its number, an element's ordinal +
// 100 × its number. TModelTableFixture holds a project over the two tetrahedra
// (element 1 active in cluster 1 "Sand", element 2 inactive in cluster 2
// "Clay") or the strip of four triangles (clusters 1 and 2, all active) and
// makes the model table of any display type; the fill goes into its table
// manager, which outlives the tables of a test.
//
// The box sample (default 26 × 26 × 25 cells, 101,400 tet10, 1,014,000 node
// rows) carries the analytic displacement field BoxDisplacement; it is built
// once per size and kept for the whole process.
//
//   TModelTableFixture F;
//   auto data = F.MakeTable(TTableDataType::tdElementNodes, {TContourType::ctUx});
//   data->Initialize(&F.Table, nullptr);
#pragma once

#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "features/tables/TableDataModel.h"
#include "features/tables/base/TableManager.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ModelFixtures.h"
#include "visualization/core/ReportInformation.h"

namespace qvx::test {

// The fake result data with soil-node and soil-element answers by contour type.
class TModelTableResultData : public TFakeResultData {
public:
  using TFakeResultData::TFakeResultData;

  // When set: the node scalar (wins over the fake's node answers), the element
  // value, and which contour types fail at elements.
  std::function<double(TContourType, const TSoilElem*, const TNode&)> NodeValue;
  std::function<double(TContourType, const TSoilElem*)> ElementValue;
  std::function<bool(TContourType)> ElementFails;

  double GetSoilNodeContourTypeScalar(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                      TStructure* AContextualStructure, std::int32_t AStateParameterIndex,
                                      double ANoStateParameterDefaultResult, bool ASmoothed,
                                      bool* APErrorStatus) override {
    if (!NodeValue)
      return TFakeResultData::GetSoilNodeContourTypeScalar(AContourType, ASoilElem, ANode, AContextualStructure,
                                                           AStateParameterIndex, ANoStateParameterDefaultResult,
                                                           ASmoothed, APErrorStatus);
    if (APErrorStatus) *APErrorStatus = HiddenByType && HiddenByType(AContourType);
    return NodeValue(AContourType, ASoilElem, ANode);
  }
  double GetSoilElementScalarData(TContourType AContourType, TSoilElem* ASoilElem, bool* APErrorStatus) override {
    if (!ElementValue) return TFakeResultData::GetSoilElementScalarData(AContourType, ASoilElem, APErrorStatus);
    const bool fails = ElementFails && ElementFails(AContourType);
    if (APErrorStatus) *APErrorStatus = fails;
    return fails ? NAN : ElementValue(AContourType, ASoilElem);
  }
};

// Every data model made while it lives gets a TModelTableResultData.
class ScopedModelTableResults {
public:
  ScopedModelTableResults()
      : FSaved(SetResultDataFactory([this](const TResultData::TCreateArgs& AArgs) {
          auto data = std::make_unique<TModelTableResultData>(AArgs);
          FLast = data.get();
          return std::unique_ptr<TResultData>(std::move(data));
        })) {}
  ~ScopedModelTableResults() { SetResultDataFactory(std::move(FSaved)); }
  ScopedModelTableResults(const ScopedModelTableResults&) = delete;
  ScopedModelTableResults& operator=(const ScopedModelTableResults&) = delete;
  TModelTableResultData& Last() const { return *FLast; }

private:
  TResultDataFactory FSaved;
  TModelTableResultData* FLast = nullptr;
};

inline double SoilNodeFieldValue(TContourType AContourType, const TNode& ANode) {
  const TQvxPointRec& p = ANode.Coord();
  return static_cast<double>(AContourType) + p.X + 2 * p.Y + 3 * p.Z;
}

// The linear fields above on the result data.
inline void InstallModelTableFields(TModelTableResultData& AData) {
  AData.NodeValue = [](TContourType ct, const TSoilElem*, const TNode& n) { return SoilNodeFieldValue(ct, n); };
  AData.StressPointScalar = [](TContourType ct, const TStressPoint* p) {
    return static_cast<double>(ct) + 10.0 * p->ID();
  };
  AData.ElementValue = [](TContourType ct, const TSoilElem* e) {
    return static_cast<double>(ct) + 100.0 * e->GlobalID().AsOneBasedIndex();
  };
}

// A table item of soil results at that kind of location.
inline std::unique_ptr<TReportInformation> MakeSoilTableItem(std::int32_t AID, std::string ADescription,
                                                             std::initializer_list<TContourType> AContourTypes,
                                                             TNSPMPType AKind) {
  auto item = std::make_unique<TReportInformation>();
  item->FID = AID;
  item->FDescription = std::move(ADescription);
  item->FOutputType = TReportOutputType::otTable;
  item->FContourTypes = AContourTypes;
  item->FDefaultNSPMPType = AKind;
  return item;
}

// The location kind whose table has that display type.
inline TNSPMPType LocationKindOf(TTableDataType AType) {
  switch (AType) {
    case TTableDataType::tdElementStressPoints: return TNSPMPType::nspmpStressPoint;
    case TTableDataType::tdSoilElements: return TNSPMPType::nspmpSoilElement;
    case TTableDataType::tdSoilMaterialPoints: return TNSPMPType::nspmpSoilMaterialPoint;
    default: return TNSPMPType::nspmpNode;
  }
}

class TModelTableFixture {
public:
  using ModelKind = FakeVisualizationProject::ModelKind;
  explicit TModelTableFixture(ModelKind AKind = ModelKind::TwoTetrahedra) : Project(AKind) {
    InstallModelTableFields(Results.Last());
  }

  TModelTableResultData& ResultData() { return Results.Last(); }
  TDataModel& DataModel() { return *Project.GetDataModel(); }

  // A model table of the display type showing the contour types over the
  // elements (null: every active element); its item lives in the fixture.
  std::unique_ptr<TTableDataModel> MakeTable(TTableDataType AType, std::initializer_list<TContourType> AContourTypes,
                                             const TSoilElemList* AElements = nullptr) {
    Items.push_back(
        MakeSoilTableItem(900 + static_cast<int>(Items.size()), "Soil results", AContourTypes, LocationKindOf(AType)));
    auto data = std::make_unique<TTableDataModel>(&Project, *Items.back(), AElements);
    data->SetDisplayType(AType);
    return data;
  }

  // The header texts of the table's columns, in order.
  std::vector<std::string> Headers() const {
    std::vector<std::string> headers;
    for (int i = 0; i < Table.ColumnList().Count(); ++i) headers.push_back(Table.ColumnList()[i]->Header());
    return headers;
  }

private:
  ScopedModelTableResults Results;  // before the project's data model

public:
  FakeVisualizationProject Project;
  std::vector<std::unique_ptr<TReportInformation>> Items;
  TTableManager Table{nullptr};  // after the items: the tables of a test are gone before it
};

// --- the box sample ------------------------------------------------------------------------------

inline constexpr TBoxSize kModelTableBox{26, 26, 25};

// The analytic displacement field of the box: u = (1e-3 (x + 0.5 y), -2e-3 y z, 5e-4 (z - x)).
inline TQvxPointRec BoxDisplacement(const TQvxPointRec& P) {
  return {1e-3 * (P.X + 0.5 * P.Y), -2e-3 * P.Y * P.Z, 5e-4 * (P.Z - P.X)};
}

inline double BoxFieldValue(TContourType AContourType, const TQvxPointRec& P) {
  const TQvxPointRec u = BoxDisplacement(P);
  switch (AContourType) {
    case TContourType::ctUx: return u.X;
    case TContourType::ctUy: return u.Y;
    case TContourType::ctUz: return u.Z;
    case TContourType::ctUtot: return std::sqrt(u.X * u.X + u.Y * u.Y + u.Z * u.Z);
    default: return static_cast<double>(AContourType);
  }
}

// The box as a 3D project (four clusters), its results the analytic field;
// built once per size and kept until the process ends.
inline FakeVisualizationProject& ModelTableBox(TBoxSize ASize = kModelTableBox) {
  static auto* boxes = new std::map<std::tuple<int, int, int>, std::unique_ptr<FakeVisualizationProject>>;
  std::unique_ptr<FakeVisualizationProject>& box = (*boxes)[{ASize.NX, ASize.NY, ASize.NZ}];
  if (!box) {
    ScopedModelTableResults results;
    auto model = CreateDataModel();
    BuildBoxModel(*model, ASize, 4);
    TModelTableResultData& data = results.Last();
    data.NodeValue = [](TContourType ct, const TSoilElem*, const TNode& n) { return BoxFieldValue(ct, n.Coord()); };
    data.ElementValue = [](TContourType ct, const TSoilElem* e) {
      return static_cast<double>(ct) + e->GlobalID().AsOneBasedIndex();
    };
    box = std::make_unique<FakeVisualizationProject>(std::move(model), TProjectType::ptQuelto3DComplete);
  }
  return *box;
}

}  // namespace qvx::test
