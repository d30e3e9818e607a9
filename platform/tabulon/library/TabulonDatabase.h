// The inside of the project-database library: one connection to one SQLite file
// with our schema, its prepared statements, walk contexts and transactions, and
// the error that every failure becomes.
//
// Failures are raised as TError (a status and a message naming the file and the
// table) and turned into statuses at the C boundary (Guard); nothing else may
// leave an entry point.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/tabulon/TabulonApi.h"

namespace tabulon {

inline constexpr std::uint64_t NullId = TABULON_NULL_ID;

// A failure with its status (an SQLite result code or a TABULON_ status).
class TError {
public:
  TError(std::int32_t AStatus, std::string AMessage) : FStatus(AStatus), FMessage(std::move(AMessage)) {}
  std::int32_t Status() const noexcept { return FStatus; }
  const std::string& Message() const noexcept { return FMessage; }

private:
  std::int32_t FStatus;
  std::string FMessage;
};

// Remembers the failure as the calling thread's last error.
void SetLastError(std::int32_t AStatus, const std::string& AMessage) noexcept;

// Runs ABody; a TError becomes its status (and the thread's last error), any
// other exception TABULON_OUT_OF_MEMORY or TABULON_INTERNAL_ERROR.
std::int32_t Guard(const std::function<void()>& ABody) noexcept;

// Runs an insert: the new row's id, or NullId; the status goes to AStatus (may be null).
template <class F>
std::uint64_t InsertGuard(std::int32_t* AStatus, F&& ABody) {
  std::uint64_t id = TABULON_NULL_ID;
  const std::int32_t status = Guard([&] { id = ABody(); });
  if (AStatus) *AStatus = status;
  return status == TABULON_OK ? id : TABULON_NULL_ID;
}

// Memory handed to the caller (released with freePointer): malloc'ed, large
// blocks on huge pages where the system has them, their pages touched by
// several threads at once (the system clears a fresh page on its first touch,
// and one thread alone spends longer on that than on the values). Raises
// TABULON_OUT_OF_MEMORY.
void* AllocateForCaller(std::uint64_t ABytes);

// A block from AllocateForCaller kept by the library and handed to callers at
// the same time (a result the cache keeps): the last of the library's and the
// callers' shares to go frees it.
using TSharedBlock = std::shared_ptr<std::uint8_t>;
// Takes over ABlock (from AllocateForCaller; null stays null).
TSharedBlock ShareBlock(std::uint8_t* ABlock);
// A share of the block for a caller, released with freePointer as any block
// handed out; null for a null block.
void* HandToCaller(const TSharedBlock& ABlock);
// Releases a block handed to a caller, shared or not (what freePointer does).
void ReleaseForCaller(void* ABlock) noexcept;

// Runs ABody(first, end) over [0, ACount) in contiguous ranges, on several
// threads when ACount reaches AMinimumPerThread for two of them; ABody must not
// raise. Returns when every range is done.
void ParallelFor(std::uint64_t ACount, std::uint64_t AMinimumPerThread,
                 const std::function<void(std::uint64_t, std::uint64_t)>& ABody);
char* CopyTextForCaller(std::string_view AText);

class TDatabase;

// A prepared statement lent by the connection's cache; returned (reset, its
// bindings cleared) when the lease ends.
class TStatement {
public:
  TStatement() = default;
  TStatement(TDatabase* ADatabase, const std::string* ASql, sqlite3_stmt* AStatement, const char* ATable)
      : FDatabase(ADatabase), FSql(ASql), FStatement(AStatement), FTable(ATable) {}
  TStatement(TStatement&& AOther) noexcept;
  TStatement& operator=(TStatement&& AOther) noexcept;
  ~TStatement();

  sqlite3_stmt* Get() const noexcept { return FStatement; }
  const char* Table() const noexcept { return FTable; }

