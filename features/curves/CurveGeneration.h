// The state and rules of the curve generation dialog ("Curve generation"): one
// tab per kind of chart ("Normal", "PSA", "Amplification", "Fourier", "Arias
// intensity"), each with a frame model that offers the curve points of the
// data (point combos), the quantities they hold (quantity trees built from the
// report catalogue and the project quantities), and on OK writes the choice
// into the curve and the chart and generates the curve's values.
//
// The dialog's widgets only mirror the frame models: a widget change calls the
// model (ChoosePoint, ChooseQuantity, ...), and the dialog then refills the
// widgets from the model's combos and trees.
//
//   TCurveGenerationModel model(data, graph, graph.NrCurves() + 1, nullptr);
//   model.ActivateTab(model.ActiveTab());         // as the dialog is shown
//   TCurveGenFrameModel& frame = *model.ActiveFrame();
//   frame.ChoosePoint(1, 1);                      // Y combo: the first point
//   frame.ChooseQuantity(1, {TContourType::ctUtot, 0, 0});
//   if (frame.CanSave()) model.Save();
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "features/curves/Curve.h"
#include "features/curves/Graph.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TCurveDataContainer;
class TNodeStressPoint;
class TProjectManager;
class TReportCategory;

#define QVX_CURVE_GEN_TAB(X) X(cgtNormal) X(cgtPSA) X(cgtAmplification) X(cgtFourier) X(cgtArias)
QVX_ENUM(TCurveGenTab, std::uint8_t, QVX_CURVE_GEN_TAB)
#undef QVX_CURVE_GEN_TAB

// The captions of the tabs, in tab order.
extern const std::array<const char*, 5> CurveGenTabCaptions;

QVX_DECLARE_EXCEPTION(ECurveGenerationException, Exception);
// "No suitable points found in the project".
class ENoAvailablePointsInProjectException : public ECurveGenerationException {
public:
  ENoAvailablePointsInProjectException();
  const char* ClassName() const noexcept override { return "ENoAvailablePointsInProjectException"; }
};

// What a quantity tree node stands for; a folder is (ctNone, 0, 0).
struct TCurveQuantity {
  TContourType ContourType = TContourType::ctNone;
  std::uint8_t ProjectDataType = 0;
  std::int32_t StateParam = 0;
  bool IsQuantity() const {
    return (ContourType != TContourType::ctNone && ContourType != TContourType::ctUndefined) || ProjectDataType != 0;
  }
  friend bool operator==(const TCurveQuantity&, const TCurveQuantity&) = default;
};

struct TCurveQuantityNode {
  std::string Text;
  TCurveQuantity Quantity;
  std::vector<TCurveQuantityNode> Children;
};
using TCurveQuantityTree = std::vector<TCurveQuantityNode>;

// The first node of the tree (depth first) that stands for AQuantity; null for none.
const TCurveQuantityNode* FindQuantityNode(const TCurveQuantityTree& ATree, const TCurveQuantity& AQuantity);
// The first node of the tree; null for an empty tree.
const TCurveQuantityNode* FirstQuantityNode(const TCurveQuantityTree& ATree);

// One entry of a point combo; Point null for the "Project" entry.
struct TCurveGenPointEntry {
  std::string Text;
  const TNodeStressPoint* Point = nullptr;  // the data's own point, not owned
  TCurvePointCalcOrigin Origin = TCurvePointCalcOrigin::cpcoPostCalc;
};

// A point combo: its entries and the chosen one (-1: none).
struct TCurveGenPointCombo {
  std::vector<TCurveGenPointEntry> Entries;
  std::int32_t ItemIndex = -1;
  const TCurveGenPointEntry* Selected() const {
    return ItemIndex >= 0 && ItemIndex < static_cast<std::int32_t>(Entries.size()) ? &Entries[ItemIndex] : nullptr;
  }
};

// A quantity tree and the chosen quantity (ctNone, 0 when none is chosen).
struct TCurveGenQuantityTree {
  TCurveQuantityTree Nodes;
  TCurveQuantity Selected;
};

