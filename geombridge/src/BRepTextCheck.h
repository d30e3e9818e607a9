// The check of a BRep text before Open CASCADE's reader sees it. The kernel's reader trusts its
// input: a count it reads sizes an allocation, a stream that failed leaves its loops running for
// ever, a word longer than its buffers overruns them, and a curve or surface whose basis could not
// be made leaves a null basis that the next constructor dereferences. The check parses the whole
// text with the kernel's grammar, strictly, and lets the kernel make each curve and surface on its
// own, bases first, so that the reader then only meets input it handles.
#pragma once

#include <string_view>

class TopoDS_Shape;

namespace qvx {

// True when the text is a complete BRep text (format version 1, 2 or 3) whose tables, counts,
// numbers and references agree, and whose every curve and surface the kernel can make.
bool isReadableBRepText(std::string_view text);

// True when every edge of the shape runs from its vertex to its vertex: its 3D curve and its
// curves on faces stay within their curves' domains, end at the vertices and follow each other
// (within ten times the tolerances), and no tolerance is a tenth of the shape's size or more. A
// text can be well formed and still describe edges that do not; meshing or checking such a shape
// can take without bound, or fault inside the kernel.
bool isConsistentShape(const TopoDS_Shape& shape);

}  // namespace qvx