  TStatement& Bind(int AIndex, std::uint64_t AValue);
  TStatement& Bind(int AIndex, std::int64_t AValue);
  TStatement& Bind(int AIndex, std::int32_t AValue) { return Bind(AIndex, static_cast<std::int64_t>(AValue)); }
  TStatement& BindOptionalId(int AIndex, std::uint64_t AValue);  // NullId binds NULL
  // A value of an 8-bit enumeration (see TRow::Enumeration); AWhat names it when it is out of range.
  TStatement& BindEnumeration(int AIndex, std::uint64_t AValue, const char* AWhat);
  // An id to look a row up by: one no row can have (NullId among them) matches none.
  TStatement& BindKey(int AIndex, std::uint64_t AId);
  TStatement& BindText(int AIndex, std::string_view AText);
  TStatement& BindOptionalText(int AIndex, std::string_view AText);           // empty binds NULL
  TStatement& BindBlob(int AIndex, const void* AData, std::uint64_t ABytes);  // not copied; 0 bytes: empty BLOB
  // The same for the BLOB column AColumn of the row an insert makes: a large
  // BLOB is written into the new row afterwards, page by page, so that it is
  // never copied whole (see Insert).
  TStatement& BindBlob(int AIndex, const void* AData, std::uint64_t ABytes, const char* AColumn);
  TStatement& BindNull(int AIndex);

  // For a statement that finds rows through an index (the table under one name) or through other rows, and reads
  // them from the table itself (joined by LEFT JOIN on the id): AColumn is a column of the row read from the table
  // that no row leaves empty. A row the index or the other row leads to and the table does not hold (its page
  // damaged) then reads as empty there, and Step raises it as damage instead of passing over it.
  TStatement& RowsFoundThroughIndex(int AColumn = 0) {
    FRowColumn = AColumn;
    return *this;
  }

  // Steps once: true with a row, false when done; raises on failure.
  bool Step();
  // Steps a statement that inserts a row; the new row's id. A large BLOB bound
  // for a column is written after the row, both under one savepoint.
  std::uint64_t Insert();
  void Execute();

private:
  void Release() noexcept;

  TDatabase* FDatabase = nullptr;
  const std::string* FSql = nullptr;
  sqlite3_stmt* FStatement = nullptr;
  const char* FTable = "";
  const char* FLargeColumn = nullptr;
  const void* FLargeData = nullptr;
  std::uint64_t FLargeBytes = 0;
  int FRowColumn = -1;  // see RowsFoundThroughIndex
};

// Typed, checked reads of the current row of a statement: a column whose type
// or value breaks the schema raises TABULON_CORRUPT_ROW naming file, table, row
// and column.
class TRow {
public:
  TRow(const TDatabase& ADatabase, const TStatement& AStatement) : FDatabase(ADatabase), FStatement(AStatement) {}

  // A non-negative integer.
  std::uint64_t Unsigned(int AColumn) const;
  // A non-negative integer, or NULL (NullId).
  std::uint64_t OptionalUnsigned(int AColumn) const;
  // A row id (of this row or one it refers to): positive, since no row of ours has id 0.
  std::uint64_t Id(int AColumn) const;
  // A row id, or NULL (NullId).
  std::uint64_t OptionalId(int AColumn) const;
  // A value of an enumeration the program keeps in 8 bits (creators, types,
  // layouts, interpretations), or a variable id (16 bits): a wider value would
  // be cut to another one.
  std::uint64_t Enumeration(int AColumn) const;
  std::uint64_t OptionalEnumeration(int AColumn) const;
  std::uint64_t Variable(int AColumn) const;
  // An integer within the 32-bit range.
  std::int32_t Int32(int AColumn) const;
  // An integer within the 32-bit range, or NULL (0).
  std::int32_t OptionalInt32(int AColumn) const;
  // Text or NULL ("" then, never a null pointer); valid until the statement steps again.
  std::string_view Text(int AColumn) const;
  bool IsNull(int AColumn) const;
  // Raises TABULON_CORRUPT_ROW unless the column holds AExpected (a key the row
  // was looked up by, read again from the row itself).
  void RequireKey(int AColumn, std::uint64_t AExpected) const;

  [[noreturn]] void Corrupt(int AColumn, std::string_view ADetail) const;

private:
  std::int64_t Integer(int AColumn, bool& AIsNull) const;

