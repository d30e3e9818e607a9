// Recording fakes of what the viewer's project manager reaches, for its
// scripting objects, plots and stored state, in the subsystems above it (see
// VistarScriptingServices.h): plots and plot types, the view factory and the
// cross-section points, the active view, the curve points with the curves
// manager and the result types, the global plot annotations, the stored views
// and the helper makers. A guard installs them all for its life and puts back
// what was installed before; every call lands in Calls, in order.
//
//   ScopedVistarScripting scripting;
//   TVistarProjectManager manager(...);
//   manager.HandleCommand("addmodelview");     // scripting.Calls.back() == "Views.AddModelView"
//
// View data for plots: TFakeViewData (a plot's, with its leading contour type
// and structure types) and TFakeChartData (a chart's: no plot).
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/manager/CalculationStage.h"
#include "project/manager/VistarScriptingServices.h"
#include "project/manager/VistarProjectManager.h"

namespace qvx::test {

// The visualization data of a plot's view.
struct TFakeViewData : TObject {
  TFakeViewData(TContourType AContourType, TModelComponentSet AStructureTypes)
      : LeadingContourType(AContourType), StructureTypes(AStructureTypes) {}
  std::string ClassName() const override { return "TFakeViewData"; }
  // Handed out unchanged by DescribeViewData, together with StructureTypes; nothing here checks
  // that the two fit each other.
  TContourType LeadingContourType;
  TModelComponentSet StructureTypes;
};
// The data of a chart's view: no plot.
struct TFakeChartData : TObject {
  // DescribeViewData casts to TFakeViewData, so this type makes it return false and leave both
  // output arguments as they were.
  std::string ClassName() const override { return "TFakeChartData"; }
};

// A plot that remembers what it was made with and whom it synchronizes with.
class TFakePlot : public TObservablePlot_Virtual {
  QVX_METACLASS(TFakePlot, TObservablePlot_Virtual)

public:
  // CreatePlot calls this straight after Create, because the metaclass creation takes no plot
  // arguments. Until then the phase is null and the two types hold their none values. The view
  // data and phase are kept as plain pointers.
  void Setup(TObject* AViewData, TCalculationPhase* APhaseStage, TContourType AContourType,
             TStructureType AStructureType) {
    FViewData = AViewData;
    PhaseStage = APhaseStage;
    ContourType = AContourType;
    StructureType = AStructureType;
  }
  void AddFormSynchronization(const TPlotFormSynchronization& ASynchronization) override {
    // Keeps the address, not a copy, so the synchronization has to stay alive for as long as a
    // test reads the list. Adding the same one twice gives two entries.
    Synchronizations.push_back(&ASynchronization);
  }
  TCalculationPhase* PhaseStage = nullptr;
  TContourType ContourType = TContourType::ctNone;
  TStructureType StructureType = TStructureType::fsNone;
  std::vector<const TPlotFormSynchronization*> Synchronizations;
};

class TFakePlotTypes : public TQvxObservableObject {
  QVX_METACLASS(TFakePlotTypes, TQvxObservableObject)
};
class TFakeResultTypes : public TQvxObservableObject {
  QVX_METACLASS(TFakeResultTypes, TQvxObservableObject)
};
// The helper objects the subsystems above make.
class TFakeHelperObject : public TQvxObject {
  QVX_METACLASS(TFakeHelperObject, TQvxObject)
};

class TFakeCurvePoint : public TCurvePoint_Virtual {
public:
  // The log is held by reference and has to outlive the point; GetPoint passes the log that its
  // TFakeCurvePoints writes to.
  TFakeCurvePoint(std::vector<std::string>& ACalls, std::string AName) : FCalls(ACalls), FName(std::move(AName)) {}
  // Logs whether a model was given and how many proxies came with it. A point named "P" with a
  // null model and an empty span gives "CurvePoint.InitializeDataFrom P nil 0". The data model
  // argument leaves no trace.
  void InitializeDataFrom(TDataModel*, TModel* AModel, std::span<TEntityProxy* const> AEntityProxies) override {
    FCalls.push_back(Format("CurvePoint.InitializeDataFrom %s %s %d",
                            {FName, AModel ? "model" : "nil", static_cast<int>(AEntityProxies.size())}));
  }
  void SetRigidBodyProperties() override { FCalls.push_back("CurvePoint.SetRigidBodyProperties " + FName); }

private:
  std::vector<std::string>& FCalls;
  std::string FName;
};

class TFakeCurvePoints : public TCurvePoints_Virtual {
  QVX_METACLASS(TFakeCurvePoints, TCurvePoints_Virtual)

public:
  // Null until CreateCurvePoints sets it. The recording methods dereference it without a check, so
  // it must be set before the first of them runs.
  std::vector<std::string>* Calls = nullptr;
  // Copied from the guard when the curve points are created. To change the outcome for an existing
  // object, set the flag here rather than on the guard.
  bool FailCPS = false;
  bool FailDatabase = false;

