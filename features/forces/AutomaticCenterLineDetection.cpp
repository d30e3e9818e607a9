/*
 * Turns the wizard's choices into interpreter commands. A command reports only whether it
 * succeeded, so new objects are found by comparing a list's count before and after it; this relies
 * on the commands appending at the end. DetectCenterLines starts with ConfigureCenterLineCriteria
 * and goes on only when that succeeds.
 */
#include "features/forces/AutomaticCenterLineDetection.h"

#include <algorithm>

#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/forces/CenterLineWizard.h"
#include "features/forces/CenterLinesManager.h"
#include "features/sections/CenterLine.h"
#include "model/QvxInterpreter_Virtual.h"
#include "model/datamodel/Materials.h"
#include "runtime/VarRec.h"
#include "visualization/scene/ObservablePlot.h"

namespace qvx {

bool ConfigureCenterLineCriteria(const TCenterLineDetectionContext& AContext,
                                 TCenterLineCriteriaObject& AWizardCriteria) {
  if (!AContext.Interpreter || !AContext.Manager) return false;
  TCenterLineCriteriaObjects& container = AContext.Manager->CriteriaObjects();
  TConstArray parameters;
  // The container comes first as the command's target; the materials and clusters follow it.
  parameters.emplace_back(static_cast<TQvxObject*>(&container));
  if (AContext.UseLegacyMaterials) {
    // GetMaterials holds null for a material that no longer exists. The cast turns null into null,
    // so such an entry is left out of the command.
    for (const TQvxMaterial_Virtual* material : AWizardCriteria.GetMaterials())
      if (auto* object = dynamic_cast<const TQvxObject*>(material))
        parameters.emplace_back(const_cast<TQvxObject*>(object));
  } else {
    for (const TQvxMaterialX_Virtual* material : AWizardCriteria.GetMaterialXList())
      if (auto* object = dynamic_cast<const TQvxObject*>(material))
        parameters.emplace_back(const_cast<TQvxObject*>(object));
  }
  const std::vector<std::int32_t>& clusters = AWizardCriteria.ClustersIDs();
  // Going through the proxies gives the parameters the project's order, not the wizard's: with
  // wizard clusters 7, 2 and proxies numbered 1, 2, 7 the command gets 2, then 7. A cluster number
  // without a proxy is left out.
  for (const auto& [proxy, cluster] : AContext.ClusterProxies)
    if (std::find(clusters.begin(), clusters.end(), cluster) != clusters.end()) parameters.emplace_back(proxy);
  const int before = container.CriteriaObjects().Count();
  if (!AContext.Interpreter->Interpret(AContext.Interpreter->MakeCommandText("centerlineconfig", parameters)))
    return false;
  // A command that succeeds but appends nothing counts as refused. With 3 objects before and 4
  // after, the new one is item 3, the last.
  if (container.CriteriaObjects().Count() <= before) return false;
  auto* created = dynamic_cast<TCenterLineCriteriaObject*>(
      container.CriteriaObjects().GetItem(container.CriteriaObjects().Count() - 1));
  if (!created) return false;
  if (AContext.Is3D) {
    // The names have to match the intrinsic attributes declared in
    // TCenterLineCriteriaObject::ClassTypeInfo; one that is not found is passed over silently.
    // Flags that are false are set too.
    const std::pair<const char*, bool> flags[] = {{"xmin_symmetry", AWizardCriteria.XMinSymmetry()},
                                                  {"xmax_symmetry", AWizardCriteria.XMaxSymmetry()},
                                                  {"ymin_symmetry", AWizardCriteria.YMinSymmetry()},
                                                  {"ymax_symmetry", AWizardCriteria.YMaxSymmetry()}};
    for (const auto& [name, value] : flags)
      if (TQvxIntrinsicProperty* property = created->GetIntrinsicPropertyByName(name))
        static_cast<void>(AContext.Interpreter->Interpret(AContext.Interpreter->MakeCommandText(
            "set", {TVarRec(static_cast<TQvxObject*>(property)), TVarRec(value)})));
  }
  return AContext.Interpreter->Interpret(AContext.Interpreter->MakeCommandText(
      "add", {TVarRec(static_cast<TQvxObject*>(AContext.Plot)), TVarRec(static_cast<TQvxObject*>(created))}));
}

bool DetectCenterLines(const TCenterLineDetectionContext& AContext, TCenterLineCriteriaObject& AWizardCriteria,
                       TCenterLineWizardStrategy& AStrategy) {
  if (!ConfigureCenterLineCriteria(AContext, AWizardCriteria)) return false;
  TObservableCenterLines& lines = AContext.Manager->CenterLines();
  const int before = lines.Count();
  // Looked up by the plot's identity, not handed on from the configuration above. The lookup
  // creates an entry for a plot that has none.
  TCenterLineCriteriaObject* criteria =
      AContext.Plot ? AContext.Manager->CriteriaObjects().GetCriteriaObjectByPlotID(AContext.Plot->UniqueID())
                    : nullptr;
  static_cast<void>(AContext.Interpreter->Interpret(
      AStrategy.MakeGenerateCenterlineCommand(AContext.Phase, AContext.Plot, criteria)));
  // Only the lines the generation appended: with 2 before and 5 after, items 2, 3 and 4 go to the
  // plot. When none was made the loop does nothing and the answer is still true.
  for (int i = before; i < lines.Count(); ++i)
    static_cast<void>(AContext.Interpreter->Interpret(AContext.Interpreter->MakeCommandText(
        "add",
        {TVarRec(static_cast<TQvxObject*>(AContext.Plot)), TVarRec(static_cast<TQvxObject*>(lines.GetItem(i)))})));
  return true;
}

}  // namespace qvx
