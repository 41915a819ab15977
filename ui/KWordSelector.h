// The keyword prompt: asks the user at the command line to choose one
// keyword of a fixed list.
#pragma once

#include <functional>

#include "zc/string.h"

// The host's keyword results this prompt deals in.
namespace kword_status {
inline constexpr int kNormal = 5100;     // a keyword was entered
inline constexpr int kNone = 5000;       // an empty answer
inline constexpr int kCancel = -5002;
inline constexpr int kFailure = -5004;   // no keywords to offer
inline constexpr int kNotAsked = 5019;   // the status before any question
}  // namespace kword_status

class ZWUserInput {
 public:
  explicit ZWUserInput(CString promptText) : promptText_(std::move(promptText)) {}
  ZWUserInput(const ZWUserInput&) = default;
  ZWUserInput& operator=(const ZWUserInput&) = default;
  virtual ~ZWUserInput() = default;

  // A new line, then the prompt text.
  virtual CString prompt() const { return L"\n" + promptText_; }
  // The last result of the host's input call.
  int status() const { return status_; }

 protected:
  int status_ = kword_status::kNotAsked;
  CString promptText_;
};

class KWordSelector : public ZWUserInput {
 public:
  // Asks the host for a keyword: the full prompt, the keywords separated by
  // blanks and the input bits; returns the host's result and, on a keyword,
  // the keyword as listed.
  using KeywordReader =
      std::function<int(const CString& prompt, const CString& keywords, int inputBits, CString& answer)>;
  // The host's own keyword input (zcedInitGet, zcedGetKword).
  static int hostKeywordReader(const CString& prompt, const CString& keywords, int inputBits, CString& answer);

  explicit KWordSelector(CString promptText, KeywordReader reader = hostKeywordReader)
      : ZWUserInput(std::move(promptText)), reader_(std::move(reader)) {}

  void addKeyword(const CString& keyword) { keywords_.Add(keyword); }
  // -1: no default.
  void setDefaultIndex(int index) { defaultIndex_ = index; }

  // The base prompt, then "[" k0/k1/... "]" when there are keywords.
  CString prompt() const override;
  // "<" default ">" when the default index is one of the keywords; else empty.
  CString defaultMarker() const;
  // Asks once. kNormal with the chosen keyword set (an empty answer
  // chooses a valid default); kFailure without keywords; any other result
  // of the host (a cancel, an empty answer without default, a failure) is
  // returned as it is and nothing is chosen.
  int getKeyword();
  CString chosenKeyword() const { return chosen_; }
  // Position of the first keyword equal to it (letter case counts), or -1.
  int indexOfKeyword(const CString& keyword) const;
  CString joinKeywords(const CString& separator) const;

 private:
  bool hasDefault() const { return defaultIndex_ >= 0 && defaultIndex_ < keywords_.GetSize(); }

  CStringArray keywords_;
  int defaultIndex_ = -1;
  CString chosen_;
  KeywordReader reader_;
};
