// The curve data of one project from its two sources: the values of the points
// chosen before the calculation (the kernel wrote them into the calculation
// files or the project database) and of the points chosen afterwards (this
// program reads them from the step results). Requests are routed by the
// calculation origin: which data serves a curve, whether a quantity is present
// for a point, how many curve points there are. The curves manager makes one
// container for the open project and further ones, marked external, for other
// projects whose curves a chart shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "loaders/resultfiles/CurveData.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TCurve;
class TGraph;
class TNodeStressPoint;

// The pre-calc points followed by the post-calc points, as the two curve data
// hold them when enumerated (a missing data adds none).
class TCurvePointsEnumerable {
public:
  class const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = const TNodeStressPoint*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = const TNodeStressPoint*;

    const_iterator() = default;
    const_iterator(const TCurvePointsEnumerable* AOwner, int APart, std::int32_t AIndex);
    const TNodeStressPoint* operator*() const;
    const_iterator& operator++();
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const const_iterator&, const const_iterator&) = default;

  private:
    void skipEmpty();
    const TCurvePointsEnumerable* FOwner = nullptr;
    int FPart = 2;
    std::int32_t FIndex = 0;
  };

  TCurvePointsEnumerable(const TDataForCurves* APreCalc, const TDataForCurves* APostCalc)
      : FParts{APreCalc, APostCalc} {}
  const_iterator begin() const { return {this, 0, 0}; }
  const_iterator end() const { return {this, 2, 0}; }
  std::int32_t Count() const;

private:
  const TDataForCurves* FParts[2];
};

class TCurveDataContainer {
public:
  // Takes ownership of both (either may be null).
  TCurveDataContainer(std::unique_ptr<TDataForCurves> ACXXData, std::unique_ptr<TDataForCurves> AVistarData);
  ~TCurveDataContainer();
  TCurveDataContainer(const TCurveDataContainer&) = delete;
  TCurveDataContainer& operator=(const TCurveDataContainer&) = delete;

  TDataForCurves* CXXData() const { return FCXXData.get(); }
  TDataForCurves* VistarData() const { return FVistarData.get(); }
  // The curve data of the points of each origin; null without such data.
  const TDataForCurves* CurvePointsPreCalc() const { return FCXXData.get(); }
  const TDataForCurves* CurvePointsPostCalc() const { return FVistarData.get(); }
  // The pre-calc points, then the post-calc points.
  const TCurvePointsEnumerable& CurvePoints() const { return *FCurvePointsEnumerable; }

  // CXXData for cpcoPreCalc, VistarData for cpcoPostCalc (either may be null);
  // Exception "Invalid TCurvePointCalcOrigin: %d" for any other.
  TDataForCurves* GetDataFor(TCurvePointCalcOrigin AOrigin) const;
  // Without a point: whether the project quantity is present in the data of
  // the origin (loading it when needed); with one: whether that data holds
  // values of the point for the contour type and index. False when the
  // origin has no data.
  bool DataPresent(TCurvePointCalcOrigin AOrigin, const TNodeStressPoint* ANSP, TContourType AContourType,
                   std::int32_t AStateParameterIndex, std::uint8_t AProjectDataType) const;
  // The curve filled by the data of its data origin (cdoCXX, cdoOtherCXX: the
  // pre-calc data; all others the post-calc data); Exception "No curve data
  // for the %s points" when the container has none.
  void Generate(TGraph& AGraph, TCurve& ACurve) const;

  bool HasCXXData() const { return FCXXData != nullptr; }
  // Soil and structure nodes of both lists.
  std::int32_t NodeCount() const;
  // Soil and structure stress points of both lists.
  std::int32_t StressPointCount() const;
  // Material points of the post-calc list.
  std::int32_t MaterialPointCount() const;
  // Structure nodes of the post-calc list.
  std::int32_t StructureNodeCount() const;
  // No node and no stress point (material points do not count).
  bool IsEmpty() const { return NodeCount() + StressPointCount() == 0; }

  bool External() const { return FExternal; }
  void SetExternal(bool AValue) { FExternal = AValue; }
  const std::string& ProjectDir() const { return FProjectDir; }
  void SetProjectDir(const std::string& AValue) { FProjectDir = AValue; }

private:
  std::unique_ptr<TDataForCurves> FCXXData;
  std::unique_ptr<TDataForCurves> FVistarData;
  std::unique_ptr<TCurvePointsEnumerable> FCurvePointsEnumerable;
  bool FExternal = false;
  std::string FProjectDir;
};

}  // namespace qvx
