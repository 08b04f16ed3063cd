// Feeds any bytes, as one line, to every line function: nothing may crash, hang or read
// out of bounds, and the results keep the promises the passes rely on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lines/change_case.h"
#include "lines/line_helpers.h"
#include "lines/scan_statement.h"
#include "lines/source_line.h"
#include "lines/space_operators.h"
#include "pass3/def_type.h"
#include "pass3/line_layout.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Every blank-separated word of the pieces, in order, is a word of the text.
std::string Words(std::string_view text) {
  std::string words;
  for (char c : text)
    if (c != ' ' && c != '\t') words += c;
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  using namespace quillo;

  TokenCursor words(line);
  while (!words.Empty()) words.Next(" :,");
  CodeMask(line);
  ParenMask(line);
  Remark remark;
  std::string code = SplitRemark(line, &remark);
  Check(code.size() <= line.size() + 1);
  LeadingValue(line);
  ScanStatement(line);
  SpaceOperators(line);
  ChangeCase(line, "C");
  ExpandOperators(line);
  DefTypeLetters(line);
  ExpandTabs(line, 3);
  FindRemarkStart(line);
  LineJoiner joiner;
  std::string joined = line;
  joiner.Join(&joined);

  // Cutting a text into pieces loses no word character.
  LongLineCursor pieces(line);
  std::string rest(pieces.Rest());
  std::string gathered;
  int width = size > 0 ? data[0] % 80 : 10;
  while (!pieces.Empty()) gathered += pieces.Next(width);
  Check(Words(gathered) == Words(rest));
  return 0;
}
