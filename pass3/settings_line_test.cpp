#include "pass3/settings_line.h"

#include <gtest/gtest.h>

#include <string>

namespace quillo {
namespace {

// An installed record that differs from the factory one in every field the tests read.
constexpr std::string_view kInstalled = "  1  1  0  0  0  4 -1  0 L U U # ";

TEST(SettingsLine, IsARemarkBeginningWithTheCommandMark) {
  EXPECT_TRUE(IsSettingsLine("'QUILLO KEYCASE L"));
  EXPECT_TRUE(IsSettingsLine("   'quillo keycase l"));
  EXPECT_FALSE(IsSettingsLine("'QUILLO "));  // trimmed, the blank after the mark is gone
  EXPECT_FALSE(IsSettingsLine("'QUILLO+"));
  EXPECT_FALSE(IsSettingsLine("'QUILLOX KEYCASE L"));
  EXPECT_FALSE(IsSettingsLine("' QUILLO KEYCASE L"));
  EXPECT_FALSE(IsSettingsLine(""));
}

struct Case {
  const char* line;
  const char* keyword_case;
  const char* label_case;
  const char* variable_case;
  const char* suffix;
  int suffix_enabled;
};

TEST(SettingsLine, SetsTheCaseAndSuffixSettings) {
  // Each line starts from the factory settings with suffixing switched off.
  const Case cases[] = {
      {"'quillo keycase l", "L", "N", "C", "", 0},
      {"'QUILLO LABCASE U", "U", "U", "C", "", 0},
      {"  'Quillo   varcase   u  ", "U", "N", "U", "", 0},
      // The first character is the value, and reading ends there.
      {"'QUILLO KEYCASE U LABCASE L", "U", "N", "C", "", 0},
      {"'QUILLO VARCASE lower", "U", "N", "L", "", 0},
      {"'QUILLO VARCASE", "U", "N", "", "", 0},
      {"'QUILLO VARTYPE &&", "U", "N", "C", "&&", 1},
      {"'QUILLO VARTYPE N", "U", "N", "C", "", 0},
      {"'QUILLO VARTYPE", "U", "N", "C", "", 1},
      // VARTYPE takes the whole rest as its value, and reading goes on.
      {"'QUILLO VARTYPE # KEYCASE L", "L", "N", "C", "# KEYCASE L", 1},
      {"'QUILLO VARTYPE # VARTYPE !", "U", "N", "C", "!", 1},
      {"'QUILLO VARTYPE # VARTYPE N", "U", "N", "C", "", 0},
      {"'QUILLO FOO VARCASE U", "U", "N", "U", "", 0},
      {"'QUILLO KEYCASEL", "U", "N", "C", "", 0},
  };
  for (const Case& c : cases) {
    Settings s;
    s.UntypedSuffix.clear();
    s.SuffixEnabled = 0;
    ApplySettingsLine(c.line, kInstalled, &s);
    EXPECT_EQ(s.KeywordCase, c.keyword_case) << c.line;
    EXPECT_EQ(s.LabelCase, c.label_case) << c.line;
    EXPECT_EQ(s.VariableCase, c.variable_case) << c.line;
    EXPECT_EQ(s.UntypedSuffix, c.suffix) << c.line;
    EXPECT_EQ(s.SuffixEnabled, c.suffix_enabled) << c.line;
  }
}

TEST(SettingsLine, ValueDBringsBackEveryInstalledSetting) {
  for (const char* line : {"'QUILLO KEYCASE D", "'QUILLO LABCASE d", "'QUILLO VARCASE D",
                           "'QUILLO VARTYPE D", "'QUILLO VARTYPE & VARTYPE D"}) {
    Settings s;
    ApplySettingsLine(line, kInstalled, &s);
    EXPECT_EQ(s.KeywordCase, "L") << line;
    EXPECT_EQ(s.LabelCase, "U") << line;
    EXPECT_EQ(s.IndentWidth, 4) << line;
    EXPECT_EQ(s.RemarkMode, -1) << line;
    EXPECT_EQ(s.ExpandMode, 0) << line;
    EXPECT_EQ(s.UntypedSuffix, "#") << line;
  }
  // A suffix given after the reset stands.
  Settings s;
  ApplySettingsLine("'QUILLO VARTYPE D VARTYPE &", kInstalled, &s);
  EXPECT_EQ(s.KeywordCase, "L");
  EXPECT_EQ(s.UntypedSuffix, "&");
}

TEST(SettingsLine, ReadsAnyText) {
  Settings s;
  ApplySettingsLine("'QUILLO VARTYPE \"%", kInstalled, &s);
  EXPECT_EQ(s.UntypedSuffix, "\"%\"");  // the splitter closes the open literal
  ApplySettingsLine("'QUILLO 'QUILLO KEYCASE C", kInstalled, &s);
  EXPECT_EQ(s.KeywordCase, "C");
  std::string many = "'QUILLO";
  for (int i = 0; i < 200000; ++i) many += " VARTYPE %";
  ApplySettingsLine(many, kInstalled, &s);
  EXPECT_EQ(s.UntypedSuffix, "%");
}

}  // namespace
}  // namespace quillo
