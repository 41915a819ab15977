// Opening and saving the current drawing, and carrying it through the
// binary format in memory when the modules change. Every outcome is printed
// on the command line; a failure leaves the open drawing (and, for a save,
// an existing file) as it was.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "BinaryFormat.h"
#include "DrawingBuilder.h"

namespace host {

enum class DrawingFormat { kUnknown, kBinary, kDxf };
// By the file's extension: ".sdwg" binary, ".dxf" DXF.
DrawingFormat formatOfPath(const std::wstring& path);
inline constexpr const wchar_t* kBinaryExtension = L".sdwg";

// The drawing as a file holds it. False with a message (what `bytes` then
// holds is no drawing).
bool encodeDrawing(const ZcDbDatabase* db, DrawingFormat format, std::string& bytes, SaveSummary& summary,
                   std::wstring& error);
// Whether the bytes begin as a drawing file of this host does: the binary
// format's magic, or the first group code of ASCII DXF.
bool isDrawingFile(const std::string& bytes);
// A new database from a file's bytes (the format is told by its content
// where it can be, else by `format`). Null with a message. See
// buildDrawing for `demandLoad`.
DatabasePtr decodeDrawing(const std::string& bytes, DrawingFormat format, OpenSummary& summary,
                          std::wstring& error, bool demandLoad = true);
// The same, freeing the bytes once they are read into the drawing's image,
// before the drawing is built from it; `leftOut` as buildDrawing has it.
DatabasePtr decodeDrawing(std::string&& bytes, DrawingFormat format, OpenSummary& summary, std::wstring& error,
                          bool demandLoad = true, const ClassFilter& leftOut = {});

// Asked before a file is replaced that is not this session's own (for
// SAVE: another drawing, or its own changed by another program since it was
// opened or saved); true to replace it.
using ReplaceQuestion = std::function<bool(const std::wstring& path)>;
enum class WriteOutcome;
// Saves the current drawing to `path` and says how it went (kWritten or
// kWrittenUnsynced when the file holds it). Never replaces another file
// unasked, also one that appears or changes while the drawing is written
// (another session saving there at the same time).
WriteOutcome saveDrawing(const std::wstring& path, const ReplaceQuestion& mayReplace);
// The new drawing is built beside the open one, which goes only once the
// new one is in its place: a file, a class, memory or any exception that
// stops the build leaves the open drawing as it was, unsaved changes,
// switches and all. The file read is the drawing's own (noteDrawingFile).
bool openDrawing(const std::wstring& path);

// The current drawing written to the binary format and read back into a
// new drawing, which replaces it only once it stands: proxies of a class
// registered again become its entities again, and with `leavingModule` (the
// path of a loaded module about to go) the entities of that module's
// classes become proxies, drawn by their graphics, and no object of its
// code stays. False with the reason, the drawing as it was.
bool carryDrawingOver(const std::wstring& leavingModule, OpenSummary& summary, std::wstring& error);
// What a build could not keep, one "Note:" line each, as OPEN says it.
void printOpenNotes(const OpenSummary& summary);

// The folder a path names its file in ("." for a bare name).
std::string folderOf(const std::string& path);
// Two paths name one file, however they are spelt (links followed): by its
// device and inode where both name one, else by their spelling.
bool namesSameFile(const std::wstring& a, const std::wstring& b);

// Reads a whole file; false with the system's reason. `read`, when given,
// shows the file read.
bool readWholeFile(const std::wstring& path, std::string& bytes, std::wstring& error, struct stat* read = nullptr);

// What a file is to hold, handed to a sink a chunk at a time.
using FileContent = std::function<bool(ByteSink& sink, std::wstring& error)>;
// A file found at the target (as stat() shows it) that is replaced
// without a question.
using ReplacedUnasked = std::function<bool(const struct stat& st)>;
// kWrittenUnsynced: the file is in place (the one it replaced gone) but its
// folder could not be synced, `error` says why: a crash of the system may
// yet lose it.
enum class WriteOutcome { kWritten, kKept, kFailed, kWrittenUnsynced };
// Says, after what was written, that `path`'s folder could not be synced.
void sayFolderUnsynced(const std::wstring& path, const std::wstring& reason);
// Writes beside the target (a symbolic link's target, the link kept) and,
// once on disk, puts it in place of the target, whose mode it keeps: a failed
// or interrupted write never leaves a half-written file in its place, nor
// one beside it. A file at the target that `unasked` does not take is
// replaced only when `mayReplace` agrees (kKept when it does not): one there
// already is asked about before anything is written, one that appears or
// changes while it is written once it is, the written file waiting for the
// answer. The file's check and its replacement are one step for every host
// writing into its folder, also where the folder cannot be locked (but on a
// file system that exchanges no files, which is said). `written`, when
// given, shows the file written (kWritten), which another session may
// replace as soon as this returns.
WriteOutcome writeFileAsking(const std::wstring& path, const FileContent& content, const ReplacedUnasked& unasked,
                             const ReplaceQuestion& mayReplace, std::wstring& error,
                             struct stat* written = nullptr);
// The same, replacing whatever file is there.
bool writeWholeFile(const std::wstring& path, const std::string& bytes, std::wstring& error);
// A new file in `folder` under the first of `names(1)`, `names(2)`, ... that
// no file holds, never replacing one, made as a new file of SAVE is on any
// file system SAVE writes to; `written` is its path.
bool writeNewFile(const std::string& folder, const std::function<std::string(int)>& names, const FileContent& content,
                  std::string& written, std::wstring& error);

// What a recovery file holds, handed to a sink a chunk at a time (as SAVE
// writes a drawing); asked again for each folder tried.
using RecoveryContent = FileContent;
// A copy of a drawing that would be lost: a new file beside `besideFile`
// named after it, or without one (also when that folder takes no file) in
// the working folder, then the home folder ($HOME), then the temporary
// folders ($TMPDIR, then /tmp), each folder once however it is named:
// "<name>.recovered-<n>.sdwg" under the first n no file holds, never
// replacing one, made as writeNewFile makes a file. It is on disk and read
// back equal (by its size and checksum) when this returns true with its
// path in `written` (a full path unless it is in the working folder).
// False with the system's reason for the last folder tried.
bool writeRecoveryFile(const RecoveryContent& content, const std::wstring& besideFile, std::wstring& written,
                       std::wstring& error);

// Lets the stand-in read drawing files of the host's formats
// (ZcDbDatabase::readDwgFile), silently: the caller reports.
void registerDrawingFileReader();

}  // namespace host
