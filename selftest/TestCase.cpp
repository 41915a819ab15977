/*
 * Implements the self-test's run loop and its guard on the host drawing. For each child,
 * Test_Fixture runs Initialize, then Evaluate and Cleanup only when Initialize held. It tallies
 * passes in passCount and prints a mark or failure lines. ZWTestCase::Initialize records whether
 * the current drawing was empty, which database it was and its modification count. purgeDrawing
 * reads those three fields later, so the purge acts only for a case whose Initialize took that
 * look.
 */
#include "TestCase.h"

#include <utility>

#include "DrawingChecks.h"
#include "DrawingUtilities.h"

namespace {

const wchar_t* const kTestCaseName = L"TestCase";
const wchar_t* const kFixtureName = L"Test_Fixture";
const wchar_t* const kZWTestCaseName = L"ZWTestCase";

const wchar_t* const kLineBreak = L"\n";
const wchar_t* const kPassMark = L".";
const wchar_t* const kFailed = L"  failed! ";
const wchar_t* const kInitializeFailed = L"  Initialize failed! ";
const wchar_t* const kClosingHead = L"_______ ";
const wchar_t* const kClosingTail = L" complete _____________ ";

const wchar_t* const kNotEmpty = L"\nDrawing is not empty before test: ";
const wchar_t* const kInitializeSuffix = L"::Initialize";
const wchar_t* const kModelSpaceNotEmpty = L"modelSpace is not empty";
const wchar_t* const kHasLayers = L"drawing has Layers";
const wchar_t* const kHasGroups = L"drawing has groups";
const wchar_t* const kHasBlocks = L"drawing has Blocks";

}  // namespace

// ---------------------------------------------------------------- TestCase

void TestCase::Print(const CString& text) {
  if (printer) printer->print(text);
}

void TestCase::Print(const CStringArray& lines) {
  if (printer) printer->print(lines);
}

CString TestCase::GetName() const { return kTestCaseName; }

// ---------------------------------------------------------------- Test_Fixture

Test_Fixture::~Test_Fixture() = default;

void Test_Fixture::addTest(TestCase* test) {
  // Each child is held in a unique_ptr, so the fixture deletes every added test when it is
  // destroyed.
  if (test) tests.emplace_back(test);
}

CString Test_Fixture::GetName() const { return kFixtureName; }

void Test_Fixture::ownPrinter(std::unique_ptr<Printer> own) {
  ownedPrinter = std::move(own);
  // The raw printer pointer aliases the owned one and stays valid as long as the fixture lives.
  printer = ownedPrinter.get();
}

void Test_Fixture::reportFailure(const TestCase& test) {
  Print(kLineBreak);
  Print(test.GetName() + kFailed);
  Print(kLineBreak);
}

bool Test_Fixture::cleanUp(TestCase& test) {
  try {
    test.Cleanup();
    return true;
  } catch (...) {
    return false;
  }
}

bool Test_Fixture::Evaluate() {
  Print(kLineBreak);
  for (const std::unique_ptr<TestCase>& child : tests) {
    TestCase& test = *child;
    // Whatever a case throws (a host status, a standard exception, anything)
    // fails that case alone; its clean-up still runs once.
    bool initialized = false;
    try {
      initialized = test.Initialize();
    } catch (...) {
      reportFailure(test);
      cleanUp(test);
      continue;
    }
    // A false Initialize, unlike a throwing one, gets no Cleanup: nothing was changed and no
    // failure line is printed beyond this one.
    if (!initialized) {
      Print(test.GetName() + kInitializeFailed);
      continue;
    }
    bool passed = false;
    try {
      passed = test.Evaluate();
    } catch (...) {
      passed = false;
    }
    if (passed) {
      ++passCount;
      Print(kPassMark);
    } else {
      reportFailure(test);
    }
    // A clean-up that throws may leave the drawing dirty for the next case:
    // the case no longer counts as passed.
    if (!cleanUp(test) && passed) {
      // The pass was counted above, so it is taken back here. Example: 3 children, 3 passes, one
      // throwing clean-up leaves 2 and the fixture returns false.
      --passCount;
      reportFailure(test);
    }
  }
  Print(kLineBreak);
  Print(CString(kClosingHead) + GetName() + kClosingTail);
  Print(kLineBreak);
  // Example: two passes out of three children gives 2 != 3, so false.
  return passCount == static_cast<int>(tests.size());
}

// ---------------------------------------------------------------- ZWTestCase

ZWTestCase::ZWTestCase() : ownedPrinter(std::make_unique<ZWPrinter>()) { printer = ownedPrinter.get(); }

ZWTestCase::~ZWTestCase() = default;

bool ZWTestCase::Initialize() {
  drawingFoundEmpty = isDrawingEmpty();
  drawingFound = workingDatabase();
  // Zero when there is no working database; purgeDrawing then never restores a count, because the
  // database pointer it compares with is null.
  modificationsFound = drawingFound ? drawingFound->modificationCount() : 0;
  if (drawingFoundEmpty) return true;
  Print(kNotEmpty);
  Print(GetName());
  return false;
}

bool ZWTestCase::checkDrawingBeforeCase() {
  // Qualified so that the call skips TableCase::Initialize, which itself calls this method and
  // would otherwise recurse.
  if (ZWTestCase::Initialize()) return true;
  Print(GetName() + kInitializeSuffix);
  return false;
}

void ZWTestCase::Cleanup() { purgeDrawing(); }

void ZWTestCase::purgeDrawing() {
  // A TableCase with InitializeKind::None never sets this flag, so its Purge clean-up does nothing
  // and leaves the user's blocks and layers alone.
  if (!drawingFoundEmpty) return;
  purgeBlocks();
  purgeLayers();
  ZcDbDatabase* drawing = workingDatabase();
  // The count is restored only for the same database and only when the purge left it empty. Any
  // leftover change keeps the drawing marked as modified.
  if (drawing && drawing == drawingFound && !notEmptyReason()) drawing->setModificationCount(modificationsFound);
}

void ZWTestCase::eraseCreatedAndPurge() {
  eraseEntity(createdId);
  purgeDrawing();
}

void ZWTestCase::Print(const CString& text) { TestCase::Print(text); }

void ZWTestCase::Print(const CStringArray& lines) { TestCase::Print(lines); }

void ZWTestCase::SetPrinter(Printer* sink) { TestCase::SetPrinter(sink); }

CString ZWTestCase::GetName() const { return kZWTestCaseName; }

void ZWTestCase::Print(double value) { printDouble(value); }

void ZWTestCase::Print(int value) { printInt(value); }

void ZWTestCase::Print(Zcad::ErrorStatus status) { printErrorStatus(status); }

bool ZWTestCase::isDrawingEmpty() {
  const wchar_t* reason = notEmptyReason();
  if (!reason) return true;
  Print(reason);
  return false;
}

const wchar_t* ZWTestCase::notEmptyReason() {
  // The order of the checks decides which single reason is printed: model space first, then
  // layers, groups and blocks.
  if (!isModelSpaceEmpty()) return kModelSpaceNotEmpty;
  CStringArray layers;
  listLayerNames(layers, false);
  if (!layers.IsEmpty()) return kHasLayers;
  if (hasGroups()) return kHasGroups;
  CStringArray blocks;
  listBlockNames(blocks);
  if (!blocks.IsEmpty()) return kHasBlocks;
  return nullptr;
}
