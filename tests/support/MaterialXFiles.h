// Material files of the test family (the build family of MaterialXFixtures.h
// with "psi" declared once, and a user-defined soil root), written by the framework's save routine, and
// damaged variants of them.
//
//   MaterialXFilesFixture files;                  // registries, manager, temporary folder
//   QvxPtr<TQvxMaterialXList> list = files.SampleList();
//   std::string mx = files.WriteMx(*list);        // a material file
//   std::string model = files.WriteQvxml(*list);  // the list as child "model"
//   files.WriteDamaged(*list, [](THierarchicStorage& AList) { ... });
//
// The user-defined root (model mxsmmUserDefined) has General and a group of
// the stored texts "DllFileDirect" and "ModelInDLLDirect" in "UserDefinedModel",
// with the derived choices "DllFile" and "ModelInDll" among the scanned libraries
// and models.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/classes/QvxSoilMaterialXPersistentPropertyCollections.h"
#include "materials/framework/classes/QvxStructuralMaterialXDerivedPropertyCollections.h"
#include "materials/framework/classes/QvxStructuralMaterialXPersistentPropertyCollections.h"
#include "materials/framework/classes/SoilMaterialXUDSMFunctions.h"
#include "materials/framework/core/MaterialXFiles.h"
#include "materials/framework/derived/SoilMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxIPDerivedExternal.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "storage/HierarchicPersisters.h"
#include "storage/QvxBinaryXML.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx::test::mxfiles {

class TFilesMX_APG_UserDefined : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TFilesMX_APG_UserDefined, TMXAssociatedParameterGroup)
};
class TFilesMX_SoilRoot_UserDefined : public TMXAssociatedParameterGroup {
  QVX_MX_APG(TFilesMX_SoilRoot_UserDefined, TMXAssociatedParameterGroup)
public:
  static void DoEnumAPGDependencies(const TMXAssociatedParameterGroupClass&, const TMX_APG_EnumerationProc& AEnumProc) {
    AEnumProc(APGClass<mxbuild::TBuildMX_APG_General>());
    AEnumProc(APGClass<TFilesMX_APG_UserDefined>());
  }
};

inline void RegisterUserDefinedSoil() {
  using namespace mxbuild;
  using C = mxcons::TScriptedConstructor;
  const auto* root = APGClass<TFilesMX_SoilRoot_UserDefined>();
  TMaterialXRegistries::RegisterMXRootParameterGroup(
      mxfamily::MaterialAndModel(&TQvxSoilMaterialX::StaticClassType(),
                                 static_cast<int>(TMXSoil_MaterialModel::mxsmmUserDefined)),
      root);
  RegisterOrganizer(
      root, mxpctPersistent,
      {{"MaterialSet", "SoilModel", mxpctPersistent,
        TMXAssociatedParameterGroupOrganizer::CreateEnumerationDefaultValue(TMXSoil_MaterialModel::mxsmmUserDefined)}});
  const auto* group = APGClass<TFilesMX_APG_UserDefined>();
  RegisterConstructors(
      group,
      [](C& c) {
        c.GetDeclarations()->Add("DllFileDirect", &TIPText::StaticClassType(), {}, "Library");
        c.GetDeclarations()->Add("ModelInDLLDirect", &TIPText::StaticClassType(), {}, "Model");
      },
      [](C& c) {
        c.AddInterfaceTo("DllFileDirect", {}, {});
        c.AddInterfaceTo("ModelInDLLDirect", {}, {});
        // The choice among the libraries and models the scan offers when the group is registered.
        using H = TQvxIntrinsicPropertyDeclarationListHelper;
        using SF = TSMXParametersConstructorFunctions;
        std::vector<std::string> libraries, models;
        TMXSoilUDSMFunctions::GetUserDLLNames(libraries);
        TMXSoilUDSMFunctions::GetUserModelNames(models);
        H::AddDerivedEnumeration(c.GetDeclarations(), "DllFile", &TIPEnumeration_DerivedExternal::StaticClassType(), {},
                                 libraries, SF::UserDLLNameGetter(), SF::UserDLLNameSetter(), "DLL file");
        H::AddDerivedEnumeration(c.GetDeclarations(), "ModelInDll", &TIPEnumeration_DerivedExternal::StaticClassType(),
                                 {}, models, SF::UserModelGetter(), SF::UserModelSetter(), "Model in DLL");
      });
  RegisterOrganizer(group, mxpctPersistent,
                    {{"UserDefinedModel", "DllFileDirect", mxpctPersistent, nullptr},
                     {"UserDefinedModel", "ModelInDLLDirect", mxpctPersistent, nullptr}});
  RegisterOrganizer(group, mxpctDerived,
                    {{"UserDefinedModel", "DllFileDirect", mxpctDerived, nullptr},
                     {"UserDefinedModel", "ModelInDLLDirect", mxpctDerived, nullptr},
                     {"UserDefinedModel", "DllFile", mxpctDerived, nullptr},
                     {"UserDefinedModel", "ModelInDll", mxpctDerived, nullptr}});
}