  const TDatabase& FDatabase;
  const TStatement& FStatement;
};

// One open walk: its statement, the kind of next-call that reads it, the texts
// of the current row, and a failure met while walking.
//
// A walk finds its rows through an index, and a damaged index (pages copied or
// swapped, which the page checks do not notice) hands out rows of another
// owner. So every walk also reads, from the row itself, the columns it selects
// by (its key): they are the last columns of the statement, one per value the
// walk was opened with and in that order, and a row whose key is not the one
// asked for ends the walk with TABULON_CORRUPT_ROW.
class TContext {
public:
  enum class TKind : std::uint8_t {
    Projects,
    Meshes,
    Phases,
    Steps,
    MeshEntities,
    Features,
    SUFGlobalParameters,
    SUFPhaseParameters,
    Results,
    GlobalResults,
    ProjectProperties,
    PhaseParameters,
    Materials,
    MaterialParameters
  };

  TContext(TDatabase& ADatabase, TKind AKind, TStatement AStatement, std::vector<std::uint64_t> AKeys = {})
      : FDatabase(ADatabase), FKind(AKind), FStatement(std::move(AStatement)), FKeys(std::move(AKeys)) {}

  TDatabase& Database() const noexcept { return FDatabase; }
  TKind Kind() const noexcept { return FKind; }
  TStatement& Statement() noexcept { return FStatement; }

  // Steps to the next row; false at the end and after a failure (kept for closeContext).
  bool Next();
  std::int32_t Status() const noexcept { return FStatus; }
  const std::string& Message() const noexcept { return FMessage; }
  void Fail(std::int32_t AStatus, std::string AMessage);

  // Keeps a text of the current row until the next call on the context.
  const char* Keep(int ASlot, std::string_view AText);

private:
  // False (after Fail) when the current row's key columns are not the walk's keys.
  bool KeysMatch();

  TDatabase& FDatabase;
  TKind FKind;
  TStatement FStatement;
  std::vector<std::uint64_t> FKeys;
  bool FDone = false;
  std::int32_t FStatus = TABULON_OK;
  std::string FMessage;
  std::string FTexts[2];
};

// Derived and curve results kept per connection between requests, so that a
// result asked for again (by the grid builder after the result supplier, say)
// is not computed again. Bounded: the least recently used results go first once
// the bytes held pass the budget, and a result larger than a quarter of the
// budget is never kept. The values are copied out for every request: the
// caller owns what it is handed.
struct TResultKey {
  std::uint64_t Variable = 0;
  std::uint64_t MeshEntity = 0;
  std::uint64_t Step = 0;
  std::uint64_t Layout = 0;
  std::int32_t CalculationLayout = 0;
  bool operator==(const TResultKey&) const = default;
};

struct TCachedResult {
  std::uint64_t Layout = 0;
  std::uint64_t ComponentSize = 0;
  std::uint64_t Interpretation = 0;
  std::uint64_t Tuples = 0;
  std::uint64_t ResultId = TABULON_NULL_ID;
  // The values, shared with the callers they were handed to (read only).
  TSharedBlock Data;
  std::uint64_t Bytes = 0;
};

class TResultCache {
public:
  static constexpr std::uint64_t DefaultBudget = std::uint64_t{256} << 20;

  // The result kept under the key (now the most recently used); null when none.
  const TCachedResult* Find(const TResultKey& AKey);
  // Keeps a result, dropping the least recently used ones to stay in the budget.
  void Put(const TResultKey& AKey, TCachedResult AResult);
  // A result too large to keep is remembered while a caller holds its block (the cache holds none of it): asked
  // for again meanwhile (the display's values after the loader's, say), the same block is handed out instead of
  // its pages being read and its values made again. FindHeld: that result, none when no caller holds it.
  void Remember(const TResultKey& AKey, const TCachedResult& AResult);
  std::optional<TCachedResult> FindHeld(const TResultKey& AKey);
  // Drops the results of an entity (also curve results of a curve point), of a step.
  void DropMeshEntity(std::uint64_t AMeshEntityId);
  void DropStep(std::uint64_t AStepId);
  void SetBudget(std::uint64_t ABytes);

  std::size_t Count() const noexcept { return FEntries.size(); }
  std::uint64_t Bytes() const noexcept { return FBytes; }
  std::uint64_t Budget() const noexcept { return FBudget; }

private:
  void Shrink();

