/*
 * Feeds hand-written line texts and symbol lists to RecordLine and compares the rows that
 * WriteXrefTable makes of them, blank by blank. The symbol lists are given directly, so no source
 * scan takes part, and a line's text matters only in mode 1, where it can start a row. A table is
 * created, filled in source order and then written once, because the sorting and the number width
 * depend on all its rows. The four blanks before a list of symbols are its gap: the value 0
 * right-aligned in a blank and four positions, less its digit.
 */
#include "xref/xref_table.h"

#include <gtest/gtest.h>

#include "platform/memory_file_system.h"

namespace quillo {
namespace {

using Lines = std::vector<std::string>;

// The name field: a name filled with blanks to 20 characters.
std::string Field(const std::string& name) {
  // The name may have 20 characters at most: the subtraction is unsigned and would wrap for a
  // longer one, so the tests spell longer names out.
  return name + std::string(20 - name.size(), ' ');
}

std::string Blanks(size_t n) {
  return std::string(n, ' ');
}

class XrefTableTest : public ::testing::Test {
 protected:
  // The default line number serves the tests by label, as mode 1 does not store it.
  void Record(XrefTable& table, std::string_view text, std::string_view symbols,
              long long line_number = 1) {
    RecordLine(table, text, symbols, line_number);
  }

  Lines Written(XrefTable& table) {
    std::string text;
    auto writer = MemoryWriter(&text);
    WriteXrefTable(run_, "", table, *writer);
    writer->Finish();
    Lines lines;
    size_t start = 0;
    // Only text closed by CR LF becomes a line; an unclosed tail would leave the start short of
    // the text's end, which the check below reports.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
  }

