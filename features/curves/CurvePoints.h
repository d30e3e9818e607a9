// The curve points of a project: nodes, stress points and material points of
// the loaded mesh that the user chose as places where values are followed over
// the calculation steps. A collection holds six lists, one per point type and
// per calculation origin (chosen before the calculation, "pre-calc", or
// afterwards in this program, "post-calc"), keeps them in step with the
// selection manager's selection, and gives the captions under which curve
// points appear in views, lists and charts. Everything runs on the
// user-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>

#include "model/datamodel/NodeStressPoints.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObservableObject.h"
#include "objects/QvxObservableObjectList.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/VistarScriptingServices.h"
#include "visualization/core/CurvePoints.h"

namespace qvx {

class TCurvePoint;
class TCurvePointSetResults;
class TDataForCurves;
class TDataModel;
class TEntityProxy;
class TGenInfo;
class TModel;
class TObserver;
class TSelectionManager;
class TSoilElem;
class TStructure;
class TSystemOfUnits_DataModel;

// The identification of a curve point: the stored text, or when that is empty
// the default of the point's type and number ("Node 12").
class TIPNodeIdentification : public TIPText {
  QVX_METACLASS(TIPNodeIdentification, TIPText)

public:
  std::string GetValue() const override;
  // The stored text alone.
  std::string StoredValue() const { return TIPText::GetValue(); }

protected:
  bool GetIsDerived() const override { return true; }
};

class TCurvePoint : public TQvxObservableObject, public TCurvePoint_Virtual, public TCurvePoint_Abstract {
  QVX_METACLASS(TCurvePoint, TQvxObservableObject)

public:
  // A curve point of a clone of APoint in AObjectManager: the identification and
  // the name when given; without a name, or when the object model did not take
  // it unchanged, a generated one (CN_1, CS_1, CM_1, ...) that is none of
  // AReservedObjectNames; the unique ID read from AUniqueID when given (a text
  // that is no identifier raises). In 2D the "z" property is hidden.
  static QvxPtr<TCurvePoint> Create(TQvxObjectManager* AObjectManager,
                                    const std::set<std::string>& AReservedObjectNames, bool AIs3D,
                                    TCurvePointCalcOrigin AOrigin, const TNodeStressPoint& APoint,
                                    const std::string& AIdentification, const std::string& AName,
                                    const std::string& AUniqueID);

  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  // The identification property's value (the default when none is stored).
  std::string Identification() const override;
  void SetIdentification(const std::string& AValue);
  bool IsPreCalc() const override { return FOrigin == TCurvePointCalcOrigin::cpcoPreCalc; }

  // The point's coordinate; a rigid body's reference point.
  double X() const;
  double Y() const;
  double Z() const;
  TCurvePointType PointType() const;
  // The ID of the node, stress point or material point.
  std::int32_t Number() const;
  TCurvePointCalcOrigin Origin() const { return FOrigin; }
  const TNodeStressPoint& NodeStressPoint() const { return *FPoint; }
  // The entity proxy of the model entity the point lies in; null until
  // InitializeDataFrom found one. Not owned.
  TQvxObservableObject* DataFrom() const { return FDataFrom; }
  // After any change of the point's properties (identification, name).
  TMulticastEventNoArgs& OnCurvePointsChanged() { return FOnCurvePointsChanged; }

  void InitializeDataFrom(TDataModel* ADataModel, TModel* AModel,
                          std::span<TEntityProxy* const> AEntityProxies) override;
  // With a data-from entity: the identification becomes its name.
  void SetRigidBodyProperties() override;

  // The identification.
  std::string GetCaption() const override;
  // "name [identification]".
  std::string GetDescriptiveCaption() const override;

protected:
  void _Destroy() override;

private:
  std::unique_ptr<TNodeStressPoint> FPoint;
  TCurvePointCalcOrigin FOrigin = TCurvePointCalcOrigin::cpcoPreCalc;
  TQvxObservableObject* FDataFrom = nullptr;
  std::unique_ptr<TObserver> FObserver;
  TMulticastEventNoArgs FOnCurvePointsChanged{this};
};

// The class of the six point lists.
class TCurvePointList : public TQvxObservableObjectList {
  QVX_METACLASS(TCurvePointList, TQvxObservableObjectList)

public:
  TCurvePoint* GetCurvePoint(int AIndex);
};

class TCurvePoints : public TCurvePoints_Virtual, public TCurvePoints_Abstract {
  QVX_METACLASS(TCurvePoints, TCurvePoints_Virtual)

public:
  static QvxPtr<TCurvePoints> Create(TQvxObjectManager* AObjectManager, TDataModel* ADataModel);

