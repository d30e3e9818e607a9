/*
 * Saves plot annotations as XML elements and rebuilds them, in three layers: the list, one
 * annotation, one anchor point. Saving picks the writer by the object's class, and that writer
 * sets the "type" attribute; loading picks the reader by that attribute, so the names used in both
 * directions must stay in step. The annotation layer handles the scope and the view switch itself
 * and leaves the rest to the label, line or measurement persister, which pass their anchors on to
 * the point layer. The persisters keep no state between calls. An anchor that cannot be resolved
 * comes back as null, and its owner decides what that means.
 */
#include "visualization/core/PlotAnnotationPersistence.h"

#include <cstring>
#include <optional>
#include <pugixml.hpp>

#include "model/datamodel/MshGeometry.h"
#include "runtime/AsciiText.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/PlotAnnotations.h"
#include "visualization/core/ViewSettingsXml.h"

namespace qvx {

namespace plot_annotation_persistence {

// Written exactly like this, but compared without regard to case on loading, so an element
// "annotation" is found as well.
constexpr const char* kAnnotation = "Annotation";
constexpr const char* kType = "type";

// The "type" attribute, found without regard to case; empty when missing.
std::string TypeAttribute(const pugi::xml_node& AElement) {
  for (const pugi::xml_attribute attribute : AElement.attributes())
    if (SameTextAscii(attribute.name(), kType)) return attribute.value();
  return {};
}

// The values of an annotation and of its points are their element's direct
// children (as the writer puts them): looking them up among the children keeps
// loading linear however deeply a file nests annotations.
constexpr auto ReadBoolean = ReadXmlChildBoolean;
constexpr auto ReadInteger = ReadXmlChildInteger;
constexpr auto ReadDouble = ReadXmlChildDouble;

// An enumeration value stored as its ordinal; EConvertError naming the element
// for an ordinal outside the enumeration.
template <class T>
std::optional<T> ReadEnum(const pugi::xml_node& ANode, std::string_view AName) {
  // A missing child gives nullopt and not a default: the callers then skip the setter, and the
  // object keeps what its constructor chose.
  const std::optional<std::int32_t> value = ReadInteger(ANode, AName);
  if (!value) return std::nullopt;
  // For TCapStyle with its three values the ordinals 0 to 2 pass, while -1 and 3 raise. The cast
  // below checks nothing itself, so this test must come first.
  if (*value < 0 || static_cast<std::size_t>(*value) >= EnumCount<T>())
    throw EConvertError(Format("'%d' is no valid value of element %s", {*value, std::string(AName)}));
  return static_cast<T>(*value);
}

// Stores the ordinal, so csArrow becomes 1. Reordering the enumerators, or inserting one before
// others, would change the meaning of files already saved.
void WriteEnum(pugi::xml_node& AParent, std::string_view AName, auto AValue) {
  WriteXmlInteger(AParent, AName, static_cast<std::int64_t>(AValue));
}

// Each coordinate falls back to 0 on its own: an element holding only Y = 2.5 gives (0, 2.5, 0).
TQvxPointRec ReadPointElement(const pugi::xml_node& AParent) {
  return {ReadDouble(AParent, "X").value_or(0), ReadDouble(AParent, "Y").value_or(0),
          ReadDouble(AParent, "Z").value_or(0)};
}

void WritePointElement(pugi::xml_node& AParent, std::string_view AName, const TQvxPointRec& APoint) {
  pugi::xml_node element = AddXmlElement(AParent, AName);
  WriteXmlDouble(element, "X", APoint.X);
  WriteXmlDouble(element, "Y", APoint.Y);
  WriteXmlDouble(element, "Z", APoint.Z);
}

// Every "Annotation" element below ANode, in document order (without recursion:
// a file may nest deeply).
template <class F>
void ForEachAnnotationElement(const pugi::xml_node& ANode, F&& AVisit) {
  // Goes down to the first child where there is one, otherwise up until a node with a next sibling
  // turns up. Take annotation A holding annotation B, followed by annotation C: A and B are
  // visited, B has no sibling, so the walk climbs to A and moves on to C. Going down into an
  // annotation already visited is what finds the nested ones.
  pugi::xml_node node = ANode.first_child();
  while (node) {
    // Text and other nodes are passed over here but still take part in the walk. AVisit must not
    // remove the node it is given, because the walk continues from it.
    if (node.type() == pugi::node_element && SameTextAscii(node.name(), kAnnotation)) AVisit(node);
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != ANode && !node.next_sibling()) node = node.parent();
    // The climb stops at ANode even if ANode has a sibling: following that one would leave the
    // subtree and pick up annotations that belong elsewhere.
    if (!node || node == ANode) break;
    node = node.next_sibling();
  }
}

}  // namespace plot_annotation_persistence