struct MaterialXFilesFixture : mxbuild::BuildFamilyFixture {
  ScopedTempFolder Temp;

  MaterialXFilesFixture() : BuildFamilyFixture(false) { RegisterUserDefinedSoil(); }

  // A Mohr-Coulomb soil "Clay" (E 2500, c 12, colour 0x123456), a linear
  // elastic soil "Sand", a soil without model "Void", an elastoplastic beam
  // "Pile" (Np 250) and an elastic beam "Strut"; in a list of this manager.
  QvxPtr<TQvxMaterialXList> SampleList(TQvxObjectManager* AManager = nullptr) {
    TQvxObjectManager* manager = AManager ? AManager : &Manager;
    QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(manager, true);
    list->SetName("Materials of the test");
    QvxPtr<TQvxMaterialX> clay = Soil(2, "Clay", manager);
    TMaterialXTools::SetInternalPropertyValueFrom(clay.get(), "E", 2500.0);
    TMaterialXTools::SetInternalPropertyValueFrom(clay.get(), "c", 12.0);
    clay->Property<TIPColor>("Colour")->SetValue(0x123456);
    list->Add(clay.release());
    list->Add(Soil(1, "Sand", manager).release());
    list->Add(Soil(0, "Void", manager).release());
    QvxPtr<TQvxMaterialX> pile = Beam(2, "Pile", manager);
    TMaterialXTools::SetInternalPropertyValueFrom(pile.get(), "Np", 250.0);
    list->Add(pile.release());
    list->Add(Beam(1, "Strut", manager).release());
    return list;
  }

  std::string PathOf(const std::string& AName) const { return Temp.Folder() + AName; }

  std::string WriteMx(TQvxMaterialXList& AList, const std::string& AName = "materials.mx") {
    const std::string file = PathOf(AName);
    SaveMaterialXListToFile(AList, file);
    return file;
  }
  std::string WriteQvxml(TQvxMaterialXList& AList, const std::string& AName = "project.qvxml") {
    const std::string file = PathOf(AName);
    SaveMaterialXListToModelFile(AList, file);
    return file;
  }
  // The list's storage tree, changed by ADamage (adding nodes or setting
  // values) before it is written as a material file.
  std::string WriteDamaged(TQvxMaterialXList& AList, const std::function<void(THierarchicStorage& AListNode)>& ADamage,
                           const std::string& AName = "damaged.mx") {
    THPObject* persister = THierarchicPersisters::GetPersisterForObject(&AList);
    std::unique_ptr<THierarchicStorage> root = persister->BuildStorageFor(&AList, &THSQvxBinaryXML::StaticClassType());
    ADamage(*root);
    const std::string file = PathOf(AName);
    root->SaveToFile(file, true);
    return file;
  }
  // A new list of this manager with the file's materials.
  QvxPtr<TQvxMaterialXList> Load(const std::string& AFileName, THPReadErrorList* AErrors = nullptr) {
    QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(&Manager, true);
    THPReadErrorList errors;
    LoadMaterialXListFromFile(*list, AFileName, AErrors ? AErrors : &errors);
    return list;
  }
};

}  // namespace qvx::test::mxfiles