  // Qualified because the base class has a member function named Run, which would hide the type
  // here.
  quillo::Run run_;
};

TEST_F(XrefTableTest, ByLabelCollectsTheSymbolsThatFollowEachLabel) {
  XrefTable table = NewXrefTable(1);
  Record(table, "FOR I = 1 TO N: PRINT INDEX", "I N INDEX");
  Record(table, "Start: ' begin", "Start:");  // a label with a remark is no label line
  Record(table, "Main:", "Main:");
  Record(table, "A = A + 1", "A A");
  // A is already in the row's set, so only B is added.
  Record(table, "A = B", "A B");
  Record(table, "SUB Show (T%) STATIC", "Show () T%");  // T% is skipped with the header
  Record(table, "PRINT T%", "T%");
  // The keyword is matched in upper case and cut to three letters, giving "FUN:", while the name
  // Area# keeps its case.
  Record(table, "function Area# (R#)", "Area# () R#");
  Record(table, "Empty:", "Empty:");
  EXPECT_EQ(Written(table), (Lines{
                                Field("NO LABEL:") + "    I, INDEX, N, Start:",
                                Field("Main:") + "    A, B",
                                Field("SUB:Show") + "    T%",
                                Field("FUN:Area#") + "    ",
                                Field("Empty:") + "    ",
                            }));
}

TEST_F(XrefTableTest, ARowWithNothingCollectedIsItsNameAndFourBlanks) {
  XrefTable table = NewXrefTable(1);
  Record(table, "Top:", "Top:");
  // An empty symbol list makes RecordLine return before it looks at the text, so the row of Top:
  // stays open for the X that follows.
  Record(table, "", "");
  Record(table, "X = 1", "X");
  EXPECT_EQ(Written(table), (Lines{Field("NO LABEL:") + "    ", Field("Top:") + "    X"}));
}

TEST_F(XrefTableTest, OnlyALabelAndItsColonMakeALabelLine) {
  XrefTable table = NewXrefTable(1);
  Record(table, "X=1:", "X=1:");          // no blank, ends with ":", yet no label
  Record(table, "A: B:", "A: B:");        // two labels on one line
  // As a symbol 100: is ignored for its value, but a label row is named after the line's text, so
  // the row still appears.
  Record(table, "100:", "100:");          // a line number is a label
  Record(table, "Lab20.5:", "Lab20.5:");  // names hold periods and digits
  Record(table, "SUB:", "SUB:");          // a label named SUB, not a routine header
  EXPECT_EQ(Written(table), (Lines{
                                Field("NO LABEL:") + "    A:, B:, X=1:",
                                Field("100:") + "    ",
                                Field("Lab20.5:") + "    ",
                                Field("SUB:") + "    ",
                            }));
}

TEST_F(XrefTableTest, NumbersAndLeftoversAreNoSymbols) {
  for (int mode : {1, 2}) {
    XrefTable table = NewXrefTable(mode);
    // The words 100:, &H10 and 1.5 drop out for a value above 0, while 0.0 and 0 have no such
    // value and drop out for their first character. #1 starts with no digit and stays, and A( is
    // closed to A() before the test.
    Record(table, "x", "? ) () 100: 0.0 0 &H10 1.5 #1 X A(", 3);
    Lines expected = mode == 1 ? Lines{Field("NO LABEL:") + "    #1, A(), X"}
                               : Lines{"-[ # ]" + std::string(71, '-'), Field("#1") + "    3",
                                       "-[ A ]" + std::string(71, '-'), Field("A()") + "    3",
                                       "-[ X ]" + std::string(71, '-'), Field("X") + "    3"};
    EXPECT_EQ(Written(table), expected) << mode;
  }
}

TEST_F(XrefTableTest, AHeaderWhoseNameIsNoSymbolHasAnEmptyName) {
  XrefTable table = NewXrefTable(1);
  // 1st has the leading value 1, so the name is left empty. The header ends with its first symbol,
  // so Q is not tried in its place.
  Record(table, "SUB 1st", "1st Q");
  EXPECT_EQ(Written(table), (Lines{Field("NO LABEL:") + "    ", Field("SUB:") + "    "}));
}

TEST_F(XrefTableTest, BySymbolListsEachLineOnceRightAligned) {
  XrefTable table = NewXrefTable(2);
  Record(table, "X = X + X", "X X X", 12);
  Record(table, "PRINT X", "X", 40);
  EXPECT_EQ(Written(table), (Lines{"-[ X ]" + std::string(71, '-'), Field("X") + "   12,   40"}));
}

TEST_F(XrefTableTest, ALineOfManySymbolsRecordsEachOnce) {
  XrefTable table = NewXrefTable(1);
  // Sixteen symbols, then repeats and new ones.
  Record(table, "x", "P O N M L K J I H G F E D C B A A Q B R Q A");
  EXPECT_EQ(Written(table), (Lines{Field("NO LABEL:") +
                                   "    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R"}));
}

TEST_F(XrefTableTest, BySymbolSortsByCodeAndGroupsByRisingLetters) {
  XrefTable table = NewXrefTable(2);
  // Group numbers only rise: # is 1, A is 2, B is 3 and Z is 27. After Zed, apple would be group 2
  // and zed 27 again, so neither gets a heading, and _ belongs to no group.
  Record(table, "x", "Zed apple #1 Alpha", 1);
  Record(table, "x", "_x Beta zed", 2);
  const std::string dashes(71, '-');
  EXPECT_EQ(Written(table), (Lines{
                                "-[ # ]" + dashes,
                                Field("#1") + "    1",
                                "-[ A ]" + dashes,
                                Field("Alpha") + "    1",
                                "-[ B ]" + dashes,
                                Field("Beta") + "    2",
                                "-[ Z ]" + dashes,
                                Field("Zed") + "    1",
                                Field("_x") + "    2",
                                Field("apple") + "    1",
                                Field("zed") + "    2",
                            }));
}

TEST_F(XrefTableTest, BySymbolAShorterNameSortsAsIfFilledWithBlanks) {
  XrefTable table = NewXrefTable(2);
  // «A» reads as «A »: after «A» and a control character, before «A!» and «AB».
  Record(table, "x", "AB A A! A\x01", 1);
  EXPECT_EQ(Written(table), (Lines{
                                "-[ A ]" + std::string(71, '-'),
                                Field("A\x01") + "    1",
                                Field("A") + "    1",
                                Field("A!") + "    1",
                                Field("AB") + "    1",
                            }));
}

TEST_F(XrefTableTest, LongNamesAreKeptWhole) {
  XrefTable by_symbol = NewXrefTable(2);
  // A to T is 20 letters and fills the field exactly, with no blank added. The other two have 22
  // and get one, so their first number stands three columns further right. They differ only in the
  // last letter, beyond the field, and must remain two rows.
  Record(by_symbol, "x", "ABCDEFGHIJKLMNOPQRSTUV ABCDEFGHIJKLMNOPQRSTUW ABCDEFGHIJKLMNOPQRST", 1);
  Record(by_symbol, "x", "ABCDEFGHIJKLMNOPQRSTUW", 2);
  EXPECT_EQ(Written(by_symbol), (Lines{
                                    "-[ A ]" + std::string(71, '-'),
                                    "ABCDEFGHIJKLMNOPQRST    1",
                                    "ABCDEFGHIJKLMNOPQRSTUV     1",
                                    "ABCDEFGHIJKLMNOPQRSTUW     1,    2",
                                }));

  XrefTable by_label = NewXrefTable(1);
  Record(by_label, "AVeryLongLabelNameIndeed:", "AVeryLongLabelNameIndeed:");
  Record(by_label, "X = 1", "X");
  EXPECT_EQ(Written(by_label),
            (Lines{Field("NO LABEL:") + "    ", "AVeryLongLabelNameIndeed:     X"}));
}

TEST_F(XrefTableTest, LongLineNumbersWidenTheFieldOfEveryRow) {
  XrefTable table = NewXrefTable(2);
  // The 7 is recorded before the five-digit number is known. The width comes from the table's
  // largest line at writing time, so 7 gets five blanks and 12345 one.
  Record(table, "x", "X", 7);
  Record(table, "x", "X Y", 12345);
  EXPECT_EQ(Written(table), (Lines{
                                "-[ X ]" + std::string(71, '-'),
                                Field("X") + "     7, 12345",
                                "-[ Y ]" + std::string(71, '-'),
                                Field("Y") + " 12345",
                            }));
}

// Symbols of two letters: each takes four characters of a row («AA, »).
std::string TwoLetterNames(int count) {
  std::string names;
  for (int i = 0; i < count; ++i) {
    // Number 14 gives AO and number 26 gives BA. The names are made in sorted order, so sorting
    // the row leaves them as they are; the scheme holds for up to 676 names.
    names += static_cast<char>('A' + i / 26);
    names += static_cast<char>('A' + i % 26);
    names += ' ';
  }
  return names;
}

TEST_F(XrefTableTest, AShortRemainderIsWrittenAsTheCutLeftIt) {
  XrefTable table = NewXrefTable(1);
  // The remainder has 8 characters, not more than 54, which selects the short form. Its own first
  // blank after the 23 others puts AN in the column under AA.
  Record(table, "x", TwoLetterNames(15));  // AA to AO
  // The cut falls after «AM,» (the blank at 52 of 55 characters); the rest « AN, AO »
  // keeps its blanks and follows 19 blanks and the gap.
  EXPECT_EQ(Written(table),
            (Lines{Field("NO LABEL:") + "    AA, AB, AC, AD, AE, AF, AG, AH, AI, AJ, AK, AL, AM,",
                   Blanks(23) + " AN, AO "}));
}

TEST_F(XrefTableTest, ALongRemainderGoesOnInPieces) {
  XrefTable table = NewXrefTable(1);
  // After the first piece 17 names are left, more than 54 characters, so the rest is written in
  // trimmed pieces after 20 blanks and the gap of 4. That choice is made once, so the short last
  // piece has no blank at its end either.
  Record(table, "x", TwoLetterNames(30));  // AA to AZ, BA to BD
  EXPECT_EQ(Written(table),
            (Lines{Field("NO LABEL:") + "    AA, AB, AC, AD, AE, AF, AG, AH, AI, AJ, AK, AL, AM,",
                   Blanks(24) + "AN, AO, AP, AQ, AR, AS, AT, AU, AV, AW, AX, AY, AZ,",
                   Blanks(24) + "BA, BB, BC, BD"}));
}

TEST_F(XrefTableTest, WrappedLineNumbersStayRightAligned) {
  XrefTable table = NewXrefTable(2);
  // The remainder gets 19 blanks and a gap of 3, since 10 fills two of its four positions. With
  // its own blank, the 0 of 10 lands in column 25, under the 1 of the first line.
  for (int line = 1; line <= 12; ++line) Record(table, "x", "X", line);
  // The cut falls at the blank before «10»; the remainder's own blanks and the gap of
  // a two-digit number put its digits under those of the first line.
  EXPECT_EQ(Written(table),
            (Lines{"-[ X ]" + std::string(71, '-'),
                   Field("X") + "    1,    2,    3,    4,    5,    6,    7,    8,    9,",
                   Blanks(22) + " 10,   11,   12 "}));
}

}  // namespace
}  // namespace quillo
