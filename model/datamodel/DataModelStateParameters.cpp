// The data model's numbering and declaration of the state parameters of
// user-defined soil models.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/MshGeometry.h"

namespace qvx {

namespace data_model_state_parameters {

[[noreturn]] void RaiseRange() { throw ERangeError("Range check error"); }

// Turns a soil material number into an index of the counts, ignoring its sign: -3 and 3 share slot
// 3. Widening to 64 bits before taking the absolute value matters for the smallest 32-bit number,
// whose positive counterpart does not fit in 32 bits.
std::size_t CountIndex(const std::vector<std::int32_t>& ACounts, std::int32_t ASoilMatNo) {
  const std::int64_t index = std::llabs(static_cast<std::int64_t>(ASoilMatNo));
  if (index >= static_cast<std::int64_t>(ACounts.size())) RaiseRange();
  return static_cast<std::size_t>(index);
}

std::string StateParameterText() { return TranslateText("State parameter"); }

// The soil material of that number in the list in use (null for 0) and what it
// tells of its user-defined model.
struct TSoilMaterialRef {
  // The material's own address, which DeclareStateParameters uses to match clusters to materials.
  // It is separate from Model, as a base class pointer need not hold the same address.
  const void* Identity = nullptr;
  std::string Name;
  const TUserSoilModelInfo* Model = nullptr;
};

TSoilMaterialRef SoilMaterial(const TQvxMaterialList_Virtual* AList, const TQvxMaterialXList_Virtual* AListX,
                              std::int32_t ANumber) {
  // The second list is consulted only when there is no first one; a number not found in the first
  // list gives an empty reference, not a second search.
  if (AList) {
    if (TQvxMaterial_Virtual* m = GetSoilMaterialByNumber(AList, ANumber)) return {m, m->Name(), m};
  } else if (TQvxMaterialX_Virtual* m = GetSoilMaterialXByNumber(AListX, ANumber)) {
    return {m, m->Name(), m};
  }
  return {};
}

}  // namespace data_model_state_parameters

void TDataModel::ResetStateParameterCounts() {
  const std::int32_t materials =
      FMaterialList ? SoilMaterialCount(FMaterialList.get()) : SoilMaterialXCount(FMaterialXList.get());
  // One slot more than there are materials, so that material numbers index directly and 0 stands
  // for no material: three materials give slots 0 to 3. This must run before counts are set, or
  // CountIndex raises a range error.
  FNrStateParameters.assign(static_cast<std::size_t>(materials) + 1, 0);
  FStateParameterDeclarations->Clear();
}

void TDataModel::SetStateParameterCount(std::int32_t ASoilMatNo, std::int32_t AValue) {
  FNrStateParameters[data_model_state_parameters::CountIndex(FNrStateParameters, ASoilMatNo)] = AValue;
}

std::int32_t TDataModel::GetStateParameterCount(std::int32_t ASoilMatNo) const {
  return FNrStateParameters[data_model_state_parameters::CountIndex(FNrStateParameters, ASoilMatNo)];
}

// Gives 0 when there are no counts. DeclareStateParameters may lower counts, so the result can
// differ before and after it.
std::int32_t TDataModel::MaxNumberStateParameters() const {
  std::int32_t result = 0;
  for (std::int32_t count : FNrStateParameters) result = std::max(result, count);
  return result;
}

// Declares a parameter tied to no material or model: both names are empty, the block offset is 0
// and the plain name also serves as the display name.
void TDataModel::AddStateParameterData(const std::string& AParamName, const std::string& AParamQuantityType,
                                       std::int32_t AParamIndex) {
  FStateParameterDeclarations->Add("", "", AParamName, AParamName, AParamQuantityType, 0, AParamIndex);
}

// Gives each distinct model one block of consecutive parameters, shared by all materials that use
// it, then passes the offsets to the clusters. If materials 1 and 2 use a model with 3 parameters
// and material 3 one with 4, the offsets are 0, 0 and 3. The counts must have been set beforehand.
void TDataModel::DeclareStateParameters() {
  namespace dsp = data_model_state_parameters;
  ClearStateParameterData();
  std::map<std::string, std::int32_t> keyOffsets;
  std::unordered_map<const void*, std::int32_t> materialOffsets;
  std::int32_t offset = 0;
  for (std::size_t i = 0; i < FNrStateParameters.size(); ++i) {
    const dsp::TSoilMaterialRef material =
        i == 0 ? dsp::TSoilMaterialRef{}
               : dsp::SoilMaterial(FMaterialList.get(), FMaterialXList.get(), static_cast<std::int32_t>(i));
    const std::string modelName = material.Model ? material.Model->UserModelName() : std::string();
    const std::string key = material.Model ? material.Model->UserDLLName() + modelName : std::string();
    // A reference, so a count lowered below is written back to FNrStateParameters and reaches the
    // clusters at the end.
    std::int32_t& count = FNrStateParameters[i];
    if (count == 0 || key.empty()) {
      materialOffsets[material.Identity] = -1;
      continue;
    }
    // For a known key try_emplace changes nothing and returns the existing entry, so the material
    // gets the first block's offset.
    auto [entry, isNew] = keyOffsets.try_emplace(key, offset);
    if (isNew) {
      const std::int32_t declared = material.Model->UserModelStateParameterCount();
      // The model's own number can only lower the count: 5 stored and 3 declared gives 3, while 3
      // stored and 5 declared stays 3.
      if (declared > 0) count = std::min(declared, count);
      if (!modelName.empty())
        for (std::int32_t j = 0; j < count; ++j) {
          std::string name, unit;
          material.Model->GetUserStateParameterNameAndUnit(j, name, unit);
          if (name.empty()) {
            // The index j starts at 0 but the shown number at 1, so the first unnamed parameter
            // becomes number 1.
            name = Format("%s %d", {dsp::StateParameterText(), j + 1});
            unit.clear();
          }
          FStateParameterDeclarations->Add(material.Name, modelName, name, Format("[%s] %s", {modelName, name}), unit,
                                           offset, j, key);
        }
      offset += count;
    }
    materialOffsets[material.Identity] = entry->second;
    FStateParameterDeclarations->AddMaterialName(material.Name, modelName, key);
  }
  for (TCluster* cluster : FClusters) {
    const void* identity =
        FMaterialList ? static_cast<const void*>(cluster->Material()) : static_cast<const void*>(cluster->MaterialX());
    // A material that is not among the soil materials has no block.
    const auto found = identity ? materialOffsets.find(identity) : materialOffsets.end();
    // An offset of -1 marks a cluster without a parameter block; 0 is a valid offset, that of the
    // first block.
    cluster->SetUDSMOffset(found == materialOffsets.end() ? -1 : found->second);
    cluster->SetStateParameterCount(GetStateParameterCount(cluster->SoilMatNo()));
  }
  FStateParameterDeclarations->CheckConsistency();
}

// Fills both outputs for any index. One outside the declarations gets an undefined quantity type
// and a default name; index 6 yields number 7 in that name. A declared parameter with an empty
// name gets the same default.
void TDataModel::GetStateParameterData(std::int32_t AIndex, TStateParameterRec& AStateParameter,
                                       TQuantityType_DataModel& AQuantityType) const {
  AStateParameter = TStateParameterRec{};
  AStateParameter.Index = AIndex;
  AQuantityType = TQuantityType_DataModel::qtdmUndefined;
  if (AIndex >= 0 && AIndex < FStateParameterDeclarations->Count()) {
    AStateParameter = FStateParameterDeclarations->GetItems(AIndex);
    AQuantityType = TGenInfo::GetQuantityTypeFromString(AStateParameter.QuantityType);
  }
  if (AStateParameter.Name.empty())
    AStateParameter.Name = data_model_state_parameters::StateParameterText() + " " + std::to_string(AIndex + 1);
}

}  // namespace qvx
