/*
 * Checks the search for the settings record, the building of its 33 bytes, the saving into a file
 * and the lookup of the program's file. The record tests call the functions on byte strings that
 * Executable puts together. SaveTest works on a real file in a scratch directory, because file
 * mode, links and leftover files are part of what it compares; LocateTest runs on a file system,
 * console and keyboard held in memory.
 */
#include "driver/exe_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "driver/settings.h"
#include "driver/settings_record.h"
#include "platform/keyboard.h"
#include "platform/memory_console.h"
#include "platform/memory_file_system.h"
#include "tests/program_runner.h"

namespace quillo {
namespace {

using testing::ScratchDir;

// A full area of 33 bytes: the tests cut it short with substr where they need something that no
// longer reads as a record.
const std::string kFactory(kFactoryRecord);

// The bytes of a made-up executable with the given records, each behind a marker.
std::string Executable(const std::vector<std::string>& records, size_t lead = 100) {
  // The literal is split behind \x7f because a hex escape takes in all hex digits that follow it,
  // and the E of ELF is one. These four bytes and `lead` filler bytes stand before the first
  // marker.
  std::string bytes =
      "\x7f"
      "ELF" +
      std::string(lead, '\x01');
  for (const std::string& record : records) bytes += SettingsMarker() + record + "\x02code";
  return bytes + std::string(200, '\x03');
}

TEST(RecordPlace, OneRecordIsFoundAcrossBlockBorders) {
  // The leads move the marker around offset 4096. With 4089 it fills bytes 4093 to 4095 and the
  // record starts exactly at 4096; with 4090 the marker itself lies across the border, at 4094 to
  // 4096. A search that went block by block and forgot the end of the last one would miss it.
  for (size_t lead : {10, 4089, 4090, 4095, 8190}) {
    std::string bytes = Executable({kFactory}, lead);
    std::vector<size_t> areas = FindRecordAreas(bytes);
    ASSERT_EQ(areas.size(), 1u) << lead;
    EXPECT_EQ(bytes.substr(areas[0], 33), kFactory) << lead;
    // Four ELF bytes, the lead and the three bytes of the marker: a lead of 10 puts the record at
    // 17.
    EXPECT_EQ(areas[0], 4 + lead + 3);
  }
}

TEST(RecordPlace, AMarkerWithoutARecordDoesNotCount) {
  std::string stray = SettingsMarker() + "\x10\x20 not a record at all, no sir\x01";
  EXPECT_TRUE(FindRecordAreas(Executable({}) + stray).empty());
  // Here the input ends 20 bytes behind the marker, so there is no room for an area and the search
  // must not read past the end.
  EXPECT_TRUE(FindRecordAreas("ab" + SettingsMarker() + kFactory.substr(0, 20)).empty());
  EXPECT_EQ(FindRecordAreas(Executable({kFactory}) + stray).size(), 1u);
  EXPECT_EQ(FindRecordAreas(Executable({kFactory, kFactory})).size(), 2u);
}

// Apart from the last, the areas are all 33 bytes long, so that words and characters decide and
// not the length. The last is the factory record without its first byte: 32 bytes, too short.
TEST(RecordPlace, WhatReadsAsARecord) {
  struct {
    std::string area;
    bool record;
  } cases[] = {
      {kFactory, true},
      {" 1  1  0  1  0  2  0  0 U N C  N ", true},
      {" 1  1  0  1  0  2  0  0 U N C    ", true},  // an empty suffix
      {"-1 40  0  1  0  2  0  0 U N C ## ", true},
      {" 1  1  0  1  0  2  0  0 U N C % X", false},  // thirteen words
      {" 1  1  0  1  0  2  0  0 U N      ", false},  // ten
      {" 1  1  X  1  0  2  0  0 U N C %  ", false},
      {" 1  1  0  1  0  2  0  0 U N C %\x01 ", false},
      {kFactory.substr(1), false},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadsAsRecord(c.area), c.record) << "«" << c.area << "»";
}

// The first two records have 32 characters and get one blank. The third has 30: the "N" for its
// empty suffix goes behind them and two blanks follow. The fourth has 36 and does not fit, which
// gives the empty string.
TEST(RecordPlace, TheAreaIsFilledWithBlanks) {
  EXPECT_EQ(RecordArea(" 1  1  0  1  0  2  0  0 U N C % "), " 1  1  0  1  0  2  0  0 U N C %  ");
  EXPECT_EQ(RecordArea(" 1  1  0  1  0  2  0  0 U N C  N"), " 1  1  0  1  0  2  0  0 U N C  N ");
  EXPECT_EQ(RecordArea(" 1  1  0  1  0  2  0  0 U N C "), " 1  1  0  1  0  2  0  0 U N C N  ");
  EXPECT_EQ(RecordArea(" 1  1  0  1  0  2  0  0 UPPER N C % "), "");
}

class SaveTest : public ::testing::Test {
 protected:
  // Saves to `exe` and checks the outcome; the error text is returned so that a test of a refused
  // save can look for the reason in it.
  std::string Save(const std::string& record, bool expect_ok = true) {
    std::string error;
    EXPECT_EQ(SaveSettingsRecord(exe, record, &error), expect_ok) << error;
    return error;
  }
  std::string Bytes() const { return dir.Read("quillo"); }
  // The settings the executable would start with.
  Settings Stored() const {
    std::string bytes = Bytes();
    std::vector<size_t> areas = FindRecordAreas(bytes);
    Settings settings;
    // With no area or with several there is nothing definite to parse, and the settings stay as
    // constructed.
    if (areas.size() == 1) ParseSettings(bytes.substr(areas[0], 33), &settings);
    return settings;
  }

