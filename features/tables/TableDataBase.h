// The view data of result tables: what every result table has (the report item
// it shows, the kind of rows it lists, smoothing and state-parameter choices),
// the table manager it fills and the constructor that fills it, and the text
// export of the table to a file and to a report. The structure tables and the
// cross-section, soil, model and structural-forces tables derive from it.
//
// A table is filled into the table manager of its window's grid, or, without
// one, into a manager of its own (for a row count or a report). The columns of
// a fill refer to the rows its constructor keeps: the manager filled last must
// outlive this object, which empties it when the constructor goes (a new fill,
// or its destruction).
//
//   data.SetTableType(item);
//   data.Initialize(&grid.TableManager(), progress);
//   data.SaveToFile(path);
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "features/tables/base/TableProgress.h"
#include "project/GlobalDataModelDefinitions.h"
#include "visualization/core/VisualizationData.h"

namespace qvx {

class TDataModel;
class TReportInformation;
class TReportResultData;
class TTableConstructor;
class TTableManager;

class TTableDataBase : public TVisualizationDataBase {
public:
  explicit TTableDataBase(TVisualizationProject_Abstract* AProjectManager);
  ~TTableDataBase() override;
  std::string ClassName() const override { return "TTableDataBase"; }

  // A project manager is set and its model is 3D.
  bool GetIs3D() const override;

  // The table item to show for a report item: a table item itself; otherwise
  // the catalogue's related table item for the project type, call type and the
  // table's structure types (the item's own related table, else one of its
  // category or a parent category, else the default table item).
  virtual const TReportInformation& GetRelatedTableType(const TReportInformation& AItem) const;
  virtual TStructureTypeSet GetTableStructureTypes() const { return {}; }
  virtual TTableDataType GetDisplayTypeOf(TNSPMPType AType) const { return FDisplayType; }
  // Fills the table into the manager (null: into one of the object's own).
  virtual void Initialize(TTableManager* ATable, const TTableProgressEvent& AOnProgress) {}
  virtual void ReInitialize(TTableManager* ATable, const TTableProgressEvent& AOnProgress) {}
  using TVisualizationDataBase::Initialize;
  using TVisualizationDataBase::ReInitialize;
  virtual bool IsCrossection() const { return false; }
  // Whether the table's rows hold values of the result (every result by default).
  virtual bool RowsHold(TContourType AType) const { return true; }
  // Fills a table of the object's own and answers its row count.
  virtual int GetRowHint();

  const TReportInformation& TableType() const { return *FTableType; }
  // A copy of the related table item; the display type follows its default location kind. Exception "Unexpected
  // type: %d" for an item whose location kind has no table here: the table keeps its item and display type.
  void SetTableType(const TReportInformation& AItem);
  // Whether the table shows values of the report item: its related table's location kind has a table here and
  // one of its value columns (or a table of locations) is one the table's rows hold.
  bool CanShow(const TReportInformation& AItem) const;
  TTableDataType DisplayType() const { return FDisplayType; }
  void SetDisplayType(TTableDataType AValue) { FDisplayType = AValue; }
  bool Smoothed() const { return FSmoothed; }
  void SetSmoothed(bool AValue) { FSmoothed = AValue; }
  std::int32_t StateParameterIndex() const { return FStateParameterIndex; }
  void SetStateParameterIndex(std::int32_t AValue) { FStateParameterIndex = AValue; }
  TModelComponentType ElementType() const { return FElementType; }
  void SetElementType(TModelComponentType AValue) { FElementType = AValue; }
  TDataModel* DataModel() const;
  TTableManager* Table() const { return FTable; }
  TTableConstructor* TableConstructor() const { return FTableConstructor.get(); }

  // The whole table at full precision as UTF-8 text with a byte-order mark and
  // CR LF lines; nothing before the table was filled. False when it cannot be written.
  bool SaveToFile(const std::string& AFileName) const;
  // Fills a table of the object's own and writes it as the report's chapter
  // "<chapter> <caption>" into the report's working folder (the name made a
  // valid file name); as displayed with AConvertText, else at full precision.
  void AddTableToReport(TReportResultData& AReportResultData, const std::string& AChapterNr, bool AConvertText);

protected:
  // The manager the next fill goes into: AOuter, or a new one of the object's own.
  TTableManager* UseTable(TTableManager* AOuter);
  void SetTableConstructor(std::unique_ptr<TTableConstructor> AValue);
  void ResetTableConstructor();
  // A copy of the item as it is; the display type stays.
  void AssignTableType(const TReportInformation& AItem);

private:
  std::int32_t FStateParameterIndex = -1;
  bool FSmoothed = false;
  std::unique_ptr<TTableManager> FOwnTable;
  TTableManager* FTable = nullptr;
  std::unique_ptr<TTableConstructor> FTableConstructor;
  TModelComponentType FElementType = TModelComponentType::esBeam;
  std::unique_ptr<TReportInformation> FTableType;
  TTableDataType FDisplayType = TTableDataType::tdStructureNodes;
};

// Writes lines as UTF-8 with a byte-order mark, each ended by CR LF; false when the file cannot be written.
bool WriteTableTextFile(const std::string& AFileName, const std::vector<std::string>& ALines);

}  // namespace qvx
