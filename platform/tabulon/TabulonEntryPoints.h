/* The names of the entry points of the project-database library libtabulon.so,
 * in the order the program binds them. TABULON_ENTRY_POINTS(X) calls X(name)
 * once per name; TABULON_EXTRA_ENTRY_POINTS(X) names the exports beyond that
 * set, which the program resolves when it first needs them.
 *
 * Kept free of declarations so that a stand-in library can be generated from
 * the list. */
#ifndef QVX_PLATFORM_TABULON_TABULONENTRYPOINTS_H
#define QVX_PLATFORM_TABULON_TABULONENTRYPOINTS_H

/* Each list is a macro that takes another macro X and expands to X(name) for its names, so one
   spelling of a name serves whatever a user of the list builds from it. Nothing separates the
   expansions, so X has to bring its own punctuation: with X(name) defined as "void* name;" the
   list becomes "void* freePointer; void* openDatabase;" and so on. The spellings must equal the
   exported C symbols, such as openDatabase and closeContext in TabulonDatabase.cpp. Each line but
   the last ends in a backslash, and a // comment within the list would swallow the names after it. */
#define TABULON_ENTRY_POINTS(X)           \
  X(freePointer)                          \
  X(openDatabase)                         \
  X(closeDatabase)                        \
  X(getMeshComponentTypeInfo)             \
  X(getVariableIdByNameAndOrigin)         \
  X(getVariableIdByName)                  \
  X(getCustomVariableIds)                 \
  X(getVariable)                          \
  X(getProjectIdFromIdentificationGUID)   \
  X(getPhaseId)                           \
  X(getMesh)                              \
  X(getMeshDimension)                     \
  X(getStepNumber)                        \
  X(getMeshEntityName)                    \
  X(getMeshEntityComponentInfo)           \
  X(getMeshEntityCreator)                 \
  X(getMeshEntityApplicationId)           \
  X(getUniqueNodesOfMeshEntity)           \
  X(getMaterialIdOfStagedUserFeature)     \
  X(isStagedUserFeatureActive)            \
  X(getStagedUserFeatureInfo)             \
  X(getStagedUserFeaturePhaseStateId)     \
  X(getResultComponentSize)               \
  X(getResultCreatorId)                   \
  X(getResultMeshEntityId)                \
  X(getDataLayoutId)                      \
  X(getResultVariableId)                  \
  X(getResultDataInterpretationId)        \
  X(getGlobalResultComponentSize)         \
  X(getGlobalResultCreatorId)             \
  X(getGlobalResultVariableId)            \
  X(getGlobalResultDataInterpretationId)  \
  X(getMeshEntityData)                    \
  X(getResult)                            \
  X(getGlobalResult)                      \
  X(getSUFGlobalParameterData)            \
  X(getSUFPhaseParameterData)             \
  X(getParameterIdOfGlobalSUFData)        \
  X(getCreatorIdOfGlobalSUFData)          \
  X(getParameterIdOfPhaseSUFData)         \
  X(getCreatorIdOfPhaseSUFData)           \
  X(getPhaseParameterData)                \
  X(getProjectPropertiesData)             \
  X(getProjects)                          \
  X(getPhases)                            \
  X(getAuxiliaryPhases)                   \
  X(getMeshes)                            \
  X(getSteps)                             \
  X(getMeshEntities)                      \
  X(getConnectedMeshEntities)             \
  X(getStagedUserFeaturesOfMeshEntity)    \
  X(getStagedUserFeaturesOfPhase)         \
  X(getStagedUserFeaturesOfMesh)          \
  X(getSUFGlobalParameters)               \
  X(getSUFPhaseParameters)                \
  X(getResultsAtStep)                     \
  X(getGlobalResultsAtStep)               \
  X(getProjectProperties)                 \
  X(getPhaseParameters)                   \
  X(getMaterialInfo)                      \
  X(getMaterialId)                        \
  X(closeContext)                         \
  X(nextProject)                          \
  X(nextPhase)                            \
  X(nextMesh)                             \
  X(nextStep)                             \
  X(nextMeshEntity)                       \
  X(nextStagedUserFeature)                \
  X(nextStagedUserFeatureGlobalParameter) \
  X(nextStagedUserFeaturePhaseParameter)  \
  X(nextResult)                           \
  X(nextProjectProperties)                \
  X(nextPhaseParameter)                   \
  X(nextGlobalResult)                     \
  X(insertProject)                        \
  X(insertPhase)                          \
  X(insertAuxiliaryPhase)                 \
  X(insertMesh)                           \
  X(insertMeshComponentType)              \
  X(insertVariable)                       \
  X(insertStep)                           \
  X(insertMeshEntity)                     \
  X(insertStagedUserFeature)              \
  X(insertStagedUserFeaturePhasesState)   \
  X(insertSUFGlobalParameterData)         \
  X(insertSUFPhaseParameterData)          \
  X(insertResult)                         \
  X(insertGlobalResult)                   \
  X(insertMeshEntityInterconnectivity)    \
  X(insertProjectPropertiesData)          \
  X(beginTransaction)                     \
  X(endTransaction)                       \
  X(createCurvePoint)                     \
  X(deleteCurvePointById)                 \
  X(insertMaterial)                       \
  X(insertChildMaterial)                  \
  X(insertOrReplaceMaterialParameterData) \
  X(deleteMaterial)                       \
  X(deleteMaterialParameterData)          \
  X(deleteUnusedMaterials)                \
  X(getNullMaterialID)                    \
  X(getMaterialParameterDataId)           \
  X(getMaterialParameterData)             \
  X(getMaterials)                         \
  X(getChildrenMaterials)                 \
  X(getMaterialParameters)                \
  X(nextMaterial)                         \
  X(nextMaterialParameter)                \
  X(createDerivedResult)                  \
  X(createDerivedResultWithAsyncStore)    \
  X(computeSingleCurveResult)             \
  X(storedVariablesOnMeshEntity)          \
  X(derivedVariablesOnMeshEntity)         \
  X(availableVariablesOnMeshEntity)       \
  X(extractComponentFromBlob)             \
  X(extractSliceFromBlob)                 \
  X(computeVectorLengthFromBlob)          \
  X(phaseExists)                          \
  X(stepExists)                           \
  X(meshExists)                           \
  X(clearCachedResultByMeshEntity)

/* No name here stands in the list above, so expanding both yields each name once. A name ending in
   WithStatus has its counterpart there without the suffix, as phaseExistsWithStatus has
   phaseExists. beginReadTransaction shares one depth count with beginTransaction, so
   endTransaction closes either, and only the outermost end commits; unlike beginTransaction it
   also works on a database opened read-only. getLastErrorMessage answers for the calling thread
   alone, and a later success does not clear the message, so read it right after a failed status on
   that same thread. Its text is a copy to release with freePointer, or null when none is kept. */
#define TABULON_EXTRA_ENTRY_POINTS(X)       \
  X(insertPhaseParameterData)               \
  X(getLastErrorMessage)                    \
  X(beginReadTransaction)                   \
  X(isStagedUserFeatureActiveWithStatus)    \
  X(getMaterialIdWithStatus)                \
  X(getNullMaterialIDWithStatus)            \
  X(getMaterialParameterDataIdWithStatus)   \
  X(phaseExistsWithStatus)                  \
  X(stepExistsWithStatus)                   \
  X(meshExistsWithStatus)                   \
  X(derivedVariablesOnMeshEntityWithStatus) \
  X(createCurvePointWithStatus)

#endif
