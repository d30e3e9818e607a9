// The kinds of classic materials the multi-material form compares side by
// side: one group per structural material type ("Plate", "Beam", ...) and one
// per soil model ("Soil - Mohr-Coulomb"; a user-defined model also names its
// library: "Soil - mylib.so - MyModel"). Groups follow the position of their
// first material in the list and keep their materials in list order.
//
//   TMaterialsGroupList groups(projectMaterials);
//   TMaterialsGroup* clays = groups.GetByFullyQualifiedName("soil - mohr-coulomb");
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "materials/classic/MaterialEnumerations.h"
#include "materials/classic/QvxMaterialList.h"
#include "runtime/Object.h"

namespace qvx {

class TMatSoil_Virtual;

class TMaterialsGroup : public TObject {
public:
  explicit TMaterialsGroup(std::string AFullyQualifiedName);
  ~TMaterialsGroup() override;
  std::string ClassName() const override { return "TMaterialsGroup"; }

  const std::string& FullyQualifiedName() const { return FFullyQualifiedName; }
  void AddModel(TQvxMaterial* AMaterial);
  // The material at the index as a soil material (null for one that is not).
  TMatSoil_Virtual* GetModel(int AIndex) const;
  int GetModelsCount() const;
  // The group's materials (not owned). A plain list: adding to a material
  // list would give the project's materials new material indices.
  const std::vector<TQvxMaterial*>& Models() const { return FModels; }

private:
  std::string FFullyQualifiedName;
  std::vector<TQvxMaterial*> FModels;
};

class TMaterialsGroupList {
public:
  explicit TMaterialsGroupList(const TQvxMaterialList& AMaterials);

  // The group name of a material (see the file comment).
  static std::string GroupNameOf(TQvxMaterial* AMaterial);
  // The soil model value of a soil material (0 when it has none).
  static int SoilModelOf(TQvxMaterial* AMaterial);

  int Count() const { return static_cast<int>(FGroups.size()); }
  TMaterialsGroup* Group(int AIndex) const { return FGroups.at(static_cast<std::size_t>(AIndex)).get(); }
  // The first group of the name, letter case ignored; null when none.
  TMaterialsGroup* GetByFullyQualifiedName(const std::string& AName) const;
  // The soil model values met among the soil materials.
  const TSoilModelEnumerationValueSet& SoilModels() const { return FSoilModels; }

private:
  std::vector<std::unique_ptr<TMaterialsGroup>> FGroups;
  TSoilModelEnumerationValueSet FSoilModels;
};

}  // namespace qvx
