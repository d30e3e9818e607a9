/*
 * Turns point references into a uniform value that can be compared, checked and stored, and keeps
 * them in an owning list. A variant holds the node, stress point or material point; the reference
 * adds structure type and number, and its kind is derived from both on demand. Additions from
 * callers pass through AddNew, which validates, clones and completes a reference before appending
 * it. Load builds references from XML elements and appends them itself, after the same completion
 * and check. Rigid-body positions are copied into a reference, so SetRigidBodyProperties has to
 * run before its coordinates are asked for. Adding, removing and clearing report through
 * SetChanged, which runs the owner's handler.
 */
#include "model/datamodel/NodeStressPoints.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>

#include "core/QvxLogging.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/Structure.h"
#include "project/CaseInsensitiveFiles.h"

namespace qvx {

namespace node_stress_points {

using enum TNSPMPType;

// Structure code offset of the curve code texts.
constexpr std::int32_t CodeBase = 0x10000000;

[[noreturn]] void RaiseInvalidPointType() { throw Exception("Invalid point type"); }

// --- reading the curve-points file ---------------------------------------------------

std::int32_t ReadInteger(const pugi::xml_node& AElement) {
  // Blanks and line breaks around the number, as in an indented file, do not count.
  return StrToInt(Trim(std::string_view(AElement.text().get())));
}

// A child that is absent gives an empty string: pugixml answers with an empty node, whose text is
// "".
std::string ReadText(const pugi::xml_node& APoint, const char* AName) { return APoint.child(AName).text().get(); }

// Line and column (from 1; columns in characters) of a byte offset of the file.
std::pair<std::int32_t, std::int32_t> Place(std::string_view ABytes, std::size_t AOffset) {
  // An offset past the end counts as the end of the file, so the substr below cannot raise.
  AOffset = std::min(AOffset, ABytes.size());
  const std::string_view before = ABytes.substr(0, AOffset);
  const auto line = static_cast<std::int32_t>(std::count(before.begin(), before.end(), '\n')) + 1;
  const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  std::int32_t column = 1;
  for (std::size_t pos = lineStart; pos < AOffset; ++column) DecodeUtf8At(before, pos);
  return {line, column};
}

void LogFault(const std::string& AFilename, std::string_view ABytes, std::size_t AOffset, std::string AWhat) {
  // The message may quote text from the file; without its line breaks the fault stays one line in
  // the log.
  std::replace_if(
      AWhat.begin(), AWhat.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  const auto [line, column] = Place(ABytes, AOffset);
  LogInfoFmt("The curve-points file %s is damaged at line %d, column %d: %s", {AFilename, line, column, AWhat});
}

// Whether the element's end lies before AFaultOffset: its start tag closes
// itself ("/>"), or its end tag follows. Used on the last element a parse that
// failed made, which may have been cut off.
bool EndsBefore(std::string_view ABytes, const pugi::xml_node& AElement, std::size_t AFaultOffset) {
  // pugixml gives the position of the element's name, just after its "<", or a negative number
  // when it has none. It can index ABytes directly because Load parses the same bytes as UTF-8,
  // without conversion.
  const std::ptrdiff_t start = AElement.offset_debug();
  if (start < 0 || static_cast<std::size_t>(start) >= std::min(AFaultOffset, ABytes.size())) return false;
  // The search is limited to the text before the fault, since what follows it was not parsed.
  const std::string_view text = ABytes.substr(static_cast<std::size_t>(start),
                                              std::min(AFaultOffset, ABytes.size()) - static_cast<std::size_t>(start));
  const std::size_t tagEnd = text.find('>');
  if (tagEnd == std::string_view::npos) return false;
  if (tagEnd > 0 && text[tagEnd - 1] == '/') return true;
  const std::string closing = "</" + std::string(AElement.name());
  for (std::size_t at = text.find(closing, tagEnd); at != std::string_view::npos; at = text.find(closing, at + 1)) {
    const std::size_t after = at + closing.size();
    // The name has to end here: for an element "Point", the text "</PointList>" is no end tag,
    // while "</Point>" and "</Point >" are.
    if (after < text.size() && (text[after] == '>' || IsBlankOrControl(text[after]))) return true;
  }
  return false;
}

// The reference one point element of the file names (its node or stress point
// null when the model has none of that number).
std::unique_ptr<TNodeStressPoint> ReadPoint(const pugi::xml_node& APoint, const TNodeList* ANodes,
                                            const TStressPointList* AStressPoints) {
  // Starts as a node variant holding no node, so an element with neither number yields a reference
  // that Valid refuses.
  TPointVariant point;
  if (const pugi::xml_node id = APoint.child("NodeID")) {
    const std::int32_t number = ReadInteger(id);
    point = ANodes ? ANodes->Get(number) : TNode();
  }
  if (const pugi::xml_node id = APoint.child("StressPointID")) {
    const std::int32_t number = ReadInteger(id);
    // Even a null pointer makes this a stress point variant; IsAssigned is then false and Load
    // leaves the point out.
    point = AStressPoints ? AStressPoints->Get(number) : nullptr;
  }
  TStructureType type = TStructureType::fsNone;
  if (const pugi::xml_node element = APoint.child("StructureType")) {
    const std::int32_t ordinal = ReadInteger(element);
    // Checked before the cast, so that a number from the file never becomes an enum value without
    // a name. With n structure types, 0 to n - 1 pass.
    if (ordinal < 0 || ordinal >= static_cast<std::int32_t>(EnumCount<TStructureType>()))
      throw EConvertError(Format("Unknown structure type %d", {ordinal}));
    type = static_cast<TStructureType>(ordinal);
  }
  std::int32_t number = 0;
  if (const pugi::xml_node element = APoint.child("StructureNr")) number = ReadInteger(element);
  return std::make_unique<TNodeStressPoint>(point, type, number);
}

}  // namespace node_stress_points

// --- TPointVariant --------------------------------------------------------------------

TNode TPointVariant::AsNode() const {
  if (const TNode* node = std::get_if<TNode>(&FPoint)) return *node;
  throw Exception("Cannot convert to a TNode");
}

// The pointer returned may itself be null: the exception is about the kind held, not about whether
// a stress point is there. Callers that dereference it ask IsAssigned first.
TStressPoint* TPointVariant::AsStressPoint() const {
  if (TStressPoint* const* point = std::get_if<TStressPoint*>(&FPoint)) return *point;
  throw Exception("Cannot convert to a TStressPoint");
}

const TMaterialPointWithCoordinateRec& TPointVariant::AsMaterialPoint() const {
  if (const auto* point = std::get_if<TMaterialPointWithCoordinateRec>(&FPoint)) return *point;
  throw Exception("Cannot convert to a TMaterialPointWithCoordinateRec");
}

bool TPointVariant::IsAssigned() const {
  switch (Discriminator()) {
    case TDiscriminator::dNode: return static_cast<bool>(AsNode());
    case TDiscriminator::dStressPoint: return AsStressPoint() != nullptr;
    default: return true;
  }
}

std::int32_t TPointVariant::GetID() const {
  // Has to come first, as the stress point branch below dereferences the pointer.
  if (!IsAssigned()) throw EArgumentNilException("The point is not assigned");
  switch (Discriminator()) {
    case TDiscriminator::dNode: return AsNode().ID();
    case TDiscriminator::dStressPoint: return AsStressPoint()->ID();
    case TDiscriminator::dMaterialPoint: {
      const std::uint64_t id = AsMaterialPoint().FMaterialPoint.FID;
      // Material point numbers are wider than the result: 2147483647 still fits, 2147483648 raises
      // instead of turning negative.
      if (id >= 2147483648u) throw ERangeError("Range check error");
      return static_cast<std::int32_t>(id);
    }
  }
  throw Exception("Invalid type");
}

bool operator==(const TPointVariant& A, const TPointVariant& B) {
  // Different kinds are never equal, even with the same number. The test also protects the next
  // one, which looks at A's kind only: AsMaterialPoint would throw for a B of another kind.
  if (A.FPoint.index() != B.FPoint.index()) return false;
  if (A.Discriminator() == TPointVariant::TDiscriminator::dMaterialPoint)
    return A.AsMaterialPoint().FMaterialPoint == B.AsMaterialPoint().FMaterialPoint;
  // Stress points compare by address here, so equal numbers alone do not make them equal.
  return A.FPoint == B.FPoint;
}

// --- TNodeStressPoint -----------------------------------------------------------------

TNSPMPType TNodeStressPoint::NSPMPType() const {
  using namespace node_stress_points;
  // Only fsNone counts as soil; a node with any other type, fsSoil included, is a structure node.
  const bool soil = FStructureType == TStructureType::fsNone;
  switch (FPoint.Discriminator()) {
    case TPointVariant::TDiscriminator::dNode: return soil ? nspmpNode : nspmpStructureNode;
    case TPointVariant::TDiscriminator::dStressPoint: return soil ? nspmpStressPoint : nspmpStructureStressPoint;
    case TPointVariant::TDiscriminator::dMaterialPoint: return nspmpSoilMaterialPoint;
  }
  RaiseInvalidPointType();
}

bool TNodeStressPoint::IsNode() const {
  const TNSPMPType type = NSPMPType();
  return type == TNSPMPType::nspmpNode || type == TNSPMPType::nspmpStructureNode;
}

bool TNodeStressPoint::IsStressPoint() const {
  const TNSPMPType type = NSPMPType();
  return type == TNSPMPType::nspmpStressPoint || type == TNSPMPType::nspmpStructureStressPoint;
}

bool TNodeStressPoint::IsMaterialPoint() const {
  const TNSPMPType type = NSPMPType();
  return type == TNSPMPType::nspmpSoilMaterialPoint || type == TNSPMPType::nspmpStructureMaterialPoint;
}

TQvxPointRec TNodeStressPoint::coordOf(bool AUpdated) const {
  // Comes before the check for an assigned point because a rigid body's place does not depend on
  // the point picked. The values are those that SetRigidBodyProperties stored last; until it has
  // found the body, they are the members' initial ones.
  if (FStructureType == TStructureType::fsRigidBody) return AUpdated ? FRigidBodyUpdatedRefPoint : FRigidBodyRefPoint;
  if (!FPoint.IsAssigned()) throw EArgumentNilException("The point is not assigned");
  switch (FPoint.Discriminator()) {
    case TPointVariant::TDiscriminator::dNode:
      return AUpdated ? FPoint.AsNode().UpdatedCoord() : FPoint.AsNode().Coord();
    case TPointVariant::TDiscriminator::dStressPoint:
      return AUpdated ? FPoint.AsStressPoint()->UpdatedCoord() : FPoint.AsStressPoint()->Coord();
    // A material point carries one coordinate, so AUpdated makes no difference.
    case TPointVariant::TDiscriminator::dMaterialPoint: return FPoint.AsMaterialPoint().FCoord;
  }
  throw Exception("Invalid point type.");
}

bool TNodeStressPoint::IsEqual(const TPointVariant& APoint, TStructureType AStructureType,
                               std::int32_t AStructureID) const {
  return FPoint == APoint && FStructureType == AStructureType && FStructureID == AStructureID;
}

bool TNodeStressPoint::IsEqual(const TNodeStressPoint& AValue) const {
  // The points are left out on purpose of the comparison: references to rigid body 3 through nodes
  // 10 and 11 are equal, so AddIfNotExists keeps one entry for the body. If just one side is a
  // rigid body, the general comparison below fails on the structure type.
  if (FStructureType == TStructureType::fsRigidBody && AValue.FStructureType == TStructureType::fsRigidBody)
    return FStructureID == AValue.FStructureID;
  return IsEqual(AValue.FPoint, AValue.FStructureType, AValue.FStructureID);
}

bool TNodeStressPoint::IsNodeEqual(const TNodeStressPoint& ANSP) const {
  // IsNode is asked first because Node() throws for other kinds. The relation is one-sided: ANSP
  // may be a structure node, but this reference has to be the soil entry.
  return ANSP.IsNode() && IsSoilEntryOf(ANSP.Node());
}

bool TNodeStressPoint::SharesPoint(const TNodeStressPoint& AValue) const {
  if (FStructureType == TStructureType::fsRigidBody) return IsEqual(AValue);
  // The structure number takes no part: node 12 of plate 1 and node 12 of plate 2 share their
  // point. ID() raises when no point is held, but is reached only after type and kind agree.
  return FStructureType == AValue.FStructureType && IsNode() == AValue.IsNode() && ID() == AValue.ID();
}

// Soil nodes and stress points are valid when they hold one. A structure node
// must be one of the structure's nodes, a structure stress point the
// structure's stress point of its number, when the structure is found (a
// reference to a structure that is not there counts as valid). A material
// point needs an identification.
bool TNodeStressPoint::Valid(const TStructureList* AStructures) const {
  using namespace node_stress_points;
  const TNSPMPType type = NSPMPType();
  // From here on a node or stress point is really held, so the cases below may use it without
  // another null check.
  if (type != nspmpSoilMaterialPoint && !FPoint.IsAssigned()) return false;
  switch (type) {
    case nspmpNode:
    case nspmpStressPoint: return true;
    case nspmpStructureNode: {
      const TStructure* structure = AStructures ? AStructures->FindElement(FStructureType, FStructureID) : nullptr;
      if (!structure) return true;
      const TNode node = Node();
      return std::any_of(structure->Nodes().begin(), structure->Nodes().end(),
                         [&](const TNode& AOther) { return AOther == node; });
    }
    case nspmpStructureStressPoint: {
      const TStructure* structure = AStructures ? AStructures->FindElement(FStructureType, FStructureID) : nullptr;
      if (!structure) return true;
      const TStressPoint* point = StressPoint();
      // Stress point numbers start at 1, positions at 0. In a structure with 3 stress points,
      // number 3 is looked up at position 2, and number 4 is refused before the lookup. The
      // address comparison then rejects a stress point of another element that happens to have a
      // fitting number.
      return point->ID() >= 1 && point->ID() <= structure->NrStressPoints() &&
             structure->GetStressPoints(point->ID() - 1) == point;
    }
    case nspmpSoilMaterialPoint: return MaterialPoint().FID != 0;
    default: throw Exception(Format("Unsupported NSPMP type encountered: %d", {static_cast<std::int32_t>(Ord(type))}));
  }
}

void TNodeStressPoint::SetRigidBodyProperties(const TStructureList* AStructures) {
  if (FStructureType != TStructureType::fsRigidBody || !AStructures) return;
  // The cast gives null both for a structure that is not found and for one that is no rigid body.
  // In these cases, and for a body without results, the positions stored earlier stay as they are.
  const auto* body = dynamic_cast<const TStructureRigidBody*>(AStructures->FindElement(FStructureType, FStructureID));
  if (!body || !body->RigidBodyResult()) return;
  FRigidBodyRefPoint = body->GetPosition(false);
  FRigidBodyUpdatedRefPoint = body->GetPosition(true);
}

std::string TNodeStressPoint::ToString() const {
  if (!FPoint.IsAssigned()) return "TNodeStressPoint";
  switch (FPoint.Discriminator()) {
    case TPointVariant::TDiscriminator::dNode: return FPoint.AsNode().ToString();
    case TPointVariant::TDiscriminator::dStressPoint: return FPoint.AsStressPoint()->ToString();
    case TPointVariant::TDiscriminator::dMaterialPoint:
      return FPoint.AsMaterialPoint().FMaterialPoint.ToString() + " " + FPoint.AsMaterialPoint().FCoord.ToString();
  }
  return "TNodeStressPoint";
}

// --- TNodeStressPointList -------------------------------------------------------------

void TNodeStressPointList::SetCount(std::int32_t ACount) {
  // The list can only be shortened. ACount equal to the present count passes, removes nothing and
  // still reports a change.
  if (ACount < 0 || ACount > FList.Count()) lists_detail::RaiseArgumentOutOfRange();
  FList.DeleteRange(ACount, FList.Count() - ACount);
  SetChanged(true);
}

void TNodeStressPointList::SetChanged(bool AValue) {
  // Stored before the call, so the handler already sees Changed() as true. Setting false is
  // silent. A handler must not call SetChanged(true) unconditionally, as that would call it again
  // without end.
  FChanged = AValue;
  if (AValue && FOnChanged) FOnChanged(*this);
}

TNodeStressPoint* TNodeStressPointList::AddIfNotExists(const TNodeStressPoint* ANodeStressPoint) {
  if (!ANodeStressPoint || Find(ANodeStressPoint) >= 0) return nullptr;
  return AddNew(ANodeStressPoint);
}

TNodeStressPoint* TNodeStressPointList::AddNew(const TNodeStressPoint* ANodeStressPoint) {
  if (!ANodeStressPoint || !ANodeStressPoint->Valid(FStructures)) return nullptr;
  // The list owns its copy and the caller keeps the argument. The positions are filled in before
  // the change is reported, so a handler can ask the new entry for its coordinates.
  std::unique_ptr<TNodeStressPoint> copy = ANodeStressPoint->Clone();
  copy->SetRigidBodyProperties(FStructures);
  // Taken before the move, which leaves copy empty. The pointer is valid for as long as the entry
  // stays in the list.
  TNodeStressPoint* added = copy.get();
  FList.Add(std::move(copy));
  SetChanged(true);
  return added;
}

void TNodeStressPointList::reorder(std::vector<std::int32_t>& AOrder) {
  // Follows each cycle of the permutation, exchanging in place (the list keeps its objects).
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(AOrder.size()); ++i) {
    std::int32_t at = i;
    // With entries A B C and AOrder {2, 0, 1}, the first exchange (0, 2) gives C B A and the
    // second (2, 1) gives C A B; position 1 then asks for 0, where the cycle began, and the loop
    // ends. Finished positions point to themselves, so later rounds of i pass over them. A number
    // occurring twice in AOrder would keep the loop from ending.
    while (AOrder[static_cast<std::size_t>(at)] != i) {
      const std::int32_t from = AOrder[static_cast<std::size_t>(at)];
      FList.Exchange(at, from);
      AOrder[static_cast<std::size_t>(at)] = at;
      at = from;
    }
    AOrder[static_cast<std::size_t>(at)] = at;
  }
}

TNodeStressPoint* TNodeStressPointList::AddIfNotExists(const TPointVariant& APoint) {
  // This search is needed besides the one by Find: a soil entry read from a file may have
  // structure number -1, and IsEqual would not match it with the number 0 of the reference made
  // below.
  for (const TNodeStressPoint* entry : FList)
    if (entry->IsSoilEntryOf(APoint)) return nullptr;
  const TNodeStressPoint point(APoint);
  return AddIfNotExists(&point);
}

TNodeStressPoint* TNodeStressPointList::AddIfNotExists(const TPointVariant& APoint, TStructureType AStructureType,
                                                       std::int32_t AStructureID) {
  if (APoint.Discriminator() == TPointVariant::TDiscriminator::dMaterialPoint)
    node_stress_points::RaiseInvalidPointType();
  for (const TNodeStressPoint* entry : FList)
    if (entry->IsEqual(APoint, AStructureType, AStructureID)) return nullptr;
  const TNodeStressPoint point(APoint, AStructureType, AStructureID);
  // Searches once more, now by the rule for whole references: a rigid body already listed through
  // another point is found only here.
  return AddIfNotExists(&point);
}

bool TNodeStressPointList::IsKnown(const TPointVariant& APoint, TNodeStressPoint*& ANodeStressPoint,
                                   TStructureType AStructureType) const {
  using enum TStructureType;
  // A material point has no separate structure entries to choose from, so the requested type is
  // ignored for it.
  const bool anyEntry = APoint.Discriminator() == TPointVariant::TDiscriminator::dMaterialPoint;
  for (TNodeStressPoint* entry : FList) {
    if (!(entry->Point() == APoint)) continue;
    const TStructureType type = entry->StructureType();
    // The first match in list order wins. When nothing matches, ANodeStressPoint keeps the value
    // the caller gave it.
    if (anyEntry || type == AStructureType || (AStructureType == fsSoil && type == fsNone)) {
      ANodeStressPoint = entry;
      return true;
    }
  }
  return false;
}

bool TNodeStressPointList::IsKnown(const TPointVariant& APoint, TStructureType AStructureType) const {
  TNodeStressPoint* entry = nullptr;
  return IsKnown(APoint, entry, AStructureType);
}

bool TNodeStressPointList::IsKnown(const TPointVariant& APoint, TNodeStressPoint*& ANodeStressPoint,
                                   TStructureType AStructureType, std::int32_t AStructureID) const {
  for (TNodeStressPoint* entry : FList)
    if (AStructureType == TStructureType::fsNone ? entry->IsSoilEntryOf(APoint)
                                                 : entry->IsEqual(APoint, AStructureType, AStructureID)) {
      ANodeStressPoint = entry;
      return true;
    }
  return false;
}

bool TNodeStressPointList::PointExists(const TNodeStressPoint& ANodeStressPoint) const {
  return std::any_of(FList.begin(), FList.end(), [&](const TNodeStressPoint* AEntry) {
    // Because of the first test, a plate's node counts as present when the list holds only the
    // soil entry of that node. The reverse does not hold: a soil node is not found through a
    // plate's entry.
    return AEntry->IsNodeEqual(ANodeStressPoint) || AEntry->IsEqual(ANodeStressPoint);
  });
}

std::int32_t TNodeStressPointList::Find(const TNodeStressPoint* ANodeStressPoint) const {
  if (!ANodeStressPoint) return -1;
  for (std::int32_t i = 0; i < FList.Count(); ++i)
    if (FList.Items(i)->IsEqual(*ANodeStressPoint)) return i;
  return -1;
}

void TNodeStressPointList::Delete(std::int32_t AIndex) {
  const TNodeStressPoint* entry = FList.Items(AIndex);
  // Refuses material points before anything is removed, so the list is unchanged when this raises.
  if (!entry->IsNode() && !entry->IsStressPoint()) throw Exception("TNodeStressPointList should not contain elements.");
  // A copy, since the deletion on the next line frees the entry together with its point.
  const TPointVariant point = entry->Point();
  FList.Delete(AIndex);
  // Removing a structure entry takes the soil entry of the same point along; entries for other
  // structures stay. Running backwards keeps the positions still to be visited unchanged by a
  // deletion.
  for (std::int32_t i = FList.Count() - 1; i >= 0; --i)
    if (FList.Items(i)->IsSoilEntryOf(point)) FList.Delete(i);
  SetChanged(true);
}

bool TNodeStressPointList::Delete(const TNodeStressPoint& APoint) {
  const std::int32_t index = Find(&APoint);
  if (index < 0) return false;
  // Only this one entry goes; unlike deletion by position, the soil entry of the point is left
  // alone.
  FList.Delete(index);
  SetChanged(true);
  return true;
}

bool TNodeStressPointList::Delete(const TPointVariant& APoint) {
  bool removed = false;
  for (std::int32_t i = FList.Count() - 1; i >= 0; --i)
    if (FList.Items(i)->Point() == APoint) {
      FList.Delete(i);
      removed = true;
      // Reported for each entry removed, while the loop is still running, so a handler is called
      // several times for a point with several entries and must not alter the list.
      SetChanged(true);
    }
  return removed;
}

void TNodeStressPointList::Clear() {
  FList.Clear();
  SetChanged(true);
}

std::int32_t TNodeStressPointList::GetNrMaterialPoints() const {
  return static_cast<std::int32_t>(std::count_if(
      FList.begin(), FList.end(), [](const TNodeStressPoint* AEntry) { return AEntry->IsMaterialPoint(); }));
}

std::int32_t TNodeStressPointList::countOf(TNSPMPType AType) const {
  return static_cast<std::int32_t>(std::count_if(
      FList.begin(), FList.end(), [AType](const TNodeStressPoint* AEntry) { return AEntry->NSPMPType() == AType; }));
}

std::int32_t TNodeStressPointList::codeOf(TNSPMPType AType, std::int32_t AIndex) const {
  // With 3 entries of the kind, AIndex 2 gives 0x10000002 and AIndex 3 gives 0. The offset keeps
  // the code of the first entry apart from the 0 that means none.
  return countOf(AType) > AIndex ? AIndex + node_stress_points::CodeBase : 0;
}

std::string TNodeStressPointList::nameOf(TNSPMPType AType, std::int32_t AIndex) const {
  std::int32_t seen = 0;
  for (const TNodeStressPoint* entry : FList)
    if (entry->NSPMPType() == AType && seen++ == AIndex) return entry->ToString();
  return {};
}

void TNodeStressPointList::Assign(std::span<const TNodeStressPoint* const> ANSPs) {
  // Frees the present entries before anything is copied, so ANSPs must not refer to entries of
  // this same list. The handler runs for the clearing and again for each reference added.
  Clear();
  for (const TNodeStressPoint* entry : ANSPs) AddIfNotExists(entry);
}

void TNodeStressPointList::Load(const std::string& AFilename, const TCurvePointAddedProcedure& ACurvePointAdded) {
  namespace nsp = node_stress_points;
  const std::string file = ExistingFileIgnoringCase(AFilename);
  if (file.empty()) return;
  std::ifstream stream(file, std::ios::binary);
  // The whole file is kept in memory, because the fault places are worked out from its bytes after
  // parsing.
  std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) {
    LogInfoFmt("The curve-points file %s could not be read", {file});
    return;
  }
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
  // A parse that fails keeps what it read; the last element it made may have been cut off.
  std::vector<pugi::xml_node> points;
  // Comments and other nodes between the points are passed over. The elements are collected first
  // so that the last one can be judged before any is read.
  for (const pugi::xml_node& point : document.document_element().children())
    if (point.type() == pugi::node_element) points.push_back(point);
  // A file that breaks off within a number could otherwise give a wrong point: "<NodeID>12" may be
  // the beginning of 123. A last element that ended before the fault is kept.
  if (!parsed && !points.empty() && !nsp::EndsBefore(bytes, points.back(), static_cast<std::size_t>(parsed.offset)))
    points.pop_back();
  for (const pugi::xml_node& element : points) {
    try {
      std::unique_ptr<TNodeStressPoint> point = nsp::ReadPoint(element, FNodes, FStressPoints);
      point->SetRigidBodyProperties(FStructures);
      // A well-formed point that the model does not have is skipped without a log line and reading
      // goes on, whereas an exception ends it.
      if (!point->Valid(FStructures)) continue;
      TNodeStressPoint* added = point.get();
      FList.Add(std::move(point));
      // The list already owns the entry when the procedure is called, and the change is reported
      // after it.
      if (ACurvePointAdded)
        ACurvePointAdded(added, true, nsp::ReadText(element, "Identification"), nsp::ReadText(element, "Name"),
                         nsp::ReadText(element, "GUID"));
      SetChanged(true);
    } catch (const Exception& error) {
      nsp::LogFault(file, bytes, static_cast<std::size_t>(std::max<std::ptrdiff_t>(element.offset_debug(), 0)),
                    error.Message());
      // Entries added so far stay. Leaving here also skips the parse fault below, so a file gives
      // at most one such line.
      return;
    }
  }
  // Logged last, after the intact points before the fault have been added.
  if (!parsed) nsp::LogFault(file, bytes, static_cast<std::size_t>(parsed.offset), parsed.description());
}

}  // namespace qvx
