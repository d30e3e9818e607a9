// A small model for the tests of the model explorer, with a controller list
// over it.
//
// ExplorerModel holds, in a staged model (object manager, three phases: the
// initial phase, Phase1 from it and Phase2 from Phase1), made outside undo:
//   Soil[0..1]   two soil volumes (TExplorerSoilVolume), "Soil_1" and "Soil_2";
//   Plate[0..1]  two objects "Plate_1", "Plate_2", each with a TTestPlate feature;
//   Plates       a group of the two plate objects;
//   Staged       a staged companion of Plate_1's feature, active in the initial
//                phase and Phase2 but not in Phase1;
//   Controllers  an owning TControllerListBasic with one TControllerBasic per
//                soil volume, plate object, the plate feature of Plate_1, the
//                staged feature and the group, in that order, each named after
//                its model object and knowing the list; soil controllers are
//                in cogSoil, the others in cogStructures.
// AddStagedFirstObject makes further objects whose staged feature comes first.
// CutObjectModel (below) holds sources, model features asking for mesh
// coarseness, test cut objects and the staged features that cover them.
//
//   ExplorerModel m;
//   m.ControllerOf(m.Soil[0])->SetSelected(true);
#pragma once

#include <array>
#include <string>

#include "commands/QvxCommandExecutionHelpers.h"
#include "commands/QvxCommandHistory.h"
#include "commands/QvxGroups.h"
#include "commands/QvxInterpreter.h"
#include "tests/support/CommandFixtures.h"
#include "tests/support/PropertyCommandFakes.h"
#include "tests/support/StagedFeatures.h"
#include "ui/explorer/AggregateList.h"
#include "ui/explorer/Controllers.h"
#include "ui/explorer/CutObjectBase.h"
#include "ui/explorer/QvxSourceToCutGeometry.h"

namespace qvx::test {

class TExplorerSoilVolume : public TQvxObservableObject {
  QVX_METACLASS(TExplorerSoilVolume, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ExplorerSoilVolume"; }
};

// A controller of the basic class for the object, named after it, in the list.
inline TControllerBasic* AddController(TControllerList& AList, TQvxObservableObject* AModelObject,
                                       TControlledObjectGroup AGroup = cogNone) {
  QvxPtr<TControllerBasic> controller = TControllerBasic::Create(nullptr);
  controller->SetModelObject(AModelObject);
  if (AModelObject) controller->SetName(AModelObject->GetName());
  controller->SetControlledObjectGroup(AGroup);
  controller->SetControllerList(&AList);
  AList.Add(controller.get());
  return controller.release();
}

// A test's own staged-property provider for a class while it lives; the
// provider registered before (the program's) comes back afterwards.
class ScopedStagedIPProvider {
public:
  ScopedStagedIPProvider(const TQvxObjectClass* AClass, const TStagedIPProviderRec& AProvider) : FClass(AClass) {
    FPrevious = TAggregateListIPProvidersRegistry::GetStagedIPProviderForClass(AClass);
    TAggregateListIPProvidersRegistry::RemoveStagedIPProviderFor(AClass);
    TAggregateListIPProvidersRegistry::AddStagedIPProviderFor(AClass, AProvider);
  }
  ~ScopedStagedIPProvider() {
    TAggregateListIPProvidersRegistry::RemoveStagedIPProviderFor(FClass);
    if (FPrevious.IPCountGetter) TAggregateListIPProvidersRegistry::AddStagedIPProviderFor(FClass, FPrevious);
  }
  ScopedStagedIPProvider(const ScopedStagedIPProvider&) = delete;
  ScopedStagedIPProvider& operator=(const ScopedStagedIPProvider&) = delete;

private:
  const TQvxObjectClass* FClass;
  TStagedIPProviderRec FPrevious;
};

struct ExplorerModel {
  StagedModel Model;
  TQvxNonInitialPhase* Phase1 = nullptr;
  TQvxNonInitialPhase* Phase2 = nullptr;
  std::array<TQvxObservableObject*, 2> Soil{};
  std::array<TQvxObservableObject*, 2> Plate{};
  TTestPlate* PlateFeature = nullptr;
  TStagedUserFeature* Staged = nullptr;
  QvxPtr<TQvxGroup> Plates;
  QvxPtr<TControllerListBasic> Controllers;