using namespace plot_annotation_persistence;

// --- lists -------------------------------------------------------------------------------------

void TPlotAnnotationListPersister::SaveToXML(const TPlotAnnotationList& AAnnotations, pugi::xml_node& AParent,
                                             std::string_view ATag) {
  // An xml_node is only a handle, so the copy taken for an empty tag still writes into AParent's
  // own element.
  pugi::xml_node parent = ATag.empty() ? AParent : AddXmlElement(AParent, ATag);
  for (const TPlotAnnotation* annotation : AAnnotations) TPlotAnnotationPersister::SaveToXML(*annotation, parent);
}

void TPlotAnnotationListPersister::LoadFromXML(TPlotAnnotationList& AAnnotations, const pugi::xml_node& AParent,
                                               TDataModel* ADataModel, std::string_view ATag) {
  // Cleared before the tag is looked up, so that a document without it does not leave the earlier
  // annotations in place.
  AAnnotations.Clear();
  const pugi::xml_node parent = ATag.empty() ? AParent : FindXmlElement(AParent, ATag);
  if (!parent) return;
  try {
    // Nested annotations end up as entries of the same flat list, in document order. A null from
    // the loader is skipped without ending the walk; an exception ends it.
    ForEachAnnotationElement(parent, [&](const pugi::xml_node& AElement) {
      if (std::unique_ptr<TPlotAnnotation> annotation = TPlotAnnotationPersister::LoadFromXML(AElement, ADataModel))
        AAnnotations.Add(std::move(annotation));
    });
  } catch (...) {
    // Entries added before the failing one go too: if the third of five raises, the caller finds
    // no entries rather than two.
    AAnnotations.Clear();
    throw;
  }
}

// --- one annotation ----------------------------------------------------------------------------

void TPlotAnnotationPersister::SaveToXML(const TPlotAnnotation& AAnnotation, pugi::xml_node& AParent) {
  pugi::xml_node element = AddXmlElement(AParent, kAnnotation);
  // The values shared by the annotation classes go in here; the class's own writer then adds its
  // children and the "type" attribute to this same element.
  WriteEnum(element, "Scope", AAnnotation.Scope());
  WriteXmlInteger(element, "ScopeId", AAnnotation.ScopeID());
  WriteXmlBoolean(element, "ViewSpecific", AAnnotation.ViewSpecific());
  // A measurement is a line too: it is tested first.
  if (dynamic_cast<const TLabelAnnotation*>(&AAnnotation)) TLabelAnnotationPersister::SaveToXML(AAnnotation, element);
  else if (dynamic_cast<const TMeasurementAnnotation*>(&AAnnotation))
    TMeasurementAnnotationPersister::SaveToXML(AAnnotation, element);
  else if (dynamic_cast<const TLineAnnotation*>(&AAnnotation))
    TLineAnnotationPersister::SaveToXML(AAnnotation, element);
}

