#include "lines/keyword_list.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "lines/text.h"

namespace quillo {

namespace {

// The vocabulary in 37 pieces; joined they give one text in which every entry has a
// blank on each side.
constexpr const char* kPieces[] = {
    " $COM $COM1 $COM2 $COMPILE $CPU $DEBUG $DYNAMIC $ELSE $ENDIF $ERROR $EVENT",
    " $FLOAT $IF $INCLUDE $INLINE $LIB $LINK $LIST $OPTION $SEGMENT $SOUND $STACK",
    " $STATIC $STRING ABS() ABSOLUTE ACCESS ALIAS ALL AND ANY APPEND ARRAY AS ASC()",
    " ASCEND ASCII() AT ATN ATN() BASE BEEP BEGINTRANS BIN$() BINARY BLOAD BOF BSAVE",
    " BYVAL CALL CALLS CASE CBCD() CCUR CDBL() CDECL() CEIL() CFIX() CHAIN CHDIR",
    " CHDRIVE CHECKPOINT CHR$() CINT() CIRCLE CIRCLE() CLEAR CLNG CLOSE CLS COLLATE",
    " COLOR COM COM() COMMAND$ COMMITTRANS COMMON CONST COS() CQUD() CREATEINDEX",
    " CSNG() CSRLIN CTEXT() CURDIR$ CURRENCY CVB() CVC() CVD() CVDMBF() CVE() CVF()",
    " CVI() CVL() CVMD() CVMS() CVQ() CVS() CVSMBF() DATA DATE$ DECLARE DECR DEF",
    " DEFBCD DEFCUR DEFDBL DEFEXT DEFFIX DEFFLX DEFINT DEFLNG DEFQUD DEFSNG DEFSTR",
    " DELAY DELETE DELETEINDEX DELETETABLE DESCEND DIM DIR$ DIR$() DO DOUBLE DRAW",
    " DYNAMIC ELSE ELSEIF END ENDIF ENDMEM ENVIRON ENVIRON$ ENVIRON$() EOF() EQV",
    " ERADR ERASE ERDEV ERDEV$ ERDEV$ ERL ERR ERROR EVENT EXE EXECUTE EXIT EXP()",
    " EXP10() EXP2() EXTERNAL EXTRACT$() FIELD FILEATTR FILEATTR() FILES FIX()",
    " FIXDIGITS FLEXCHR$ FN FOR FRE() FREEFILE FROM FUNCTION GET GET$ GET()",
    " GETINDEX$ GO GOSUB GOTO HEX$ HEX$() IF IMP IN INCR INKEY$ INLINE INP() INPUT",
    " INPUT$ INPUT$() INSERT INSTAT INSTR() INT INT() INTEGER INTERRUPT INTERRUPT()",
    " IOCTL IOCTL$ IS ISAM KEY KEY() KILL LBOUND() LCASE$() LEFT$() LEN LEN() LET LINE",
    " LINE() LIST LOC() LOCAL LOCATE LOCK LOF() LOG() LOG10() LOG2() LONG LOOP",
    " LPOS() LPRINT LSET LTRIM$() MAP MAX$() MAX%() MAX() MEMSET MID$() MIN$()",
    " MIN%() MIN() MKB$() MKC$() MKD$() MKDIR MKDMBF$() MKE$() MKF$() MKI$() MKL$()",
    " MKMD$() MKMS$() MKQ$() MKS$() MKSMBF$() MOD MOVEFIRST MOVELAST MOVENEXT",
    " MOVEPREVIOUS MTIMER NAME NEXT NOT OCT$() OFF ON OPEN OPTION OR OUT OUTPUT",
    " PAINT() PALETTE PCOPY PEEK PEEK$() PEEK() PEEKI() PEEKL() PEN PEN() PLAY",
    " PLAY() PMAP PMAP() POINT POINT() POKE POKE$ POKEI POKEL POS POS() PRESET",
    " PRINT PSET PSET() PUBLIC PUT PUT$ PUT() RANDOM RANDOMIZE READ REDIM REG REG()",
    " REM REMOVE$() REPEAT$() REPLACE RESET RESTORE RESUME RETRIEVE RETURN RIGHT$()",
    " RMDIR RND RND() ROLLBACK ROUND() RSET RTRIM$() RUN SADD SAVE SAVEPOINT SCAN",
    " SCREEN SCREEN() SEEK SEEKEQ SEEKGE SEEKGT SEG SELECT SERVICE SETINDEX",
    " SETMEM SGN SGN() SHARED SHELL SIGNAL SIN SIN() SINGLE SLEEP SORT SOUND",
    " SPACE$() SPC() SQR() SSEG SSEGADD STACK STATIC STEP STICK() STOP STR$()",
    " STRIG STRIG() STRING STRING$ STRING$() STRPTR() STRSEG() SUB SWAP SYSTEM",
    " TAB() TAGARRAY TALLY() TAN() THEN TIME$ TIMER TIMER() TO TROFF TRON",
    " TYPE UBOUND() UCASE UCASE$() UEVENT UNLOCK UNTIL UPDATE USING USING$()",
    " USR USR0 USR1 USR2 USR3 USR4 USR5 USR6 USR7 USR8 USR9 VAL() VARPTR VARPTR$",
    " VARPTR$() VARPTR() VARSEG VARSEG() VERIFY() VIEW VIEW() WAIT WEND WHILE",
    " WIDTH WINDOW WINDOW() WITH WRITE XOR ",
};

constexpr size_t LongestEntry() {
  size_t longest = 0;
  size_t length = 0;
  for (const char* piece : kPieces) {
    for (const char* p = piece; *p != '\0'; ++p) {
      length = *p == ' ' ? 0 : length + 1;
      longest = std::max(longest, length);
    }
  }
  return longest;
}
static_assert(LongestEntry() <= KeywordList::kPackedLength, "every entry fits a packed word");

constexpr size_t EntriesInPieces() {
  size_t entries = 0;
  for (const char* piece : kPieces)
    for (const char* p = piece; *p != '\0'; ++p)
      if (*p != ' ' && (p == piece || p[-1] == ' ')) ++entries;
  return entries;
}
static_assert(2 * EntriesInPieces() <= KeywordList::kSlots,
              "the table of a form stays at most half full");

// The characters of the entries, a-z counted as A-Z.
constexpr size_t CharactersInPieces() {
  std::array<bool, 256> seen{};
  size_t count = 0;
  for (const char* piece : kPieces) {
    for (const char* p = piece; *p != '\0'; ++p) {
      char c = *p >= 'a' && *p <= 'z' ? static_cast<char>(*p - 'a' + 'A') : *p;
      if (c == ' ' || seen[static_cast<unsigned char>(c)]) continue;
      seen[static_cast<unsigned char>(c)] = true;
      ++count;
    }
  }
  return count;
}
static_assert(CharactersInPieces() < KeywordList::kClasses, "a pair mask has a bit for each");

std::string JoinPieces() {
  std::string text;
  for (const char* piece : kPieces) text += piece;
  return text;
}

}  // namespace

KeywordList::KeywordList() : text_(JoinPieces()) {
  NumberCharacters();
  size_t pos = 1;
  while (pos < text_.size()) {
    size_t end = text_.find(' ', pos);
    std::string entry = text_.substr(pos, end - pos);
    ++entry_count_;
    AddTo(stripped_, RemoveChars(entry, "()#"));
    AddTo(entries_, entry);
    pos = end + 1;
  }
}

namespace {

// The first `n` (at most 8) bytes at `p` as a number, byte k at bits 8k, the rest zero.
// Two loads that may overlap read them without a loop and without reading past `n`.
uint64_t LoadUpTo8(const char* p, size_t n) {
  if (n >= 4) {
    uint32_t low = 0;
    uint32_t high = 0;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + n - 4, 4);
    return low | (uint64_t{high} << (8 * (n - 4)));
  }
  if (n == 0) return 0;
  auto byte = [p](size_t k) { return uint64_t{static_cast<unsigned char>(p[k])} << (8 * k); };
  return byte(0) | byte(n / 2) | byte(n - 1);
}

// Eight bytes with a-z made upper case. Bytes of 128 and up are left as they are, not
// folded as UpperChar folds them: no entry holds one, so a word with one is never found,
// folded or not.
uint64_t UpperAscii(uint64_t x) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x80 * kOnes;
  const uint64_t seven = x & ~kHigh;
  // Below 128 no byte carries into the next: the high bit tells b >= 'a' and b > 'z'.
  const uint64_t from_a = seven + (0x80 - 'a') * kOnes;
  const uint64_t past_z = seven + (0x80 - 'z' - 1) * kOnes;
  const uint64_t lower = (from_a & ~past_z & ~x & kHigh) >> 2;  // 0x20 at each a-z
  return x ^ lower;
}

}  // namespace

