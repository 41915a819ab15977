// What the host program's own OPEN and SAVE cost on drawings of every
// garment mixed, and the memory the host then holds. The drawings are made
// here with the real database module (each grid with its family's
// measurements) and written in both formats; then each repetition runs the
// real zchost, feeds it commands on its standard input and times each
// command from its line to the next command prompt, and the processor time
// the host spent on it (its scheduler statistics: the figure that a loaded
// machine disturbs least):
//   OPEN dxf (the first of the session), OPEN dxf, SAVE dxf, SAVE binary,
//   OPEN binary
// and, in a session of its own, five OPENs of the binary drawing one after
// the other, with each one's time and its own peak resident memory (the
// kernel's high-water mark, set back before each): the old drawing's memory
// must not raise the peak of the OPENs after it. Then, in sessions that open
// the binary drawing and move a grid of it (a change no file holds), the
// time from SIGTERM until the host ended by it, its recovery file written:
// at the prompt, half way through an OPEN, half way through an UNLOAD of
// the grids' module, with its output full (listings nobody reads), and
// half way through a VIEW as PNG (its converter running), a VIEW as SVG
// and a REGEN; work that ended before the signal came is tried again with
// the signal sooner, and said ("ended first") if it still did. A host that
// does not answer, or end, within a limit is said and killed.
// The resident memory of the host holding the drawing, after its first
// OPEN, after the second (a session of OPENs only) and at the end, and the
// session's peak, come from /proc and wait4. Per grid it is counted above
// the host that has opened and saved a drawing of one grid of each garment:
// what the first OPEN and SAVE load once (code pages of the modules and the
// host, the families' shared tables) is no cost of a grid; the empty host's
// own figure and that one-off cost are printed beside. What the session
// holds at its end is also counted above the plain empty host ("vs
// empty"): the figure a user sees, one-off cost included.
//
//   selvar_host_files_bench [--grids 1000,10000,100000] [--repeats 5] [--folder DIR [--keep]] [--host ZCHOST]
//
// Prints per size the median and the range of each figure. With --keep the
// drawings stay in the folder (gridsN.dxf, gridsN.sdwg), to profile the host
// on them. --host runs another build's zchost (an install folder with its
// modules beside it), to compare two builds on the same drawings.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "Drawing.h"
#include "DrawingFiles.h"
#include "DynamicGridEnt.h"
#include "FamilyData.h"
#include "GridCatalogue.h"
#include "HostProcess.h"
#include "Text.h"
#include "zc/db.h"
#include "zc/modules.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kPrompt = "Command: ";
// How long the host may take over a command, or to end after QUIT, before
// the bench says so and kills it: far beyond the largest drawing's slowest
// command on a loaded machine.
constexpr std::chrono::seconds kAnswerLimit{600};
// Grids per row of the drawing, and their spacing.
constexpr int kGridsPerRow = 100;
constexpr double kSpacing = 1000.0;

// ---------------------------------------------------------------- drawings

// Every garment a user places: the catalogue's classes that the loaded
// module provides, each with the data row of its measurements.
struct Garment {
  ZcRxClass* cls;
  const FamilyData* family;
};

std::vector<Garment> garments() {
  std::vector<Garment> found;
  for (const CatalogueEntry& entry : catalogueEntries()) {
    ZcRxObject* made = nullptr;
    ZcRxClass* cls = host::registeredClass(entry.className);
    if (cls) made = cls->create();
    DynamicGridEnt* grid = asDynamicGridEnt(made);
    if (grid && grid->gridCalculator()) found.push_back({cls, &entry.family});
    delete made;
  }
  return found;
}

ZcDbObjectId modelSpaceOf(const ZcDbDatabase& db) {
  for (const host::BlockInfo& b : host::blocksOf(&db))
    if (b.isModelSpace) return b.id;
  return ZcDbObjectId::kNull;
}

