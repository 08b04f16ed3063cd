#include "pass3/settings_line.h"

#include <optional>
#include <string>

#include "lines/line_helpers.h"
#include "lines/text.h"

namespace quillo {

namespace {

constexpr std::string_view kCommandMark = "'QUILLO ";

std::string_view SkipBlanks(std::string_view s) {
  size_t start = 0;
  while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) ++start;
  return s.substr(start);
}

std::string* CaseSettingFor(std::string_view word, Settings* settings) {
  if (word == "KEYCASE") return &settings->KeywordCase;
  if (word == "LABCASE") return &settings->LabelCase;
  if (word == "VARCASE") return &settings->VariableCase;
  return nullptr;
}

}  // namespace

bool IsSettingsLine(std::string_view line) {
  std::string_view trimmed = TrimmedView(line);
  // Most lines fail on their first character.
  return !trimmed.empty() && trimmed[0] == kCommandMark[0] &&
         EqualsFolded(Left(trimmed, kCommandMark.size()), kCommandMark);
}

void ApplySettingsLine(std::string_view line, std::string_view default_record, Settings* settings) {
  std::string commands = ReplaceAll(UpperCase(TrimBlanks(line)), kCommandMark, "");
  // A suffix stays a view into the commands until reading ends, so that a line of
  // many VARTYPE words is not copied once for each of them.
  std::optional<std::string_view> suffix;
  TokenCursor words(commands);
  while (!words.Empty()) {
    std::string_view word = words.Next(" ");
    std::string_view value = SkipBlanks(words.Rest());
    if (std::string* setting = CaseSettingFor(word, settings)) {
      // Only the first character counts; whatever follows it is ignored.
      if (Left(value, 1) == "D") {
        ParseSettings(default_record, settings);
        suffix.reset();
      } else {
        *setting = std::string(Left(value, 1));
      }
      break;
    }
    if (word != "VARTYPE") continue;
    if (Left(value, 1) == "D") {
      ParseSettings(default_record, settings);
      suffix.reset();
    } else if (Left(value, 1) == "N") {
      settings->SuffixEnabled = 0;
      settings->UntypedSuffix.clear();
      suffix.reset();
    } else {
      settings->SuffixEnabled = 1;
      suffix = value;
    }
  }
  if (suffix) settings->UntypedSuffix = std::string(*suffix);
}

}  // namespace quillo