// Which points a point combo of the normal frame offers.
#define QVX_DATA_POINT_ORIGIN(X) X(dpoAll) X(dpoCXX) X(dpoVistar)
QVX_ENUM(TDataPointOrigin, std::uint8_t, QVX_DATA_POINT_ORIGIN)
#undef QVX_DATA_POINT_ORIGIN

// The curve data holds dynamic time for some origin and some point with accelerations.
bool DynamicDataPresent(const TCurveDataContainer& AData);
// The tabs shown for a chart over the data, in tab order, and the one active at first (the last shown).
std::vector<TCurveGenTab> CurveGenerationTabs(const TCurveDataContainer& AData, const TGraph& AGraph,
                                              TCurveGenTab& AActive);

// The phase dialog a new dynamic curve may need: shown modally for the curve; what it leaves stays.
using TShowCurveGenPhases = std::function<void(TGraph& AGraph, TCurve& ACurve)>;
// What ResetCurvePhases shows when the current phase is not dynamic; unset, the phases stay disabled.
TShowCurveGenPhases& CurveGenerationPhasesDialog();
// Every phase of the curve disabled; the project's current phase enabled when the curve has it and it
// is dynamic, else the phase dialog; then the curve's time step recomputed.
void ResetCurvePhases(TGraph& AGraph, TCurve& ACurve, TProjectManager* AProjectManager);

// One frame of the dialog over one chart and one curve number (one-based; above the chart's curves: a new curve).
class TCurveGenFrameModel {
public:
  TCurveGenFrameModel(TCurveDataContainer& AData, TGraph& AGraph, std::int32_t ACurveNo);
  virtual ~TCurveGenFrameModel();
  TCurveGenFrameModel(const TCurveGenFrameModel&) = delete;
  TCurveGenFrameModel& operator=(const TCurveGenFrameModel&) = delete;

  // The graph's project manager unless one was set (a curve of another project).
  TProjectManager* ProjectManager() const;
  void SetProjectManager(TProjectManager* AValue) { FProjectManager = AValue; }
  // Told after every change of the quantity choice whether the choice can be saved.
  std::function<void(bool ACanSave)> OnChange;

  // Fills the combos and trees from the curve (or defaults for a new curve);
  // ENoAvailablePointsInProjectException when a dynamic frame finds no point with accelerations.
  virtual void FillFrame() = 0;
  // The choice into the curve (a new one is added here) and the chart, then the curve's values.
  virtual void SaveChanges() = 0;
  virtual bool CanSave() const = 0;

  // The point combos and quantity trees of the frame (normal: X then Y; amplification: top then bottom
  // combo, one tree; the others: one of each).
  std::int32_t ComboCount() const { return static_cast<std::int32_t>(FCombos.size()); }
  const TCurveGenPointCombo& Combo(std::int32_t AIndex) const { return FCombos.at(AIndex); }
  std::int32_t TreeCount() const { return static_cast<std::int32_t>(FTrees.size()); }
  const TCurveGenQuantityTree& Tree(std::int32_t AIndex) const { return FTrees.at(AIndex); }
  // A user's choice in a combo (ERangeError outside its entries) or a tree (a quantity the tree does not
  // offer chooses nothing).
  virtual void ChoosePoint(std::int32_t ACombo, std::int32_t AItemIndex) = 0;
  void ChooseQuantity(std::int32_t ATree, const TCurveQuantity& AQuantity);

