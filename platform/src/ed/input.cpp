// The input queue and the input calls built on it.
#include "zc/input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <fstream>
#include <ios>
#include <iterator>
#include <new>
#include <string_view>
#include <utility>

#include "ed_internal.h"
#include "zc/output.h"
#include "zc/string.h"

namespace {

// Diagnostics only: a long terminal session must not grow without bound.
constexpr std::size_t kTranscriptLimit = 4096;

struct Settings {
  int flags = 0;
  std::vector<std::wstring> keywords;
};

struct InputState {
  std::deque<std::wstring> pending;
  ZcedLineReader reader;
  bool ended = false;
  Settings next;
  std::wstring lastKeyword;
  std::deque<ZcedExchange> transcript;
  ZcedCancel cancel = ZcedCancel::kNone;
  std::size_t linesRead = 0;
  int readerFailures = 0;  // in a row
};

InputState& state() {
  static InputState s;
  return s;
}

Settings takeSettings() {
  Settings s = std::move(state().next);
  state().next = Settings{};
  state().lastKeyword.clear();
  return s;
}

void record(ZcedExchange exchange) {
  auto& t = state().transcript;
  t.push_back(std::move(exchange));
  if (t.size() > kTranscriptLimit) t.pop_front();
}

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view trim(std::wstring_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

void stripLineEnd(std::wstring& s) {
  while (!s.empty() && (s.back() == L'\n' || s.back() == L'\r')) s.pop_back();
}

enum class AnswerKind { kText, kRefused, kCancel, kEnded };
struct Answer {
  AnswerKind kind;
  std::wstring text;
};

void say(const wchar_t* message) { zcutPrintf(L"%s\n", message); }

// The first and the last character that stand for a byte of an unreadable
// line (zcedUnreadableLine): a byte past ASCII, as the low half of a pair.
constexpr wchar_t kFirstUnreadByte = 0xDC80;
constexpr wchar_t kLastUnreadByte = 0xDCFF;
constexpr wchar_t kUnreadByteBase = 0xDC00;

bool isHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Whether a reader handed the line over as unreadable: a byte's stand-in
// that is no half of a pair.
bool unreadable(std::wstring_view line) {
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] >= kFirstUnreadByte && line[i] <= kLastUnreadByte && (i == 0 || !isHighSurrogate(line[i - 1])))
      return true;
  return false;
}

// Shows the prompt and takes the next answer: a waiting line, else one from
// the reader; nothing more to read is the end of input, for good.
Answer readAnswer(const wchar_t* prompt) {
  InputState& st = state();
  ZcedExchange exchange{prompt ? prompt : L"", std::nullopt};
  if (st.ended) {
    st.cancel = ZcedCancel::kEnded;
    record(std::move(exchange));
    return {AnswerKind::kEnded, {}};
  }
  if (!exchange.prompt.empty()) {
    if (!zcCommandLineAtLineStart()) zcutPrintf(L"\n");
    zcutPrintf(L"%s", exchange.prompt.c_str());
  }
  std::optional<std::wstring> line;
  bool queued = false;
  if (!st.pending.empty()) {
    line = std::move(st.pending.front());
    st.pending.pop_front();
    queued = true;
  } else if (st.reader) {
    try {
      line = st.reader();
      st.readerFailures = 0;
    } catch (const std::bad_alloc&) {
      // No memory for this line: it is refused, and the session goes on
      // unless memory stays short line after line.
      if (++st.readerFailures < ZCED_MAX_ATTEMPTS) {
        zcutPrintf(L"\n");
        record(std::move(exchange));
        say(L"Out of memory while the line was read; it is refused.");
        return {AnswerKind::kRefused, {}};
      }
      line.reset();
    } catch (...) {
      line.reset();  // a broken terminal is a closed one
    }
  }
  if (!line) {
    st.ended = true;
    st.cancel = ZcedCancel::kEnded;
    zcutPrintf(L"\n");
    record(std::move(exchange));
    return {AnswerKind::kEnded, {}};
  }
  ++st.linesRead;
  // A typed answer ended its line on the terminal.
  if (!queued) zcCommandLineLineEnded();
  stripLineEnd(*line);
  // Checked before the line is copied or shown anywhere.
  if (line->size() > ZCED_MAX_LINE_LENGTH) {
    exchange.answer = std::wstring();
    record(std::move(exchange));
    zcutPrintf(L"The line is longer than %d characters; it is refused.\n", static_cast<int>(ZCED_MAX_LINE_LENGTH));
    return {AnswerKind::kRefused, {}};
  }
  exchange.answer = *line;
  record(std::move(exchange));
  // Everything past a NUL would be lost to whoever reads the answer as a C
  // string ("1<NUL>2" read as 1, a file name cut short); dropping it would
  // join what it separates: the line is refused.
  if (line->find(L'\0') != std::wstring::npos) {
    say(ZCED_NUL_REFUSED_MESSAGE);
    return {AnswerKind::kRefused, {}};
  }
  if (unreadable(*line)) {
    say(ZCED_UNREADABLE_REFUSED_MESSAGE);
    return {AnswerKind::kRefused, {}};
  }
  const std::wstring_view bare = trim(*line);
  if (bare == ZCED_CANCEL_ANSWER || bare == ZCED_ESCAPE_ANSWER) {
    st.cancel = ZcedCancel::kAnswered;
    zcutPrintf(L"%s\n", ZCED_CANCEL_ANSWER);
    return {AnswerKind::kCancel, {}};
  }
  // A typed answer is on the terminal already; a queued one is shown so
  // that the command line reads as the session went.
  if (queued) zcutPrintf(L"%s\n", line->c_str());
  return {AnswerKind::kText, std::move(*line)};
}


