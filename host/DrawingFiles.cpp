#include "DrawingFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <span>
#include <utility>

#include "AllocatorSettings.h"
#include "BinaryFormat.h"
#include "Drawing.h"
#include "DxfFormat.h"
#include "Text.h"
#include "UnsavedChanges.h"
#include "zc/doc.h"
#include "zc/ed.h"
#include "zc/output.h"

namespace host {

namespace {

// A drawing file larger than this is refused rather than read into memory.
constexpr std::uintmax_t kMaxDrawingFileSize = std::uintmax_t{1} << 30;

constexpr const wchar_t* kNoDrawingFormat = L"the file name has no drawing format's extension (.sdwg or .dxf)";

std::wstring systemReason() { return wide(std::strerror(errno)); }

std::wstring fileNameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L'/');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Said also when the file then does not open: the modules stay loaded.
void printLoadedModules(const OpenSummary& summary) {
  for (const std::wstring& module : summary.loadedModules)
    zcutPrintf(L"Loaded %s for the drawing's classes.\n", fileNameOf(module).c_str());
}

void printOpenSummary(const std::wstring& path, const OpenSummary& summary) {
  printLoadedModules(summary);
  zcutPrintf(L"Opened %s: %s.\n", path.c_str(), counted(summary.entities, L"entity", L"entities").c_str());
  if (summary.proxies > 0) {
    std::wstring names;
    for (const std::wstring& name : summary.proxyClasses) names += (names.empty() ? L"" : L", ") + name;
    // The others' notes say why their module does not read them.
    const std::wstring why = names.empty() ? L"" : L" (no loaded module provides " + names + L")";
    zcutPrintf(summary.proxies == 1 ? L"%s is kept as a proxy%s; its data is saved back unchanged.\n"
                                    : L"%s are kept as proxies%s; their data is saved back unchanged.\n",
               counted(summary.proxies, L"entity", L"entities").c_str(), why.c_str());
  }
  if (summary.renumbered) zcutPrintf(L"The file's handles could not be kept: the entities have new handles.\n");
  for (const std::wstring& note : summary.notes) zcutPrintf(L"Note: %s.\n", note.c_str());
}

// A file written beside its target, under a name of this process, and
// renamed over the target once whole; what is left unfinished is removed.
class ReplacingFile final : public ByteSink {
 public:
  explicit ReplacingFile(const std::wstring& path)
      : name_(utf8(path)), temporary_(name_ + ".zchost-" + std::to_string(::getpid())) {}
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile() override {
    if (fd_ >= 0) ::close(fd_);
    if (created_ && !replaced_) ::unlink(temporary_.c_str());
  }

  bool create(std::wstring& error) {
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    created_ = fd_ >= 0;
    if (!created_) error = systemReason();
    return created_;
  }
  bool take(const void* data, std::size_t size, std::wstring& error) override {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
      const ssize_t n = ::write(fd_, p, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error = n < 0 ? systemReason() : L"it cannot be written";
        return false;
      }
      p += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }
  bool replace(std::wstring& error) {
    if (::close(std::exchange(fd_, -1)) != 0 || std::rename(temporary_.c_str(), name_.c_str()) != 0) {
      error = systemReason();
      return false;
    }
    replaced_ = true;
    return true;
  }

 private:
  std::string name_, temporary_;
  int fd_ = -1;
  bool created_ = false, replaced_ = false;
};

bool writeDrawing(const ZcDbDatabase* db, DrawingFormat format, ByteSink& sink, SaveSummary& summary,
                  std::wstring& error) {
  if (format == DrawingFormat::kBinary) return writeBinaryDrawing(db, sink, summary, error);
  if (format == DrawingFormat::kDxf) return writeDxfDrawing(db, sink, summary, error);
  error = kNoDrawingFormat;
  return false;
}

}  // namespace

DrawingFormat formatOfPath(const std::wstring& path) {
  const std::wstring ext = extensionOf(path);
  if (ext == kBinaryExtension) return DrawingFormat::kBinary;
  if (ext == L".dxf") return DrawingFormat::kDxf;
  return DrawingFormat::kUnknown;
}

