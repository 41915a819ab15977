// The host's command stack: commands registered by groups, looked up by
// global or local name, and invoked from the command line.
#pragma once

#include <memory>
#include <vector>

#include "zc/errors.h"
#include "zc/input.h"
#include "zc/rx.h"
#include "zc/string.h"
#include "zc/win.h"

using ZcRxFunctionPtr = void (*)();

// Context menus of a command; the stand-in keeps the pointer it is given.
class ZcEdUIContext;

// Command flags.
inline constexpr int ZCRX_CMD_MODAL = 0;        // runs only when no other command runs
inline constexpr int ZCRX_CMD_TRANSPARENT = 1;  // may run inside another command

class ZcEdCommand {
 public:
  ZcEdCommand(const wchar_t* group, const wchar_t* globalName, const wchar_t* localName,
              int flags, ZcRxFunctionPtr function, ZcEdUIContext* uiContext, int functionCode,
              HINSTANCE resourceHandle);

  const wchar_t* groupName() const { return group_; }
  const wchar_t* globalName() const { return globalName_; }
  const wchar_t* localName() const { return localName_; }
  int commandFlags() const { return flags_; }
  ZcRxFunctionPtr functionAddr() const { return function_; }
  ZcEdUIContext* UIContext() const { return uiContext_; }
  int functionCode() const { return functionCode_; }
  HINSTANCE resourceHandle() const { return resourceHandle_; }

 private:
  CString group_, globalName_, localName_;
  int flags_;
  ZcRxFunctionPtr function_;
  ZcEdUIContext* uiContext_;
  int functionCode_;
  HINSTANCE resourceHandle_;
};

// Names of groups and commands are compared with letter case ignored. The
// group added last is searched first, so its commands hide those of the
// same name in older groups.
class ZcEdCommandStack : public ZcRxObject {
  ZC_RX_DECLARE_MEMBERS(ZcEdCommandStack)
 public:
  ZcEdCommandStack();
  ~ZcEdCommandStack() override;
  ZcEdCommandStack(const ZcEdCommandStack&) = delete;
  ZcEdCommandStack& operator=(const ZcEdCommandStack&) = delete;

  // eInvalidInput for a missing or blank name or no function; eDuplicateKey
  // when the group already has a command of that global or local name.
  Zcad::ErrorStatus addCommand(const wchar_t* groupName, const wchar_t* globalName,
                               const wchar_t* localName, int flags, ZcRxFunctionPtr function,
                               ZcEdUIContext* uiContext = nullptr, int functionCode = -1,
                               HINSTANCE resourceHandle = nullptr,
                               ZcEdCommand** command = nullptr);
  // eKeyNotFound when there is no such group. Pointers to its commands die.
  Zcad::ErrorStatus removeGroup(const wchar_t* groupName);

  ZcEdCommand* lookupGlobalCmd(const wchar_t* globalName) const;
  ZcEdCommand* lookupLocalCmd(const wchar_t* localName) const;
  // Every command, in search order.
  std::vector<const ZcEdCommand*> commands() const;

 private:
  struct Group;
  Group* findGroup(const wchar_t* name) const;
  std::vector<std::unique_ptr<Group>> groups_;  // newest last
};

// The command stack of the system registry ("ZCAD_REGISTERED_COMMANDS"),
// entered when the library starts; null when the entry is of another class.
ZcEdCommandStack* zcedRegCmds();

// Runs a command typed at the command line: its global name, its local
// name, or "_" and its global name, letter case ignored. A name that no
// command has but a demand-load record lists loads that module and is looked
// up once more. While the command runs, its resource handle (when it has
// one) is the current one. Whatever its handler throws is reported on the
// command line.
// RTNORM: the handler ran and returned; RTERROR: it threw; RTREJ: no such
// command, or a modal command asked for while another command runs.
int zcedInvokeCommand(const wchar_t* name);
// The exception being handled, as a failure message says it: a status's
// text, "out of memory", or the exception's own text. Only inside a catch.
std::wstring zcedExceptionText();
// True while a command invoked by zcedInvokeCommand runs.
bool zcedCommandActive();
