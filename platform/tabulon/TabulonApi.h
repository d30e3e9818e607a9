/* The C interface of the project-database library libtabulon.so, which the
 * program loads from "tools/database" beside its executable and binds by name
 * (TabulonEntryPoints.h lists the names in binding order).
 *
 * Conventions
 * - `db` is a database handle and `ctx` a walk context, both 64 bits; a handle
 *   the library did not hand out (or one already closed) is refused with
 *   TABULON_INVALID_HANDLE, never followed.
 * - Ids, counts and sizes are unsigned 64-bit unless a width is given; an id
 *   with all bits set (TABULON_NULL_ID) stands for no row or no parent. No row
 *   has id 0 (variables excepted: their ids are the variables' numbers); a read
 *   meeting one fails with TABULON_CORRUPT_ROW, as does a value wider than the
 *   program keeps it (8 bits for creators, types, layouts and interpretations,
 *   16 bits for variable ids) and a count its data do not hold.
 * - A status is a signed 32-bit integer, 0 for success: SQLite's result codes
 *   for failures of the database itself (SQLITE_NOTADB, SQLITE_CORRUPT, ...),
 *   the negative TABULON_ codes below for everything else. Inserts and BLOB
 *   operations return their id or BLOB and give the status through a trailing
 *   pointer. getLastErrorMessage describes the last failure of the calling
 *   thread, naming the file and the table.
 * - Booleans are one byte. Text is zero-terminated UTF-8; a null text pointer
 *   in is the empty text.
 * - Everything a single call hands out (text, id arrays, BLOB data) belongs to
 *   the caller, who releases it with freePointer. Text a next-call hands out
 *   belongs to the walk and stays valid until the next call on that context.
 *   Out values are left untouched on failure.
 * - No call raises; every failure is a status.
 * - One database handle is used by one thread at a time; several walk contexts
 *   of one handle may be open at once, also while inserting.
 *
 * The unused out values of the calls are filled with the values named in the
 * comments. */
#ifndef QVX_PLATFORM_TABULON_TABULONAPI_H
#define QVX_PLATFORM_TABULON_TABULONAPI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TABULON_NULL_ID UINT64_C(0xFFFFFFFFFFFFFFFF)

/* Statuses of the library's own (SQLite's result codes are positive). */
#define TABULON_OK 0
#define TABULON_INVALID_HANDLE (-1)       /* a db or ctx handle the library does not know */
#define TABULON_INVALID_ARGUMENT (-2)     /* an argument out of its range, a null pointer where data is needed */
#define TABULON_NOT_FOUND (-3)            /* no row with that id or key */
#define TABULON_SIZE_MISMATCH (-4)        /* data whose size does not fit its metadata */
#define TABULON_SCHEMA_VERSION (-5)       /* a project database of another schema version */
#define TABULON_NOT_PROJECT_DATABASE (-6) /* an SQLite file that is no project database */
#define TABULON_CORRUPT_ROW (-7)          /* a stored row that breaks the schema (or an index that lists it wrongly) */
#define TABULON_NOT_AVAILABLE (-8)        /* a computation this version cannot do yet */
#define TABULON_OUT_OF_MEMORY (-9)
#define TABULON_READ_ONLY (-10)  /* a write on a database opened read-only */
#define TABULON_CONSTRAINT (-11) /* a row that already exists, or is still in use */
#define TABULON_INTERNAL_ERROR (-12)

/* The schema version this library reads and writes (PRAGMA user_version). */
#define TABULON_SCHEMA_VERSION_NUMBER 1

typedef struct CBlobData {
  void* data;
  uint64_t size; /* bytes */
} CBlobData;

/* The record of a derived or curve result (96 bytes). The program reads the
 * component size, the data interpretation, the result id, the status and the
 * BLOB; the other fields describe the request. */
typedef struct TDerivedResultRecord {
  uint64_t variableId;           /* offset 0 */
  uint64_t meshEntityId;         /* 8 */
  uint64_t stepId;               /* 16 */
  uint32_t dataLayoutId;         /* 24: the layout of the values */
  int32_t calculationDataLayout; /* 28 */
  uint64_t componentSize;        /* 32 */
  uint32_t dataInterpretationId; /* 40 */
  uint32_t reserved0;            /* 44 */
  uint64_t tupleCount;           /* 48: number of tuples in the BLOB */
  uint64_t resultId;             /* 56: the stored row the values come from, or TABULON_NULL_ID */
  int32_t status;                /* 64 */
  uint32_t reserved1;            /* 68 */
  CBlobData blob;                /* 72: released with freePointer */
  uint64_t reserved2;            /* 88 */
} TDerivedResultRecord;

