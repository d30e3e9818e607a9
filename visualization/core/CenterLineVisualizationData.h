// The centre lines of a view's structural forces: lines through volume-modelled
// piles and walls along which forces are integrated and drawn. A view keeps its
// own list, saved with it ("CenterLines"); the structural-forces side of the
// program implements the list and installs a factory at start-up, so that this
// layer only knows the operations a view needs.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/MulticastEvent.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Object.h"

namespace pugi {
class xml_node;
}

namespace qvx {

class TCenterLine;
class TCenterLineCriteriaObject;
class TStructuralForcesCenterLine;
class TVisualizationData;
class TVisualizationProject_Abstract;

class TStructuralForcesCenterLinesList : public TObject {
public:
  // Makes the implementation's list; installed by the structural-forces side.
  using TFactory = std::function<std::unique_ptr<TStructuralForcesCenterLinesList>()>;
  static void SetFactory(TFactory AFactory);
  // A new list from the installed factory; null when none is installed.
  static std::unique_ptr<TStructuralForcesCenterLinesList> Create();

  TStructuralForcesCenterLinesList() = default;
  ~TStructuralForcesCenterLinesList() override = default;
  TStructuralForcesCenterLinesList(const TStructuralForcesCenterLinesList&) = delete;
  TStructuralForcesCenterLinesList& operator=(const TStructuralForcesCenterLinesList&) = delete;
  std::string ClassName() const override { return "TStructuralForcesCenterLinesList"; }

  // Told with each centre line added to the list.
  TMulticastEvent<TStructuralForcesCenterLine*>& OnAdded() { return FOnAdded; }

  // Writes the lines as children of ARoot.
  virtual void SaveToXML(pugi::xml_node& ARoot) const = 0;
  // Reads the lines under ARoot; a line refers to the project's own centre line
  // data (AProjectCenterLines) where it names one, is sampled in the project
  // AProject, with or without smoothing. Malformed content raises the
  // implementation's error and leaves the list as it was.
  virtual void LoadFromXML(const pugi::xml_node& ARoot, TStructuralForcesCenterLinesList* AProjectCenterLines,
                           TVisualizationProject_Abstract* AProject, bool AUseSmoothing) = 0;
  // Appends the line, which the list takes; OnAdded tells of it.
  virtual void AddCenterLine(TStructuralForcesCenterLine* ACenterLine) = 0;
  // The contour type of the evaluator of every segment of every line, in
  // order; the first evaluator that refuses it raises, the ones before keep it.
  virtual void SetContourType(TContourType AContourType) = 0;

protected:
  // For the implementation's Add.
  void NotifyAdded(TStructuralForcesCenterLine* ALine) { FOnAdded.Notify(ALine); }

private:
  TMulticastEvent<TStructuralForcesCenterLine*> FOnAdded{this};
};

// Makes the segments of a view's structural-forces centre line from the
// project's centre line it copies and the detection criterion that line came
// from (null: none). The structural-forces side installs it at start-up; the
// project's centre-lines manager asks it for every line a view gets, and the
// plot's "add" does when the project keeps no manager.
class ICenterLineSegmentGenerator {
public:
  virtual ~ICenterLineSegmentGenerator() = default;
  // Nothing when the line has segments already.
  virtual void GenerateSegments(TStructuralForcesCenterLine& ALine, TCenterLine& ACenterLine,
                                TCenterLineCriteriaObject* ACriteria, TVisualizationData& AData) = 0;
};
// The installed generator (null: none), and the one to install (null: none); the previous one is handed back.
ICenterLineSegmentGenerator* CenterLineSegmentGenerator();
std::unique_ptr<ICenterLineSegmentGenerator> SetCenterLineSegmentGenerator(
    std::unique_ptr<ICenterLineSegmentGenerator> AGenerator);

// What a view holds of the structural-forces centre lines.
class TCenterLineVisualizationData : public TObject {
public:
  // Its list from the installed factory (none when no factory is installed).
  TCenterLineVisualizationData();
  ~TCenterLineVisualizationData() override;
  TCenterLineVisualizationData(const TCenterLineVisualizationData&) = delete;
  TCenterLineVisualizationData& operator=(const TCenterLineVisualizationData&) = delete;
  std::string ClassName() const override { return "TCenterLineVisualizationData"; }

  TStructuralForcesCenterLinesList* StructuralForcesCenterLines() const { return FStructuralForcesCenterLines.get(); }
  // The list's; nothing without a list (the line is then freed).
  void AddCenterLine(TStructuralForcesCenterLine* ACenterLine);
  void SetContourType(TContourType AContourType);

private:
  std::unique_ptr<TStructuralForcesCenterLinesList> FStructuralForcesCenterLines;
};

}  // namespace qvx