  std::uint64_t FBudget = DefaultBudget;
  std::uint64_t FBytes = 0;
  std::vector<std::pair<TResultKey, TCachedResult>> FEntries;  // the most recently used last
  // The remembered results (see Remember): their records without their blocks, and the blocks as callers hold them.
  struct THeld {
    TResultKey Key;
    TCachedResult Result;
    std::weak_ptr<std::uint8_t> Data;
  };
  std::vector<THeld> FHeld;
};

class TDatabase {
public:
  // Opens (and for a writable open of a new or empty file, creates) the database.
  static std::unique_ptr<TDatabase> Open(const std::string& AFileName, bool AReadOnly);
  ~TDatabase();
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  sqlite3* Handle() const noexcept { return FHandle; }
  const std::string& FileName() const noexcept { return FFileName; }
  bool ReadOnly() const noexcept { return FReadOnly; }

  // A statement for ASql (a constant of the caller), taken from the cache or prepared.
  TStatement Prepare(const std::string& ASql, const char* ATable);
  void GiveBack(const std::string* ASql, sqlite3_stmt* AStatement) noexcept;

  // The error of the connection's last failing call, for AStatus and ATable. Once the schema has been read, a
  // status of damage (IsDamage) is said as the file's damage (RaiseDamage).
  [[noreturn]] void Raise(int AStatus, std::string_view ATable) const;
  // Whether an SQLite status says that the file's pages do not hold together: a malformed page or b-tree
  // (SQLITE_CORRUPT), a first page that is no database's (SQLITE_NOTADB).
  static bool IsDamage(int AStatus) noexcept;
  // Raises the damage a read of ATable met (AWhat: what was read, "row 29" say), naming where the file is
  // damaged as far as the check of the table's pages tells it (DamageOf): the page and its bytes in the file.
  [[noreturn]] void RaiseDamage(int AStatus, std::string_view ATable, std::string_view AWhat = {}) const;
  // Raises TABULON_NOT_FOUND with AMessage for a row that is not there, unless the pages of ATable are damaged:
  // then the damage (a row lost with its page), as RaiseDamage.
  [[noreturn]] void RaiseNotFound(std::string_view ATable, std::string_view AMessage) const;
  // Whether the pages of ATable are damaged: none when the check of its pages finds them whole, else where (the
  // page and its bytes in the file; "" when the check names none). Checked once per table and state of the file
  // in the connection (the check reads all the table's pages): only once a read has failed.
  std::optional<std::string> DamageOf(std::string_view ATable) const;
  [[noreturn]] void Raise(std::int32_t AStatus, std::string_view ATable, std::string_view AMessage) const;
  std::string Describe(std::string_view ATable, std::string_view AMessage) const;

  // Raises TABULON_READ_ONLY for a database opened read-only.
  void RequireWritable(std::string_view ATable) const;

  // Nested transactions: the outermost begin starts one, its end commits.
  void BeginTransaction();
  // A deferred transaction, allowed on read-only opens; ended by EndTransaction.
  void BeginReadTransaction();
  void EndTransaction();
  void Execute(const char* ASql, const char* ATable);

  // Walk contexts of this connection (ended with it).
  std::uint64_t AddContext(std::unique_ptr<TContext> AContext);
  void RemoveContext(std::uint64_t AHandle) noexcept;

  // Distinct node numbers of full-element entities, cached per entity.
  std::unordered_map<std::uint64_t, std::uint64_t>& UniqueNodeCounts() { return FUniqueNodeCounts; }
  TResultCache& ResultCache() { return FResultCache; }
  // Where the value of each element node of an entity lies among the entity's distinct nodes (values stored once
  // per node are spread to the element nodes through them), kept for the last entity spread: every step of the
  // entity spreads its values through the same places.
  struct TNodePlaces {
    std::uint64_t MeshEntityId = TABULON_NULL_ID;
    std::uint64_t Bytes = 0;  // of the entity's node numbers
    std::vector<std::uint32_t> Places;
  };
  TNodePlaces& NodePlaces() { return FNodePlaces; }
  // The distinct nodes of the last full-element entity whose node numbers were read: where they are dense, marked
  // in a table as long as the mesh's nodes (index 0 unused), else listed in ascending order. Kept so that the
  // entity's element table, read once for its elements, is not read again (a piece at a time) for its distinct
  // nodes and their count: at 10^6 ten-node elements it is 80 MB.
  struct TDistinctNodes {
    std::uint64_t MeshEntityId = TABULON_NULL_ID;
    std::uint64_t Bytes = 0;      // of the entity's node numbers
    std::uint64_t NodeCount = 0;  // of the mesh
    std::vector<std::uint8_t> Present;
    std::vector<std::uint64_t> Sorted;
    std::uint64_t Count = 0;
  };
  TDistinctNodes& DistinctNodes() { return FDistinctNodes; }
  // Forgets what is kept of an entity (its distinct nodes, the places of its element nodes, its derived results).
  void ForgetMeshEntity(std::uint64_t AMeshEntityId);

private:
  TDatabase(std::string AFileName, bool AReadOnly) : FFileName(std::move(AFileName)), FReadOnly(AReadOnly) {}
  void Connect();
  void PrepareSchema();
  void PrepareSchemaOnce();
  [[noreturn]] void RaiseSchemaFailure(int AStatus) const;
  void CreateSchema();

