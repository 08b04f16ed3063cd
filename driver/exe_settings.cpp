/*
 * Finds the program's executable and stores the settings record inside it. LocateExecutable
 * searches by name and asks for a directory until a file turns up or the user gives up.
 * SaveSettingsRecord brings the record to its fixed size, reads the whole file, finds the one area
 * behind the settings marker and has a patched copy take the file's place. Every check comes
 * before that replacement, and each failure is reported through the error text.
 */
#include "driver/exe_settings.h"

#include <algorithm>

#include "driver/settings.h"
#include "driver/settings_record.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/patched_copy.h"

namespace quillo {

namespace {

constexpr std::string_view kPathPrompt = "Enter the DRIVE:\\PATH\\ to the QUILLOxx.EXE file: ";
// LocateExecutable clears the screen and prints one line first, which puts the prompt on row 2.
// PlaceInAnswer relies on this.
constexpr int kPromptRow = 2;

// The words are views into the text, so the text must outlive them. Runs of blanks yield no empty
// words.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  while ((pos = text.find_first_not_of(' ', pos)) != std::string_view::npos) {
    // After the last word find returns npos, which min turns into the end of the text.
    size_t end = std::min(text.find(' ', pos), text.size());
    words.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

bool IsWholeNumber(std::string_view word) {
  if (!word.empty() && word[0] == '-') word.remove_prefix(1);
  if (word.empty()) return false;
  for (char c : word)
    if (c < '0' || c > '9') return false;
  return true;
}

// The path goes directly before the pattern, so it must end in a separator or be empty. An
// ambiguous match counts as not found, and the .EXE pattern is tried first.
std::string FindExecutable(FileSystem& fs, const std::string& exe_path) {
  for (const char* pattern : {"QUILLO*.EXE", "QUILLO*"}) {
    std::string path;
    if (fs.FindFirst(exe_path + pattern, &path) == Lookup::kFound && !fs.IsDirectory(path))
      return path;
  }
  return "";
}

// Puts the cursor on the cell of the `n`th character of an answer that starts at the
// prompt's end.
void PlaceInAnswer(Console& console, size_t n) {
  // The offset counts from 0, the columns from 1. The prompt has 49 characters, so on a screen of
  // 80 columns character 0 is at column 50 and character 31 at column 1 of the next row.
  size_t offset = kPathPrompt.size() + n;
  console.Locate(kPromptRow + static_cast<int>(offset / kScreenColumns),
                 static_cast<int>(offset % kScreenColumns) + 1);
}

// A line typed at the prompt, echoed as it is typed; Esc gives up.
std::string ReadAnswer(Console& console, Keyboard& keyboard) {
  std::string answer;
  while (true) {
    console.Refresh(true);
    int key = keyboard.Read();
    if (key == kKeyGone || key == kKeyEsc) return "";
    if (key == '\r' || key == '\n') return answer;
    // Tested before the printable keys, because 127 would pass the test for those too.
    if (key == '\b' || key == 127) {
      if (answer.empty()) continue;
      answer.pop_back();
      PlaceInAnswer(console, answer.size());
      console.Write(" ");
      // Writing the blank moved the cursor on, so it is set back for the next character.
      PlaceInAnswer(console, answer.size());
    } else if (key >= ' ') {
      answer += static_cast<char>(key);
      console.Write(answer.substr(answer.size() - 1));
    }
  }
}

}  // namespace

bool ReadsAsRecord(std::string_view area) {
  // Also turns down an area cut short by the end of the file.
  if (area.size() != kRecordSize) return false;
  for (char c : area)
    if (c < ' ' || c > '~') return false;
  std::vector<std::string_view> words = Words(area);
  // Eleven words are a record without its last word, which RecordArea adds as N when saving.
  if (words.size() < 11 || words.size() > 12) return false;
  for (size_t i = 0; i < 8; ++i)
    if (!IsWholeNumber(words[i])) return false;
  return true;
}

std::vector<size_t> FindRecordAreas(std::string_view bytes) {
  const std::string marker = SettingsMarker();
  std::vector<size_t> areas;
  for (size_t at = bytes.find(marker); at != std::string_view::npos;
       at = bytes.find(marker, at + 1)) {
    // The position is that of the record, just after the marker. A marker with anything else
    // behind it is passed over.
    size_t area = at + marker.size();
    if (ReadsAsRecord(bytes.substr(area, kRecordSize))) areas.push_back(area);
  }
  return areas;
}

std::string RecordArea(std::string_view record) {
  std::string area(record);
  // The blank is added only when the record does not end in one, so N stays a word of its own.
  if (Words(area).size() == 11) area += area.ends_with(' ') ? "N" : " N";
  if (area.size() > kRecordSize) return "";
  area.resize(kRecordSize, ' ');
  return area;
}

bool SaveSettingsRecord(const std::string& path, std::string_view record, std::string* error) {
  std::string area = RecordArea(record);
  if (area.empty()) {
    *error = "the settings \"" + std::string(record) + "\" do not fit the record; " + path +
             " is unchanged";
    return false;
  }
  std::string bytes;
  if (!ReadWholeFile(path, &bytes, error)) {
    *error += "; nothing was saved";
    return false;
  }
  std::vector<size_t> areas = FindRecordAreas(bytes);
  // With several areas there is no telling which one the program reads, so none is changed.
  if (areas.size() != 1) {
    *error = areas.empty() ? "no settings record found in " + path
                           : std::to_string(areas.size()) + " settings records found in " + path +
                                 ", where one belongs";
    *error += "; nothing was saved";
    return false;
  }
  if (!ReplaceWithPatchedCopy(path, bytes, areas[0], area, error)) {
    *error += "; " + path + " is unchanged";
    return false;
  }
  return true;
}

// `exe_path` is tried as it comes in before anything is asked, and afterwards holds the last
// answer. An empty answer, Esc or a lost keyboard returns an empty string.
std::string LocateExecutable(Console& console, Keyboard& keyboard, FileSystem& fs,
                             std::string* exe_path) {
  while (true) {
    std::string found = FindExecutable(fs, *exe_path);
    if (!found.empty()) return found;
    console.Clear();
    console.PrintLine("QUILLOxx.EXE not found!");
    console.Write(kPathPrompt);
    std::string answer = ReadAnswer(console, keyboard);
    console.NewLine();
    if (answer.empty()) return "";
    *exe_path = answer;
  }
}

}  // namespace quillo
