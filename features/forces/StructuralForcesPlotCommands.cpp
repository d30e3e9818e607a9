/*
 * Offers two commands on the plot factory that share one handler and differ only in the kind of
 * plot they accept. The handler checks target and parameter, compares the plot's kind with the
 * command's and lets the factory make the new view, turning failures into command errors. One
 * accessor is registered for the whole program, and its pointer tells whether that has been done.
 */
#include "features/forces/StructuralForcesPlotCommands.h"

#include "commands/QvxComplexCommandParameters.h"
#include "core/Translate.h"
#include "objects/ObjectAccessors.h"
#include "project/manager/VistarScriptingServices.h"
#include "runtime/Exceptions.h"
#include "ui/views/PlotFactory.h"
#include "visualization/scene/ObservablePlot.h"

namespace qvx {

namespace structural_forces_plot_commands {

// A plot parameter.
class TComParPlot : public TComParOrIPQvxObject {
  QVX_COMMAND_PARAMETER_CLASS(TComParPlot, TComParOrIPQvxObject)
public:
  // This names TObservablePlot_Virtual as the required class, while OpenForcesPlot still casts the
  // object to TObservablePlot, so both tests have to pass.
  static const TQvxObjectClass* GetRequiredObjectClass(const TObjectSelf&) {
    return &TObservablePlot_Virtual::StaticClassType();
  }
};

// Returns a reference to the static pointer, so registering and unregistering can assign through
// it; null means not registered.
TBaseObjectAccessor*& Registered() {
  static TBaseObjectAccessor* accessor = nullptr;
  return accessor;
}

}  // namespace structural_forces_plot_commands

namespace sfpc = structural_forces_plot_commands;

const TQvxObjectClass& TOAPlotFactoryStructuralForces::AccessedClass() const { return TPlotFactory::StaticClassType(); }

std::unique_ptr<TQvxCommandList> TOAPlotFactoryStructuralForces::CreateCommands() {
  return OwnCommandList([this](TEasyCommandList& AList) {
    // The handlers are bound to this accessor, so it has to live as long as the commands can run.
    AList.AddExternal({"structuralforcesinvolumepilesplot", "Structural forces in volume piles plot", ""},
                      {&sfpc::TComParPlot::StaticClassType()},
                      TCommandClassMethod(this, &TOAPlotFactoryStructuralForces::ComPilesPlot));
    AList.AddExternal({"structuralforcesinvolumeplatesplot", "Structural forces in volume plates plot", ""},
                      {&sfpc::TComParPlot::StaticClassType()},
                      TCommandClassMethod(this, &TOAPlotFactoryStructuralForces::ComPlatesPlot));
  });
}

void TOAPlotFactoryStructuralForces::ComPilesPlot(TObject* ATarget, TCommandParameterList* AParameters,
                                                  TCommandOutput& AOutput) {
  OpenForcesPlot(ATarget, AParameters, AOutput, false);
}

void TOAPlotFactoryStructuralForces::ComPlatesPlot(TObject* ATarget, TCommandParameterList* AParameters,
                                                   TCommandOutput& AOutput) {
  OpenForcesPlot(ATarget, AParameters, AOutput, true);
}

void TOAPlotFactoryStructuralForces::OpenForcesPlot(TObject* ATarget, TCommandParameterList* AParameters,
                                                    TCommandOutput& AOutput, bool APlates) {
  auto* factory = dynamic_cast<TPlotFactory*>(ATarget);
  TObject* parameter = AParameters && AParameters->Count() == 1
                           ? TComParOrIPQvxObject::GetObject(AParameters->GetItem(0), false)
                           : nullptr;
  // A cast of null gives null, so a missing parameter, a wrong count and an object of another
  // class all end in the same error below.
  auto* plot = dynamic_cast<TObservablePlot*>(parameter);
  if (!factory || !plot) {
    AOutput.InitializeAsError(TranslateText("No plot to open structural forces of."));
    return;
  }
  // The view factory tells the kind by the plot: plates in 2D and on soil cuts of 3D projects, piles otherwise.
  const bool plates = !plot->Is3D() || plot->IsSoilCrossSectionPlot();
  // A model plot of a 3D project gives plates = false: the piles command goes on and the plates
  // command stops here with its own message.
  if (plates != APlates) {
    AOutput.InitializeAsError(APlates ? TranslateText("Structural forces in volume plates need a plot of a 2D project "
                                                      "or a soil cross section.")
                                      : TranslateText("Structural forces in volume piles need a model plot of a 3D "
                                                      "project."));
    return;
  }
  // An Exception thrown while the view is made becomes the command's error text instead of leaving
  // the handler.
  try {
    AOutput.AddResultObject(factory->CreateStructuralForcesPlot(plot));
  } catch (const Exception& AError) {
    AOutput.InitializeAsError(AError.Message());
  }
}

void RegisterStructuralForcesPlotCommands() {
  // A second call does nothing, so the accessor is not registered twice.
  if (!sfpc::Registered())
    sfpc::Registered() = TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAPlotFactoryStructuralForces>());
}

void UnregisterStructuralForcesPlotCommands() {
  if (sfpc::Registered()) TObjectAccessors::UnregisterAccessor(sfpc::Registered());
  // Back to null, so that a later registration works again and a repeated unregistration is
  // harmless.
  sfpc::Registered() = nullptr;
}

}  // namespace qvx
