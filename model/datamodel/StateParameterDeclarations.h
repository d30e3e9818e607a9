// The state parameters the soil models of a project declare, with their local
// and global numbers and names. The data model owns the declarations.
//
// User-defined soil models (models in user libraries) keep state parameters
// per stress point; the viewer shows them as one contour type with a
// parameter index, the global index. Every model gets one block of
// consecutive global indices, and materials that share a model share its
// block: a parameter's global index is the block's offset plus its index
// within the model (its local index). A model is identified by its key, the
// library name followed by the model name, so that two libraries may each
// have a model of the same name.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TStateParameterDeclarations {
public:
  // One declared parameter.
  class TStateParameterWrapper {
  public:
    TStateParameterWrapper(TStateParameterRec ARec, std::string AShortName, std::string AUDSMModelName,
                           std::string AUDSMModelKey, std::int32_t AIndexInUDSMModel)
        : FStateParameterRec(std::move(ARec)),
          FShortParameterName(std::move(AShortName)),
          FUDSMModelName(std::move(AUDSMModelName)),
          FUDSMModelKey(std::move(AUDSMModelKey)),
          FIndexInUDSMModel(AIndexInUDSMModel) {}

    // Caption, quantity text and global index.
    const TStateParameterRec& StateParameterRec() const { return FStateParameterRec; }
    // The parameter's own name in its model.
    const std::string& ShortParameterName() const { return FShortParameterName; }
    // The declaring model (empty for a parameter given by name only).
    const std::string& UDSMModelName() const { return FUDSMModelName; }
    // Library and model name joined; the model name when no library was given.
    const std::string& UDSMModelKey() const { return FUDSMModelKey; }
    std::int32_t IndexInUDSMModel() const { return FIndexInUDSMModel; }

  private:
    TStateParameterRec FStateParameterRec;
    std::string FShortParameterName;
    std::string FUDSMModelName;
    std::string FUDSMModelKey;
    std::int32_t FIndexInUDSMModel = 0;
  };

  using TEnumerateContainersProcRef = std::function<void(const std::string& AName)>;

  TStateParameterDeclarations() = default;
  TStateParameterDeclarations(const TStateParameterDeclarations&) = delete;
  TStateParameterDeclarations& operator=(const TStateParameterDeclarations&) = delete;

  std::int32_t Count() const { return static_cast<std::int32_t>(FParams.size()); }
  void Clear();

  // Appends the parameter AParamName of model AUDSMModelName with the record
  // (AParamCaption, AParamQuantityType, AGlobalOffset + ALocalIndex), then maps
  // the material to the model. AUDSMModelKey identifies the model (library
  // and model name); empty means the model name alone.
  void Add(const std::string& AMaterialName, const std::string& AUDSMModelName, const std::string& AParamName,
           const std::string& AParamCaption, const std::string& AParamQuantityType, std::int32_t AGlobalOffset,
           std::int32_t ALocalIndex, const std::string& AUDSMModelKey = {});
  // With a model name: records the model and, with a material name, maps the
  // material to it (replacing an earlier mapping).
  void AddMaterialName(const std::string& AMaterialName, const std::string& AUDSMModelName,
                       const std::string& AUDSMModelKey = {});

  // A copy of the record at the global index; EListError outside the list.
  TStateParameterRec GetItems(std::int32_t AGlobalIndex) const;
  TStateParameterRec operator[](std::int32_t AGlobalIndex) const { return GetItems(AGlobalIndex); }
  // The declaration at the global index; EListError outside the list.
  const TStateParameterWrapper& Wrapper(std::int32_t AGlobalIndex) const;
  // The short name with only the characters an identifier may hold: a letter
  // (or a character above 127) first, then letters, digits, "_" and
  // characters above 127 ("1st-state var" gives "ststatevar").
  std::string GetShortName(std::int32_t AGlobalIndex) const;
  // For a declared parameter of a model: the model's name, then the name of
  // every material mapped to that model (in name order). Nothing otherwise.
  void EnumerateContainersOfParameter(std::int32_t AParameterGlobalIndex,
                                      const TEnumerateContainersProcRef& AEnumProc) const;
  // Every model's parameters form one block, numbered 0, 1, ... within the
  // model and consecutively across the blocks; Exception "State parameter
  // (local index) consistency check failure!" or "State parameter (global
  // index) consistency check failure!" otherwise.
  void CheckConsistency() const;

  // The names of the models that declared parameters.
  const std::set<std::string>& UDSMModels() const { return FUDSMModels; }

private:
  struct TMaterialModel {
    std::string Name;
    std::string Key;
  };

  std::vector<TStateParameterWrapper> FParams;
  std::set<std::string> FUDSMModels;
  std::map<std::string, TMaterialModel> FMaterialNameToUDSMModel;
};

}  // namespace qvx