  ScratchDir dir;
  // Built from `dir`, so it has to be declared after it. Not const: the link test points it at
  // another name.
  std::string exe = dir.File("quillo");
};

TEST_F(SaveTest, PatchesTheRecordAndNothingElse) {
  // A lead of 5000 puts the record at 5007, well behind the first 4096 bytes of the file.
  std::string before = Executable({kFactory}, 5000);
  dir.Write("quillo", before);
  chmod(exe.c_str(), 0751);
  Save(" 1  0  1  0  1  4 -1  3 L C U & ");
  std::string after = Bytes();
  ASSERT_EQ(after.size(), before.size());
  size_t area = FindRecordAreas(before)[0];
  EXPECT_EQ(after.substr(area, 33), " 1  0  1  0  1  4 -1  3 L C U &  ");
  EXPECT_EQ(after.substr(0, area), before.substr(0, area));
  EXPECT_EQ(after.substr(area + 33), before.substr(area + 33));
  struct stat st;
  ASSERT_EQ(stat(exe.c_str(), &st), 0);
  // The save puts a new file in the old one's place, so the mode has to be carried over; without
  // its execute bits the program could not be started again.
  EXPECT_EQ(st.st_mode & 07777, 0751u);
  // The patched copy must not stay behind under a name of its own.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"quillo"});
}

TEST_F(SaveTest, ASecondSaveReadsBackTheSameValues) {
  dir.Write("quillo", Executable({kFactory}));
  Settings wanted;
  wanted.IndentWidth = 40;
  wanted.UntypedSuffix = "&&";
  Save(FormatSettings(&wanted));
  wanted.RemarkMode = -1;
  // "None" is the menu's word for no suffix. It goes into the record as "N" and is read back as an
  // empty suffix with SuffixEnabled 0.
  wanted.UntypedSuffix = "None";
  Save(FormatSettings(&wanted));
  Settings stored = Stored();
  EXPECT_EQ(stored.IndentWidth, 40);
  EXPECT_EQ(stored.RemarkMode, -1);
  EXPECT_EQ(stored.UntypedSuffix, "");
  EXPECT_EQ(stored.SuffixEnabled, 0);
}

TEST_F(SaveTest, NoWordOfALongerRecordSurvives) {
  dir.Write("quillo", Executable({kFactory}));
  Save(" 1  1  0  1  0  2  0  0 U N C && ");
  // This record has 30 characters, while the one before it had "&&" at offsets 30 and 31. Written
  // without filling up, it would leave that suffix standing and read back as "&&".
  Save(" 1  1  0  1  0  2  0  0 U N C ");  // an empty suffix: not changed
  std::string bytes = Bytes();
  EXPECT_EQ(bytes.substr(FindRecordAreas(bytes)[0], 33), " 1  1  0  1  0  2  0  0 U N C N  ");
  EXPECT_EQ(Stored().UntypedSuffix, "");
}

TEST_F(SaveTest, NoRecordOrTwoRecordsLeaveTheFileAlone) {
  struct {
    std::vector<std::string> records;
    const char* reason;
  } cases[] = {
      {{}, "no settings record found in "},
      {{kFactory, kFactory}, "2 settings records found in "},
  };
  for (const auto& c : cases) {
    std::string before = Executable(c.records);
    dir.Write("quillo", before);
    std::string error = Save(" 1  1  0  1  0  4  0  0 U N C % ", false);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find("nothing was saved"), std::string::npos) << error;
    EXPECT_EQ(Bytes(), before);
    // A refused save leaves no half-made copy in the directory either.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"quillo"});
  }
}

TEST_F(SaveTest, AFileThatCannotBeReadIsReported) {
  // Nothing has been written to the directory, so `exe` names a file that does not exist.
  std::string error = Save(kFactory, false);
  EXPECT_NE(error.find("cannot open " + exe), std::string::npos) << error;
}

TEST_F(SaveTest, ALinkKeepsPointingAtThePatchedFile) {
  dir.Write("quillo", Executable({kFactory}));
  std::string link = dir.File("q");
  ASSERT_EQ(symlink("quillo", link.c_str()), 0);
  exe = link;
  // Putting the copy in place under the link's own name would turn the link into a plain file and
  // leave the real one unpatched. Stored reads "quillo", the target, and so shows which of the two
  // was changed.
  Save(" 1  1  0  1  0  7  0  0 U N C % ");
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Stored().IndentWidth, 7);
}

