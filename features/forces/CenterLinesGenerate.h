// The automatic detection of a project's centre lines as a text command of the
// project's centre-line list ("CenterLines"):
//
//   generate <phase> <criteria object>           (a volume view, 2D or 3D)
//   generate <plot> <phase> <criteria object>    (a cross-section view)
//
// (caption "Generate center lines"). The project is shown at the phase while
// the lines are detected, and then again at the stage it showed before. The
// criteria object's result elements are
// computed again and split into side-connected regions; every region is
// detected on its own, in one background task: in the volume, or with a plot
// within the plane of the plot's cross section (the criteria object's own
// section when the plot shows none). In 3D volumes the lines are snapped to
// the symmetry planes the criteria object names; in 2D they are extended to the
// model's bounds. Every polyline becomes an automatic centre line, appended to
// the list with the phase's number and the criteria object's identity.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/OAQvxObservable.h"
#include "commands/QvxComplexCommandParameters.h"

namespace qvx {

class TBaseCrossSection;
class TCalculationPhase;
class TCenterLineCriteriaObject;
class TObservableCenterLines;
class TObservablePlot;

// The command's name record.
const TCommandName& GenerateCenterLinesCommandName();

// A phase, literally or through an object-reference property.
class TComParCalculationPhase : public TComParOrIPQvxObject {
  QVX_COMMAND_PARAMETER_CLASS(TComParCalculationPhase, TComParOrIPQvxObject)

public:
  static const TQvxObjectClass* GetRequiredObjectClass(const TObjectSelf&);
};

// A plot, literally or through an object-reference property.
class TComParObservablePlot : public TComParOrIPQvxObject {
  QVX_COMMAND_PARAMETER_CLASS(TComParObservablePlot, TComParOrIPQvxObject)

public:
  static const TQvxObjectClass* GetRequiredObjectClass(const TObjectSelf&);
};

// A centre-line criteria object, literally or through an object-reference property.
class TComParCenterLineCriteria : public TComParOrIPQvxObject {
  QVX_COMMAND_PARAMETER_CLASS(TComParCenterLineCriteria, TComParOrIPQvxObject)

public:
  static const TQvxObjectClass* GetRequiredObjectClass(const TObjectSelf&);
};

// The section a cross-section plot shows; null for other plots.
TBaseCrossSection* CrossSectionOfPlot(TObservablePlot* APlot);

// The detection itself: the lines made are appended to ALines (which must own
// its items) with their information, but for those through the points of an
// automatic line it holds already (a detection run again); the number appended. With a cross
// section the detection runs in its plane. Exception "The criteria object has
// no data model." when the object has none; an error of the detection passes
// on (nothing is appended then).
std::int32_t GenerateCenterLines(TObservableCenterLines& ALines, const TCalculationPhase* APhase,
                                 const TBaseCrossSection* ACrossSection, TCenterLineCriteriaObject& ACriteria);

// The accessor of the project's centre-line list: the list commands and "generate".
class TOAObservableCenterLines : public TOAQvxObservableObjectList {
  QVX_ASSOCIATION_CLASS(TOAObservableCenterLines, TOAQvxObservableObjectList)

public:
  explicit TOAObservableCenterLines(TConstructKey AKey) : TOAQvxObservableObjectList(AKey) {}
  const TQvxObjectClass& AccessedClass() const override;

  // Both patterns. The additional information of success names the number of
  // lines made; every failure is the command's error with the message.
  void ComGenerate(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override;
};

// Unit start and end: the accessor.
void RegisterCenterLinesCommands();
void UnregisterCenterLinesCommands();

}  // namespace qvx
