// The binding of the VTK writer library: loading the built-in writer or a
// shared library, the errors of loading and of calls without a library, and
// the guarded call's error texts; what a library is handed (UTF-8 names, an
// empty field data array as nil and 0).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/os/DynamicLibrary.h"
#include "features/export/DorvelDllLoader.h"
#include "features/export/DorvelWriter.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedDorvelLibrary.h"

using namespace qvx;
using qvx::test::MessageOf;
using qvx::test::ScopedDorvelLibrary;

namespace dorvel_dll_loader_test {

// The stand-in library's own controls, through a second reference to it.
struct FakeControls {
  TDynamicLibrary Library{QVX_TEST_FAKE_DORVEL};
  void FailCreatePiece(int AMode) const { Library.GetProc<void (*)(int)>("fakeDorvelFailCreatePiece")(AMode); }
  std::string LastName() const { return Library.GetProc<const char* (*)()>("fakeDorvelLastName")(); }
  std::string LastFilename() const { return Library.GetProc<const char* (*)()>("fakeDorvelLastFilename")(); }
  const void* LastFieldData() const { return Library.GetProc<const void* (*)()>("fakeDorvelLastFieldData")(); }
  std::uint64_t LastFieldDataSize() const {
    return Library.GetProc<std::uint64_t (*)()>("fakeDorvelLastFieldDataSize")();
  }
};

}  // namespace dorvel_dll_loader_test

using namespace dorvel_dll_loader_test;

TEST(DorvelDllLoader, LoadsTheBuiltInWriterOnceAndRefusesCallsWhenUnloaded) {
  TDorvelDllLoader::UnloadDll();
  EXPECT_FALSE(TDorvelDllLoader::IsDllLoaded());
  void* piece = nullptr;
  EXPECT_EQ(MessageOf([&] { TDorvelDllLoader::CreatePiece(piece); }), "Dorvel dll has not been loaded");
  EXPECT_EQ(MessageOf([] { TDorvelDllLoader::HasErrorOccurred(); }), "Dorvel dll has not been loaded");
  {
    ScopedDorvelLibrary library;
    EXPECT_TRUE(TDorvelDllLoader::IsDllLoaded());
    EXPECT_EQ(MessageOf([] { TDorvelDllLoader::LoadDLL(std::nullopt); }), "Dorvel dll has already been loaded");
    // The second LoadDLL leaves the library in place.
    ASSERT_TRUE(TDorvelDllLoader::IsDllLoaded());
    TDorvelDllLoader::CreatePiece(piece);
    EXPECT_NE(piece, nullptr);
    TDorvelDllLoader::DeletePiece(piece);
    EXPECT_FALSE(TDorvelDllLoader::HasErrorOccurred());
    EXPECT_FALSE(TDorvelDllLoader::GetLastErrorMessage().has_value());
    // A failure of the built-in writer comes back as its text.
    const std::string message = MessageOf([&] { TDorvelDllLoader::DeletePiece(piece); });
    EXPECT_EQ(message, "Invalid piece handle");
    EXPECT_TRUE(TDorvelDllLoader::HasErrorOccurred());
  }
  EXPECT_FALSE(TDorvelDllLoader::IsDllLoaded());
}

TEST(DorvelDllLoader, LibrariesThatCannotBeBoundLeaveNothingLoaded) {
  TDorvelDllLoader::UnloadDll();
  // A bare name is not looked for on the system's search path.
  EXPECT_EQ(MessageOf([] { TDorvelDllLoader::LoadDLL(std::string("libz.so.1")); }), "Could not load Dorvel dll");
  EXPECT_EQ(MessageOf([] { TDorvelDllLoader::LoadDLL(std::string("/nonexistent/dorvel.so")); }),
            "Could not load Dorvel dll");
  EXPECT_FALSE(TDorvelDllLoader::IsDllLoaded());
  EXPECT_EQ(MessageOf([] { TDorvelDllLoader::LoadDLL(std::string(QVX_TEST_DORVEL_WITHOUT_NR_CELLS)); }),
            "Could not load function setPieceNrCells from dorvel.dll");
  EXPECT_FALSE(TDorvelDllLoader::IsDllLoaded());
  // A later load starts afresh.
  TDorvelDllLoader::LoadDLL(std::string(QVX_TEST_FAKE_DORVEL));
  EXPECT_TRUE(TDorvelDllLoader::IsDllLoaded());
  TDorvelDllLoader::UnloadDll();
}

TEST(DorvelDllLoader, AFailingEntryPointRaisesTheLibrarysTextOrTheFallback) {
  ScopedDorvelLibrary library(std::string(QVX_TEST_FAKE_DORVEL));
  const FakeControls fake;
  struct Case {
    int Mode;
    const char* Message;
  };
  for (const Case& c : {Case{1, "piece refused"}, Case{2, "Unknown exception occurred related to dorvel"},
                        Case{3, "Unknown exception occurred related to dorvel"}}) {
    SCOPED_TRACE(c.Mode);
    fake.FailCreatePiece(c.Mode);
    void* piece = nullptr;
    const std::string message = MessageOf([&] { TDorvelDllLoader::CreatePiece(piece); });
    EXPECT_EQ(message, c.Message);
    EXPECT_EQ(piece, nullptr);
  }
  fake.FailCreatePiece(0);
}

TEST(DorvelDllLoader, HandsTheLibraryUtf8TextsAndAnEmptyFieldDataArrayAsNilAndZero) {
  ScopedDorvelLibrary library(std::string(QVX_TEST_FAKE_DORVEL));
  const FakeControls fake;
  const double values[3] = {1, 2, 3};
  const auto array = CreateAppendedVtkDataArray(vtkdaDataArray, values, 3, "Verschiebung \xC3\xBC \xE2\x82\xAC",
                                                vtkdtFloat64, vtkdaScalars, 3);
  EXPECT_EQ(fake.LastName(), "Verschiebung \xC3\xBC \xE2\x82\xAC");
  TVtkPiece piece;
  piece.Points = piece.CellConnectivity = piece.CellOffsets = piece.CellTypes = array;
  const TVtkPiece* pieces[] = {&piece};
  WriteVtu({}, pieces, vtkboLittleEndian, "/tmp/\xC3\xA4rger.vtu");
  EXPECT_EQ(fake.LastFieldData(), nullptr);
  EXPECT_EQ(fake.LastFieldDataSize(), 0u);
  EXPECT_EQ(fake.LastFilename(), "/tmp/\xC3\xA4rger.vtu");
}
