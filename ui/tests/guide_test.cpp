// The user guide as built: a section for every garment of the grid
// dialog, each naming every measurement key of the garment (as the dialog,
// the palette and the defaults file name them) and its picture; and the
// help command names the guide through the host program.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GridCatalogue.h"
#include "MeasurementMeanings.h"
#include "MeasurementRules.h"
#include "WrapperData.h"
#include "zc/file.h"
#include "zc/modules.h"

namespace {

namespace fs = std::filesystem;

std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// Runs of white space as one blank; the page number that heads a page
// ("-14-", which pdftotext may join to the next line's first word as a
// hyphenated one) left out, so that a paragraph or a table broken over two
// pages reads whole.
std::string normalised(std::string text) {
  static const std::regex kPageNumber("\f-[0-9]+-?");
  text = std::regex_replace(text, kPageNumber, "\n");
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
    if (!blank) out += c;
    else if (!out.empty() && out.back() != ' ') out += ' ';
  }
  return out;
}

std::set<std::string> tokensOf(const std::string& text) {
  std::set<std::string> tokens;
  std::istringstream in(text);
  for (std::string token; in >> token;) {
    tokens.insert(token);
    if (token.size() > 1 && (token.back() == ',' || token.back() == '.')) tokens.insert(token.substr(0, token.size() - 1));
  }
  return tokens;
}

// A value as the dialog shows it: the shortest text that reads back exact.
std::string shortest(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

class Guide : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(zcrxDynamicLinker()->loadModule(CString(SELVAR_DIST_DIR "/SelvarDB.zrx").GetString(), false));
    ASSERT_TRUE(fs::exists(SELVAR_GUIDE_PDF));
    text_ = normalised(run(std::string("'" SELVAR_PDFTOTEXT "' '") + SELVAR_GUIDE_PDF + "' - 2>&1"));
  }
  static void TearDownTestSuite() { zcrxDynamicLinker()->unloadModule(L"SelvarDB.zrx", false); }

  // Each garment's section by its class: from its own "Grid class" line to
  // the next one.
  static std::map<std::string, std::string> sections() {
    std::vector<std::pair<std::size_t, std::string>> starts;
    for (const CatalogueEntry& entry : catalogueEntries()) {
      const std::string name = CString(entry.className).toUtf8();
      const std::size_t at = text_.find("Grid class " + name + " ");
      if (at != std::string::npos) starts.emplace_back(at, name);
    }
    std::sort(starts.begin(), starts.end());
    std::map<std::string, std::string> out;
    for (std::size_t i = 0; i < starts.size(); ++i) {
      const std::size_t end = i + 1 < starts.size() ? starts[i + 1].first : text_.size();
      out[starts[i].second] = text_.substr(starts[i].first, end - starts[i].first);
    }
    return out;
  }

  static inline std::string text_;
};

// Each garment's section lies between its own "Grid class" line and the
// next one; every key the garment has is in it.
TEST_F(Guide, HasEveryGarmentWithEveryMeasurementKey) {
  std::vector<std::pair<std::size_t, const CatalogueEntry*>> starts;
  for (const CatalogueEntry& entry : catalogueEntries()) {
    const std::string marker = "Grid class " + CString(entry.className).toUtf8() + " ";
    const std::size_t at = text_.find(marker);
    ASSERT_NE(at, std::string::npos) << marker;
    starts.emplace_back(at, &entry);
  }
  ASSERT_EQ(starts.size(), 22u);
  std::sort(starts.begin(), starts.end());
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1].first : text_.size();
    const CatalogueEntry& entry = *starts[i].second;
    const std::set<std::string> tokens = tokensOf(text_.substr(starts[i].first, end - starts[i].first));
    const std::string name = CString(entry.className).toUtf8();
    std::vector<std::string> keys;
    const Measurements shipped = familyMeasurements(entry.family);
    for (const auto& [key, value] : shipped.values())
      if (key != L"__NAME") keys.push_back(key.toUtf8());
    for (const WrapperDef& wrapper : wrapperDefs()) {
      if (std::wstring_view(wrapper.entityClass) != entry.className) continue;
      for (const MeasurementProperty& property : wrapper.measurements) {
        keys.push_back(CString(property.name).toUtf8());
        keys.push_back(CString(property.entityKey()).toUtf8());
      }
    }
    EXPECT_GT(keys.size(), 2u) << name;
    for (const std::string& key : keys) EXPECT_TRUE(tokens.count(key)) << name << " lacks " << key;
    EXPECT_NE(text_.find("The base point", starts[i].first), std::string::npos) << name;
    const std::size_t sizes = text_.find("Sizes its method is checked over", starts[i].first);
    EXPECT_LT(sizes, end) << name << " does not state the sizes its method is checked over";
  }
  // The picture pages, after the text: one per garment.
  const std::string info = run(std::string("'" SELVAR_PDFINFO "' '") + SELVAR_GUIDE_PDF + "'");
  const std::size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_GE(std::stoi(info.substr(pages + 6)), 22 + 4) << info;
}

