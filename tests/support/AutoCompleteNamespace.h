// The namespace of the autocompletion tests and benchmarks: an object manager
// (the staged model's, with its phase tree) holding, all named:
//   Plate_1 .. Plate_n   plates ("Plate"): Thickness, Colour, EA (an alias of
//                        AxialStiffness), Material (object reference), Secret (not
//                        published); Plate_1 carries a model feature (TestPlate), its
//                        staged companion, and an anchor feature with the short name "anc";
//   InitialPhase_1, Phase_1 .. Phase_3   the phases of the phase tree, in "PhaseList" (TQvxPhaseList);
//   Material_1 .. _5     materials ("Material");
//   ViewerPhases         the viewer's phase list (TPhaseListVistar) of the phases;
//   Plots                a plot list (empty);
//   Materials            a list of a class derived from the classic material list;
//   MaterialsX           a list of framework materials;
//   Structures           a list of an unregistered class (the plates);
//   Collection           an object that declines its global name and shows Plate_1's
//                        Thickness and anchor as its members;
// with an interpreter environment over the manager. Objects() lists every
// named object in that order (the fixture keeps 10^4 in all for ACount 10000).
//
//   test::AutoCompleteNamespace ns(100);
//   TAutoCompleteInterpreter interpreter(&ns.Environment());
#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "commands/QvxInterpreterEnvironment.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "model/CalcInfo.h"
#include "objects/IPAliases.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "objects/QvxObservableObjectList.h"
#include "objects/QvxUserFeatures.h"
#include "project/manager/CalculationStage.h"
#include "project/manager/VistarScriptingServices.h"
#include "tests/support/ObjectFactories.h"
#include "tests/support/StagedFeatures.h"

