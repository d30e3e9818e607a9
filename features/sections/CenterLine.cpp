/*
 * Builds, copies and destroys centre lines and their list, and sends their change events. A line
 * keeps its points in an owned observable list, and both CreateWith and DoAssign fill that list
 * with newly made points. Line and list each register as event publishers after construction,
 * unless they were created for a revert, and a flag makes _Destroy undo exactly that. The list
 * turns its item hooks into the added and deleted events. RegisterCenterLineClasses makes the
 * classes and the names of the line kinds known to the registries.
 */
#include "features/sections/CenterLine.h"

#include "features/sections/QvxObservablePoint.h"
#include "model/GenInfo.h"
#include "project/TypeInfoRegisters.h"
#include "runtime/Exceptions.h"

namespace qvx {

// --- TCenterLine ---------------------------------------------------------------------------------------

const TClassTypeInfo& TCenterLine::ClassTypeInfo() {
  // ObservablePoints has no setter: the points change through the list it returns, while the list
  // itself stays the line's own.
  static const TClassTypeInfo info =
      TClassTypeInfoOf<TCenterLine>("TCenterLine")
          .Property("CenterLineType", &TCenterLine::CenterLineType, &TCenterLine::SetCenterLineType,
                    IntrinsicAttribute("CenterLineType", "", {}))
          .Property("IsVisible", &TCenterLine::IsVisible, &TCenterLine::SetIsVisible,
                    IntrinsicAttribute("Visible", "", {}))
          .Property("ObservablePoints", &TCenterLine::ObservablePoints, nullptr, IntrinsicAttribute("Points", "", {}));
  return info;
}

TQvxIntrinsicPropertyDeclarationList* TCenterLine::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  TypeInfoRegisters::CreateDeclarations<TCenterLine>(list);
  return list;
}

void TCenterLine::ConstructCreate(TQvxObjectManager* AObjectManager) {
  FOnInvalidated = std::make_unique<TOnInvalidated>(this);
  // The list is created as owner (true), so it frees the points handed to it. Event and list exist
  // before the inherited construction runs, so anything that calls back from there finds them.
  FObservablePoints = MetaClassAccess::Downcast<TQvxObservableObjectList>(
      TQvxObservableObjectList::StaticClassType().Create(AObjectManager, true));
  inherited::ConstructCreate(AObjectManager);
}

void TCenterLine::AfterConstruction() {
  inherited::AfterConstruction();
  // An object made for a revert never becomes a publisher; FRegisteredAsPublisher stays false and
  // _Destroy then skips Unregister.
  if (CreatedForRevert()) return;
  TMulticastEventManager::Register(this);
  FRegisteredAsPublisher = true;
}

void TCenterLine::_Destroy() {
  // Unregistering comes first, while the event is still alive; the flag is cleared before the
  // call, so a second pass does not unregister again.
  if (FRegisteredAsPublisher) {
    FRegisteredAsPublisher = false;
    TMulticastEventManager::Unregister(this);
  }
  FLocalAxes.clear();
  FObservablePoints.reset();
  FOnInvalidated.reset();
  inherited::_Destroy();
}

// Axes and points are taken as given, without comparing their counts; with one set of axes per
// stretch, three points go with two sets. The fields are written directly, so OnInvalidated does
// not fire.
QvxPtr<TCenterLine> TCenterLine::CreateWith(TQvxObjectManager* AObjectManager, TCenterLineType ACenterLineType,
                                            const TQvxPointRecList& APoints, const TLocalAxesList& ALocalAxes) {
  QvxPtr<TCenterLine> line = Create(AObjectManager);
  line->FCenterLineType = ACenterLineType;
  line->FLocalAxes.insert(line->FLocalAxes.end(), ALocalAxes.begin(), ALocalAxes.end());
  for (int i = 0; i < APoints.Count(); ++i) {
    QvxPtr<TQvxObservablePoint> point = TQvxObservablePoint::Create(line->FObservablePoints->GetObjectManager());
    point->SetValue(APoints[i]);
    // release hands the point over to the owning list; keeping it in the QvxPtr as well would free
    // it twice.
    line->FObservablePoints->Add(point.release());
  }
  return line;
}

// Creating through ClassType() rather than TCenterLine keeps the class of a derived line. Assign
// then reaches DoAssign, which leaves the visibility at its initial true.
QvxPtr<TCenterLine> TCenterLine::Clone() {
  QvxPtr<TQvxObject> copy = ClassType().Create(GetObjectManager());
  copy->Assign(this);
  return MetaClassAccess::Downcast<TCenterLine>(std::move(copy));
}

void TCenterLine::DoAssign(TQvxObject* ASource) {
  inherited::DoAssign(ASource);
  auto* source = dynamic_cast<TCenterLine*>(ASource);
  // A null source ends here too, since the cast of null gives null. The inherited part has already
  // been assigned by then.
  if (!source) throw EInvalidCast("Invalid class typecast");
  FLocalAxes = source->FLocalAxes;
  // The points are copied: two lines never share (and so never both free) one point.
  if (FObservablePoints && source->FObservablePoints) {
    FObservablePoints->Clear();
    for (int i = 0; i < source->Count(); ++i) {
      QvxPtr<TQvxObservablePoint> point = TQvxObservablePoint::Create(FObservablePoints->GetObjectManager());
      point->SetValue(source->GetPoint(i));
      FObservablePoints->Add(point.release());
    }
  }
  FCenterLineType = source->FCenterLineType;
}

