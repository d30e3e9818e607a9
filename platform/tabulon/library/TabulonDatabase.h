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
// blocks on huge pages where the system has them. Raises TABULON_OUT_OF_MEMORY.
void* AllocateForCaller(std::uint64_t ABytes);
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
  // An id to look a row up by: one no row can have (NullId among them) matches none.
  TStatement& BindKey(int AIndex, std::uint64_t AId);
  TStatement& BindText(int AIndex, std::string_view AText);
  TStatement& BindOptionalText(int AIndex, std::string_view AText);  // empty binds NULL
  TStatement& BindBlob(int AIndex, const void* AData, std::uint64_t ABytes);  // not copied; 0 bytes: empty BLOB
  // The same for the BLOB column AColumn of the row an insert makes: a large
  // BLOB is written into the new row afterwards, page by page, so that it is
  // never copied whole (see Insert).
  TStatement& BindBlob(int AIndex, const void* AData, std::uint64_t ABytes, const char* AColumn);
  TStatement& BindNull(int AIndex);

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
  // An integer within the 32-bit range.
  std::int32_t Int32(int AColumn) const;
  // An integer within the 32-bit range, or NULL (0).
  std::int32_t OptionalInt32(int AColumn) const;
  // Text or NULL ("" then); valid until the statement steps again.
  std::string_view Text(int AColumn) const;
  bool IsNull(int AColumn) const;

  [[noreturn]] void Corrupt(int AColumn, std::string_view ADetail) const;

private:
  std::int64_t Integer(int AColumn, bool& AIsNull) const;

  const TDatabase& FDatabase;
  const TStatement& FStatement;
};

// One open walk: its statement, the kind of next-call that reads it, the texts
// of the current row, and a failure met while walking.
class TContext {
public:
  enum class TKind : std::uint8_t {
    Projects, Meshes, Phases, Steps, MeshEntities, Features, SUFGlobalParameters, SUFPhaseParameters, Results,
    GlobalResults, ProjectProperties, PhaseParameters, Materials, MaterialParameters
  };

  TContext(TDatabase& ADatabase, TKind AKind, TStatement AStatement)
      : FDatabase(ADatabase), FKind(AKind), FStatement(std::move(AStatement)) {}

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
  TDatabase& FDatabase;
  TKind FKind;
  TStatement FStatement;
  bool FDone = false;
  std::int32_t FStatus = TABULON_OK;
  std::string FMessage;
  std::string FTexts[2];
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

  // The error of the connection's last failing call, for AStatus and ATable.
  [[noreturn]] void Raise(int AStatus, std::string_view ATable) const;
  [[noreturn]] void Raise(std::int32_t AStatus, std::string_view ATable, std::string_view AMessage) const;
  std::string Describe(std::string_view ATable, std::string_view AMessage) const;

  // Raises TABULON_READ_ONLY for a database opened read-only.
  void RequireWritable(std::string_view ATable) const;

  // Nested transactions: the outermost begin starts one, its end commits.
  void BeginTransaction();
  void EndTransaction();
  void Execute(const char* ASql, const char* ATable);

  // Walk contexts of this connection (ended with it).
  std::uint64_t AddContext(std::unique_ptr<TContext> AContext);
  void RemoveContext(std::uint64_t AHandle) noexcept;

  // Distinct node numbers of full-element entities, cached per entity.
  std::unordered_map<std::uint64_t, std::uint64_t>& UniqueNodeCounts() { return FUniqueNodeCounts; }

private:
  TDatabase(std::string AFileName, bool AReadOnly) : FFileName(std::move(AFileName)), FReadOnly(AReadOnly) {}
  void Connect();
  void PrepareSchema();
  void PrepareSchemaOnce();
  void CreateSchema();

  std::string FFileName;
  bool FReadOnly = false;
  sqlite3* FHandle = nullptr;
  int FTransactionDepth = 0;
  std::unordered_map<std::string, std::vector<sqlite3_stmt*>> FIdle;
  std::vector<std::uint64_t> FContexts;
  std::unordered_map<std::uint64_t, std::uint64_t> FUniqueNodeCounts;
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
  std::uint64_t NodeCount = 0;          // of the mesh
  std::uint64_t ComponentCount = 0;
  std::uint64_t Application = 0;
  std::uint64_t ElementType = 0;
  std::uint64_t IntegrationMethod = 0;
  std::uint64_t Bytes = 0;              // of the component data
};
// The shape of a mesh entity; raises TABULON_NOT_FOUND for an unknown one.
TComponentShape ShapeOfMeshEntity(TDatabase& ADatabase, std::uint64_t AMeshEntityId);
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

}  // namespace tabulon