std::unique_ptr<TPlotAnnotation> TPlotAnnotationPersister::LoadFromXML(const pugi::xml_node& AElement,
                                                                       TDataModel* ADataModel) {
  // A missing attribute matches none of the three names below, so such an element is treated like
  // one of unknown type.
  const std::string type = TypeAttribute(AElement);
  std::unique_ptr<TPlotAnnotation> annotation;
  if (SameTextAscii(type, "label")) annotation = TLabelAnnotationPersister::LoadFromXML(AElement, ADataModel);
  else if (SameTextAscii(type, "line")) annotation = TLineAnnotationPersister::LoadFromXML(AElement, ADataModel);
  else if (SameTextAscii(type, "measurement"))
    annotation = TMeasurementAnnotationPersister::LoadFromXML(AElement, ADataModel);
  // The shared values are read only for an annotation that is kept, so a bad "Scope" in a dropped
  // one raises nothing.
  if (!annotation) return nullptr;
  // Values the element lacks keep their defaults: project scope, scope number 0, not
  // view-specific.
  if (const auto scope = ReadEnum<TAnnotationScope>(AElement, "Scope")) annotation->SetScope(*scope);
  if (const auto scopeID = ReadInteger(AElement, "ScopeId")) annotation->SetScopeID(*scopeID);
  if (const auto viewSpecific = ReadBoolean(AElement, "ViewSpecific")) annotation->SetViewSpecific(*viewSpecific);
  return annotation;
}

// --- labels ------------------------------------------------------------------------------------

void TLabelAnnotationPersister::SaveToXML(const TPlotAnnotation& AAnnotation, pugi::xml_node& AElement) {
  // The reference cast raises std::bad_cast for another class, so callers must pass a label;
  // TPlotAnnotationPersister has tested this before it calls.
  const auto& label = dynamic_cast<const TLabelAnnotation&>(AAnnotation);
  AElement.append_attribute(kType).set_value("label");
  WriteEnum(AElement, "CaptionType", label.CaptionType());
  // Handed over as a C string, so a caption is stored up to its first zero character. Markup
  // characters need no treatment here, since pugixml escapes them when the document is written.
  AddXmlElement(AElement, "Caption").text().set(label.Caption().c_str());
  WriteEnum(AElement, "HorizontalAlignment", label.HorizontalAlignment());
  WriteEnum(AElement, "VerticalAlignment", label.VerticalAlignment());
  // A label without a point gets no "Position" element, and loading such an element gives null.
  if (label.Position()) TAnnotationPointPersister::SaveToXML(*label.Position(), AElement, "Position");
  WritePointElement(AElement, "StaticOffset", label.StaticOffset());
  WriteEnum(AElement, "ContextType", label.ContextType());
  WriteXmlInteger(AElement, "ContextID", label.ContextID());
  WriteXmlBoolean(AElement, "SmartPositioning", label.SmartPositioning());
}

std::unique_ptr<TPlotAnnotation> TLabelAnnotationPersister::LoadFromXML(const pugi::xml_node& AElement,
                                                                        TDataModel* ADataModel) {
  auto label = std::make_unique<TLabelAnnotation>();
  if (const auto value = ReadEnum<TCaptionType>(AElement, "CaptionType")) label->SetCaptionType(*value);
  if (const pugi::xml_node caption = FindXmlChild(AElement, "Caption")) label->SetCaption(caption.text().get());
  if (const auto value = ReadEnum<TAlignment>(AElement, "HorizontalAlignment")) label->SetHorizontalAlignment(*value);
  if (const auto value = ReadEnum<TVerticalAlignment>(AElement, "VerticalAlignment"))
    label->SetVerticalAlignment(*value);
  label->SetPosition(TAnnotationPointPersister::LoadFromXML(AElement, "Position", ADataModel));
  const pugi::xml_node offset = FindXmlChild(AElement, "StaticOffset");
  label->SetStaticOffset(offset ? ReadPointElement(offset) : TQvxPointRec{0, 0, 0});
  if (const auto value = ReadEnum<TContextType>(AElement, "ContextType")) label->SetContextType(*value);
  if (const auto value = ReadInteger(AElement, "ContextID")) label->SetContextID(*value);
  if (const auto value = ReadBoolean(AElement, "SmartPositioning")) label->SetSmartPositioning(*value);
  // Tested after the other values have been read, so an invalid one raises even when the label
  // would have been dropped for want of a point.
  if (!label->Position()) return nullptr;
  return label;
}