// Writes `stem`.dxf and `stem`.sdwg: n grids, the garments in turn.
bool writeDrawings(int n, const std::vector<Garment>& garments, const fs::path& stem) {
  host::DatabasePtr db(new ZcDbDatabase);
  ZcDbBlockTableRecord* model = nullptr;
  if (zcdbOpenObject(model, modelSpaceOf(*db), ZcDb::kForWrite) != Zcad::eOk) return false;
  for (int i = 0; i < n; ++i) {
    const Garment& garment = garments[static_cast<std::size_t>(i) % garments.size()];
    DynamicGridEnt* grid = asDynamicGridEnt(garment.cls->create());
    // As the placement commands start a grid: its family's measurements.
    grid->setMeasurements(familyMeasurements(*garment.family));
    grid->setBasePoint(ZcGePoint3d(kSpacing * (i % kGridsPerRow), -kSpacing * (i / kGridsPerRow), 0.0));
    ZcDbObjectId id;
    model->appendZcDbEntity(id, grid);
    grid->close();
  }
  model->close();
  for (const char* ext : {".dxf", ".sdwg"}) {
    const std::wstring path = host::wide(stem.string() + ext);
    std::string bytes;
    host::SaveSummary summary;
    std::wstring error;
    if (!host::encodeDrawing(db.get(), host::formatOfPath(path), bytes, summary, error) ||
        !host::writeWholeFile(path, bytes, error)) {
      std::fprintf(stderr, "%s%s: %s\n", stem.c_str(), ext, host::utf8(error).c_str());
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------- a session

// The host's session on pipes (the harness the host's tests drive it by),
// timed command by command.
class HostSession {
 public:
  explicit HostSession(const std::string& program) : host_(program, options()) {}

  bool started() const { return host_.started(); }
  pid_t pid() const { return host_.pid(); }
  hosttest::HostProcess& process() { return host_; }
  // What the host printed since the last command was sent.
  std::string output() const { return host_.output.substr(std::min(sent_, host_.output.size())); }

  // Waits for the command prompt.
  bool awaitPrompt() { return await(kPrompt); }
  // Waits for `text` in its output; a host that has not written it within
  // the limit is said (and killed with the session).
  bool await(const std::string& text) {
    const Clock::time_point start = Clock::now();
    if (host_.await(text, kAnswerLimit)) return true;
    // Else its output ended (QUIT ends it so), or the limit passed.
    if (Clock::now() - start >= kAnswerLimit)
      std::fprintf(stderr, "zchost %d did not write \"%s\" within %lld s: killed\n", static_cast<int>(pid()),
                   text.c_str(), static_cast<long long>(kAnswerLimit.count()));
    return false;
  }

  // Sends the lines and waits for the next prompt; the seconds it took and
  // the processor seconds the host spent meanwhile (negative on failure).
  std::pair<double, double> run(const std::string& lines) {
    sent_ = host_.output.size();
    const double cpuBefore = cpuSeconds();
    const Clock::time_point start = Clock::now();
    if (!host_.send(lines) || !awaitPrompt()) return {-1, -1};
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return {wall, cpuSeconds() - cpuBefore};
  }

  // The processor time of the host so far ("/proc/<pid>/schedstat": its
  // first number, in nanoseconds; the host runs one thread).
  double cpuSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid()) + "/schedstat");
    double nanoseconds = 0;
    stat >> nanoseconds;
    return nanoseconds * 1e-9;
  }

  // Ends the session; the peak resident memory in bytes.
  double quit() {
    run("QUIT\n");
    host_.closeInput();
    if (!host_.endsWithin(kAnswerLimit)) {
      std::fprintf(stderr, "zchost %d did not end within %lld s of QUIT: killed\n", static_cast<int>(pid()),
                   static_cast<long long>(kAnswerLimit.count()));
      return 0;
    }
    host_.wait(kAnswerLimit);
    return static_cast<double>(host_.usage().ru_maxrss) * 1024.0;
  }

  // Sets the peak resident memory back to what the host holds now.
  bool resetPeak() const {
    std::ofstream clear("/proc/" + std::to_string(pid()) + "/clear_refs");
    clear << "5\n";
    clear.flush();
    return static_cast<bool>(clear);
  }

  // A field of /proc/<pid>/status in bytes ("VmRSS", "VmHWM").
  double memory(const char* field) const {
    std::ifstream status("/proc/" + std::to_string(pid()) + "/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
      if (line.rfind(key, 0) == 0) return std::strtod(line.c_str() + key.size(), nullptr) * 1024.0;
    return 0.0;
  }

 private:
  static hosttest::HostProcess::Options options() {
    hosttest::HostProcess::Options options;
    options.errorsWithOutput = true;
    return options;
  }

  hosttest::HostProcess host_;
  std::size_t sent_ = 0;
};

// ---------------------------------------------------------------- figures

// OPENs in a row of the session that measures the memory each one peaks at.
constexpr int kRepeatedOpens = 5;

// Each command's figure is its time, and the processor time after it.
enum Figure {
  kFirstOpenDxf,
  kOpenDxf = kFirstOpenDxf + 2,
  kSaveDxf = kOpenDxf + 2,
  kSaveBinary = kSaveDxf + 2,
  kOpenBinary = kSaveBinary + 2,
  kHeldAfterFirstOpen = kOpenBinary + 2,
  kHeldAfterSecondOpen,
  kHeldPerGrid,
  kHeldAboveEmpty,
  kEmptyHost,
  kOneOffCost,
  kPeak,
  kRepeatedOpen,
  kRepeatedOpenPeak = kRepeatedOpen + kRepeatedOpens,
  kTermAtPrompt = kRepeatedOpenPeak + kRepeatedOpens,
  kTermInOpen,
  kTermInUnload,
  kTermOutputBlocked,
  kTermInViewPng,
  kTermInViewSvg,
  kTermInRegen,
  kFigureCount,
};
constexpr const char* kFigureNames[kFigureCount] = {
    "first OPEN dxf",   "  processor",      "OPEN dxf",     "  processor",     "SAVE dxf",
    "  processor",      "SAVE binary",      "  processor",  "OPEN binary",     "  processor",
    "KB/grid 1st OPEN", "KB/grid 2nd OPEN", "KB/grid held", "KB/grid vs empty", "empty host MB",   "one-off MB",
    "peak memory MB",   "OPEN 1 of 5",      "OPEN 2 of 5",  "OPEN 3 of 5",     "OPEN 4 of 5",
    "OPEN 5 of 5",      "peak MB OPEN 1",   "peak MB OPEN 2", "peak MB OPEN 3", "peak MB OPEN 4", "peak MB OPEN 5",
    "TERM at prompt",   "TERM in OPEN",     "TERM in UNLOAD", "TERM, output full", "TERM in VIEW png",
    "TERM in VIEW svg", "TERM in REGEN"};

// How long an ending signal may take to end the host before the figure
// says it did not (and the host is killed).
constexpr std::chrono::seconds kEndingLimit{60};
// What such a figure holds when the host did not end within the limit, or
// ended otherwise than by the signal or without a recovery file (the
// unsaved change lost), or when the work the signal was meant to come in
// had ended before it came, each time it was tried.
constexpr double kNotEnded = -1;
constexpr double kEndedLosing = -2;
constexpr double kWorkEndedFirst = -3;

std::string figureText(Figure f, double value) {
  char text[32];
  if (f == kHeldPerGrid || f == kHeldAfterFirstOpen || f == kHeldAfterSecondOpen || f == kHeldAboveEmpty)
    std::snprintf(text, sizeof text, "%.1f", value / 1024.0);
  else if (f == kPeak || f == kEmptyHost || f == kOneOffCost || (f >= kRepeatedOpenPeak && f < kTermAtPrompt))
    std::snprintf(text, sizeof text, "%.1f", value / (1024.0 * 1024.0));
  else if (value == kNotEnded) std::snprintf(text, sizeof text, "> %lld s", static_cast<long long>(kEndingLimit.count()));
  else if (value == kEndedLosing) std::snprintf(text, sizeof text, "lost");
  else if (value == kWorkEndedFirst) std::snprintf(text, sizeof text, "ended first");
  else std::snprintf(text, sizeof text, "%.0f ms", value * 1000.0);
  return text;
}

// One session on the drawings of `stem`; false with the host's words when
// a command did not do what it should.
bool runSession(const std::string& program, const fs::path& stem, int n, const fs::path& folder,
                double (&figures)[kFigureCount]) {
  HostSession host(program);
  if (!host.started() || !host.awaitPrompt()) {
    std::fprintf(stderr, "zchost did not start: %s\n", host.output().c_str());
    return false;
  }
  figures[kEmptyHost] = host.memory("VmRSS");
  const std::string savedDxf = (folder / "saved.dxf").string(), savedBinary = (folder / "saved.sdwg").string();
  const std::string one = (folder / "garments").string();
  // The first saves make these files; the measured ones replace them and
  // answer SAVE's question before it replaces a file.
  fs::remove(savedDxf);
  fs::remove(savedBinary);
  for (const std::string& lines : {"OPEN\n" + one + ".dxf\n", "SAVE\n" + savedDxf + "\n", "SAVE\n" + savedBinary + "\n",
                                   "OPEN\n" + one + ".sdwg\n"}) {
    if (host.run(lines).first < 0) {
      std::fprintf(stderr, "the drawing of each garment failed:\n%s\n", host.output().c_str());
      return false;
    }
  }
  const double empty = host.memory("VmRSS");
  figures[kOneOffCost] = empty - figures[kEmptyHost];
  const std::string dxf = stem.string() + ".dxf", binary = stem.string() + ".sdwg";
  const struct {
    Figure figure;
    std::string lines;
    const char* expect;
  } steps[] = {
      {kFirstOpenDxf, "OPEN\n" + dxf + "\n", "Opened "},
      {kOpenDxf, "OPEN\n" + dxf + "\n", "Opened "},
      {kSaveDxf, "SAVE\n" + savedDxf + "\nYes\n", "Saved "},
      {kSaveBinary, "SAVE\n" + savedBinary + "\nYes\n", "Saved "},
      {kOpenBinary, "OPEN\n" + binary + "\n", "Opened "},
  };
  bool warned = false;
  for (const auto& step : steps) {
    std::tie(figures[step.figure], figures[step.figure + 1]) = host.run(step.lines);
    if (figures[step.figure] < 0 || host.output().find(step.expect) == std::string::npos) {
      std::fprintf(stderr, "%s failed:\n%s\n", kFigureNames[step.figure], host.output().c_str());
      return false;
    }
    if (step.figure == kFirstOpenDxf) figures[kHeldAfterFirstOpen] = (host.memory("VmRSS") - empty) / n;
    if (step.figure == kOpenDxf) figures[kHeldAfterSecondOpen] = (host.memory("VmRSS") - empty) / n;
    // A grid that fails to compute prints at every OPEN: such a drawing
    // measures that, not what a user's drawing costs. Said once a session.
    const std::size_t summary = host.output().find(step.expect);
    const std::size_t answered = host.output().rfind('\n', summary);
    if (!warned && answered != std::string::npos && summary > answered + 1) {
      std::fprintf(stderr, "note: %s printed before its summary: %s\n", kFigureNames[step.figure],
                   host.output().substr(answered + 1, std::min<std::size_t>(summary - answered - 1, 60)).c_str());
      warned = true;
    }
  }
  const double held = host.memory("VmRSS");
  figures[kHeldPerGrid] = (held - empty) / n;
  figures[kHeldAboveEmpty] = (held - figures[kEmptyHost]) / n;
  figures[kPeak] = host.quit();
  return true;
}

// A session of OPENs of one drawing only: each one's time and its own peak.
bool runRepeatedOpens(const std::string& program, const fs::path& stem, double (&figures)[kFigureCount]) {
  HostSession host(program);
  if (!host.started() || !host.awaitPrompt()) {
    std::fprintf(stderr, "zchost did not start: %s\n", host.output().c_str());
    return false;
  }
  const std::string binary = stem.string() + ".sdwg";
  for (int i = 0; i < kRepeatedOpens; ++i) {
    if (!host.resetPeak()) {
      std::fprintf(stderr, "the host's peak memory cannot be set back\n");
      return false;
    }
    figures[kRepeatedOpen + i] = host.run("OPEN\n" + binary + "\n").first;
    if (figures[kRepeatedOpen + i] < 0 || host.output().find("Opened ") == std::string::npos) {
      std::fprintf(stderr, "OPEN %d of %d failed:\n%s\n", i + 1, kRepeatedOpens, host.output().c_str());
      return false;
    }
    figures[kRepeatedOpenPeak + i] = host.memory("VmHWM");
  }
  host.quit();
  return true;
}

// Sends SIGTERM to the host: the seconds until it ended, or what went
// wrong. The recovery file is then removed. With `inWork`, the signal is
// meant to come in the work the last awaited answer started: work that had
// ended before it (its output says no "stopped by") measures nothing, and
// may have let the change go as it should (an OPEN).
double secondsToEnd(HostSession& host, const fs::path& stem, bool inWork) {
  const Clock::time_point sent = Clock::now();
  ::kill(host.pid(), SIGTERM);
  const bool ended = host.process().endsWithin(kEndingLimit);
  const double seconds = std::chrono::duration<double>(Clock::now() - sent).count();
  if (!ended) {
    std::fprintf(stderr, "zchost %d did not end within %lld s of SIGTERM: killed\n", static_cast<int>(host.pid()),
                 static_cast<long long>(kEndingLimit.count()));
    return kNotEnded;
  }
  const int status = host.process().wait(kEndingLimit);
  const fs::path recovered = stem.string() + ".recovered-1.sdwg";
  const bool kept = fs::exists(recovered);
  std::error_code ignored;
  fs::remove(recovered, ignored);
  const bool bySignal = WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
  if (bySignal && inWork &&
      host.process().output.find("stopped by SIGTERM", host.process().awaited()) == std::string::npos)
    return kWorkEndedFirst;
  if (!bySignal || !kept) {
    std::fprintf(stderr, "SIGTERM did not end the host keeping its drawing:\n%s\n", host.output().c_str());
    return kEndedLosing;
  }
  return seconds;
}

// Reads what the host writes, for `seconds`: a command that prints (REGEN)
// goes on as with a reader.
void readFor(hosttest::HostProcess& host, double seconds) {
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(seconds));
  char buffer[65536];
  for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
    pollfd ready{host.outputFd(), POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
    if (::poll(&ready, 1, static_cast<int>(std::max<long long>(left, 1))) > 0 &&
        ::read(host.outputFd(), buffer, sizeof buffer) <= 0)
      std::this_thread::sleep_until(end);
  }
}