  // Logs the identification and the origin; the point and the two trailing texts do not reach the
  // log.
  void AddPoint(const TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin, const std::string& AIdentification,
                const std::string&, const std::string&) override {
    Calls->push_back(Format("CurvePoints.AddPoint %s %s", {AIdentification, EnumName(AOrigin)}));
    (void)APoint;
  }
  void ClearPoints(TCurvePointType AType, TCurvePointCalcOrigin AOrigin) override {
    Calls->push_back(Format("CurvePoints.ClearPoints %s %s", {EnumName(AType), EnumName(AOrigin)}));
  }
  TCurvePoint_Virtual* GetPoint(const TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin) override {
    // Joins id and origin with a slash, so a point with ID 12 gets a name starting "12/". This
    // name ends the entries the point writes later.
    const std::string name = Format("%d/%s", {APoint.ID(), EnumName(AOrigin)});
    // Makes a new point on each call, even for the same ID and origin, and logs nothing itself.
    // Pointers returned earlier stay valid when the vector grows, because it moves the owning
    // pointers and not the points.
    FPoints.push_back(std::make_unique<TFakeCurvePoint>(*Calls, name));
    return FPoints.back().get();
  }
  void SaveToCPSFile(const std::string& AFileName) override {
    Calls->push_back("CurvePoints.SaveToCPSFile");
    // Raised after the call is logged but before the file is opened, so a failed save still shows
    // in the log and leaves an existing file untouched.
    if (FailCPS) throw EInOutError("disk full");
    WriteText(AFileName, "SoilNodes\n");
  }
  void SaveToNSLFile(const std::string& AFileName) override {
    Calls->push_back("CurvePoints.SaveToNSLFile");
    WriteText(AFileName, "<NodeStressPoints/>");
  }
  void WriteToProjectDatabase(TProjectDBFacade_Abstract*, TDataModel*, TCurvePointCalcOrigin AOrigin) override {
    Calls->push_back(Format("CurvePoints.WriteToProjectDatabase %s", {EnumName(AOrigin)}));
    // As with the CPS save, the entry is already in the log when this raises.
    if (FailDatabase) throw Exception("database is locked");
  }
  void SyncWithSelection(TSelectionManager&, TCurvePointType AType) override {
    Calls->push_back(Format("CurvePoints.SyncWithSelection %s", {EnumName(AType)}));
  }
  void SyncWithSelectionNDM(TSelectionManager&, TCurvePointType AType, TProjectDBFacade_Abstract*,
                            TDataModel*) override {
    Calls->push_back(Format("CurvePoints.SyncWithSelectionNDM %s", {EnumName(AType)}));
  }

private:
  static void WriteText(const std::string& AFileName, const std::string& AText) {
    // Binary mode keeps "\n" as a single byte on Windows too, so the content is the same on each
    // platform. An existing file is emptied first.
    std::FILE* file = std::fopen(AFileName.c_str(), "wb");
    if (!file) throw EInOutError("Cannot create " + AFileName);
    std::fwrite(AText.data(), 1, AText.size(), file);
    std::fclose(file);
  }
  // Owns the points given out by GetPoint; they die with this object.
  std::vector<std::unique_ptr<TFakeCurvePoint>> FPoints;
};

// Over the data model's nodes, stress points and structures.
class TFakeCurvesManager : public TCurvesManager_Virtual {
public:
  // Takes the addresses of containers inside ADataModel, so it must not be null. Both lists are
  // built over the same nodes, stress points and structures.
  explicit TFakeCurvesManager(TDataModel* ADataModel)
      : DataModel(ADataModel),
        PreCalc(&ADataModel->Nodes(), &ADataModel->StressPoints(), &ADataModel->StructureList()),
        PostCalc(&ADataModel->Nodes(), &ADataModel->StressPoints(), &ADataModel->StructureList()) {}
  // Points into this manager, so the caller must not free it, and it is valid only as long as the
  // manager lives.
  TNodeStressPointList* CurvePointsPreCalc() override { return &PreCalc; }
  TNodeStressPointList* CurvePointsPostCalc() override { return &PostCalc; }
  bool HasOwnCurveDataContainer() const override { return OwnContainer; }
  bool NodeSelection() const override { return SelectsNodes; }
  TDataModel* DataModel;
  TNodeStressPointList PreCalc;
  TNodeStressPointList PostCalc;
  bool OwnContainer = true;
  bool SelectsNodes = false;
  // Filled by CreateCurvesManager before the test's hook runs, so the hook can already call it.
  TCurvePointCreatedProc OnCurvePointCreated;
};

// The installed parts hold a plain pointer back to the guard, so it must outlive whatever still
// calls them. Nested guards have to end in reverse order, or an outer one's fakes would be put
// back after it is gone.
class ScopedVistarScripting {
public:
  // Every call, in order, as "Part.Operation args".
  std::vector<std::string> Calls;
  // What the parts do.
  bool FailAnnotationsSave = false;
  // Read once, when curve points are created: set it before that moment. FailAnnotationsSave, by
  // contrast, is read at each save.
  bool FailCPS = false;
  bool FailDatabase = false;
  // The annotation file's text as the fake reads it; "damaged" makes LoadFromXML raise.
  std::string LoadedAnnotations;
  std::string AnnotationsToSave = "<PlotAnnotations/>";
  // The parts made for the last project manager.
  TFakeCurvePoints* CurvePoints = nullptr;
  // Not owned, and not reset when the object dies: use it only while the project manager's curves
  // manager lives. Each new one made replaces the pointer.
  TFakeCurvesManager* CurvesManager = nullptr;
  // Called when the curves manager is made (it may add curve points then).
  std::function<void(TFakeCurvesManager&)> OnCurvesManagerMade;