// --- lines and measurements --------------------------------------------------------------------

std::unique_ptr<TLineAnnotation> TLineAnnotationPersister::CreateAnnotation() {
  return std::make_unique<TLineAnnotation>();
}

std::unique_ptr<TLineAnnotation> TMeasurementAnnotationPersister::CreateAnnotation() {
  return std::make_unique<TMeasurementAnnotation>();
}

void TLineAnnotationPersister::SaveLine(const TPlotAnnotation& AAnnotation, pugi::xml_node& AElement,
                                        const char* AType) {
  const auto& line = dynamic_cast<const TLineAnnotation&>(AAnnotation);
  // Inside this class the plain name kType means the member holding "line", which hides the
  // attribute name of the same spelling. Without the qualifier the attribute itself would be
  // called "line" and loading would find no type.
  AElement.append_attribute(plot_annotation_persistence::kType).set_value(AType);
  // The ends are independent: one that is null writes no element and is read back as null.
  if (line.StartPoint()) TAnnotationPointPersister::SaveToXML(*line.StartPoint(), AElement, "StartPoint");
  if (line.EndPoint()) TAnnotationPointPersister::SaveToXML(*line.EndPoint(), AElement, "EndPoint");
  WriteXmlDouble(AElement, "Thickness", line.Thickness());
  WriteEnum(AElement, "LineStyle", line.LineStyle());
  WriteEnum(AElement, "StartCapStyle", line.StartCapStyle());
  WriteEnum(AElement, "EndCapStyle", line.EndCapStyle());
}

void TLineAnnotationPersister::LoadLine(TLineAnnotation& ALine, const pugi::xml_node& AElement,
                                        TDataModel* ADataModel) {
  // Both ends are set whatever the element holds, so an end it lacks is cleared, while the values
  // further down stay as they are when missing. On the newly made lines passed in here, that means
  // the constructor's defaults.
  ALine.SetStartPoint(TAnnotationPointPersister::LoadFromXML(AElement, "StartPoint", ADataModel));
  ALine.SetEndPoint(TAnnotationPointPersister::LoadFromXML(AElement, "EndPoint", ADataModel));
  if (const auto value = ReadDouble(AElement, "Thickness")) ALine.SetThickness(*value);
  if (const auto value = ReadEnum<TLineStyle>(AElement, "LineStyle")) ALine.SetLineStyle(*value);
  if (const auto value = ReadEnum<TCapStyle>(AElement, "StartCapStyle")) ALine.SetStartCapStyle(*value);
  if (const auto value = ReadEnum<TCapStyle>(AElement, "EndCapStyle")) ALine.SetEndCapStyle(*value);
}

void TLineAnnotationPersister::SaveToXML(const TPlotAnnotation& AAnnotation, pugi::xml_node& AElement) {
  SaveLine(AAnnotation, AElement, TLineAnnotationPersister::kType);
}

std::unique_ptr<TPlotAnnotation> TLineAnnotationPersister::LoadFromXML(const pugi::xml_node& AElement,
                                                                       TDataModel* ADataModel) {
  std::unique_ptr<TLineAnnotation> line = CreateAnnotation();
  LoadLine(*line, AElement, ADataModel);
  return line;
}

void TMeasurementAnnotationPersister::SaveToXML(const TPlotAnnotation& AAnnotation, pugi::xml_node& AElement) {
  SaveLine(AAnnotation, AElement, TMeasurementAnnotationPersister::kType);
}

// CreateAnnotation is static, so the calling class settles which one runs, at compile time. That
// is why this body repeats the line's: the inherited LoadFromXML would call the line's
// CreateAnnotation and turn a measurement into a plain line.
std::unique_ptr<TPlotAnnotation> TMeasurementAnnotationPersister::LoadFromXML(const pugi::xml_node& AElement,
                                                                              TDataModel* ADataModel) {
  std::unique_ptr<TLineAnnotation> line = CreateAnnotation();
  LoadLine(*line, AElement, ADataModel);
  return line;
}

