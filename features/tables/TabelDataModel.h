// The data behind a model-information window: one or more tables, each a table
// manager with its columns over a list of row objects, and per table the grid
// it is shown in (the window's, or one of the data's own without a window).
// Subclasses fill three steps that creation runs in a fixed order:
// CreateTables (row lists and managers with their captions), CreateColumns
// (before any row exists), FillRows.
//
//   std::unique_ptr<TTabelDataModel> data = TTabelDataModel::Create<TTableDataInputNodes>(project);
//   if (data->HasData()) form.Show(std::move(data));
//   data->AddTableToReport(report, 0, "3.2", true);   // "3.2 Input nodes.TXT"
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "features/tables/base/TableFormatters.h"
#include "features/tables/base/TableManager.h"
#include "visualization/core/VisualizationData.h"

namespace qvx {

class TDataModel;
class TReportResultData;

// The grid a table is shown in.
class TModelTableGrid {
public:
  virtual ~TModelTableGrid() = default;
  virtual TTableManager* TableManager() const = 0;
  virtual void SetTableManager(TTableManager* AManager) = 0;
};

// A grid without a window: it only points at the table (row hints, reports).
class THeadlessTableGrid final : public TModelTableGrid {
public:
  TTableManager* TableManager() const override { return FTableManager; }
  void SetTableManager(TTableManager* AManager) override { FTableManager = AManager; }

private:
  TTableManager* FTableManager = nullptr;
};

// One entry per table: a grid or null. Each entry knows whether the list frees
// its grid (grids the data made itself) or not (a window's grids).
class TModelTableGridList {
public:
  TModelTableGridList() = default;
  TModelTableGridList(const TModelTableGridList&) = delete;
  TModelTableGridList& operator=(const TModelTableGridList&) = delete;
  ~TModelTableGridList();
  int Count() const { return static_cast<int>(FItems.size()); }
  // EListError "List index out of bounds (%d)" outside the list.
  TModelTableGrid* Items(int AIndex) const;
  bool Owns(int AIndex) const;
  // Frees the entry's grid when the list owns it, then stores AGrid.
  void SetItem(int AIndex, TModelTableGrid* AGrid, bool AOwned);
  void Add(TModelTableGrid* AGrid, bool AOwned);

private:
  struct TEntry {
    TModelTableGrid* Grid = nullptr;
    bool Owned = false;
  };
  void CheckIndex(int AIndex) const;
  std::vector<TEntry> FItems;
};

// The rows of one table: objects the list owns (rows made for the table) or
// borrows (rows of the data model).
class TObjectRowList {
public:
  explicit TObjectRowList(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}
  TObjectRowList(const TObjectRowList&) = delete;
  TObjectRowList& operator=(const TObjectRowList&) = delete;
  ~TObjectRowList();
  bool OwnsObjects() const { return FOwnsObjects; }
  int Count() const { return static_cast<int>(FItems.size()); }
  // EListError "List index out of bounds (%d)" outside the list.
  TObject* Items(int AIndex) const;
  // A row the list owns.
  void Add(std::unique_ptr<TObject> ARow);
  // A row the list borrows (EInvalidOperation for an owning list).
  void AddBorrowed(TObject* ARow);
  void Reserve(int ACount) { FItems.reserve(static_cast<std::size_t>(ACount)); }
  void Clear();

private:
  bool FOwnsObjects = true;
  std::vector<TObject*> FItems;
};

// The row lists of the tables, in table order.
using TObjectListList = std::vector<std::unique_ptr<TObjectRowList>>;

// A column whose items are the rows of a row list it does not own.
class TObjectRowListColumn : public TColumn {
public:
  TObjectRowListColumn(const TColumnClasses& AClasses, const TObjectRowList* AList) : TColumn(AClasses), FList(AList) {}
  std::string ClassName() const override { return "TObjectRowListColumn"; }
  int GetCount() const override { return FList ? FList->Count() : 0; }
  const void* GetItems(int AIndex) const override { return FList->Items(AIndex); }

private:
  const TObjectRowList* FList = nullptr;
};

// A unit text as a column shows it: trimmed of blanks at both ends, except a
// unit of exactly one blank, which stays.
std::string TrimColumnUnit(const std::string& AUnit);

class TTabelDataModel : public TVisualizationDataBase {
public:
  // Makes the data of the kind T for the project and runs its three steps.
  // Kinds that need more than the project take the rest after it.
  template <class T, class... TArgs>
  static std::unique_ptr<T> Create(TVisualizationProject_Abstract* AProjectManager, TArgs&&... AArgs) {
    std::unique_ptr<T> data(new T(AProjectManager, std::forward<TArgs>(AArgs)...));
    static_cast<TTabelDataModel*>(data.get())->Construct();
    return data;
  }

  ~TTabelDataModel() override;
  TTabelDataModel(const TTabelDataModel&) = delete;
  TTabelDataModel& operator=(const TTabelDataModel&) = delete;
  std::string ClassName() const override { return "TTabelDataModel"; }

