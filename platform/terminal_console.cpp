/*
 * Paints into one screen model and remembers in a second what the terminal was last sent. Painting
 * calls touch only the first; Refresh compares the two, builds the bytes for the differences in
 * one buffer and writes them out. Between forced refreshes the sending is throttled, and a skipped
 * refresh loses nothing because the painted model keeps the change for the next one. The beep
 * bypasses the models and goes straight to the terminal.
 */
#include "platform/terminal_console.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <string>

#include "platform/coarse_clock.h"

namespace quillo {

namespace {

constexpr long long kRefreshEveryMs = 40;

// Code page 437 codes 1 to 31, then 128 to 255, in UTF-8.
constexpr const char* kLowGlyphs[31] = {
    "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼", "►",
    "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};
constexpr const char* kHighGlyphs[128] = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å", "É", "æ", "Æ",
    "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á", "í", "ó", "ú", "ñ", "Ñ",
    "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»", "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕",
    "╣", "║", "╗", "╝", "╜", "╛", "┐", "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦",
    "╠", "═", "╬", "╧", "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐",
    "▀", "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩", "≡", "±",
    "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};
// The same characters as ASCII look-alikes, for a terminal that is not UTF-8.
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#####aBGpSsmtFTOd8fen=+><()/=o..Vn2# ";

// Glyph returns a view, so even a plain character must lie in storage that outlives the call. The
// index is the code less 32: "A" (65) is at 33.
constexpr std::string_view kPrintable =
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

void AppendNumber(std::string* out, int value) {
  // Room for the longest int, 11 characters with its sign; to_chars adds no closing zero.
  char digits[12];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out->append(digits, end);
}

void AppendCursor(std::string* out, int row, int column) {
  *out += "\x1b[";
  AppendNumber(out, row);
  *out += ';';
  AppendNumber(out, column);
  *out += 'H';
}

bool IsGreen(const Cell& cell) {
  return cell.colour == kColourChanged;
}

}  // namespace

// Each table is indexed from its own first code: 179 gives entry 51, "│" in UTF-8 and "|" in
// ASCII. Without UTF-8, codes 1 to 31 and 127 have no look-alike and become "?".
std::string_view Glyph(unsigned char code, bool utf8) {
  if (code == 0) return " ";
  if (code >= 32 && code < 127) return kPrintable.substr(code - 32, 1);
  if (!utf8) return code >= 128 ? kHighAscii.substr(code - 128, 1) : "?";
  if (code == 127) return "⌂";
  if (code < 32) return kLowGlyphs[code - 1];
  return kHighGlyphs[code - 128];
}

// Walks the cells row by row and relies on the terminal moving its cursor one column per
// character, so a run of changed neighbours needs one cursor move only. Colour starts and ends at
// the default, which lets each call begin without knowing what the last one did.
void AppendUpdate(const ScreenModel& wanted, const TerminalStyle& style, ScreenModel* shown,
                  std::string* out) {
  size_t start = out->size();
  int at_row = 0;  // where the terminal's cursor stands; 0 when not known
  int at_column = 0;
  bool green = false;
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      const Cell& want = wanted.cells[r - 1][c - 1];
      Cell& have = shown->cells[r - 1][c - 1];
      if (want == have) continue;
      if (at_row != r || at_column != c) AppendCursor(out, r, c);
      if (style.colour && IsGreen(want) != green) {
        green = IsGreen(want);
        *out += green ? "\x1b[92m" : "\x1b[39m";
      }
      *out += Glyph(static_cast<unsigned char>(want.ch), style.utf8);
      have = want;
      at_row = r;
      // After column 80 this is 81, which matches no cell, so the next row gets its own cursor
      // move and nothing depends on how the terminal wraps.
      at_column = c + 1;
    }
  }
  if (green) *out += "\x1b[39m";
  int row = wanted.row;
  // The model's cursor may stand at 81 after a full row; the terminal is sent to 80, and 80 is
  // what gets remembered, so the next call sees no difference.
  int column = std::min(wanted.column, kScreenColumns);
  if (out->size() != start || shown->row != row || shown->column != column)
    AppendCursor(out, row, column);
  shown->row = row;
  shown->column = column;
}

bool LocaleIsUtf8(const char* lc_all, const char* lc_ctype, const char* lang) {
  const char* name = "";
  // An empty variable counts as unset, but "C" in LC_ALL ends the search even if LANG names UTF-8.
  for (const char* value : {lc_all, lc_ctype, lang}) {
    if (value != nullptr && *value != '\0') {
      name = value;
      break;
    }
  }
  std::string upper;
  for (const char* p = name; *p != '\0'; ++p)
    upper += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return upper.find("UTF-8") != std::string::npos || upper.find("UTF8") != std::string::npos;
}

TerminalConsole::~TerminalConsole() {
  Refresh(true);
}

void TerminalConsole::Clear() {
  model_.Clear();
  // The erase is held back until the next refresh, so it goes out together with the new picture.
  clear_pending_ = true;
}

void TerminalConsole::PrintLine(std::string_view text) {
  model_.Write(text);
  model_.NewLine();
}

void TerminalConsole::PrintError(std::string_view text) {
  model_.Write(text);
  model_.NewLine();
  Refresh(true);
}

void TerminalConsole::Refresh(bool now) {
  long long ms = CoarseMilliseconds();
  // The first refresh passes because the last one is set to -1000 at the start.
  if (!now && ms - last_refresh_ms_ < kRefreshEveryMs) return;
  last_refresh_ms_ = ms;
  out_.clear();
  if (clear_pending_) {
    out_ += "\x1b[H\x1b[2J";
    // The erase sequence homes the cursor and blanks the screen; the remembered model must follow,
    // or cells painted as before would be taken as still visible.
    shown_.Clear();
    clear_pending_ = false;
  }
  AppendUpdate(model_, style_, &shown_, &out_);
  Send(out_);
}

void TerminalConsole::Beep() {
  Send("\a");
}

void TerminalConsole::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = write(fd_, bytes.data(), bytes.size());
    // A signal may interrupt the write before any byte is out; a partial write just shortens what
    // is left.
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;  // the terminal is gone; nothing more can be shown
    bytes.remove_prefix(static_cast<size_t>(put));
  }
}

}  // namespace quillo
