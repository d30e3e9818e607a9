/*
 * Runs an intersection of the added inputs from start to finish and hands out the resulting
 * objects, their status and the error texts. A run adds dummy shapes, fuses, extracts results,
 * attaches sources, post-processes and checks, and the later steps rely on members that the
 * earlier ones filled. A single input skips the fuse and becomes the one result. Certain failure
 * statuses lead to a second run without the bounding box check. The failure records stay after the
 * run, so the error text can still be built from them.
 */
#include "geombridge/Intersector.h"

#include "geombridge/DebugToggles.h"
#include "geombridge/IntersectionLog.h"
#include "geombridge/OverlapDummies.h"
#include "geombridge/SourcedObject.h"
#include "geombridge/WObject.h"

#include <TopoDS_TShape.hxx>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace qvx {

namespace intersector_detail {

// The status text of a code for the error texts, where a code without a text is a missing key.
const std::wstring& statusTextForErrorText(int code) {
  try {
    return getIntersectionStatusName(static_cast<IntersectionStatus>(code));
  } catch (const std::logic_error&) {
    throw std::out_of_range("invalid map<K, T> key");
  }
}

// Writes the characters only, with no terminating zero: the buffer must hold as many characters as
// the matching length method reports, and the caller has to use that count.
void copyText(const std::wstring& text, wchar_t* buffer) {
  if (buffer != nullptr && !text.empty()) std::memcpy(buffer, text.data(), text.size() * sizeof(wchar_t));
}

}  // namespace intersector_detail

// ---- ShapeSetByTShape ----

bool ShapeSetByTShape::insert(const TopoDS_Shape& shape) {
  // The TShape alone is the identity, so the same geometry placed elsewhere or reversed counts as
  // a duplicate, and the first one inserted is kept.
  if (!identities.insert(shape.TShape().get()).second) return false;
  shapes.push_back(shape);
  return true;
}

bool ShapeSetByTShape::contains(const TopoDS_Shape& shape) const { return identities.count(shape.TShape().get()) != 0; }

// Both containers must be emptied together: an identity left behind would make insert refuse a
// shape that is no longer in the list.
void ShapeSetByTShape::clear() {
  shapes.clear();
  identities.clear();
}

// ---- free functions ----

std::vector<TopoDS_Shape> imagesOf(const TopoDS_Shape& shape, const TopTools_DataMapOfShapeListOfShape& images) {
  // A shape without an entry was not changed by the fuse and stands for itself, while an entry
  // with an empty list gives no pieces at all.
  if (const TopTools_ListOfShape* pieces = images.Seek(shape))
    return std::vector<TopoDS_Shape>(pieces->begin(), pieces->end());
  return {shape};
}

std::wstring joinParentNames(const SourceNameSet& names) {
  if (names.empty()) return intersection_log::ParentsNotFound;
  std::wstring text;
  for (const std::wstring& name : names) text += name + L' ';
  return text;
}

std::wstring intersectionErrorText(int code, const SourceNameSet& names) {
  return intersection_log::IntersectionFailed + intersector_detail::statusTextForErrorText(code) + L'\n' +
         intersection_log::NotValidShapes + joinParentNames(names);
}

// Follows each input through its fuse copy to the pieces of that copy, since the images are keyed
// by the copies and not by the input shapes. A piece common to inputs A and B is first bound to A
// and then gets B appended, so it ends with both sources.
PieceSourceMap mapPiecesToSources(const ResultContext& context, const TopTools_DataMapOfShapeShape& fusedToFixed) {
  PieceSourceMap sources;
  for (WObject_Export* input : context.inputs) {
    const auto* object = dynamic_cast<const WObject*>(input);
    if (object == nullptr) continue;
    const TopoDS_Shape* copy = context.inputCopies.Seek(object->getShape());
    if (copy == nullptr) continue;
    for (TopoDS_Shape piece : imagesOf(*copy, context.images)) {
      // After a repair the results hold the fixed shapes, so the fused piece has to be exchanged
      // before it serves as a key.
      if (const TopoDS_Shape* fixed = fusedToFixed.Seek(piece)) piece = *fixed;
      if (std::vector<const WObject_Export*>* entry = sources.ChangeSeek(piece)) entry->push_back(input);
      else sources.Bind(piece, {input});
    }
  }
  return sources;
}

// ---- WIntersector ----

WIntersector_Export::~WIntersector_Export() = default;

WIntersector::WIntersector()
    : logger(std::make_unique<logging::IntersectionLogger>()), toggles(&DebugToggles::instance()) {}

WIntersector::~WIntersector() = default;

// Only the address is kept, so the toggles must outlive the intersector. Set them before
// setLogFolder, which hands the current ones to the new logger.
void WIntersector::setDebugToggles(const DebugToggles& newToggles) { toggles = &newToggles; }

bool WIntersector::addShape(WObject_Export* object, const wchar_t* name) {
  // A repeated object is refused before its name is stored, so the first name stays. The names are
  // needed later, as recordFailure throws for a source without one.
  if (object != nullptr && inputs.contains(object)) return false;
  const std::wstring given = name != nullptr ? name : L"";
  if (object != nullptr) inputNames[object] = given;
  log(L"Added input object " + given);
  return inputs.add(object);
}

void WIntersector::setLogFolder(const char* folder) {
  // Destroys the old logger first; assignment alone would build the new one while the old one was
  // still alive.
  logger.reset();
  logger =
      std::make_unique<logging::IntersectionLogger>(std::filesystem::path(folder != nullptr ? folder : ""), *toggles);
}

bool WIntersector::intersect() { return runWithRetry(false); }

