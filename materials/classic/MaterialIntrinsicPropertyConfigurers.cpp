/*
 * Takes the excluded soil models out of a soil material's model choice and, if allowed, moves the
 * material off a model that has just been disabled. The material must be a soil with a model
 * property, otherwise Configure leaves it alone and reports no change. The factory at the end
 * fills the exclusion set for one project kind, and Configure only reads that set.
 */
#include "materials/classic/MaterialIntrinsicPropertyConfigurers.h"

#include "materials/classic/QvxMaterials.h"
#include "objects/QvxObjectManager.h"
#include "runtime/TryFinally.h"

namespace qvx {

namespace material_ip_configurers_detail {
// The highest soil-model value the exclusion set holds.
constexpr int kHighestSoilModelValue = 103;
}  // namespace material_ip_configurers_detail

void TMaterialIPCExcludeSoilModel::Configure(TQvxMaterial* AMaterial, bool AAllowChangePropValues,
                                             bool& AHasChangedPropValues) {
  AHasChangedPropValues = false;
  if (!dynamic_cast<TMatSoil_Virtual*>(AMaterial)) return;
  auto* models = dynamic_cast<TIPEnumeration*>(AMaterial->GetIntrinsicPropertyOfKind(ppSoilModel));
  if (!models) return;
  // Disabling choices is an undo step of the material's manager.
  TQvxObjectManager* manager = AMaterial->ObjectManager();
  // A snapshot is opened only if none is open, so a caller's undo step takes in these changes; the
  // same flag decides whether this method closes it.
  const bool openSnapshot = manager && manager->RevertStacksManager() && !manager->IsUndoRedoSnapshotOpened();
  if (openSnapshot) manager->UndoBeginSnapshot("");
  TryFinally(
      [&] {
        for (int i = 0; i < models->GetEnumerationCount(); ++i)
          if (i <= material_ip_configurers_detail::kHighestSoilModelValue &&
              FExcludedMatSets.Contains(SoilModelValue(i)))
            models->DisableIntValue(i);
        if (!AAllowChangePropValues || !models->IsDisabledIntValue(models->GetIntValue())) return;
        for (int i = 0; i < models->GetEnumerationCount(); ++i)
          if (!models->IsDisabledIntValue(i)) {
            // The search runs upwards from 0, so the lowest enabled value wins; with all of them
            // disabled the current value stays and no change is reported.
            models->SetIntValue(i);
            AHasChangedPropValues = true;
            return;
          }
      },
      [&] {
        if (openSnapshot) manager->UndoEndSnapshot();
      });
}

std::unique_ptr<TMaterialIPCExcludeSoilModel> TMaterialIPCExcludeSoilModel::GetMPMSoilMaterialsConfigurer() {
  TSoilModelEnumerationValueSet excluded;
  for (int i = kSoilModelHardeningSoil; i <= kSoilModelUserDefined; ++i) excluded.Include(SoilModelValue(i));
  return std::make_unique<TMaterialIPCExcludeSoilModel>(excluded);
}

}  // namespace qvx