// --- anchor points -----------------------------------------------------------------------------

void TAnnotationPointPersister::SaveToXML(const TAnnotationPoint& APoint, pugi::xml_node& AParent,
                                          std::string_view ATag) {
  // Checked before the element is added, so a point of another class leaves no empty ATag element
  // behind.
  if (!dynamic_cast<const TNodeAnnotationPoint*>(&APoint) && !dynamic_cast<const TStaticAnnotationPoint*>(&APoint))
    throw EInvalidPlotAnnotationType(Format("Invalid type: %s", {APoint.ClassName()}));
  pugi::xml_node element = AddXmlElement(AParent, ATag);
  if (dynamic_cast<const TNodeAnnotationPoint*>(&APoint)) TNodeAnnotationPointPersister::SaveToXML(APoint, element);
  else TStaticAnnotationPointPersister::SaveToXML(APoint, element);
}

std::unique_ptr<TAnnotationPoint> TAnnotationPointPersister::LoadFromXML(const pugi::xml_node& AParent,
                                                                         std::string_view ATag,
                                                                         TDataModel* ADataModel) {
  const pugi::xml_node element = FindXmlChild(AParent, ATag);
  if (!element) return nullptr;
  const std::string type = TypeAttribute(element);
  if (SameTextAscii(type, "node")) return TNodeAnnotationPointPersister::LoadFromXML(element, ADataModel);
  if (SameTextAscii(type, "static")) return TStaticAnnotationPointPersister::LoadFromXML(element, ADataModel);
  return nullptr;
}

void TNodeAnnotationPointPersister::SaveToXML(const TAnnotationPoint& APoint, pugi::xml_node& AElement) {
  const auto& point = dynamic_cast<const TNodeAnnotationPoint&>(APoint);
  AElement.append_attribute(plot_annotation_persistence::kType).set_value("node");
  // An empty node is not asked for its number; 0 is written in its place.
  WriteXmlInteger(AElement, "nodeid", point.Node() ? point.Node().ID() : 0);
}

std::unique_ptr<TAnnotationPoint> TNodeAnnotationPointPersister::LoadFromXML(const pugi::xml_node& AElement,
                                                                             TDataModel* ADataModel) {
  const auto id = ReadInteger(AElement, "nodeid");
  // Without a data model there is nothing to look the number up in: labels on nodes are then
  // dropped and lines lose those ends, while static points still load.
  if (!id || !ADataModel) return nullptr;
  // The node at its own position, else found by its number; null beyond the node count.
  const TNode node = ADataModel->Nodes().Get(*id);
  if (!node) return nullptr;
  // The point holds the node found now, not the number from the file. Loaded against a renumbered
  // mesh, it sticks to whichever node has that number.
  return std::make_unique<TNodeAnnotationPoint>(node);
}

void TStaticAnnotationPointPersister::SaveToXML(const TAnnotationPoint& APoint, pugi::xml_node& AElement) {
  const auto& point = dynamic_cast<const TStaticAnnotationPoint&>(APoint);
  AElement.append_attribute(plot_annotation_persistence::kType).set_value("static");
  // The coordinates sit one level deeper than the type: a label's anchor is stored as "Position",
  // within it "Point", and within that X, Y and Z.
  WritePointElement(AElement, "Point", point.Coord());
}

std::unique_ptr<TAnnotationPoint> TStaticAnnotationPointPersister::LoadFromXML(const pugi::xml_node& AElement,
                                                                               TDataModel*) {
  const pugi::xml_node point = FindXmlChild(AElement, "Point");
  // A static point always resolves: without a "Point" child it lies at the origin, so its label is
  // kept.
  return std::make_unique<TStaticAnnotationPoint>(point ? ReadPointElement(point) : TQvxPointRec{0, 0, 0});
}

}  // namespace qvx
