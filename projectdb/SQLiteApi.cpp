/*
 * Puts the project database's operations on top of a C library that is reached through a table of
 * function pointers. A method passes FHandle and its arguments to an entry point, turns a failing
 * status into an exception and takes over the texts and blocks that come back. Lists are read
 * through Walk, which hands the rows to a callback; large values come back as strategies that give
 * their block to the library when they go. The library must be loaded before any entry point is
 * used, which the constructor sees to, and a database must be open before its handle means
 * anything. Nested transactions share one counter.
 */
#include "projectdb/SQLiteApi.h"

#include <limits>

#include "runtime/Format.h"
#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "projectdb/SQLiteApiInternal.h"

namespace qvx {

namespace sqlite_api {

using TStrategy = TSQLiteApi_Abstract::TStrategy;

// The library's functions as pointers. Entries that the code tests for null, such as
// beginReadTransaction, are optional; the others are called as they stand, so a loaded library has
// to offer them.
const TTabulonEntryPoints& E() { return TSQLiteApi_Internal::EntryPoints(); }

// A status other than 0 raises ESQLiteApi. A damaged file is said in the library's words as well, which name the
// file and where it is damaged: the status alone tells its user nothing.
void Check(std::int32_t AStatus) {
  // Success returns before any text is built or the library is asked for its last message, so the
  // check costs next to nothing on the normal path.
  if (AStatus == TABULON_OK) return;
  const std::string message = Format("Unexpected failure in function: %d", {AStatus});
  // The last message of the library is kept as the detail of the error whatever the status; it
  // joins the visible message for damage alone. A status 5 that is no damage reads "Unexpected
  // failure in function: 5".
  ESQLiteApi error(message, TSQLiteApi::LastErrorMessage(), AStatus);
  if (error.IsDamage() && !error.Detail().empty()) error.SetMessage(message + ": " + error.Detail());
  throw error;
}

// The answer of a call that the library has in a form with a status (AWithStatus: its failure raises ESQLiteApi,
// which names the damage of a damaged file), else of its plain form APlain, which answers "none" for a failure as
// well (a library of before that form).
template <class T, class TWithStatus, class TPlain, class... TArgs>
T AnswerOf(TWithStatus* AWithStatus, TPlain* APlain, TArgs... AArgs) {
  // The plain form has no place for a status, so its answer is passed on unchecked, converted to
  // T.
  if (!AWithStatus) return static_cast<T>(APlain(AArgs...));
  T value{};
  // The address of the value goes in as the last argument, after those shared with the plain form;
  // an entry point used here must have that shape. On a failure Check raises, so the zero start
  // value is not mistaken for an answer.
  Check(AWithStatus(AArgs..., &value));
  return value;
}

// Any nonzero byte is true: 0 gives false, 1 and 255 give true.
bool FlagOf(std::uint8_t AByte) { return (AByte & 0xFF) != 0; }

// Raises the status as Check does when it says a damaged file; nothing for another.
void RaiseDamage(std::int32_t AStatus) {
  // The temporary error is built for its IsDamage test alone, so that one rule decides here and in
  // Check what damage is. For another status this returns, and the caller goes on to raise its own
  // message.
  if (ESQLiteApi(std::string(), std::string(), AStatus).IsDamage()) Check(AStatus);
}

// SQLite's result code of a file that could not be read (a disk or network failing under the read).
constexpr std::int32_t SqliteIoError = 10;

// Whether a failed derivation must raise rather than answer "no values": the file is damaged where the derivation
// read it, or could not be read. Its other failures (nothing stored to derive from, a layout not converted) are
// answered as no values.
bool DerivationRefusesTheFile(std::int32_t AStatus) {
  // Both derivation methods and the list of derivable variables ask this after a failure. A status
  // of 10 raises whatever IsDamage says of it, since "no values" would hide that the file was not
  // read.
  return ESQLiteApi(std::string(), std::string(), AStatus).IsDamage() || AStatus == SqliteIoError;
}

// A text the library handed out: converted, then released.
std::string TakeText(char* AText) {
  // The copy must come before the release, after which AText points to nothing usable. A null text
  // gives an empty string, and the release is called for it too.
  std::string text = AText ? AText : "";
  E().freePointer(AText);
  return text;
}

// A library text as a GUID; the null GUID when it is empty or no GUID.
TGUID GuidOf(const char* AText) {
  TGUID guid;
  // A fresh TGUID is answered on failure, so nothing that a failed parse may have left in guid
  // gets out.
  if (!AText || !TryStringToGUID(AText, guid)) return TGUID{};
  return guid;
}

// As GuidOf, with the stand-in of the row for a missing identification.
TGUID GuidOrRowGuid(const char* AText, std::uint16_t AKind, TDBId AId) {
  const TGUID guid = GuidOf(AText);
  // A text that is no GUID counts as missing too, because GuidOf gives the null GUID in both
  // cases. Projects pass kind 1 and staged user features kind 2.
  return guid == TGUID{} ? TSQLiteApi::GuidFromRowId(AKind, AId) : guid;
}

std::string Text(const char* AText) { return AText ? AText : ""; }

// Wraps a block of the library without copying; null for no memory or size 0
// unless AAlways. The block goes back to the library when the strategy goes.
TStrategy Wrap(void* AData, std::uint64_t ASize, bool AAlways = false) {
  // The release function is copied into the strategy, which later calls it without going through
  // the table. The library must therefore still be loaded when the strategy goes, so strategies
  // have to be gone before finalizeProjectDB unloads it.
  auto release = E().freePointer;
  // Callers see "no data" as a null strategy: a block with size 0 is released at once and not
  // wrapped. With AAlways the same block gives a strategy of size 0, which keeps "stored but
  // empty" apart from null.
  if (!AAlways && (!AData || ASize == 0)) {
    release(AData);
    return nullptr;
  }
  try {
    return std::make_unique<TDataOwningStrategy_SimpleReferencer>(AData, ASize, [release, AData] { release(AData); });
  } catch (...) {
    // Until the strategy exists nobody else owns the block, so a failed allocation has to release
    // it here before the error goes on.
    release(AData);
    throw;
  }
}

// Walks: opens, reads rows with ANext until it answers false, closes (also
// when a row's callback raises).
template <class Open, class Row>
void Walk(Open&& AOpen, Row&& ANext) {
  std::uint64_t context = 0;
  // A failed open raises here, before the try block, so no context is closed that was not opened.
  Check(AOpen(&context));
  try {
    while (ANext(context)) {}
  } catch (...) {
    // The status of this close is left aside: the error already on its way says what went wrong,
    // and raising a second one would replace it.
    E().closeContext(context);
    throw;
  }
  // The row functions answer just yes or no, so this is the last status a walk can check. It is
  // raised after the rows have been handed out: a caller may have seen rows and still get an
  // exception.
  Check(E().closeContext(context));
}

// Takes over an array of ids from the library: converts them in their order, then releases the
// array. The ids must not be used by the caller afterwards. An empty array gives an empty list.
TSQLiteApi_Abstract::TVariables TakeVariables(std::uint64_t* AIds, std::uint64_t ACount) {
  TSQLiteApi_Abstract::TVariables variables;
  variables.reserve(ACount);
  for (std::uint64_t i = 0; i < ACount; ++i)
    variables.push_back(TProjectDB::FromDatabaseId<TProjectDB::TResultVariable>(AIds[i]));
  E().freePointer(AIds);
  return variables;
}

// Common end of the three blob computations. On a failure the block is released first, because
// Check raises and nothing after it would run; on success the block passes to the strategy, or
// gives null when it is empty.
TStrategy TakeBlob(CBlobData ABlob, std::int32_t AStatus) {
  if (AStatus != TABULON_OK) {
    E().freePointer(ABlob.data);
    Check(AStatus);
  }
  return Wrap(ABlob.data, ABlob.size);
}

// Lends the bytes of a strategy to a library call without copying or giving up ownership, so the
// strategy must outlive the call. A null strategy becomes a null pointer with size 0.
CBlobData BlobOf(const TDataOwningStrategy* ABlob) {
  return ABlob ? CBlobData{ABlob->Data(), ABlob->Size()} : CBlobData{nullptr, 0};
}

// Reads the bytes of one stored result. The function is a parameter because getResult and
// getGlobalResult share one signature. The first number that comes with the data is not needed
// here; the block is sized by the byte count.
TStrategy ReadResultLike(decltype(&::getResult) ARead, std::uint64_t AHandle, TDBId AId) {
  void* data = nullptr;
  std::uint64_t unused = 0, bytes = 0;
  const std::int32_t status = ARead(AHandle, AId, &data, &unused, &bytes);
  if (status != TABULON_OK) {
    // The pointer starts as null, so this release is right whether or not the failing call had set
    // it. It has to come before Check, which leaves the function.
    E().freePointer(data);
    Check(status);
  }
  return Wrap(data, bytes);
}

// As ReadResultLike, for the two parameter readers of staged user features, which give four
// numbers before the data. Those four are ignored; note that the data pointer comes after them and
// the byte count last.
TStrategy ReadSUFParameter(decltype(&::getSUFGlobalParameterData) ARead, std::uint64_t AHandle, TDBId AId) {
  void* data = nullptr;
  std::uint64_t unused[4] = {}, bytes = 0;
  const std::int32_t status = ARead(AHandle, AId, &unused[0], &unused[1], &unused[2], &unused[3], &data, &bytes);
  if (status != TABULON_OK) {
    E().freePointer(data);
    Check(status);
  }
  return Wrap(data, bytes);
}

// As ReadResultLike, for project properties and phase parameters: one ignored number, then data
// and byte count. The order of the outputs differs from getResult, so the readers cannot be
// exchanged.
TStrategy ReadParameter(decltype(&::getPhaseParameterData) ARead, std::uint64_t AHandle, TDBId AId) {
  void* data = nullptr;
  std::uint64_t unused = 0, bytes = 0;
  const std::int32_t status = ARead(AHandle, AId, &unused, &data, &bytes);
  if (status != TABULON_OK) {
    E().freePointer(data);
    Check(status);
  }
  return Wrap(data, bytes);
}

// Runs an insert of the library and checks its status.
template <class F>
TDBId Inserted(F&& AInsert) {
  // The status starts as a failure, so an insert that returns without writing it raises instead of
  // passing on an id that may mean nothing.
  std::int32_t status = TABULON_INTERNAL_ERROR;
  const TDBId id = AInsert(&status);
  Check(status);
  return id;
}

// Moves the block of a successful record into a value with its component size and interpretation.
// The record's block must not be released afterwards. A record without a block still gives a
// value, whose strategy is null; that is not the same as the empty answer for a failed derivation.
TOptional<TBlobValue> BlobValueOf(const TDerivedResultRecord& ARecord) {
  return TBlobValue(Wrap(ARecord.blob.data, ARecord.blob.size), ARecord.componentSize,
                    static_cast<TProjectDB::TDataInterpretation>(ARecord.dataInterpretationId & 0xFF));
}

}  // namespace sqlite_api

using namespace sqlite_api;

// The library is loaded before the object can be used, so the methods call the entry points
// without testing for it. LastErrorMessage does test, as it can be called without an object.
TSQLiteApi::TSQLiteApi() { TSQLiteApi_Internal::EnsureLibraryLoaded(); }

TSQLiteApi::~TSQLiteApi() { DoCloseDatabase(); }

// Gives an empty text when the library is not loaded or does not offer the message. Check calls
// this while it builds an error, so a missing message must not become a failure of its own.
std::string TSQLiteApi::LastErrorMessage() {
  if (!TSQLiteApi_Internal::IsLibraryLoaded() || !E().getLastErrorMessage) return {};
  return TakeText(E().getLastErrorMessage());
}

// Builds a repeatable GUID from a row: the kind goes into D3, the id into D4 with its highest byte
// first. Kind 1 and id 0x0102 give D3 = 1 and D4 = 0, 0, 0, 0, 0, 0, 1, 2. The kind keeps a
// project and a feature with the same id apart, and different ids of one kind give different
// GUIDs.
TGUID TSQLiteApi::GuidFromRowId(std::uint16_t AKind, TDBId AId) {
  TGUID guid;
  guid.D3 = AKind;
  for (int i = 0; i < 8; ++i) guid.D4[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(AId >> (56 - 8 * i));
  return guid;
}

// Answers the status instead of raising it, so the caller decides what a failed open means. The
// database that was open before is closed first, even if the new one then fails to open.
std::int32_t TSQLiteApi::DoOpenDatabase(const std::string& AFileName, bool AReadOnly) {
  DoCloseDatabase();
  std::uint64_t handle = 0;
  const std::int32_t status = E().openDatabase(&handle, AFileName.c_str(), AReadOnly ? 1 : 0);
  // The members change on success alone: after a failed open the object stays closed, and the
  // handle of the failed call is not kept.
  if (status == TABULON_OK) {
    FHandle = handle;
    FOpened = true;
    FTransactionCounter = 0;
  }
  return status;
}

// Does nothing when no database is open, so the destructor and DoOpenDatabase can call it without
// asking. The counter goes back to 0, because begins that were counted belong to the handle just
// closed.
void TSQLiteApi::DoCloseDatabase() {
  if (!FOpened) return;
  E().closeDatabase(FHandle);
  FOpened = false;
  FHandle = 0;
  FTransactionCounter = 0;
}

// Answers false for an unknown type and raises for other failures. The outputs are reset first and
// filled at the very end, so after false or an exception the caller finds an empty text and zeros,
// not half an answer.
bool TSQLiteApi::DoGetMeshComponentType(TDBId AMeshComponentTypeID, std::string& ADescription,
                                        TDBId& AMeshElementTypeID, TDBId& AIntegrationMethodTypeID) {
  ADescription.clear();
  AMeshElementTypeID = 0;
  AIntegrationMethodTypeID = 0;
  char* description = nullptr;
  std::uint64_t type = 0, method = 0;
  const std::int32_t status = E().getMeshComponentTypeInfo(FHandle, AMeshComponentTypeID, &description, &type, &method);
  // Taken before the status is looked at: both ways out below would otherwise leave the text
  // unreleased.
  std::string text = TakeText(description);
  // No such type is an answer; a type that cannot be read is a failure.
  if (status == TABULON_NOT_FOUND) return false;
  Check(status);
  ADescription = std::move(text);
  AMeshElementTypeID = type;
  AIntegrationMethodTypeID = method;
  return true;
}

// The description is the name the library keeps for the variable. The origin is not wanted but is
// still a text handed out by the call, so it is taken to release it. Both are released before
// Check can raise.
std::string TSQLiteApi::DoGetResultVariableDescription(TProjectDB::TResultVariable AVariable) {
  char* name = nullptr;
  char* origin = nullptr;
  std::uint64_t quantity = 0;
  const std::int32_t status = E().getVariable(FHandle, TProjectDB::ToDatabaseId(AVariable), &name, &origin, &quantity);
  std::string text = TakeText(name);
  TakeText(origin);
  Check(status);
  return text;
}

// Reads the state in up to three calls: the material's id, the active flag, then the material's
// GUID. The flag is asked for even when the feature has no state in the phase, and is set before
// the GUID is read, so it may already have changed if the last call raises.
void TSQLiteApi::DoGetStagedUserFeaturePhaseState(TDBId APhaseID, TDBId AStagedUserFeatureID, TGUID& AMaterialGUID,
                                                  bool& AIsEnabled) {
  // Starts as "none": if the library finds no state and leaves this alone, the test below ends the
  // method with the null GUID.
  std::uint64_t material = NullDBId;
  // No state of the feature in the phase is none; a state that cannot be read is a failure.
  const std::int32_t found = E().getMaterialIdOfStagedUserFeature(FHandle, APhaseID, AStagedUserFeatureID, &material);
  if (found != TABULON_NOT_FOUND) Check(found);
  AIsEnabled = FlagOf(AnswerOf<std::uint8_t>(E().isStagedUserFeatureActiveWithStatus, E().isStagedUserFeatureActive,
                                             FHandle, APhaseID, AStagedUserFeatureID));
  // Set before the early return, so a feature without material gives the null GUID and not what
  // the caller passed in.
  AMaterialGUID = TGUID{};
  if (material == NullDBId) return;
  char* name = nullptr;
  char* guid = nullptr;
  const std::int32_t status = E().getMaterialInfo(FHandle, material, &name, &guid);
  TakeText(name);
  const std::string text = TakeText(guid);
  Check(status);
  AMaterialGUID = GuidOf(text.c_str());
}

// Unlike DoGetStagedUserFeaturePhaseState, which takes "not found" as an answer, this raises for a
// missing state. The id it gives is what DoEnumerateSUFPhaseParameters and
// DoInsertSUFPhaseParameter take.
void TSQLiteApi::DoGetStagedUserFeaturePhaseStateID(TDBId APhaseID, TDBId AStagedUserFeatureID,
                                                    TDBId& ASUFPhaseStateId) {
  Check(E().getStagedUserFeaturePhaseStateId(FHandle, APhaseID, AStagedUserFeatureID, &ASUFPhaseStateId));
}

TDBId TSQLiteApi::DoGetParameterIdOfGlobalSUFData(TDBId AId) {
  TDBId value = 0;
  Check(E().getParameterIdOfGlobalSUFData(FHandle, AId, &value));
  return value;
}

TDBId TSQLiteApi::DoGetCreatorIdOfGlobalSUFData(TDBId AId) {
  TDBId value = 0;
  Check(E().getCreatorIdOfGlobalSUFData(FHandle, AId, &value));
  return value;
}

TDBId TSQLiteApi::DoGetParameterIdOfPhaseSUFData(TDBId AId) {
  TDBId value = 0;
  Check(E().getParameterIdOfPhaseSUFData(FHandle, AId, &value));
  return value;
}

TDBId TSQLiteApi::DoGetCreatorIdOfPhaseSUFData(TDBId AId) {
  TDBId value = 0;
  Check(E().getCreatorIdOfPhaseSUFData(FHandle, AId, &value));
  return value;
}

// Finds a phase by its number within a project. The library takes the project after the output
// pointer, not before it. A phase that is reported as not found raises; there is no null answer.
TDBId TSQLiteApi::DoGetPhaseID(std::int32_t APhaseNumber, TDBId AProjectId) {
  TDBId id = 0;
  Check(E().getPhaseId(FHandle, APhaseNumber, &id, AProjectId));
  return id;
}

// Name and origin together select the variable; DoGetVariableIdByName selects by the name alone.
// Both raise when the library reports a failure, so an id that comes back was found.
TDBId TSQLiteApi::DoGetVariableIdByNameAndOrigin(const std::string& AVariableName, const std::string& AVariableOrigin) {
  TDBId id = 0;
  Check(E().getVariableIdByNameAndOrigin(FHandle, AVariableName.c_str(), AVariableOrigin.c_str(), &id));
  return id;
}

TDBId TSQLiteApi::DoGetVariableIdByName(const std::string& AVariableName) {
  TDBId id = 0;
  Check(E().getVariableIdByName(FHandle, AVariableName.c_str(), &id));
  return id;
}

// The library gives two ids: the first goes to AMinId, the second is the return value. AMinId is
// written after the check and keeps its old value when the call fails.
TDBId TSQLiteApi::DoGetCustomVariableIds(TDBId& AMinId) {
  TDBId first = 0, second = 0;
  Check(E().getCustomVariableIds(FHandle, &first, &second));
  AMinId = first;
  return second;
}

// Like DoGetResultVariableDescription, but with a plain row id and with the origin and the
// quantity kept. Both texts are taken before Check so that a failure releases them. AOrigin is
// cleared at the start, while AQuantityId changes on success alone.
std::string TSQLiteApi::DoGetVariableInfo(TDBId AVariableId, std::string& AOrigin, TDBId& AQuantityId) {
  AOrigin.clear();
  char* name = nullptr;
  char* origin = nullptr;
  std::uint64_t quantity = 0;
  const std::int32_t status = E().getVariable(FHandle, AVariableId, &name, &origin, &quantity);
  std::string text = TakeText(name);
  std::string originText = TakeText(origin);
  Check(status);
  AOrigin = std::move(originText);
  AQuantityId = quantity;
  return text;
}

TDBId TSQLiteApi::DoGetProjectIDFromGUID(const TGUID& AProjectGUID) {
  TDBId id = 0;
  Check(E().getProjectIdFromIdentificationGUID(FHandle, GUIDToString(AProjectGUID).c_str(), &id));
  return id;
}

// A project whose identification is empty or no GUID is reported with one made from its row id, so
// the callback can still tell such projects apart. An exception from the callback ends the walk,
// and Walk closes the context.
void TSQLiteApi::DoEnumerateProjects(const TEnumProjectsProcRef& AProc) {
  Walk([&](std::uint64_t* ctx) { return E().getProjects(FHandle, ctx); },
       [&](std::uint64_t ctx) {
         std::uint64_t id = 0;
         const char* guid = nullptr;
         if (!E().nextProject(ctx, &id, &guid)) return false;
         AProc(id, GuidOrRowGuid(guid, 1, id));
         return true;
       });
}

// The order in which nextMesh fills its values is part of the library's interface. The last one
// has to be received although it is not passed on.
void TSQLiteApi::DoEnumerateMeshes(TDBId AProjectID, const TEnumMeshesProcRef& AProc) {
  Walk([&](std::uint64_t* ctx) { return E().getMeshes(FHandle, AProjectID, ctx); },
       [&](std::uint64_t ctx) {
         std::uint64_t id = 0, unused = 0;
         std::int32_t dimension = 0, nodes = 0;
         if (!E().nextMesh(ctx, &id, &dimension, &nodes, &unused)) return false;
         AProc(id, dimension, nodes);
         return true;
       });
}

namespace sqlite_api {

// Reads a phase row for the callback; a parent of NullDBId is passed on as 0.
bool NextPhase(std::uint64_t ACtx, const TSQLiteApi_Abstract::TEnumPhasesProcRef& AProc) {
  std::uint64_t id = 0, parent = 0, unused = 0, type = 0;
  std::int32_t number = 0;
  const char* name = nullptr;
  // The row's values are used after this test alone; on false they are still the zeros from above.
  // The name is copied by Text and not released, unlike the texts that go through TakeText.
  if (!E().nextPhase(ACtx, &id, &number, &name, &parent, &unused, &type)) return false;
  AProc(id, number, Text(name), parent == NullDBId ? 0 : parent, type);
  return true;
}

// Shared by the three walks over staged user features, whose contexts are all read with
// nextStagedUserFeature. A missing GUID is replaced by one of kind 2 made from the row id.
bool NextFeature(std::uint64_t ACtx, const TSQLiteApi_Abstract::TEnumStagedUserFeaturesProcRef& AProc) {
  std::uint64_t id = 0, entity = 0, type = 0;
  const char* name = nullptr;
  const char* guid = nullptr;
  if (!E().nextStagedUserFeature(ACtx, &id, &name, &guid, &entity, &type)) return false;
  AProc(id, Text(name), GuidOrRowGuid(guid, 2, id), entity, type);
  return true;
}

// One reader for global and phase parameters, whose row functions share a signature. The callback
// gets the values in another order than the library fills them: type before creator, and size
// after both. They are all 64-bit numbers, so the compiler does not notice a swap.
bool NextSUFParameter(decltype(&::nextStagedUserFeatureGlobalParameter) ANext, std::uint64_t ACtx,
                      const TSQLiteApi_Abstract::TEnumSUFParametersProcRef& AProc) {
  std::uint64_t id = 0, size = 0, creator = 0, unused = 0, type = 0, layout = 0, interpretation = 0, parent = 0;
  if (!ANext(ACtx, &id, &size, &creator, &unused, &type, &layout, &interpretation, &parent)) return false;
  AProc(id, type, creator, size, layout, interpretation, parent);
  return true;
}

// A material without a usable GUID is reported with the null GUID, not with one made from its row
// id as for projects and features. Callers therefore cannot rely on the GUID to tell materials
// apart.
bool NextMaterial(std::uint64_t ACtx, const TSQLiteApi_Abstract::TEnumMaterialsProcRef& AProc) {
  std::uint64_t id = 0, fourth = 0, parent = 0;
  const char* name = nullptr;
  const char* guid = nullptr;
  if (!E().nextMaterial(ACtx, &id, &name, &guid, &fourth, &parent)) return false;
  AProc(id, Text(name), GuidOf(guid), fourth, parent);
  return true;
}

// Refuses ids with the top bit set. NullDBId read as a signed number is -1 and raises; so does
// 0x8000000000000000, where the ids of objects in memory begin. 0 and the positive ids pass
// unchanged.
std::uint64_t NonNegative(std::int64_t AId) {
  if (AId < 0) throw ERangeError("Range check error");
  return static_cast<std::uint64_t>(AId);
}

}  // namespace sqlite_api

void TSQLiteApi::DoEnumeratePhases(TDBId AProjectID, const TEnumPhasesProcRef& AProc) {
  Walk([&](std::uint64_t* ctx) { return E().getPhases(FHandle, AProjectID, ctx); },
       [&](std::uint64_t ctx) { return NextPhase(ctx, AProc); });
}

// Auxiliary phases come as the same kind of row as main phases, so NextPhase serves both walks.
// APhaseTypeID is passed to the library, which makes the selection; the rows are not filtered
// here.
void TSQLiteApi::DoEnumerateAuxiliaryPhases(TDBId AMainPhaseID, TDBId APhaseTypeID, const TEnumPhasesProcRef& AProc) {
  Walk([&](std::uint64_t* ctx) { return E().getAuxiliaryPhases(FHandle, AMainPhaseID, APhaseTypeID, ctx); },
       [&](std::uint64_t ctx) { return NextPhase(ctx, AProc); });
}

// The mesh entity alone selects the features; the first id plays no part in the call.
void TSQLiteApi::DoEnumerateStagedUserFeaturesOfMeshEntity(TDBId, TDBId AMeshEntityID,
                                                           const TEnumStagedUserFeaturesProcRef& AProc) {
  Walk([&](std::uint64_t* ctx) { return E().getStagedUserFeaturesOfMeshEntity(FHandle, AMeshEntityID, ctx); },
       [&](std::uint64_t ctx) { return NextFeature(ctx, AProc); });
}

// As for mesh entities, the first id is not used: the phase alone selects the features.
void TSQLiteApi::DoEnumerateStagedUserFeaturesOfPhase(TDBId, TDBId APhaseID,
                                                      const TEnumStagedUserFeaturesProcRef& AProc) {
  Walk([&](std::uint64_t* ctx) { return E().getStagedUserFeaturesOfPhase(FHandle, APhaseID, ctx); },
       [&](std::uint64_t ctx) { return NextFeature(ctx, AProc); });
}

void TSQLiteApi::DoEnumerateStagedUserFeaturesOfMesh(TDBId AMeshID, const TEnumStagedUserFeaturesProcRef& AProc) {
  Walk([&](std::uint64_t* ctx) { return E().getStagedUserFeaturesOfMesh(FHandle, AMeshID, ctx); },
       [&](std::uint64_t ctx) { return NextFeature(ctx, AProc); });
}

// Reports the parameters without their data. The bytes of one are read by its id with
// DoCreateSUFGlobalParameterDataBLOB.
void TSQLiteApi::DoEnumerateSUFGlobalParameters(TDBId AStagedUserFeatureId, const TEnumSUFParametersProcRef& AProc) {
  Walk([&](std::uint64_t* ctx) { return E().getSUFGlobalParameters(FHandle, AStagedUserFeatureId, ctx); },
       [&](std::uint64_t ctx) { return NextSUFParameter(E().nextStagedUserFeatureGlobalParameter, ctx, AProc); });
}

// Starts from the id of a phase state, not of a feature or a phase;
// DoGetStagedUserFeaturePhaseStateID gives it for a pair of those.
void TSQLiteApi::DoEnumerateSUFPhaseParameters(TDBId AStagedUserFeaturePhaseStateId,
                                               const TEnumSUFParametersProcRef& AProc) {
  Walk([&](std::uint64_t* ctx) { return E().getSUFPhaseParameters(FHandle, AStagedUserFeaturePhaseStateId, ctx); },
       [&](std::uint64_t ctx) { return NextSUFParameter(E().nextStagedUserFeaturePhaseParameter, ctx, AProc); });
}

void TSQLiteApi::DoEnumerateSteps(TDBId APhaseID, const TEnumStepsProcRef& AProc) {
  Walk([&](std::uint64_t* ctx) { return E().getSteps(FHandle, APhaseID, ctx); },
       [&](std::uint64_t ctx) {
         std::uint64_t id = 0, unused = 0;
         std::int32_t number = 0;
         if (!E().nextStep(ctx, &id, &number, &unused)) return false;
         AProc(id, number);
         return true;
       });
}

// The component count comes third from the library but goes last to the callback. The component
// data are not read here; DoCreateMeshEntityComponentBLOB does that for one entity.
void TSQLiteApi::DoEnumerateMeshEntities(TDBId AMeshID, const TEnumMeshEntitiesProcRef& AProc) {
  Walk([&](std::uint64_t* ctx) { return E().getMeshEntities(FHandle, AMeshID, ctx); },
       [&](std::uint64_t ctx) {
         std::uint64_t id = 0, count = 0, unused1 = 0, creator = 0, unused2 = 0, type = 0, application = 0, unused3 = 0;
         const char* name = nullptr;
         if (!E().nextMeshEntity(ctx, &id, &name, &count, &unused1, &creator, &unused2, &type, &application, &unused3))
           return false;
         AProc(id, Text(name), creator, type, application, count);
         return true;
       });
}

// Lists what is stored at a step without loading any values: the size lets a caller choose before
// it reads the data with DoCreateMeshEntityResultBLOB.
void TSQLiteApi::DoEnumerateStepMeshEntityResults(TDBId AStepID, const TEnumStepMeshEntityResultsProcRef& AProc) {
  Walk([&](std::uint64_t* ctx) { return E().getResultsAtStep(FHandle, AStepID, ctx); },
       [&](std::uint64_t ctx) {
         std::uint64_t id = 0, size = 0, creator = 0, entity = 0, unused = 0, variable = 0, layout = 0,
                       interpretation = 0;
         if (!E().nextResult(ctx, &id, &size, &creator, &entity, &unused, &variable, &layout, &interpretation))
           return false;
         AProc(id, size, creator, entity, variable, layout, interpretation);
         return true;
       });
}

// Results without a mesh entity have their own row function, with neither entity nor layout. Their
// values are read with DoCreateMeshlessResultBLOB, since the ids belong to another kind of result
// than those of the walk above.
void TSQLiteApi::DoEnumerateStepMeshlessResults(TDBId AStepID, const TEnumStepMeshlessResultsProcRef& AProc) {
  Walk([&](std::uint64_t* ctx) { return E().getGlobalResultsAtStep(FHandle, AStepID, ctx); },
       [&](std::uint64_t ctx) {
         std::uint64_t id = 0, size = 0, creator = 0, unused = 0, variable = 0, interpretation = 0;
         if (!E().nextGlobalResult(ctx, &id, &size, &creator, &unused, &variable, &interpretation)) return false;
         AProc(id, size, creator, variable, interpretation);
         return true;
       });
}

// The rows are full mesh entity rows, read with the same nextMeshEntity as in
// DoEnumerateMeshEntities, but the id alone is passed on. The array takes the values that the
// library insists on writing.
void TSQLiteApi::DoEnumerateConnectedMeshEntities(TDBId AMeshEntityId, TDBId AConnectionTypeId,
                                                  const TEnumConnectedMeshEntities& AProc) {
  Walk([&](std::uint64_t* ctx) { return E().getConnectedMeshEntities(FHandle, AMeshEntityId, AConnectionTypeId, ctx); },
       [&](std::uint64_t ctx) {
         std::uint64_t id = 0, unused[8] = {};
         const char* name = nullptr;
         if (!E().nextMeshEntity(ctx, &id, &name, &unused[0], &unused[1], &unused[2], &unused[3], &unused[4],
                                 &unused[5], &unused[6]))
           return false;
         AProc(id);
         return true;
       });
}

void TSQLiteApi::DoEnumerateProjectProperties(TDBId AProjectId, const TEnumProjectPropertiesProcRef& AProc) {
  Walk([&](std::uint64_t* ctx) { return E().getProjectProperties(FHandle, AProjectId, ctx); },
       [&](std::uint64_t ctx) {
         std::uint64_t id = 0, second = 0, type = 0, interpretation = 0;
         if (!E().nextProjectProperties(ctx, &id, &second, &type, &interpretation)) return false;
         AProc(id, second, type, interpretation);
         return true;
       });
}

// The callback gets the six values in the order of the library. The data of a parameter are read
// separately by its id with DoCreatePhaseParameterDataBLOB.
void TSQLiteApi::DoEnumeratePhaseParameters(TDBId APhaseId, const TEnumPhaseParameterProcRef& AProc) {
  Walk([&](std::uint64_t* ctx) { return E().getPhaseParameters(FHandle, APhaseId, ctx); },
       [&](std::uint64_t ctx) {
         std::uint64_t id = 0, creator = 0, type = 0, parent = 0, fifth = 0, interpretation = 0;
         if (!E().nextPhaseParameter(ctx, &id, &creator, &type, &parent, &fifth, &interpretation)) return false;
         AProc(id, creator, type, parent, fifth, interpretation);
         return true;
       });
}

// Gives the coordinates of the mesh as one block in the library's memory, not a copy. A mesh with
// no coordinate bytes gives null. The number before the data is ignored, as the block is sized in
// bytes.
TSQLiteApi::TStrategy TSQLiteApi::DoCreateNodeCoordinatesBLOB(TDBId AMeshID) {
  void* data = nullptr;
  std::uint64_t unused = 0, bytes = 0;
  const std::int32_t status = E().getMesh(FHandle, AMeshID, &unused, &data, &bytes);
  if (status != TABULON_OK) {
    E().freePointer(data);
    Check(status);
  }
  return Wrap(data, bytes);
}

// The library counts values here, not bytes, so the size is multiplied by 8: 5 values give a block
// of 40 bytes. A count of 0 gives null.
TSQLiteApi::TStrategy TSQLiteApi::DoCreateMeshEntityComponentBLOB(TDBId AMeshEntityID) {
  std::uint64_t* data = nullptr;
  std::uint64_t count = 0;
  const std::int32_t status = E().getMeshEntityData(FHandle, AMeshEntityID, &data, &count);
  if (status != TABULON_OK) {
    E().freePointer(data);
    Check(status);
  }
  return Wrap(data, count * sizeof(std::uint64_t));
}

TSQLiteApi::TStrategy TSQLiteApi::DoCreateMeshEntityResultBLOB(TDBId AMeshEntityResultID) {
  return ReadResultLike(E().getResult, FHandle, AMeshEntityResultID);
}

TSQLiteApi::TStrategy TSQLiteApi::DoCreateMeshlessResultBLOB(TDBId AMeshlessResultID) {
  return ReadResultLike(E().getGlobalResult, FHandle, AMeshlessResultID);
}

// The global reader goes with ids from DoEnumerateSUFGlobalParameters; those of
// DoEnumerateSUFPhaseParameters belong to the method below. Both sorts are plain numbers, so
// nothing stops a caller who mixes them.
TSQLiteApi::TStrategy TSQLiteApi::DoCreateSUFGlobalParameterDataBLOB(TDBId ASufParameterId) {
  return ReadSUFParameter(E().getSUFGlobalParameterData, FHandle, ASufParameterId);
}

TSQLiteApi::TStrategy TSQLiteApi::DoCreateSUFPhaseParameterDataBLOB(TDBId ASufParameterId) {
  return ReadSUFParameter(E().getSUFPhaseParameterData, FHandle, ASufParameterId);
}

TSQLiteApi::TStrategy TSQLiteApi::DoCreateProjectPropertiesDataBLOB(TDBId AProjectPropertiesDataId) {
  return ReadParameter(E().getProjectPropertiesData, FHandle, AProjectPropertiesDataId);
}

TSQLiteApi::TStrategy TSQLiteApi::DoCreatePhaseParameterDataBLOB(TDBId APhaseParameterId) {
  return ReadParameter(E().getPhaseParameterData, FHandle, APhaseParameterId);
}

// Drops the interpretation that DoGetMaterialParameterData also gives. As that method wraps its
// block in all cases, an empty value comes back as a strategy of size 0 here, where the other
// readers give null.
TSQLiteApi::TStrategy TSQLiteApi::DoCreateMaterialParameterDataBLOB(TDBId AParameterId) {
  TDBId interpretation = 0;
  return DoGetMaterialParameterData(AParameterId, interpretation);
}

// Like the other inserts, runs through Inserted, which raises on a failing status, so a returned
// id stands for a row that the library reported as inserted. The parent is passed on unchanged;
// the walks over phases later report NullDBId as 0.
TDBId TSQLiteApi::DoInsertPhase(std::int32_t APhaseNumber, const std::string& APhaseName, TDBId AProjectID,
                                TDBId AParentPhaseID) {
  return Inserted([&](std::int32_t* status) {
    return E().insertPhase(FHandle, APhaseNumber, APhaseName.c_str(), AProjectID, AParentPhaseID, status);
  });
}

TDBId TSQLiteApi::DoInsertAuxiliaryPhase(TDBId AMainPhaseId, TDBId APhaseTypeID) {
  return Inserted(
      [&](std::int32_t* status) { return E().insertAuxiliaryPhase(FHandle, AMainPhaseId, APhaseTypeID, status); });
}

// The library takes a 32-bit step number. The test comes first because the cast would otherwise
// wrap silently: 2147483647 passes, 2147483648 raises and nothing is inserted.
TDBId TSQLiteApi::DoInsertStep(TDBId APhaseId, std::int64_t AStepNumber) {
  if (AStepNumber > std::numeric_limits<std::int32_t>::max() || AStepNumber < std::numeric_limits<std::int32_t>::min())
    throw ERangeError("Range check error");
  return Inserted([&](std::int32_t* status) {
    return E().insertStep(FHandle, APhaseId, static_cast<std::int32_t>(AStepNumber), status);
  });
}

// The identification is passed as it is, with no test that it is a GUID. DoGetProjectIDFromGUID
// looks for the spelling that GUIDToString gives, so that is the form to store.
TDBId TSQLiteApi::DoInsertProject(const std::string& AIdentification) {
  return Inserted([&](std::int32_t* status) { return E().insertProject(FHandle, AIdentification.c_str(), status); });
}

// The length test divides instead of multiplying, so a huge node count cannot overflow and slip
// through. With dimension 3 and 4 nodes, 12 values pass (12 / 3 = 4), while 11 raise (11 / 3 = 3).
// A longer array is accepted. The test on the dimension also keeps the division from dividing by
// zero.
TDBId TSQLiteApi::DoInsertMesh(std::int32_t ADimension, std::uint64_t ANodeCount, TDBId AProjectId,
                               std::span<const double> ANodeCoordinates) {
  // The library reads dimension × node count values: a shorter array would be read past its end.
  if (ADimension > 0 && ANodeCoordinates.size() / static_cast<std::uint64_t>(ADimension) < ANodeCount)
    throw ERangeError("Range check error");
  return Inserted([&](std::int32_t* status) {
    return E().insertMesh(FHandle, ADimension, ANodeCount, ANodeCoordinates.data(), AProjectId, status);
  });
}

TDBId TSQLiteApi::DoInsertMeshComponentType(const std::string& ADescription, TDBId AMeshElementTypeId,
                                            TDBId AIntegrationMethodTypeId) {
  return Inserted([&](std::int32_t* status) {
    return E().insertMeshComponentType(FHandle, ADescription.c_str(), AMeshElementTypeId, AIntegrationMethodTypeId,
                                       status);
  });
}

// The quantity comes last here and in the library. Name and origin are the pair by which
// DoGetVariableIdByNameAndOrigin looks a variable up again.
TDBId TSQLiteApi::DoInsertVariable(const std::string& AVariableName, const std::string& AVariableOrigin,
                                   TDBId AQuantityID) {
  return Inserted([&](std::int32_t* status) {
    return E().insertVariable(FHandle, AVariableName.c_str(), AVariableOrigin.c_str(), AQuantityID, status);
  });
}

// The number of components and the length of the data are two separate values and are not compared
// here. The length counts 64-bit values, not bytes, as in DoCreateMeshEntityComponentBLOB.
TDBId TSQLiteApi::DoInsertMeshEntity(const std::string& AName, TDBId ACreatorId, TDBId AMeshId,
                                     TDBId AMeshComponentTypeId, std::uint64_t ANrComponents,
                                     TDBId AMeshEntityApplicationId, std::span<const std::uint64_t> AEntityData) {
  return Inserted([&](std::int32_t* status) {
    return E().insertMeshEntity(FHandle, AName.c_str(), ACreatorId, AMeshId, AMeshComponentTypeId, ANrComponents,
                                AMeshEntityApplicationId, AEntityData.data(), AEntityData.size(), status);
  });
}

// AData holds raw bytes and its length is a byte count. The layout, component size and
// interpretation tell a reader how to divide them, so they must fit the bytes; this is not tested
// here.
TDBId TSQLiteApi::DoInsertMeshEntityResult(TDBId AStepId, TDBId AVariableId, TDBId ACreatorId, TDBId AMeshEntityId,
                                           TDBId ADataLayoutId, std::uint64_t AComponentSize,
                                           TDBId ADataInterpretationId, std::span<const std::uint8_t> AData) {
  return Inserted([&](std::int32_t* status) {
    return E().insertResult(FHandle, AStepId, AVariableId, ACreatorId, AMeshEntityId, ADataLayoutId, AComponentSize,
                            ADataInterpretationId, AData.data(), AData.size(), status);
  });
}

// The arguments are put into another order for the library: the component size is first here but
// follows the creator there, and step and variable move to the front. The ids share one type, so a
// slip in this order would compile and store wrong links.
TDBId TSQLiteApi::DoInsertMeshlessResult(std::uint64_t AComponentSize, TDBId ACreatorId, TDBId AStepId,
                                         TDBId AResultVariableId, TDBId ADataInterpretationId,
                                         std::span<const std::uint8_t> AData) {
  return Inserted([&](std::int32_t* status) {
    return E().insertGlobalResult(FHandle, AStepId, AResultVariableId, ACreatorId, AComponentSize,
                                  ADataInterpretationId, AData.data(), AData.size(), status);
  });
}

// The GUID text is a temporary that lives until the library call has returned. The pointer into it
// must not be kept beyond that.
TDBId TSQLiteApi::DoInsertStagedUserFeature(const std::string& AName, const TGUID& AIdentification, TDBId AMeshEntityId,
                                            TDBId AStructureTypeId) {
  return Inserted([&](std::int32_t* status) {
    return E().insertStagedUserFeature(FHandle, AName.c_str(), GUIDToString(AIdentification).c_str(), AMeshEntityId,
                                       AStructureTypeId, status);
  });
}

// The caller knows the material by its GUID but the row needs an id, so the material is looked up
// first. It must already be stored: no material raises with the GUID in the message, before
// anything is inserted. That includes the null GUID, unless a material is stored under it.
TDBId TSQLiteApi::DoInsertStagedUserFeaturePhaseState(TDBId APhaseId, TDBId AStagedUserFeatureId, bool AIsEnabled,
                                                      const TGUID& AMaterialIdentification) {
  const std::string guid = GUIDToString(AMaterialIdentification);
  const TDBId material = AnswerOf<TDBId>(E().getMaterialIdWithStatus, E().getMaterialId, FHandle, guid.c_str());
  if (material == NullDBId) throw Exception(Format("Unable to find material with uid %s", {guid}));
  return Inserted([&](std::int32_t* status) {
    return E().insertStagedUserFeaturePhasesState(FHandle, APhaseId, AStagedUserFeatureId, AIsEnabled ? 1 : 0, material,
                                                  status);
  });
}

// The layout, component size and interpretation describe the bytes in AData, whose length is a
// byte count. The parent comes last in the signature and links this value to another parameter
// value.
TDBId TSQLiteApi::DoInsertSUFGlobalParameter(TDBId AStagedUserFeatureParameterId, TDBId ACreatorId,
                                             TDBId AStagedUserFeatureId, TDBId ADataLayoutId,
                                             std::uint64_t AComponentSize, TDBId ADataInterpretationId,
                                             std::span<const std::uint8_t> AData, TDBId AParentParameterDataId) {
  return Inserted([&](std::int32_t* status) {
    return E().insertSUFGlobalParameterData(FHandle, AStagedUserFeatureParameterId, ACreatorId, AStagedUserFeatureId,
                                            ADataLayoutId, AComponentSize, ADataInterpretationId, AData.data(),
                                            AData.size(), AParentParameterDataId, status);
  });
}

// Differs from the global form in its third id, which is the phase state of the feature and not
// the feature itself. Passing a feature's id would compile, as both are plain numbers.
TDBId TSQLiteApi::DoInsertSUFPhaseParameter(TDBId AStagedUserFeatureParameterId, TDBId ACreatorId,
                                            TDBId AStagedUserFeaturePhaseStateId, TDBId ADataLayoutId,
                                            std::uint64_t AComponentSize, TDBId ADataInterpretationId,
                                            std::span<const std::uint8_t> AData, TDBId AParentParameterDataId) {
  return Inserted([&](std::int32_t* status) {
    return E().insertSUFPhaseParameterData(
        FHandle, AStagedUserFeatureParameterId, ACreatorId, AStagedUserFeaturePhaseStateId, ADataLayoutId,
        AComponentSize, ADataInterpretationId, AData.data(), AData.size(), AParentParameterDataId, status);
  });
}

// The link has a direction: the source is passed before the target, and the type says what kind of
// link it is. DoEnumerateConnectedMeshEntities takes an entity and such a type.
TDBId TSQLiteApi::DoInsertMeshEntityInterconnectivity(TDBId ASourceMeshEntityId, TDBId ATargetMeshEntityId,
                                                      TDBId AInterconnectivityTypeId) {
  return Inserted([&](std::int32_t* status) {
    return E().insertMeshEntityInterconnectivity(FHandle, ASourceMeshEntityId, ATargetMeshEntityId,
                                                 AInterconnectivityTypeId, status);
  });
}

// No component size or layout is passed for properties; the interpretation alone describes the
// bytes.
TDBId TSQLiteApi::DoInsertProjectProperties(TDBId AProjectId, TDBId AProjectPropertiesId, TDBId ADataInterpretationId,
                                            std::span<const std::uint8_t> AData) {
  return Inserted([&](std::int32_t* status) {
    return E().insertProjectPropertiesData(FHandle, AProjectId, AProjectPropertiesId, ADataInterpretationId,
                                           AData.data(), AData.size(), status);
  });
}

// This entry point is optional. Without the test a library lacking it would be called through a
// null pointer; so the caller gets an exception that names the function and the library.
TDBId TSQLiteApi::DoInsertPhaseParameter(TDBId APhaseId, TDBId AParameterTypeId, TDBId ACreatorId,
                                         TDBId AParentParameterDataId, TDBId ADataInterpretationId,
                                         std::span<const std::uint8_t> AData) {
  if (!E().insertPhaseParameterData)
    throw Exception(Format("Function \"%s\" was not found in the DLL \"%s\"",
                           {"insertPhaseParameterData", TSQLiteApi_Internal::LibraryName()}));
  return Inserted([&](std::int32_t* status) {
    return E().insertPhaseParameterData(FHandle, APhaseId, AParameterTypeId, ACreatorId, AParentParameterDataId,
                                        ADataInterpretationId, AData.data(), AData.size(), status);
  });
}

// Begins may be nested. The sequence begin, begin, end, end takes the counter through 1, 2, 1, 0,
// and the library sees one begin and one end.
void TSQLiteApi::DoBeginTransaction() {
  // The library sees the outermost begin only.
  if (FTransactionCounter == 0) {
    // A failed begin raises before the counter goes up, so the caller owes no DoEndTransaction for
    // it.
    Check(E().beginTransaction(FHandle));
    FLibraryTransaction = true;
  }
  ++FTransactionCounter;
}

// Shares the counter with DoBeginTransaction and is ended by the same DoEndTransaction. Inside
// another transaction it just counts. Where the library has no read transaction it counts too, and
// the flag stays unset so that no end is sent for a begin that was not made.
void TSQLiteApi::DoBeginReadTransaction() {
  if (FTransactionCounter == 0 && E().beginReadTransaction) {
    Check(E().beginReadTransaction(FHandle));
    FLibraryTransaction = true;
  }
  ++FTransactionCounter;
}

// Ends one level; the library is called when the outermost level ends and a begin had reached it.
// An end without a begin raises and leaves the counter at 0, as a negative count would make the
// next begin miss the library.
void TSQLiteApi::DoEndTransaction() {
  if (FTransactionCounter <= 0) throw EInvalidOperation("EndTransaction without a matching BeginTransaction");
  --FTransactionCounter;
  if (FTransactionCounter == 0 && FLibraryTransaction) {
    // Cleared before the call: if the end fails and raises, counter and flag already say that no
    // transaction is open, and the next begin starts afresh.
    FLibraryTransaction = false;
    Check(E().endTransaction(FHandle));
  }
}

// Uses the form with a status if the library has it. Success is judged by the id and not by the
// status, because the plain form gives nothing else. With the plain form the status keeps its
// start value, so the generic message is the one to expect.
TDBId TSQLiteApi::DoCreateCurvePoint(const std::string& AName, TDBId ALocalNodeId, TDBId ALocalElementId,
                                     TDBId ADataLayoutId, TDBId AParentMeshEntityId, TDBId ACreatorId) {
  std::int32_t status = TABULON_INTERNAL_ERROR;
  const TDBId id = E().createCurvePointWithStatus
                       ? E().createCurvePointWithStatus(FHandle, AName.c_str(), ALocalNodeId, ALocalElementId,
                                                        ADataLayoutId, AParentMeshEntityId, ACreatorId, &status)
                       : E().createCurvePoint(FHandle, AName.c_str(), ALocalNodeId, ALocalElementId, ADataLayoutId,
                                              AParentMeshEntityId, ACreatorId);
  if (id == NullDBId) {
    // A damaged file is said as damage; another failure in the words it has always had.
    RaiseDamage(status);
    throw Exception("TSQLiteApi.DoCreateCurvePoint failed to insert a curve point.");
  }
  return id;
}

// Every status but success raises: damage as ESQLiteApi with the library's words, the rest as a
// plain Exception with a fixed text. Code that catches the error can tell the two apart by type.
void TSQLiteApi::DoDeleteCurvePoint(TDBId ACurvePointEntityId) {
  const std::int32_t status = E().deleteCurvePointById(FHandle, ACurvePointEntityId);
  if (status == TABULON_OK) return;
  RaiseDamage(status);
  throw Exception("TSQLiteApi.DoDeleteCurvePoint failed to delete a curve point.");
}

// Stores the GUID in the spelling of GUIDToString, the same that DoGetMaterialId uses for its
// search. Both have to keep to one spelling.
TDBId TSQLiteApi::DoInsertMaterial(TDBId AProjectID, const std::string& AName, const TGUID& AIdentification) {
  return Inserted([&](std::int32_t* status) {
    return E().insertMaterial(FHandle, AProjectID, AName.c_str(), GUIDToString(AIdentification).c_str(), status);
  });
}

// Takes the parent material and no project, unlike DoInsertMaterial. DoEnumerateChildMaterials
// walks from the parent to such materials.
TDBId TSQLiteApi::DoInsertChildMaterial(const std::string& AName, const TGUID& AIdentification,
                                        TDBId AParentMaterialID) {
  return Inserted([&](std::int32_t* status) {
    return E().insertChildMaterial(FHandle, AName.c_str(), GUIDToString(AIdentification).c_str(), AParentMaterialID,
                                   status);
  });
}

// A null strategy is passed as a null pointer with size 0 and not refused. The block is lent for
// the call and stays with the caller. Size comes before data here, the other way round than in the
// inserts that take a span.
TDBId TSQLiteApi::DoInsertOrReplaceMaterialParameterData(TDBId AMaterialID, TDBId AParameterID,
                                                         TDBId ADataInterpretationID,
                                                         const TDataOwningStrategy* AParameterData) {
  const CBlobData blob = BlobOf(AParameterData);
  return Inserted([&](std::int32_t* status) {
    return E().insertOrReplaceMaterialParameterData(FHandle, AMaterialID, AParameterID, ADataInterpretationID,
                                                    blob.size, blob.data, status);
  });
}

void TSQLiteApi::DoDeleteMaterial(TDBId AMaterialID) { Check(E().deleteMaterial(FHandle, AMaterialID)); }

void TSQLiteApi::DoDeleteMaterialParameterData(TDBId AMaterialID, TDBId AMaterialParameterID) {
  Check(E().deleteMaterialParameterData(FHandle, AMaterialID, AMaterialParameterID));
}

void TSQLiteApi::DoDeleteUnusedMaterials(TDBId AProjectID) { Check(E().deleteUnusedMaterials(FHandle, AProjectID)); }

// With the plain form of the entry point a failure cannot be told from "none", so a caller should
// expect NullDBId as well as an exception.
TDBId TSQLiteApi::DoGetNullMaterialId(TDBId AProjectID) {
  return AnswerOf<TDBId>(E().getNullMaterialIDWithStatus, E().getNullMaterialID, FHandle, AProjectID);
}

// An unknown GUID is no error here: NullDBId is passed on as the answer.
// DoInsertStagedUserFeaturePhaseState makes the same lookup and raises in that case.
TDBId TSQLiteApi::DoGetMaterialId(const TGUID& AIdentification) {
  const std::string guid = GUIDToString(AIdentification);
  return AnswerOf<TDBId>(E().getMaterialIdWithStatus, E().getMaterialId, FHandle, guid.c_str());
}

// Both texts are released before the status is checked. After a failure the name is empty, while
// the GUID keeps the caller's old value. A stored text that is no GUID gives the null GUID.
void TSQLiteApi::DoGetMaterialInfo(TDBId AMaterialID, std::string& AMaterialName, TGUID& AMaterialIdentification) {
  AMaterialName.clear();
  char* name = nullptr;
  char* guid = nullptr;
  const std::int32_t status = E().getMaterialInfo(FHandle, AMaterialID, &name, &guid);
  std::string nameText = TakeText(name);
  const std::string guidText = TakeText(guid);
  Check(status);
  AMaterialName = std::move(nameText);
  AMaterialIdentification = GuidOf(guidText.c_str());
}

// The id is signed here but unsigned in the library. It is tested before the walk opens, so a
// negative one raises without a context having been made; -1 would otherwise turn into NullDBId.
void TSQLiteApi::DoEnumerateMaterials(std::int64_t AProjectID, const TEnumMaterialsProcRef& AProc) {
  const std::uint64_t project = NonNegative(AProjectID);
  Walk([&](std::uint64_t* ctx) { return E().getMaterials(FHandle, project, ctx); },
       [&](std::uint64_t ctx) { return NextMaterial(ctx, AProc); });
}

// Reads the rows just as DoEnumerateMaterials does, but starts from a parent material. A callback
// may start another walk for the children, since each walk has its own context.
void TSQLiteApi::DoEnumerateChildMaterials(std::int64_t AParentMaterialID, const TEnumMaterialsProcRef& AProc) {
  const std::uint64_t parent = NonNegative(AParentMaterialID);
  Walk([&](std::uint64_t* ctx) { return E().getChildrenMaterials(FHandle, parent, ctx); },
       [&](std::uint64_t ctx) { return NextMaterial(ctx, AProc); });
}

// The id of the stored value comes last from the library and goes last to the callback. It is the
// one to pass to DoGetMaterialParameterData.
void TSQLiteApi::DoEnumerateMaterialParameters(TDBId AMaterialID, const TEnumMaterialParametersProcRef& AProc) {
  Walk([&](std::uint64_t* ctx) { return E().getMaterialParameters(FHandle, AMaterialID, ctx); },
       [&](std::uint64_t ctx) {
         std::uint64_t first = 0, type = 0, interpretation = 0, id = 0;
         if (!E().nextMaterialParameter(ctx, &first, &type, &interpretation, &id)) return false;
         AProc(first, type, interpretation, id);
         return true;
       });
}

TDBId TSQLiteApi::DoGetMaterialParameterDataId(TDBId AMaterialID, TDBId AMaterialParameterID) {
  // None is a negative id of the plain form: a range error.
  const TDBId id = AnswerOf<TDBId>(E().getMaterialParameterDataIdWithStatus, E().getMaterialParameterDataId, FHandle,
                                   AMaterialID, AMaterialParameterID);
  // The cast turns "none" into a sign that can be tested: NullDBId becomes -1 and raises
  // ERangeError. A caller who must cope with an absent parameter has to catch this, as no null id
  // comes back.
  return NonNegative(static_cast<std::int64_t>(id));
}

// The outputs come as interpretation, byte count, data, so the count stands before the pointer,
// unlike in ReadParameter. ADataInterpretationID is written on success alone.
TSQLiteApi::TStrategy TSQLiteApi::DoGetMaterialParameterData(TDBId AMaterialParameterDataID,
                                                             TDBId& ADataInterpretationID) {
  void* data = nullptr;
  std::uint64_t interpretation = 0, bytes = 0;
  const std::int32_t status =
      E().getMaterialParameterData(FHandle, AMaterialParameterDataID, &interpretation, &bytes, &data);
  if (status != TABULON_OK) {
    E().freePointer(data);
    Check(status);
  }
  ADataInterpretationID = interpretation;
  // Wrapped even when empty: the row was found, so the caller gets a strategy of size 0 and can
  // tell that from having no strategy.
  return Wrap(data, bytes, true);
}

// Derives a variable at a step and, on request, returns or stores it. An empty answer means that
// there was nothing to derive from; a damaged or unreadable file raises. The last flag before the
// output has no effect.
TOptional<TBlobValue> TSQLiteApi::DoCreateDerivedResult(TDBId AVariableID, TDBId AMeshEntityID, TDBId AStepID,
                                                        TDBId ADataLayoutID, std::uint64_t ACalculationDataLayout,
                                                        bool AReturnBlob, bool AStoreInDatabase, bool AAsyncStorage,
                                                        bool, TDBId& AResultID) {
  // Set first, so that after an empty answer or an exception the caller does not find an old id
  // there.
  AResultID = NullDBId;
  if (ACalculationDataLayout > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    throw ERangeError("Range check error");
  // Cannot lose bits after the test above: 2147483647 is the largest layout that gets here.
  const auto calculationLayout = static_cast<std::int32_t>(ACalculationDataLayout);
  // The asynchronous form is chosen when the result is both to be stored and to be stored
  // asynchronously. It has no store flag, so asking for it without storing must take the other
  // branch, which passes the flag as 0.
  const TDerivedResultRecord record =
      AStoreInDatabase && AAsyncStorage
          ? E().createDerivedResultWithAsyncStore(FHandle, AVariableID, AMeshEntityID, AStepID, ADataLayoutID,
                                                  calculationLayout, AReturnBlob ? 1 : 0)
          : E().createDerivedResult(FHandle, AVariableID, AMeshEntityID, AStepID, ADataLayoutID, calculationLayout,
                                    AReturnBlob ? 1 : 0, AStoreInDatabase ? 1 : 0);
  if (record.status != TABULON_OK) {
    // Released before the decision below, because one way out raises and the other returns an
    // empty answer; neither would free it.
    E().freePointer(record.blob.data);
    if (DerivationRefusesTheFile(record.status)) Check(record.status);
    return TEmpty{};
  }
  AResultID = record.resultId;
  return BlobValueOf(record);
}

// Follows the same rules as DoCreateDerivedResult for one curve point, but gives no result id.
// With storing switched on, the caller learns of success through the value alone.
TOptional<TBlobValue> TSQLiteApi::DoComputeSingleCurveResult(TDBId ACurvePointMeshEntityID, TDBId AVariableID,
                                                             TDBId AStepID, bool AStoreInDatabase) {
  const TDerivedResultRecord record =
      E().computeSingleCurveResult(FHandle, ACurvePointMeshEntityID, AVariableID, AStepID, AStoreInDatabase ? 1 : 0);
  if (record.status != TABULON_OK) {
    E().freePointer(record.blob.data);
    if (DerivationRefusesTheFile(record.status)) Check(record.status);
    return TEmpty{};
  }
  return BlobValueOf(record);
}

// Variables stored for the entity at one step. A failure raises, unlike in
// DoGetPossibleVariablesOnMeshEntity, which answers most failures with an empty list.
TSQLiteApi::TVariables TSQLiteApi::DoGetStoredVariablesOnMeshEntity(TDBId AMeshEntityID, TDBId AStepID) {
  std::uint64_t* ids = nullptr;
  std::uint64_t count = 0;
  const std::int32_t status = E().storedVariablesOnMeshEntity(FHandle, AMeshEntityID, AStepID, &ids, &count);
  if (status != TABULON_OK) {
    E().freePointer(ids);
    Check(status);
  }
  return TakeVariables(ids, count);
}

// Asks which variables could be derived from those given. The caller supplies the stored ones, for
// example from DoGetStoredVariablesOnMeshEntity; they are turned back into database ids, as the
// library does not know the program's enumeration. Note that this takes a phase, where its
// neighbours take a step.
TSQLiteApi::TVariables TSQLiteApi::DoGetPossibleVariablesOnMeshEntity(TDBId AMeshEntityID, TDBId APhaseID,
                                                                      const TVariables& AStoredVariables) {
  std::vector<std::uint64_t> stored;
  stored.reserve(AStoredVariables.size());
  for (const auto variable : AStoredVariables) stored.push_back(TProjectDB::ToDatabaseId(variable));
  std::uint64_t* ids = nullptr;
  std::uint64_t count = 0;
  if (E().derivedVariablesOnMeshEntityWithStatus) {
    // A failure is no derivable variable, as the plain form answers; a damaged file is said.
    const std::int32_t status = E().derivedVariablesOnMeshEntityWithStatus(FHandle, AMeshEntityID, APhaseID,
                                                                           stored.data(), stored.size(), &ids, &count);
    if (status != TABULON_OK) {
      E().freePointer(ids);
      if (DerivationRefusesTheFile(status)) Check(status);
      return {};
    }
    return TakeVariables(ids, count);
  }
  const std::int32_t result =
      E().derivedVariablesOnMeshEntity(FHandle, AMeshEntityID, APhaseID, stored.data(), stored.size(), &ids, &count);
  // The plain form reports failure as a negative number, with no way to tell damage from "nothing
  // derivable", so an empty list is all that can be said. Zero and above count as success; the
  // length comes from count.
  if (result < 0) return {};
  return TakeVariables(ids, count);
}

// Leaves the choice of variables to the library in one call by step, without a list of stored ones
// from the caller. Failures raise here, so an empty list does mean that none was reported.
TSQLiteApi::TVariables TSQLiteApi::DoGetAvailableVariablesOnMeshEntity(TDBId AMeshEntityID, TDBId AStepID) {
  std::uint64_t* ids = nullptr;
  std::uint64_t count = 0;
  const std::int32_t status = E().availableVariablesOnMeshEntity(FHandle, AMeshEntityID, AStepID, &ids, &count);
  if (status != TABULON_OK) {
    E().freePointer(ids);
    Check(status);
  }
  return TakeVariables(ids, count);
}

// Works on bytes in memory and passes no database handle. The input is lent for the call; a null
// blob goes in as size 0. The status starts as a failure, so a call that does not set it raises in
// TakeBlob.
TSQLiteApi::TStrategy TSQLiteApi::DoExtractComponentFromBlob(const TDataOwningStrategy* ABlob,
                                                             TDBId ADataInterpretationId, std::uint64_t AComponentCount,
                                                             std::uint64_t AComponentIndex) {
  const CBlobData input = BlobOf(ABlob);
  std::int32_t status = TABULON_INTERNAL_ERROR;
  const CBlobData blob =
      E().extractComponentFromBlob(&input, ADataInterpretationId, AComponentCount, AComponentIndex, &status);
  return TakeBlob(blob, status);
}

// As DoExtractComponentFromBlob, with a range in place of one component index. Offset and length
// go to the library untested; a range it refuses comes back as a status and raises.
TSQLiteApi::TStrategy TSQLiteApi::DoExtractSliceFromBlob(const TDataOwningStrategy* ABlob, TDBId ADataInterpretationId,
                                                         std::uint64_t AComponentCount, std::uint64_t AOffset,
                                                         std::uint64_t ALength) {
  const CBlobData input = BlobOf(ABlob);
  std::int32_t status = TABULON_INTERNAL_ERROR;
  const CBlobData blob =
      E().extractSliceFromBlob(&input, ADataInterpretationId, AComponentCount, AOffset, ALength, &status);
  return TakeBlob(blob, status);
}

// The result is a block of its own that the caller owns through the strategy; the input stays with
// whoever passed it. An empty result gives null, so the caller has to test for that before
// reading.
TSQLiteApi::TStrategy TSQLiteApi::DoComputeVectorLengthFromBlob(const TDataOwningStrategy* ABlob,
                                                                TDBId ADataInterpretationId,
                                                                std::uint64_t AComponentCount) {
  const CBlobData input = BlobOf(ABlob);
  std::int32_t status = TABULON_INTERNAL_ERROR;
  const CBlobData blob = E().computeVectorLengthFromBlob(&input, ADataInterpretationId, AComponentCount, &status);
  return TakeBlob(blob, status);
}

// False means that the phase is not there, provided the library has the form with a status, whose
// failures raise. The same holds for the two tests below.
bool TSQLiteApi::DoPhaseExists(TDBId APhaseId) {
  return FlagOf(AnswerOf<std::uint8_t>(E().phaseExistsWithStatus, E().phaseExists, FHandle, APhaseId));
}

bool TSQLiteApi::DoStepExists(TDBId AStepId) {
  return FlagOf(AnswerOf<std::uint8_t>(E().stepExistsWithStatus, E().stepExists, FHandle, AStepId));
}

bool TSQLiteApi::DoMeshExists(TDBId AMeshId) {
  return FlagOf(AnswerOf<std::uint8_t>(E().meshExistsWithStatus, E().meshExists, FHandle, AMeshId));
}

// The library counts node ids, not bytes, so 3 nodes give a block of 24 bytes. An entity without
// nodes gives null instead of an empty block.
TSQLiteApi::TStrategy TSQLiteApi::DoGetUniqueNodesOfMeshEntity(TDBId AMeshEntityId) {
  std::uint64_t* data = nullptr;
  std::uint64_t count = 0;
  const std::int32_t status = E().getUniqueNodesOfMeshEntity(FHandle, AMeshEntityId, &data, &count);
  if (status != TABULON_OK) {
    E().freePointer(data);
    Check(status);
  }
  return Wrap(data, count * sizeof(std::uint64_t));
}

// Concerns results that the library keeps for this entity. The method reports nothing back, so a
// caller cannot learn from it whether there was anything to clear.
void TSQLiteApi::DoClearCachedResultByMeshEntity(TDBId AMeshEntityId) {
  E().clearCachedResultByMeshEntity(FHandle, AMeshEntityId);
}

}  // namespace qvx