namespace qvx::test {

// The units the namespace's lists need: the material targets, which register
// their lists with autocompletion.
inline void initializeAutoCompleteNamespaceUnits() { initializeMaterialFramework(); }
inline void finalizeAutoCompleteNamespaceUnits() { finalizeMaterialFramework(); }

class TACPlate : public TQvxObservableObject {
  QVX_METACLASS(TACPlate, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Plate"; }
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Thickness", &TIPDouble::StaticClassType(), {}, "Thickness");
    list->Add("Colour", &TIPText::StaticClassType(), {}, "Colour");
    list->Add("EA", &TIPDouble::StaticClassType(), {}, "EA");
    list->Add("Material", &TIPQvxObject::StaticClassType(), &TQvxObservableObject::StaticClassType(), true, {},
              "Material");
    list->Add("Secret", &TIPText::StaticClassType(), {ipkNotPublished}, "Secret");
    return list;
  }
};

class TACMaterial : public TQvxObservableObject {
  QVX_METACLASS(TACMaterial, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Material"; }
};

// A feature known by a short name.
class TACAnchor : public TQvxUserFeature, public IAlias {
  QVX_METACLASS(TACAnchor, TQvxUserFeature)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Anchor"; }
  bool HasAlternativeCaption() override { return false; }
  std::string AlternativeCaption() override { return {}; }
  bool HasShortName() override { return true; }
  std::string ShortName() override { return "anc"; }
  bool HasAlternativeName(const std::string&) override { return false; }
};

class TACStructureList : public TQvxObservableObjectList {
  QVX_METACLASS(TACStructureList, TQvxObservableObjectList)
};

class TACMaterialList : public TQvxMaterialList {
  QVX_METACLASS(TACMaterialList, TQvxMaterialList)
};

// Declines its global name; shows another object's property and feature as its members.
class TACCollection : public TQvxObservableObject, public IAutoCompleteCustomBehaviour {
  QVX_METACLASS(TACCollection, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Collection"; }
  bool ShowGlobalNameInAutoComplete() override { return Shown; }
  std::vector<TQvxObject*> AdditionalObjectsToShow() override { return Extra; }
  bool Shown = false;
  std::vector<TQvxObject*> Extra;
};

template <class L>
QvxPtr<L> MakeList(TQvxObjectManager* AManager, const std::string& AName) {
  AManager->LockRevert();
  auto list = MetaClassAccess::Downcast<L>(L::StaticClassType().Create(AManager, false));
  list->SetName(AName);
  AManager->UnlockRevert();
  return list;
}

class AutoCompleteNamespace {
public:
  explicit AutoCompleteNamespace(int ACount = 100) {
    TIPAliasRegistry::RegisterAlias(&TACPlate::StaticClassType(), "AxialStiffness", "EA");
    TQvxObjectManager* manager = Model.Manager();
    Phases.push_back(Model.Tree.Initial);
    for (int i = 1; i < 4; ++i) Phases.push_back(Model.Tree.Add(Phases.back()));
    manager->LockRevert();
    Model.Tree.List->SetName("PhaseList");
    manager->UnlockRevert();

    const int plates = std::max(1, ACount - 20);
    for (int i = 0; i < plates; ++i)
      Plates.push_back(CreateOutsideUndo<TACPlate>(*manager, "Plate_" + std::to_string(i + 1)));
    for (int i = 0; i < 5; ++i)
      Materials.push_back(CreateOutsideUndo<TACMaterial>(*manager, "Material_" + std::to_string(i + 1)));
    manager->LockRevert();
    Feature = Model.AddFeature<TTestPlate>(Plates[0].get());
    Staged = Model.AddStaged(Feature);
    TQvxUserFeature* anchor = nullptr;
    Plates[0]->AddFeatureOfType(&TACAnchor::StaticClassType(), anchor);
    Anchor = static_cast<TACAnchor*>(anchor);
    manager->UnlockRevert();

    ViewerPhases = MakeList<TPhaseListVistar>(manager, "ViewerPhases");
    Plots = MakeList<TPlotList>(manager, "Plots");
    MaterialList = MakeList<TACMaterialList>(manager, "Materials");
    MaterialXList = MakeList<TQvxMaterialXList>(manager, "MaterialsX");
    Structures = MakeList<TACStructureList>(manager, "Structures");
    manager->LockRevert();
    for (auto* phase : Phases) ViewerPhases->Add(phase);
    for (std::size_t i = 0; i < Plates.size() && i < 3; ++i) Structures->Add(Plates[i].get());
    manager->UnlockRevert();
    Collection = CreateOutsideUndo<TACCollection>(*manager, "Collection");
    Collection->Extra = {Plates[0]->GetIntrinsicPropertyByName("Thickness"), Anchor};

    FEnvironment = std::make_unique<TInterpreterEnvironment>(manager, std::span<TObject* const>{});
  }
  ~AutoCompleteNamespace() {
    FEnvironment.reset();
    Collection.reset();
    Structures.reset();
    MaterialXList.reset();
    MaterialList.reset();
    Plots.reset();
    ViewerPhases.reset();
    Materials.clear();
    Plates.clear();
    TIPAliasRegistry::UnregisterAliases(&TACPlate::StaticClassType());
  }
  AutoCompleteNamespace(const AutoCompleteNamespace&) = delete;
  AutoCompleteNamespace& operator=(const AutoCompleteNamespace&) = delete;

  TInterpreterEnvironment& Environment() const { return *FEnvironment; }
  TQvxObjectManager* Manager() const { return Model.Manager(); }

  // Every named object, phases first.
  std::vector<TQvxObject*> Objects() const {
    std::vector<TQvxObject*> objects(Phases.begin(), Phases.end());
    objects.push_back(Model.Tree.List.get());
    for (const auto& plate : Plates) objects.push_back(plate.get());
    for (const auto& material : Materials) objects.push_back(material.get());
    for (TQvxObject* list : std::initializer_list<TQvxObject*>{ViewerPhases.get(), Plots.get(), MaterialList.get(),
                                                               MaterialXList.get(), Structures.get(), Collection.get()})
      objects.push_back(list);
    return objects;
  }

  StagedModel Model;
  std::vector<TQvxBasePhase*> Phases;
  std::vector<QvxPtr<TACPlate>> Plates;
  std::vector<QvxPtr<TACMaterial>> Materials;
  TTestPlate* Feature = nullptr;
  TStagedUserFeature* Staged = nullptr;
  TACAnchor* Anchor = nullptr;
  QvxPtr<TPhaseListVistar> ViewerPhases;
  QvxPtr<TPlotList> Plots;
  QvxPtr<TACMaterialList> MaterialList;
  QvxPtr<TQvxMaterialXList> MaterialXList;
  QvxPtr<TACStructureList> Structures;
  QvxPtr<TACCollection> Collection;

private:
  std::unique_ptr<TInterpreterEnvironment> FEnvironment;
};

}  // namespace qvx::test