// Asks until `handle` settles the answer (a result code) or the attempts
// run out; cancel and end of input end it at once.
template <typename Handle>
int askLoop(const wchar_t* prompt, Handle handle) {
  for (int attempt = 0; attempt < ZCED_MAX_ATTEMPTS; ++attempt) {
    Answer a = readAnswer(prompt);
    if (a.kind == AnswerKind::kRefused) continue;
    if (a.kind != AnswerKind::kText) return RTCAN;
    if (std::optional<int> result = handle(a.text)) return *result;
  }
  say(ZCED_GAVE_UP_MESSAGE);
  state().cancel = ZcedCancel::kGaveUp;
  return RTCAN;
}

// ---------------------------------------------------------------- keywords

std::vector<std::wstring> splitKeywords(const wchar_t* text) {
  std::vector<std::wstring> words;
  if (!text) return words;
  std::wstring word;
  for (const wchar_t* p = text;; ++p) {
    if (*p == L'\0' || isBlank(*p)) {
      if (!word.empty() && std::find(words.begin(), words.end(), word) == words.end())
        words.push_back(word);
      word.clear();
      if (*p == L'\0') break;
    } else {
      word += *p;
    }
  }
  return words;
}

using LetterFold = wchar_t (*)(wchar_t);

bool isPrefix(std::wstring_view prefix, std::wstring_view word, LetterFold fold) {
  if (prefix.size() > word.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (fold(prefix[i]) != fold(word[i])) return false;
  return true;
}

enum class Match { kNone, kUnique, kAmbiguous };

// A whole word wins over the longer words it begins; otherwise the answer
// must begin exactly one keyword.
Match matchKeyword(std::wstring_view answer, const std::vector<std::wstring>& keywords, LetterFold fold,
                   std::wstring& canonical) {
  if (answer.empty()) return Match::kNone;
  const std::wstring* found = nullptr;
  int prefixes = 0;
  for (const std::wstring& k : keywords) {
    if (!isPrefix(answer, k, fold)) continue;
    if (answer.size() == k.size()) {
      canonical = k;
      return Match::kUnique;
    }
    found = &k;
    ++prefixes;
  }
  if (prefixes == 0) return Match::kNone;
  if (prefixes > 1) return Match::kAmbiguous;
  canonical = *found;
  return Match::kUnique;
}

// Letter case folded; only an answer that matches nothing so is read again
// with the letters' diacritical marks left out too ("cw" for "ĆwierćKoła").
Match matchKeyword(std::wstring_view answer, const std::vector<std::wstring>& keywords, std::wstring& canonical) {
  const Match byCase = matchKeyword(answer, keywords, zcFoldCase, canonical);
  return byCase != Match::kNone ? byCase : matchKeyword(answer, keywords, zcFoldCaseAndMarks, canonical);
}

// ---------------------------------------------------------------- numbers

// Plain ASCII or nothing: from_chars reads no other digits, and never looks
// at the locale.
bool toAscii(std::wstring_view s, std::string& out) {
  out.clear();
  for (wchar_t c : s) {
    if (c <= 0 || c > 0x7e) return false;
    out += static_cast<char>(c);
  }
  return true;
}

bool parseReal(std::wstring_view text, double& value) {
  std::string s;
  if (!toAscii(trim(text), s) || s.empty()) return false;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  const bool plus = *first == '+';
  if (plus) ++first;
  if (first == last || *first == '+' || (plus && *first == '-')) return false;
  double v = 0.0;
  auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
  if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool parseInt(std::wstring_view text, int& value) {
  std::string s;
  if (!toAscii(trim(text), s) || s.empty()) return false;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  const bool plus = *first == '+';
  if (plus) ++first;
  if (first == last || *first == '+' || (plus && *first == '-')) return false;
  int v = 0;
  auto [end, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || end != last) return false;
  value = v;
  return true;
}

// "x,y" or "x,y,z"; "@dx,dy[,dz]" (or "@" alone) relative to the base.
bool parsePoint(std::wstring_view text, const ZcGePoint3d* base, ZcGePoint3d& point) {
  text = trim(text);
  bool relative = false;
  if (!text.empty() && text.front() == L'@') {
    if (!base) return false;
    relative = true;
    text = trim(text.substr(1));
    if (text.empty()) {
      point = *base;
      return true;
    }
  }
  double c[3] = {0.0, 0.0, 0.0};
  int count = 0;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = text.find(L',', start);
    std::wstring_view part =
        text.substr(start, comma == std::wstring_view::npos ? std::wstring_view::npos : comma - start);
    if (count == 3 || !parseReal(part, c[count])) return false;
    ++count;
    if (comma == std::wstring_view::npos) break;
    start = comma + 1;
  }
  if (count < 2) return false;
  ZcGePoint3d p(c[0], c[1], c[2]);
  if (relative) p = *base + p.asVector();
  if (!p.isFinite()) return false;
  point = p;
  return true;
}

bool fits(const std::wstring& text, std::size_t size) { return text.size() < size; }

void copyOut(const std::wstring& text, wchar_t* buffer) {
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = L'\0';
}

// The shared part of every typed-value prompt: an empty answer, then the
// value, then a keyword.
template <typename Parse>
int askValue(const wchar_t* prompt, const Settings& s, const wchar_t* complaint, Parse parse) {
  return askLoop(prompt, [&](const std::wstring& raw) -> std::optional<int> {
    std::wstring_view text = trim(raw);
    if (text.empty()) {
      if (!(s.flags & RSG_NONULL)) return RTNONE;
      say(L"An answer is required.");
      return std::nullopt;
    }
    if (parse(text)) return RTNORM;
    std::wstring keyword;
    switch (matchKeyword(text, s.keywords, keyword)) {
      case Match::kUnique:
        state().lastKeyword = keyword;
        return RTKWORD;
      case Match::kAmbiguous:
        say(L"Ambiguous keyword.");
        return std::nullopt;
      case Match::kNone:
        break;
    }
    say(complaint);
    return std::nullopt;
  });
}

}  // namespace