inline KeywordList::PackedWord KeywordList::Pack(std::string_view word) {
  static_assert(std::endian::native == std::endian::little, "bytes are loaded low first");
  const size_t size = word.size();
  PackedWord packed;
  packed.head = UpperAscii(LoadUpTo8(word.data(), std::min<size_t>(size, 8)));
  packed.tail = size > 8 ? UpperAscii(LoadUpTo8(word.data() + 8, size - 8)) : 0;
  packed.size = size;
  return packed;
}

// The top bits of the product, which every bit of the word stirs.
inline size_t KeywordList::FirstSlot(const PackedWord& word) {
  constexpr int kSlotBits = std::countr_zero(kSlots);
  const uint64_t hash =
      (word.head ^ (word.tail * 0x9e3779b97f4a7c15ull) ^ word.size) * 0xbf58476d1ce4e5b9ull;
  return static_cast<size_t>(hash >> (64 - kSlotBits));
}

void KeywordList::AddTo(Form& form, const std::string& entry) {
  if (entry.empty()) {
    form.holds_empty = true;
    return;
  }
  PackedWord packed = Pack(entry);
  size_t slot = FirstSlot(packed);
  while (form.slots[slot].size != 0 && !(form.slots[slot] == packed))
    slot = (slot + 1) & (kSlots - 1);
  form.slots[slot] = packed;
  form.pairs[entry.size()][ClassOf(entry.front())] |= uint64_t{1} << ClassOf(entry.back());
}