// The time from SIGTERM to the end of a host holding the drawing with an
// unsaved change (it writes the recovery file): at the prompt, half way
// through an OPEN (as long as the first OPEN took), half way through an
// UNLOAD of the grids' module (as long as one took in a session before),
// with its output full (listings of the drawing nobody reads), and half
// way through a VIEW as PNG, a VIEW as SVG and a REGEN (as long as each
// took in a session before).
bool runEndingSignals(const std::string& program, const fs::path& stem, double (&figures)[kFigureCount]) {
  const std::string binary = stem.string() + ".sdwg";
  const std::string change = "MOVE\nlast\n0,0\n1,1\n";
  // Each session opens the drawing (timed) and changes it.
  auto changed = [&](HostSession& host, double& opening) {
    if (!host.started() || !host.awaitPrompt()) return false;
    opening = host.run("OPEN\n" + binary + "\n").first;
    return opening >= 0 && host.output().find("Opened ") != std::string::npos && host.run(change).first >= 0;
  };
  double opening = 0;
  {
    HostSession host(program);
    if (!changed(host, opening)) return false;
    figures[kTermAtPrompt] = secondsToEnd(host, stem, false);
  }
  const fs::path folder = stem.parent_path();
  // Each written anew: a view there from before would be asked about.
  const auto removeViews = [&folder] {
    std::error_code ignored;
    for (const char* name : {"view.png", "view.svg"}) fs::remove(folder / name, ignored);
  };
  // SIGTERM once the work of `command` (with its `answer`) has run
  // `took`/2 seconds, in a session of its own. A small drawing's work may
  // end before the signal comes, which measures nothing: tried again with
  // the signal sooner, at last as soon as the answer is read.
  const auto termDuring = [&](Figure figure, const std::string& command, const std::string& answer, double took) {
    const std::string& last = answer.empty() ? command : answer;
    constexpr int kTries = 3;
    for (int i = 0; i < kTries; ++i) {
      HostSession host(program);
      if (!changed(host, opening)) return false;
      host.process().send(command + "\n" + (answer.empty() ? "" : answer + "\n"));
      if (!host.await(last + "\n")) return false;  // the answer said: the work starts
      readFor(host.process(), i + 1 < kTries ? took / (2 << (2 * i)) : 0.0);
      figures[figure] = secondsToEnd(host, stem, true);
      removeViews();
      if (figures[figure] != kWorkEndedFirst) break;
      std::fprintf(stderr, "note: %s had ended before SIGTERM came (try %d of %d)\n", kFigureNames[figure], i + 1,
                   kTries);
    }
    return true;
  };
  double unloading = 0;
  {
    HostSession host(program);
    if (!changed(host, opening)) return false;
    unloading = host.run("UNLOAD\nSelvarDB.zrx\n").first;
    if (unloading < 0 || host.output().find("Unloaded ") == std::string::npos) {
      std::fprintf(stderr, "UNLOAD failed:\n%s\n", host.output().c_str());
      return false;
    }
    host.quit();
  }
  if (!termDuring(kTermInOpen, "OPEN", binary, opening) ||
      !termDuring(kTermInUnload, "UNLOAD", "SelvarDB.zrx", unloading))
    return false;
  {
    HostSession host(program);
    if (!changed(host, opening)) return false;
    // Listings that fill the output's pipe whatever the drawing's size,
    // not read: once the pipe is full and the host asleep, it waits on it.
    const double listed = host.run("ENTITIES\n").first;
    const std::size_t listing = host.output().size();
    const int capacity = ::fcntl(host.process().outputFd(), F_GETPIPE_SZ);
    if (listed < 0 || listing == 0 || capacity <= 0) {
      std::fprintf(stderr, "ENTITIES failed:\n%s\n", host.output().c_str());
      return false;
    }
    std::string listings;
    for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(capacity) / listing + 2; ++i) listings += "ENTITIES\n";
    host.process().send(listings);
    if (!host.process().waitUntilOutputHeld(kAnswerLimit)) {
      std::fprintf(stderr, "zchost %d did not fill its output within %lld s: killed\n", static_cast<int>(host.pid()),
                   static_cast<long long>(kAnswerLimit.count()));
      return false;
    }
    figures[kTermOutputBlocked] = secondsToEnd(host, stem, false);
  }
  const struct {
    Figure figure;
    std::string command, answer;
  } works[] = {
      {kTermInViewPng, "VIEW", (folder / "view.png").string()},
      {kTermInViewSvg, "VIEW", (folder / "view.svg").string()},
      {kTermInRegen, "REGEN", ""},
  };
  double took[std::size(works)] = {};
  {
    HostSession host(program);
    if (!changed(host, opening)) return false;
    for (std::size_t i = 0; i < std::size(works); ++i) {
      removeViews();
      const std::string lines = works[i].command + "\n" + (works[i].answer.empty() ? "" : works[i].answer + "\n");
      took[i] = host.run(lines).first;
      if (took[i] < 0) {
        std::fprintf(stderr, "%s failed:\n%s\n", works[i].command.c_str(), host.output().c_str());
        return false;
      }
    }
    removeViews();
    host.quit();
  }
  for (std::size_t i = 0; i < std::size(works); ++i)
    if (!termDuring(works[i].figure, works[i].command, works[i].answer, took[i])) return false;
  return true;
}

