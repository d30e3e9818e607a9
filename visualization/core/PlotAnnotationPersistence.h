// Writing and reading plot annotations as XML, for the views' own annotations
// and for the project's annotation file. Each annotation is an "Annotation"
// element whose "type" is "label", "line" or "measurement"; anchor points are
// elements whose "type" is "node" (a node number) or "static" (a point).
// The values of an annotation and of a point are its element's direct children
// (nested annotations are loaded as annotations of their own, never read as the
// values of the one around them).
//
// Reading forgives what a changed project leaves behind: an annotation of an
// unknown type is skipped, a label whose point cannot be resolved (a node that
// no longer exists) is dropped, a line keeps an end it cannot resolve as none.
// A value that is no value of its kind, or an enumeration value outside its
// range, raises EConvertError naming the element.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}

namespace qvx {

class TAnnotationPoint;
class TDataModel;
class TLineAnnotation;
class TPlotAnnotation;
class TPlotAnnotationList;

class TPlotAnnotationListPersister {
public:
  // Under a new child ATag of AParent (under AParent itself when ATag is empty).
  static void SaveToXML(const TPlotAnnotationList& AAnnotations, pugi::xml_node& AParent, std::string_view ATag);
  // Clears the list, then loads every "Annotation" below the first ATag element
  // below AParent (none: the list stays empty). On an error the list is left empty.
  static void LoadFromXML(TPlotAnnotationList& AAnnotations, const pugi::xml_node& AParent, TDataModel* ADataModel,
                          std::string_view ATag);
};

class TPlotAnnotationPersister {
public:
  static void SaveToXML(const TPlotAnnotation& AAnnotation, pugi::xml_node& AParent);
  // Null for an annotation type it does not know or a label without a point.
  static std::unique_ptr<TPlotAnnotation> LoadFromXML(const pugi::xml_node& AElement, TDataModel* ADataModel);
};

class TLabelAnnotationPersister {
public:
  static void SaveToXML(const TPlotAnnotation& AAnnotation, pugi::xml_node& AElement);
  static std::unique_ptr<TPlotAnnotation> LoadFromXML(const pugi::xml_node& AElement, TDataModel* ADataModel);
};

class TLineAnnotationPersister {
public:
  static void SaveToXML(const TPlotAnnotation& AAnnotation, pugi::xml_node& AElement);
  static std::unique_ptr<TPlotAnnotation> LoadFromXML(const pugi::xml_node& AElement, TDataModel* ADataModel);

protected:
  // The type the line is saved as, and the annotation a load makes.
  static constexpr const char* kType = "line";
  static std::unique_ptr<TLineAnnotation> CreateAnnotation();
  static void SaveLine(const TPlotAnnotation& AAnnotation, pugi::xml_node& AElement, const char* AType);
  static void LoadLine(TLineAnnotation& ALine, const pugi::xml_node& AElement, TDataModel* ADataModel);
};

class TMeasurementAnnotationPersister : public TLineAnnotationPersister {
public:
  static void SaveToXML(const TPlotAnnotation& AAnnotation, pugi::xml_node& AElement);
  static std::unique_ptr<TPlotAnnotation> LoadFromXML(const pugi::xml_node& AElement, TDataModel* ADataModel);

protected:
  static constexpr const char* kType = "measurement";
  static std::unique_ptr<TLineAnnotation> CreateAnnotation();
};

class TAnnotationPointPersister {
public:
  // A new element ATag; EInvalidPlotAnnotationType "Invalid type: %s" for a point of another class.
  static void SaveToXML(const TAnnotationPoint& APoint, pugi::xml_node& AParent, std::string_view ATag);
  // The point of the first ATag element below AParent; null when there is
  // none, its type is unknown or its node does not exist.
  static std::unique_ptr<TAnnotationPoint> LoadFromXML(const pugi::xml_node& AParent, std::string_view ATag,
                                                       TDataModel* ADataModel);
};

class TNodeAnnotationPointPersister {
public:
  static void SaveToXML(const TAnnotationPoint& APoint, pugi::xml_node& AElement);
  static std::unique_ptr<TAnnotationPoint> LoadFromXML(const pugi::xml_node& AElement, TDataModel* ADataModel);
};

class TStaticAnnotationPointPersister {
public:
  static void SaveToXML(const TAnnotationPoint& APoint, pugi::xml_node& AElement);
  static std::unique_ptr<TAnnotationPoint> LoadFromXML(const pugi::xml_node& AElement, TDataModel* ADataModel);
};

}  // namespace qvx