#if defined(__GNUC__)
#define TABULON_EXPORT __attribute__((visibility("default")))
#else
#define TABULON_EXPORT
#endif

/* Connection, transactions and memory */
TABULON_EXPORT void freePointer(void* pointer);
/* Opens the file; a writable open creates it (with the schema) when it does not
 * exist. A read-only open never writes; on read-only media it reads the file as
 * immutable. A file whose schema is not exactly the one this library writes is
 * refused (TABULON_NOT_PROJECT_DATABASE); a read-only open of a file with the
 * journal of an unfinished write beside it fails with SQLITE_READONLY and says so;
 * a file kept in write-ahead-log mode or with a log "<file>-wal" beside it is
 * refused with SQLITE_CANTOPEN before anything is read or made beside it. The
 * open reads the header and the schema alone: damage in other pages is found by
 * the reads that meet it, which fail with SQLITE_CORRUPT (SQLITE_NOTADB for a
 * first page that is none) and a message that says the database is damaged and,
 * where a check of the table's pages tells, the page and its bytes in the file;
 * a row that an index or another row leads to and its table does not hold is
 * such damage, not a row that is not there. */
TABULON_EXPORT int32_t openDatabase(uint64_t* db, const char* fileName, uint8_t readOnly);
/* Closes the database; a transaction still open is rolled back, walks still open are ended. */
TABULON_EXPORT int32_t closeDatabase(uint64_t db);
/* Transactions nest: the outermost begin starts one, the matching end commits it. */
TABULON_EXPORT int32_t beginTransaction(uint64_t db);
TABULON_EXPORT int32_t endTransaction(uint64_t db);
/* A read transaction, also on a read-only open: the file's shared lock is taken
 * at the first read after the outermost begin and kept until the matching
 * endTransaction, so that the reads in between see one state of the file and do
 * not lock and unlock it one by one (a writer elsewhere cannot commit meanwhile).
 * Nests with beginTransaction like a begin of its own. */
TABULON_EXPORT int32_t beginReadTransaction(uint64_t db);
/* The last failure of the calling thread, as text released with freePointer (null when none). */
TABULON_EXPORT char* getLastErrorMessage(void);

/* Catalogues */
TABULON_EXPORT int32_t getMeshComponentTypeInfo(uint64_t db, uint64_t id, char** description,
                                                uint64_t* meshElementTypeId, uint64_t* integrationMethodTypeId);
TABULON_EXPORT uint64_t insertMeshComponentType(uint64_t db, const char* description, uint64_t meshElementTypeId,
                                                uint64_t integrationMethodTypeId, int32_t* status);
TABULON_EXPORT int32_t getVariable(uint64_t db, uint64_t id, char** name, char** origin, uint64_t* quantityId);
/* The lowest id among variables of that name (any origin). */
TABULON_EXPORT int32_t getVariableIdByName(uint64_t db, const char* name, uint64_t* id);
TABULON_EXPORT int32_t getVariableIdByNameAndOrigin(uint64_t db, const char* name, const char* origin, uint64_t* id);
/* first: the first id of variables inserted beyond the built-in ones; second:
 * the highest id in use (first - 1 when there are none). */
TABULON_EXPORT int32_t getCustomVariableIds(uint64_t db, uint64_t* first, uint64_t* second);
TABULON_EXPORT uint64_t insertVariable(uint64_t db, const char* name, const char* origin, uint64_t quantityId,
                                       int32_t* status);

/* Single-row lookups */
TABULON_EXPORT int32_t getProjectIdFromIdentificationGUID(uint64_t db, const char* guid, uint64_t* id);
TABULON_EXPORT int32_t getPhaseId(uint64_t db, int32_t phaseNumber, uint64_t* id, uint64_t projectId);
/* id: TABULON_NULL_ID when the feature has no phase state in that phase. */
TABULON_EXPORT int32_t getStagedUserFeaturePhaseStateId(uint64_t db, uint64_t phaseId, uint64_t featureId,
                                                        uint64_t* id);
/* materialId: TABULON_NULL_ID when the feature has no phase state or no material in that phase. A
 * material the material walks cannot reach (its parents form a cycle or lead to no row, or an index
 * of the table does not list it) fails with TABULON_CORRUPT_ROW. */
