// Structure result tables over the shared models: the two tetrahedra's plate
// and interfaces (ElementRowFixtures.h) and the strip's plate, interfaces and
// discontinuity, with results of a known linear field (the fake result data):
// a structure node's value of a contour type is ordinal + x + 2 y + 3 z of the
// node, a stress point's ordinal + 10 × its number, an element's ordinal +
// 100 × its number. Table items of the report catalogue are made here; an
// in-memory plate line of any length serves the benchmarks.
//
//   TStructureTableFixture F;
//   TTableConstructorReportStructureNodes builder(nullptr);
//   builder.SetReportInformation(*MakeTableItem(900, "Plate displacements", {TContourType::ctUx}));
#pragma once

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "tests/support/ElementRowFixtures.h"
#include "tests/support/FakeResultData.h"
#include "visualization/core/ReportInformation.h"

namespace qvx::test {

inline double LinearNodeValue(TContourType AContourType, const TNode& ANode) {
  const TQvxPointRec& p = ANode.Coord();
  return static_cast<double>(AContourType) + p.X + 2 * p.Y + 3 * p.Z;
}

// A table item of the contour types, of structure nodes unless said otherwise.
inline std::unique_ptr<TReportInformation> MakeTableItem(std::int32_t AID, std::string ADescription,
                                                         std::initializer_list<TContourType> AContourTypes,
                                                         TNSPMPType AKind = TNSPMPType::nspmpStructureNode) {
  auto item = std::make_unique<TReportInformation>();
  item->FID = AID;
  item->FDescription = std::move(ADescription);
  item->FOutputType = TReportOutputType::otTable;
  item->FContourTypes = AContourTypes;
  item->FDefaultNSPMPType = AKind;
  return item;
}

// Installs the fake result data before the element-row models are made.
struct TScopedStructureResults {
  TScopedStructureResults() {}
  ScopedFakeResultData Results;
};

class TStructureTableFixture : private TScopedStructureResults, public TElementRowsFixture {
public:
  TStructureTableFixture() {
    TFakeResultData& data = Results.Last();
    data.StructureNodeValue = [](TContourType ct, const TStructure*, const TNode& n) { return LinearNodeValue(ct, n); };
    data.StructureStressPointValue = [](TContourType ct, const TStructure*, const TStressPoint* p) {
      return static_cast<double>(ct) + 10.0 * p->ID();
    };
    data.StructureElementValue = [](TContourType ct, const TStructure* s) {
      return static_cast<double>(ct) + 100.0 * s->ID();
    };
  }
  TFakeResultData& ResultData() { return Results.Last(); }
};

// The same linear field over the 2D triangle strip (ModelFixtures.h): its two
// plates, its two interfaces and its positive discontinuity.
class TStripStructureTableFixture : private TScopedStructureResults {
public:
  TStripStructureTableFixture() {
    BuildTriangleStripModel(*DataModel);
    Results.Last().StructureNodeValue = [](TContourType ct, const TStructure*, const TNode& n) {
      return LinearNodeValue(ct, n);
    };
  }
  // The first structure of the type in the model's structure list.
  TStructure* First(TStructureType AType) {
    const TStructureList& structures = DataModel->StructureList();
    for (int i = 0; i < structures.Count(); ++i)
      if (structures.Items(i)->StructureType() == AType) return structures.Items(i);
    throw std::runtime_error("the strip has no structure of that type");
  }

  std::unique_ptr<TDataModel> DataModel = CreateDataModel();
};

}  // namespace qvx::test
