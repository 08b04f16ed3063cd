// Whole formatting runs of the built program over small fixture programs, one family of
// rules each. Every fixture directory under tests/fixtures/format holds the source
// (input.bas) and the formatted files worked out for it by hand; the run must leave
// exactly the formatted file, the backup (the source, byte for byte) and, for a cross
// reference, the report. Formatting the formatted file again with the same switches
// must change nothing, unless the table says why it does and what it gives.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/program_runner.h"

namespace quillo::testing {
namespace {

const char* const kFixtureDir = "tests/fixtures/format/";

struct FormatFixture {
  const char* dir;       // under tests/fixtures/format, holding input.bas
  const char* expected;  // the formatted file, in the same directory
  std::vector<std::string> switches;
  const char* report = nullptr;  // the expected .xrf, when a switch asks for one
  bool backup = true;            // /BAK+ keeps no backup
  // Why formatting the formatted file changes it again, and the file that second run
  // gives, worked out by hand; nullptr for a stable fixture.
  const char* not_stable = nullptr;
  const char* again = nullptr;
};

// The name of a fixture run in the test's output: the directory and the switches.
std::string CaseName(const FormatFixture& f) {
  std::string name = f.dir;
  for (const std::string& s : f.switches) {
    name += '_';
    for (char c : s) {
      if (c == '*') name += "FAST";
      if (c == '&') name += "Amp";
      if (c == '#') name += "Hash";
      if (c == '+') name += "On";
      if (c == '-') name += "Off";
      if (isalnum(static_cast<unsigned char>(c))) name += c;
    }
  }
  return name;
}

void PrintTo(const FormatFixture& f, std::ostream* os) {
  *os << f.dir << "/" << f.expected;
  for (const std::string& s : f.switches) *os << " " << s;
}

const FormatFixture kFixtures[] = {
    {"numbered", "expected.bas", {}},
    {"structured", "expected.bas", {}},
    // No backup is kept once the formatted text is in place.
    {"structured", "expected.bas", {"/BAK+"}, nullptr, false},
    {"single_ifs", "expected.bas", {}},
    {"remarks", "expected_remf.bas", {"/REMF"}},
    {"remarks", "expected_remi.bas", {"/REMI"}},
    {"remarks", "expected_remr.bas", {"/REMR"}},
    {"suffixes", "expected_typ_ll.bas", {"/TYP&&"}},
    {"suffixes", "expected_typn.bas", {"/TYPN"}},
    {"long_lines", "expected.bas", {"/CNT+"}},
    {"settings_lines", "expected.bas", {}},
    {"fast", "expected.bas", {"*"}},
    {"case_switches", "expected_keyl_labu_varn.bas", {"/KEYL", "/LABU", "/VARN"}},
    {"case_switches", "expected_keyc_labl_varu.bas", {"/KEYC", "/LABL", "/VARU"}},
    {"case_switches", "expected_keyn_labc_varl_typ_hash.bas", {"/KEYN", "/LABC", "/VARL", "/TYP#"}},
    {"indents", "expected.bas", {"/IND4", "/LBI2", "/TAB3"}},
    {"else_case", "expected.bas", {}},
    {"else_case", "expected_iel_off.bas", {"/IEL-"}},
    {"spacing", "expected_cpr.bas", {"/CPR"}},
    {"spacing", "expected_exp.bas", {"/EXP"}},
    // Of two switches for one setting the later in the switch table wins.
    {"spacing", "expected_exp.bas", {"/EXP", "/CPR"}},
    {"print_items",
     "expected.bas",
     {},
     nullptr,
     true,
     // «PRINT "Score" S»: the line's last character never gets a separator in front
     // of it («PRINT "a" X» stays as it is), so the S stays; the type suffix makes it
     // «S%», and on the next run the S before the % is a name that gets its separator,
     // as in «PRINT "a" XY», which becomes «PRINT "a";XY». Either rule would have to
     // go to make this stable; without a suffix (/TYPN) it is.
     "a one-letter name that ends a PRINT line after a literal gets its separator only "
     "once the type suffix stands behind it",
     "expected_again.bas"},
    {"print_items", "expected_typn.bas", {"/TYPN"}},
    {"xref", "expected.bas", {"/XL"}, "expected_by_label.xrf"},
    {"xref", "expected.bas", {"/XN"}, "expected_by_symbol.xrf"},
};

std::string Fixture(const FormatFixture& f, const std::string& file) {
  return SourceFile(kFixtureDir + std::string(f.dir) + "/" + file);
}

// The files of a run, named after the fixture.
struct Names {
  std::string source;
  std::string backup;
  std::string report;
};

Names NamesOf(const FormatFixture& f) {
  return {std::string(f.dir) + ".bas", std::string(f.dir) + ".bak", std::string(f.dir) + ".xrf"};
}

// Formats the fixture's file with its switches; the FAST "*" goes in front of the name.
ProgramRun Format(const FormatFixture& f, const ScratchDir& dir) {
  std::vector<std::string> args;
  std::string file = NamesOf(f).source;
  for (const std::string& s : f.switches) {
    if (s == "*") {
      file.insert(0, "*");
    } else {
      args.push_back(s);
    }
  }
  args.insert(args.begin(), file);
  return RunProgram(QUILLO_BINARY, args, dir.path());
}

// What a run leaves in its directory: the formatted file, the backup unless /BAK+,
// and the report when one is asked for. No work file.
std::vector<std::string> FilesLeft(const FormatFixture& f) {
  Names names = NamesOf(f);
  std::set<std::string> files{names.source};
  if (f.backup) files.insert(names.backup);
  if (f.report) files.insert(names.report);
  return {files.begin(), files.end()};
}

// The files of the first run: the formatted text, the backup, the report.
void ExpectFirstRun(const FormatFixture& f, const ScratchDir& dir, const std::string& source) {
  const Names names = NamesOf(f);
  EXPECT_EQ(dir.Read(names.source), Fixture(f, f.expected));
  if (f.backup) {
    EXPECT_EQ(dir.Read(names.backup), source);
  }
  if (f.report) {
    EXPECT_EQ(dir.Read(names.report), Fixture(f, f.report));
  }
  EXPECT_EQ(dir.Names(), FilesLeft(f));
}

// The run over the formatted text: nothing changes, unless the fixture is known to.
void ExpectSecondRun(const FormatFixture& f, const ScratchDir& dir, const std::string& formatted) {
  const Names names = NamesOf(f);
  if (f.not_stable) {
    EXPECT_EQ(dir.Read(names.source), Fixture(f, f.again)) << "not stable: " << f.not_stable;
  } else {
    EXPECT_EQ(dir.Read(names.source), formatted);
  }
  if (f.backup) {
    EXPECT_EQ(dir.Read(names.backup), formatted);
  }
  EXPECT_EQ(dir.Names(), FilesLeft(f));
}

class FormatFiles : public ::testing::TestWithParam<FormatFixture> {};

TEST_P(FormatFiles, FormatsAsWorkedOutByHandAndStaysSo) {
  const FormatFixture& f = GetParam();
  const Names names = NamesOf(f);
  const std::string source = Fixture(f, "input.bas");
  ASSERT_FALSE(source.empty());
  ASSERT_FALSE(Fixture(f, f.expected).empty());
  ScratchDir dir;
  dir.Write(names.source, source);
  ProgramRun run = Format(f, dir);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  ExpectFirstRun(f, dir, source);
  const std::string formatted = dir.Read(names.source);
  run = Format(f, dir);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  ExpectSecondRun(f, dir, formatted);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FormatFiles, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) { return CaseName(info.param); });

// No fixture directory is left out of the table, and every one it names exists.
TEST(FormatFixtureTable, NamesEveryFixture) {
  std::set<std::string> on_disk;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(QUILLO_SOURCE_DIR) + "/" + kFixtureDir))
    if (entry.is_directory()) on_disk.insert(entry.path().filename().string());
  std::set<std::string> in_table;
  for (const FormatFixture& f : kFixtures) in_table.insert(f.dir);
  EXPECT_EQ(in_table, on_disk);
}

}  // namespace
}  // namespace quillo::testing