TABULON_EXPORT int32_t getMaterialIdOfStagedUserFeature(uint64_t db, uint64_t phaseId, uint64_t featureId,
                                                        uint64_t* materialId);
/* 0 when the feature has no phase state in that phase, and on any failure (see the status variant below). */
TABULON_EXPORT uint8_t isStagedUserFeatureActive(uint64_t db, uint64_t phaseId, uint64_t featureId);
TABULON_EXPORT int32_t getParameterIdOfGlobalSUFData(uint64_t db, uint64_t id, uint64_t* value);
TABULON_EXPORT int32_t getCreatorIdOfGlobalSUFData(uint64_t db, uint64_t id, uint64_t* value);
TABULON_EXPORT int32_t getParameterIdOfPhaseSUFData(uint64_t db, uint64_t id, uint64_t* value);
TABULON_EXPORT int32_t getCreatorIdOfPhaseSUFData(uint64_t db, uint64_t id, uint64_t* value);
TABULON_EXPORT int32_t getMaterialInfo(uint64_t db, uint64_t id, char** name, char** guid);
/* The lowest material id with that GUID; TABULON_NULL_ID when there is none, and on any failure. */
TABULON_EXPORT uint64_t getMaterialId(uint64_t db, const char* guid);
/* TABULON_NULL_ID when the project has none, and on any failure. */
TABULON_EXPORT uint64_t getNullMaterialID(uint64_t db, uint64_t projectId);
/* The id of the material's parameter of that type; -1 when there is none, and on any failure. */
TABULON_EXPORT int64_t getMaterialParameterDataId(uint64_t db, uint64_t materialId, uint64_t parameterTypeId);
/* 0 when there is no such row, and on any failure. */
TABULON_EXPORT uint8_t phaseExists(uint64_t db, uint64_t id);
TABULON_EXPORT uint8_t stepExists(uint64_t db, uint64_t id);
TABULON_EXPORT uint8_t meshExists(uint64_t db, uint64_t id);

/* The calls above that answer with a value alone, as calls with a status: the answer in the out value, the
 * status of the read (a damaged file, SQLITE_CORRUPT and the like, where the plain call answers "none"). No row
 * is an answer, not a failure: 0, or TABULON_NULL_ID for an id; a row missing from a table whose pages are damaged
 * is the damage. */
TABULON_EXPORT int32_t isStagedUserFeatureActiveWithStatus(uint64_t db, uint64_t phaseId, uint64_t featureId,
                                                           uint8_t* active);
TABULON_EXPORT int32_t getMaterialIdWithStatus(uint64_t db, const char* guid, uint64_t* materialId);
TABULON_EXPORT int32_t getNullMaterialIDWithStatus(uint64_t db, uint64_t projectId, uint64_t* materialId);
TABULON_EXPORT int32_t getMaterialParameterDataIdWithStatus(uint64_t db, uint64_t materialId, uint64_t parameterTypeId,
                                                            uint64_t* id);
TABULON_EXPORT int32_t phaseExistsWithStatus(uint64_t db, uint64_t id, uint8_t* exists);
TABULON_EXPORT int32_t stepExistsWithStatus(uint64_t db, uint64_t id, uint8_t* exists);
TABULON_EXPORT int32_t meshExistsWithStatus(uint64_t db, uint64_t id, uint8_t* exists);

/* Column getters */
TABULON_EXPORT int32_t getMeshDimension(uint64_t db, uint64_t meshId, uint64_t* dimension);
/* number: the step number (signed 32 bits, as insertStep takes it) sign-extended to 64 bits. */
TABULON_EXPORT int32_t getStepNumber(uint64_t db, uint64_t stepId, uint64_t* number);
TABULON_EXPORT int32_t getMeshEntityName(uint64_t db, uint64_t meshEntityId, char** name);
TABULON_EXPORT int32_t getMeshEntityComponentInfo(uint64_t db, uint64_t meshEntityId, uint64_t* componentTypeId,
                                                  uint64_t* componentCount);
TABULON_EXPORT int32_t getMeshEntityCreator(uint64_t db, uint64_t meshEntityId, uint64_t* creatorId);
TABULON_EXPORT int32_t getMeshEntityApplicationId(uint64_t db, uint64_t meshEntityId, uint64_t* applicationId);
TABULON_EXPORT int32_t getStagedUserFeatureInfo(uint64_t db, uint64_t featureId, char** name, char** guid,
                                                uint64_t* meshEntityId, uint64_t* structureTypeId);
