// What the hint tool shows of the model object under the pointer: an
// information tree (a root, groups, rows of name, value and unit) and, for soil
// and stress points of results, the Mohr circles of the stress state with the
// material's failure line. TManipulatorHint keeps the hit under the pointer and
// hands it to its box (a tool window in the program) at every move; a double
// click freezes the box.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "project/GlobalDataModelDefinitions.h"
#include "ui/views/NavigationManipulators.h"
#include "visualization/core/HitData.h"

namespace qvx {

class TDataModel;
class TReportInformation;
struct TMaterialPoint;
struct TMaterialProperties;

struct THintRow {
  std::string Name;
  std::string Value;
  std::string Unit;
};
struct THintGroup {
  std::string Title;
  std::vector<THintRow> Rows;
};
struct THintTree {
  // Empty for a hit that shows nothing.
  std::string Root;
  std::vector<THintGroup> Groups;
  bool Empty() const { return Root.empty(); }
  // The row of that name in any group; null when there is none.
  const THintRow* Find(const std::string& AName) const;
};

// What the hint box needs of a material-point model's mesh.
class THintMaterialPoints_Abstract {
public:
  virtual ~THintMaterialPoints_Abstract() = default;
  // The point's position at the start; false when the mesh does not know the point.
  virtual bool StartingPosition(const TMaterialPoint& APoint, TQvxPointRec& APosition) const = 0;
  // The point's position now; false when unknown.
  virtual bool CurrentPosition(const TMaterialPoint& APoint, TQvxPointRec& APosition) const = 0;
  // The material of the point's cluster; null without.
  virtual const TMaterialProperties* Material(const TMaterialPoint& APoint) const = 0;
};
// Finds the material-point mesh of a data model (null: none); returns the previous lookup.
using THintMaterialPointsLookup = std::function<const THintMaterialPoints_Abstract*(const TDataModel*)>;
THintMaterialPointsLookup SetHintMaterialPointsLookup(THintMaterialPointsLookup ALookup);

// A contour type's value at the hit (NaN when it cannot be computed).
using THintValueFunction = std::function<double(TContourType AContourType, std::int32_t AStateParameterIndex)>;

struct THintSource {
  const TDataModel* DataModel = nullptr;
  THitData Hit;
  const TReportInformation* DisplayType = nullptr;
  std::int32_t StateParameterIndex = 0;
  THintValueFunction Values;
  // The material facts of the hit (HintMaterial); null without material.
  const TMaterialProperties* Material = nullptr;
  // The mesh of a material-point model; null for other models.
  const THintMaterialPoints_Abstract* MaterialPoints = nullptr;
};

// The material facts of the hit: its soil element's cluster's, else for a
// material point its cluster's in the mesh; null without.
const TMaterialProperties* HintMaterial(const THitData& AHit,
                                        const THintMaterialPoints_Abstract* AMaterialPoints = nullptr);

// A node hit that belongs to neither a soil element nor a structure takes the
// node's structure and the model component of its structure type. Exception
// "Invalid node %d" (the node's number) when the node has no structure either.
void ResolveNodeStructure(THitData& AHit, const TDataModel& ADataModel);
THintTree BuildHintTree(const THintSource& ASource);

using TChartPoint = std::pair<double, double>;
// The three Mohr circles of the principal stresses (any order) as one line: arcs
// from the smallest circle over the next to the largest, back along the top.
std::vector<TChartPoint> MohrCirclePoints(double S1, double S2, double S3);
// The Mohr-Coulomb line of cohesion C and sine of friction SinPhi, reduced by SumMsf.
std::vector<TChartPoint> MohrCoulombFailureLine(double C, double SinPhi, double S1, double S3, double SumMsf);
// The curved Hoek-Brown envelope up to the largest shear |S1 - S3|.
std::vector<TChartPoint> HoekBrownFailureLine(double SigCi, double Mi, double GSI, double D, double S1, double S3);

struct THintChart {
  bool Shown = false;
  std::vector<TChartPoint> Circles;
  // Empty when the material has no failure line to draw.
  std::vector<TChartPoint> FailureLine;
};
// The chart of a hit with a material in a results call type (5, 10 or 11).
THintChart BuildHintChart(const THintSource& ASource);

// What the hint tool needs of its window.
class THintBox_Abstract {
public:
  virtual ~THintBox_Abstract() = default;
  virtual bool IsShowing() const = 0;
  // Shows the box without taking the focus from the view.
  virtual void ShowBox() = 0;
  virtual void HideBox() = 0;
  virtual void ShowHitInformation(const THintSource& ASource) = 0;
  // Set by the tool: the user closed the box.
  std::function<void()> OnClose;
};
using THintBoxFactory = std::function<std::unique_ptr<THintBox_Abstract>()>;
// The boxes the hint tools make (the tool window in the program); returns the previous factory.
THintBoxFactory SetHintBoxFactory(THintBoxFactory AFactory);

class TManipulatorHint : public TManipulatorPanRotate {
public:
  // Without a box factory the tool keeps its hit and shows nothing.
  explicit TManipulatorHint(TVisualizationData* AVisualizationData);
  ~TManipulatorHint() override;
  std::string ClassName() const override { return "TManipulatorHint"; }
  std::int32_t GetImageIndex() const override { return 16; }
  std::string GetHintDescription() const override;
  void Activate() override;
  void DeActivate() override;
  void MouseMove(std::int32_t X, std::int32_t Y) override;
  void MouseDoubleClick(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;

  const THitData& HitData() const { return FHitData; }
  bool StopUpdating() const { return FStopUpdating; }
  THintBox_Abstract* HintBox() const { return FHintBox.get(); }
  // The error of the last move's node look-up (ResolveNodeStructure); empty when it found one.
  const std::string& LastError() const { return FLastError; }
  // What the box shows now.
  THintSource CurrentSource() const;

private:
  std::unique_ptr<THintBox_Abstract> FHintBox;
  THitData FHitData;
  // The material point the hit data refer to.
  std::unique_ptr<TMaterialPoint> FMaterialPoint;
  std::string FLastError;
  bool FStopUpdating = false;
  bool FMoved = false;
};

}  // namespace qvx