  TCurve* Curve() const { return FCurve; }
  TGraph& Graph() const { return FGraph; }

protected:
  // The curve this one starts from: the edited one, else the chart's last curve (null for none); with
  // AOwnDataOnly, a last curve only of this project's points.
  TCurve* ReferenceCurve(bool AOwnDataOnly) const;
  // The origin a tree's choice goes to.
  virtual TPointOrigin& TreeOrigin(std::int32_t ATree) = 0;
  // The points of the origin list, only those with accelerations when AOnlyDynamic.
  void AddPointsToCombo(TCurveGenPointCombo& ACombo, TCurvePointCalcOrigin AOrigin, bool AOnlyDynamic) const;
  // AOrigins: bit 1 pre-calculation, bit 2 post-calculation points, with accelerations only;
  // ENoAvailablePointsInProjectException for none; then the given point chosen.
  void FillPointCombo(const TNodeStressPoint* APoint, std::uint8_t AOrigins, TCurveGenPointCombo& ACombo);
  // Entry 0 chosen, then the first later entry of the point and FOrigin.
  void SelectComboPoint(TCurveGenPointCombo& ACombo, const TNodeStressPoint* APoint) const;
  // The chosen entry's point into AOrigin (null for none) and its origin into FOrigin.
  void TakePointFromCombo(const TCurveGenPointCombo& ACombo, TPointOrigin& AOrigin);
  void PrepareFilter(TAxes AAxis, const TNodeStressPoint* APoint);
  virtual bool IsExcluded(TContourType AContourType, std::uint8_t AProjectDataType) const { return false; }
  // The quantities of the point (the report catalogue's categories and items that pass the filters).
  void FillPointTree(TCurveQuantityTree& ATree, const TNodeStressPoint* APoint);
  // The project quantities, grouped.
  void FillProjectDataTree(TCurveQuantityTree& ATree);
  // One root node per category description found, each with its leaves (the contour-type set emptied between).
  void FillCategoryTree(TCurveQuantityTree& ATree, const std::vector<const char*>& ADescriptions,
                        const TNodeStressPoint* APoint);
  // The origin's quantity chosen in the tree, else its first node; the choice read back into AOrigin.
  void SelectQuantity(TCurveGenQuantityTree& ATree, TPointOrigin* AOrigin);
  void Notify() const;
  void SetDataOrigin(TCurve& ACurve, TCurvePointCalcOrigin AOrigin) const;
  void SetTitleFromPoints(TCurve& ACurve, const TNodeStressPoint* APoint1, TCurvePointCalcOrigin AOrigin1,
                          const TNodeStressPoint* APoint2, TCurvePointCalcOrigin AOrigin2) const;
  // The curve to write: the edited one, else a new one of the chart.
  TCurve& CurveToSave();

  TCurveDataContainer& FData;
  TGraph& FGraph;
  std::int32_t FCurveNo;
  TCurve* FCurve;
  TProjectManager* FProjectManager = nullptr;
  TCurvePointCalcOrigin FOrigin = TCurvePointCalcOrigin::cpcoPostCalc;
  bool FMustFilter = false;
  TCurveDataGroup FFilterGroup = TCurveDataGroup::cdgNone;
  const TNodeStressPoint* FFilterPoint = nullptr;
  std::vector<TCurveGenPointCombo> FCombos;
  std::vector<TCurveGenQuantityTree> FTrees;

private:
  bool fillCategory(TCurveQuantityTree& AParent, const TReportCategory* ACategory, const TNodeStressPoint* APoint,
                    std::set<TContourType>& AContourTypes);
  bool fillLeaves(TCurveQuantityTree& AParent, const TReportCategory* ACategory, const TNodeStressPoint* APoint,
                  std::set<TContourType>& AContourTypes);
};

// X and Y: a point (or "Project") and a quantity each, with invert boxes.
class TCurveGenNormalModel : public TCurveGenFrameModel {
public:
  using TCurveGenFrameModel::TCurveGenFrameModel;
  void FillFrame() override;
  void SaveChanges() override;
  bool CanSave() const override;
  void ChoosePoint(std::int32_t ACombo, std::int32_t AItemIndex) override;
  bool InvertX = false, InvertY = false;
  TPointOrigin& TreeOrigin(std::int32_t ATree) override { return ATree == 0 ? FPointX : FPointY; }
  const TPointOrigin& PointX() const { return FPointX; }
  const TPointOrigin& PointY() const { return FPointY; }

protected:
  bool IsExcluded(TContourType AContourType, std::uint8_t AProjectDataType) const override;

private:
  void fillAxis(std::int32_t AAxis);
  TDataPointOrigin yOffer() const;
  void fillDataPointsCombo(TCurveGenPointCombo& ACombo, TDataPointOrigin AOffer, const TNodeStressPoint* APoint);
  TPointOrigin FPointX, FPointY;
};