int zced_detail::readPoint(const wchar_t* prompt, const ZcGePoint3d* base, bool accept3d,
                           ZcGePoint3d& point, bool* hover) {
  const Settings s{RSG_NONULL, {}};
  if (hover) *hover = false;
  const std::wstring_view word = kHoverWord;
  const int result = askValue(prompt, s, L"Invalid point.", [&](std::wstring_view text) {
    if (hover && text.size() > word.size() && isPrefix(word, text, zcFoldCase) && isBlank(text[word.size()])) {
      *hover = parsePoint(text.substr(word.size()), base, point);
      return *hover;
    }
    return parsePoint(text, base, point);
  });
  if (result == RTNORM && !accept3d) point.z = 0.0;
  return result;
}

int zcedInitGet(int flags, const wchar_t* keywords) {
  state().next = Settings{flags, splitKeywords(keywords)};
  return RTNORM;
}

int zcedGetKword(const wchar_t* prompt, wchar_t* answer, std::size_t size) {
  const Settings s = takeSettings();
  if (!answer || size == 0) return RTERROR;
  answer[0] = L'\0';
  if (s.keywords.empty()) return RTERROR;
  return askLoop(prompt, [&](const std::wstring& raw) -> std::optional<int> {
    std::wstring_view text = trim(raw);
    if (text.empty()) {
      if (!(s.flags & RSG_NONULL)) return RTNONE;
      say(L"An answer is required.");
      return std::nullopt;
    }
    std::wstring keyword;
    switch (matchKeyword(text, s.keywords, keyword)) {
      case Match::kUnique:
        if (!fits(keyword, size)) return RTERROR;
        copyOut(keyword, answer);
        state().lastKeyword = keyword;
        return RTNORM;
      case Match::kAmbiguous:
        say(L"Ambiguous keyword.");
        return std::nullopt;
      case Match::kNone:
        break;
    }
    say(L"Invalid option keyword.");
    return std::nullopt;
  });
}

int zcedGetPoint(const ZcGePoint3d* basePoint, const wchar_t* prompt, ZcGePoint3d& result) {
  const Settings s = takeSettings();
  const wchar_t* complaint =
      s.keywords.empty() ? L"Invalid point." : L"Point or option keyword required.";
  return askValue(prompt, s, complaint,
                  [&](std::wstring_view text) { return parsePoint(text, basePoint, result); });
}

int zcedGetReal(const wchar_t* prompt, double* result) {
  const Settings s = takeSettings();
  if (!result) return RTERROR;
  return askValue(prompt, s, L"Requires a number.",
                  [&](std::wstring_view text) { return parseReal(text, *result); });
}