  ExplorerModel() {
    TQvxObjectManager* manager = Model.Manager();
    Phase1 = Model.Tree.Add(Model.Tree.Initial);
    Phase2 = Model.Tree.Add(Phase1);
    manager->LockRevert();
    for (std::size_t i = 0; i < Soil.size(); ++i) {
      Model.Objects.push_back(TExplorerSoilVolume::Create(manager));
      Soil[i] = Model.Objects.back().get();
      Soil[i]->SetName("Soil_" + std::to_string(i + 1));
    }
    for (std::size_t i = 0; i < Plate.size(); ++i) {
      Plate[i] = Model.AddObject();
      Plate[i]->SetName("Plate_" + std::to_string(i + 1));
      TTestPlate* feature = Model.AddFeature<TTestPlate>(Plate[i]);
      if (i == 0) PlateFeature = feature;
    }
    Staged = Model.AddStaged(PlateFeature);
    Staged->SetActive(Model.Tree.Initial, true);
    Staged->SetActive(Phase1, false);
    Staged->SetActive(Phase2, true);
    Plates = TQvxGroup::Create(manager);
    Plates->SetName("Plates");
    for (TQvxObservableObject* plate : Plate) Plates->Add(plate);
    manager->UnlockRevert();

    Controllers =
        MetaClassAccess::Downcast<TControllerListBasic>(TControllerListBasic::StaticClassType().Create(nullptr, true));
    for (TQvxObservableObject* soil : Soil) AddController(*Controllers, soil, cogSoil);
    for (TQvxObservableObject* plate : Plate) AddController(*Controllers, plate, cogStructures);
    AddController(*Controllers, PlateFeature, cogStructures);
    AddController(*Controllers, Staged, cogStructures);
    AddController(*Controllers, Plates.get(), cogStructures);
  }
  // The controllers go first, then the group, then the model.
  ~ExplorerModel() {
    Controllers.reset();
    Model.Manager()->LockRevert();
    Plates.reset();
    Model.Manager()->UnlockRevert();
  }
  ExplorerModel(const ExplorerModel&) = delete;
  ExplorerModel& operator=(const ExplorerModel&) = delete;

  TController* ControllerOf(const TQvxObservableObject* AModelObject) {
    return Controllers->ControllerOfGeometryObject(AModelObject);
  }

  // A new object (outside undo) whose first feature is a staged companion of
  // its second, a TTestPlate: its staged feature is what an aggregate shares.
  TQvxObservableObject* AddStagedFirstObject(const std::string& AName) {
    Model.Manager()->LockRevert();
    TQvxObservableObject* object = Model.AddObject();
    object->SetName(AName);
    TQvxUserFeature* plain = nullptr;
    object->AddFeatureOfType(&TTestPlate::StaticClassType(), plain);
    TQvxUserFeature* staged = nullptr;
    object->InsertFeatureOfType(&TStagedUserFeature::StaticClassType(), staged, 0);
    static_cast<TStagedUserFeature*>(staged)->AddSourceFeature(plain);
    Model.Manager()->UnlockRevert();
    return object;
  }
};

// ---------------------------------------------------------------------------
// Cut objects and the sources they are cut from.
//
// Model features asking for a mesh coarseness (in the model, on a side or
// bottom boundary): TRefinedFeature (lmcRefined, none), TQuadroRefinedFeature
// (lmcQuadroRefined, none), TBoundaryRefinedFeature (lmcDefault,
// lmcTrippleRefined), TDefaultCoarsenessFeature (lmcDefault, none) and
// TBadCoarsenessFeature (a value past lmcQuadroRefined).
#define QVX_TEST_COARSENESS_FEATURE(Class, TypeName, InModel, OnBoundary)                      \
  class Class : public TModelUserFeature {                                                     \
    QVX_METACLASS(Class, TModelUserFeature)                                                    \
                                                                                               \
  public:                                                                                      \
    static std::string GetObjectTypeName(const TQvxObjectClass&) { return TypeName; }          \
    static void GetLocalMeshCoarseness(const TModelUserFeatureClass&, TLocalMeshCoarseness& M, \
                                       TLocalMeshCoarseness& B) {                              \
      M = InModel;                                                                             \
      B = OnBoundary;                                                                          \
    }                                                                                          \
  };
QVX_TEST_COARSENESS_FEATURE(TRefinedFeature, "RefinedFeature", lmcRefined, lmcUndefined)
QVX_TEST_COARSENESS_FEATURE(TQuadroRefinedFeature, "QuadroRefinedFeature", lmcQuadroRefined, lmcUndefined)
QVX_TEST_COARSENESS_FEATURE(TBoundaryRefinedFeature, "BoundaryRefinedFeature", lmcDefault, lmcTrippleRefined)
QVX_TEST_COARSENESS_FEATURE(TDefaultCoarsenessFeature, "DefaultCoarsenessFeature", lmcDefault, lmcUndefined)
QVX_TEST_COARSENESS_FEATURE(TBadCoarsenessFeature, "BadCoarsenessFeature", static_cast<TLocalMeshCoarseness>(5),
                            lmcUndefined)
#undef QVX_TEST_COARSENESS_FEATURE

// A source object: "Depth" (a published, writable length), "Label" (published,
// read-only) and "Hidden" (writable, not published).
class TCutSource : public TQvxObservableObject {
  QVX_METACLASS(TCutSource, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "CutSource"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add(std::make_unique<TIPDoubleWithUnitDeclaration>("Depth", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, qtLength,
                                                             "", -1));
    list->Add("Label", &TIPText::StaticClassType(), {ipkReadOnly}, "");
    list->Add("Hidden", &TIPInteger::StaticClassType(), {ipkNotPublished}, "");
    return list;
  }
  TIPDoubleWithUnit* Depth() { return Property<TIPDoubleWithUnit>("Depth"); }
};

// A cut object whose geometry the test sets: every answer comes from a field,
// and the relative positions and inside tests are counted.
class TTestCutObject : public TCutObjectBase {
  QVX_METACLASS(TTestCutObject, TCutObjectBase)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TestCutObject"; }
  TVector3d CalculateRelativePositionOf(TQvxObservableObject*) override {
    ++PositionCalls;
    return Position;
  }
  TDoubleAABB GetPropertyBoundingBox() override { return Box; }
  TVector3d GetCenterOfGravity() override { return Center; }
  bool IsOnSideOrBottomBoundary() override { return OnBoundary; }
  bool IsPolygon() const override { return Polygon; }
  bool IsComparableTo(const TCutObjectBase*) const override { return Comparable; }
  bool IsPointInside(const TVector3d&) override {
    ++InsideCalls;
    return Inside;
  }

