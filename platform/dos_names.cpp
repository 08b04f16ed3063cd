/*
 * Maps DOS file names onto case-sensitive ones: paths are rewritten as text, and MatchEntry
 * settles one path part against given entries, using WildcardMatch as a case-blind comparison even
 * without wildcards.
 */
#include "platform/dos_names.h"

#include "lines/text.h"

namespace quillo {

std::string DosToPosixPath(std::string_view dos_name) {
  bool drive = dos_name.size() >= 2 && dos_name[1] == ':' && IsAsciiLetter(dos_name[0]);
  // The drive is dropped: "C:\A" gives "/A", and a bare "C:" gives "." rather than an empty path.
  if (drive) dos_name.remove_prefix(2);
  std::string path = drive && dos_name.empty() ? std::string(".") : std::string(dos_name);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // Iterative matching with one remembered star: linear in practice, never recursive.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || UpperChar(pattern[p]) == UpperChar(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the latest star takes one more character and matching resumes behind it.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

Lookup MatchEntry(std::string_view part, const std::vector<std::string>& entries,
                  std::string* chosen) {
  bool pattern = part.find_first_of("*?") != std::string_view::npos;
  // An exact spelling wins, so entries "a" and "A" are not ambiguous for "a".
  if (!pattern) {
    for (const std::string& entry : entries)
      if (entry == part) {
        *chosen = entry;
        return Lookup::kFound;
      }
  }
  int matches = 0;
  for (const std::string& entry : entries) {
    if (entry == "." || entry == "..") continue;
    if (!WildcardMatch(part, entry)) continue;
    if (matches == 0) *chosen = entry;
    ++matches;
    // A pattern settles for the first match; a plain name counts on, to detect spellings differing
    // only in case.
    if (pattern) return Lookup::kFound;
  }
  if (matches == 0) return Lookup::kNotFound;
  return matches == 1 ? Lookup::kFound : Lookup::kAmbiguous;
}

std::string CaseLike(std::string_view letters, std::string_view model) {
  std::string out(letters);
  bool lower = false;
  for (size_t i = 0; i < out.size(); ++i) {
    // Past the model's end, or at its non-letters, the last case holds: "AB1CD" like "Ab" gives
    // "Ab1cd".
    if (i < model.size() && IsAsciiLetter(model[i])) lower = model[i] >= 'a';
    out[i] = lower ? LowerChar(out[i]) : UpperChar(out[i]);
  }
  return out;
}

}  // namespace quillo
