/*
 * Implements the file system on ordinary maps. Readers and writers are the same line classes that
 * serve real files, placed over small byte sources and sinks, so line splitting and line ends
 * behave alike. A reader works on its own copy of the text, while a writer appends straight to the
 * map entry, so what it has handed on shows up in the map at once.
 */
#include "platform/memory_file_system.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dos_names.h"
#include "platform/text_lines.h"

namespace quillo {

namespace {

// Hands out the text in pieces of at most n bytes; once pos_ reaches the end it returns 0, which
// means end of text.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string text) : text_(std::move(text)) {}
  long Read(char* buffer, size_t n, std::string*) override {
    size_t take = std::min(n, text_.size() - pos_);
    std::memcpy(buffer, text_.data() + pos_, take);
    pos_ += take;
    return static_cast<long>(take);
  }

 private:
  std::string text_;
  size_t pos_ = 0;
};

// The target string belongs to the caller and must outlive the writer.
class StringSink : public ByteSink {
 public:
  explicit StringSink(std::string* target) : target_(target) {}
  bool Write(const char* data, size_t n, std::string*) override {
    target_->append(data, n);
    return true;
  }
  bool Finish(std::string*) override { return true; }

 private:
  std::string* target_;
};

// Looks the entry up by path at each write rather than keeping a reference, so erasing the file
// midway leaves nothing dangling; a later write creates it again. The map must outlive the sink.
class FileSink : public ByteSink {
 public:
  FileSink(std::map<std::string, std::string>* files, std::string path)
      : files_(files), path_(std::move(path)) {}
  bool Write(const char* data, size_t n, std::string*) override {
    (*files_)[path_].append(data, n);
    return true;
  }
  bool Finish(std::string*) override { return true; }

 private:
  std::map<std::string, std::string>* files_;
  std::string path_;
};

}  // namespace

std::unique_ptr<LineReader> MemoryReader(std::string text) {
  // The size has to be taken before the text is moved away.
  uint64_t size = text.size();
  return std::make_unique<TextLineReader>(std::make_unique<StringSource>(std::move(text)), size);
}

std::unique_ptr<LineWriter> MemoryWriter(std::string* text) {
  return std::make_unique<TextLineWriter>(std::make_unique<StringSink>(text));
}

// Matches the whole path against whole stored paths, not part by part, so the keys of the maps
// must be spelled with "/".
Lookup MemoryFileSystem::FindFirst(std::string_view dos_name, std::string* path) {
  std::string wanted = DosToPosixPath(dos_name);
  std::vector<std::string> names;
  for (const auto& [name, text] : files) names.push_back(name);
  names.insert(names.end(), directories.begin(), directories.end());
  // Files and directories are each sorted already, but MatchEntry needs the joined list in order.
  std::sort(names.begin(), names.end());
  return MatchEntry(wanted, names, path);
}

bool MemoryFileSystem::IsDirectory(const std::string& path) {
  return directories.count(path) != 0;
}

std::unique_ptr<LineReader> MemoryFileSystem::OpenText(const std::string& path,
                                                       std::string* error) {
  auto it = files.find(path);
  if (it == files.end()) {
    *error = "cannot open " + path + ": " +
             (IsDirectory(path) ? "Is a directory" : "No such file or directory");
    return nullptr;
  }
  // Counts successful opens here; ReadBytes does not add to it.
  ++opened;
  return MemoryReader(it->second);
}

bool MemoryFileSystem::ReadBytes(const std::string& path, std::string* bytes, std::string* error) {
  auto it = files.find(path);
  if (it == files.end()) {
    *error = "cannot open " + path + ": No such file or directory";
    return false;
  }
  *bytes = it->second;
  return true;
}

std::unique_ptr<LineWriter> MemoryFileSystem::CreateText(const std::string& path, int, FileUse,
                                                         std::string*) {
  // Creates the entry or empties an old one right away, even if no line is ever written.
  files[path].clear();
  return std::make_unique<TextLineWriter>(std::make_unique<FileSink>(&files, path));
}

bool MemoryFileSystem::Remove(const std::string& path) {
  files.erase(path);
  return true;
}

bool MemoryFileSystem::ReplaceSource(const Replacement& r, std::string* error) {
  auto formatted = files.find(r.formatted);
  auto source = files.find(r.source);
  if (formatted == files.end() || source == files.end()) {
    *error = "cannot replace " + r.source + ": a file is missing";
    return false;
  }
  // Inserting into a std::map leaves iterators valid, so both stay usable here. The old text must
  // be saved before the next line overwrites it.
  if (!r.backup.empty()) files[r.backup] = source->second;
  source->second = formatted->second;
  files.erase(formatted);
  return true;
}

std::string MemoryFileSystem::GetEnv(const char* name) {
  auto it = environment.find(name);
  return it == environment.end() ? "" : it->second;
}

}  // namespace quillo