  ScopedVistarScripting() {
    // Each setter returns what it replaces, which is kept for the destructor to put back.
    FPrevious.Plots = SetVistarPlotServices(std::make_shared<TPlots>(this));
    FPrevious.Views = SetVistarViewFactory(std::make_shared<TViews>(this));
    FPrevious.ActiveView = SetVistarActiveView(std::make_shared<TActiveView>(this));
    FPrevious.Curves = SetVistarCurvesServices(std::make_shared<TCurves>(this));
    // This part and the next two are installed as makers, so each request gets a fresh object,
    // while the four services above are single shared objects.
    FPrevious.CrossSection = SetCrossSectionPointsMaker([this] { return std::make_unique<TCrossSection>(this); });
    FPrevious.Annotations = SetVistarPlotAnnotationsFactory([this] { return std::make_unique<TAnnotations>(this); });
    FPrevious.StoredViews = SetVistarStoredViewListFactory([this] { return std::make_unique<TStoredViews>(this); });
    // The order matters: the destructor gives the first saved maker back to kind 0, the second to
    // kind 1 and so on. The list must therefore follow the enum's numeric order from 0 without
    // gaps.
    for (const TVistarHelperObject kind : {TVistarHelperObject::vhoDataDumpHelper, TVistarHelperObject::vhoPlotFactory,
                                           TVistarHelperObject::vhoNewDataModelHelper})
      FPrevious.Helpers.push_back(SetVistarHelperObjectMaker(kind, [this, kind](TVistarProjectManager& AManager) {
        Calls.push_back("Helper.Create " + std::string(EnumName(kind)));
        // The data dump helper and the plot factory live in the project's object
        // manager, the database helper in none.
        QvxPtr<TFakeHelperObject> helper = TFakeHelperObject::Create(
            kind == TVistarHelperObject::vhoNewDataModelHelper ? nullptr : AManager.ObjectManager());
        // Drops the three-letter prefix: "vhoPlotFactory" becomes "PlotFactory".
        helper->SetName(std::string(EnumName(kind)).substr(3));
        return QvxPtr<TQvxObject>(helper.release());
      }));
  }
  ~ScopedVistarScripting() {
    // Runs before the members are destroyed, so Calls and the flags still exist while the fakes
    // are being replaced. What the setters return here, this guard's own parts, is dropped.
    SetVistarPlotServices(std::move(FPrevious.Plots));
    SetVistarViewFactory(std::move(FPrevious.Views));
    SetVistarActiveView(std::move(FPrevious.ActiveView));
    SetVistarCurvesServices(std::move(FPrevious.Curves));
    SetCrossSectionPointsMaker(std::move(FPrevious.CrossSection));
    SetVistarPlotAnnotationsFactory(std::move(FPrevious.Annotations));
    SetVistarStoredViewListFactory(std::move(FPrevious.StoredViews));
    // Counts along with Helpers, relying on the order in which the constructor saved them.
    int kind = 0;
    for (TVistarHelperObjectMaker& maker : FPrevious.Helpers)
      SetVistarHelperObjectMaker(static_cast<TVistarHelperObject>(kind++), std::move(maker));
  }
  // A copy would restore the previous parts a second time, while the installed fakes went on
  // pointing at the first guard. Deleting the copy also rules out moving.
  ScopedVistarScripting(const ScopedVistarScripting&) = delete;
  ScopedVistarScripting& operator=(const ScopedVistarScripting&) = delete;

