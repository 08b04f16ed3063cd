// Pass 2 over whole fixture programs: the work file is compared byte for byte with the
// expected one, and formatting that work file again changes nothing.
#include <gtest/gtest.h>

#include "pass1/pass1.h"
#include "pass2/pass2.h"
#include "platform/memory_file_system.h"
#include "tests/program_runner.h"

namespace quillo {
namespace {

// Runs both passes over the same text with one shared Run, so that pass 2 finds whatever pass 1
// stored there, and returns what pass 2 wrote.
std::string WorkFileOf(const std::string& source, const Settings& settings) {
  MemoryFileSystem fs;
  quillo::Run run;
  run.settings = settings;
  run.fs = &fs;
  run.StringVarList.SetText(" ");
  auto pass1_source = MemoryReader(source);
  EXPECT_EQ(RunPass1(run, *pass1_source).end, PassEnd::kDone);
  std::string work;
  // Pass 1 has read its own reader to the end, so pass 2 needs a fresh one that starts at the
  // first line.
  auto pass2_source = MemoryReader(source);
  auto writer = MemoryWriter(&work);
  EXPECT_EQ(RunPass2(run, *pass2_source, *writer).end, PassEnd::kDone);
  // Finish comes before `work` is returned, so a writer that fails at the end is noticed too.
  EXPECT_TRUE(writer->Finish());
  return work;
}

// Trailing blanks go, as the next pass takes them off every line.
std::string RightTrimmed(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    // A last line without "\r\n" runs to the end of the text and still gets a line end. "A  \r\nB
    // " becomes "A\r\nB\r\n": the first line ends at 3 and is cut to 1, the second starts at 5,
    // ends at 7 and is cut to 6.
    if (end == std::string::npos) end = text.size();
    size_t last = end;
    while (last > start && text[last - 1] == ' ') --last;
    out.append(text, start, last - start);
    out += "\r\n";
    start = end + 2;
  }
  return out;
}

struct Fixture {
  const char* source;
  const char* work;
  int remark_mode;
};

class Pass2Files : public ::testing::TestWithParam<Fixture> {};

TEST_P(Pass2Files, WritesTheExpectedWorkFile) {
  const Fixture& f = GetParam();
  Settings settings;  // the factory settings
  settings.RemarkMode = f.remark_mode;
  const std::string dir = "tests/fixtures/pass2/";
  std::string source = testing::SourceFile(dir + f.source);
  std::string expected = testing::SourceFile(dir + f.work);
  // SourceFile gives an empty text for a file it cannot open, so a misspelt fixture name stops
  // here.
  ASSERT_FALSE(source.empty());
  ASSERT_FALSE(expected.empty());
  std::string work = WorkFileOf(source, settings);
  EXPECT_EQ(work, expected);
  // The work file goes in as the source of a second round; blanks at line ends may differ between
  // the two.
  EXPECT_EQ(RightTrimmed(WorkFileOf(work, settings)), RightTrimmed(work));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Pass2Files,
                         ::testing::Values(Fixture{"numbered.bas", "numbered.work", 0},
                                           Fixture{"structured.bas", "structured.work", 0},
                                           Fixture{"ifs.bas", "ifs.work", 0},
                                           Fixture{"remarks.bas", "remarks_flush.work", 0},
                                           Fixture{"remarks.bas", "remarks_indented.work", 1},
                                           Fixture{"remarks.bas", "remarks_removed.work", -1},
                                           Fixture{"verbatim.bas", "verbatim.work", 0}));

}  // namespace
}  // namespace quillo
