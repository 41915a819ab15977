// The self-test's test classes: the abstract test, the suite that runs its
// children, and the base of every case that works in the host's current
// drawing. Everything a test prints goes to the command line.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Printer.h"
#include "zc/db.h"
#include "zc/errors.h"
#include "zc/string.h"

class TestCase {
 public:
  TestCase() = default;
  TestCase(const TestCase&) = delete;
  TestCase& operator=(const TestCase&) = delete;

  virtual ~TestCase() = default;
  // The precondition; a case whose precondition fails is not run.
  virtual bool Initialize() { return true; }
  // The body; true means passed.
  virtual bool Evaluate() = 0;
  // Runs after the body, whatever it gave.
  virtual void Cleanup() {}
  // Through `printer` as they are (no line break added); nothing without one.
  virtual void Print(const CString& text);
  virtual void Print(const CStringArray& lines);
  virtual void SetPrinter(Printer* sink) { printer = sink; }
  virtual CString GetName() const;

  int passes() const { return passCount; }

 protected:
  int passCount = 0;
  Printer* printer = nullptr;  // not owned here
};

// A test made of tests, run in the order they were added. It owns them.
class Test_Fixture : public TestCase {
 public:
  Test_Fixture() = default;
  ~Test_Fixture() override;

  // Takes ownership; null is ignored.
  void addTest(TestCase* test);
  // The run loop: each child's Initialize, then (when it held) Evaluate and
  // Cleanup, a "." per pass and the failure lines per failure, then the
  // suite's closing lines. True when every child passed. A child that throws
  // fails like one that returned false, and the run goes on.
  bool Evaluate() override;
  CString GetName() const override;

  std::size_t size() const { return tests.size(); }

 protected:
  // The suite prints through a printer of its own.
  void ownPrinter(std::unique_ptr<Printer> own);

 private:
  void reportFailure(const TestCase& test);
  // Cleanup, with a throw turned into false.
  static bool cleanUp(TestCase& test);

  std::vector<std::unique_ptr<TestCase>> tests;
  std::unique_ptr<Printer> ownedPrinter;
};

// The base of every case: a test in the host's current drawing that prints
// through a command-line printer of its own.
class ZWTestCase : public TestCase {
 public:
  ZWTestCase();
  ~ZWTestCase() override;

  // The drawing must be empty; else the reason, then
  // "\nDrawing is not empty before test: " and the name.
  bool Initialize() override;
  // The purge clean-up.
  void Cleanup() override;
  void Print(const CString& text) override;
  void Print(const CStringArray& lines) override;
  // Keeps the owned printer; the case prints through the one set.
  void SetPrinter(Printer* sink) override;
  CString GetName() const override;
  // Each through a printer of its own: a line break, then the value.
  virtual void Print(double value);
  virtual void Print(int value);
  virtual void Print(Zcad::ErrorStatus status);

  // True when the drawing is empty; otherwise prints the first reason found
  // and returns false.
  bool isDrawingEmpty();

  ZcDbObjectId created() const { return createdId; }
  Zcad::ErrorStatus lastDrawingStatus() const { return lastStatus; }

 protected:
  // The case's own drawing check: ZWTestCase's, then the name followed by
  // "::Initialize".
  bool checkDrawingBeforeCase();
  // Purges blocks and layers, but only after this case found the drawing
  // empty: a case that never looked would purge a user's unused blocks and
  // layers. When that leaves the drawing empty again, as the case found it,
  // the drawing's modification count goes back to what it was then: the
  // case leaves no change to save.
  void purgeDrawing();
  // Erases the entity the case created, then purgeDrawing.
  void eraseCreatedAndPurge();

  ZcDbObjectId createdId;
  Zcad::ErrorStatus lastStatus = Zcad::eOk;

 private:
  // The first reason the drawing is not empty; null when it is.
  static const wchar_t* notEmptyReason();

  std::unique_ptr<Printer> ownedPrinter;
  bool drawingFoundEmpty = false;
  // The drawing the case found empty, and its modification count then.
  ZcDbDatabase* drawingFound = nullptr;
  std::uint64_t modificationsFound = 0;
};