bool WIntersector::intersectForCombination() { return runWithRetry(true); }

void WIntersector::getStatusText(wchar_t* buffer) const {
  intersector_detail::copyText(getIntersectionStatusName(status), buffer);
}

std::size_t WIntersector::getStatusTextLength() const { return getIntersectionStatusName(status).size(); }

// The text is built afresh here and in getErrorDetails, so no run may come between asking for the
// length and fetching the text.
bool WIntersector::getErrorDetailsLength(std::size_t& length) const {
  length = buildErrorDetails().size();
  return length != 0;
}

void WIntersector::getErrorDetails(wchar_t* buffer) const { intersector_detail::copyText(buildErrorDetails(), buffer); }

std::size_t WIntersector::getResultCount() const { return results.size(); }

SourcedObject_Export* WIntersector::getResult(std::size_t index) const {
  if (index >= results.size()) throw std::out_of_range("WIntersector::getResult: index out of range");
  return results[index];
}

void WIntersector::keepOpenShells() { keepOpenShellsFlag = true; }

void WIntersector::log(const std::wstring& message) { logger->log(message); }

void WIntersector::setStatus(IntersectionStatus code) {
  status = code;
  log(L"Status set: " + getIntersectionStatusName(code));
}

// The failure records are cleared once for both attempts. The second attempt differs only in
// skipping the bounding box check.
bool WIntersector::runWithRetry(bool forCombination) {
  validationHolder.reset();
  postProcessFailure.reset();
  if (runOnce(forCombination, true)) return true;
  if (IntersectionRetryStatuses().count(status) == 0) return false;
  log(intersection_log::RetryMessage);
  destroyResults();
  return runOnce(forCombination, false);
}

bool WIntersector::runOnce(bool forCombination, bool checkBoxes) {
  setStatus(IntersectionStatus::Init);
  if (inputs.size() == 1) {
    WObject_Export* input = inputs.get(0);
    const auto* object = dynamic_cast<const WObject*>(input);
    if (object == nullptr || object->getShape().IsNull()) return false;
    if (!saveSingleResult(object->getShape())) return false;
    // updateParents is not reached on this path, so the source is attached here, before
    // orientResults needs it.
    results.back()->addSource(input);
    orientResults();
    setStatus(IntersectionStatus::Done);
    return true;
  }
  addOverlapDummies();
  if (!tolerantIntersection()) {
    // Logged before diagnoseInputs, which may replace the status of the failed fuse with one that
    // blames an input.
    if (validationHolder != nullptr) logger->logFailingOutputs(*validationHolder);
    diagnoseInputs();
    return false;
  }
  collectDummyImages();
  if (!extractResults()) {
    log(L"Error: fail on get results");
    return false;
  }
  if (!updateParents()) {
    log(L"Error: fail on update parents");
    return false;
  }
  removeDummyResults();
  // Must exist before post-processing starts, because recordFailure writes through this pointer.
  postProcessFailure = std::make_unique<PostProcessFailure>();
  if (!postProcessResults(forCombination)) {
    if (postProcessFailure->recorded)
      log(intersectionErrorText(postProcessFailure->recorded->code, postProcessFailure->recorded->names));
    return false;
  }
  const auto withoutSources = std::find_if(results.begin(), results.end(),
                                           [](const SourcedObject* object) { return object->getSourceCount() == 0; });
  if (withoutSources != results.end()) {
    setStatus(IntersectionStatus::LostParent);
    log(L"Error: wrong source objects");
    return false;
  }
  const auto mixedKinds = std::find_if(results.begin(), results.end(),
                                       [](const SourcedObject* object) { return !object->sourcesMatchKind(); });
  if (mixedKinds != results.end()) {
    setStatus(IntersectionStatus::UnExpectedSpaceType);
    log(L"Error: wrong source objects");
    return false;
  }
  // The second check is asked only when the first one fails, and the run fails only when both do.
  if (checkBoxes && !checkBoundingBoxes(false) && !checkBoundingBoxes(true)) {
    log(L"Error: fail on checking bounding boxes");
    return false;
  }
  // Post-processing swaps results for new objects, so orienting has to wait until the final ones
  // are there.
  orientResults();
  sortSourcedObjects(results);
  logger->logOutputShapes(results, inputNames);
  log(L"Intersection succeeded");
  setStatus(IntersectionStatus::Done);
  return true;
}

// A recorded post-processing failure goes first, because the validation holder also exists after a
// fuse that succeeded. With neither report the text is empty, which getErrorDetailsLength turns
// into false.
std::wstring WIntersector::buildErrorDetails() const {
  if (postProcessFailure != nullptr && postProcessFailure->recorded)
    return intersectionErrorText(postProcessFailure->recorded->code, postProcessFailure->recorded->names);
  if (validationHolder != nullptr) {
    const std::optional<logging::FailingOutputsReport> report = logging::getFailingOutputs(*validationHolder);
    if (report) return intersectionErrorText(report->code, report->names);
  }
  return {};
}

// Frees the result objects, so pointers obtained from getResult are invalid afterwards.
void WIntersector::destroyResults() {
  for (SourcedObject* object : results) delete object;
  results.clear();
  pieceResults.Clear();
}

// Inputs that are not a WObject are passed over here; the fuse then fails on them.
void WIntersector::addOverlapDummies() {
  std::vector<TopoDS_Shape> shapes;
  for (WObject_Export* input : inputs)
    if (const auto* object = dynamic_cast<const WObject*>(input)) shapes.push_back(object->getShape());
  findOverlapDummies(shapes, dummies);
}

}  // namespace qvx

qvx::WIntersector_Export* CreateWIntersector() { return new qvx::WIntersector(); }
