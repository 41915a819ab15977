#include "DrawingFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <span>

#include "BinaryFormat.h"
#include "Drawing.h"
#include "DxfFormat.h"
#include "Text.h"
#include "UnsavedChanges.h"
#include "zc/doc.h"
#include "zc/output.h"

namespace host {

namespace {

// A drawing file larger than this is refused rather than read into memory.
constexpr std::uintmax_t kMaxDrawingFileSize = std::uintmax_t{1} << 30;

std::wstring systemReason() { return wide(std::strerror(errno)); }

std::wstring fileNameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L'/');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

void printOpenSummary(const std::wstring& path, const OpenSummary& summary) {
  for (const std::wstring& module : summary.loadedModules)
    zcutPrintf(L"Loaded %s for the drawing's classes.\n", fileNameOf(module).c_str());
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

}  // namespace

DrawingFormat formatOfPath(const std::wstring& path) {
  const std::wstring ext = extensionOf(path);
  if (ext == kBinaryExtension) return DrawingFormat::kBinary;
  if (ext == L".dxf") return DrawingFormat::kDxf;
  return DrawingFormat::kUnknown;
}

bool encodeDrawing(const ZcDbDatabase* db, DrawingFormat format, std::string& bytes, SaveSummary& summary,
                   std::wstring& error) {
  if (format == DrawingFormat::kBinary) {
    std::vector<std::uint8_t> data;
    if (!writeBinaryDrawing(db, data, summary, error)) return false;
    bytes.assign(data.begin(), data.end());
    return true;
  }
  if (format == DrawingFormat::kDxf) return writeDxfDrawing(db, bytes, summary, error);
  error = L"the file name has no drawing format's extension (.sdwg or .dxf)";
  return false;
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
                          bool demandLoad) {
  DrawingImage image;
  const bool read = readImage(bytes, format, image, error);
  std::string().swap(bytes);
  if (!read) return nullptr;
  return buildDrawing(std::move(image), summary, error, demandLoad);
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
  const std::string name = utf8(path);
  const std::string temporary = name + ".zchost-" + std::to_string(::getpid());
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (!out) {
    error = systemReason();
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  const int savedErrno = errno;
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) {
    errno = written ? errno : savedErrno;
    error = systemReason();
    std::remove(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), name.c_str()) != 0) {
    error = systemReason();
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool saveDrawing(const std::wstring& path) {
  const DrawingFormat format = formatOfPath(path);
  if (format == DrawingFormat::kUnknown) {
    zcutPrintf(L"Cannot save %s: name the file with %s (this host's binary format) or .dxf.\n", path.c_str(),
               kBinaryExtension);
    return false;
  }
  std::string bytes;
  SaveSummary summary;
  std::wstring error;
  if (!encodeDrawing(currentDrawing(), format, bytes, summary, error) || !writeWholeFile(path, bytes, error)) {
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

bool openDrawing(const std::wstring& path) {
  std::wstring error;
  OpenSummary summary;
  DatabasePtr db;
  std::string bytes;
  if (readWholeFile(path, bytes, error)) {
    if (isDrawingFile(bytes)) db = decodeDrawing(std::move(bytes), formatOfPath(path), summary, error);
    else error = L"not a drawing file";
  }
  if (!db) {
    zcutPrintf(L"Cannot open %s: %s. The drawing is unchanged.\n", path.c_str(), error.c_str());
    return false;
  }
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

bool reloadDrawing(const std::function<void()>& beforeRead) {
  std::string bytes;
  SaveSummary saved;
  std::wstring error;
  if (!encodeDrawing(currentDrawing(), DrawingFormat::kBinary, bytes, saved, error)) {
    zcutPrintf(L"The drawing cannot be carried over: %s.\n", error.c_str());
    return false;
  }
  if (zcDocManager->newDrawing(nullptr) != Zcad::eOk) {
    zcutPrintf(L"The drawing cannot be carried over: it is locked.\n");
    return false;
  }
  if (beforeRead) beforeRead();
  // A module just unloaded must not come back for its own entities.
  OpenSummary summary;
  DatabasePtr db = decodeDrawing(bytes, DrawingFormat::kBinary, summary, error, false);
  if (!db) {
    // Never expected: the bytes were written just now. Keep them on disk.
    const std::wstring rescue = L"zchost-rescued" + std::wstring(kBinaryExtension);
    std::wstring ignored;
    writeWholeFile(rescue, bytes, ignored);
    zcutPrintf(L"The drawing could not be read back (%s); it is saved as %s.\n", error.c_str(), rescue.c_str());
    return false;
  }
  zcDocManager->newDrawing(db.release());
  if (summary.proxies > 0) {
    std::wstring names;
    for (const std::wstring& name : summary.proxyClasses) names += (names.empty() ? L"" : L", ") + name;
    zcutPrintf(summary.proxies == 1 ? L"%s is kept as a proxy now (%s).\n" : L"%s are kept as proxies now (%s).\n",
               counted(summary.proxies, L"entity", L"entities").c_str(), names.c_str());
  }
  return true;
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