TABULON_EXPORT int32_t getResultComponentSize(uint64_t db, uint64_t resultId, uint64_t* value);
TABULON_EXPORT int32_t getResultCreatorId(uint64_t db, uint64_t resultId, uint64_t* value);
TABULON_EXPORT int32_t getResultMeshEntityId(uint64_t db, uint64_t resultId, uint64_t* value);
TABULON_EXPORT int32_t getDataLayoutId(uint64_t db, uint64_t resultId, uint64_t* value);
TABULON_EXPORT int32_t getResultVariableId(uint64_t db, uint64_t resultId, uint64_t* value);
TABULON_EXPORT int32_t getResultDataInterpretationId(uint64_t db, uint64_t resultId, uint64_t* value);
TABULON_EXPORT int32_t getGlobalResultComponentSize(uint64_t db, uint64_t resultId, uint64_t* value);
TABULON_EXPORT int32_t getGlobalResultCreatorId(uint64_t db, uint64_t resultId, uint64_t* value);
TABULON_EXPORT int32_t getGlobalResultVariableId(uint64_t db, uint64_t resultId, uint64_t* value);
TABULON_EXPORT int32_t getGlobalResultDataInterpretationId(uint64_t db, uint64_t resultId, uint64_t* value);

/* BLOB reads: the data in one buffer released with freePointer (null for an empty BLOB). */
TABULON_EXPORT int32_t getMesh(uint64_t db, uint64_t meshId, uint64_t* nodeCount, void** data, uint64_t* bytes);
/* The component data: count 8-byte values. */
TABULON_EXPORT int32_t getMeshEntityData(uint64_t db, uint64_t meshEntityId, uint64_t** data, uint64_t* count);
/* The distinct node numbers of a full-element entity, ascending. */
TABULON_EXPORT int32_t getUniqueNodesOfMeshEntity(uint64_t db, uint64_t meshEntityId, uint64_t** data, uint64_t* count);
TABULON_EXPORT int32_t getResult(uint64_t db, uint64_t resultId, void** data, uint64_t* componentSize, uint64_t* bytes);
TABULON_EXPORT int32_t getGlobalResult(uint64_t db, uint64_t resultId, void** data, uint64_t* componentSize,
                                       uint64_t* bytes);
/* The four values: parameter type, data layout, component size, data interpretation. */
TABULON_EXPORT int32_t getSUFGlobalParameterData(uint64_t db, uint64_t id, uint64_t* parameterTypeId,
                                                 uint64_t* dataLayoutId, uint64_t* componentSize,
                                                 uint64_t* dataInterpretationId, void** data, uint64_t* bytes);
TABULON_EXPORT int32_t getSUFPhaseParameterData(uint64_t db, uint64_t id, uint64_t* parameterTypeId,
                                                uint64_t* dataLayoutId, uint64_t* componentSize,
                                                uint64_t* dataInterpretationId, void** data, uint64_t* bytes);
TABULON_EXPORT int32_t getProjectPropertiesData(uint64_t db, uint64_t id, uint64_t* dataInterpretationId, void** data,
                                                uint64_t* bytes);
/* dataInterpretationId: TABULON_NULL_ID when the parameter has none. */
TABULON_EXPORT int32_t getPhaseParameterData(uint64_t db, uint64_t id, uint64_t* dataInterpretationId, void** data,
                                             uint64_t* bytes);
TABULON_EXPORT int32_t getMaterialParameterData(uint64_t db, uint64_t id, uint64_t* dataInterpretationId,
                                                uint64_t* bytes, void** data);

/* Walks: an opening call, next-calls (nonzero while a row comes), closeContext.
 * A row that breaks the schema ends the walk; closeContext then reports it. */
