// The settings record inside the executable file: where it lies in the file, what a
// save writes there, and which file the install menu works on when the system cannot
// say which file is running. A save changes the file only when exactly one place in
// it holds the marker followed by a record; the file is then replaced by a patched
// copy, never written in place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillo {

class Console;
class FileSystem;
class Keyboard;

// The offsets of the record areas in the bytes of an executable: the 33 bytes behind
// each marker that read as a record.
std::vector<size_t> FindRecordAreas(std::string_view bytes);

// True when 33 bytes read as a settings record: printable characters forming eleven or
// twelve words, the first eight of them whole numbers.
bool ReadsAsRecord(std::string_view area);

// The 33 bytes a save writes for `record` (a FormatSettings text): the record filled up
// with blanks, so that no word of an earlier record survives behind a shorter one. An
// empty suffix is written as "N", the record's word for it, so that it reads back the
// same. Empty when the record does not fit.
std::string RecordArea(std::string_view record);

// Saves `record` as the defaults carried by the executable at `path`; false with the
// reason in `error` when nothing was changed.
bool SaveSettingsRecord(const std::string& path, std::string_view record, std::string* error);

// Finds the executable by name: the first entry matching `exe_path` followed by
// "QUILLO*.EXE" (or "QUILLO*": Linux programs have no extension). When there is none
// it asks for the directory, which becomes `exe_path`, and looks again. Empty when the
// answer is empty.
std::string LocateExecutable(Console& console, Keyboard& keyboard, FileSystem& fs,
                             std::string* exe_path);

}  // namespace quillo