  TVector3d Position = {0, 0, 0};
  TDoubleAABB Box;
  TVector3d Center = {0, 0, 0};
  bool OnBoundary = false;
  bool Polygon = false;
  bool Comparable = true;
  bool Inside = true;
  int PositionCalls = 0;
  int InsideCalls = 0;
};

// Sources and cut objects in one staged model (objects made outside undo):
//   AddSource("A")            a source object named A;
//   AddModelFeature<F>(src)   a model feature of class F on it;
//   AddCut()                  a new cut object;
//   Cover(cut, feature)       a staged feature on the cut object whose source is the feature.
struct CutObjectModel {
  StagedModel Model;

  TCutSource* AddSource(const std::string& AName) {
    Model.Objects.push_back(CreateOutsideUndo<TCutSource>(*Model.Manager(), AName));
    return static_cast<TCutSource*>(Model.Objects.back().get());
  }
  template <class F>
  F* AddModelFeature(TQvxObservableObject* ASource) {
    Model.Manager()->LockRevert();
    F* feature = Model.AddFeature<F>(ASource);
    Model.Manager()->UnlockRevert();
    return feature;
  }
  TTestCutObject* AddCut() {
    Model.Objects.push_back(CreateOutsideUndo<TTestCutObject>(*Model.Manager()));
    return static_cast<TTestCutObject*>(Model.Objects.back().get());
  }
  TStagedUserFeature* Cover(TCutObjectBase* ACut, TQvxUserFeature* ASourceFeature) {
    Model.Manager()->LockRevert();
    TQvxUserFeature* feature = nullptr;
    ACut->AddFeatureOfType(&TStagedUserFeature::StaticClassType(), feature);
    auto* staged = static_cast<TStagedUserFeature*>(feature);
    staged->AddSourceFeature(ASourceFeature);
    Model.Manager()->UnlockRevert();
    return staged;
  }
};

// ---------------------------------------------------------------------------
// Selections for aggregates.
//
// TAggregateMember carries the command fixture item's properties (Flag, Count,
// Depth, Label, Mode, Ref referring to any observable object) and "Secret"
// (advanced); TAggregateMemberPlus adds "Extra"; TAggregateMemberOtherRef has
// "Depth" and a "Ref" that refers to soil volumes only.
class TAggregateMember : public TCommandFixtureItem {
  QVX_METACLASS(TAggregateMember, TCommandFixtureItem)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Secret", &TIPInteger::StaticClassType(), {ipkAdvanced}, "");
    return list;
  }
};

class TAggregateMemberPlus : public TAggregateMember {
  QVX_METACLASS(TAggregateMemberPlus, TAggregateMember)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Extra", &TIPInteger::StaticClassType(), {}, "");
    return list;
  }
};