TABULON_EXPORT int32_t getProjects(uint64_t db, uint64_t* ctx);
TABULON_EXPORT int32_t getMeshes(uint64_t db, uint64_t projectId, uint64_t* ctx);
/* Main phases of the project, by id. */
TABULON_EXPORT int32_t getPhases(uint64_t db, uint64_t projectId, uint64_t* ctx);
/* Auxiliary phases of that type hanging off the main phase, by id. */
TABULON_EXPORT int32_t getAuxiliaryPhases(uint64_t db, uint64_t mainPhaseId, uint64_t phaseTypeId, uint64_t* ctx);
/* Steps of the phase, by number. */
TABULON_EXPORT int32_t getSteps(uint64_t db, uint64_t phaseId, uint64_t* ctx);
TABULON_EXPORT int32_t getMeshEntities(uint64_t db, uint64_t meshId, uint64_t* ctx);
/* The targets of the links of that type whose source is the entity. */
TABULON_EXPORT int32_t getConnectedMeshEntities(uint64_t db, uint64_t meshEntityId, uint64_t interconnectivityTypeId,
                                                uint64_t* ctx);
TABULON_EXPORT int32_t getStagedUserFeaturesOfMeshEntity(uint64_t db, uint64_t meshEntityId, uint64_t* ctx);
/* Features with a phase state in the phase. */
TABULON_EXPORT int32_t getStagedUserFeaturesOfPhase(uint64_t db, uint64_t phaseId, uint64_t* ctx);
TABULON_EXPORT int32_t getStagedUserFeaturesOfMesh(uint64_t db, uint64_t meshId, uint64_t* ctx);
TABULON_EXPORT int32_t getSUFGlobalParameters(uint64_t db, uint64_t featureId, uint64_t* ctx);
TABULON_EXPORT int32_t getSUFPhaseParameters(uint64_t db, uint64_t phaseStateId, uint64_t* ctx);
TABULON_EXPORT int32_t getResultsAtStep(uint64_t db, uint64_t stepId, uint64_t* ctx);
TABULON_EXPORT int32_t getGlobalResultsAtStep(uint64_t db, uint64_t stepId, uint64_t* ctx);
TABULON_EXPORT int32_t getProjectProperties(uint64_t db, uint64_t projectId, uint64_t* ctx);
TABULON_EXPORT int32_t getPhaseParameters(uint64_t db, uint64_t phaseId, uint64_t* ctx);
/* Root materials of the project (the null material among them). */
TABULON_EXPORT int32_t getMaterials(uint64_t db, uint64_t projectId, uint64_t* ctx);
TABULON_EXPORT int32_t getChildrenMaterials(uint64_t db, uint64_t parentMaterialId, uint64_t* ctx);
TABULON_EXPORT int32_t getMaterialParameters(uint64_t db, uint64_t materialId, uint64_t* ctx);
TABULON_EXPORT int32_t closeContext(uint64_t ctx);

TABULON_EXPORT uint8_t nextProject(uint64_t ctx, uint64_t* id, const char** guid);
/* projectId: the mesh's project. */
TABULON_EXPORT uint8_t nextMesh(uint64_t ctx, uint64_t* id, int32_t* dimension, int32_t* nodeCount,
                                uint64_t* projectId);
/* parentId: TABULON_NULL_ID for a root (main phases) or the main phase (auxiliary ones). */
TABULON_EXPORT uint8_t nextPhase(uint64_t ctx, uint64_t* id, int32_t* number, const char** name, uint64_t* parentId,
                                 uint64_t* projectId, uint64_t* phaseTypeId);
TABULON_EXPORT uint8_t nextStep(uint64_t ctx, uint64_t* id, int32_t* number, uint64_t* phaseId);
TABULON_EXPORT uint8_t nextMeshEntity(uint64_t ctx, uint64_t* id, const char** name, uint64_t* componentCount,
                                      uint64_t* meshId, uint64_t* creatorId, uint64_t* valueCount,
                                      uint64_t* componentTypeId, uint64_t* applicationId, uint64_t* valuesPerComponent);
TABULON_EXPORT uint8_t nextStagedUserFeature(uint64_t ctx, uint64_t* id, const char** name, const char** guid,
                                             uint64_t* meshEntityId, uint64_t* structureTypeId);
TABULON_EXPORT uint8_t nextStagedUserFeatureGlobalParameter(uint64_t ctx, uint64_t* id, uint64_t* componentSize,
                                                            uint64_t* creatorId, uint64_t* featureId,
                                                            uint64_t* parameterTypeId, uint64_t* dataLayoutId,
                                                            uint64_t* dataInterpretationId, uint64_t* parentId);
TABULON_EXPORT uint8_t nextStagedUserFeaturePhaseParameter(uint64_t ctx, uint64_t* id, uint64_t* componentSize,
                                                           uint64_t* creatorId, uint64_t* phaseStateId,
                                                           uint64_t* parameterTypeId, uint64_t* dataLayoutId,
                                                           uint64_t* dataInterpretationId, uint64_t* parentId);
