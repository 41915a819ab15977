// The property palette end to end: the real zchost opens a drawing with a
// grid of every family that has a wrapper, lists each grid's rows, edits a
// measurement and a switch (the grid redraws), and the edited measurement
// comes back from both drawing formats.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string run(const std::string& command, int* status = nullptr) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int ended = ::pclose(pipe);
    if (status) *status = WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
  }
  return output;
}

struct Grid {
  std::string handle;
  std::string className;
};

class PaletteScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zchost-palette-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::istringstream listed(run(std::string(ZCHOST_PALETTE_DRAWING) + " '" + dir_.string() + "' '" +
                                  ZCHOST_DIST + "'"));
    for (Grid g; listed >> g.handle >> g.className;) grids_.push_back(g);
    ASSERT_FALSE(grids_.empty());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // `language`: the session's (ZCHOST_LANGUAGE), else the environment's.
  std::string host(const std::string& script, const std::string& language = "") {
    std::ofstream(dir_ / "script.txt") << script;
    const std::string setting = language.empty() ? "" : "ZCHOST_LANGUAGE=" + language + " ";
    return run("cd '" + dir_.string() + "' && " + setting + "'" + ZCHOST_PROGRAM + "' script.txt 2>&1");
  }
  // The script typed, on standard input: input that ends with changes
  // unsaved keeps them in a recovery file and ends with status 3.
  int typed(const std::string& script, std::string& output) {
    std::ofstream(dir_ / "typed.txt") << script;
    int status = -1;
    output = run("cd '" + dir_.string() + "' && '" + ZCHOST_PROGRAM + "' - < typed.txt 2>&1", &status);
    return status;
  }
  std::string handleOf(const std::string& className) const {
    for (const Grid& g : grids_)
      if (g.className == className) return g.handle;
    return {};
  }
  // The palette's listing of one grid: the text from its heading to the
  // next prompt.
  static std::string listing(const std::string& output, const std::string& handle, std::size_t from = 0) {
    const std::size_t start = output.find("Properties of " + handle + " (", from);
    if (start == std::string::npos) return {};
    return output.substr(start, output.find("Row to edit", start) - start);
  }
  // The first row under the measurement category and its value.
  static std::pair<std::string, std::string> firstMeasurement(const std::string& list) {
    std::smatch m;
    static const std::regex row(R"(\[Wymiary\]\n  (\S+) +(\S+)\n)");
    if (!std::regex_search(list, m, row)) return {};
    return {m[1], m[2]};
  }
  static int redrawn(const std::string& output, const std::string& handle, std::size_t& from) {
    const std::string mark = "Redrawn " + handle + ": ";
    const std::size_t at = output.find(mark, from);
    if (at == std::string::npos) return -1;
    from = at + mark.size();
    return std::stoi(output.substr(from));
  }

  fs::path dir_;
  std::vector<Grid> grids_;
};

TEST_F(PaletteScriptTest, EveryGridsPaletteListsEditsRedrawsAndItsEditIsFiled) {
  // First look: every palette opens with its three categories.
  std::string script = "OPEN\ngrids.dxf\n";
  for (const Grid& g : grids_) script += "PROPERTIES\n" + g.handle + "\n\n";
  const std::string first = host(script + "QUIT\n");
  std::map<std::string, std::pair<std::string, std::string>> edited;
  for (const Grid& g : grids_) {
    SCOPED_TRACE(g.className);
    const std::string list = listing(first, g.handle);
    ASSERT_FALSE(list.empty()) << first;
    for (const char* part : {"[Geometria]\n  Base X", "  Normal Z           1 (read-only)", "[Wymiary]\n",
                             "[Widoczność]\n  VisConstruction    Pokaż [Pokaż|Ukryj]", "  FrontColor         colour"})
      EXPECT_NE(list.find(part), std::string::npos) << part << "\n" << list;
    const auto [name, value] = firstMeasurement(list);
    ASSERT_FALSE(name.empty()) << list;
    edited[g.handle] = {name, std::to_string(std::stod(value) + 10.5)};
  }

  // Edits: a measurement, then hiding the front, which draws less.
  script = "OPEN\ngrids.dxf\n";
  for (const Grid& g : grids_)
    script += "PROPERTIES\n" + g.handle + "\n" + edited[g.handle].first + "\n" + edited[g.handle].second +
              "\nVisFront\nUkryj\nBase Q\n\n";
  script += "SAVE\nedited.dxf\nSAVE\nedited.sdwg\n";
  for (const char* file : {"edited.dxf", "edited.sdwg"}) {
    script += std::string("OPEN\n") + file + "\n";
    for (const Grid& g : grids_) script += "PROPERTIES\n" + g.handle + "\n\n";
  }
  const std::string second = host(script + "QUIT\n");
  std::size_t at = 0;
  for (const Grid& g : grids_) {
    SCOPED_TRACE(g.className);
    const int afterMeasurement = redrawn(second, g.handle, at);
    const int afterHiding = redrawn(second, g.handle, at);
    EXPECT_GT(afterMeasurement, 0) << second;
    EXPECT_LT(afterHiding, afterMeasurement);
    EXPECT_NE(second.find("Base Q: no such row"), std::string::npos);
  }
  const std::size_t dxf = second.find("Opened edited.dxf");
  const std::size_t sdwg = second.find("Opened edited.sdwg");
  ASSERT_NE(dxf, std::string::npos) << second;
  ASSERT_NE(sdwg, std::string::npos) << second;
  for (const Grid& g : grids_)
    for (std::size_t from : {dxf, sdwg}) {
      const std::string list = listing(second, g.handle, from);
      const auto [name, value] = firstMeasurement(list);
      EXPECT_EQ(name, edited[g.handle].first) << g.className;
      EXPECT_DOUBLE_EQ(std::stod(value.empty() ? "0" : value), std::stod(edited[g.handle].second)) << g.className;
    }
}

