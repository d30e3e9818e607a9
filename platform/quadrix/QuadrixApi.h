/* The C interface of the element-topology library libquadrix.so, which the
 * program loads from "tools/database" beside its executable and binds by name.
 *
 * Element types and integration methods travel as one byte holding the stored
 * id (the ordinal of TMeshElementType and TIntegrationMethodType of the project
 * database vocabulary). Coordinate arrays returned stay the library's, live
 * until the library is unloaded, and are never released by the caller. No call
 * raises, allocates per call or keeps state between calls. */
#ifndef QVX_PLATFORM_QUADRIX_QUADRIXAPI_H
#define QVX_PLATFORM_QUADRIX_QUADRIXAPI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A local or interpolated position; coordinates the element does not use are NaN. */
typedef struct TQuadrixCoord3D {
  double X;
  double Y;
  double Z;
} TQuadrixCoord3D;

/* Number of nodes of the element type; 0 for an unknown type. */
typedef int32_t (*TGetNumberOfNodes)(uint8_t elementType);
/* Number of integration points; -1 when the combination has none. */
typedef int32_t (*TGetNumberOfIntegrationPoints)(uint8_t elementType, uint8_t integrationMethod);
/* Local node coordinates, dimension values per node, node after node; null for
 * an unknown type (a type of dimension 0 answers a valid, empty array). */
typedef const double* (*TGetElementNodesCoordinates)(uint8_t elementType);
/* Dimension of the local coordinates (0 to 3); negative for an unknown type. */
typedef int8_t (*TGetElementTopologyDimension)(uint8_t elementType);
/* Local integration-point coordinates, dimension values per point; null when
 * the combination has no points. */
typedef const double* (*TGetIntegrationPointsCoordinates)(uint8_t elementType, uint8_t integrationMethod);
/* Interpolates nodal values (componentCount values per node, node after node)
 * with the shape functions at a local position; writes the first
 * min(componentCount, 3) components of the result and NaN into the others. */
typedef void (*TTransformToGlobal)(uint8_t elementType, const double* nodalValues,
                                   const TQuadrixCoord3D* localCoordinate, TQuadrixCoord3D* result,
                                   int32_t componentCount);

#ifdef __cplusplus
}
#endif

#endif