TABULON_EXPORT uint8_t nextResult(uint64_t ctx, uint64_t* id, uint64_t* componentSize, uint64_t* creatorId,
                                  uint64_t* meshEntityId, uint64_t* bytes, uint64_t* variableId, uint64_t* dataLayoutId,
                                  uint64_t* dataInterpretationId);
TABULON_EXPORT uint8_t nextGlobalResult(uint64_t ctx, uint64_t* id, uint64_t* componentSize, uint64_t* creatorId,
                                        uint64_t* bytes, uint64_t* variableId, uint64_t* dataInterpretationId);
TABULON_EXPORT uint8_t nextProjectProperties(uint64_t ctx, uint64_t* id, uint64_t* bytes, uint64_t* propertyTypeId,
                                             uint64_t* dataInterpretationId);
/* parentId and dataInterpretationId: TABULON_NULL_ID when there is none. */
TABULON_EXPORT uint8_t nextPhaseParameter(uint64_t ctx, uint64_t* id, uint64_t* creatorId, uint64_t* parameterTypeId,
                                          uint64_t* parentId, uint64_t* bytes, uint64_t* dataInterpretationId);
TABULON_EXPORT uint8_t nextMaterial(uint64_t ctx, uint64_t* id, const char** name, const char** guid,
                                    uint64_t* projectId, uint64_t* parentId);
TABULON_EXPORT uint8_t nextMaterialParameter(uint64_t ctx, uint64_t* materialId, uint64_t* parameterTypeId,
                                             uint64_t* dataInterpretationId, uint64_t* id);

/* Inserts: the new row's id (TABULON_NULL_ID on failure). Data must fit the
 * row's metadata exactly (TABULON_SIZE_MISMATCH otherwise). */
/* guid: empty, or the braced GUID text; unique per file. A project gets its null material. */
TABULON_EXPORT uint64_t insertProject(uint64_t db, const char* guid, int32_t* status);
/* parentPhaseId: TABULON_NULL_ID for the project's one root phase. */
TABULON_EXPORT uint64_t insertPhase(uint64_t db, int32_t phaseNumber, const char* name, uint64_t projectId,
                                    uint64_t parentPhaseId, int32_t* status);
TABULON_EXPORT uint64_t insertAuxiliaryPhase(uint64_t db, uint64_t mainPhaseId, uint64_t phaseTypeId, int32_t* status);
TABULON_EXPORT uint64_t insertStep(uint64_t db, uint64_t phaseId, int32_t stepNumber, int32_t* status);
/* dimension × nodeCount doubles. */
TABULON_EXPORT uint64_t insertMesh(uint64_t db, int32_t dimension, uint64_t nodeCount, const double* coordinates,
                                   uint64_t projectId, int32_t* status);
/* valueCount = componentCount × the values per component of the application:
 * the element's node count (full element; node numbers from 1 to the mesh's
 * node count), 2 (partial nodal, partial integration point, auxiliary
 * element), 1 (partial element). */
TABULON_EXPORT uint64_t insertMeshEntity(uint64_t db, const char* name, uint64_t creatorId, uint64_t meshId,
                                         uint64_t componentTypeId, uint64_t componentCount, uint64_t applicationId,
                                         const uint64_t* data, uint64_t valueCount, int32_t* status);
TABULON_EXPORT uint64_t insertStagedUserFeature(uint64_t db, const char* name, const char* guid, uint64_t meshEntityId,
                                                uint64_t structureTypeId, int32_t* status);
/* materialId: TABULON_NULL_ID for none. */
TABULON_EXPORT uint64_t insertStagedUserFeaturePhasesState(uint64_t db, uint64_t phaseId, uint64_t featureId,
                                                           uint8_t enabled, uint64_t materialId, int32_t* status);
TABULON_EXPORT uint64_t insertSUFGlobalParameterData(uint64_t db, uint64_t parameterTypeId, uint64_t creatorId,
                                                     uint64_t featureId, uint64_t dataLayoutId, uint64_t componentSize,
                                                     uint64_t dataInterpretationId, const void* data, uint64_t bytes,
                                                     uint64_t parentId, int32_t* status);