std::vector<int> numbersOf(const std::string& list) {
  std::vector<int> numbers;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) numbers.push_back(std::atoi(item.c_str()));
  return numbers;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {1000, 10000, 100000};
  int repeats = 5;
  fs::path folder;
  bool keep = false;
  std::string program = SELVAR_DIST_DIR "/zchost";
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--grids" && hasValue) sizes = numbersOf(argv[++i]);
    else if (option == "--repeats" && hasValue) repeats = std::max(1, std::atoi(argv[++i]));
    else if (option == "--folder" && hasValue) folder = argv[++i];
    else if (option == "--keep") keep = true;
    else if (option == "--host" && hasValue) program = argv[++i];
  }
  const bool ownFolder = folder.empty();
  keep = keep && !ownFolder;
  if (ownFolder) {
    std::string pattern = (fs::temp_directory_path() / "selvar_host_bench_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    folder = pattern;
  }
  if (!zcrxDynamicLinker()->loadModule(CString(SELVAR_DIST_DIR "/SelvarDB.zrx").GetString(), false)) {
    std::fprintf(stderr, "SelvarDB.zrx does not load\n");
    return 1;
  }
  const std::vector<Garment> mixed = garments();
  std::printf("%zu garments mixed; %d sessions per size; median [min - max]\n", mixed.size(), repeats);
  if (mixed.empty() || !writeDrawings(static_cast<int>(mixed.size()), mixed, folder / "garments")) return 1;
  int status = 0;
  for (const int n : sizes) {
    const fs::path stem = folder / ("grids" + std::to_string(n));
    if (mixed.empty() || n <= 0 || !writeDrawings(n, mixed, stem)) return 1;
    std::vector<double> samples[kFigureCount];
    for (int r = 0; r < repeats; ++r) {
      double figures[kFigureCount] = {};
      if (!runSession(program, stem, n, folder, figures) || !runRepeatedOpens(program, stem, figures) ||
          !runEndingSignals(program, stem, figures)) {
        status = 1;
        break;
      }
      for (int f = 0; f < kFigureCount; ++f) samples[f].push_back(figures[f]);
    }
    std::printf("\n%d grids (dxf %.1f MB, binary %.1f MB)\n", n,
                static_cast<double>(fs::file_size(stem.string() + ".dxf")) / 1e6,
                static_cast<double>(fs::file_size(stem.string() + ".sdwg")) / 1e6);
    for (int f = 0; f < kFigureCount; ++f) {
      std::vector<double>& s = samples[f];
      if (s.empty()) continue;
      std::sort(s.begin(), s.end());
      const auto figure = static_cast<Figure>(f);
      std::printf("  %-16s %10s  [%s - %s]\n", kFigureNames[f], figureText(figure, s[s.size() / 2]).c_str(),
                  figureText(figure, s.front()).c_str(), figureText(figure, s.back()).c_str());
    }
    std::fflush(stdout);
    if (!keep)
      for (const char* ext : {".dxf", ".sdwg"}) fs::remove(stem.string() + ext);
  }
  if (!keep)
    for (const char* ext : {".dxf", ".sdwg"}) fs::remove((folder / "garments").string() + ext);
  if (ownFolder) fs::remove_all(folder);
  return status;
}
