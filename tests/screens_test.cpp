// The screens without a terminal: the help pages come out as plain lines without
// prompts, and the install menu refuses to open, changing nothing.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/program_runner.h"

namespace quillo::testing {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops the "\n", and a newline at the very end adds no empty last line; a "\r" would
  // stay in the line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Screens, HelpWithoutATerminalIsPlainLines) {
  ScratchDir dir;
  // TERM is given on purpose: the plain output must come from standard output being a file, not
  // from a missing terminal type.
  ProgramRun run = RunProgram(QUILLO_BINARY, {"?"}, dir.path(), {{"TERM", "xterm"}});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 59u);
  EXPECT_EQ(lines[0], "Larkspur Basic Formatter Version 1.3");
  EXPECT_EQ(lines[22], "");
  EXPECT_EQ(lines[23],
            "When a + sign is used it turns on that feature, when a - sign, is used it turns");
  EXPECT_EQ(lines[57], "        (See documentation for source code plug in commands!)");
  EXPECT_EQ(run.out.find("Press any key"), std::string::npos);
}

TEST(Screens, TheInstallMenuNeedsATerminal) {
  ScratchDir dir;
  // The input holds a line that a menu could read, so the refusal cannot come from an empty
  // standard input.
  ProgramRun run = RunProgram(QUILLO_BINARY, {"/I"}, dir.path(), {{"TERM", "xterm"}}, "S\n");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("needs a terminal"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace quillo::testing