TABULON_EXPORT uint64_t insertSUFPhaseParameterData(uint64_t db, uint64_t parameterTypeId, uint64_t creatorId,
                                                    uint64_t phaseStateId, uint64_t dataLayoutId,
                                                    uint64_t componentSize, uint64_t dataInterpretationId,
                                                    const void* data, uint64_t bytes, uint64_t parentId,
                                                    int32_t* status);
/* bytes = tuples × componentSize × the width of the interpretation; the tuples
 * by layout: nodal and smoothed nodal one per component value, stress point
 * components × integration points, element one per component, mesh entity one,
 * unique nodal one per distinct node. One per step, variable, entity and layout
 * (TABULON_CONSTRAINT for a second). */
TABULON_EXPORT uint64_t insertResult(uint64_t db, uint64_t stepId, uint64_t variableId, uint64_t creatorId,
                                     uint64_t meshEntityId, uint64_t dataLayoutId, uint64_t componentSize,
                                     uint64_t dataInterpretationId, const void* data, uint64_t bytes, int32_t* status);
/* One per step and variable. */
TABULON_EXPORT uint64_t insertGlobalResult(uint64_t db, uint64_t stepId, uint64_t variableId, uint64_t creatorId,
                                           uint64_t componentSize, uint64_t dataInterpretationId, const void* data,
                                           uint64_t bytes, int32_t* status);
TABULON_EXPORT uint64_t insertMeshEntityInterconnectivity(uint64_t db, uint64_t sourceId, uint64_t targetId,
                                                          uint64_t interconnectivityTypeId, int32_t* status);
TABULON_EXPORT uint64_t insertProjectPropertiesData(uint64_t db, uint64_t projectId, uint64_t propertyTypeId,
                                                    uint64_t dataInterpretationId, const void* data, uint64_t bytes,
                                                    int32_t* status);
/* parentId and dataInterpretationId: TABULON_NULL_ID for none (no data then). */
TABULON_EXPORT uint64_t insertPhaseParameterData(uint64_t db, uint64_t phaseId, uint64_t parameterTypeId,
                                                 uint64_t creatorId, uint64_t parentId, uint64_t dataInterpretationId,
                                                 const void* data, uint64_t bytes, int32_t* status);

/* Materials: each has a GUID of its own (no GUID is TABULON_INVALID_ARGUMENT,
 * one the file holds TABULON_CONSTRAINT). */
TABULON_EXPORT uint64_t insertMaterial(uint64_t db, uint64_t projectId, const char* name, const char* guid,
                                       int32_t* status);
TABULON_EXPORT uint64_t insertChildMaterial(uint64_t db, const char* name, const char* guid, uint64_t parentMaterialId,
                                            int32_t* status);
TABULON_EXPORT uint64_t insertOrReplaceMaterialParameterData(uint64_t db, uint64_t materialId, uint64_t parameterTypeId,
                                                             uint64_t dataInterpretationId, uint64_t bytes,
                                                             const void* data, int32_t* status);
/* Deletes a material with its parameters and child materials; refused
 * (TABULON_CONSTRAINT) for a null material and for one a phase state uses. */
TABULON_EXPORT int32_t deleteMaterial(uint64_t db, uint64_t materialId);
TABULON_EXPORT int32_t deleteMaterialParameterData(uint64_t db, uint64_t materialId, uint64_t parameterTypeId);
/* Deletes the project's materials that no phase state uses (with their
 * children), the null material and parents of used ones excepted. */
TABULON_EXPORT int32_t deleteUnusedMaterials(uint64_t db, uint64_t projectId);

/* Curve points: an entity of one component [local node, local element] on the
 * parent's mesh and component type, linked to it as part of it. */
TABULON_EXPORT uint64_t createCurvePoint(uint64_t db, const char* name, uint64_t localNodeId, uint64_t localElementId,
                                         uint64_t applicationId, uint64_t parentMeshEntityId, uint64_t creatorId);
/* The same with the status of the insert family. */
TABULON_EXPORT uint64_t createCurvePointWithStatus(uint64_t db, const char* name, uint64_t localNodeId,
                                                   uint64_t localElementId, uint64_t applicationId,
                                                   uint64_t parentMeshEntityId, uint64_t creatorId, int32_t* status);
TABULON_EXPORT int32_t deleteCurvePointById(uint64_t db, uint64_t curvePointId);

