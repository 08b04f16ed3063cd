/*
 * Translates between the settings record, the command line and the Settings and RunFlags the
 * passes use. The record has no field names, only positions: 1 to 8 are numbers, 9 to 11 letter
 * cases and 12 the suffix, and ParseSettings and FormatSettings must agree on that order.
 * ProcessCommandLine works on settings already filled from the record, changes just those whose
 * switch appears, and cuts each recognized switch out of the line. What is left is returned for
 * the caller to read as file names.
 */
#include "driver/settings.h"

#include <algorithm>
#include <cstdio>

#include "lines/line_helpers.h"
#include "lines/text.h"

namespace quillo {

namespace {

// Widths are documented as 0 to 40; a value outside would make negative or absurd
// indentation.
int ClampWidth(int value) {
  return std::clamp(value, 0, 40);
}

// Fields count from 1. Null means the field is no number, and ParseSettings then tries TextField.
// A new field needs its place here and in FormatSettings, or older records would be read shifted.
int* NumericField(Settings* s, int field) {
  switch (field) {
    case 1:
      return &s->HardTabWidth;
    case 2:
      return &s->IndentElseCase;
    case 3:
      return &s->ContinueLongLines;
    case 4:
      return &s->ExpandMode;
    case 5:
      return &s->DeleteOriginal;
    case 6:
      return &s->IndentWidth;
    case 7:
      return &s->RemarkMode;
    case 8:
      return &s->LabelIndent;
  }
  return nullptr;
}

std::string* TextField(Settings* s, int field) {
  switch (field) {
    case 9:
      return &s->KeywordCase;
    case 10:
      return &s->LabelCase;
    case 11:
      return &s->VariableCase;
    case 12:
      return &s->UntypedSuffix;
  }
  return nullptr;
}

// Only these three are measured in columns. The other numbers are modes that may be -1, which
// clamping would turn into 0.
bool IsWidthField(int field) {
  return field == 1 || field == 6 || field == 8;
}

// The functions take both structures because some switches change the stored settings and others
// only the flags of this run. They are plain function pointers, so the lambdas in the table cannot
// capture anything.
struct Switch {
  const char* text;
  void (*apply)(Settings*, RunFlags*);
};

// The switches in the order they are tested: when two set the same value, the later
// one in this table wins, whatever their order on the command line.
const Switch kSwitches[] = {
    {"-XL", [](Settings*, RunFlags* f) { f->XrefMode = 1; }},
    {"-XN", [](Settings*, RunFlags* f) { f->XrefMode = 2; }},
    {"-XXL", [](Settings*, RunFlags* f) { f->XrefOnly = 1, f->XrefMode = 1; }},
    {"-XXN", [](Settings*, RunFlags* f) { f->XrefOnly = 1, f->XrefMode = 2; }},
    {"-BAK+", [](Settings* s, RunFlags*) { s->DeleteOriginal = -1; }},
    {"-BAK-", [](Settings* s, RunFlags*) { s->DeleteOriginal = 0; }},
    {"-REMI", [](Settings* s, RunFlags*) { s->RemarkMode = 1; }},
    {"-REMF", [](Settings* s, RunFlags*) { s->RemarkMode = 0; }},
    {"-REMR", [](Settings* s, RunFlags*) { s->RemarkMode = -1; }},
    {"-CPR", [](Settings* s, RunFlags*) { s->ExpandMode = 0; }},
    {"-EXP", [](Settings* s, RunFlags*) { s->ExpandMode = -1; }},
    {"-CNT+", [](Settings* s, RunFlags*) { s->ContinueLongLines = -1; }},
    {"-CNT-", [](Settings* s, RunFlags*) { s->ContinueLongLines = 0; }},
    {"-IEL-", [](Settings* s, RunFlags*) { s->IndentElseCase = 0; }},
    {"-IEL+", [](Settings* s, RunFlags*) { s->IndentElseCase = -1; }},
    {"-KEYU", [](Settings* s, RunFlags*) { s->KeywordCase = "U"; }},
    {"-KEYL", [](Settings* s, RunFlags*) { s->KeywordCase = "L"; }},
    {"-KEYC", [](Settings* s, RunFlags*) { s->KeywordCase = "C"; }},
    {"-KEYN", [](Settings* s, RunFlags*) { s->KeywordCase = "N"; }},
    {"-LABU", [](Settings* s, RunFlags*) { s->LabelCase = "U"; }},
    {"-LABL", [](Settings* s, RunFlags*) { s->LabelCase = "L"; }},
    {"-LABC", [](Settings* s, RunFlags*) { s->LabelCase = "C"; }},
    {"-LABN", [](Settings* s, RunFlags*) { s->LabelCase = "N"; }},
    {"-VARU", [](Settings* s, RunFlags*) { s->VariableCase = "U"; }},
    {"-VARL", [](Settings* s, RunFlags*) { s->VariableCase = "L"; }},
    {"-VARC", [](Settings* s, RunFlags*) { s->VariableCase = "C"; }},
    {"-VARN", [](Settings* s, RunFlags*) { s->VariableCase = "N"; }},
    {"-TYPN", [](Settings* s, RunFlags*) { s->UntypedSuffix = "N", s->SuffixEnabled = 0; }},
    {"-TYP%", [](Settings* s, RunFlags*) { s->UntypedSuffix = "%", s->SuffixEnabled = -1; }},
    {"-TYP&&", [](Settings* s, RunFlags*) { s->UntypedSuffix = "&&", s->SuffixEnabled = -1; }},
    {"-TYP&", [](Settings* s, RunFlags*) { s->UntypedSuffix = "&", s->SuffixEnabled = -1; }},
    {"-TYP!", [](Settings* s, RunFlags*) { s->UntypedSuffix = "!", s->SuffixEnabled = -1; }},
    {"-TYP##", [](Settings* s, RunFlags*) { s->UntypedSuffix = "##", s->SuffixEnabled = -1; }},
    {"-TYP#", [](Settings* s, RunFlags*) { s->UntypedSuffix = "#", s->SuffixEnabled = -1; }},
};

// The member pointer lets one loop serve all three widths. Each text must be four characters long,
// as ProcessCommandLine skips exactly four to reach the number.
struct NumericSwitch {
  const char* text;
  int Settings::*field;
};

const NumericSwitch kNumericSwitches[] = {
    {"-IND", &Settings::IndentWidth},
    {"-TAB", &Settings::HardTabWidth},
    {"-LBI", &Settings::LabelIndent},
};

// A number right-aligned in two columns and one blank: three characters per field.
std::string FieldText(int value) {
  // Sixteen bytes hold even the longest int, eleven characters, with the blank and the ending
  // zero. A 4 becomes " 4 " and a -1 becomes "-1 ".
  char buf[16];
  std::snprintf(buf, sizeof buf, "%2d ", value);
  return buf;
}

}  // namespace

void ParseSettings(std::string_view record, Settings* settings) {
  TokenCursor words(record);
  int field = 0;
  while (!words.Empty()) {
    std::string_view word = words.Next(" ");
    ++field;
    // A word past field 12 matches neither lookup and is ignored. A record that ends early leaves
    // the remaining fields as the caller set them.
    if (int* number = NumericField(settings, field)) {
      // A width of 99 in the record is stored as 40, while a mode is stored as read.
      int value = RoundToInt16(LeadingValue(word));
      *number = IsWidthField(field) ? ClampWidth(value) : value;
    } else if (std::string* text = TextField(settings, field)) {
      *text = std::string(word);
    }
  }
  // "N" is the record's word for no suffix and must not stay in the field, where it would be taken
  // for a suffix itself. Enabled is 1 here but -1 when a switch sets it, so compare SuffixEnabled
  // with 0.
  if (settings->UntypedSuffix == "N") {
    settings->UntypedSuffix.clear();
    settings->SuffixEnabled = 0;
  } else {
    settings->SuffixEnabled = 1;
  }
}

// Takes a pointer because it also brings SuffixEnabled, and at times the suffix itself, into line
// with what it writes.
std::string FormatSettings(Settings* settings) {
  std::string record;
  for (int field = 1; field <= 8; ++field) record += FieldText(*NumericField(settings, field));
  record += settings->KeywordCase + " " + settings->LabelCase + " " + settings->VariableCase + " ";
  std::string& suffix = settings->UntypedSuffix;
  // One character is padded to the two columns that "&&" or "##" fill. With numbers of at most two
  // characters and one-letter cases the record is then 8 * 3 + 3 * 2 + 2 = 32 characters long.
  if (suffix.size() == 1) {
    record += suffix + " ";
    settings->SuffixEnabled = 1;
  } else if (suffix.size() == 2) {
    record += suffix;
    settings->SuffixEnabled = 1;
  } else if (suffix.size() >= 3) {
    suffix = " N";
    record += suffix;
    settings->SuffixEnabled = 0;
  } else {
    settings->SuffixEnabled = 1;
  }
  return record;
}

std::string ProcessCommandLine(std::string_view tail, Settings* settings, RunFlags* flags) {
  // One spelling is enough for the tables after this: "/keyl prog" becomes "-KEYL PROG". File
  // names in the line are upper-cased and lose their slashes as well.
  std::string line = ReplaceAll(UpperCase(TrimBlanks(tail)), "/", "-");
  // An asterisk anywhere in the line asks for FAST mode; it is removed so that it does not end up
  // in a file name.
  if (Contains(line, '*')) {
    flags->FastMode = 1;
    line = RemoveChars(line, "*");
  }
  for (const Switch& sw : kSwitches) {
    if (!Contains(line, sw.text)) continue;
    sw.apply(settings, flags);
    // Cutting the text out keeps a shorter switch from matching inside a longer one. That is why
    // -TYP&& stands before -TYP& in the table: the other way round, -TYP&& would set "&" and leave
    // a stray & in the line.
    line = ReplaceAll(line, sw.text, "");
  }
  for (const NumericSwitch& sw : kNumericSwitches) {
    size_t at = line.find(sw.text);
    if (at == std::string::npos) continue;
    int value = RoundToInt16(LeadingValue(std::string_view(line).substr(at + 4)));
    settings->*sw.field = ClampWidth(value);
    // The number is cut out as typed, not as clamped: -IND60 stores 40, but the line holds
    // "-IND60", and searching for "-IND40" would leave the switch behind as a file name.
    line = ReplaceAll(line, std::string(sw.text) + IntText(value), "");
  }
  return line;
}

}  // namespace quillo
