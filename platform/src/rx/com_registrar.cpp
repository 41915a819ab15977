// The registrar's script language, as far as servers' scripts use it.
#include <string>
#include <vector>

#include "zc/com.h"
#include "zc/string.h"

namespace {

// One unit of a script; text holds the word or the unescaped quoted text, and stays empty for
// braces, "=" and the end marker.
struct Token {
  enum Kind { kWord, kQuoted, kOpen, kClose, kEquals, kEnd } kind;
  std::wstring text;
};

// Splits the script into words, quoted texts ('' is an apostrophe), braces
// and "=". False for an unterminated quote.
bool tokenize(std::wstring_view script, std::vector<Token>& out) {
  // Example: "val x = s 'it''s'" yields word val, word x, equals, word s, quoted it's, then the
  // end token.
  std::size_t i = 0;
  while (i < script.size()) {
    const wchar_t c = script[i];
    if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\n') {
      ++i;
    } else if (c == L'{' || c == L'}' || c == L'=') {
      out.push_back({c == L'{' ? Token::kOpen : c == L'}' ? Token::kClose : Token::kEquals, {}});
      ++i;
    } else if (c == L'\'') {
      std::wstring text;
      ++i;
      for (;;) {
        if (i >= script.size()) return false;
        if (script[i] == L'\'') {
          if (i + 1 < script.size() && script[i + 1] == L'\'') {
            text += L'\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += script[i++];
      }
      out.push_back({Token::kQuoted, text});
    } else {
      // A word runs until whitespace, a brace, "=" or an apostrophe, so "a=b" gives three tokens
      // without any spaces.
      std::wstring word;
      while (i < script.size() && std::wstring_view(L" \t\r\n{}='").find(script[i]) == std::wstring_view::npos) word += script[i++];
      out.push_back({Token::kWord, word});
    }
  }
  // The end token is always appended, so Runner's peek() and next() always have a token to return.
  out.push_back({Token::kEnd, {}});
  return true;
}

bool equalNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (zcFoldCase(a[i]) != zcFoldCase(b[i])) return false;
  return true;
}

// Keys under the root that unregistration never deletes, whatever the
// script says.
bool isSystemKey(std::wstring_view name) {
  // Compared ignoring case against this fixed list; key() asks only about keys directly under the
  // base key.
  for (std::wstring_view k : {L"AppID", L"CLSID", L"Component Categories", L"FileType", L"Interface",
                              L"Hardware", L"Mime", L"SAM", L"SECURITY", L"SYSTEM", L"Software", L"TypeLib"})
    if (equalNoCase(k, name)) return true;
  return false;
}

// Walks the tokens once. When registering it creates keys and values; otherwise it deletes them.
// Every path is relative to base_ under root_.
class Runner {
 public:
  Runner(std::vector<Token> tokens, bool registering, ZcRegRoot root, std::wstring base)
      : tokens_(std::move(tokens)), registering_(registering), root_(root), base_(std::move(base)) {}

  HRESULT run() {
    // Roots: only the classes root is used by servers.
    while (peek().kind != Token::kEnd) {
      const Token rootName = next();
      if (rootName.kind != Token::kWord ||
          !(equalNoCase(rootName.text, L"HKCR") || equalNoCase(rootName.text, L"HKEY_CLASSES_ROOT")))
        return DISP_E_EXCEPTION;
      if (next().kind != Token::kOpen) return DISP_E_EXCEPTION;
      // keys() consumes up to and including the brace that closes this root, so several root
      // blocks may follow one another.
      if (const HRESULT hr = keys(base_); FAILED(hr)) return hr;
    }
    return S_OK;
  }

 private:
  const Token& peek() const { return tokens_[pos_]; }
  // Advances except at the last token, so reading past the end keeps yielding kEnd; a missing
  // closing brace thus reaches keys() as kEnd and fails with DISP_E_EXCEPTION.
  Token next() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }

  // Keys and values up to the closing brace of their parent.
  HRESULT keys(const std::wstring& parent) {
    for (;;) {
      const Token t = next();
      if (t.kind == Token::kClose) return S_OK;
      if (t.kind != Token::kWord && t.kind != Token::kQuoted) return DISP_E_EXCEPTION;
      // Only the unquoted word "val" starts a named value; a quoted 'val' is taken as a key name.
      if (t.kind == Token::kWord && equalNoCase(t.text, L"val")) {
        if (const HRESULT hr = value(parent); FAILED(hr)) return hr;
        continue;
      }
      bool noRemove = false;
      bool forceRemove = false;
      Token name = t;
      if (t.kind == Token::kWord && equalNoCase(t.text, L"NoRemove")) noRemove = true;
      if (t.kind == Token::kWord && equalNoCase(t.text, L"ForceRemove")) forceRemove = true;
      // The modifier is followed by the real key name, as in "NoRemove CLSID { ... }".
      if (noRemove || forceRemove) name = next();
      if (name.kind != Token::kWord && name.kind != Token::kQuoted) return DISP_E_EXCEPTION;
      if (const HRESULT hr = key(parent, name.text, noRemove, forceRemove); FAILED(hr)) return hr;
    }
  }