// A pattern maker reads each measurement in English beside the palette's
// Polish words, which the PDF holds as letters (so they search and copy):
// no accent set loose beside its letter.
TEST_F(Guide, SaysWhatEveryMeasurementMeasuresInEnglish) {
  const std::map<std::string, std::string> byClass = sections();
  ASSERT_EQ(byClass.size(), catalogueEntries().size());
  for (const MeasurementMeaning& m : measurementMeanings()) {
    const std::string garment = CString(m.className).toUtf8(), meaning = CString(m.meaning).toUtf8();
    const auto section = byClass.find(garment);
    ASSERT_NE(section, byClass.end()) << garment;
    EXPECT_NE(section->second.find(normalised(meaning)), std::string::npos) << garment << " lacks " << meaning;
  }
  const std::set<std::string> tokens = tokensOf(text_);
  for (const char* word : {"uwzględnieniem", "wypukłości", "podwyższenia", "długość", "Półkoła", "ĆwierćKoła"}) {
    EXPECT_TRUE(tokens.count(word)) << word;
  }
}

// The construction allowances, which only the defaults file holds, each
// with what it does in the method, in the garment's own section.
TEST_F(Guide, SaysWhatEveryAllowanceDoes) {
  const std::map<std::string, std::string> byClass = sections();
  int allowances = 0;
  for (const CatalogueEntry& entry : catalogueEntries()) {
    const std::string garment = CString(entry.className).toUtf8();
    for (const auto& [key, value] : familyMeasurements(entry.family).values()) {
      if (key.IsEmpty() || key[0] != L'_' || key == L"__NAME") continue;
      ++allowances;
      const wchar_t* meaning = meaningOf(entry.className, key.view());
      ASSERT_NE(meaning, nullptr) << garment << " " << key.toUtf8();
      EXPECT_NE(byClass.at(garment).find(normalised(CString(meaning).toUtf8())), std::string::npos)
          << garment << " " << key.toUtf8();
    }
  }
  EXPECT_GT(allowances, 200);
}

// Each measurement's unit and default are what the dialog and the palette
// show: a per cent is a per cent there (20 for the leggings' 0.2 shrink),
// and the guide says the defaults file holds its fraction.
TEST_F(Guide, GivesEveryUnitAsTheDialogTakesIt) {
  const std::map<std::string, std::string> byClass = sections();
  int perCent = 0;
  for (const CatalogueEntry& entry : catalogueEntries()) {
    const std::string garment = CString(entry.className).toUtf8();
    const std::string& section = byClass.at(garment);
    EXPECT_EQ(section.find("fraction in the dialog"), std::string::npos) << garment;
    for (const auto& [key, value] : familyMeasurements(entry.family).values()) {
      const MeasurementRule* rule = measurementRule(entry.className, key.view());
      if (!rule || rule->kind != MeasurementKind::kPerCent) continue;
      ++perCent;
      const std::string shown = shortest(value * measurementDisplayScale(rule->kind));
      const std::string said = key.toUtf8() + " is typed in per cent in the dialog and the palette (" + shown + " for " +
                               shown + "%); the defaults file holds it as a fraction of one (" +
                               shortest(value) + " for " + shown + "%).";
      EXPECT_NE(section.find(said), std::string::npos) << garment << ": " << said;
      // The table's unit and default, its cells read column by column.
      const std::set<std::string> tokens = tokensOf(section);
      EXPECT_TRUE(tokens.count("%") && tokens.count(shown)) << garment << ": the table's unit and default";
    }
  }
  EXPECT_GT(perCent, 0);
  EXPECT_NE(byClass.at("Leggins").find("Shrink is typed in per cent in the dialog and the palette (20 for 20%)"),
            std::string::npos);
}

