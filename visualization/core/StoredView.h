// One stored view of a project: the user's name for it, the phase and step it
// was taken at, and the view's data (a plot or a table) rebuilt from XML through
// the registry of view-data kinds (TVisualizationDataManager).
//
// The stored-view element:
//
//   <StoredView Step="12" Phase="3">
//     <Description>Settlement</Description>
//     <VisualizationData ID="1"> ...the view's own elements... </VisualizationData>
//   </StoredView>
//
// A missing "Step" or "Phase" reads 0, a missing "Description" an empty text;
// an identifier no kind is registered under, or view data that fails to load,
// gives a stored view without view data (which the stored-view list drops).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace pugi {
class xml_node;
}

namespace qvx {

class TVisualizationDataBase;
class TVisualizationProject_Abstract;

class TStoredView : public TObject {
public:
  TStoredView();
  ~TStoredView() override;
  std::string ClassName() const override { return "TStoredView"; }

  const std::string& Description() const { return FDescription; }
  void SetDescription(std::string AValue) { FDescription = std::move(AValue); }
  std::int32_t StepNr() const { return FStepNr; }
  void SetStepNr(std::int32_t AValue) { FStepNr = AValue; }
  std::int32_t PhaseNr() const { return FPhaseNr; }
  void SetPhaseNr(std::int32_t AValue) { FPhaseNr = AValue; }
  // Views the stored-view list drops when it removes the temporary ones.
  bool Temporary() const { return FTemporary; }
  void SetTemporary(bool AValue) { FTemporary = AValue; }

  TVisualizationDataBase* VisualizationDataBase() const { return FVisualizationDataBase.get(); }
  // Replaces (and frees) the present view data.
  void SetVisualizationDataBase(std::unique_ptr<TVisualizationDataBase> AValue);

  // "Step 12 (phase 3)".
  std::string StepPhaseDescription() const;
  // The registry's text of the view data's kind ("Unknown" without view data).
  std::string TypeDescription() const;
  // The registry's icon of the view data's kind in a project of its dimension (0 without view data).
  std::int32_t IconID() const;

  // Reads the stored-view element AElement; the view data is made for
  // AProjectManager. A "Step", "Phase" or "ID" that is no integer raises
  // EConvertError naming the attribute and the element, and changes nothing.
  void LoadFromXML(const pugi::xml_node& AElement, TVisualizationProject_Abstract* AProjectManager);
  // Writes the stored-view element's attributes and children into ARoot, in the
  // form LoadFromXML reads; view data of an unregistered kind is left out.
  void SaveToXML(pugi::xml_node& ARoot) const;

private:
  std::string FDescription;
  std::int32_t FStepNr = 0;
  std::int32_t FPhaseNr = 0;
  std::unique_ptr<TVisualizationDataBase> FVisualizationDataBase;
  bool FTemporary = false;
};

}  // namespace qvx
