// The observable model of centre lines: the polylines through volume-modelled
// piles and walls along which structural forces are sampled, integrated and
// drawn. A centre line is drawn by hand (manual) or found by the automatic
// detection (automatic); it holds observable points, one set of local axes per
// stretch between consecutive points, its kind and whether it is shown, and
// publishes kind, visibility and points as intrinsic properties
// ("CenterLineType", "Visible", "Points").
//
// TObservableCenterLines is the project's observable list of centre lines
// (the centre-lines manager of the views owns it and registers it as
// "CenterLines"); it announces every centre line added or removed and keeps,
// per centre line, the phase and the detection criterion it came from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/MulticastEvent.h"
#include "core/QvxPoint.h"
#include "core/UniqueID.h"
#include "model/datamodel/MshGeometry.h"
#include "objects/QvxObservableObjectList.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"

namespace qvx {

class TGenInfo;
class TQvxObservablePoint;

#define QVX_CENTER_LINE_TYPE(X) X(cltManual) X(cltAutomatic)
QVX_ENUM(TCenterLineType, std::uint8_t, QVX_CENTER_LINE_TYPE)
#undef QVX_CENTER_LINE_TYPE

using TLocalAxesList = std::vector<TLocalAxes>;

class TCenterLine : public TQvxObservableObject {
  QVX_METACLASS(TCenterLine, TQvxObservableObject)

public:
  using TCenterLineType = qvx::TCenterLineType;
  using TOnInvalidated = TMulticastEvent<TCenterLine*>;

  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "CenterLine"; }
  static const TClassTypeInfo& ClassTypeInfo();
  // The inherited declarations, then "CenterLineType", "Visible" and "Points".
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  // A line of that kind with the axes and a new observable point per point
  // record, in order.
  static QvxPtr<TCenterLine> CreateWith(TQvxObjectManager* AObjectManager, TCenterLineType ACenterLineType,
                                        const TQvxPointRecList& APoints, const TLocalAxesList& ALocalAxes);

  // A new line of the same class in the same object manager with the same
  // points (copies), axes and kind; it is visible whatever this one is.
  QvxPtr<TCenterLine> Clone();

  TOnInvalidated& OnInvalidated() { return *FOnInvalidated; }
  const TLocalAxesList& LocalAxes() const { return FLocalAxes; }
  TLocalAxesList& LocalAxes() { return FLocalAxes; }
  int Count() const;
  TCenterLineType CenterLineType() const { return FCenterLineType; }
  void SetCenterLineType(TCenterLineType AValue) { FCenterLineType = AValue; }
  bool IsVisible() const { return FIsVisible; }
  // Fires OnInvalidated once when the value changes; an equal value fires nothing.
  void SetIsVisible(bool AValue);
  TQvxObservableObjectList* ObservablePoints() const { return FObservablePoints.get(); }

  // The Value of point AIndex (the list's index error outside the points).
  TQvxPointRec GetPoint(int AIndex) const;
  void SetPoint(int AIndex, const TQvxPointRec& APoint);

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void AfterConstruction() override;
  // The axes, the points (copied into new points of this line) and the kind; not the visibility.
  void DoAssign(TQvxObject* ASource) override;
  void _Destroy() override;

private:
  TQvxObservablePoint* PointAt(int AIndex) const;

  QvxPtr<TQvxObservableObjectList> FObservablePoints;
  TLocalAxesList FLocalAxes;
  TCenterLineType FCenterLineType = TCenterLineType::cltManual;
  std::unique_ptr<TOnInvalidated> FOnInvalidated;
  bool FIsVisible = true;
  bool FRegisteredAsPublisher = false;
};

// Where a centre line came from: its phase and the identifier of the detection criterion.
struct TCenterLineInfo {
  std::int32_t PhaseID = 0;
  TUniqueID CriteriaUID;
};

class TCenterLinesInfos : public TObject {
public:
  // The class reference its persister serves.
  static const ClassInfo& StaticClassType() {
    static const ClassInfo info("TCenterLinesInfos", nullptr);
    return info;
  }
  const ClassInfo& ClassType() const { return StaticClassType(); }
  std::string ClassName() const override { return "TCenterLinesInfos"; }
  bool ContainsCenterLineID(const TUniqueID& AID) const { return FCenterLinesInfos.ContainsKey(AID); }
  // Adds or replaces.
  void SetCenterLineInfo(const TUniqueID& AID, const TCenterLineInfo& AInfo) {
    FCenterLinesInfos.AddOrSetValue(AID, AInfo);
  }
  // The dictionary's item-not-found error for an identifier without information.
  const TCenterLineInfo& GetInfo(const TUniqueID& AID) const { return FCenterLinesInfos.Items(AID); }
  int Count() const { return FCenterLinesInfos.Count(); }
  void Clear() { FCenterLinesInfos.Clear(); }
  // (identifier, information) entries in the order they were first set.
  auto begin() const { return FCenterLinesInfos.begin(); }
  auto end() const { return FCenterLinesInfos.end(); }

private:
  TDictionaryUniqueIDKey<TCenterLineInfo> FCenterLinesInfos;
};

class TObservableCenterLines : public TQvxObservableObjectList {
  QVX_METACLASS(TObservableCenterLines, TQvxObservableObjectList)

public:
  using TCenterLineEvent = TMulticastEvent<TCenterLine*>;

  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ObservableCenterLines"; }
  // The list in the manager, owning its lines or not, with the project's
  // general information (not owned) and dimension.
  static QvxPtr<TObservableCenterLines> CreateWith(TQvxObjectManager* AObjectManager, bool AOwnsObjects,
                                                   TGenInfo* AGenInfo, bool AIs3D);

  TCenterLineEvent& CenterLineAdded() { return *FOnCenterLineAdded; }
  TCenterLineEvent& CenterLineDeleted() { return *FOnCenterLineDeleted; }
  TCenterLinesInfos& CenterLinesInfos() { return *FCenterLinesInfos; }
  TGenInfo* GenInfo() const { return FGenInfo; }
  bool Is3D() const { return FIs3D; }

  // The line of that identifier; the list's index error (index −1) when none
  // has it, EInvalidCast for an item that is no centre line.
  TCenterLine* GetCenterLine(const TUniqueID& AID);

protected:
  void ConstructCreateList(TQvxObjectManager* AObjectManager, bool AOwnsObjects) override;
  void AfterConstruction() override;
  void ItemAdded(TQvxObject* AObject) override;
  void ItemDeleted(TQvxObject* AObject) override;
  void _Destroy() override;

private:
  std::unique_ptr<TCenterLineEvent> FOnCenterLineAdded;
  std::unique_ptr<TCenterLineEvent> FOnCenterLineDeleted;
  std::unique_ptr<TCenterLinesInfos> FCenterLinesInfos;
  TGenInfo* FGenInfo = nullptr;
  bool FIs3D = false;
  bool FRegisteredAsPublisher = false;
};

// Registers the classes and the kind's value names ("Manual", "Automatic");
// the end undoes the class registrations.
void RegisterCenterLineClasses();
void UnregisterCenterLineClasses();

}  // namespace qvx
