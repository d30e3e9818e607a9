// The centre-line command of a plot: "add" with a centre line puts it into the
// project's "CenterLines" when it is not there (a copy of it: the caller keeps
// what it holds) and gives the plot's view a structural-forces centre line
// made from it, whose segments the project's centre-lines manager generates;
// "add" with a criteria object of the project's container makes it the plot's.
//
//   add Plot_1 CenterLine_3
//   add Plot_1 CenterLineCriteriaObject_2
#pragma once

#include <functional>
#include <memory>

#include "commands/OAQvxObservable.h"

namespace qvx {

class TCenterLinesManager;
class TVisualizationProject_Abstract;

class TOAObservablePlotCenterLines : public TOAQvxObservableObject {
  QVX_ASSOCIATION_CLASS(TOAObservablePlotCenterLines, TOAQvxObservableObject)

public:
  explicit TOAObservablePlotCenterLines(TConstructKey AKey) : TOAQvxObservableObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override;

  // The command's error without a centre-lines manager, for a criteria object
  // of another container, and for a plot without view data.
  void ComAddCenterLine(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  void ComAddCriteria(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override;
};

// How the commands find a project's centre-lines manager: by default the
// viewer's project manager's (made on first request); tests put their own.
using TCenterLinesManagerLookup = std::function<TCenterLinesManager*(TVisualizationProject_Abstract*)>;
TCenterLinesManagerLookup SetCenterLinesManagerLookup(TCenterLinesManagerLookup ALookup);

void RegisterObservablePlotCenterLineCommands();
void UnregisterObservablePlotCenterLineCommands();

}  // namespace qvx