// The frames of one point and one quantity (PSA, Fourier, Arias).
class TCurveGenSinglePointModel : public TCurveGenFrameModel {
public:
  using TCurveGenFrameModel::TCurveGenFrameModel;
  bool CanSave() const override;
  void ChoosePoint(std::int32_t ACombo, std::int32_t AItemIndex) override;
  const TPointOrigin& PointY() const { return FPointY; }
  TPointOrigin& TreeOrigin(std::int32_t) override { return FPointY; }

protected:
  // The combo and the tree from FPointY (the reference curve's point or none).
  void fillFromPoint();
  virtual void fillTree() = 0;
  // The point and quantity into the curve's Y origin, the X origin the dynamic time.
  void saveOrigins(TCurve& ACurve) const;
  TPointOrigin FPointY;
};

class TCurveGenPSAModel : public TCurveGenSinglePointModel {
public:
  using TCurveGenSinglePointModel::TCurveGenSinglePointModel;
  void FillFrame() override;
  void SaveChanges() override;
  bool InvertY = false;
  // Damping ratio in % (0 to 100) and the maximum period in s (0.1 to 1000).
  double Zeta = 5, EndTime = 10;

protected:
  void fillTree() override;
};

class TCurveGenFourierModel : public TCurveGenSinglePointModel {
public:
  using TCurveGenSinglePointModel::TCurveGenSinglePointModel;
  void FillFrame() override;
  void SaveChanges() override;
  bool PowerSpectrum = false, AmplitudeSpectrum = true;

protected:
  void fillTree() override;
};

class TCurveGenAriasModel : public TCurveGenSinglePointModel {
public:
  using TCurveGenSinglePointModel::TCurveGenSinglePointModel;
  void FillFrame() override;
  void SaveChanges() override;

protected:
  void fillTree() override;
};

// The top point (combo 0), the bottom point (combo 1) and the quantity.
class TCurveGenAmplificationModel : public TCurveGenFrameModel {
public:
  using TCurveGenFrameModel::TCurveGenFrameModel;
  void FillFrame() override;
  void SaveChanges() override;
  bool CanSave() const override;
  void ChoosePoint(std::int32_t ACombo, std::int32_t AItemIndex) override;
  TPointOrigin& TreeOrigin(std::int32_t) override { return FPointZ; }
  const TNodeStressPoint* Top() const { return FTop; }
  const TPointOrigin& PointZ() const { return FPointZ; }

private:
  void fillBottom();
  void fillTree();
  const TNodeStressPoint* FTop = nullptr;
  TCurvePointCalcOrigin FTopOrigin = TCurvePointCalcOrigin::cpcoPostCalc;
  TPointOrigin FPointZ;
};

// The dialog: the tabs shown and their frames; only the active frame reports changes.
class TCurveGenerationModel {
public:
  TCurveGenerationModel(TCurveDataContainer& AData, TGraph& AGraph, std::int32_t ACurveNo,
                        TProjectManager* AProjectManager);
  ~TCurveGenerationModel();
  TCurveGenerationModel(const TCurveGenerationModel&) = delete;
  TCurveGenerationModel& operator=(const TCurveGenerationModel&) = delete;

  const std::vector<TCurveGenTab>& Tabs() const { return FTabs; }
  bool TabShown(TCurveGenTab ATab) const;
  // The tab active when the dialog opens, then the one last activated.
  TCurveGenTab ActiveTab() const { return FActiveTab; }
  // The frame of a shown tab; null for a hidden one.
  TCurveGenFrameModel* Frame(TCurveGenTab ATab) const { return FFrames[Ord(ATab)].get(); }
  TCurveGenFrameModel* ActiveFrame() const { return Frame(FActiveTab); }
  // OK disabled, the tab's frame filled. "" when it filled; else the translated error, and CloseAtOnce
  // tells whether the dialog closes (the tab was the only one).
  std::string ActivateTab(TCurveGenTab ATab);
  bool CloseAtOnce() const { return FCloseAtOnce; }
  bool OkEnabled() const { return FOkEnabled; }
  // The active frame's SaveChanges.
  void Save();
  // Told whenever OK's enabling changes.
  std::function<void()> OnOkEnabledChanged;

private:
  std::vector<TCurveGenTab> FTabs;
  std::array<std::unique_ptr<TCurveGenFrameModel>, 5> FFrames;
  TCurveGenTab FActiveTab = TCurveGenTab::cgtNormal;
  bool FOkEnabled = false;
  bool FCloseAtOnce = false;
};

}  // namespace qvx