bool encodeDrawing(const ZcDbDatabase* db, DrawingFormat format, std::string& bytes, SaveSummary& summary,
                   std::wstring& error) {
  bytes.clear();
  StringSink sink(bytes);
  return writeDrawing(db, format, sink, summary, error);
}

bool writeDrawingFile(const ZcDbDatabase* db, const std::wstring& path, SaveSummary& summary, std::wstring& error) {
  const DrawingFormat format = formatOfPath(path);
  if (format == DrawingFormat::kUnknown) {
    error = kNoDrawingFormat;
    return false;
  }
  ReplacingFile file(path);
  return file.create(error) && writeDrawing(db, format, file, summary, error) && file.replace(error);
}

bool isDrawingFile(const std::string& bytes) {
  if (bytes.compare(0, sizeof kBinaryMagic, kBinaryMagic, sizeof kBinaryMagic) == 0) return true;
  // ASCII DXF: a group code first, 0 (a section) or 999 (a comment), on a
  // line of its own; a byte-order mark and blanks may come before it.
  std::string_view text(bytes);
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return false;
  const std::string_view code = trimmed(text.substr(0, end));
  return code == "0" || code == "999";
}

namespace {

bool readImage(const std::string& bytes, DrawingFormat format, DrawingImage& image, std::wstring& error) {
  const bool binary = bytes.compare(0, sizeof kBinaryMagic, kBinaryMagic, sizeof kBinaryMagic) == 0;
  if (binary || format == DrawingFormat::kBinary) {
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return readBinaryDrawing(data, image, error);
  }
  return readDxfDrawing(bytes, image, error);
}

}  // namespace

DatabasePtr decodeDrawing(const std::string& bytes, DrawingFormat format, OpenSummary& summary,
                          std::wstring& error, bool demandLoad) {
  DrawingImage image;
  if (!readImage(bytes, format, image, error)) return nullptr;
  return buildDrawing(std::move(image), summary, error, demandLoad);
}

DatabasePtr decodeDrawing(std::string&& bytes, DrawingFormat format, OpenSummary& summary, std::wstring& error,
                          bool demandLoad, const ClassFilter& leftOut) {
  DrawingImage image;
  const bool read = readImage(bytes, format, image, error);
  std::string().swap(bytes);
  if (!read) return nullptr;
  return buildDrawing(std::move(image), summary, error, demandLoad, leftOut);
}

bool readWholeFile(const std::wstring& path, std::string& bytes, std::wstring& error) {
  const std::string name = utf8(path);
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) {
    error = systemReason();
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = L"it is not a file";
    return false;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxDrawingFileSize) {
    error = L"it is larger than a drawing this host reads (1 GiB)";
    return false;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    error = systemReason();
    return false;
  }
  // In one read of the size the file had; a file that grew meanwhile is
  // read to its end after it.
  bytes.resize(static_cast<std::size_t>(st.st_size));
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (!in.bad() && in) bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = L"it cannot be read";
    return false;
  }
  return true;
}

bool writeWholeFile(const std::wstring& path, const std::string& bytes, std::wstring& error) {
  ReplacingFile file(path);
  return file.create(error) && file.take(bytes.data(), bytes.size(), error) && file.replace(error);
}

bool saveDrawing(const std::wstring& path) {
  const DrawingFormat format = formatOfPath(path);
  if (format == DrawingFormat::kUnknown) {
    zcutPrintf(L"Cannot save %s: name the file with %s (this host's binary format) or .dxf.\n", path.c_str(),
               kBinaryExtension);
    return false;
  }
  SaveSummary summary;
  std::wstring error;
  bool written = false;
  try {
    written = writeDrawingFile(currentDrawing(), path, summary, error);
  } catch (...) {
    error = zcedExceptionText();
  }
  if (!written) {
    zcutPrintf(L"Cannot save %s: %s.\n", path.c_str(), error.c_str());
    return false;
  }
  markDrawingSaved();
  zcutPrintf(L"Saved %s: %s", path.c_str(), counted(summary.entities, L"entity", L"entities").c_str());
  if (summary.proxies > 0)
    zcutPrintf(L" (%s)", counted(summary.proxies, L"kept as a proxy", L"kept as proxies").c_str());
  zcutPrintf(L".\n");
  if (summary.skipped > 0)
    zcutPrintf(summary.skipped == 1 ? L"%s without data was left out.\n" : L"%s without data were left out.\n",
               counted(summary.skipped, L"bare entity", L"bare entities").c_str());
  return true;
}

