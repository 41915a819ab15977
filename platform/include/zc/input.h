// User input at the host's command line: result codes, keyword, point,
// text and number input, and the one input queue every answer comes from.
//
// A session's answers come from lines pushed in (a test, a script) and,
// when none are waiting, from a line reader (the host program's terminal),
// so a scripted session and a typed one run the same way. When no answer
// can come any more, input has ended: that is remembered, and every input
// call from then on is cancelled at once.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zc/errors.h"
#include "zc/ge.h"

// ---------------------------------------------------------------- results

inline constexpr int RTNONE = 5000;    // the user gave an empty answer
inline constexpr int RTNORM = 5100;    // an answer of the kind asked for
inline constexpr int RTERROR = -5001;  // the call itself was wrong (no keywords, buffer)
inline constexpr int RTCAN = -5002;    // cancelled, or input has ended
inline constexpr int RTREJ = -5003;    // the request was refused (unknown command)
inline constexpr int RTFAIL = -5004;    // left to callers for their own failures
inline constexpr int RTKWORD = -5005;  // a keyword answered a point or number prompt

// ---------------------------------------------------------------- settings

// Input bits of zcedInitGet.
inline constexpr int RSG_NONULL = 1;  // an empty answer is refused

// The answer that cancels, as a script writes it; the host program's
// terminal gives the escape character for Ctrl-C.
inline constexpr const wchar_t* ZCED_CANCEL_ANSWER = L"*Cancel*";
inline constexpr const wchar_t* ZCED_ESCAPE_ANSWER = L"\x1b";

// How often one input call asks before it gives up with RTCAN; a wrong
// answer from a script must not keep a command waiting forever.
inline constexpr int ZCED_MAX_ATTEMPTS = 5;
// What is said when they have run out.
inline constexpr const wchar_t* ZCED_GAVE_UP_MESSAGE = L"Too many invalid answers; cancelled.";
// What is said of a line holding a NUL character: it is refused, and an
// input call counts it as an invalid answer.
inline constexpr const wchar_t* ZCED_NUL_REFUSED_MESSAGE = L"The line holds a NUL character; it is refused.";
// What is said of a line that a reader could not read as text
// (zcedUnreadableLine): it is refused, as a line holding a NUL is.
inline constexpr const wchar_t* ZCED_UNREADABLE_REFUSED_MESSAGE =
    L"The line cannot be read: it is neither UTF-8 nor text of the session's code page; it is refused.";
// The longest line the queue takes, in characters. No command or answer
// comes near it; a longer line is refused (said), as a line holding a NUL
// is, so that a line of any length costs the session a bounded memory.
inline constexpr std::size_t ZCED_MAX_LINE_LENGTH = std::size_t{1} << 16;
// What a line reader need keep of a line, in UTF-8 bytes: no character
// takes more than 4, so whatever it keeps of a longer line is still too
// long and is refused.
inline constexpr std::size_t ZCED_MAX_LINE_BYTES = 4 * (ZCED_MAX_LINE_LENGTH + 1);

// Sets the input bits and the keywords (separated by blanks) of the next
// input call only. Returns RTNORM.
int zcedInitGet(int flags, const wchar_t* keywords);

// ---------------------------------------------------------------- input calls

// A keyword of the preceding zcedInitGet, typed in full or as a unique
// prefix, letter case ignored; the keyword is returned as listed. RTNONE for
// an empty answer unless RSG_NONULL; RTERROR without keywords or when the
// keyword does not fit the buffer (size counts the terminating zero).
int zcedGetKword(const wchar_t* prompt, wchar_t* answer, std::size_t size);

// A point typed "x,y" or "x,y,z" (z = 0 when left out); with a base point,
// "@dx,dy[,dz]" is relative to it. A keyword of the preceding zcedInitGet
// gives RTKWORD and zcedGetInput returns it.
int zcedGetPoint(const ZcGePoint3d* basePoint, const wchar_t* prompt, ZcGePoint3d& result);

// A line of text. Without `allowSpaces` a blank ends the answer, as the
// space bar would. An empty answer is RTNORM with an empty text.
int zcedGetString(int allowSpaces, const wchar_t* prompt, wchar_t* result, std::size_t size);

// Numbers are read with "." as the decimal point whatever the locale.
int zcedGetReal(const wchar_t* prompt, double* result);
int zcedGetInt(const wchar_t* prompt, int* result);

// The keyword that the last input call returned RTKWORD (or, for
// zcedGetKword, RTNORM) for; RTERROR when there is none or it does not fit.
int zcedGetInput(wchar_t* answer, std::size_t size);

// One raw line for the host's own prompts (the command prompt, dialog
// forms): RTNORM with the line as typed, RTREJ for a line refused (it holds
// a NUL character; said), or RTCAN. Leaves the settings of zcedInitGet for
// the next input call.
int zcedGetLine(const wchar_t* prompt, std::wstring& line);

// ---------------------------------------------------------------- the queue

// The terminal: called for the next line when no pushed line waits;
// std::nullopt means the terminal has closed.
using ZcedLineReader = std::function<std::optional<std::wstring>()>;
// The next line of a stream ("\n" ends it, a "\r" before that goes) as a
// reader hands it over: of a line longer than the queue takes, no more than
// ZCED_MAX_LINE_BYTES is kept and the rest is skipped unread into memory.
// False at the end of the stream.
bool zcedReadLine(std::istream& in, std::string& line);
void zcedInputSetLineReader(ZcedLineReader reader);
// A line's bytes as the text a reader hands over.
using ZcedLineDecoder = std::function<std::wstring(std::string_view bytes)>;
// A line a reader cannot read as text (neither UTF-8 nor of the host's code
// page): each byte past ASCII stands as U+DC00 and the byte, a lone half of
// a UTF-16 pair that no text read holds, so that no character of it is a
// guess. The queue refuses such a line when it is read, saying so.
std::wstring zcedUnreadableLine(std::string_view bytes);

// Answers to come, after those already waiting.
void zcedInputPushLine(const std::wstring& line);
void zcedInputPushLines(const std::vector<std::wstring>& lines);
// A script: one answer per line ("\n" or "\r\n" ends a line).
void zcedInputPushScript(const std::wstring& text);
// A script file, each line read by `decode` (a byte-order mark is skipped;
// a NUL byte stays, and its line is refused when read): eFileNotFound when
// it cannot be opened, eFileAccessError when a read fails (a folder), nothing
// pushed then.
Zcad::ErrorStatus zcedInputPushScriptFile(const std::wstring& path, const ZcedLineDecoder& decode);

bool zcedInputEnded();

// Why input calls were cancelled: an answer that cancels ("*Cancel*", the
// terminal's Escape or Ctrl-C), too many answers that did not fit, or the
// end of input.
enum class ZcedCancel { kNone, kAnswered, kGaveUp, kEnded };
// The last cancel since the previous take (kNone when there was none), and
// forgets it. A host checks it after each command.
ZcedCancel zcedInputTakeCancel();
// The lines the queue has handed out (commands and answers alike); in a
// session that is one script, the number of the line read last.
std::size_t zcedInputLinesRead();
std::size_t zcedInputPending();
// Forgets the waiting lines, the reader, the end of input, the settings of
// zcedInitGet, the last cancel, the lines read and the transcript (a new
// session, which starts at the start of a line).
void zcedInputReset();

// One question and its answer as given ("*Cancel*" included); no answer
// when input had ended.
struct ZcedExchange {
  std::wstring prompt;
  std::optional<std::wstring> answer;
};
// The questions asked since the last take.
std::vector<ZcedExchange> zcedInputTakeTranscript();
