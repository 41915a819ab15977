#include "zc/errors.h"

#include <map>
#include <mutex>
#include <string>

#define ZC_WIDEN_(text) L##text
#define ZC_WIDEN(text) ZC_WIDEN_(text)

const wchar_t* zcadErrorStatusText(Zcad::ErrorStatus status) {
  switch (status) {
#define ZC_STATUS_TEXT(name, number) \
  case Zcad::name:                   \
    return ZC_WIDEN(#name);
    ZCAD_ERROR_STATUS_LIST(ZC_STATUS_TEXT)
#undef ZC_STATUS_TEXT
  }
  // A number outside the list gets a text of its own, kept for the life of
  // the process because callers hold the pointer.
  static std::mutex lock;
  static std::map<int, std::wstring> unknown;
  const std::lock_guard<std::mutex> guard(lock);
  const int number = static_cast<int>(status);
  auto it = unknown.find(number);
  if (it == unknown.end()) it = unknown.emplace(number, L"eUnknownStatus" + std::to_wstring(number)).first;
  return it->second.c_str();
}
