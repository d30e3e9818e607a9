// What accepting the automatic centre-line wizard runs, through the project's
// interpreter (so that it is recorded and undone as commands):
// 1. "centerlineconfig" on the project's criteria container with the wizard
//    criteria's materials (classic with USE_LEGACY_MATERIALS, else framework)
//    and the soil-cluster proxies of its clusters: a new criteria object;
// 2. in 3D, "set" of its four symmetry flags (xmin, xmax, ymin, ymax);
// 3. "add" of the new criteria object to the view's plot;
// 4. the wizard strategy's generation command, then "add" of every centre
//    line it appended to the plot.
// A refused configuration ends it; the results of "set" and of the
// generation are not looked at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvx {

class TCalculationPhase;
class TCenterLineCriteriaObject;
class TCenterLineWizardStrategy;
class TCenterLinesManager;
class TObservablePlot;
class TQvxInterpreter_Virtual;
class TQvxObject;

struct TCenterLineDetectionContext {
  TQvxInterpreter_Virtual* Interpreter = nullptr;
  TCenterLinesManager* Manager = nullptr;
  TObservablePlot* Plot = nullptr;
  TCalculationPhase* Phase = nullptr;
  bool Is3D = false;
  bool UseLegacyMaterials = false;
  // The project's soil-cluster proxies with their cluster numbers, in list order.
  std::vector<std::pair<TQvxObject*, std::int32_t>> ClusterProxies;
};

// Steps 1 to 3; true when the configuration and the "add" succeeded.
bool ConfigureCenterLineCriteria(const TCenterLineDetectionContext& AContext,
                                 TCenterLineCriteriaObject& AWizardCriteria);
// Step 1 to 4; false when the configuration was refused.
bool DetectCenterLines(const TCenterLineDetectionContext& AContext, TCenterLineCriteriaObject& AWizardCriteria,
                       TCenterLineWizardStrategy& AStrategy);

}  // namespace qvx
