// The CSV export for spreadsheets: its fields, and the fixtures' table read back
// by Python's csv module.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>

#include "features/tables/base/TableManager.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TableFixtures.h"

namespace qvx {
namespace table_csv_test {

// Two checks of the same export. The first builds a small table by hand and compares the whole CSV
// text, so that each quoting and escaping rule shows in one literal. The second writes a larger
// table to a temporary folder, has a Python script parse it and compares what the script prints.
// Both sides turn texts and numbers into hexadecimal there, so a separator or line break inside a
// cell cannot upset the comparison and doubles must agree to the last bit.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(TableCsvTest, FieldsAreQuotedNumbersPlainAndFormulasDefused) {
  auto table = std::make_unique<TTableManager>(nullptr);
  table->ColumnList().Add(test::MakeIntegerColumn("Node", {-7, 12}, true));
  table->ColumnList().Add(test::MakeDoubleColumn("@s'_xx#", "kN/m^2#", {-0.1, kNaN}));
  table->ColumnList().Add(test::MakeStringColumn("Name, short", {"-1 + 2", "line\nbreak \"x\""}));
  table->ColumnList().Add(test::MakeStringColumn("Hidden", {"a", "b"}));
  table->ColumnList().Add(test::MakeStringColumn("Odd", {"@home", "\tx"}));
  // Zero width takes the column out of the export: neither its header nor "a" and "b" appear in
  // the expected text.
  table->ColumnList()[3]->SetWidth(0);
  table->CreateColumnMap();
  table->CalculateExpFactors();
  const std::string csv = table->GetContentAsCsv(0, 4, 0, 1);
  // A quote is doubled inside a quoted field, and NaN becomes an empty field. The text "-1 + 2"
  // gets a leading apostrophe while the number -7 stays bare. -0.1 needs 17 digits to read back as
  // the same double.
  EXPECT_EQ(csv,
            "Node,\xCF\x83'_xx [kN/m^2],\"Name, short\",Odd\r\n"
            "-7,-0.10000000000000001,'-1 + 2,'@home\r\n"
            "12,,\"line\nbreak \"\"x\"\"\",'\tx\r\n");
  // Rows below the start give the header alone; the selected columns and the fixed one.
  EXPECT_EQ(table->GetContentAsCsv(2, 2, 1, 0), "Node,\"Name, short\"\r\n");
}

// The bytes of a text as hexadecimal digits.
std::string Hex(std::string_view AText) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // Taken as unsigned, since a negative char would give a negative index after the shift. 0xCF
  // gives 12 and 15, hence "cf".
  for (unsigned char c : AText) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The bits of a double as Python's struct.pack('<d', x).hex() writes them.
std::string DoubleBits(double AValue) {
  unsigned char bytes[8];
  // The bytes are copied in memory order, which equals Python's '<d' on a little-endian machine:
  // 1.0 gives "000000000000f03f".
  std::memcpy(bytes, &AValue, 8);
  return Hex(std::string_view(reinterpret_cast<const char*>(bytes), 8));
}

// The second argument lists the numeric columns; an empty cell there prints as "-". newline=''
// keeps line breaks inside quoted fields, and strict=True turns malformed CSV into an error.
constexpr const char* kReader = R"(import csv, struct, sys
numeric = {int(i) for i in sys.argv[2].split(',')}
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    rows = list(csv.reader(f, strict=True))
print('|'.join(c.encode('utf-8').hex() for c in rows[0]))
for row in rows[1:]:
    cells = []
    for i, c in enumerate(row):
        if i in numeric:
            cells.append('-' if c == '' else struct.pack('<d', float(c)).hex())
        else:
            cells.append(c.encode('utf-8').hex())
    print('|'.join(cells))
)";

std::string RunPython(const std::string& AScript, const std::string& AFile, const std::string& ANumeric) {
  // Error output joins the normal output, so a Python traceback shows up in the failed comparison.
  const std::string command = "python3 '" + AScript + "' '" + AFile + "' " + ANumeric + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

TEST(TableCsvTest, FixtureTableReadsBackThroughPythonsCsvModule) {
  auto table = test::MakeFixtureTable(300);
  // A display order unlike the data order: some rows hidden, sorted by u_x descending.
  for (int r = 0; r < 300; r += 7) table->SetRowVisible(r, false);
  table->CreateRowMap();
  table->AddSortColumn(table->ColumnList()[2]);
  // Adding the same column a second time is what turns the order to descending.
  table->AddSortColumn(table->ColumnList()[2]);
  table->Resort();
  table->CalculateExpFactors();

  test::ScopedTempFolder folder;
  folder.WriteFile("table.csv", table->GetContentAsCsv(0, 3, 0, table->RowCount() - 1));
  folder.WriteFile("reader.py", kReader);
  const std::string output = RunPython(folder.Path("reader.py"), folder.Path("table.csv"), "0,1,2");

  std::ostringstream expected;
  expected << Hex("Element") << '|' << Hex("Node") << '|' << Hex("u_x [m]") << '|' << Hex("Name") << '\n';
  for (int row : test::DisplayedRows(*table)) {
    const double value = test::FixtureDouble(row);
    // NaN, infinities and magnitudes from 1e200 up are expected as empty cells.
    const bool shown = std::isfinite(value) && std::fabs(value) < 1e200;
    std::string name = test::FixtureName(row);
    if (name.front() == '=') name = "'" + name;
    // Row 8 belongs to element 8 / 3 + 1 = 3 and node 9; both are compared as doubles because the
    // script applies float() to them.
    expected << DoubleBits(row / 3 + 1) << '|' << DoubleBits(row + 1) << '|' << (shown ? DoubleBits(value) : "-") << '|'
             << Hex(name) << '\n';
  }
  EXPECT_EQ(output, expected.str());
}

}  // namespace table_csv_test
}  // namespace qvx
