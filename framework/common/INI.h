// The defaults file reader: "Config/SelvarDefaults.ini" beside the database
// module, read into its sections (key text -> value text, each section's
// read from its lines when asked); one section at a time becomes a
// Measurements table. A reader shares the sections of the
// last file read while that is the same file with the same size and
// modification time (opening a drawing makes a reader per grid); any other
// reader reads the file, and one that finds the same text as the last read
// still shares its sections instead of parsing again.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Measurements.h"
#include "OrdinalLess.h"
#include "zc/string.h"

// One section: its keys and values as written, and its own name under
// INI::kNameKey.
using INISection = std::map<CString, CString, OrdinalLess>;

// A line of a section, in the file's order: a key given twice, or in two
// letter cases, has a line for each. Its key and value are the text before
// its first "=" and after it, each trimmed; a line without "=" has neither.
struct INIKeyLine {
  CString key;
  CString value;
  CString written;  // the whole line, its comment included, trimmed
  bool separated;   // whether it holds "="
};

class INI {
 public:
  static constexpr const wchar_t* kFileName = L"SelvarDefaults.ini";
  static constexpr const wchar_t* kConfigFolder = L"Config/";
  // The module beside which the Config folder lies; both modules ask for it.
  static constexpr const wchar_t* kModuleName = L"SelvarDB.zrx";
  static constexpr const wchar_t* kNameKey = L"__NAME";
  static constexpr const wchar_t* kKeySeparator = L"=";
  static constexpr const wchar_t* kHeaderOpen = L"[";
  static constexpr const wchar_t* kHeaderClose = L"]";
  static constexpr const wchar_t* kComment = L";";

  // Reads the defaults file beside the loaded database module; stays empty,
  // with an empty path, when that module is not loaded.
  INI();
  // Reads the file at `filePath`.
  explicit INI(const CString& filePath);
  // Reads `text` as a file holding it would be read; the path stays empty.
  static INI fromText(std::wstring_view text);
  INI(const INI&) = default;
  INI& operator=(const INI&) = default;
  virtual ~INI() = default;

  // A reader holding copies of every section of that name (letter case
  // ignored), in file order.
  virtual INI sections(const CString& name) const;
  // A copy of the section at `index`; an empty section out of range.
  INISection section(int index) const;
  int sectionCount() const { return static_cast<int>(sections_->sections.size()); }
  // The first section of that name (letter case ignored), every entry
  // converted by toDouble, "__NAME" included; empty when none matches.
  Measurements readSection(const CString& name) const;
  // The lines of the first section of that name (letter case ignored) that
  // hold more than a comment, in the file's order; nothing when none
  // matches. Read from the text when asked: a family asks once per reading.
  std::optional<std::vector<INIKeyLine>> keyLines(const CString& name) const;
  // The name of the first section of that name (letter case ignored) as
  // the file gives it; nothing when none matches.
  std::optional<CString> writtenName(const CString& name) const;
  // The header line, as written and trimmed, of every section of that name
  // (letter case ignored), in the file's order.
  std::vector<CString> headerLines(const CString& name) const;
  // The name of every section, in the file's order.
  std::vector<CString> sectionNames() const;
  const CString& path() const { return path_; }
  // Whether the file was there to read (a folder of its name, or a file
  // this process may not read, is there).
  bool fileFound() const { return fileFound_; }
  // True when both hold the very same reading of a file (an unchanged file
  // is read once).
  bool sharesReadingWith(const INI& other) const { return sections_ == other.sections_; }

  // The leading decimal number of the text, "," read as "."; 0.0 for a text
  // that does not start with a digit, ".", ",", "+" or "-", and for a number
  // out of the range of a double. (What a new grid takes of the file is read
  // whole, as typed: `typedMeasurementNumber`.)
  static double toDouble(const CString& value);
  // The folder of the loaded database module with "/" separators and a
  // trailing "/"; empty when the module is not loaded.
  static CString moduleFolder();
  // The value, or an empty text for a missing key.
  static CString valueOf(const INISection& section, const CString& key);

 private:
  struct Empty {};
  explicit INI(Empty) {}
  // The sections of a file: the text read and, for each section, its name
  // (the header's, or the last "__NAME" line's: the section's own entry),
  // where its header line lies (start, size) and where its lines after the
  // header lie (start, end). A section's entries are read from its lines
  // when asked: opening a drawing asks for the few sections of its grids'
  // families, once per reading.
  struct Placed {
    CString name;
    std::pair<std::size_t, std::size_t> header;
    std::pair<std::size_t, std::size_t> body;
  };
  struct Parsed {
    std::shared_ptr<const std::wstring> text;
    std::vector<Placed> sections;
  };
  INISection entries(const Placed& placed) const;
  // The sections of that name (letter case ignored), in file order.
  template <typename Each>
  void forEachNamed(const CString& name, Each each) const;
  void load(const CString& filePath);
  static std::shared_ptr<const Parsed> interpret(std::wstring_view text);

  std::shared_ptr<const Parsed> sections_ = std::make_shared<const Parsed>();
  CString path_;
  bool fileFound_ = false;
};
