#include "model/datamodel/StateParameterDeclarations.h"

#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Lists.h"

namespace qvx {

namespace state_parameter_declarations {

bool IsAsciiLetter(unsigned char C) { return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'); }

}  // namespace state_parameter_declarations

void TStateParameterDeclarations::Clear() {
  FMaterialNameToUDSMModel.clear();
  FUDSMModels.clear();
  FParams.clear();
}

void TStateParameterDeclarations::Add(const std::string& AMaterialName, const std::string& AUDSMModelName,
                                      const std::string& AParamName, const std::string& AParamCaption,
                                      const std::string& AParamQuantityType, std::int32_t AGlobalOffset,
                                      std::int32_t ALocalIndex, const std::string& AUDSMModelKey) {
  TStateParameterRec rec{AParamCaption, AParamQuantityType, AGlobalOffset + ALocalIndex};
  FParams.emplace_back(std::move(rec), AParamName, AUDSMModelName,
                       AUDSMModelKey.empty() ? AUDSMModelName : AUDSMModelKey, ALocalIndex);
  AddMaterialName(AMaterialName, AUDSMModelName, AUDSMModelKey);
}

void TStateParameterDeclarations::AddMaterialName(const std::string& AMaterialName, const std::string& AUDSMModelName,
                                                  const std::string& AUDSMModelKey) {
  if (AUDSMModelName.empty()) return;
  FUDSMModels.insert(AUDSMModelName);
  if (!AMaterialName.empty())
    FMaterialNameToUDSMModel[AMaterialName] = {AUDSMModelName, AUDSMModelKey.empty() ? AUDSMModelName : AUDSMModelKey};
}

const TStateParameterDeclarations::TStateParameterWrapper& TStateParameterDeclarations::Wrapper(
    std::int32_t AGlobalIndex) const {
  if (AGlobalIndex < 0 || AGlobalIndex >= Count()) lists_detail::RaiseListIndexError(AGlobalIndex);
  return FParams[static_cast<std::size_t>(AGlobalIndex)];
}

TStateParameterRec TStateParameterDeclarations::GetItems(std::int32_t AGlobalIndex) const {
  return Wrapper(AGlobalIndex).StateParameterRec();
}

std::string TStateParameterDeclarations::GetShortName(std::int32_t AGlobalIndex) const {
  using state_parameter_declarations::IsAsciiLetter;
  std::string result;
  for (const char c : Wrapper(AGlobalIndex).ShortParameterName()) {
    const auto u = static_cast<unsigned char>(c);
    const bool keep = u > 127 || IsAsciiLetter(u) || (!result.empty() && ((u >= '0' && u <= '9') || u == '_'));
    if (keep) result += c;
  }
  return result;
}

void TStateParameterDeclarations::EnumerateContainersOfParameter(std::int32_t AParameterGlobalIndex,
                                                                 const TEnumerateContainersProcRef& AEnumProc) const {
  if (AParameterGlobalIndex < 0 || AParameterGlobalIndex >= Count()) return;
  const TStateParameterWrapper& wrapper = FParams[static_cast<std::size_t>(AParameterGlobalIndex)];
  if (wrapper.UDSMModelName().empty()) return;
  AEnumProc(wrapper.UDSMModelName());
  // The materials of that very model: another library's model of the same name is another model.
  for (const auto& [material, model] : FMaterialNameToUDSMModel)
    if (SameTextAscii(model.Key, wrapper.UDSMModelKey())) AEnumProc(material);
}

void TStateParameterDeclarations::CheckConsistency() const {
  // Blocks are told apart by the model's key, so that equally named models of
  // two libraries each start a block of their own.
  std::int32_t base = 0;
  std::int32_t i = 0;
  const std::string* previous = nullptr;
  for (const TStateParameterWrapper& wrapper : FParams) {
    if (previous && !previous->empty() && *previous != wrapper.UDSMModelKey()) {
      base += i;
      i = 0;
    }
    previous = &wrapper.UDSMModelKey();
    if (wrapper.IndexInUDSMModel() != i) throw Exception("State parameter (local index) consistency check failure!");
    if (wrapper.StateParameterRec().Index != base + i)
      throw Exception("State parameter (global index) consistency check failure!");
    ++i;
  }
}

}  // namespace qvx