  HRESULT key(const std::wstring& parent, const std::wstring& name, bool noRemove, bool forceRemove) {
    // Example: parent "A" and name "B" give "A\B"; an empty parent leaves the name alone.
    const std::wstring path = parent.empty() ? name : parent + L"\\" + name;
    std::wstring defaultValue;
    bool hasDefault = false;
    // "= s 'text'" after the name sets the key's default, unnamed value.
    if (peek().kind == Token::kEquals) {
      next();
      if (const HRESULT hr = stringValue(defaultValue); FAILED(hr)) return hr;
      hasDefault = true;
    }
    if (registering_) {
      // ForceRemove wipes the existing tree first, so subkeys and values the script does not list
      // do not survive registration.
      if (forceRemove) zcRegDeleteTree(root_, path);
      HRESULT hr = zcRegCreateKey(root_, path);
      if (SUCCEEDED(hr) && hasDefault) hr = zcRegSetValue(root_, path, L"", defaultValue);
      if (FAILED(hr)) return hr;
    }
    if (peek().kind == Token::kOpen) {
      next();
      // Children are handled before the deletion below, so the emptiness check sees the tree after
      // the script's own subkeys were removed.
      if (const HRESULT hr = keys(path); FAILED(hr)) return hr;
    }
    // Protection covers only top-level keys; a key named SYSTEM deeper in the tree can still be
    // deleted.
    const bool systemKey = parent == base_ && isSystemKey(name);
    if (!registering_ && !noRemove && !systemKey) {
      // Without ForceRemove a key is deleted only when no subkeys are left, so a key still holding
      // other subkeys stays.
      if (forceRemove) zcRegDeleteTree(root_, path);
      else if (zcRegSubKeys(root_, path).empty()) zcRegDeleteTree(root_, path);
    }
    return S_OK;
  }

  HRESULT value(const std::wstring& parent) {
    const Token name = next();
    if (name.kind != Token::kWord && name.kind != Token::kQuoted) return DISP_E_EXCEPTION;
    if (next().kind != Token::kEquals) return DISP_E_EXCEPTION;
    std::wstring text;
    if (const HRESULT hr = stringValue(text); FAILED(hr)) return hr;
    if (registering_) return zcRegSetValue(root_, parent, name.text, text);
    // Unregistering removes the named value and ignores whether it existed.
    zcRegDeleteValue(root_, parent, name.text);
    return S_OK;
  }

  // "s 'text'": only string values are used.
  HRESULT stringValue(std::wstring& text) {
    // The type word must be "s" in any case and the next token must be quoted; "d 5" fails.
    const Token type = next();
    const Token v = next();
    if (type.kind != Token::kWord || !equalNoCase(type.text, L"s") || v.kind != Token::kQuoted)
      return DISP_E_EXCEPTION;
    text = v.text;
    return S_OK;
  }

  std::vector<Token> tokens_;
  // Index of the next unread token; next() never moves it past the end token.
  std::size_t pos_ = 0;
  // Chooses create (true) or delete (false) for the whole run.
  bool registering_;
  ZcRegRoot root_;
  std::wstring base_;
};

// Replaces every %NAME% by its first replacement ("%%" is one "%").
HRESULT substitute(std::wstring_view script, std::span<const ZcRegistrarReplacement> replacements,
                   std::wstring& out) {
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != L'%') {
      out += script[i];
      continue;
    }
    // The name runs to the next "%"; a "%" without a partner fails the whole script.
    const std::size_t end = script.find(L'%', i + 1);
    if (end == std::wstring_view::npos) return DISP_E_EXCEPTION;
    const std::wstring_view name = script.substr(i + 1, end - i - 1);
    // "%%" gives an empty name and emits one "%".
    if (name.empty()) {
      out += L'%';
    } else {
      const ZcRegistrarReplacement* found = nullptr;
      // The first match wins, compared ignoring case; with MODULE set to "/opt/x.so", "'%module%'"
      // becomes "'/opt/x.so'".
      for (const ZcRegistrarReplacement& r : replacements)
        if (equalNoCase(r.name, name)) {
          found = &r;
          break;
        }
      if (!found) return DISP_E_EXCEPTION;
      out += found->value;
    }
    // Jumps to the closing "%"; the loop's ++i then moves past it.
    i = end;
  }
  return S_OK;
}

}  // namespace

HRESULT zcRegistrarRun(std::wstring_view script, bool registering,
                       std::span<const ZcRegistrarReplacement> replacements, bool perUser) {
  std::wstring text;
  // Substitution works on the raw text before tokenizing, so a replacement's text is then
  // tokenized like the rest of the script.
  if (const HRESULT hr = substitute(script, replacements, text); FAILED(hr)) return hr;
  std::vector<Token> tokens;
  if (!tokenize(text, tokens)) return DISP_E_EXCEPTION;
  // Per-user runs write under the current user, others under the machine; the script's HKCR root
  // always maps to the classes key under that root.
  const ZcRegRoot root = perUser ? ZcRegRoot::CurrentUser : ZcRegRoot::LocalMachine;
  Runner runner(std::move(tokens), registering, root, std::wstring(kZcClassesKey));
  return runner.run();
}
