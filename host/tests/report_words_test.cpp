// The grid report's own words, end to end: the real zchost loads the
// modules from a copy of the install whose defaults file a case may change,
// places grids by command and by the grid dialog, edits them in the
// property palette, and each message names what the reader typed, as they
// typed it, once, in the session's language.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kDist = ZCHOST_DIST;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An ASCII text as the defaults file holds it (UTF-16LE).
std::string utf16(const std::string& ascii) {
  std::string bytes;
  for (char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

struct FileEdit {
  const char* from;
  const char* to;
};

struct WordsCase {
  const char* name;
  std::vector<FileEdit> edits;  // of the defaults file
  const char* language;
  const char* script;                 // after the modules are loaded
  std::vector<const char*> said;      // each once, in this order
  std::vector<const char*> unsaid;    // none of them anywhere
  bool withoutDefaultsFile = false;
};

class ReportWords : public ::testing::Test {
 protected:
  // A fresh copy for each case.
  void install() {
    std::string pattern = (fs::temp_directory_path() / "zchost-words-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    for (const char* name : {"SelvarDB.zrx", "Selvar_Ui.zrx", "SelvarDBCom.dll", "Selvar_LP.dll"})
      fs::copy_file(kDist / name, dir_ / name);
    fs::copy(kDist / "Config", dir_ / "Config", fs::copy_options::recursive);
  }
  void TearDown() override { removeCopy(); }
  void removeCopy() {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
    dir_.clear();
  }
  void editDefaults(const std::vector<FileEdit>& edits) {
    const fs::path file = dir_ / "Config" / "SelvarDefaults.ini";
    std::string bytes = readFile(file);
    for (const FileEdit& e : edits) {
      const std::string from = utf16(e.from);
      const std::size_t at = bytes.find(from);
      ASSERT_NE(at, std::string::npos) << e.from;
      bytes.replace(at, from.size(), utf16(e.to));
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
  // The modules of the copy, loaded by the session: the interface module
  // has its database module and the palette's server come from its folder.
  std::string host(const std::string& script, const std::string& language) {
    std::ofstream(dir_ / "script.txt") << "LOAD\nSelvar_Ui.zrx\n" << script << "QUIT\n";
    const std::string command = "cd '" + dir_.string() + "' && ZCHOST_LANGUAGE='" + language + "' '" +
                                ZCHOST_PROGRAM + "' --no-modules script.txt 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char buffer[4096];
      std::size_t n = 0;
      while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
      ::pclose(pipe);
    }
    return output;
  }

  fs::path dir_;
};

// Each placement goes by the dialog (group, model, Place, the pick, then
// the dialog is closed) or by command, then the palette edits the grid.
const WordsCase kCases[] = {
    {"a shrink typed in per cent is told in per cent",
     {},
     "en",
     "SelvarGrids\n1 = 2\n2 = 4\nclick Place\n0,0\ncancel\nPROPERTIES\nLast\nShrink\n90\n\n",
     {"New value: 90\nThe grid Leggins ", "Shrink 90 %"},
     {"Shrink 0.9", "0.9."}},
    {"a shrink the defaults file gives is told as the file gives it, with its rule in the file's unit",
     {{"Shrink = 0.2", "Shrink = 20"}},
     "en",
     "SelvarGrids\n1 = 2\n2 = 4\nclick Place\n0,0\ncancel\n",
     {"gives 20, which its rule refuses: a shrink is a fraction from 0 to under 1, 0.2 for 20 %."},
     {"2000"}},
    {"the banana skirt names its length as its palette row",
     {},
     "en",
     "SelvarGrids\n1 = 1\n2 = 10\nclick Place\n0,0\ncancel\nPROPERTIES\nLast\nDS\n300\n\n",
     {"New value: 300\nThe grid Skirt_Banana is drawn without its point L5 at these measurements: DS 300.\n"},
     {"DS. 300"}},
    {"an Apuzo hip depth or length that leaves the pleat no room is refused as its own consequence",
     {},
     "en",
     "SelvarGrids\n1 = 1\n2 = 3\nclick Place\n0,0\ncancel\nPROPERTIES\nLast\nFF1\n350\nAB\n300\nAC\n500\n\n",
     {"AB: not changed: a hip depth must be at most the skirt length less the back pleat length (AC - FF1, 250 "
      "mm).\n",
      "AC: not changed: a skirt length must be at least the back pleat length plus the hip depth (FF1 + AB, 550 "
      "mm).\n"},
     {"FF1 350 lies", "lies outside its rule"}},
    {"the dialog refuses an Apuzo hip depth that leaves the pleat no room",
     {},
     "en",
     "SelvarGrids\n1 = 1\n2 = 3\nFF1 = 350\nAB = 300\ncancel\n",
     {"AB: not changed: a hip depth must be at most the skirt length less the back pleat length (AC - FF1, 250 "
      "mm).\n"},
     {"does not take"}},
    {"a shape the defaults file breaks names its cause",
     {{"TD = 650", "TD = 150"}},
     "en",
     "SKIRT\nwgVedavezudazida\n0,0\n",
     {"The grid BaseSkirt_Vedavezudazid is drawn, but its hem lies above the hip line: ", "TD 150"},
     {"ot 780", "obt 1040", "dzp 90", "dkB 10"}},
    {"one edit, one sentence: a value the rules refuse that breaks a shape",
     {{"TB = 200", "TB = 20"}},
     "en",
     "SKIRT\nwgViruraa\n0,0\nPROPERTIES\nLast\not\n700\n\n",
     {"New value: 700\nThe grid BaseSkirt_Virura is drawn, but its front dart ends below the hip line, its back "
      "dart ends below the hip line and its side seams differ in length: TB 0 (a hip depth is a length from 80 to "
      "400 mm).\n"},
     {"TB 0 lies outside its rule"}},
    // A body the user wrote into the defaults file over the shipped
    // allowances: the values of it the broken row reads come first, then
    // the shipped ones that alone mend the block.
    {"a body of the defaults file is named before the shipped allowances",
     {{"[BaseTrousers-Virura]\r\not = 760\r\nob. = 1000\r\nobp = 240\r\nobt = 260\r\nZTv = 1060\r\n"
       "ZUo = 795\r\nND = 420\r\nWT = 10\r\nWS = 265\r\nWD = 30\r\nDK1 = 5\r\nWPD = 60\r\nMPP1 = 10\r\n"
       "MPP2 = 5\r\nMLT = 30\r\nGZP = 15\r\nDT = 5\r\nDK3 = 10\r\nMLK = 10\r\nZP = 90\r\nLZT = 15\r\n"
       "LBT = 40\r\nDK4 = 10\r\nMPT = 5\r\nGZT = 30\r\nZT = 140\r\nDK6 = 5\r\nDt1 = 5\r\nDt2 = 20\r\n"
       "Dt3 = 60",
       "[BaseTrousers-Virura]\r\not = 675\r\nob. = 787\r\nobp = 311\r\nobt = 324\r\nZTv = 1019\r\n"
       "ZUo = 580\r\nND = 377\r\nWT = 10\r\nWS = 203\r\nWD = 28\r\nDK1 = 5\r\nWPD = 80\r\nMPP1 = 7\r\n"
       "MPP2 = 5\r\nMLT = 24\r\nGZP = 15\r\nDT = 5\r\nDK3 = 10\r\nMLK = 9\r\nZP = 70\r\nLZT = 19\r\n"
       "LBT = 29\r\nDK4 = 10\r\nMPT = 6\r\nGZT = 30\r\nZT = 119\r\nDK6 = 5\r\nDt1 = 5\r\nDt2 = 20\r\n"
       "Dt3 = 54"}},
     "en",
     "SelvarGrids\n1 = 2\n2 = 1\nclick Place\n0,0\ncancel\n",
     {"The grid BaseTrousers_Virura is drawn, but its side seams differ in length: ob. 787, obt 324, GZP 15, DT 5.\n"},
     {"cannot be built"}},
    {"a height of the defaults file is named before the shipped length",
     {{"[BaseSkirt-Virura]\r\nZWo = 1640", "[BaseSkirt-Virura]\r\nZWo = 800"}},
     "pl",
     "SKIRT\nwgViruraa\n0,0\n",
     {"Siatka BaseSkirt_Virura jest rysowana, ale dół leży poniżej podłogi: ZWo 800, TD 640.\n"},
     {}},
    // Of several shapes, each is named with every value the user gave that
    // alone mends it: the blouse's far point by the chest and the height.
    {"each shape of several is named with the edits that alone mend it",
     {},
     "en",
     "SelvarGrids\n1 = 3\n2 = 1\nclick Place\n0,0\ncancel\nPROPERTIES\nLast\nopx\n400\nSyTy\n800\nSySvXpTp\n900\n"
     "DB\n1500\nZWo\n500\n\n",
     {"The grid BlouseBase is drawn, but its hem lies below the floor and its sleeve cap does not fit its armhole: "
      "ZWo 500; its centre front does not run from the neckline to the bust and its points reach far beyond the "
      "body: ZWo 500, opx 400.\n"},
     {}},
    {"a shirt placed with a chest its front shoulder outgrows the back at says so",
     {},
     "en",
     "SelvarGrids\n1 = 3\n2 = 4\nopx = 1600\nclick Place\n0,0\ncancel\n",
     {"The grid ShirtBase is drawn, but its shoulder seams differ in length: opx 1600.\n"},
     {"cannot be built"}},
    {"a kimono sleeve sloped off its shoulder line is said at the palette edit, in Polish",
     {},
     "pl",
     "SelvarGrids\n1 = 3\n2 = 5\nclick Wstaw\n0,0\ncancel\nPROPERTIES\nLast\nKNR\n60\n\n",
     {"Siatka Kimono jest rysowana, ale szwy ramienia i rękawa tyłu i przodu różnią się długością: KNR 60.\n"},
     {"is drawn, but"}},
    // A sleeve narrowed past its hem's drop, or past its own width: no hem
    // point, said alike wherever the grid stands, from the dialog or the
    // palette (the hem once ran to the drawing's origin, said far from it
    // and not on it, or drawn a narrower hem silently).
    {"a blouse base sleeve narrowed past its hem cannot be built, far from the origin",
     {},
     "en",
     "SelvarGrids\n1 = 3\n2 = 1\ndK5 = 160\nclick Place\n25000,-18000\ncancel\n",
     {"The grid BlouseBase cannot be built from these measurements: dK5 160.\n"},
     {"is drawn"}},
    {"a blouse base sleeve narrowed past its width cannot be built, on the origin",
     {},
     "en",
     "SelvarGrids\n1 = 3\n2 = 1\ndK5 = 250\nclick Place\n0,0\ncancel\n",
     {"The grid BlouseBase cannot be built from these measurements: dK5 250.\n"},
     {"is drawn"}},
    {"a blouse base sleeve narrowed past its width in the palette cannot be built",
     {},
     "en",
     "SelvarGrids\n1 = 3\n2 = 1\nclick Place\n2000,0\ncancel\nPROPERTIES\nLast\ndK5\n250\n\n",
     {"New value: 250\nThe grid BlouseBase cannot be built from these measurements: dK5 250.\n"},
     {"is drawn"}},
    // A girth closes within what easing takes up, as a seam does: a hip a
    // tenth or a whole millimetre off the one the file's intakes were spread
    // for is none a pattern maker sews; ten are, said as the palette shows.
    {"a hip a tenth of a millimetre off its intakes is not said",
     {{"[BaseSkirt-Virura]\r\nZWo = 1640\r\not = 780\r\nobt = 1040\r\n",
       "[BaseSkirt-Virura]\r\nZWo = 1640\r\not = 780\r\nobt = 1040.1\r\n"}},
     "en",
     "SKIRT\nwgViruraa\n0,0\n",
     {},
     {"The grid BaseSkirt_Virura"}},
    {"a hip a millimetre off its intakes is not said",
     {{"[BaseSkirt-Virura]\r\nZWo = 1640\r\not = 780\r\nobt = 1040\r\n",
       "[BaseSkirt-Virura]\r\nZWo = 1640\r\not = 780\r\nobt = 1041\r\n"}},
     "en",
     "SKIRT\nwgViruraa\n0,0\n",
     {},
     {"The grid BaseSkirt_Virura"}},
    {"a hip its intakes miss by more than easing takes up is said as the palette shows its values",
     {{"[BaseSkirt-Virura]\r\nZWo = 1640\r\not = 780\r\nobt = 1040\r\n",
       "[BaseSkirt-Virura]\r\nZWo = 1640\r\not = 780\r\nobt = 1060.1\r\n"}},
     "en",
     "SKIRT\nwgViruraa\n0,0\n",
     {"The grid BaseSkirt_Virura is drawn, but its waist does not add up to half the waist girth with its ease: "
      "szp 15, szt 35, swb 80, where ot 780, obt 1060.1, dk1 10 make szp 15.05, szt 40, swb 85.\n"},
     {"0000000", "9999999"}},
    // Intakes spread of no waist and no hip would be out of their rules:
    // never offered; a grid of no girth cannot be built, placed or edited.
    {"a grid of no body cannot be built, draws nothing, and no mend its rule refuses is offered",
     {{"[BaseSkirt-Virura]", "[BaseSkirt-Virur]"}},
     "en",
     "SKIRT\nwgViruraa\n0,0\nPROPERTIES\nLast\nZWo\n1640\nswb\n-10\n\n",
     {"The grid BaseSkirt_Virura cannot be built from these measurements: ZWo 0, ot 0, obt 0, TB 0, TD 0.\n",
      "New value: 1640\nThe grid BaseSkirt_Virura cannot be built from these measurements: ot 0 (a waist girth is a "
      "length from 300 to 2500 mm), obt 0 (a hip girth is a length from 400 to 2500 mm), TB 0 (a hip depth is a "
      "length from 80 to 400 mm), TD 0 (a skirt length is a length from 100 to 1600 mm).\n",
      // Computed to its end quietly, it still draws nothing.
      ": 0 primitives.\n",
      "swb: not changed: "},
     {"drawn, but", "make swb"}},
    {"intakes spread of no hip are no mend: the value outside its rule is named",
     {{"[BaseSkirt-Virura]\r\nZWo = 1640\r\not = 780\r\nobt = 1040\r\n", "[BaseSkirt-Virura]\r\nZWo = 1640\r\not = 780\r\n"}},
     "en",
     "SKIRT\nwgViruraa\n0,0\n",
     {"its waist does not add up to half the waist girth with its ease: obt 0"},
     {"make swb"}},
    {"a dress of no body says so in one sentence",
     {},
     "en",
     "SelvarGrids\n1 = 3\n2 = 3\nclick Place\n0,0\ncancel\n",
     {"The grid DressBase takes no measurements from the defaults file ",
      "The grid DressBase cannot be built from these measurements: ZWo 0, opx 0, ot 0, obt 0, SD 0.\n"},
     {"falied"},
     true},
    {"trousers cut for another hip name the back hip beside the hip given",
     {},
     "en",
     "SelvarGrids\n1 = 2\n2 = 1\nclick Place\n0,0\ncancel\nPROPERTIES\nLast\nob\n1120\n\n",
     {"New value: 1120\nThe grid BaseTrousers_Virura is drawn, but its side seams differ in length: ob 1120, obt 260.\n"},
     {"ob. 1120"}},
    {"a simple blouse whose front hem passes the floor says so",
     {},
     "en",
     "SelvarGrids\n1 = 3\n2 = 2\nclick Place\n0,0\ncancel\nPROPERTIES\nLast\nDK3\n1110\n\n",
     {"New value: 1110\nThe grid BlouseSimple is drawn, but its hem lies below the floor: DK3 1110.\n"},
     {}},
    // Several shapes, each named with the edits that mend it, in one
    // sentence: shape rows and seam rows alike.
    {"each broken shape is named with its own values",
     {},
     "en",
     "SelvarGrids\n1 = 3\n2 = 1\nclick Place\n0,0\ncancel\nPROPERTIES\nLast\nZPD\n300\nZTD\n300\n\n",
     {"New value: 300\nThe grid BlouseBase is drawn, but its front dart ends below the hem: ZPD 300; its back dart "
      "ends below the hem: ZTD 300.\n"},
     {}},
    {"shapes one value makes are named together",
     {},
     "pl",
     "SelvarGrids\n1 = 2\n2 = 1\nclick Wstaw\n0,0\ncancel\nPROPERTIES\nLast\nMLT\n200\nDK3\n67\n\n",
     {"New value: 67\nSiatka BaseTrousers_Virura jest rysowana, ale kształtowanie talii przodu wychodzi poza środek "
      "przodu: MLT 200; szwy boczne tyłu i przodu różnią się długością: DK3 67; talia nie daje połowy obwodu talii z "
      "luzem: MLT 200, DK3 67.\n"},
     {}},
    {"two rows of one shape name it once",
     {},
     "en",
     "SelvarGrids\n1 = 2\n2 = 1\nclick Place\n0,0\ncancel\nPROPERTIES\nLast\nND\n1300\n\n",
     {"New value: 1300\nThe grid BaseTrousers_Virura is drawn, but its leg is wider at the knee than at the hip: ND "
      "1300.\n"},
     {}},
    {"the dialog refuses in one line in the session's language",
     {},
     "pl",
     "SelvarGrids\n1 = 1\n2 = 2\nTD = 150\nclick Place\ncancel\n",
     {"TD: nie zmieniono: długość spódnicy musi być dłuższa niż głębokość bioder (TB, 200 mm).\n",
      "Nie ma przycisku Place.\n"},
     {"does not take", "No button", "nie przyjmuje"}},
};

TEST_F(ReportWords, EachMessageNamesWhatWasTypedAsItWasTypedOnce) {
  for (const WordsCase& c : kCases) {
    SCOPED_TRACE(c.name);
    install();
    editDefaults(c.edits);
    if (c.withoutDefaultsFile) fs::remove(dir_ / "Config" / "SelvarDefaults.ini");
    const std::string output = host(c.script, c.language);
    std::size_t at = 0;
    for (const char* text : c.said) {
      const std::size_t found = output.find(text, at);
      EXPECT_NE(found, std::string::npos) << text << "\n--- output ---\n" << output;
      EXPECT_EQ(occurrences(output, text), 1u) << text << "\n--- output ---\n" << output;
      if (found != std::string::npos) at = found;
    }
    for (const char* text : c.unsaid) EXPECT_EQ(output.find(text), std::string::npos) << text << "\n" << output;
    removeCopy();
  }
}

}  // namespace
