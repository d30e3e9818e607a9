/*
 * Collects objects into a MesherData model, writes that model to a file once, and returns a table
 * of the mesh numbers each object received. MesherDataWriter sorts objects by type into the
 * model's add methods until write sets the written flag, after which further objects and
 * refinements are ignored. The returned InputMesherDataLink holds copies of the indices and
 * therefore doesn't depend on the model's lifetime.
 */
#include "geombridge/MesherDataWriter.h"

#include "geombridge/MesherData.h"
#include "geombridge/WObject.h"

#include <Standard_Failure.hxx>

#include <stdexcept>

namespace qvx {

namespace mesher_writer_detail {

// A position past the end gives NoMesherIndex instead of an error. The overload for groups falls
// back on this one, so a bad group and a bad position look the same to the caller.
std::uint64_t at(const std::vector<std::uint64_t>& list, std::uint64_t i) {
  return i < list.size() ? list[i] : NoMesherIndex;
}

std::uint64_t countAt(const std::vector<std::vector<std::uint64_t>>& groups, std::uint64_t group) {
  return group < groups.size() ? groups[group].size() : 0;
}

std::uint64_t at(const std::vector<std::vector<std::uint64_t>>& groups, std::uint64_t group, std::uint64_t j) {
  return group < groups.size() ? at(groups[group], j) : NoMesherIndex;
}

// Groups keep their order and empty ones stay as empty lists, so group i here is group i of the
// model. Edges are numbered through their root, which gives both directions of an edge the same
// number.
std::unique_ptr<InputMesherDataLink> makeLink(const MesherData& data) {
  auto link = std::make_unique<InputMesherDataLink>();
  for (const MesherVertexRef& vertex : data.explicitPoints) link->pointIndices.push_back(vertex->index);
  for (const auto& group : data.curveGroups) {
    auto& indices = link->curveIndices.emplace_back();
    for (const MesherEdgeRef& use : group) indices.push_back(use->root().index);
  }
  for (const auto& group : data.surfaceGroups) {
    auto& indices = link->surfaceIndices.emplace_back();
    for (const MesherFaceRef& face : group) indices.push_back(face->index);
  }
  for (const MesherVolumeRef& volume : data.linkVolumes) {
    auto& indices = link->volumeFaceIndices.emplace_back();
    for (const MesherFaceRef& face : volume->faces) indices.push_back(face->index);
  }
  return link;
}

}  // namespace mesher_writer_detail

InputMesherDataLink_Export::~InputMesherDataLink_Export() = default;
InputMesherDataLink::~InputMesherDataLink() = default;

std::uint64_t InputMesherDataLink::getPointCount() { return pointIndices.size(); }
std::uint64_t InputMesherDataLink::getPointIndex(std::uint64_t i) { return mesher_writer_detail::at(pointIndices, i); }
std::uint64_t InputMesherDataLink::getCurveObjectCount() { return curveIndices.size(); }
std::uint64_t InputMesherDataLink::getCurveCount(std::uint64_t group) {
  return mesher_writer_detail::countAt(curveIndices, group);
}
std::uint64_t InputMesherDataLink::getCurveIndex(std::uint64_t group, std::uint64_t j) {
  return mesher_writer_detail::at(curveIndices, group, j);
}
std::uint64_t InputMesherDataLink::getSurfaceObjectCount() { return surfaceIndices.size(); }
std::uint64_t InputMesherDataLink::getSurfaceCount(std::uint64_t group) {
  return mesher_writer_detail::countAt(surfaceIndices, group);
}
std::uint64_t InputMesherDataLink::getSurfaceIndex(std::uint64_t group, std::uint64_t j) {
  return mesher_writer_detail::at(surfaceIndices, group, j);
}
std::uint64_t InputMesherDataLink::getVolumeCount() { return volumeFaceIndices.size(); }
std::uint64_t InputMesherDataLink::getVolumeFaceCount(std::uint64_t volume) {
  return mesher_writer_detail::countAt(volumeFaceIndices, volume);
}
std::uint64_t InputMesherDataLink::getVolumeFaceIndex(std::uint64_t volume, std::uint64_t j) {
  return mesher_writer_detail::at(volumeFaceIndices, volume, j);
}

MesherDataWriter_Export::~MesherDataWriter_Export() = default;

MesherDataWriter::MesherDataWriter() : data(std::make_shared<MesherData>()) {}
MesherDataWriter::~MesherDataWriter() = default;

void MesherDataWriter::setCoarseUnit(double unit) { data->unit = unit; }

void MesherDataWriter::addObject(WObject* object, double coarseness) {
  if (object == nullptr || written) return;
  switch (object->getObjectType()) {
    case object_type::APoint: data->addPoint(object, coarseness); break;
    case object_type::Line:
    case object_type::Circle:
    case object_type::GenericCurve:
      if (!object->isNull()) data->addCurve(object, coarseness);
      break;
    case object_type::PolyCurve: data->addPolyCurve(object, coarseness); break;
    // Types that are neither listed nor a surface or solid are ignored without notice. For the
    // others addShape decides between a surface group and a volume.
    default:
      if (object_type::isSurfaceOrSolid(object->getObjectType())) data->addShape(object, coarseness);
      break;
  }
}

// Must follow the addObject calls that bring in the vertices concerned, as refinePoints creates
// none.
void MesherDataWriter::refineAtObject(WObject* object, double coarseness) {
  if (object == nullptr || written) return;
  data->refinePoints(object, coarseness);
}

InputMesherDataLink_Export* MesherDataWriter::write(const char* path) {
  if (path == nullptr || written) return nullptr;
  // Set before anything can fail, so a writer gets one attempt: after a failed write, further
  // calls return null. A null path is turned down earlier and leaves the writer usable.
  written = true;
  // The file writer shares the model for the duration of the write.
  const std::shared_ptr<MesherData> model = data;
  // Failures of the geometry kernel and of the standard library both become a null result. Only
  // prepare is covered; writeMesherFile reports failure through its return value.
  try {
    model->prepare();
  } catch (const Standard_Failure&) {
    return nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
  // The width is taken after prepare, from the number of vertices the model has at that point.
  if (!writeMesherFile(*model, mesherNumberWidth(model->vertexSet.size()), path)) return nullptr;
  // Ownership passes to the caller, who has to delete the link.
  return mesher_writer_detail::makeLink(*model).release();
}

}  // namespace qvx

// The caller owns the new writer and has to delete it.
qvx::MesherDataWriter_Export* CreateMesherDataWriter() { return new qvx::MesherDataWriter(); }