/* Derived results: the values of the variable on the entity at the step in the
 * asked layout (dlNone: as stored), floats widened to doubles. A layout not
 * stored is converted from a stored one: to the nodal layouts (nodal, unique
 * nodal, smoothed, smoothed ignoring material transitions) from nodal, stress
 * point, element and entity values, and to stress points from any of them
 * (TabulonDerived.h says how). calculationDataLayout: 0 computes at the stored
 * layout and converts after, 1 converts first; other values are refused.
 * Results are kept per connection in a bounded cache; clearCachedResultByMeshEntity
 * drops an entity's, insertResult those of its step. */
TABULON_EXPORT TDerivedResultRecord createDerivedResult(uint64_t db, uint64_t variableId, uint64_t meshEntityId,
                                                        uint64_t stepId, uint64_t dataLayoutId,
                                                        int32_t calculationDataLayout, uint8_t returnBlob,
                                                        uint8_t storeInDatabase);
TABULON_EXPORT TDerivedResultRecord createDerivedResultWithAsyncStore(uint64_t db, uint64_t variableId,
                                                                      uint64_t meshEntityId, uint64_t stepId,
                                                                      uint64_t dataLayoutId,
                                                                      int32_t calculationDataLayout,
                                                                      uint8_t returnBlob);
/* The value of the variable at a curve point at the step: one tuple, the nodal
 * value of its element at a node point, the stress-point value at a stress
 * point (dataLayoutId tells which). */
TABULON_EXPORT TDerivedResultRecord computeSingleCurveResult(uint64_t db, uint64_t curvePointMeshEntityId,
                                                             uint64_t variableId, uint64_t stepId,
                                                             uint8_t storeInDatabase);
/* Variable id arrays released with freePointer (null when empty), ascending. */
TABULON_EXPORT int32_t storedVariablesOnMeshEntity(uint64_t db, uint64_t meshEntityId, uint64_t stepId, uint64_t** ids,
                                                   uint64_t* count);
/* Stored and derivable variables; a curve point answers for its element. */
TABULON_EXPORT int32_t availableVariablesOnMeshEntity(uint64_t db, uint64_t meshEntityId, uint64_t stepId,
                                                      uint64_t** ids, uint64_t* count);
/* Variables derivable on the entity from the given ones: for now those whose
 * layout can be converted (all of them on an entity of whole elements), each
 * once, ascending; the count, negative on failure (the status, negated where it
 * is SQLite's). */
TABULON_EXPORT int32_t derivedVariablesOnMeshEntity(uint64_t db, uint64_t meshEntityId, uint64_t phaseId,
                                                    const uint64_t* ids, uint64_t count, uint64_t** derivedIds,
                                                    uint64_t* derivedCount);
/* The same with its status as it is, the count in derivedCount. */
TABULON_EXPORT int32_t derivedVariablesOnMeshEntityWithStatus(uint64_t db, uint64_t meshEntityId, uint64_t phaseId,
                                                              const uint64_t* ids, uint64_t count,
                                                              uint64_t** derivedIds, uint64_t* derivedCount);
/* Cut BLOBs of tuples of componentCount values; the result keeps the interpretation. */
TABULON_EXPORT CBlobData extractComponentFromBlob(const CBlobData* blob, uint64_t dataInterpretationId,
                                                  uint64_t componentCount, uint64_t componentIndex, int32_t* status);
TABULON_EXPORT CBlobData extractSliceFromBlob(const CBlobData* blob, uint64_t dataInterpretationId,
                                              uint64_t componentCount, uint64_t offset, uint64_t length,
                                              int32_t* status);
/* Floating-point interpretations only. */
TABULON_EXPORT CBlobData computeVectorLengthFromBlob(const CBlobData* blob, uint64_t dataInterpretationId,
                                                     uint64_t componentCount, int32_t* status);
TABULON_EXPORT int32_t clearCachedResultByMeshEntity(uint64_t db, uint64_t meshEntityId);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(TDerivedResultRecord) == 96, "the derived-result record is 96 bytes");
static_assert(offsetof(TDerivedResultRecord, componentSize) == 32, "component size at offset 32");
static_assert(offsetof(TDerivedResultRecord, dataInterpretationId) == 40, "interpretation at offset 40");
static_assert(offsetof(TDerivedResultRecord, resultId) == 56, "result id at offset 56");
static_assert(offsetof(TDerivedResultRecord, status) == 64, "status at offset 64");
static_assert(offsetof(TDerivedResultRecord, blob) == 72, "BLOB at offset 72");
#endif

#endif
