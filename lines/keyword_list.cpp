#include "lines/keyword_list.h"

#include <algorithm>
#include <array>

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

// Words up to this length are folded on the stack; the longest entry has 12 characters.
constexpr size_t kFoldBuffer = 16;

std::string JoinPieces() {
  std::string text;
  for (const char* piece : kPieces) text += piece;
  return text;
}

}  // namespace

KeywordList::KeywordList() : text_(JoinPieces()) {
  size_t pos = 1;
  while (pos < text_.size()) {
    size_t end = text_.find(' ', pos);
    std::string entry = text_.substr(pos, end - pos);
    ++entry_count_;
    longest_ = std::max(longest_, entry.size());
    AddTo(stripped_, RemoveChars(entry, "()#"));
    AddTo(entries_, entry);
    pos = end + 1;
  }
}

void KeywordList::AddTo(Form& form, const std::string& entry) {
  form.names.Insert(entry);
  if (entry.empty()) return;
  if (form.firsts.size() <= entry.size()) {
    form.firsts.resize(entry.size() + 1, CharSet(""));
    form.lasts.resize(entry.size() + 1, CharSet(""));
  }
  form.firsts[entry.size()].Add(entry.front());
  form.lasts[entry.size()].Add(entry.back());
}

// A word no longer than the longest entry is folded into a small buffer: no text is
// made for a look-up.
bool KeywordList::HoldsFolded(const Form& form, std::string_view word,
                              std::string_view ending) const {
  size_t size = word.size() + ending.size();
  if (size > longest_) return false;
  const NameIndex& set = form.names;
  if (size > 0) {
    if (size >= form.firsts.size()) return false;
    char first = word.empty() ? ending.front() : UpperChar(word.front());
    char last = ending.empty() ? UpperChar(word.back()) : ending.back();
    if (!form.firsts[size].Has(first) || !form.lasts[size].Has(last)) return false;
  }
  if (size > kFoldBuffer) return set.Holds(UpperCase(word) + std::string(ending));
  std::array<char, kFoldBuffer> folded;
  for (size_t k = 0; k < word.size(); ++k) folded[k] = UpperChar(word[k]);
  std::copy(ending.begin(), ending.end(), folded.begin() + static_cast<long>(word.size()));
  return set.Holds(std::string_view(folded.data(), size));
}

bool KeywordList::Holds(std::string_view word) const {
  return HoldsFolded(entries_, word);
}

bool KeywordList::HoldsStripped(std::string_view word) const {
  return HoldsFolded(stripped_, word);
}

bool KeywordList::HoldsAnyForm(std::string_view word) const {
  return HoldsFolded(entries_, word) || HoldsFolded(entries_, word, "()");
}

const KeywordList& Keywords() {
  static const KeywordList list;
  return list;
}

}  // namespace quillo