  // The inherited declarations and the derived object lists "Nodes" and
  // "StressPoints": the pre-calc points followed by the post-calc ones.
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  // The list of that type and origin; Exception "Invalid curve point type: %d."
  // for a type outside the three.
  TCurvePointList& GetPoints(TCurvePointType ACPT, TCurvePointCalcOrigin AOrigin);
  // The first curve point of the list of APoint's type and AOrigin that matches
  // APoint, or null. Matching is IsEqual; with NDMEnabled and pre-calc points a
  // curve point of the node as a plain soil node also matches a structure node.
  TCurvePoint* GetPoint(const TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin) override;
  // For the views.
  TCurvePoint_Abstract* GetPoint(const TNodeStressPoint& AEntry, TCurvePointOrigin AOrigin) const override;
  // A new curve point appended to the list of its type and AOrigin (no test for
  // duplicates).
  void AddPoint(const TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin, const std::string& AIdentification,
                const std::string& AName, const std::string& AUniqueID) override;
  void ClearPoints(TCurvePointType AType, TCurvePointCalcOrigin AOrigin) override;
  void AppendPoints(TCurvePointType AType, TCurvePointCalcOrigin AOrigin, TQvxObjectList& ATarget) override;
  bool Is3D() const;
  TDataModel* DataModel() const { return FDataModel; }

  // The pre-calc points then the post-calc points of one type (rebuilt on each call).
  TQvxObservableObjectList& CombinedNodes();
  TQvxObservableObjectList& CombinedStressPoints();

  // Synchronisation with the selection manager (SynchronizeCurvePoints).
  void SyncWithSelection(TSelectionManager& ASelection, TCurvePointType AType) override;
  void SyncWithSelectionNDM(TSelectionManager& ASelection, TCurvePointType AType, TProjectDBFacade_Abstract* AFacade,
                            TDataModel* ADataModel) override;

  // Replaces the records of the origin in the project database (SaveToDatabase).
  void WriteToProjectDatabase(TProjectDBFacade_Abstract* AFacade, TDataModel* ADataModel,
                              TCurvePointCalcOrigin AOrigin) override;

  // The values of every point of APoints at every step of ASteps for the
  // contour type (state-parameter index 0), in presentation units of
  // ASystemOfUnits: asks ADataForCurves to make each point's data available,
  // then reads its curves data (NaN where it holds nothing). The caller owns the set.
  std::unique_ptr<TCurvePointSetResults> CreateCurveResults(TDataForCurves& ADataForCurves, const TGenInfo& AGenInfo,
                                                            const TSystemOfUnits_DataModel* ASystemOfUnits,
                                                            std::span<TCurvePoint* const> APoints,
                                                            std::span<const std::int32_t> ASteps,
                                                            TContourType AContourType);

  // The point (or coincident points) of the wanted type to take at ACoord:
  // the closest candidate of the node and stress-point search (soil points;
  // structure nodes too for post-calc points in any cluster), at most 50 of
  // them, without those on the far side of an interface along ADirection (may
  // be zero), the first of the type, and among coincident interface nodes the
  // one whose interface faces the view; only points in the cluster
  // (AClusterID -1: any). Empty when nothing qualifies or no search is
  // installed; Exception "Invalid TCurvePointType enum value." for another type.
  std::unique_ptr<TNodeStressPointList> FindPoint(TCurvePointCalcOrigin AOrigin, TCurvePointType AType,
                                                  const TQvxPointRec& ACoord, const TQvxPointRec& ADirection,
                                                  std::int32_t AClusterID);
  // The nodes or stress points of the structures, each once (pre-calc: as
  // soil points; post-calc: once per structure), rigid-body points first, then
  // by distance from ACoord. Exception "Invalid NodeSelectionMode: %d" or
  // "Unknown TCurvePointType encountered: %d".
  std::unique_ptr<TNodeStressPointList> FindStructurePoints(TCurvePointType AType, const TQvxPointRec& ACoord,
                                                            const TQvxPointRec& ADirection,
                                                            std::span<TStructure* const> AStructures,
                                                            TNodeSelectionMode ANSM);