// Both cases of a letter get its number: a-z are the only characters below 128 that
// fold, and no entry holds one of 128 or more.
void KeywordList::NumberCharacters() {
  uint8_t next = 1;
  for (char c : text_) {
    if (c == ' ' || ClassOf(c) != 0) continue;
    classes_[static_cast<unsigned char>(c)] = next;
    classes_[static_cast<unsigned char>(LowerChar(c))] = next;
    ++next;
  }
}

inline bool KeywordList::Find(const Form& form, const PackedWord& packed) {
  for (size_t slot = FirstSlot(packed);; slot = (slot + 1) & (kSlots - 1)) {
    const PackedWord& held = form.slots[slot];
    if (held == packed) return true;
    if (held.size == 0) return false;
  }
}

// The word is folded into a packed word: no text is made for a look-up.
bool KeywordList::HoldsPacked(const Form& form, std::string_view word) {
  return Find(form, Pack(word));
}

bool KeywordList::HoldsFolded(const Form& form, std::string_view word,
                              std::string_view ending) const {
  const size_t size = word.size() + ending.size();
  if (size == 0) return form.holds_empty;
  char first = word.empty() ? ending.front() : word.front();
  char last = ending.empty() ? word.back() : ending.back();
  if (!MayHold(form, size, first, last)) return false;
  PackedWord packed = Pack(word);
  for (size_t k = 0; k < ending.size(); ++k) {
    const uint64_t c = uint64_t{static_cast<unsigned char>(ending[k])};
    const size_t at = word.size() + k;
    (at < 8 ? packed.head : packed.tail) |= c << (8 * (at % 8));
  }
  packed.size = size;
  return Find(form, packed);
}

bool KeywordList::HoldsAnyForm(std::string_view word) const {
  return Holds(word) || HoldsFolded(entries_, word, "()");
}

}  // namespace quillo