  // The calls that start with APrefix.
  std::vector<std::string> CallsOf(const std::string& APrefix) const {
    // Searching backwards from position 0 can match only at the start of a call. "Views."
    // therefore finds "Views.AddModelView" but not "StoredViews.DeleteAll", and an empty prefix
    // returns all calls.
    std::vector<std::string> result;
    for (const std::string& call : Calls)
      if (call.rfind(APrefix, 0) == 0) result.push_back(call);
    return result;
  }

private:
  struct TPlots : IVistarPlotServices {
    explicit TPlots(ScopedVistarScripting* AOwner) : Owner(AOwner) {}
    bool DescribeViewData(TObject* AViewData, TContourType& AContourType,
                          TModelComponentSet& AStructureTypes) const override {
      // Gives null for a null pointer as well as for another type, so both count as "no plot".
      const auto* data = dynamic_cast<const TFakeViewData*>(AViewData);
      if (!data) return false;
      AContourType = data->LeadingContourType;
      AStructureTypes = data->StructureTypes;
      return true;
    }
    QvxPtr<TObservablePlot_Virtual> CreatePlot(TQvxObjectManager* AObjectManager, TObject* AViewData,
                                               TCalculationPhase* APhaseStage, TContourType AContourType,
                                               TStructureType AStructureType) override {
      // Logged before the plot is made. A missing phase is written as "nil" so that the entry
      // still has three arguments.
      Owner->Calls.push_back(
          Format("Plots.CreatePlot %s %s %s", {ContourTypeIdentifiers()[AContourType], EnumName(AStructureType),
                                               APhaseStage ? APhaseStage->Name() : std::string("nil")}));
      // Held by its concrete type so that Setup can be called; release then passes ownership on to
      // the base-typed pointer.
      QvxPtr<TFakePlot> plot = TFakePlot::Create(AObjectManager);
      plot->Setup(AViewData, APhaseStage, AContourType, AStructureType);
      return QvxPtr<TObservablePlot_Virtual>(plot.release());
    }
    QvxPtr<TQvxObservableObject> CreatePlotTypes(TQvxObjectManager* AObjectManager) override {
      Owner->Calls.push_back("Plots.CreatePlotTypes");
      return QvxPtr<TQvxObservableObject>(TFakePlotTypes::Create(AObjectManager).release());
    }
    ScopedVistarScripting* Owner;
  };
  struct TCrossSection : TCrossSectionPoints_Virtual {
    explicit TCrossSection(ScopedVistarScripting* AOwner) : Owner(AOwner) {}
    // Keeps the text unparsed, so that AddCrossSectionView can log exactly what was passed in.
    void FromString(const std::string& AText) override { Text = AText; }
    ScopedVistarScripting* Owner;
    std::string Text;
  };
  struct TViews : IVistarViewFactory {
    explicit TViews(ScopedVistarScripting* AOwner) : Owner(AOwner) {}
    void AddModelView(TVistarProjectManager&) override { Owner->Calls.push_back("Views.AddModelView"); }
    void AddForcesView(TVistarProjectManager&) override { Owner->Calls.push_back("Views.AddForcesView"); }
    void AddStructuresView(TVistarProjectManager&) override { Owner->Calls.push_back("Views.AddStructuresView"); }
    void AddCrossSectionView(TVistarProjectManager&, const TCrossSectionPoints_Virtual& APoints,
                             bool AShowErrorMessage) override {
      // The cast is unchecked: the points must come from the maker this guard installed. With the
      // text "0 0 5 5" and messages on, the entry is "Views.AddCrossSectionView [0 0 5 5] with
      // message".
      Owner->Calls.push_back(
          Format("Views.AddCrossSectionView [%s] %s",
                 {static_cast<const TCrossSection&>(APoints).Text, AShowErrorMessage ? "with message" : "quiet"}));
    }
    ScopedVistarScripting* Owner;
  };
  struct TActiveView : IVistarActiveView {
    explicit TActiveView(ScopedVistarScripting* AOwner) : Owner(AOwner) {}
    void AddSamplePoint(TVistarProjectManager&, const TQvxPointRec& APoint) override {
      Owner->Calls.push_back(Format("ActiveView.AddSamplePoint %g %g %g", {APoint.X, APoint.Y, APoint.Z}));
    }
    ScopedVistarScripting* Owner;
  };
  struct TCurves : IVistarCurvesServices {
    explicit TCurves(ScopedVistarScripting* AOwner) : Owner(AOwner) {}
    QvxPtr<TCurvePoints_Virtual> CreateCurvePoints(TQvxObjectManager* AObjectManager, TDataModel*) override {
      Owner->Calls.push_back("Curves.CreateCurvePoints");
      QvxPtr<TFakeCurvePoints> points = TFakeCurvePoints::Create(AObjectManager);
      // Must happen before the points are returned, since their methods write through this
      // pointer. It leads into the guard, which therefore has to outlive them.
      points->Calls = &Owner->Calls;
      points->FailCPS = Owner->FailCPS;
      points->FailDatabase = Owner->FailDatabase;
      Owner->CurvePoints = points.get();
      return QvxPtr<TCurvePoints_Virtual>(points.release());
    }
    std::unique_ptr<TCurvesManager_Virtual> CreateCurvesManager(TVistarProjectManager& AManager,
                                                                TCurvePointCreatedProc AOnCurvePointCreated) override {
      Owner->Calls.push_back("Curves.CreateCurvesManager");
      // Needs a project manager that already has its data model, because the constructor
      // dereferences it.
      auto manager = std::make_unique<TFakeCurvesManager>(AManager.DataModel());
      manager->OnCurvePointCreated = std::move(AOnCurvePointCreated);
      Owner->CurvesManager = manager.get();
      // Runs before the manager is returned, so the project manager does not hold it yet; the hook
      // has to work through its argument or the guard's CurvesManager.
      if (Owner->OnCurvesManagerMade) Owner->OnCurvesManagerMade(*manager);
      return manager;
    }
    QvxPtr<TQvxObject> CreateResultTypes(TVistarProjectManager& AManager) override {
      Owner->Calls.push_back("Curves.CreateResultTypes");
      QvxPtr<TFakeResultTypes> types = TFakeResultTypes::Create(AManager.ObjectManager());
      types->SetName("ResultTypes");
      return QvxPtr<TQvxObject>(types.release());
    }
    ScopedVistarScripting* Owner;
  };
  struct TAnnotations : IVistarPlotAnnotations {
    explicit TAnnotations(ScopedVistarScripting* AOwner) : Owner(AOwner) {}
    std::string SaveToXML() const override {
      Owner->Calls.push_back("Annotations.SaveToXML");
      if (Owner->FailAnnotationsSave) throw Exception("annotation of an unknown kind");
      return Owner->AnnotationsToSave;
    }
    void LoadFromXML(const std::string& AText, TDataModel*) override {
      Owner->Calls.push_back("Annotations.LoadFromXML");
      // Raised before the text is stored, so LoadedAnnotations keeps the last text that loaded
      // well.
      if (AText == "damaged") throw EConvertError("Invalid value in Annotation");
      Owner->LoadedAnnotations = AText;
    }
    ScopedVistarScripting* Owner;
  };
  struct TStoredViews : IVistarStoredViewList {
    explicit TStoredViews(ScopedVistarScripting* AOwner) : Owner(AOwner) {}
    void LoadFromFile(const std::string& AFileName, TVistarProjectManager&) override {
      // Logs just the part from the last dot, which keeps folders and base names out of expected
      // results: "run/a.b.xml" gives ".xml". The name must contain a dot, otherwise substr raises
      // std::out_of_range.
      Owner->Calls.push_back("StoredViews.LoadFromFile " + AFileName.substr(AFileName.rfind('.')));
    }
    void SaveToFile(const std::string& AFileName) override {
      Owner->Calls.push_back("StoredViews.SaveToFile " + AFileName.substr(AFileName.rfind('.')));
    }
    void DeleteAll() override { Owner->Calls.push_back("StoredViews.DeleteAll"); }
    ScopedVistarScripting* Owner;
  };

  // What was installed before this guard: filled by the constructor and moved out again by the
  // destructor.
  struct {
    std::shared_ptr<IVistarPlotServices> Plots;
    std::shared_ptr<IVistarViewFactory> Views;
    std::shared_ptr<IVistarActiveView> ActiveView;
    std::shared_ptr<IVistarCurvesServices> Curves;
    TCrossSectionPointsMaker CrossSection;
    TVistarPlotAnnotationsFactory Annotations;
    TVistarStoredViewListFactory StoredViews;
    // The position in this vector is the helper kind's numeric value.
    std::vector<TVistarHelperObjectMaker> Helpers;
  } FPrevious;
};

}  // namespace qvx::test
