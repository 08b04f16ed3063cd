// Sources no one would write on purpose, run through the whole program: each gives a
// formatted file or a clear message, keeps the old text, and ends within a limit that
// a run taking time of the square of its input would miss by far.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <random>

#include "tests/program_runner.h"

namespace quillo::testing {
namespace {

using Names = std::vector<std::string>;

// Far above what a 1 MB line takes even in the sanitizer build.
constexpr int kTimeLimitSeconds = 120;

std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 bytes(seed);
  std::string text(size, '\0');
  for (char& c : text) c = static_cast<char>(bytes() & 0xFF);
  return text;
}

// Every line of the text ends with CR LF, and no CR or LF stands alone.
bool WellFormed(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return text.empty() || text.back() == '\n';
}

size_t LineCount(const std::string& text) {
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

struct FormattedCase {
  const char* name;
  std::string source;
  // Texts that must stand unchanged in the result (string literals, mostly).
  std::vector<std::string> kept;
  // The whole result where it is certain; null when only `check` can tell.
  const char* exactly = nullptr;
  std::function<bool(const std::string&)> check = nullptr;
  std::vector<std::string> switches = {};
};

TEST(BadInput, EveryOddSourceIsFormattedAndItsTextKept) {
  const std::string mb_literal = "\"" + std::string(1 << 20, 'x') + "\"";
  const FormattedCase cases[] = {
      {"empty file", "", {}, ""},
      {"only blank lines",
       "\r\n\n  \r\n\t\r\n",
       {},
       nullptr,
       [](const std::string& out) {
         return LineCount(out) <= 4 && out.find_first_not_of("\r\n") == std::string::npos;
       }},
      {"binary file", RandomBytes(64 << 10, 5), {}},
      {"NUL bytes",
       std::string("PRINT \"a\0b\"\r\n\0\0\0\r\nA\0 = 1\r\n", 26),
       {std::string("\"a\0b\"", 5)}},
      // Long lines continued, where a 1 MB literal leaves nothing to cut.
      {"a 1 MB line", "PRINT " + mb_literal + "\r\n", {mb_literal}, nullptr, nullptr, {"/CNT+"}},
      {"100,000 ( on one line",
       "A = " + std::string(100000, '(') + "\r\nB = " + std::string(100000, '(') + "1" +
           std::string(100000, ')') + "\r\n",
       {}},
      // One statement a line: five lines, none swallowed by a literal left open.
      {"unterminated strings",
       "PRINT \"abc\r\nX$ = \"def\r\nA = 1: PRINT \"ghi:\r\nPRINT \"ok\"\r\n",
       {"\"abc", "\"def", "\"ghi:", "\"ok\""},
       nullptr,
       [](const std::string& out) { return LineCount(out) == 5; }},
      {"only continuation lines",
       "PRINT \"one\"; _\r\n\"two\"; _\r\n\"three\" _\r\n",
       {"\"one\"", "\"two\"", "\"three\""}},
      {"CR-only line ends", "END\rEND\r", {}, "END\r\nEND\r\n"},
      {"Ctrl-Z in the middle", "END\r\n\x1aPRINT \"after\"\r\n", {}, "END\r\n"},
  };
  for (const FormattedCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    dir.Write("prog.bas", c.source);
    std::vector<std::string> args = {"prog"};
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    RunOptions options;
    options.time_limit_seconds = kTimeLimitSeconds;
    ProgramRun run = RunProgramWith(QUILLO_BINARY, args, dir.path(), options);
    ASSERT_FALSE(run.timed_out) << "no end within " << kTimeLimitSeconds << " s";
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::string out = dir.Read("prog.bas");
    EXPECT_EQ(dir.Read("prog.bak"), c.source);
    EXPECT_EQ(dir.Names(), (Names{"prog.bak", "prog.bas"}));
    EXPECT_TRUE(WellFormed(out));
    if (c.exactly != nullptr) {
      EXPECT_EQ(out, c.exactly);
    }
    if (c.check) {
      EXPECT_TRUE(c.check(out)) << out.substr(0, 200);
    }
    for (const std::string& text : c.kept) {
      EXPECT_NE(out.find(text), std::string::npos) << text.substr(0, 40) << " is lost";
    }
  }
}

TEST(BadInput, IncludeFilesThatIncludeEachOtherEnd) {
  ScratchDir dir;
  const std::string source = "'$INCLUDE: 'a.bi'\r\nPRINT \"main\"\r\n";
  dir.Write("prog.bas", source);
  dir.Write("a.bi", "'$INCLUDE: 'b.bi'\r\n'$INCLUDE: 'a.bi'\r\nDECLARE SUB One ()\r\n");
  dir.Write("b.bi", "'$INCLUDE: 'a.bi'\r\nDECLARE SUB Two ()\r\n");
  RunOptions options;
  options.time_limit_seconds = kTimeLimitSeconds;
  ProgramRun run = RunProgramWith(QUILLO_BINARY, {"prog"}, dir.path(), options);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::string out = dir.Read("prog.bas");
  EXPECT_NE(out.find("PRINT \"main\""), std::string::npos) << out;
  EXPECT_EQ(dir.Read("prog.bak"), source);
  EXPECT_EQ(dir.Names(), (Names{"a.bi", "b.bi", "prog.bak", "prog.bas"}));
}

// Sources that cannot be formatted: a clear message, exit code 2, nothing written.
struct RefusedCase {
  const char* name;
  std::function<void(const DirectoryView&)> make;
  const char* message;
  Names names;
};

TEST(BadInput, ASourceThatIsNoFileIsRefusedWithAMessage) {
  const RefusedCase cases[] = {
      {"a directory", [](const DirectoryView& d) { mkdir(d.File("prog.bas").c_str(), 0755); },
       "prog.bas is a directory, not a source file.", Names{"prog.bas"}},
      {"a name that matches two files",
       [](const DirectoryView& d) {
         d.Write("prog.bas", "A = 1\r\n");
         d.Write("Prog.bas", "B = 2\r\n");
       },
       "PROG.BAS matches more than one file whose names differ only in letter case",
       Names{"Prog.bas", "prog.bas"}},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    c.make(dir);
    ProgramRun run = RunProgram(QUILLO_BINARY, {"prog"}, dir.path());
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(dir.Names(), c.names);
  }
}

}  // namespace
}  // namespace quillo::testing
