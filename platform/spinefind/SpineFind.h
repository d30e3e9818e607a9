/* libspinefind: the centre lines (spines) of a volume-modelled structure.
 *
 * A C interface, loaded by name at run time. The caller hands over the mesh
 * of one structure:
 *
 *   points       x, y, z of every point, point after point (point_count points);
 *   contour      the structure's boundary as indices into the points: three per
 *                triangle in 3D, two per edge in a plane (may be empty in a plane);
 *   mesh         its cells: four indices per tetrahedron in 3D, three per
 *                triangle in a plane;
 *   is_3d        a volume in space, or a region in the plane z = 0;
 *   use_mesher   accepted and not read.
 *
 * and receives a vector of centre lines. Each item holds either points (one
 * chain of the spine) or branches (the chains of one connected spine between
 * its branch points and ends), each branch again an item with points.
 *
 *   spinefind_vector* lines = NULL;
 *   if (generateCenterLines(xyz, n, tris, 3 * t, tets, 4 * c, true, false, &lines) == SPINEFIND_OK) {
 *     uint64_t count = 0;
 *     spinefind_vector_count(lines, &count);
 *     ...
 *   }
 *   deleteAndNil(&lines);
 *
 * No function raises or aborts: every one returns a status, 0 for success and
 * a negative number for a failure (SPINEFIND_E_*), for null pointers, counts
 * that do not fit the arrays, indices outside the points and positions past
 * the end. A structure whose boundary is no closed 2-manifold (3D) or no set of
 * simple polygons (plane), whose points are degenerate (on one line, in one
 * plane, at one place), or whose skeleton cannot be made within the library's
 * budget, gets the straight axis of its points instead: their orthogonal
 * least-squares line, from the smallest to the largest projection onto it;
 * spinefind_vector_message tells why.
 */
#ifndef SPINEFIND_H
#define SPINEFIND_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(SPINEFIND_BUILDING)
#define SPINEFIND_API __attribute__((visibility("default")))
#else
#define SPINEFIND_API
#endif

typedef int32_t spinefind_status;

#define SPINEFIND_OK ((spinefind_status)0)
/* A required pointer is null. */
#define SPINEFIND_E_POINTER ((spinefind_status)0x80004003u)
/* A count does not suit its array (not a whole number of cells, too large). */
#define SPINEFIND_E_INVALIDARG ((spinefind_status)0x80070057u)
/* An index lies outside the points, or a position past the end of a list. */
#define SPINEFIND_E_BOUNDS ((spinefind_status)0x8000000Bu)
/* Memory ran out. */
#define SPINEFIND_E_OUTOFMEMORY ((spinefind_status)0x8007000Eu)
/* Anything else that went wrong inside. */
#define SPINEFIND_E_FAIL ((spinefind_status)0x80004005u)

typedef struct spinefind_vector spinefind_vector;
typedef struct spinefind_line spinefind_line;

/* Detects the centre lines of the structure; *result receives a new vector
 * (empty for a structure without cells), to be freed with deleteAndNil, and
 * stays null on a failure. */
SPINEFIND_API spinefind_status generateCenterLines(const double* points, uint64_t point_count, const int32_t* contour,
                                                   uint64_t contour_count, const int32_t* mesh, uint64_t mesh_count,
                                                   bool is_3d, bool use_mesher, spinefind_vector** result);
/* Frees *vector (null is allowed) and sets it to null. */
SPINEFIND_API spinefind_status deleteAndNil(spinefind_vector** vector);

SPINEFIND_API spinefind_status spinefind_vector_count(const spinefind_vector* vector, uint64_t* count);
/* Why the vector holds the straight axis instead of the skeleton's chains (a
 * boundary that is no closed surface, degenerate points, a skeleton beyond the
 * library's budget), as English text that lives as long as the vector; empty
 * when it holds the chains or nothing. */
SPINEFIND_API spinefind_status spinefind_vector_message(const spinefind_vector* vector, const char** text);
/* The item at index; it lives as long as the vector. */
SPINEFIND_API spinefind_status spinefind_vector_item(const spinefind_vector* vector, uint64_t index,
                                                     const spinefind_line** item);

SPINEFIND_API spinefind_status spinefind_line_point_count(const spinefind_line* line, uint64_t* count);
/* The point at index; reserved must be 0. */
SPINEFIND_API spinefind_status spinefind_line_point(const spinefind_line* line, uint64_t index, double* x, double* y,
                                                    double* z, int32_t reserved);
SPINEFIND_API spinefind_status spinefind_line_branch_count(const spinefind_line* line, uint64_t* count);
SPINEFIND_API spinefind_status spinefind_line_branch(const spinefind_line* line, uint64_t index,
                                                     const spinefind_line** branch);

#ifdef __cplusplus
}
#endif

#endif /* SPINEFIND_H */