// A user's answers as typed: a row that is not there is refused before a
// value is asked for, so the script's next lines stay in step; every refused
// value says what is wrong with it, and a text that is no value what the
// row takes (a number refused by its rule, its rule alone); a decimal comma
// is a decimal point; a choice may be typed without Polish letters; the
// title names the garment.
TEST_F(PaletteScriptTest, RefusalsComeAtOnceAndInWordsAndNumbersTakeADecimalComma) {
  std::string skirt, leggings;
  for (const Grid& g : grids_) {
    if (g.className == "BaseSkirt_Virura") skirt = g.handle;
    if (g.className == "Leggins") leggings = g.handle;
  }
  ASSERT_FALSE(skirt.empty());
  ASSERT_FALSE(leggings.empty());
  const std::string output = host("OPEN\ngrids.dxf\nPROPERTIES\n" + skirt +
                                  "\nBase Q\nNormal X\nBase\n"
                                  "ot\n640,5\nBase Y\n12,25\n"
                                  "FrontColor\n65536\nFrontColor\n2.5\nFrontColor\n-1\nFrontColor\nred\n"
                                  "FrontColor\n256\nVisFront\n5\nVisFront\n1\nVisFront\npokaz\not\n-825\not\n1e999\not\n6 40\n"
                                  "TD\n150\n\n"
                                  "PROPERTIES\n" + leggings + "\nShrink\n150\nShrink\n12,5\n\nENTITIES\n");
  EXPECT_NE(output.find("Properties of " + skirt + " (BaseSkirt_Virura):\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("_Entity"), std::string::npos) << output;
  const char* const expected[] = {
      // Rows that are not there, or not to be edited: refused at once.
      "Row to edit (Enter ends): Base Q\nBase Q: no such row; type a row's name as listed above, or Enter to end.\n"
      "Row to edit (Enter ends): Normal X\nNormal X: read-only; it cannot be changed.\n"
      "Row to edit (Enter ends): Base\nBase: no such row; type a row's name as listed above, or Enter to end.\n"
      "Row to edit (Enter ends): ot\nNew value: 640,5\n  ot                 640.5\n",
      "Row to edit (Enter ends): Base Y\nNew value: 12,25\n  Base X ",
      "  Base Y             12.25\n",
      "FrontColor: not changed: \"65536\" is out of range; it takes a colour index, a whole number from 0 to 256.\n",
      "FrontColor: not changed: \"2.5\" is not a whole number; it takes a colour index, a whole number from 0 to 256.\n",
      "FrontColor: not changed: \"-1\" is out of range; it takes a colour index",
      "FrontColor: not changed: \"red\" is not a number; it takes a colour index",
      "New value: 256\n  FrontColor         colour 256\n",
      "VisFront: not changed: \"5\" is not one of the choices; it takes one of Pokaż, Ukryj (or 0, 1).\n",
      "New value: 1\n  VisFront           Ukryj [Pokaż|Ukryj]\n",
      // A choice typed without its Polish letters.
      "New value: pokaz\n  VisFront           Pokaż [Pokaż|Ukryj]\n",
      // A body no one has: the rule's words, as the grid dialog gives them.
      "ot: not changed: a waist girth is a length from 300 to 2500 mm.\n",
      "ot: not changed: \"1e999\" is not a number; it takes a number, with a decimal point or comma (640.5 or 640,5).\n",
      "ot: not changed: \"6 40\" is not a number",
      // A bound one key sets another, as a requirement.
      "TD: not changed: a skirt length must be longer than the hip depth (TB, 200 mm).\n",
      // The wrapper's own refusal, in its words.
      "Shrink: not changed: a shrink is a per cent from 0 to under 100.\n",
      "New value: 12,5\n  Shrink             12.5\n",
      // The script went on in step: its last line is a command.
      "Command: ENTITIES\n",
  };
  std::size_t at = 0;
  for (const char* text : expected) {
    const std::size_t found = output.find(text, at);
    ASSERT_NE(found, std::string::npos) << text << "\n--- after ---\n" << output.substr(at);
    at = found;
  }
  EXPECT_EQ(output.find("Unknown command"), std::string::npos) << output;
}

// A refusal speaks the session's language whole: the palette's words around
// the rule's sentence, which the grid dialog speaks too.
TEST_F(PaletteScriptTest, RefusalsSpeakTheSessionsLanguage) {
  const std::string skirt = handleOf("BaseSkirt_Virura");
  ASSERT_FALSE(skirt.empty());
  const std::string script = "OPEN\ngrids.dxf\nPROPERTIES\n" + skirt +
                             "\not\n-5\not\nabc\nFrontColor\n300\nVisFront\n5\n\nQUIT\n";
  const std::string output = host(script, "pl");
  for (const char* text : {
           "ot: nie zmieniono: obwód talii to długość od 300 do 2500 mm.\n",
           "ot: nie zmieniono: \"abc\" nie jest liczbą; przyjmuje liczbę",
           "FrontColor: nie zmieniono: \"300\" jest poza zakresem; przyjmuje indeks koloru, liczbę całkowitą od 0 do "
           "256.\n",
           "VisFront: nie zmieniono: \"5\" nie jest żadną z wartości; przyjmuje jedną z wartości Pokaż, Ukryj (lub 0, "
           "1).\n",
       })
    EXPECT_NE(output.find(text), std::string::npos) << text << "\n--- output ---\n" << output;
  EXPECT_EQ(output.find("not changed"), std::string::npos) << output;
}

// An edit that leaves a grid unbuildable says so once, beside its redraw,
// in the session's language; the failure line a redraw prints ends its
// line; an edit that builds again says nothing more.
TEST_F(PaletteScriptTest, AnEditTheGridCannotBeBuiltFromSaysSoBesideTheRedraw) {
  const std::string blouse = handleOf("BlouseSimple");
  const std::string trousers = handleOf("BaseTrousers_Vedavezudazid");
  ASSERT_FALSE(blouse.empty());
  ASSERT_FALSE(trousers.empty());
  const std::string script = "OPEN\ngrids.dxf\nPROPERTIES\n" + blouse + "\nopx\n620\nopx\n960\n\nPROPERTIES\n" +
                             trousers + "\not\n975\n\nQUIT\n";
  const std::string output = host(script, "en");
  const std::string expected[] = {
      "New value: 620\nThe grid BlouseSimple cannot be built from these measurements: opx 620.\n  opx ",
      "Redrawn ",
      "New value: 960\n  opx ",
      "New value: 975\nThe grid BaseTrousers_Vedavezudazid cannot be built from these measurements: ot 975.\n",
      "\nT9'\nRedrawn " + trousers + ": ",
  };
  std::size_t at = 0;
  for (const std::string& text : expected) {
    const std::size_t found = output.find(text, at);
    ASSERT_NE(found, std::string::npos) << text << "\n--- after ---\n" << output.substr(at);
    at = found;
  }
  // Said once per edit, never by a redraw.
  std::size_t reports = 0;
  for (std::size_t p = output.find("cannot be built"); p != std::string::npos; p = output.find("cannot be built", p + 1))
    ++reports;
  EXPECT_EQ(reports, 2u) << output;

  EXPECT_NE(host(script, "pl").find("New value: 620\nSiatki BlouseSimple nie można zbudować z tych wymiarów: opx 620.\n"),
            std::string::npos);
}

// A refused value changes nothing, the drawing's unsaved state included:
// typed input that ends after refusals alone leaves no recovery file; a
// value taken does.
TEST_F(PaletteScriptTest, RefusedValuesLeaveTheDrawingUnchanged) {
  const std::string skirt = handleOf("BaseSkirt_Virura");
  ASSERT_FALSE(skirt.empty());
  const std::string refused = "OPEN\ngrids.dxf\nPROPERTIES\n" + skirt +
                              "\not\n-5\nZWo\n0\nFrontColor\n65536\nVisFront\n5\nBase X\n1e999\n\n";
  std::string output;
  EXPECT_EQ(typed(refused, output), 0) << output;
  EXPECT_NE(output.find("ot: not changed: "), std::string::npos) << output;
  EXPECT_NE(output.find("ZWo: not changed: "), std::string::npos) << output;
  EXPECT_EQ(output.find("unsaved changes"), std::string::npos) << output;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find("recovered"), std::string::npos) << entry.path();

  EXPECT_EQ(typed(refused + "PROPERTIES\n" + skirt + "\not\n700\n\n", output), 3) << output;
  EXPECT_NE(output.find("The input ended with unsaved changes"), std::string::npos) << output;
}

// An edit redraws the edited grid alone: a grid beside it that cannot be
// built prints nothing of its own.
TEST_F(PaletteScriptTest, AnEditShowsOnlyTheEditedGridsLines) {
  const std::string skirt = handleOf("BaseSkirt_Virura");
  const std::string trousers = handleOf("BaseTrousers_Vedavezudazid");
  ASSERT_FALSE(skirt.empty());
  ASSERT_FALSE(trousers.empty());
  const std::string output = host("OPEN\ngrids.dxf\nPROPERTIES\n" + trousers + "\nZTv\n931.5\nZUo\n912\n\nPROPERTIES\n" +
                                      skirt + "\not\n700\n\nQUIT\n",
                                  "en");
  // The trousers no longer build: their own redraw prints a failure line.
  ASSERT_NE(output.find("\nB\nRedrawn " + trousers + ": "), std::string::npos) << output;
  EXPECT_NE(output.find("New value: 700\n  ot                 700\nRedrawn " + skirt + ": "), std::string::npos)
      << output;
}

// The view shows model space: an edit of a grid elsewhere (paper space)
// takes, but no redraw is shown for it.
TEST_F(PaletteScriptTest, AnEditShowsARedrawOfModelSpaceOnly) {
  const std::string skirt = handleOf("BaseSkirt_Virura");
  const std::string trousers = handleOf("BaseTrousers_Vedavezudazid");
  ASSERT_FALSE(skirt.empty());
  ASSERT_FALSE(trousers.empty());
  std::string drawing;
  {
    std::ifstream in(dir_ / "grids.dxf", std::ios::binary);
    drawing.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::smatch paper;
  ASSERT_TRUE(std::regex_search(drawing, paper,
                                std::regex("  5\\n(\\w+)\\n330\\n\\w+\\n100\\nAcDbSymbolTableRecord\\n100\\n"
                                           "AcDbBlockTableRecord\\n  2\\n\\*Paper_Space\\n")));
  // The skirt moves to paper space: its owner is that space's record, and its flag says so.
  const std::regex owner("(\\n  5\\n" + skirt + "\\n330\\n)\\w+(\\n100\\nAcDbEntity\\n)");
  const std::string moved = std::regex_replace(drawing, owner, "$01" + paper[1].str() + "$02 67\n1\n");
  ASSERT_NE(moved, drawing);
  std::ofstream(dir_ / "paper.dxf", std::ios::binary) << moved;
  const std::string output = host("OPEN\npaper.dxf\nENTITIES\nPROPERTIES\n" + skirt + "\not\n700\n\nPROPERTIES\n" +
                                      trousers + "\not\n790\n\nQUIT\n",
                                  "en");
  ASSERT_NE(output.find("Paper space: 1 entity.\n  " + skirt + " "), std::string::npos) << output;
  EXPECT_NE(output.find("New value: 700\n  ot                 700\nRow to edit"), std::string::npos) << output;
  EXPECT_EQ(output.find("Redrawn " + skirt + ": "), std::string::npos) << output;
  EXPECT_NE(output.find("New value: 790\n  ot                 790\nRedrawn " + trousers + ": "), std::string::npos)
      << output;
}

}  // namespace
