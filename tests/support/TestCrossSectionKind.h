// A cross-section kind for the tests of the cross-section base: a plane through
// StartPoint with a fixed unit normal whose build cuts every element of the
// data model with the plane (CutModelWithPlane), or asks Polygons to fill the
// list when that is set. Horizontal sections of it read their height from P1.Y.
#pragma once

#include <cmath>
#include <functional>
#include <memory>

#include "features/sections/MeshCrossSection.h"
#include "tests/support/CrossSectionFixtures.h"

namespace qvx::test {

class TTestCrossSectionKind : public TBaseCrossSection {
public:
  TTestCrossSectionKind(TDataModel* ADataModel, std::uint8_t ANumber, const TQvxPointRec& AP1, const TQvxPointRec& AP2,
                        const TQvxPointRec& ANormal, const TSoilElemFilter* AFilter)
      : TBaseCrossSection(ADataModel, ANumber, AP1, AP2, AFilter), FFixedNormal(ANormal) {
    CalculateNormal();
  }
  std::string ClassName() const override { return "TTestCrossSectionKind"; }

  // When set, fills the (cleared) list in place of the plane cut.
  std::function<void(TCrossSectionSoilElemList&)> Polygons;
  int Builds = 0;

  void CalculateNormal() override {
    const double l =
        std::sqrt(FFixedNormal.X * FFixedNormal.X + FFixedNormal.Y * FFixedNormal.Y + FFixedNormal.Z * FFixedNormal.Z);
    FNormal = {FFixedNormal.X / l, FFixedNormal.Y / l, FFixedNormal.Z / l};
    FGamma = FNormal.X * FP1.X + FNormal.Y * FP1.Y + FNormal.Z * FP1.Z;
  }
  TCrossSectionPoints GetCSPoints() const override {
    return TCrossSectionPoints::CreateVerticalCSPoints(FP1, FP2, FIsInfinite);
  }
  TCrossSectionType CrossSectionType() const override { return TCrossSectionType::cstVertical; }

  // Installs a maker of horizontal test sections (normal (0, 0, 1) through
  // (0, 0, height)) for cstHorizontal while alive.
  class ScopedHorizontalMaker {
  public:
    ScopedHorizontalMaker()
        : FSaved(TBaseCrossSection::SetKindMaker(
              TCrossSectionType::cstHorizontal,
              [](TDataModel* AModel, std::uint8_t ANumber, const TCrossSectionPoints& APoints,
                 const TSoilElemFilter* AFilter) -> std::unique_ptr<TBaseCrossSection> {
                return std::make_unique<TTestCrossSectionKind>(AModel, ANumber, TQvxPointRec{0, 0, APoints.Height()},
                                                               TQvxPointRec{1, 0, APoints.Height()},
                                                               TQvxPointRec{0, 0, 1}, AFilter);
              })) {}
    ~ScopedHorizontalMaker() { TBaseCrossSection::SetKindMaker(TCrossSectionType::cstHorizontal, FSaved); }
    ScopedHorizontalMaker(const ScopedHorizontalMaker&) = delete;
    ScopedHorizontalMaker& operator=(const ScopedHorizontalMaker&) = delete;

  private:
    TKindMaker FSaved;
  };

protected:
  void DoBuildCrossSectionList(double) override {
    ++Builds;
    CrossSectionSoilElemList().Clear();
    if (Polygons) {
      Polygons(CrossSectionSoilElemList());
      return;
    }
    const auto cut = CutModelWithPlane(*DataModel(), FP1, FNormal);
    for (const TCrossSectionSoilElem* polygon : *cut) CrossSectionSoilElemList().Add(polygon->Clone().release());
  }
  std::unique_ptr<TBaseCrossSection> DoClone() const override {
    auto clone =
        std::make_unique<TTestCrossSectionKind>(DataModel(), CrossSectionNumber(), FP1, FP2, FFixedNormal, &Filter());
    clone->SetIsInfinite(FIsInfinite);
    clone->Polygons = Polygons;
    return clone;
  }

private:
  TQvxPointRec FFixedNormal;
};

}  // namespace qvx::test