class LocateTest : public ::testing::Test {
 protected:
  std::string Locate() { return LocateExecutable(console, keyboard, fs, &exe_path); }
  void Type(std::string_view text) {
    for (char c : text) keyboard.keys.push_back(static_cast<unsigned char>(c));
  }

  MemoryConsole console;
  ScriptedKeyboard keyboard;
  MemoryFileSystem fs;
  std::string exe_path;
};

TEST_F(LocateTest, FindsTheExecutableInAnyLetterCaseWithOrWithoutExtension) {
  fs.files["Quillo13.exe"] = "";
  EXPECT_EQ(Locate(), "Quillo13.exe");
  fs.files.clear();
  // The directory's name fits "QUILLO*" as well, but an entry that is a directory must not be
  // taken for the program.
  fs.directories.insert("quillo.d");
  fs.files["quillo"] = "";
  EXPECT_EQ(Locate(), "quillo");
  EXPECT_TRUE(console.lines.empty());
}

TEST_F(LocateTest, AsksForTheDirectoryUntilItIsFound) {
  fs.files["bin/quillo"] = "";
  // Two answers: "tmp\" finds nothing, then "binx" is corrected with a backspace to "bin\". The
  // message comes twice, once for the first look with an empty path and once for "tmp\". The path
  // keeps the backslash as typed, while the name returned has the slash of the file system.
  Type("tmp\\\rbinx\b\\\r");
  EXPECT_EQ(Locate(), "bin/quillo");
  EXPECT_EQ(exe_path, "bin\\");
  EXPECT_EQ(console.lines,
            (std::vector<std::string>{"QUILLOxx.EXE not found!", "QUILLOxx.EXE not found!"}));
  EXPECT_EQ(console.Text(2, 1, 56), "Enter the DRIVE:\\PATH\\ to the QUILLOxx.EXE file: bin\\   ");
}

TEST_F(LocateTest, AnEmptyAnswerOrEscGivesUp) {
  // Enter at once, Enter after everything typed was rubbed out, and Esc with a letter still in the
  // field: all three count as an empty answer and leave `exe_path` empty.
  for (std::string keys : {"\r", "ab\b\b\r", "a\x1b"}) {
    keyboard.keys.clear();
    Type(keys);
    EXPECT_EQ(Locate(), "") << keys;
    EXPECT_EQ(exe_path, "");
  }
}

}  // namespace
}  // namespace quillo