  // A project manager is set and its model is 3D.
  bool GetIs3D() const override;
  // A model-information table opens in a window of its own, outside the project's view list, and no stored-view
  // kind names it: there is nothing to keep or read back.
  void SaveToXML(pugi::xml_node&) const override {}
  void LoadFromXML(const pugi::xml_node&) override {}
  // Null here: data that can be copied answers a new instance for the same project.
  std::unique_ptr<TVisualizationDataBase> Clone() const override { return nullptr; }
  using TVisualizationDataBase::Initialize;

  // Shows table AIndex in the grid (null: in a grid of the data's own, freed
  // with the data): the grid gets the table's manager, which computes its
  // exponent factors. EListError outside the tables.
  virtual void Initialize(TModelTableGrid* ATableGrid, int AIndex);
  // Row list AIndex holds a row; EListError outside the tables.
  bool HasData(int AIndex) const;
  // A table has data.
  bool HasData() const;
  int NrTabels() const { return static_cast<int>(FTableDataList.size()); }
  int NrTabelWithDatas() const;
  // The whole table as text (plain headers) in UTF-8 with a byte-order mark;
  // EFCreateError when the file cannot be written.
  void SaveToFile(int AIndex, const std::string& AFileName);
  // The same with the report's text conversion.
  void SaveToReportFile(int AIndex, const std::string& AFileName);
  // Writes table AIndex as "<chapter> <caption>.TXT" (a valid file name) into
  // the report's working folder and registers the chapter; headers in report
  // text with AConvertText, else plain.
  virtual void AddTableToReport(TReportResultData& AReportResultData, int AIndex, const std::string& AChapterNr,
                                bool AConvertText);
  // The row count of table AIndex, shown in a grid of the data's own.
  virtual int GetRowHint(int AIndex);

  const std::string& Caption() const { return FCaption; }
  virtual void SetCaption(const std::string& AValue) { FCaption = AValue; }
  std::int32_t ColorScheme() const { return FColorScheme; }
  virtual void SetColorScheme(std::int32_t AValue) { FColorScheme = AValue; }
  TDataModel* DataModel() const { return FDataModel; }
  // EListError outside the tables.
  TTableManager* TableManager(int AIndex) const;
  TObjectRowList& RowList(int AIndex) const;
  const TModelTableGridList& TableGridList() const { return FTableGridList; }

protected:
  explicit TTabelDataModel(TVisualizationProject_Abstract* AProjectManager);
  virtual void CreateTables() = 0;
  virtual void FillRows() = 0;
  virtual void CreateColumns() = 0;

  // A table with its caption and a row list that owns its rows or borrows
  // them; its index.
  int AddTable(const std::string& ACaption, bool AOwnsRows);
  // Appends a column over the rows of table ATable: the fixed formatter and
  // user interface for the key column, else the default ones, and the adaptor
  // class TAdaptor set up by ASetUp; the header, and the unit the adaptor
  // gives for the data model.
  template <class TAdaptor, class TSetUp>
  TColumn* AddTableColumn(int ATable, bool AKeyColumn, const std::string& AHeader, TSetUp&& ASetUp) {
    const TColumnClasses classes =
        AKeyColumn ? ColumnClasses<TFixedColumnFormatter, TFixedColumnUserInterface, TAdaptor>()
                   : ColumnClasses<TDefaultColumnFormatter, TDefaultColumnUserInterface, TAdaptor>();
    auto column = std::make_unique<TObjectRowListColumn>(classes, &RowList(ATable));
    auto& adaptor = static_cast<TAdaptor&>(*column->ColumnDataAdaptor());
    ASetUp(adaptor);
    column->SetHeader(AHeader);
    column->SetDataUnit(TrimColumnUnit(adaptor.DataUnit(FDataModel)));
    TColumn* added = column.get();
    TableManager(ATable)->ColumnList().Add(std::move(column));
    return added;
  }
  // Rebuilds the rows: the row lists emptied, FillRows, the managers' maps anew.
  void RebuildRows();

private:
  // The three steps, the grid entries, the managers' maps.
  void Construct();
  void CheckIndex(int AIndex) const;
  void WriteTable(int AIndex, const std::string& AFileName, TTextConversionFunction AConvert);

  TDataModel* FDataModel = nullptr;  // not owned
  TModelTableGridList FTableGridList;
  TTableManagerList FTableManagerList;
  TObjectListList FTableDataList;
  std::int32_t FColorScheme = 0;
  std::string FCaption;
};

// Makes model-information data of one kind for a project (the menus keep such references).
using TTableDataModelClass = std::unique_ptr<TTabelDataModel> (*)(TVisualizationProject_Abstract* AProjectManager);

// The class reference of the kind T: TableDataModelClass<TTableDataInputNodes>().
template <class T>
TTableDataModelClass TableDataModelClass() {
  return [](TVisualizationProject_Abstract* AProjectManager) -> std::unique_ptr<TTabelDataModel> {
    return TTabelDataModel::Create<T>(AProjectManager);
  };
}

}  // namespace qvx
