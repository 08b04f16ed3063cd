// Whole cross-reference reports compared byte for byte with expected files: after
// formatting, with the name lists the passes collected, and from an untouched source in
// a cross-reference-only run, each by label and by symbol.
#include <gtest/gtest.h>

#include "driver/run.h"
#include "platform/memory_file_system.h"
#include "tests/program_runner.h"
#include "xref/xref.h"

namespace quillo::testing {
namespace {

std::string Fixture(const std::string& name) {
  return SourceFile("tests/fixtures/xref/" + name);
}

// The lists the formatting passes would have left for GUESS.BAS, with the "?" and
// "()" entries the summary drops.
void FillListsOfGuess(Run& run) {
  run.LabelNames.SetText(" 30 ? 100 DONE ");
  run.SubFnNames.SetText(" SHOWSCORE () ");
  run.VariableList.SetText("Secret% Tries% Guess% Msg$ ? ");
  run.StringVarList.SetText(" Answer ");
}

std::string ReportAfterFormatting(int mode) {
  Run run;
  run.state.flags.XrefMode = mode;
  FillListsOfGuess(run);
  auto source = MemoryReader(Fixture("GUESS.BAS"));
  std::string text;
  auto report = MemoryWriter(&text);
  EXPECT_EQ(RunCrossReference(run, *source, *report).end, PassEnd::kDone);
  EXPECT_TRUE(report->Finish());
  return text;
}

TEST(XrefFiles, AfterFormattingByLabel) {
  EXPECT_EQ(ReportAfterFormatting(1), Fixture("GUESS_BY_LABEL.XRF"));
}

TEST(XrefFiles, AfterFormattingBySymbol) {
  EXPECT_EQ(ReportAfterFormatting(2), Fixture("GUESS_BY_SYMBOL.XRF"));
}

void ExpectReportOnly(const char* xref_switch, const char* expected) {
  ScratchDir dir;
  const std::string source = Fixture("SCORES.BAS");
  dir.Write("SCORES.BAS", source);
  ProgramRun run = RunProgram(QUILLO_BINARY, {"SCORES", xref_switch}, dir.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(dir.Read("SCORES.XRF"), Fixture(expected));
  EXPECT_EQ(dir.Read("SCORES.BAS"), source);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"SCORES.BAS", "SCORES.XRF"}));
}

TEST(XrefFiles, CrossReferenceOnlyByLabel) {
  ExpectReportOnly("/XXL", "SCORES_BY_LABEL.XRF");
}

TEST(XrefFiles, CrossReferenceOnlyBySymbol) {
  ExpectReportOnly("/XXN", "SCORES_BY_SYMBOL.XRF");
}

}  // namespace
}  // namespace quillo::testing
