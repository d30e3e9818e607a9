/*
 * Gives a plot one "add" command with two forms and connects both to the project's centre-lines
 * manager. CreateCommands binds each parameter class to its own handler: one lists a centre line
 * and shows it in the plot's view, the other assigns a criteria object to the plot. Both handlers
 * find the manager through a replaceable lookup kept in a function-local static. They report bad
 * input through the command output before they touch any list. The commands belong to an accessor
 * class, which has to be registered with TObjectAccessors.
 */
#include "features/forces/ObservablePlotCenterLineCommands.h"

#include "commands/QvxComplexCommandParameters.h"
#include "core/Translate.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/forces/CenterLinesGenerate.h"
#include "features/forces/CenterLinesManager.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/sections/CenterLine.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxObjectManager.h"
#include "project/manager/VistarProjectManager.h"
#include "visualization/core/CenterLineVisualizationData.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/ObservablePlot.h"

namespace qvx {

namespace plot_center_line_commands {

// Returned by reference so that SetCenterLinesManagerLookup can replace the one shared function.
// It starts empty, which ManagerOf takes as "use the default".
TCenterLinesManagerLookup& Lookup() {
  static TCenterLinesManagerLookup lookup;
  return lookup;
}

// An installed lookup replaces the default completely: when it answers null, the project manager
// is not asked. The default gives null without a Vistar project, or when its manager is of another
// class.
TCenterLinesManager* ManagerOf(TVisualizationProject_Abstract* AProject) {
  if (Lookup()) return Lookup()(AProject);
  auto* project = VistarProjectOf(AProject);
  return project ? dynamic_cast<TCenterLinesManager*>(project->GetCenterLinesManager()) : nullptr;
}

const TCommandName& AddName() {
  static const TCommandName name{"add", "Add", ""};
  return name;
}

// A centre-line parameter.
class TComParCenterLine : public TComParOrIPQvxObject {
  QVX_COMMAND_PARAMETER_CLASS(TComParCenterLine, TComParOrIPQvxObject)
public:
  // Restricts the inherited object parameter to centre lines, which is what separates this pattern
  // from the criteria pattern.
  static const TQvxObjectClass* GetRequiredObjectClass(const TObjectSelf&) { return &TCenterLine::StaticClassType(); }
};

}  // namespace plot_center_line_commands

namespace pclc = plot_center_line_commands;

// Returns the replaced lookup so that a caller can put it back later; setting an empty function
// restores the default.
TCenterLinesManagerLookup SetCenterLinesManagerLookup(TCenterLinesManagerLookup ALookup) {
  // A moved-from std::function has an unspecified state, so the assignment below must follow
  // before anyone calls Lookup() again.
  TCenterLinesManagerLookup previous = std::move(pclc::Lookup());
  pclc::Lookup() = std::move(ALookup);
  return previous;
}

const TQvxObjectClass& TOAObservablePlotCenterLines::AccessedClass() const {
  return TObservablePlot::StaticClassType();
}

std::unique_ptr<TQvxCommandList> TOAObservablePlotCenterLines::CreateCommands() {
  // The list is made not to own its commands, hence the explicit deletion in the catch block.
  auto own = std::make_unique<TEasyCommandList>(false);
  try {
    TCommandExternal* command =
        own->AddExternal(pclc::AddName(), {&pclc::TComParCenterLine::StaticClassType()},
                         TCommandClassMethod(this, &TOAObservablePlotCenterLines::ComAddCenterLine));
    // Second form under the same name: a criteria object leads to ComAddCriteria, a centre line to
    // ComAddCenterLine.
    command->AddPattern(std::make_unique<TPatternClassMethod>(
        std::initializer_list<const TCommandParameterClass*>{&TComParCenterLineCriteria::StaticClassType()},
        TCommandClassMethod(this, &TOAObservablePlotCenterLines::ComAddCriteria)));
  } catch (...) {
    // Deleting the list alone would leak a command already added when, for example, AddPattern
    // throws.
    for (TQvxCommand* command : *own) delete command;
    throw;
  }
  return MergeCommandLists(TOAQvxObservableObject::CreateCommands(), std::move(own));
}

void TOAObservablePlotCenterLines::ComAddCenterLine(TObject* ATarget, TCommandParameterList* AParameters,
                                                    TCommandOutput& AOutput) {
  auto* plot = dynamic_cast<TObservablePlot*>(ATarget);
  // A missing list, a count other than 1 and an object of another class all end as null, and so
  // share the error below.
  auto* line = AParameters && AParameters->Count() == 1
                   ? dynamic_cast<TCenterLine*>(TComParOrIPQvxObject::GetObject(AParameters->GetItem(0), false))
                   : nullptr;
  auto* data = plot ? dynamic_cast<TVisualizationData*>(&plot->VisualizationData()) : nullptr;
  if (!line || !data || !data->CenterLineVisualizationData().StructuralForcesCenterLines()) {
    AOutput.InitializeAsError(TranslateText("No center line to add."));
    return;
  }
  TCenterLinesManager* manager = pclc::ManagerOf(data->ProjectManager());
  // Without a manager: the project's list of that name, when there is one.
  TQvxObjectManager* objects = plot->GetObjectManager();
  // May stay null without a manager; the line is then shown in the view but listed nowhere.
  TObservableCenterLines* lines =
      manager ? &manager->CenterLines()
      : objects && objects->ObjectRegistry()
          ? dynamic_cast<TObservableCenterLines*>(objects->ObjectRegistry()->GetObject("CenterLines"))
          : nullptr;
  // Only fetched without a manager, since with one the segments would be generated twice.
  ICenterLineSegmentGenerator* generator = manager ? nullptr : CenterLineSegmentGenerator();
  if (!manager && !generator) {
    AOutput.InitializeAsError(TranslateText("The project keeps no center lines."));
    return;
  }
  TCenterLine* listed = line;
  // A line already listed is used as it is; only an unlisted one is cloned.
  if (lines && lines->IndexOf(line) < 0) {
    QvxPtr<TCenterLine> copy = line->Clone();
    // Taken before release(), which leaves the smart pointer empty.
    listed = copy.get();
    lines->Add(copy.release());
  }
  // The view's copy: the manager hears of it and generates its segments; without one they are generated here.
  QvxPtr<TStructuralForcesCenterLine> copy =
      TStructuralForcesCenterLine::CreateFrom(listed->GetObjectManager(), *listed);
  // The view data takes the object over on the next line, but the generator still needs it
  // afterwards.
  TStructuralForcesCenterLine* shown = copy.get();
  data->CenterLineVisualizationData().AddCenterLine(copy.release());
  if (generator) generator->GenerateSegments(*shown, *listed, nullptr, *data);
  // The result is the project's line, which is the clone when one was made, not the view's copy.
  AOutput.AddResultObject(listed);
}

void TOAObservablePlotCenterLines::ComAddCriteria(TObject* ATarget, TCommandParameterList* AParameters,
                                                  TCommandOutput& AOutput) {
  auto* plot = dynamic_cast<TObservablePlot*>(ATarget);
  auto* criteria =
      AParameters && AParameters->Count() == 1
          ? dynamic_cast<TCenterLineCriteriaObject*>(TComParOrIPQvxObject::GetObject(AParameters->GetItem(0), false))
          : nullptr;
  auto* data = plot ? dynamic_cast<TVisualizationData*>(&plot->VisualizationData()) : nullptr;
  TCenterLinesManager* manager = data ? pclc::ManagerOf(data->ProjectManager()) : nullptr;
  // Unlike a centre line, a criteria object has no way in without a manager, because the container
  // belongs to it.
  if (!criteria || !manager) {
    AOutput.InitializeAsError(TranslateText("No criteria object to add."));
    return;
  }
  TCenterLineCriteriaObjects& container = manager->CriteriaObjects();
  // Only the container's own objects: the list owns what it holds.
  if (container.CriteriaObjects().IndexOf(criteria) < 0) {
    AOutput.InitializeAsError(TranslateText("The criteria object is not one of the project's."));
    return;
  }
  // The plot is passed by its unique ID, not by pointer.
  container.AddCriteriaObject(criteria, plot->UniqueID());
  AOutput.AddResultObject(criteria);
}

void RegisterObservablePlotCenterLineCommands() {
  TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAObservablePlotCenterLines>());
}

void UnregisterObservablePlotCenterLineCommands() {
  // Unregisters by class, so no pointer to the registered accessor needs to be kept.
  TObjectAccessors::UnregisterAccessor(&TOAObservablePlotCenterLines::StaticClassType());
}

}  // namespace qvx
