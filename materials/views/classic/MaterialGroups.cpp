/*
 * Sorts a material list into named groups, once, in the constructor of the group list.
 * GroupNameOf() works out a material's name, which is looked up among the groups made so far; the
 * material joins the group found or opens a new one. The result is a snapshot of plain pointers:
 * the materials must outlive it, and later changes to the list or to a soil model do not show.
 */
#include "materials/views/classic/MaterialGroups.h"

#include "core/Translate.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/SoilStrategies.h"
#include "objects/QvxIPTexts.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

namespace {

std::string textOf(TQvxMaterial* AMaterial, TMatPropKind AKind) {
  // A missing property, or one that is not a text, gives an empty string, so a name may come out
  // as " - MyModel".
  auto* property = dynamic_cast<TIPText*>(AMaterial->GetIntrinsicPropertyByEnum(AKind));
  return property ? property->GetValue() : std::string();
}

// "%s - %s" of library and model; the strategy answers for a soil set.
std::string fullyQualifiedUserModelName(TQvxMaterial* AMaterial) {
  if (auto* soil = dynamic_cast<TMatSoil*>(AMaterial))
    if (auto* strategy = dynamic_cast<TMatSoilUserDefinedStrategy*>(soil->Strategy()))
      return strategy->FullyQualifiedUserModelName();
  return Format("%s - %s", {textOf(AMaterial, ppUserDLLName), textOf(AMaterial, ppUserModel)});
}

}  // namespace

TMaterialsGroup::TMaterialsGroup(std::string AFullyQualifiedName)
    : FFullyQualifiedName(std::move(AFullyQualifiedName)) {}

TMaterialsGroup::~TMaterialsGroup() = default;

void TMaterialsGroup::AddModel(TQvxMaterial* AMaterial) { FModels.push_back(AMaterial); }

TMatSoil_Virtual* TMaterialsGroup::GetModel(int AIndex) const {
  // A negative index becomes a huge unsigned one, so at() throws std::out_of_range for it too.
  return dynamic_cast<TMatSoil_Virtual*>(FModels.at(static_cast<std::size_t>(AIndex)));
}

int TMaterialsGroup::GetModelsCount() const { return static_cast<int>(FModels.size()); }

int TMaterialsGroupList::SoilModelOf(TQvxMaterial* AMaterial) { return AMaterial ? AMaterial->GetSoilModel() : 0; }

// The material must not be null. Soil materials share the type name of TMatSoil as their prefix
// and differ in the model part; a user-defined model's name is not translated.
std::string TMaterialsGroupList::GroupNameOf(TQvxMaterial* AMaterial) {
  if (!dynamic_cast<TMatSoil_Virtual*>(AMaterial))
    return TranslateText(AMaterial->MaterialClassType().GetMaterialTypeName());
  const int model = SoilModelOf(AMaterial);
  const std::string caption = model == kSoilModelUserDefined
                                  ? fullyQualifiedUserModelName(AMaterial)
                                  : TranslateText(GetSoilModelName(static_cast<std::uint8_t>(model)));
  return TranslateText(TMatSoil::StaticClassType().GetMaterialTypeName()) + " - " + caption;
}

TMaterialsGroupList::TMaterialsGroupList(const TQvxMaterialList& AMaterials) {
  for (int i = 0; i < AMaterials.Count(); ++i) {
    TQvxMaterial* material = AMaterials.GetMaterial(i);
    const std::string name = GroupNameOf(material);
    if (dynamic_cast<TMatSoil_Virtual*>(material)) {
      const int model = SoilModelOf(material);
      // A value outside the enumeration stays out of the set, yet the material is still grouped
      // below.
      if (model >= 0 && model < static_cast<int>(kSoilModelEnumerationValueCount))
        FSoilModels.Include(SoilModelValue(model));
    }
    // Letter case is ignored, so "MyLib.so - A" and "mylib.so - a" share one group, named after
    // the first.
    TMaterialsGroup* group = GetByFullyQualifiedName(name);
    if (!group) group = FGroups.emplace_back(std::make_unique<TMaterialsGroup>(name)).get();
    group->AddModel(material);
  }
}

TMaterialsGroup* TMaterialsGroupList::GetByFullyQualifiedName(const std::string& AName) const {
  for (const auto& group : FGroups)
    if (SameTextAscii(group->FullyQualifiedName(), AName)) return group.get();
  return nullptr;
}

}  // namespace qvx
