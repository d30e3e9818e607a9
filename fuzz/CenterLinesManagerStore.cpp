// The centre-lines manager's store (binary XML in the project's data folder,
// read at the next opening): any bytes read into a fresh manager give its read
// errors or one of the program's exceptions, never a crash. What was read is
// written, read into another fresh manager and written again: the same centre
// lines (count, kinds, points), origins and criteria objects (count, clusters,
// materials) come back.
#include <cstdint>
#include <string>
#include <vector>

#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/forces/CenterLinesManager.h"
#include "features/analysis/AnalysisInit.h"
#include "features/sections/CenterLine.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ObjectFuzzing.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Exceptions.h"
#include "runtime/Streams.h"
#include "storage/HierarchicPersisters.h"

namespace center_lines_manager_store_fuzz {

using namespace qvx;

// What the store holds, as text.
std::vector<std::string> Content(TCenterLinesManager& AManager) {
  std::vector<std::string> content;
  TObservableCenterLines& lines = AManager.CenterLines();
  for (int i = 0; i < lines.Count(); ++i) {
    auto* line = dynamic_cast<TCenterLine*>(lines.GetItem(i));
    if (!line) __builtin_trap();
    std::string text = std::to_string(static_cast<int>(line->CenterLineType())) + (line->IsVisible() ? "v" : "h");
    for (int p = 0; p < line->Count(); ++p) {
      const TQvxPointRec point = line->GetPoint(p);
      text += "|" + std::to_string(point.X) + "," + std::to_string(point.Y) + "," + std::to_string(point.Z);
    }
    content.push_back(text);
  }
  content.push_back("infos " + std::to_string(lines.CenterLinesInfos().Count()));
  TQvxObservableObjectList& all = AManager.CriteriaObjects().CriteriaObjects();
  for (int i = 0; i < all.Count(); ++i) {
    auto* criteria = dynamic_cast<TCenterLineCriteriaObject*>(all.GetItem(i));
    if (!criteria) __builtin_trap();
    std::string text = "criteria";
    for (const std::int32_t id : criteria->ClustersIDs()) text += " " + std::to_string(id);
    text += " /";
    for (const TUniqueID& id : criteria->MaterialsIDs()) text += " " + id.AsText();
    for (const std::string& name : criteria->MaterialsXNames()) text += " " + name;
    content.push_back(text);
  }
  return content;
}

struct TFreshManager {
  TUniqueIDRegister Ids;
  TQvxObjectManager Objects{&Ids};
  TCenterLinesManager Manager{&Objects, nullptr, nullptr, nullptr};
};

}  // namespace center_lines_manager_store_fuzz

QVX_FUZZ_TARGET(CenterLinesManagerStore, AData, ASize) {
  using namespace qvx;
  using namespace center_lines_manager_store_fuzz;
  fuzz::InitializeOnce([] {
    initializeAnalysis();
    fuzz::AllocateIdentifierBlocks();
  });
  TFreshManager first;
  THPReadErrorList errors;
  try {
    TMemoryViewStream stream(AData, static_cast<std::int64_t>(ASize));
    first.Manager.LoadStore(stream, &errors);
  } catch (const Exception&) {
    return 0;
  }
  const std::vector<std::string> read = Content(first.Manager);
  TMemoryStream written;
  first.Manager.SaveStore(written);
  written.SetPosition(0);
  TFreshManager second;
  THPReadErrorList again;
  second.Manager.LoadStore(written, &again);
  if (Content(second.Manager) != read) __builtin_trap();
  return 0;
}