int TCenterLine::Count() const { return FObservablePoints ? FObservablePoints->Count() : 0; }

TQvxObservablePoint* TCenterLine::PointAt(int AIndex) const {
  // Without a list there are no points, so each index gets the index error, in line with Count
  // returning 0.
  if (!FObservablePoints) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  auto* point = dynamic_cast<TQvxObservablePoint*>(FObservablePoints->GetItem(AIndex));
  if (!point) throw EInvalidCast("Invalid class typecast");
  return point;
}

TQvxPointRec TCenterLine::GetPoint(int AIndex) const { return TQvxPointRec(PointAt(AIndex)->Value()); }

void TCenterLine::SetPoint(int AIndex, const TQvxPointRec& APoint) { PointAt(AIndex)->SetValue(APoint); }

void TCenterLine::SetIsVisible(bool AValue) {
  if (AValue == FIsVisible) return;
  FIsVisible = AValue;
  if (FOnInvalidated) FOnInvalidated->Notify(this);
}

// --- TObservableCenterLines --------------------------------------------------------------------------------

QvxPtr<TObservableCenterLines> TObservableCenterLines::CreateWith(TQvxObjectManager* AObjectManager, bool AOwnsObjects,
                                                                  TGenInfo* AGenInfo, bool AIs3D) {
  QvxPtr<TObservableCenterLines> list =
      MetaClassAccess::Downcast<TObservableCenterLines>(StaticClassType().Create(AObjectManager, AOwnsObjects));
  // These two are set after construction, so hooks that run during it still see a null GenInfo and
  // Is3D false.
  list->FGenInfo = AGenInfo;
  list->FIs3D = AIs3D;
  return list;
}

void TObservableCenterLines::ConstructCreateList(TQvxObjectManager* AObjectManager, bool AOwnsObjects) {
  FOnCenterLineAdded = std::make_unique<TCenterLineEvent>(this);
  FOnCenterLineDeleted = std::make_unique<TCenterLineEvent>(this);
  FCenterLinesInfos = std::make_unique<TCenterLinesInfos>();
  inherited::ConstructCreateList(AObjectManager, AOwnsObjects);
}

void TObservableCenterLines::AfterConstruction() {
  inherited::AfterConstruction();
  if (CreatedForRevert()) return;
  TMulticastEventManager::Register(this);
  FRegisteredAsPublisher = true;
}

void TObservableCenterLines::_Destroy() {
  if (FRegisteredAsPublisher) {
    FRegisteredAsPublisher = false;
    TMulticastEventManager::Unregister(this);
  }
  // Unlike in TCenterLine, the inherited part goes first: if it removes items, ItemDeleted still
  // finds its event to notify.
  inherited::_Destroy();
  FCenterLinesInfos.reset();
  FOnCenterLineDeleted.reset();
  FOnCenterLineAdded.reset();
}

TCenterLine* TObservableCenterLines::GetCenterLine(const TUniqueID& AID) {
  TQvxObservableObject* item = GetItem(IndexOfID(AID));
  auto* line = dynamic_cast<TCenterLine*>(item);
  // Only an item of another class throws; a null item is returned as null.
  if (item && !line) throw EInvalidCast("Invalid class typecast");
  return line;
}

void TObservableCenterLines::ItemAdded(TQvxObject* AObject) {
  inherited::ItemAdded(AObject);
  // The listeners run after the inherited bookkeeping. An item that is no centre line reaches them
  // as null, so they must allow for that.
  if (FOnCenterLineAdded) FOnCenterLineAdded->Notify(dynamic_cast<TCenterLine*>(AObject));
}

void TObservableCenterLines::ItemDeleted(TQvxObject* AObject) {
  inherited::ItemDeleted(AObject);
  // Only the event is sent here; the line's entry in FCenterLinesInfos stays.
  if (FOnCenterLineDeleted) FOnCenterLineDeleted->Notify(dynamic_cast<TCenterLine*>(AObject));
}

// --- registration ----------------------------------------------------------------------------------------

void RegisterCenterLineClasses() {
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TQvxObservablePoint::StaticClassType());
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TCenterLine::StaticClassType());
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TObservableCenterLines::StaticClassType());
  // The names follow the order of the enumeration: cltManual (0) is "Manual", cltAutomatic (1) is
  // "Automatic". The check lets this function run again, as UnregisterCenterLineClasses leaves the
  // enumeration registered.
  if (!TypeInfoRegisters::IsEnumerationRegistered(EnumTraits<TCenterLineType>::typeName))
    TypeInfoRegisters::RegisterEnumeration<TCenterLineType>({"Manual", "Automatic"});
}

void UnregisterCenterLineClasses() {
  TQvxObjectClassRegistry::UnregisterClass(&TObservableCenterLines::StaticClassType());
  TQvxObjectClassRegistry::UnregisterClass(&TCenterLine::StaticClassType());
  TQvxObjectClassRegistry::UnregisterClass(&TQvxObservablePoint::StaticClassType());
}

}  // namespace qvx