// The method list that the dialog's question mark shows says of the quarter
// circle what the guide says: its waist is an arc of 270 degrees.
TEST_F(Guide, TheMethodListSaysWhatTheGuideSays) {
  CStdioFile file;
  ASSERT_TRUE(file.Open(CString(SELVAR_DIST_DIR "/Config/Bibliography.txt").GetString(),
                        CFile::modeRead | CFile::typeText | CFile::typeUnicode));
  std::string quarter;
  for (CString line; file.ReadString(line);)
    if (line.Find(L"\u0106wier\u0107Ko\u0142a") >= 0) quarter = line.toUtf8();
  const std::map<std::string, std::string> byClass = sections();
  for (const char* said : {"an arc of 270 degrees", "67.5 degrees each"}) {
    EXPECT_NE(quarter.find(said), std::string::npos) << quarter;
    EXPECT_NE(byClass.at("QuarterCircle_Skirt").find(said), std::string::npos) << said;
  }
  EXPECT_EQ(quarter.find("quarter ring"), std::string::npos) << quarter;
}

// Every measurement the guide explains has a rule of its own, which names
// it in English and in Polish, rather than the allowance any other key is
// taken for. The hidden allowances ("_dt1", ...) only the defaults file
// holds: no user gives them, so no rule holds them.
TEST(MeasurementRulesOfTheGuide, EveryMeasurementHasARuleNamingIt) {
  const MeasurementRule* fallback = measurementRule(L"", L"a key no garment has");
  ASSERT_NE(fallback, nullptr);
  for (const MeasurementMeaning& m : measurementMeanings()) {
    if (m.key[0] == L'_') continue;
    const std::string what = CString(m.className).toUtf8() + " " + CString(m.key).toUtf8();
    const MeasurementRule* rule = measurementRule(m.className, m.key);
    ASSERT_NE(rule, nullptr) << what;
    EXPECT_NE(rule, fallback) << what << " (" << CString(m.meaning).toUtf8() << ") is held as an allowance";
    EXPECT_LT(rule->min, rule->max) << what;
    EXPECT_FALSE(std::wstring_view(rule->what).empty()) << what;
    EXPECT_FALSE(std::wstring_view(rule->polish).empty()) << what;
  }
}

// The quarter circle's waist is three quarters of a circle, which its name
// does not tell; the kimono's sleeve slope is a length, though named an
// angle.
TEST_F(Guide, SaysWhatTheNamesDoNotTell) {
  const std::map<std::string, std::string> byClass = sections();
  EXPECT_NE(byClass.at("QuarterCircle_Skirt").find("an arc of 270 degrees"), std::string::npos)
      << byClass.at("QuarterCircle_Skirt");
  for (const char* other : {"FullCircle_Skirt", "HalfCircle_Skirt"})
    EXPECT_EQ(byClass.at(other).find("270 degrees"), std::string::npos) << other;
  EXPECT_NE(byClass.at("Kimono").find("a length, though its Polish name says angle; „kąt nachylenia rękawa”"),
            std::string::npos);
}

// Typed at the host: the help command names the guide by its full path.
TEST_F(Guide, TheHelpCommandNamesIt) {
  const std::string out = run("echo 'Norvalith:KT:Help' | ZCHOST_LANGUAGE=en '" SELVAR_ZCHOST "' - 2>&1");
  EXPECT_NE(out.find("[open document] " + fs::canonical(SELVAR_GUIDE_PDF).string()), std::string::npos) << out;
}

}  // namespace