int zcedGetInt(const wchar_t* prompt, int* result) {
  const Settings s = takeSettings();
  if (!result) return RTERROR;
  return askValue(prompt, s, L"Requires an integer.",
                  [&](std::wstring_view text) { return parseInt(text, *result); });
}

int zcedGetString(int allowSpaces, const wchar_t* prompt, wchar_t* result, std::size_t size) {
  const Settings s = takeSettings();
  if (!result || size == 0) return RTERROR;
  result[0] = L'\0';
  return askLoop(prompt, [&](const std::wstring& raw) -> std::optional<int> {
    std::wstring text = raw;
    if (!allowSpaces) {
      std::wstring_view v = trim(text);
      auto blank = std::find_if(v.begin(), v.end(), isBlank);
      text.assign(v.begin(), blank);
    }
    if (text.empty() && (s.flags & RSG_NONULL)) {
      say(L"An answer is required.");
      return std::nullopt;
    }
    if (!fits(text, size)) {
      zcutPrintf(L"The answer is too long (at most %d characters).\n", static_cast<int>(size - 1));
      return std::nullopt;
    }
    copyOut(text, result);
    return RTNORM;
  });
}

int zcedGetInput(wchar_t* answer, std::size_t size) {
  const std::wstring& k = state().lastKeyword;
  if (!answer || k.empty() || !fits(k, size)) return RTERROR;
  copyOut(k, answer);
  return RTNORM;
}

int zcedGetLine(const wchar_t* prompt, std::wstring& line) {
  Answer a = readAnswer(prompt);
  if (a.kind == AnswerKind::kRefused) return RTREJ;
  if (a.kind != AnswerKind::kText) return RTCAN;
  line = std::move(a.text);
  return RTNORM;
}

void zcedInputSetLineReader(ZcedLineReader reader) { state().reader = std::move(reader); }

void zcedInputPushLine(const std::wstring& line) { state().pending.push_back(line); }

void zcedInputPushLines(const std::vector<std::wstring>& lines) {
  for (const std::wstring& l : lines) zcedInputPushLine(l);
}

void zcedInputPushScript(const std::wstring& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    stripLineEnd(line);
    zcedInputPushLine(line);
    start = end + 1;
  }
}

bool zcedReadLine(std::istream& in, std::string& line) {
  line.clear();
  std::istream::sentry ok(in, true);
  if (!ok) return false;
  std::streambuf& source = *in.rdbuf();
  bool any = false;
  for (int c = source.sbumpc(); c != std::char_traits<char>::eof(); c = source.sbumpc()) {
    any = true;
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    if (line.size() < ZCED_MAX_LINE_BYTES) line.push_back(static_cast<char>(c));
  }
  in.setstate(std::ios::eofbit);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

std::wstring zcedUnreadableLine(std::string_view bytes) {
  std::wstring line;
  line.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    line += byte < 0x80 ? static_cast<wchar_t>(byte) : static_cast<wchar_t>(kUnreadByteBase + byte);
  }
  return line;
}

Zcad::ErrorStatus zcedInputPushScriptFile(const std::wstring& path, const ZcedLineDecoder& decode) {
  std::ifstream in(zcWideToUtf8(path), std::ios::binary);
  if (!in) return Zcad::eFileNotFound;
  // A line at a time: a script's overlong line is kept no longer than it
  // takes to refuse it.
  std::vector<std::wstring> lines;
  std::string bytes;
  try {
    while (zcedReadLine(in, bytes)) {
      if (lines.empty() && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
      std::wstring line = decode(bytes);
      if (line.size() > ZCED_MAX_LINE_LENGTH) line.resize(ZCED_MAX_LINE_LENGTH + 1);
      lines.push_back(std::move(line));
    }
  } catch (const std::ios_base::failure&) {
    // The file's buffer throws where a read fails (a folder, an I/O error);
    // errno still says why.
    return Zcad::eFileAccessError;
  }
  if (in.bad()) return Zcad::eFileAccessError;
  zcedInputPushLines(lines);
  return Zcad::eOk;
}

bool zcedInputEnded() { return state().ended; }

ZcedCancel zcedInputTakeCancel() { return std::exchange(state().cancel, ZcedCancel::kNone); }

std::size_t zcedInputLinesRead() { return state().linesRead; }

std::size_t zcedInputPending() { return state().pending.size(); }

void zcedInputReset() {
  state() = InputState{};
  zcCommandLineLineEnded();
}

std::vector<ZcedExchange> zcedInputTakeTranscript() {
  auto& t = state().transcript;
  std::vector<ZcedExchange> out(std::make_move_iterator(t.begin()), std::make_move_iterator(t.end()));
  t.clear();
  return out;
}