  std::string FFileName;
  bool FReadOnly = false;
  sqlite3* FHandle = nullptr;
  int FTransactionDepth = 0;
  std::unordered_map<std::string, std::vector<sqlite3_stmt*>> FIdle;
  std::vector<std::uint64_t> FContexts;
  std::unordered_map<std::uint64_t, std::uint64_t> FUniqueNodeCounts;
  TNodePlaces FNodePlaces;
  TDistinctNodes FDistinctNodes;
  TResultCache FResultCache;
  bool FSchemaRead = false;
  // What the checks of tables' pages found (DamageOf), for the state of the file FCheckedVersion.
  mutable std::int64_t FCheckedVersion = -1;
  mutable std::unordered_map<std::string, std::optional<std::string>> FCheckedTables;
};

// A savepoint around an operation of several statements: released when the
// operation completes, rolled back when it raises.
class TSavepoint {
public:
  TSavepoint(TDatabase& ADatabase, const char* ATable);
  ~TSavepoint();
  void Release();

private:
  TDatabase& FDatabase;
  const char* FTable;
  bool FDone = false;
};

// The open database of a handle; raises TABULON_INVALID_HANDLE for an unknown one.
TDatabase& DatabaseOf(std::uint64_t AHandle);
// The open walk of a handle; null for an unknown one.
TContext* ContextOf(std::uint64_t AHandle) noexcept;
std::uint64_t RegisterContext(TDatabase& ADatabase, std::unique_ptr<TContext> AContext);

// GUID texts: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case. Normalizes a
// GUID given with or without braces, in either case; false for anything else.
bool NormalizeGuid(std::string_view AText, std::string& AGuid);
inline constexpr std::string_view NullGuidText = "{00000000-0000-0000-0000-000000000000}";

// Element topology for the size checks.
struct TComponentShape {
  std::uint64_t MeshId = 0;
  std::uint64_t NodeCount = 0;  // of the mesh
  std::int32_t Dimension = 0;   // of the mesh
  std::uint64_t ComponentCount = 0;
  std::uint64_t Application = 0;
  std::uint64_t ElementType = 0;
  std::uint64_t IntegrationMethod = 0;
  std::uint64_t Bytes = 0;  // of the component data
};
// The shape of a mesh entity; raises TABULON_NOT_FOUND for an unknown one and
// TABULON_CORRUPT_ROW for a component count its component data do not hold.
TComponentShape ShapeOfMeshEntity(TDatabase& ADatabase, std::uint64_t AMeshEntityId);
// True when ABytes of component data hold AComponentCount components of the
// application and element type (none for a combination without values).
bool ComponentDataFits(std::uint64_t ABytes, std::uint64_t AComponentCount, std::uint64_t AApplication,
                       std::uint64_t AElementType);
// Values per component of an application for an element type; 0 when the
// combination has none.
std::uint64_t ValuesPerComponent(std::uint64_t AApplication, std::uint64_t AElementType);

// Memory from AllocateForCaller, released with free.
struct TFree {
  void operator()(void* AData) const noexcept;
};
template <class T>
using TCallerBuffer = std::unique_ptr<T, TFree>;

// The component data of a mesh entity (ACount values), checked against its
// shape: node numbers of full elements lie between 1 and the mesh's node count.
TCallerBuffer<std::uint64_t> ReadComponentData(TDatabase& ADatabase, std::uint64_t AMeshEntityId,
                                               const TComponentShape& AShape, std::uint64_t& ACount);
// True when node numbers of ACount values in a mesh of ANodeCount nodes are
// best marked in a table as long as the mesh's nodes (else: sorted).
bool DenseNodeNumbers(std::uint64_t ACount, std::uint64_t ANodeCount);
// Distinct node numbers of full-element data, ascending.
std::vector<std::uint64_t> UniqueNodes(const std::uint64_t* AData, std::uint64_t ACount, std::uint64_t ANodeCount);
// The bytes of component data read at a time when only the distinct node
// numbers are wanted.
inline constexpr std::uint64_t ComponentDataPieceBytes = std::uint64_t{1} << 20;
// The distinct node numbers of a full-element entity (ACount of them),
// ascending, checked as ReadComponentData checks them. Where they are dense the
// data are read ComponentDataPieceBytes at a time, so that the element table of
// a large mesh (80 bytes a 10-node tetrahedron) is not held whole for a list
// of a tenth of its size.
TCallerBuffer<std::uint64_t> ReadUniqueNodes(TDatabase& ADatabase, std::uint64_t AMeshEntityId,
                                             const TComponentShape& AShape, std::uint64_t& ACount);
// The number of them, read the same way.
std::uint64_t CountUniqueNodes(TDatabase& ADatabase, std::uint64_t AMeshEntityId, const TComponentShape& AShape);

// Number of tuples a result of that layout holds on the entity: nodal and
// smoothed nodal one per node of each component, stress point the integration
// points of each component, element one per component, mesh entity one,
// unique nodal one per distinct node. Raises TABULON_INVALID_ARGUMENT for a
// layout the entity cannot carry.
std::uint64_t TupleCount(TDatabase& ADatabase, std::uint64_t AMeshEntityId, const TComponentShape& AShape,
                         std::uint64_t ALayout);

// A × B; raises TABULON_INVALID_ARGUMENT when it overflows.
std::uint64_t Multiply(std::uint64_t A, std::uint64_t B);

// Bytes per value of a data interpretation id; 0 for none and unknown ids.
std::uint64_t InterpretationWidth(std::uint64_t AInterpretation);

// Reads the BLOB column of a row into memory for the caller; null for an empty one.
void* ReadBlobForCaller(TDatabase& ADatabase, const char* ATable, const char* AColumn, std::uint64_t ARowId,
                        std::uint64_t ABytes);
// Reads ABytes from AOffset on of a BLOB of AWholeBytes bytes (checked) into AOut.
void ReadBlobRange(TDatabase& ADatabase, const char* ATable, const char* AColumn, std::uint64_t ARowId,
                   std::uint64_t AWholeBytes, std::uint64_t AOffset, std::uint64_t ABytes, void* AOut);

// Refuses (TABULON_CORRUPT_ROW, naming the row) stored values that no writer makes, as far as the values alone
// tell: floating-point values that are neither finite nor the NaN of a value that is absent (the quiet NaN
// without payload), Booleans other than 0 and 1. SQLite keeps no checksums, so bytes
// of a BLOB changed into other values of their kind are not found. AFirst: the number of the first value in the
// row's BLOB.
void CheckStoredValues(TDatabase& ADatabase, const char* ATable, std::uint64_t ARowId, std::uint64_t AInterpretation,
                       const void* AData, std::uint64_t ABytes, std::uint64_t AFirst = 0);

// The node coordinates of a mesh (dimension doubles per node), checked against
// the mesh's row: a dimension of 2 or 3, a node count within 32 bits, and
// coordinates of exactly that many nodes, each finite and none far outside the
// extent of the others. Raises TABULON_NOT_FOUND for an unknown mesh.
struct TMeshCoordinates {
  std::int32_t Dimension = 0;
  std::uint64_t NodeCount = 0;
  std::uint64_t Bytes = 0;
  TCallerBuffer<double> Values;
};
TMeshCoordinates ReadMeshCoordinates(TDatabase& ADatabase, std::uint64_t AMeshId);

}  // namespace tabulon