namespace {

// The drawing of a file, built beside the open one, which stays untouched
// until the new one stands. Null with a message.
DatabasePtr drawingOfFile(const std::wstring& path, OpenSummary& summary, std::wstring& error) {
  try {
    DrawingImage image;
    {
      std::string bytes;
      if (!readWholeFile(path, bytes, error)) return nullptr;
      if (!isDrawingFile(bytes)) {
        error = L"not a drawing file";
        return nullptr;
      }
      if (!readImage(bytes, formatOfPath(path), image, error)) return nullptr;
    }
    return buildDrawing(std::move(image), summary, error, true);
  } catch (...) {
    error = zcedExceptionText();
    return nullptr;
  }
}

}  // namespace

bool openDrawing(const std::wstring& path) {
  std::wstring error;
  OpenSummary summary;
  DatabasePtr db = drawingOfFile(path, summary, error);
  if (!db) {
    printLoadedModules(summary);
    zcutPrintf(L"Cannot open %s: %s. The drawing is unchanged.\n", path.c_str(), error.c_str());
    return false;
  }
  // The open drawing goes only now, with the new one in its place.
  ZcDbDatabase* drawing = db.release();
  if (zcDocManager->newDrawing(drawing) != Zcad::eOk) {
    delete drawing;
    zcutPrintf(L"Cannot open %s: the drawing is locked. The drawing is unchanged.\n", path.c_str());
    return false;
  }
  markDrawingSaved();
  printOpenSummary(path, summary);
  return true;
}

bool carryDrawingOver(const std::wstring& leavingModule, OpenSummary& summary, std::wstring& error) {
  try {
    DatabasePtr db;
    {
      std::string bytes;
      StringSink sink(bytes);
      SaveSummary written;
      // Graphics only for the entities that become proxies: the others read
      // back as they were (or the carry-over fails).
      const EntityGraphics graphics = leavingModule.empty() ? EntityGraphics::kLeftOut : EntityGraphics::kWritten;
      if (!writeBinaryDrawing(currentDrawing(), sink, written, error, graphics)) return false;
      ClassFilter leftOut;
      if (!leavingModule.empty())
        leftOut = [&leavingModule](const ZcRxClass& cls) { return classComesFrom(cls, leavingModule); };
      // No module is looked for: one just unloaded must not come back for
      // its own entities.
      db = decodeDrawing(std::move(bytes), DrawingFormat::kBinary, summary, error, false, leftOut);
    }
    if (!db) return false;
    if (!leavingModule.empty() && drawingHoldsObjectsOf(db.get(), leavingModule)) {
      error = L"some of its entities would still need " + fileNameOf(leavingModule);
      return false;
    }
    ZcDbDatabase* drawing = db.release();
    if (zcDocManager->newDrawing(drawing) != Zcad::eOk) {
      delete drawing;
      error = L"the drawing is locked";
      return false;
    }
    return true;
  } catch (...) {
    error = zcedExceptionText();
    return false;
  }
}

void registerDrawingFileReader() {
  zcdbSetDrawingFileReader([](const std::wstring& path, ZcDbDatabase*& drawing) {
    drawing = nullptr;
    std::string bytes;
    std::wstring error;
    if (::access(utf8(path).c_str(), F_OK) != 0) return Zcad::eFileNotFound;
    if (!readWholeFile(path, bytes, error)) return Zcad::eFileAccessError;
    OpenSummary summary;
    DatabasePtr db = isDrawingFile(bytes) ? decodeDrawing(std::move(bytes), formatOfPath(path), summary, error) : nullptr;
    if (!db) return Zcad::eCorruptData;
    drawing = db.release();
    return Zcad::eOk;
  });
}

}  // namespace host
