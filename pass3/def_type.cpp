#include "pass3/def_type.h"

#include "lines/line_helpers.h"
#include "lines/text.h"

namespace quillo {

namespace {

struct DefType {
  std::string_view kind;  // the three letters after DEF
  std::string_view type_chars;
};

constexpr DefType kDefTypes[] = {
    {"INT", "%"},  {"LNG", "&"}, {"QUD", "&&"}, {"SNG", "!"}, {"DBL", "#"},
    {"EXT", "##"}, {"FIX", "@"}, {"BCD", "@@"}, {"STR", "$"}, {"FLX", "$$"},
};

std::string_view TypeChars(std::string_view kind) {
  for (const DefType& def : kDefTypes)
    if (def.kind == kind) return def.type_chars;
  return {};
}

// Every character from `lo` to `hi` by code, the blank left out; empty when `hi` comes
// before `lo`.
std::string CharacterRun(unsigned char lo, unsigned char hi) {
  std::string run;
  for (int c = lo; c <= hi; ++c)
    if (c != ' ') run += static_cast<char>(c);
  return run;
}

// The letters of a range item such as «A-C» (or «A-Z:»): from its first character to
// the one after its first "-". An item that ends with that "-" («A-») stands for the
// letter before it.
std::string ExpandRange(std::string_view item) {
  size_t dash = item.find('-');
  if (dash + 1 < item.size()) return CharacterRun(item[0], item[dash + 1]);
  if (dash == 0) return {};
  return CharacterRun(item[dash - 1], item[dash - 1]);
}

// The letter list with each range item written out where it stands. Items come as the
// splitter cuts them at blanks and commas, up to the last one that holds a "-".
std::string WriteOutRanges(std::string_view list) {
  TokenCursor items(list);
  const char* base = items.Rest().data();
  size_t last_dash = items.Rest().rfind('-');
  if (last_dash == std::string_view::npos) return std::string(list);
  std::string out;
  size_t copied = 0;
  while (static_cast<size_t>(items.Rest().data() - base) <= last_dash) {
    std::string_view item = items.Next(" ,");
    size_t at = static_cast<size_t>(item.data() - base);
    // An item that runs into the quote the splitter adds to an open literal is not
    // in the list as written.
    if (!Contains(item, '-') || at + item.size() > list.size()) continue;
    out.append(list.substr(copied, at - copied));
    out += ExpandRange(item);
    copied = at + item.size();
  }
  out.append(list.substr(copied));
  return out;
}

}  // namespace

std::string DefTypeLetters(std::string_view line) {
  std::string upper = UpperCase(TrimBlanks(line));
  std::string_view u(upper);
  std::string_view type_chars = u.size() < 6 ? std::string_view() : TypeChars(u.substr(3, 3));
  if (type_chars.empty()) return {};
  size_t blank = u.find(' ');
  std::string_view list =
      blank == std::string_view::npos ? std::string_view() : u.substr(blank + 1);
  return TrimBlanks(std::string(type_chars) + " " + WriteOutRanges(list));
}

}  // namespace quillo
