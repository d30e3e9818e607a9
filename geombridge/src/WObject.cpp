#include "geombridge/WObject.h"

#include "geombridge/ObjectServices.h"
#include "geombridge/TextForm.h"
#include "geombridge/TextKeys.h"

#include <TopoDS.hxx>

#include <vector>

namespace qvx {

WObjectGeometryChangeListener::~WObjectGeometryChangeListener() = default;
WObjectLifeTimeListener::~WObjectLifeTimeListener() = default;
WObject_Export::~WObject_Export() = default;

WObject::WObject() = default;

WObject::~WObject() {
  // An object deleted without FreeAndNilWObject (through its virtual destructor, as a container's
  // deleteAll does) still tells the lifetime listeners that remain, so that none keeps a pointer
  // to it. They are told while the object is being destroyed and may use it only as a key.
  try {
    notifyLifeTimeEnd();
  } catch (...) {}
}

bool WObject::isNull() const { return shape.IsNull(); }

TopoDS_Vertex WObject::getVertex() const { return TopoDS::Vertex(shape); }
TopoDS_Edge WObject::getEdge() const { return TopoDS::Edge(shape); }
TopoDS_Wire WObject::getWire() const { return TopoDS::Wire(shape); }
TopoDS_Face WObject::getFace() const { return TopoDS::Face(shape); }

std::string WObject::getBRepText() const {
  if (isNull()) return {};
  return writeBRepText(getEdge());
}

void WObject::notifyGeometryChanged() {
  // A listener may erase itself while it is told; walk a copy of the set.
  const std::vector<WObjectGeometryChangeListener*> listeners(geometryChangeListeners.begin(),
                                                              geometryChangeListeners.end());
  for (WObjectGeometryChangeListener* listener : listeners)
    if (geometryChangeListeners.count(listener) != 0) listener->geometryChanged(this);
}

void WObject::notifyLifeTimeEnd() {
  const std::vector<WObjectLifeTimeListener*> listeners(lifeTimeListeners.begin(), lifeTimeListeners.end());
  for (WObjectLifeTimeListener* listener : listeners)
    if (lifeTimeListeners.count(listener) != 0) listener->objectDestroyed(this);
}

void WObject::clearShape() {
  if (!shape.IsNull()) cleanTriangulationKeepingDiscreteFaces(shape);
  shape.Nullify();
}

void WObject::writeShapeFields(StringWriter& writer, int status) const {
  writer.writeInt(keys::ObjectType, getObjectType());
  writer.writeInt(keys::Status, status);
  if (status == 1) writer.writeShape(keys::OCCObject, shape);
}

bool WObject::readShapeFields(StringReader& reader, int& status) {
  int value = 0;
  if (!reader.readInt(keys::Status, value)) return false;
  status = value;
  if (value != 1) return true;
  TopoDS_Shape read;
  const bool ok = reader.readShape(keys::OCCObject, read);
  setShape(ok ? read : TopoDS_Shape());
  return ok;
}

}  // namespace qvx