class TAggregateMemberOtherRef : public TQvxObservableObject {
  QVX_METACLASS(TAggregateMemberOtherRef, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add(std::make_unique<TIPDoubleWithUnitDeclaration>("Depth", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, qtLength,
                                                             "", -1));
    list->Add("Ref", &TIPQvxObject::StaticClassType(), &TExplorerSoilVolume::StaticClassType(), true, {}, "");
    return list;
  }
};

// A default object of the command language whose "set" takes a set of
// targets and the value: "set (A.Depth B.Depth) 2" runs "set" on each target,
// all or nothing, in one undo snapshot (as the program's selection commands do).
class TSelectionSetter : public TQvxObservableObject {
  QVX_METACLASS(TSelectionSetter, TQvxObservableObject)
};

class TSelectionSetterAccessor : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TSelectionSetterAccessor, TOAQvxObject)

public:
  explicit TSelectionSetterAccessor(TConstructKey AKey) : TOAQvxObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TSelectionSetter::StaticClassType(); }
  void ComSetAll(TObject*, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool APredict) {
    TGroupCommandHandler handler("set", AParameters, TComParSequenceOf<TComParOrIPQvxObject>::StaticClassType(), false);
    handler.UseUndoTransaction();
    handler.Execute(AOutput, APredict);
  }

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override {
    auto own = std::make_unique<TEasyCommandList>(false);
    own->AddExternal(
        property_command_fakes_detail::SetName(),
        {&TComParSequenceOf<TComParOrIPQvxObject>::StaticClassType(), &TComParGreedyMatchEverything::StaticClassType()},
        TCommandClassMethodWithPrediction(this, &TSelectionSetterAccessor::ComSetAll));
    return MergeCommandLists(TOAQvxObject::CreateCommands(), std::move(own));
  }
};

// Members in one object manager, made outside undo:
//   Items[0..2]  "Item_1", "Item_2" (TAggregateMember) and "Item_3"
//                (TAggregateMemberPlus), Depth 1, 1, 2, Count 4, 4, 4;
//   Other        "Other" (TAggregateMemberOtherRef);
//   Soil         "Soil" (TExplorerSoilVolume), a reference target;
// and a command interpreter over the manager whose default object runs "set"
// on a set of targets, with the fixture's property accessors registered.
struct AggregateSelections {
  ScopedPropertyCommandFakes Fakes;
  TBaseObjectAccessor* SetterAccessor =
      TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TSelectionSetterAccessor>());
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  std::array<QvxPtr<TAggregateMember>, 3> Items;
  QvxPtr<TAggregateMemberOtherRef> Other;
  QvxPtr<TExplorerSoilVolume> Soil;
  QvxPtr<TSelectionSetter> Setter;
  TCommandHistory Successful;
  TCommandHistory All;
  std::unique_ptr<TQvxInterpreter> Interpreter;

  AggregateSelections() {
    Items[0] = CreateOutsideUndo<TAggregateMember>(Manager, "Item_1");
    Items[1] = CreateOutsideUndo<TAggregateMember>(Manager, "Item_2");
    Items[2] = CreateOutsideUndo<TAggregateMemberPlus>(Manager, "Item_3");
    Other = CreateOutsideUndo<TAggregateMemberOtherRef>(Manager, "Other");
    Soil = CreateOutsideUndo<TExplorerSoilVolume>(Manager, "Soil");
    Setter = CreateOutsideUndo<TSelectionSetter>(Manager, "Setter");
    Manager.LockRevert();
    const double depths[] = {1, 1, 2};
    for (std::size_t i = 0; i < Items.size(); ++i) {
      Items[i]->Depth()->SetValue(depths[i]);
      Items[i]->Count()->SetValue(4);
    }
    Manager.UnlockRevert();
    TObject* defaults[] = {Setter.get()};
    Interpreter = std::make_unique<TQvxInterpreter>(&Manager, defaults, &Successful, &All);
  }
  ~AggregateSelections() {
    Interpreter.reset();
    Setter.reset();
    Soil.reset();
    Other.reset();
    for (auto& item : Items) item.reset();
    TObjectAccessors::UnregisterAccessor(SetterAccessor);
  }
  AggregateSelections(const AggregateSelections&) = delete;
  AggregateSelections& operator=(const AggregateSelections&) = delete;

  TAggregateMember* Item(int ANumber) const { return Items.at(static_cast<std::size_t>(ANumber - 1)).get(); }
};

}  // namespace qvx::test
