#include "platform/text_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/memory_file_system.h"

namespace quillo {
namespace {

std::vector<std::string> Lines(std::string text) {
  auto reader = MemoryReader(std::move(text));
  std::vector<std::string> lines;
  std::string line;
  while (reader->ReadLine(&line)) lines.push_back(line);
  return lines;
}

using V = std::vector<std::string>;

TEST(TextLines, EndAtEveryKindOfLineEnd) {
  EXPECT_EQ(Lines("a\r\nb\nc\rd"), (V{"a", "b", "c", "d"}));
  EXPECT_EQ(Lines("a\r\n\r\n"), (V{"a", ""}));
  EXPECT_EQ(Lines("\r\r\n"), (V{"", ""}));
  EXPECT_EQ(Lines(""), V{});
}

TEST(TextLines, CtrlZEndsTheTextOutsideALiteral) {
  EXPECT_EQ(Lines("a\r\nb\x1A\r\nc"), (V{"a", "b"}));
  EXPECT_EQ(Lines("PRINT \"x\x1Ay\"\r\nEND\r\n\x1A"), (V{"PRINT \"x\x1Ay\"", "END"}));
  EXPECT_EQ(Lines("\x1A"
                  "after"),
            V{});
}

// A line without a Ctrl-Z ends at its line end whatever literals it holds; a literal
// shelters a Ctrl-Z only on its own line, and a closed one none after it.
TEST(TextLines, TellLiteralsOnlyWhereACtrlZStands) {
  const std::vector<std::pair<std::string, V>> cases = {
      {"PRINT \"a;b\"\r\nEND", {"PRINT \"a;b\"", "END"}},
      {"PRINT \"open\r\nb\x1A\"c", {"PRINT \"open", "b"}},
      {"PRINT \"a\"\x1A\"b\"\r\nc", {"PRINT \"a\""}},
      {"\"\x1A\"\"\x1A\r\nx", {"\"\x1A\"\"\x1A", "x"}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(Lines(text), lines) << text;
}

// Long lines are searched for line ends many bytes at a time: a line end or Ctrl-Z is
// found wherever it stands, and a quote anywhere still shelters a Ctrl-Z after it.
TEST(TextLines, FindSpecialBytesAtEveryPlaceOfALongLine) {
  for (size_t at = 0; at < 40; ++at) {
    const std::string head(at, 'x');
    const std::string tail(40 - at, 'y');
    SCOPED_TRACE(at);
    EXPECT_EQ(Lines(head + "\n" + tail), (V{head, tail}));
    EXPECT_EQ(Lines(head + "\r" + tail), (V{head, tail}));
    EXPECT_EQ(Lines(head + "\r\n" + tail), (V{head, tail}));
    // An empty last line before Ctrl-Z is no line.
    EXPECT_EQ(Lines(head + "\x1A" + tail), at == 0 ? V{} : V{head});
    EXPECT_EQ(Lines(head + "\"" + tail + "\x1A" + tail), (V{head + "\"" + tail + "\x1A" + tail}));
  }
}

// A reader may say a line holds no TAB only when it holds none: a TAB is noted wherever
// it stands, in a long line or a short last one, and one on the next line is not
// counted to the line before it.
TEST(TextLines, NoteEveryTabOfALine) {
  for (size_t at = 0; at < 40; ++at) {
    const std::string head(at, 'x');
    SCOPED_TRACE(at);
    for (const char* end : {"\r\n", "\n", "\r", ""}) {
      auto reader = MemoryReader(head + "\t" + "y" + end + "z\r\n" + head + end + "\tz");
      std::string line;
      bool tab = false;
      ASSERT_TRUE(reader->ReadLineNotingTabs(&line, &tab));
      EXPECT_EQ(line, head + "\ty" + (*end ? "" : "z"));
      EXPECT_TRUE(tab);
      if (!*end) continue;
      ASSERT_TRUE(reader->ReadLineNotingTabs(&line, &tab));
      EXPECT_EQ(line, "z");
      ASSERT_TRUE(reader->ReadLineNotingTabs(&line, &tab));
      EXPECT_EQ(line, head);
      // A lone CR is followed by the TAB itself, which the reader looks at to tell it.
      if (std::string(end) != "\r") {
        EXPECT_FALSE(tab);
      }
      ASSERT_TRUE(reader->ReadLineNotingTabs(&line, &tab));
      EXPECT_EQ(line, "\tz");
      EXPECT_TRUE(tab);
    }
  }
}

// A line read as a view is the line ReadLine gives, whether it is left in the reader's
// bytes or taken into the room: lone CRs, Ctrl-Z, a last line without a line end and a
// line across two pieces of 64 KiB.
TEST(TextLines, ReadLinesAsViews) {
  const std::string across = std::string((size_t{1} << 16) - 3, 'x') + "abc";
  const std::vector<std::pair<std::string, V>> cases = {
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"\r\r\n\n", {"", "", ""}},
      {"PRINT \"x\x1Ay\"\r\nEND\x1A\r\nc", {"PRINT \"x\x1Ay\"", "END"}},
      {across + "\r\nEND\r\n", {across, "END"}},
  };
  for (const auto& [text, lines] : cases) {
    auto reader = MemoryReader(text);
    V read;
    std::string room;
    std::string_view line;
    while (reader->ReadLineView(&line, &room)) read.emplace_back(line);
    EXPECT_EQ(read, lines) << text.substr(0, 20);
  }
}

// Bytes are read in pieces of 64 KiB: a literal, its Ctrl-Z and a CR LF that straddle
// two pieces are read as if the bytes came in one.
TEST(TextLines, ReadALineAcrossTheEndOfABufferFull) {
  const size_t piece = size_t{1} << 16;
  for (size_t before = 1; before <= 10; ++before) {
    const std::string line = std::string(piece - before, 'x') + "\"a\x1A\"b\"c";
    SCOPED_TRACE(before);
    EXPECT_EQ(Lines(line + "\r\nEND\r\n\x1Ajunk"), (V{line, "END"}));
  }
}

TEST(TextLines, KeepEveryByte) {
  std::string bytes = std::string("A\0B", 3) + "\xFF\x80";
  EXPECT_EQ(Lines(bytes), V{bytes});
}

TEST(TextLines, WriteCrLf) {
  std::string out;
  auto writer = MemoryWriter(&out);
  writer->WriteLine("A");
  writer->WriteLine("");
  ASSERT_TRUE(writer->Finish());
  EXPECT_EQ(out, "A\r\n\r\n");
}

// The writer's room is flushed and grows as lines come: short lines past a flush, and a
// line longer than the room, all arrive whole and in order.
TEST(TextLines, WriteLinesPastFlushesAndLongerThanTheRoom) {
  std::string out;
  std::string expected;
  auto writer = MemoryWriter(&out);
  const std::vector<std::string> lines = {std::string(70000, 'a'), "b", "",
                                          std::string(200000, 'c'), "d"};
  for (int round = 0; round < 3; ++round) {
    for (const std::string& line : lines) {
      ASSERT_TRUE(writer->WriteLine(line));
      expected += line + "\r\n";
    }
  }
  ASSERT_TRUE(writer->Finish());
  EXPECT_EQ(out, expected);
}

// A sink whose every write fails.
class FailingSink : public ByteSink {
 public:
  bool Write(const char*, size_t, std::string* error) override {
    *error = "disk full";
    return false;
  }
  bool Finish(std::string*) override { return true; }
};

// A writer that finished or failed takes no line more, short lines that would fit the
// room included.
TEST(TextLines, WriteNothingAfterTheEndOrAFailure) {
  std::string out;
  auto finished = MemoryWriter(&out);
  ASSERT_TRUE(finished->WriteLine("A"));
  ASSERT_TRUE(finished->Finish());
  EXPECT_FALSE(finished->WriteLine("B"));
  EXPECT_EQ(finished->Error(), "write after the end of the file");
  EXPECT_EQ(out, "A\r\n");

  TextLineWriter failed(std::make_unique<FailingSink>());
  ASSERT_TRUE(failed.WriteLine("A"));
  EXPECT_FALSE(failed.WriteLine(std::string(70000, 'b')));
  EXPECT_EQ(failed.Error(), "disk full");
  EXPECT_FALSE(failed.WriteLine("C"));
  EXPECT_EQ(failed.Error(), "disk full");
}

}  // namespace
}  // namespace quillo
