// The filters a view offers its filter frame: each pairs a filter object (a
// coordinates or a value filter of the tables) with the view's function that
// applies it to the view's visibility or filter states.
//
// The value filter compares a value with its test value; its verdict is that
// comparison, turned round for a disabling filter, so that a disabling filter
// switches off what matches and an enabling one switches on what matches. The
// coordinates filter does the same with one coordinate of a point or of a box.
// The frames that show and edit the settings belong to the tables' window side.
//
//   TValueFilter filter;                       // keeps old results, disables
//   filter.SetCompareType(fctLarger);
//   filter.SetTestValue(0.1);
//   filter.FilterValue(0.2);                   // false: 0.2 matches, so it goes off
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Box.h"
#include "core/QvxPoint.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace qvx {

// Where a filter run starts: no question asked, from the present states, or
// from every object reset first.
#define QVX_FILTER_START_POS(X) X(fspNoStartQuestion) X(fspKeepOldResults) X(fspNewSelection)
QVX_ENUM(TFilterStartPos, std::uint8_t, QVX_FILTER_START_POS)
#undef QVX_FILTER_START_POS
// What a run may switch: objects on, objects off, or both ways.
#define QVX_FILTER_ENABLE_DISABLE(X) X(fedEnable) X(fedDisable) X(fedBoth)
QVX_ENUM(TFilterEnableDisable, std::uint8_t, QVX_FILTER_ENABLE_DISABLE)
#undef QVX_FILTER_ENABLE_DISABLE
#define QVX_FILTER_COMPARE_TYPE(X) X(fctLess) X(fctEqual) X(fctLarger) X(fctUnEqual)
QVX_ENUM(TFilterCompareType, std::uint8_t, QVX_FILTER_COMPARE_TYPE)
#undef QVX_FILTER_COMPARE_TYPE
// Whether both ends of a range must match (whole) or one suffices.
#define QVX_FILTER_WHOLE_ONE(X) X(fwoNoQuestion) X(fwoWhole) X(fwoOne)
QVX_ENUM(TFilterWholeOne, std::uint8_t, QVX_FILTER_WHOLE_ONE)
#undef QVX_FILTER_WHOLE_ONE

// The base of the tables' filter objects.
class TBaseFilter : public TObject {
public:
  std::string ClassName() const override { return "TBaseFilter"; }
};

class TValueFilter : public TBaseFilter {
public:
  std::string ClassName() const override { return "TValueFilter"; }

  // The comparison of the value with TestValue, turned round by fedDisable. A
  // value that is no number matches nothing but "unequal".
  virtual bool FilterValue(double AValue) const;
  // Both ends must match with fwoWhole, one suffices otherwise; turned round by fedDisable.
  virtual bool FilterValues(double AMinimum, double AMaximum) const;

  TFilterStartPos StartPos() const { return FStartPos; }
  void SetStartPos(TFilterStartPos AValue) { FStartPos = AValue; }
  TFilterEnableDisable EnableDisable() const { return FEnableDisable; }
  void SetEnableDisable(TFilterEnableDisable AValue) { FEnableDisable = AValue; }
  TFilterCompareType CompareType() const { return FCompareType; }
  void SetCompareType(TFilterCompareType AValue) { FCompareType = AValue; }
  TFilterWholeOne WholeorOne() const { return FWholeorOne; }
  void SetWholeorOne(TFilterWholeOne AValue) { FWholeorOne = AValue; }
  double TestValue() const { return FTestValue; }
  void SetTestValue(double AValue) { FTestValue = AValue; }
  const std::string& FilterTypeText() const { return FFilterTypeText; }
  void SetFilterTypeText(const std::string& AValue) { FFilterTypeText = AValue; }
  const std::string& MinValueText() const { return FMinValueText; }
  void SetMinValueText(const std::string& AValue) { FMinValueText = AValue; }
  const std::string& MaxValueText() const { return FMaxValueText; }
  void SetMaxValueText(const std::string& AValue) { FMaxValueText = AValue; }

protected:
  // The comparison alone, before it is turned round.
  bool Compare(double AValue) const;
  bool Verdict(bool AMatches) const {
    return FEnableDisable == TFilterEnableDisable::fedDisable ? !AMatches : AMatches;
  }

private:
  TFilterStartPos FStartPos = TFilterStartPos::fspKeepOldResults;
  TFilterEnableDisable FEnableDisable = TFilterEnableDisable::fedDisable;
  TFilterCompareType FCompareType = TFilterCompareType::fctLess;
  TFilterWholeOne FWholeorOne = TFilterWholeOne::fwoNoQuestion;
  double FTestValue = 0;
  std::string FFilterTypeText;
  std::string FMinValueText;
  std::string FMaxValueText;
};

// Tests one coordinate (x at first; y, z) of points and of boxes.
class TCoordinatesFilter : public TValueFilter {
public:
  // The model's bounds (copied) and whether the model is 3D (z is offered only then).
  TCoordinatesFilter(const TBox& AModelBounds, bool AIs3D);
  std::string ClassName() const override { return "TCoordinatesFilter"; }

  // FilterValue of the tested coordinate.
  bool FilterCoordinate(const TQvxPointRec& APoint) const;
  // FilterValues of the box's minimum and maximum of the tested coordinate.
  bool FilterCoordinates(const TBox& ABox) const;

  // 0 x, 1 y, 2 z; held within the coordinates the model has.
  int TestedCoordinate() const { return FTestedCoordinate; }
  void SetTestedCoordinate(int AValue);
  const TBox& ModelBounds() const { return FModelBounds; }
  bool Is3D() const { return FIs3D; }

private:
  TBox FModelBounds;
  bool FIs3D = true;
  int FTestedCoordinate = 0;
};

class TFilter {
public:
  using TApplyFunction = std::function<void(TObject& AFilterObject)>;
  // Owns the filter object.
  TFilter(std::unique_ptr<TObject> AFilterObject, TApplyFunction AApply)
      : FFilterObject(std::move(AFilterObject)), FApply(std::move(AApply)) {}

  TObject& FilterObject() const { return *FFilterObject; }
  // Applies the filter with its object's present settings.
  void Apply() const { FApply(*FFilterObject); }
  // Applies the filter with another filter object (of the kind this one's function takes).
  void ExecuteFilter(TObject& AFilterObject) const { FApply(AFilterObject); }
  // Hands the filter object over (a dialog's page edits it); the filter then applies only objects handed in.
  std::unique_ptr<TObject> ReleaseFilterObject() { return std::move(FFilterObject); }

private:
  std::unique_ptr<TObject> FFilterObject;
  TApplyFunction FApply;
};

using TFilterList = std::vector<std::unique_ptr<TFilter>>;

}  // namespace qvx