  // The CPS file (pre-calc nodes and stress points).
  void SaveToCPS(const std::string& AFileName);
  void SaveToCPSFile(const std::string& AFileName) override { SaveToCPS(AFileName); }
  // The NSL file (post-calc points).
  void SaveToNSLFile(const std::string& AFileName) override;

protected:
  void AfterConstruction() override;
  void _Destroy() override;

private:
  // The synchronisation, with what happens to each point that leaves and to
  // each point that comes.
  void synchronize(TSelectionManager& ASelection, TCurvePointType AType,
                   const std::function<void(TCurvePoint&)>& ABeforeRemove,
                   const std::function<void(TCurvePoint&)>& AAfterAdd);
  void listChanged(TObject* ASender);
  void pointChanged() { OnCurvePointsChanged().Notify(); }
  TQvxObservableObjectList& combined(QvxPtr<TQvxObservableObjectList>& ATarget, TCurvePointType AType);

  TDataModel* FDataModel = nullptr;
  std::unique_ptr<TObserver> FObserver;
  // By type, then origin.
  QvxPtr<TCurvePointList> FLists[3][2];
  QvxPtr<TQvxObservableObjectList> FNodeList;
  QvxPtr<TQvxObservableObjectList> FStressPointList;
};

namespace curve_points {
// The proxy of the model entity the point's data comes from (its soil
// element's volume, or its structure); null when that entity has no parent.
TQvxObservableObject* FindCurvePointEntityProxy(TDataModel& ADataModel, TModel& AModel,
                                                std::span<TEntityProxy* const> AEntityProxies,
                                                const TNodeStressPoint& APoint);
// The same for a soil point whose soil element is known (null: none).
TQvxObservableObject* FindSoilElementEntityProxy(TModel& AModel, std::span<TEntityProxy* const> AEntityProxies,
                                                 const TSoilElem* ASoilElement);
}  // namespace curve_points

// nsmPreCalc gives cpcoPreCalc, nsmPostCalc and nsmPostCalcStructures
// cpcoPostCalc; Exception "Invalid TNodeSelectionMode: %d" for any other.
TCurvePointCalcOrigin CalcOriginOfCurveNodeSelectionMode(TNodeSelectionMode AMode);
// "Node 12": the type's caption and the number.
std::string FormatCurvePointIdentification(TCurvePointType APointType, std::int32_t ANumber);
// The captions of the enumerations ("Node", "Stress point", "Material point";
// "Precalc", "Postcalc").
std::string CurvePointTypeCaption(TCurvePointType AType);
std::string CurvePointCalcOriginCaption(TCurvePointCalcOrigin AOrigin);
// The identification, with " *" for a pre-calc point.
std::string GetCurvePointCaption(const TCurvePoint& APoint);
// The caption with "@", "#", "_" and "^" escaped by a backslash, so that chart
// labels show them literally.
std::string GetCurvePointFormattedCaption(const TCurvePoint& APoint);
// The caption, "<data-from name>" when there is one, and the coordinate in
// presentation lengths: "(x; y; z)" with three decimals, "(x; y)" when "z" is hidden.
std::string GetCurvePointCaptionWithCoordinates(const TCurvePoint& APoint, double ALengthFactor);
// The same with the presentation value of one storage length in ASystemOfUnits.
std::string GetCurvePointCaptionWithCoordinates(const TCurvePoint& APoint,
                                                const TSystemOfUnits_DataModel* ASystemOfUnits,
                                                const TGenInfo& AGenInfo);

// The node numbered AID; the null node for an ID outside 1 .. node count.
TNode CurvePointNodeByID(const TDataModel& ADataModel, std::int32_t AID);

// Registers the classes "CurvePoint", "CurvePoints" and "CurvePointList".
void RegisterCurvePointClasses();

}  // namespace qvx
