/*
 * Asks the host for one keyword, offering a default that an empty answer takes. The prompt is the
 * base text, the keywords in brackets joined by "/", and the default in angle brackets, as in
 * "Size[S/M]<S>:". getKeyword hands this prompt to whichever reader reader_ holds and records
 * status_ and chosen_. indexOfKeyword then maps the chosen text back to its position.
 */
#include "KWordSelector.h"

#include <algorithm>
#include <vector>

#include "zc/input.h"

int KWordSelector::hostKeywordReader(const CString& prompt, const CString& keywords, int inputBits,
                                     CString& answer) {
  // Room for the longest keyword the host can give back: any of them.
  std::size_t size = 1;
  int start = 0;
  // Tokenize sets start to -1 once the words run out, so the loop stops only after the last word
  // is measured; for "Yes No" the buffer gets 4 wide characters.
  for (CString word = keywords.Tokenize(L" ", start); start >= 0; word = keywords.Tokenize(L" ", start))
    size = std::max<std::size_t>(size, static_cast<std::size_t>(word.GetLength()) + 1);
  std::vector<wchar_t> buffer(size, L'\0');
  zcedInitGet(inputBits, keywords);
  const int result = zcedGetKword(prompt, buffer.data(), buffer.size());
  answer = CString(buffer.data());
  return result;
}

CString KWordSelector::prompt() const {
  CString text = ZWUserInput::prompt();
  if (!keywords_.IsEmpty()) text += L"[" + joinKeywords(L"/") + L"]";
  return text;
}

CString KWordSelector::defaultMarker() const {
  return hasDefault() ? L"<" + keywords_[defaultIndex_] + L">" : CString();
}

int KWordSelector::getKeyword() {
  if (keywords_.IsEmpty()) return kword_status::kFailure;
  const CString fullPrompt = prompt() + defaultMarker() + L":";
  CString answer;
  // With a default, input bits 0 let an empty Enter through as kNone; without one, RSG_NONULL
  // refuses it. With no reader the answer is a failure.
  status_ = reader_ ? reader_(fullPrompt, joinKeywords(L" "), hasDefault() ? 0 : RSG_NONULL, answer)
                    : kword_status::kFailure;
  if (status_ == kword_status::kNormal) {
    chosen_ = answer;
    return status_;
  }
  // An empty answer becomes the default keyword with a normal status, so callers see it as a
  // choice.
  if (status_ == kword_status::kNone && hasDefault()) {
    chosen_ = keywords_[defaultIndex_];
    status_ = kword_status::kNormal;
  }
  return status_;
}

int KWordSelector::indexOfKeyword(const CString& keyword) const {
  for (int i = 0; i < keywords_.GetSize(); ++i)
    if (keywords_[i] == keyword) return i;
  return -1;
}

CString KWordSelector::joinKeywords(const CString& separator) const {
  CString text;
  for (int i = 0; i < keywords_.GetSize(); ++i) {
    if (i > 0) text += separator;
    text += keywords_[i];
  }
  return text;
}
