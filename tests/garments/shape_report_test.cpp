// A grid that draws but breaks a shape its method promises (a dart past
// the hip line, a hem above it) is never drawn in silence: the value that
// makes it is refused by its rule where the rule can tell, else the grid's
// report says what the block breaks and which value makes it, in the
// session's language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "GridBuild.h"
#include "MeasurementRules.h"
#include "SizeSweep.h"
#include "selftest/BlouseCases.h"
#include "selftest/DressCases.h"
#include "selftest/KimonoPrincesseCases.h"
#include "selftest/ShirtCases.h"
#include "selftest/SkirtCasesA.h"
#include "selftest/SkirtCasesB.h"
#include "selftest/TrouserCasesAldrichVirura.h"
#include "selftest/TrouserCasesB.h"
#include "SizeSweep.h"
#include "tests/support/GarmentTest.h"
#include "tests/support/Garments.h"
#include "tests/support/GridTesting.h"
#include "zc/gi.h"
#include "zc/output.h"
#include "zc/shell.h"

namespace {

using garments::Garment;

struct Edit {
  const wchar_t* key;
  double value;
};

// What the user is told of the edits of a grid: the last edit's rule
// refuses it, or the grid is drawn but breaks a shape, or it cannot be
// built from a value its rules refuse.
enum class Said { kRefused, kDrawnBut, kNotBuilt, kOutsideRule };

// The edits of a grid with the shipped values, in the palette's order (each
// one the palette takes is set as the palette sets it, a method's
// regrading included), and what is said: the rule's sentence, the shape the
// report names, the report's measurements, or the value outside its rule
// beside a grid that is drawn.
struct ShapeCase {
  const char* garment;
  std::vector<Edit> edits;
  Said said;
  const wchar_t* words;
  // Set in the table as the defaults file or a stored drawing gives them,
  // not as the palette sets them: a method spreads nothing from them.
  bool filed = false;
};

using grid_testing::narrow;

class ShapeReport : public garments::RegisteredTest<> {};

// Each grid a user could make so, and was drawn without a word.
const std::vector<ShapeCase>& wrongPatterns() {
  static const std::vector<ShapeCase> cases = {
      // Darts and the pleat past the hip line.
      {"BaseSkirt_Virura", {{L"dzt", 300}}, Said::kRefused,
       L"A back dart length must be at most the hip depth (TB, 200 mm)."},
      {"BaseSkirt_Vedavezudazid", {{L"dzt", 300}}, Said::kDrawnBut, L"its back dart ends below the hip line"},
      {"BaseSkirt_Vedavezudazid", {{L"dzp", 300}}, Said::kDrawnBut, L"its front dart ends below the hip line"},
      {"BaseSkirt_Apuzo", {{L"DD1", 300}}, Said::kRefused,
       L"A back dart length must be at most the hip depth (AB, 200 mm)."},
      {"BaseSkirt_Apuzo", {{L"FF1", 590}}, Said::kRefused,
       L"A back pleat length must be at most the skirt length less the hip depth (AC - AB, 400 mm)."},
      // A deeper hip line under a pleat its rule took: the edit that leaves
      // the pleat no room is refused, as is a shorter skirt.
      {"BaseSkirt_Apuzo", {{L"FF1", 390}, {L"AB", 250}}, Said::kRefused,
       L"A hip depth must be at most the skirt length less the back pleat length (AC - FF1, 210 mm)."},
      {"BaseSkirt_Apuzo", {{L"FF1", 390}, {L"AC", 550}}, Said::kRefused,
       L"A skirt length must be at least the back pleat length plus the hip depth (FF1 + AB, 590 mm)."},
      // Hems above the hip line, the waist or the chest line.
      {"BaseSkirt_Vedavezudazid", {{L"TD", 150}}, Said::kDrawnBut, L"its hem lies above the hip line"},
      {"BaseSkirt_Ruzezaduv", {{L"ZW", 1200}, {L"ot", 520}, {L"ob", 620}, {L"dk1", -600}}, Said::kDrawnBut,
       L"its hem lies above the hip line"},
      {"DressBase", {{L"SD", 300}}, Said::kDrawnBut, L"its hem lies above the waist line"},
      {"BlouseBase", {{L"DB", 200}}, Said::kDrawnBut, L"its hem lies above the chest line"},
      {"ShirtBase", {{L"DB", 200}}, Said::kDrawnBut, L"its hem lies above the chest line"},
      {"BlouseSimple", {{L"dK3", -200}}, Said::kRefused, L"A hem depth below the waist is a length from 0 to 1600 mm."},
      // A dart past the centre front; the legs' levels and widths.
      {"BaseSkirt_Virura", {{L"uzp", 240}}, Said::kDrawnBut, L"its front dart passes the centre front"},
      {"BaseTrousers_Virura", {{L"WD", 450}}, Said::kDrawnBut,
       L"the square part of its leg reaches above the knee line"},
      {"BaseTrousers_Virura", {{L"MLK", -200}}, Said::kDrawnBut, L"its leg is wider at the knee than at the hip"},
      {"BaseTrousers_Virura", {{L"MLK", 200}}, Said::kDrawnBut, L"the sides of its leg cross at the knee"},
      {"BaseTrousers_Virura", {{L"MLT", 200}}, Said::kDrawnBut, L"its front waist shaping passes the centre front"},
      {"Leggins", {{L"WD", 400}}, Said::kDrawnBut, L"its hem lies above the calf line"},
      {"Leggins", {{L"Shrink", 0.9}}, Said::kDrawnBut, L"its hip line lies above the waist line"},
      // A waist far over the hips.
      {"BaseSkirt_Virura", {{L"ot", 1400}, {L"obt", 450}}, Said::kDrawnBut, L"its side seams differ in length"},
      {"BaseSkirt_Vedavezudazid", {{L"ot", 1400}, {L"obt", 450}}, Said::kDrawnBut,
       L"the legs of its front dart cross"},
      {"BaseSkirt_Apuzo", {{L"ot", 1400}, {L"ob", 450}}, Said::kDrawnBut, L"its back and front overlap"},
      {"BaseSkirt_Ruzezaduv", {{L"ot", 1400}, {L"ob", 450}}, Said::kDrawnBut,
       L"its front waist reaches past the back dart"},
      {"BaseSkirt_Ruzezaduv", {{L"ot", 1400}}, Said::kDrawnBut, L"its back and front overlap"},
      // A kimono's hem hangs half the body's height below the neck, wherever
      // the back length puts the waist.
      {"Kimono", {{L"ZWo", 1200}, {L"SyTy", 700}}, Said::kDrawnBut, L"its hem lies above the waist line"},
      {"Kimono", {{L"ZWo", 1200}, {L"PP", 250}}, Said::kDrawnBut, L"its underarm curve reaches below the hem"},
      // Darts past a short blouse's hem.
      {"BlouseBase", {{L"ZPD", 300}}, Said::kDrawnBut, L"its front dart ends below the hem"},
      {"BlouseBase", {{L"ZTD", 300}}, Said::kDrawnBut, L"its back dart ends below the hem"},
      // A dress longer from the neck than the body is tall.
      {"DressBase", {{L"ZWo", 1680}, {L"SD", 1789}}, Said::kDrawnBut, L"its hem lies below the floor"},
      // Seams that do not meet, and a waist that does not add up.
      {"BaseTrousers_Virura", {{L"DK3", 123.265}}, Said::kDrawnBut, L"its side seams differ in length"},
      {"BaseTrousers_Virura", {{L"DK3", 67}}, Said::kDrawnBut, L"its side seams differ in length"},
      {"BaseTrousers_Vedavezudazid", {{L"dt2", 193}}, Said::kDrawnBut, L"its side seams differ in length"},
      // A hip line three millimetres above the crotch line: the front side
      // seam bulges out between them.
      {"BaseTrousers_Aldrich", {{L"WB", 236}, {L"WS", 239}}, Said::kDrawnBut, L"its side seams differ in length"},
      // Leggings shrunk by 80 %: the back's rise runs past the side into the
      // front.
      {"Leggins", {{L"Shrink", 0.8}}, Said::kDrawnBut, L"its back and front overlap"},
      {"DressBase", {{L"ZWo", 1680}, {L"SD", 1681}}, Said::kDrawnBut, L"its hem lies below the floor"},
      // Seams sewn together that differ.
      {"BaseSkirt_Apuzo", {{L"ob", 1630}}, Said::kDrawnBut, L"its side seams differ in length"},
      {"Kimono", {{L"KNR", 60}}, Said::kDrawnBut, L"its shoulder and sleeve seams differ in length"},
      {"BlouseBase", {{L"SySvXpTp", 345}}, Said::kDrawnBut,
       L"its centre front does not run from the neckline to the bust"},
      {"BlouseBase", {{L"SySvXpTp", 800}}, Said::kDrawnBut,
       L"its centre front does not run from the neckline to the bust"},
      {"BlouseBase", {{L"ZWo", 820}}, Said::kDrawnBut, L"its sleeve cap does not fit its armhole"},
      // A back shoulder lengthened by 16 cm (15 on the shirt): the armhole
      // grows faster than the sleeve head fitted to it, which keeps only 6
      // per cent of ease.
      {"DressBase", {{L"dK1", 160}}, Said::kDrawnBut, L"its sleeve cap does not fit its armhole"},
      {"ShirtBase", {{L"dK5", 150}}, Said::kDrawnBut, L"its sleeve cap does not fit its armhole"},
      {"BlouseSimple", {{L"dK1", 45}}, Said::kDrawnBut, L"its shoulder seams differ in length"},
      {"BlouseSimple", {{L"ZWo", 800}}, Said::kDrawnBut, L"its side seams differ in length"},
      // A sleeve seam 200 mm off the sleeve's centre line: the under cap,
      // which runs through its point, no longer fits the armhole.
      {"BlouseSimple", {{L"dK4", 200}}, Said::kDrawnBut, L"its sleeve cap does not fit its armhole"},
      {"BlouseNoTuck", {{L"opx", 516}}, Said::kDrawnBut, L"its shoulder seams differ in length"},
      // A back shoulder dropped so far that the front's lowered shoulder
      // misses the armhole's circle: it has no upper arc (once drawn to the
      // drawing's origin).
      {"BlouseNoTuck", {{L"Rv1", 186}}, Said::kNotBuilt, L"Rv1 186"},
      // Dropped less, the arc is drawn, and the cap does not fit it.
      {"BlouseNoTuck", {{L"Rv1", 135}}, Said::kDrawnBut, L"its sleeve cap does not fit its armhole"},
      {"Princesse", {{L"ot", 2280}}, Said::kDrawnBut, L"its side seams differ in length"},
      {"DressBase", {{L"opx", 576}}, Said::kDrawnBut, L"its shoulder seams differ in length"},
      {"DressBase", {{L"obt", 2475}}, Said::kDrawnBut, L"its side seams differ in length"},
      {"ShirtBase", {{L"opx", 1425}}, Said::kDrawnBut, L"its shoulder seams differ in length"},
      {"ShirtBase", {{L"opx", 1800}}, Said::kDrawnBut, L"its shoulder seams differ in length"},
      {"BaseTrousers_Aldrich", {{L"ZTv", 640}}, Said::kDrawnBut, L"its inside leg seams differ in length"},
      {"BaseTrousers_Virura", {{L"obt", 1319}}, Said::kDrawnBut, L"its inside leg seams differ in length"},
      {"BaseTrousers_Virura", {{L"MLT", -15}}, Said::kDrawnBut,
       L"its waist does not add up to half the waist girth with its ease"},
      {"BaseTrousers_Virura", {{L"Dt1", 128}}, Said::kDrawnBut, L"its back crotch is shorter than the front"},
      {"BaseTrousers_Vedavezudazid", {{L"dt3", 112}}, Said::kDrawnBut, L"its back crotch is shorter than the front"},
      {"Leggins", {{L"ob.", 1600}}, Said::kDrawnBut, L"its inside leg seams differ in length"},
      {"Leggins", {{L"dK1", 82}}, Said::kDrawnBut, L"its back crotch is shorter than the front"},
      // Hems below the floor: the floor lies below the waist, and below the
      // neck, at most a share of the body's height.
      {"BaseSkirt_Virura", {{L"TD", 1152}}, Said::kDrawnBut, L"its hem lies below the floor"},
      {"BaseSkirt_Vedavezudazid", {{L"TD", 1162}}, Said::kDrawnBut, L"its hem lies below the floor"},
      {"BaseSkirt_Ruzezaduv", {{L"dk1", 549}}, Said::kDrawnBut, L"its hem lies below the floor"},
      {"Skirt_Bell", {{L"dk1", 555}}, Said::kDrawnBut, L"its hem lies below the floor"},
      {"Skirt_Banana", {{L"DS.", 1523}}, Said::kDrawnBut, L"its hem lies below the floor"},
      {"BlouseSimple", {{L"dK3", 1137}}, Said::kDrawnBut, L"its hem lies below the floor"},
      {"ShirtBase", {{L"DB", 1443}}, Said::kDrawnBut, L"its hem lies below the floor"},
      {"BlouseNoTuck", {{L"ZWo", 500}, {L"opx", 2400}}, Said::kDrawnBut, L"its hem lies below the floor"},
      {"BlouseBase", {{L"ZWo", 660}}, Said::kDrawnBut, L"its hem lies below the floor"},
      {"DressBase", {{L"ZWo", 1600}, {L"SD", 1442}}, Said::kDrawnBut, L"its hem lies below the floor"},
      // A waist its intakes do not close: the defaults file's waist with
      // intakes spread for another.
      {"BaseSkirt_Virura", {{L"ot", 600}}, Said::kDrawnBut,
       L"its waist does not add up to half the waist girth with its ease", true},
      // Points metres from the body: the blouse's sleeve point N3 52.9 m
      // from its base point.
      {"BlouseBase", {{L"opx", 400}, {L"SyTy", 800}, {L"SySvXpTp", 900}, {L"DB", 1500}, {L"ZWo", 500}},
       Said::kDrawnBut, L"its points reach far beyond the body"},
  };
  return cases;
}

// The seam row of a garment with these English words, or null.
const SeamCheck* seamRowOf(const GridCalculator& calculator, const wchar_t* words) {
  for (const SeamCheck& row : calculator.seamChecks())
    if (std::wcscmp(row.broken.english, words) == 0) return &row;
  return nullptr;
}

// How far the sweep's own measure finds the grid's drawn block past the
// seam row of these words.
double measuredExcess(const Garment& g, DynamicGridEnt& grid, const wchar_t* words) {
  ZcGiRecordingWorldDraw draw;
  grid.worldDraw(&draw);
  zcCommandLineTake();
  const size_sweep::Block block{*grid.gridCalculator(), grid.gridCalculator()->getMeasurements(), draw};
  for (const size_sweep::SeamMeasure& m : size_sweep::seamMeasuresOf(g.name))
    if (std::wcscmp(m.words, words) == 0) return m.excess(block);
  return std::numeric_limits<double>::quiet_NaN();
}

// What the size sweep's own check of that name finds wrong with the grid's
// drawn block (nothing: it holds; no such check: said so).
std::string ownGirthCheck(const Garment& g, DynamicGridEnt& grid, const std::string& what) {
  ZcGiRecordingWorldDraw draw;
  grid.worldDraw(&draw);
  zcCommandLineTake();
  const size_sweep::Block block{*grid.gridCalculator(), grid.gridCalculator()->getMeasurements(), draw};
  for (auto group : {size_sweep::skirtMethods, size_sweep::trouserMethods, size_sweep::blouseMethods,
                     size_sweep::kimonoPrincesseMethods, size_sweep::dressShirtMethods})
    for (const size_sweep::Method& m : group())
      if (&m.garment == &g)
        for (const size_sweep::Check& check : m.checks)
          if (what == check.what) return check.holds(block);
  return "no check " + what;
}

TEST_F(ShapeReport, EveryWrongPatternIsSaid) {
  for (const ShapeCase& c : wrongPatterns()) {
    const Edit& last = c.edits.back();
    const std::string where = std::string(c.garment) + " " + narrow(last.key);
    const Garment& g = garments::named(c.garment);
    auto grid = garments::newGrid(g);
    Measurements table = garments::shippedMeasurements(g);
    if (c.filed)
      for (const Edit& e : c.edits) table.setValue(e.key, e.value);
    grid->setMeasurements(table);
    std::wstring refusal;
    for (const Edit& e : c.edits) {
      if (c.filed) break;
      const auto why = measurementRefusal(CString(c.garment).str(), e.key, e.value,
                                          grid->gridCalculator()->getMeasurements());
      if (&e != &last) {
        ASSERT_FALSE(why) << where << ": " << narrow(*why);
      }
      if (why)
        refusal = *why;
      else
        grid->setMeasurementValue(e.key, e.value);
    }
    const GridBuildReport report = grid->buildReport();
    const std::wstring named = reportedMeasurementsText(report);
    switch (c.said) {
      case Said::kRefused:
        EXPECT_EQ(narrow(refusal), narrow(c.words)) << where;
        break;
      case Said::kDrawnBut: {
        EXPECT_EQ(refusal, L"") << where;
        EXPECT_TRUE(report.drawnBut()) << where;
        // Among the shapes it breaks, each named.
        EXPECT_NE(brokenShapesText(report).find(c.words), std::wstring::npos)
            << where << ": " << narrow(brokenShapesText(report));
        // The value given is among those named (the tests' defaults are the
        // family's built-in ones, which may differ in others too).
        // In the unit it was typed in (a shrink in per cent).
        const std::wstring given = measurementText(CString(c.garment).str(), {last.key, last.value});
        EXPECT_NE(named.find(given), std::wstring::npos) << where << ": " << narrow(named);
        // A seam row's case is wrong by the sweep's own measure too, and is
        // said in Polish in the row's Polish words.
        if (const SeamCheck* row = seamRowOf(*grid->gridCalculator(), c.words)) {
          EXPECT_NE(std::find(report.build.broken.begin(), report.build.broken.end(), &row->broken),
                    report.build.broken.end())
              << where;
          zcSetHostLanguage(L"pl");
          EXPECT_NE(brokenShapesText(report).find(row->broken.polish), std::wstring::npos)
              << where << ": " << narrow(brokenShapesText(report));
          zcSetHostLanguage(L"");
          if (!size_sweep::measuredAsGirth(*row)) {
            EXPECT_GT(measuredExcess(g, *grid, c.words), 0.0) << where << ": the sweep's own measure finds it sound";
          }
        }
        break;
      }
      case Said::kNotBuilt:
        EXPECT_FALSE(report.builds()) << where;
        EXPECT_FALSE(report.drawnBut()) << where;
        EXPECT_EQ(narrow(named), narrow(c.words)) << where;
        break;
      case Said::kOutsideRule:
        EXPECT_EQ(refusal, L"") << where;
        EXPECT_TRUE(report.drawnOutsideRules()) << where;
        EXPECT_NE(outsideRulesText(report).find(c.words), std::wstring::npos)
            << where << ": " << narrow(outsideRulesText(report));
        break;
    }
  }
}

// Rows that once passed a block without measuring it, or measured another
// than the one drawn: each block below is drawn wrong, by the test's own
// measure of the drawing, and its row says so in both languages.
TEST_F(ShapeReport, EachRowSaysWhatIsDrawn) {
  struct Drawn {
    const char* garment;
    std::vector<Edit> edits;
    const wchar_t* english;
  };
  const Drawn cases[] = {
      // A back leg cut for another hip than the front's: the side seams 56
      // and 113 mm apart, said whatever share of the hip obt is.
      {"BaseTrousers_Virura", {{L"obt", 350}}, L"its side seams differ in length"},
      {"BaseTrousers_Virura", {{L"obt", 400}}, L"its side seams differ in length"},
      // A body whose floor lies 2 mm below the hem's end: the outer edge
      // drawn to it hangs lower.
      {"Skirt_Banana", {{L"obt", 400}, {L"ZWo", 1155}}, L"its hem lies below the floor"},
      // A waist over three times the hip: the back's hip folds past its
      // centre and the front's dart crosses, which took the hip together
      // by arithmetic (459.9 mm drawn against 362.6).
      {"DressBase",
       {{L"opx", 885.149}, {L"ot", 2370.36}, {L"obt", 645.291}, {L"SR", 145.668}, {L"ZWo", 1314.89},
        {L"RvNv", 957.094}, {L"SD", 572.408}},
       L"its hip does not add up to half the hip girth with its ease"},
      // The back's first dart moved past the centre: the piece from the
      // centre to it passes itself, which took the waist in by arithmetic.
      {"DressBase", {{L"_dt22", 300}}, L"its waist does not add up to half the waist girth with its ease"},
      // The dress's hip body on the shirt: a hip piece's sides pass each
      // other, which took the hip together by arithmetic.
      {"ShirtBase", {{L"opx", 885.149}, {L"ot", 2370.36}, {L"obt", 645.291}},
       L"its hip does not add up to half the hip girth with its ease"},
      // The shirt's first back dart moved past the second: the piece between
      // them passes itself, which took the waist in by arithmetic.
      {"ShirtBase", {{L"_dt24", 300}}, L"its waist does not add up to half the waist girth with its ease"},
  };
  for (const Drawn& c : cases) {
    const std::string where = std::string(c.garment) + " " + narrow(c.edits.back().key);
    const Garment& g = garments::named(c.garment);
    auto grid = garments::newGrid(g);
    grid->setMeasurements(garments::shippedMeasurements(g));
    for (const Edit& e : c.edits) {
      ASSERT_FALSE(measurementRefusal(CString(c.garment).str(), e.key, e.value,
                                      grid->gridCalculator()->getMeasurements()))
          << where;
      grid->setMeasurementValue(e.key, e.value);
    }
    const GridBuildReport report = grid->buildReport();
    ASSERT_TRUE(report.drawnBut()) << where;
    const auto words = std::find_if(report.build.broken.begin(), report.build.broken.end(),
                                    [&](const ShapeWords* w) { return std::wcscmp(w->english, c.english) == 0; });
    ASSERT_NE(words, report.build.broken.end()) << where << ": " << narrow(brokenShapesText(report));
    EXPECT_NE(brokenShapesText(report).find(c.english), std::wstring::npos) << where;
    zcSetHostLanguage(L"pl");
    EXPECT_NE(brokenShapesText(report).find((*words)->polish), std::wstring::npos)
        << where << ": " << narrow(brokenShapesText(report));
    zcSetHostLanguage(L"");
    if (const char* own = std::wcscmp(c.english, shape_words::kHipNotGirth.english) == 0     ? "hip of the pieces"
                          : std::wcscmp(c.english, shape_words::kWaistNotGirth.english) == 0 ? "waist of the pieces"
                                                                                             : nullptr) {
      EXPECT_FALSE(ownGirthCheck(g, *grid, own).empty()) << where << ": the test's own measure finds it sound";
    } else {
      EXPECT_GT(measuredExcess(g, *grid, c.english), 0.0) << where << ": the test's own measure finds it sound";
    }
  }
}

// The seam rows no edit within the rules breaks, alone or two at once
// (searched over each key's whole range): the construction builds those
// seams to match. seam_rows_test.cpp makes their blocks wrong instead.
struct HeldRow {
  const char* garment;
  const wchar_t* words;
};
constexpr HeldRow kHeldByConstruction[] = {
    {"BaseSkirt_Vedavezudazid", L"its side seams differ in length"},
    {"BaseSkirt_Ruzezaduv", L"its side seams differ in length"},
    {"BaseSkirt_Ignatowski", L"its side seams differ in length"},
    {"Skirt_Bell", L"its side seams differ in length"},
    {"BaseTrousers_Vedavezudazid", L"its inside leg seams differ in length"},
    {"BaseTrousers_Vedavezudazid", L"its waist does not add up to half the waist girth with its ease"},
    {"BaseTrousers_Aldrich", L"its waist does not add up to half the waist girth with its ease"},
    {"BaseTrousers_Aldrich", L"its back crotch is shorter than the front"},
    {"Jeans", L"its inside leg seams differ in length"},
    {"Jeans", L"its waist does not add up to half the waist girth with its ease"},
    {"Jeans", L"its back crotch is shorter than the front"},
    {"BlouseBase", L"its shoulder seams differ in length"},
    {"BlouseBase", L"its side seams differ in length"},
    {"BlouseNoTuck", L"its side seams differ in length"},
    {"ShirtBase", L"its side seams differ in length"},
    // The band is laid out along the neckline's own length.
    {"ShirtBase", L"its collar does not fit its neckline"},
};

// Every other seam row of every garment has a wrong pattern in the table
// above that its report says: a row forced to pass leaves its case unsaid.
TEST_F(ShapeReport, EverySeamRowHasAWrongPatternItSays) {
  for (const Garment& g : garments::kAll) {
    auto grid = garments::newGrid(g);
    for (const SeamCheck& row : grid->gridCalculator()->seamChecks()) {
      const auto is = [&](const char* garment, const wchar_t* words) {
        return garment == std::string_view(g.name) && std::wcscmp(words, row.broken.english) == 0;
      };
      const bool held = std::any_of(std::begin(kHeldByConstruction), std::end(kHeldByConstruction),
                                    [&](const HeldRow& h) { return is(h.garment, h.words); });
      const bool cased = std::any_of(wrongPatterns().begin(), wrongPatterns().end(), [&](const ShapeCase& c) {
        return c.said == Said::kDrawnBut && is(c.garment, c.words);
      });
      // A girth row is made wrong in drawn_body_test.cpp where no edit is.
      if (size_sweep::measuredAsGirth(row) && !held && !cased) continue;
      EXPECT_NE(held, cased) << g.name << ": \"" << narrow(row.broken.english) << "\" "
                             << (held ? "is held by its construction, yet has a wrong pattern" : "has no wrong pattern");
    }
  }
}

// A block that breaks several shapes names each with the values that make
// it, in one sentence, in both languages: shape rows and seam rows alike.
TEST_F(ShapeReport, EveryBrokenShapeIsNamedWithItsOwnValues) {
  struct Several {
    const char* garment;
    std::vector<Edit> edits;
    const wchar_t* english;
    const wchar_t* polish;
    // Set in the table as the defaults file gives them, not edited.
    bool filed = false;
  };
  const Several cases[] = {
      // Edits of a body (a grid of none is not built) are made through the
      // host, whose defaults are the shipped file's: report_words_test.cpp.
      // A size-52 waist and hip beside the intakes of the shipped ones: the
      // intakes, and what the waist, the hip and its ease make of them.
      {"BaseSkirt_Virura", {{L"ot", 940}, {L"obt", 1080}},
       L"its waist does not add up to half the waist girth with its ease: szp 15, szt 35, swb 80, where ot 940, "
       L"obt 1080, dk1 10 make szp 5, szt 20, swb 45",
       L"talia nie daje połowy obwodu talii z luzem: szp 15, szt 35, swb 80, gdzie ot 940, obt 1080, dk1 10 dają "
       L"szp 5, szt 20, swb 45",
       true},
  };
  for (const Several& c : cases) {
    const Garment& g = garments::named(c.garment);
    auto grid = garments::newGrid(g);
    // The edits alone differ from the defaults the report sets values back to;
    // those filed stand beside the rest of the shipped file's.
    Measurements table = c.filed ? garments::shippedMeasurements(g) : familyMeasurements(g.family);
    if (c.filed)
      for (const Edit& e : c.edits) table.setValue(e.key, e.value);
    grid->setMeasurements(table);
    if (!c.filed)
      for (const Edit& e : c.edits) grid->setMeasurementValue(e.key, e.value);
    const GridBuildReport report = grid->buildReport();
    ASSERT_TRUE(report.drawnBut()) << c.garment;
    EXPECT_EQ(narrow(brokenShapesText(report)), narrow(c.english)) << c.garment;
    zcSetHostLanguage(L"pl");
    EXPECT_EQ(narrow(brokenShapesText(report)), narrow(c.polish)) << c.garment;
    zcSetHostLanguage(L"");
  }
}

// Where the report says a point lies beyond the body, one does by the
// tests' own measure: farther from the base point than three times the
// largest body measurement; at the shipped values none is, nor is it said.
TEST_F(ShapeReport, APointSaidBeyondTheBodyLiesFarFromIt) {
  const ShapeCase cases[] = {
      {"BlouseBase", {{L"ZWo", 500}, {L"SyTy", 800}, {L"SySvXpTp", 900}, {L"DB", 1500}, {L"opx", 400}},
       Said::kDrawnBut, nullptr},
      {"BlouseBase", {}, Said::kDrawnBut, nullptr},
      {"BlouseSimple", {}, Said::kDrawnBut, nullptr},
  };
  constexpr double kFar = 3.0;
  for (const ShapeCase& c : cases) {
    const Garment& g = garments::named(c.garment);
    auto grid = garments::newGrid(g);
    // The defaults file's values, as a placement takes them.
    Measurements values = garments::shippedMeasurements(g);
    values.merge(shippedDefaults().readSection(g.family.section));
    grid->setMeasurements(values);
    const ZcGePoint3d base(-700.0, 1200.0, 0.0);
    grid->setBasePoint(base);
    for (const Edit& e : c.edits) grid->setMeasurementValue(e.key, e.value);
    // Every point named or drawn.
    double farthest = 0.0;
    const auto see = [&](const ZcGePoint3d& p) { farthest = std::max(farthest, p.distanceTo(base)); };
    ZcGiRecordingWorldDraw draw;
    grid->worldDraw(&draw);
    for (const auto& [name, p] : grid_testing::pointsOf(*grid).points()) see(p);
    for (const ZcGiPrimitive& p : draw.primitives()) {
      for (const ZcGePoint3d& q : p.points) see(q);
      for (int i = 0; i < p.fitPoints.length(); ++i) see(p.fitPoints[i]);
    }
    const double largest = size_sweep::largestBodyValue(g, grid->gridCalculator()->getMeasurements());
    ASSERT_GT(largest, 0.0) << c.garment;
    const GridBuildReport report = grid->buildReport();
    const bool said = std::find(report.build.broken.begin(), report.build.broken.end(),
                                &shape_words::kFarFromBody) != report.build.broken.end();
    EXPECT_EQ(said, !c.edits.empty()) << c.garment;
    EXPECT_EQ(farthest > kFar * largest, !c.edits.empty()) << c.garment << ": " << farthest << " mm, " << largest;
  }
}

// A grid is judged once, where it stands, and says the same words wherever
// it stands: a step that cannot make its point fails the computation, so no
// point of a grid stands at the drawing's origin to lie near the block at
// one place and far from it at another.
struct PlacedCase {
  const char* garment;
  // Set as a stored drawing brings them (outside their rules, some) or,
  // where `typed`, as the palette sets them.
  std::vector<Edit> edits;
  // Words the report says, among the shapes broken or, where not drawn,
  // the values it cannot be built from; null: none (it is not built at all).
  const wchar_t* words;
  bool typed = false;
};

// What the report says, all of it, for comparing one place with another.
std::wstring everythingSaid(const GridBuildReport& report) {
  return std::to_wstring(report.builds()) + std::to_wstring(report.drawnBut()) +
         std::to_wstring(report.drawsAllBut()) + L"|" + brokenShapesText(report) + L"|" +
         reportedMeasurementsText(report) + L"|" + outsideRulesText(report);
}

const ZcGePoint3d kPlaces[] = {{25000.0, -18000.0, 0.0}, {0.0, 0.0, 0.0}, {2000.0, 0.0, 0.0}};

// Each place's report of the grid of `c`, its words checked against the
// first place's.
void expectSaidAlikeEverywhere(const PlacedCase& c, const std::function<void(const GridBuildReport&)>& check) {
  const Garment& g = garments::named(c.garment);
  std::wstring first;
  for (const ZcGePoint3d& at : kPlaces) {
    const std::string where = std::string(c.garment) + " at " + std::to_string(at.x) + "," + std::to_string(at.y);
    auto grid = garments::newGrid(g);
    Measurements values = garments::shippedMeasurements(g);
    values.merge(shippedDefaults().readSection(g.family.section));
    if (!c.typed)
      for (const Edit& e : c.edits) values.setValue(e.key, e.value);
    grid->setMeasurements(values);
    grid->setBasePoint(at);
    if (c.typed)
      for (const Edit& e : c.edits) grid->setMeasurementValue(e.key, e.value);
    zcCommandLineTake();
    const GridBuildReport report = grid->buildReport();
    SCOPED_TRACE(where);
    check(report);
    const std::wstring said = everythingSaid(report);
    if (&at == &kPlaces[0])
      first = said;
    else
      EXPECT_EQ(narrow(said), narrow(first));
  }
}

// The far-point row as the report says it, in every garment, with the grid
// far from the drawing's origin and on it: the same words. The Ignatowski
// skirt's block is its three body measurements' alone, and no table of them
// puts a point beyond the body: its row is held by a body of none, which
// draws nothing and so is not built.
TEST_F(ShapeReport, TheFarPointRowIsSaidAlikeWhereverTheGridStands) {
  const wchar_t* const far = shape_words::kFarFromBody.english;
  const PlacedCase cases[] = {
      {"BaseSkirt_Virura", {{L"uzp", 30000}}, far},
      {"BaseSkirt_Vedavezudazid", {{L"dzp", 30000}}, far},
      {"BaseSkirt_Apuzo", {{L"CF", 20000}}, far},
      {"BaseSkirt_Ruzezaduv", {{L"dk1", 30000}}, far},
      {"BaseSkirt_Ignatowski", {{L"ZWo", 0}, {L"ot", 0}, {L"ob", 0}}, nullptr},
      {"FullCircle_Skirt", {{L"dk", 14000}}, far},
      {"HalfCircle_Skirt", {{L"dk", 14000}}, far},
      {"QuarterCircle_Skirt", {{L"dk", 14000}}, far},
      {"Skirt_Banana", {{L"obt", -1000}, {L"_dt4", 30000}}, far},
      {"Skirt_Bell", {{L"dk1", 30000}}, far},
      {"BaseTrousers_Virura", {{L"obt", 20000}}, far},
      {"BaseTrousers_Vedavezudazid", {{L"a", 20000}}, far},
      {"BaseTrousers_Aldrich", {{L"_dt1", 20000}}, far},
      {"Leggins", {{L"dK3", 20000}}, far},
      {"Jeans", {{L"DK", 20000}}, far},
      // Within the rules, as typed.
      {"BlouseBase", {{L"opx", 400}, {L"SyTy", 800}, {L"SySvXpTp", 900}, {L"DB", 1500}, {L"ZWo", 500}}, far, true},
      {"BlouseSimple", {{L"RX1", 30000}}, far},
      {"BlouseNoTuck", {{L"Sp", 30000}}, far},
      {"Princesse", {{L"_dt2", 30000}}, far},
      {"Kimono", {{L"SL", 30000}}, far},
      {"DressBase", {{L"DD", 30000}}, far},
      {"ShirtBase", {{L"Slz", 30000}}, far},
  };
  std::vector<std::string> covered;
  for (const PlacedCase& c : cases) {
    covered.emplace_back(c.garment);
    expectSaidAlikeEverywhere(c, [&c](const GridBuildReport& report) {
      if (!c.words) {
        EXPECT_FALSE(report.builds());
        EXPECT_FALSE(report.drawnBut());
        return;
      }
      EXPECT_TRUE(report.drawnBut()) << narrow(everythingSaid(report));
      EXPECT_NE(brokenShapesText(report).find(c.words), std::wstring::npos) << narrow(brokenShapesText(report));
    });
  }
  for (const Garment& g : garments::kAll)
    EXPECT_NE(std::find(covered.begin(), covered.end(), g.name), covered.end()) << g.name << " has no case";
}

// Bodies whose construction once left a point at the drawing's origin and
// drew lines to it, said one way near the origin and another far from it:
// now each cannot be built, and says so alike everywhere, naming its value.
TEST_F(ShapeReport, AStepThatCannotMakeItsPointIsSaidAlikeWhereverTheGridStands) {
  const PlacedCase cases[] = {
      // The sleeve narrowed until the hem's width falls short of its drop,
      // then past the sleeve's width (which, squared, drew a hem again).
      {"BlouseBase", {{L"dK5", 160}}, L"dK5 160", true},
      {"BlouseBase", {{L"dK5", 250}}, L"dK5 250", true},
      {"BlouseNoTuck", {{L"Rv1", 180}}, L"Rv1 180", true},
      {"BaseTrousers_Virura", {{L"LBT", 80}}, L"LBT 80", true},
  };
  for (const PlacedCase& c : cases)
    expectSaidAlikeEverywhere(c, [&c](const GridBuildReport& report) {
      EXPECT_FALSE(report.builds());
      EXPECT_FALSE(report.drawnBut());
      EXPECT_NE(reportedMeasurementsText(report).find(c.words), std::wstring::npos)
          << narrow(reportedMeasurementsText(report));
    });
}

// The names of `checks` (points, and the measurement a slack takes) that a
// block with `points` built from `values` lacks.
std::vector<std::string> namesLacking(std::span<const ShapeCheck> checks, const NamedPoints& points,
                                      const Measurements& values) {
  std::vector<std::string> lacking;
  for (const ShapeCheck& check : checks) {
    std::vector<KeyView> names{check.point, check.from};
    if (check.way == ShapeCheck::Way::kAlong) names.insert(names.end(), {check.lineStart, check.lineEnd});
    for (const KeyView& name : names)
      if (!points.hasPoint(name)) lacking.push_back(narrow(check.broken.english) + ": point " + name.str().toUtf8());
    if (!check.slack.view().empty() && !values.hasValue(check.slack))
      lacking.push_back(narrow(check.broken.english) + ": key " + check.slack.str().toUtf8());
  }
  return lacking;
}

// A shape row whose points its block lacks is skipped as not applying, so
// a misspelt name would turn a check off unseen: every name a garment's
// table gives is one its block, built from the shipped values, has.
TEST_F(ShapeReport, EveryShapeRowNamesPointsItsBlockHas) {
  for (const Garment& g : garments::kAll) {
    auto grid = garments::newGrid(g);
    grid->setMeasurements(garments::shippedMeasurements(g));
    grid->setBasePoint(ZcGePoint3d::kOrigin);
    const GridCalculator& calculator = *grid->gridCalculator();
    ASSERT_GT(calculator.namedPoints().size(), 0) << g.name;
    for (const std::string& name :
         namesLacking(calculator.shapeChecks(), calculator.namedPoints(), calculator.getMeasurements()))
      ADD_FAILURE() << g.name << ": " << name << ", which its block lacks";
    // A misspelt row is found: both its points and its slack's key.
    const ShapeCheck misspelt[] = {
        {L"D9x", ShapeCheck::Way::kDown, L"D9y", shape_words::kHemAboveHipLine, L"", L"", L"ZW9x"}};
    EXPECT_EQ(namesLacking(misspelt, calculator.namedPoints(), calculator.getMeasurements()).size(), 3u)
        << g.name;
  }
}

// The self-test's bodies are sound: every calculator case's block holds its
// family's shapes, and every grid an entity case places builds.
TEST_F(ShapeReport, NoSelfTestValueIsReported) {
  const CalculatorCaseData* calculatorCases[] = {
      &blouse_cases::t_blouse_simple_calculator,       &blouse_cases::t_blouse_base_calculator,
      &blouse_cases::t_blouse_NoTuck_calculator,       &dress_cases::t_dress_base_calculator,
      &kimono_princesse_cases::t_kimono_calculator,    &kimono_princesse_cases::t_blouse_Princesse_calculator,
      &shirt_cases::t_shirt_base_calculator,           &skirt_cases::t_baseSkirt_Ignatowski_calculator,
      &skirt_cases::t_bananaSkirt_calculator,          &skirt_cases::t_bellSkirt_calculator,
      &trouser_cases::t_baseTViruraCalculator,         &trouser_cases::t_baseTAldrichCalculator,
      &trouser_cases::t_baseTVedavezudazidCalculator,  &trouser_cases::t_LegginsCalculator,
      &trouser_cases::t_Jeans_calculator,
  };
  for (const CalculatorCaseData* c : calculatorCases) {
    std::unique_ptr<GridCalculator> calculator(c->calculator()());
    const Measurements table = grid_testing::caseMeasurements(c->family, c->fixedValues);
    const NamedPoints points = grid_testing::pointsOf(*calculator, table);
    const ShapeCheck* broken = brokenShape(calculator->shapeChecks(), points, table);
    EXPECT_EQ(broken, nullptr) << narrow(c->name) << ": " << (broken ? narrow(broken->broken.english) : "");
    // Drawn as its garment's grid, its seams sew together too.
    for (const Garment& g : garments::kAll) {
      auto grid = garments::newGrid(g);
      const GridCalculator& drawn = *grid->gridCalculator();
      const GridCalculator& computed = *calculator;
      if (typeid(drawn) != typeid(computed)) continue;
      grid->setMeasurements(table);
      grid->setBasePoint(ZcGePoint3d::kOrigin);
      const GridBuildReport report = grid->buildReport();
      EXPECT_TRUE(report.builds()) << narrow(c->name) << ": " << narrow(report.brokenText());
    }
  }
  const EntityCaseData* entityCases[] = {
      &blouse_cases::t_blouse_simple,        &blouse_cases::t_blouse_base,
      &blouse_cases::t_blouse_NoTuck,        &dress_cases::t_dress_base,
      &kimono_princesse_cases::t_kimono,     &kimono_princesse_cases::t_blouse_Princesse,
      &shirt_cases::t_shirt_base,            &skirt_cases::t_addBaseSkirt,
      &skirt_cases::t_addFullCircleSkirt,    &skirt_cases::t_addHalfCircleSkirt,
      &skirt_cases::t_addQuarterCircleSkirt, &skirt_cases::t_addBaseSkirtIgnatowski,
      &skirt_cases::t_addbananaSkirt,        &skirt_cases::t_addbellSkirt,
      &trouser_cases::t_baseTVirura,         &trouser_cases::t_baseTAldrich,
      &trouser_cases::t_AddLeggins,          &trouser_cases::t_addJeans,
  };
  for (const EntityCaseData* c : entityCases) {
    const EntityRecipe recipe = c->entity();
    std::unique_ptr<DynamicGridEnt> grid(static_cast<DynamicGridEnt*>(recipe.create()));
    grid->setMeasurements(grid_testing::caseMeasurements(c->family, c->fixedValues));
    grid->setBasePoint(c->basePoint);
    const GridBuildReport report = grid->buildReport();
    EXPECT_TRUE(report.builds()) << narrow(c->name) << ": " << narrow(report.brokenText()) << " "
                                 << narrow(reportedMeasurementsText(report));
  }
}

// A grid says the same words wherever it stands: no step leaves its point
// at the drawing's origin, nearer to or farther from the block as the grid
// stands, and the report judges the block in its own place. Every wrong
// pattern above, and a dress given "opx" 0 (a defaults file's "960 mm"), at
// four base points.
TEST_F(ShapeReport, AGridsWordsDoNotMoveWithIt) {
  std::vector<ShapeCase> cases = wrongPatterns();
  cases.push_back({"DressBase", {{L"opx", 0}}, Said::kDrawnBut, nullptr, true});
  for (const ShapeCase& c : cases) {
    const Garment& g = garments::named(c.garment);
    Measurements values = garments::shippedMeasurements(g);
    for (const Edit& e : c.edits) values.setValue(e.key, e.value);
    const auto words = [&](const ZcGePoint3d& base) {
      auto grid = garments::newGrid(g);
      grid->setMeasurements(values);
      grid->setBasePoint(base);
      ZcGiRecordingWorldDraw draw;
      grid->worldDraw(&draw);
      const GridBuildReport report = grid->buildReport();
      zcCommandLineTake();
      return std::to_string(report.builds()) + " " + narrow(report.brokenText()) + " " +
             std::to_string(report.build.broken.size()) + ": " + narrow(measurementsText(report.measurements));
    };
    const std::string atOrigin = words(ZcGePoint3d::kOrigin);
    for (const ZcGePoint3d base : {ZcGePoint3d(1000, 0, 0), ZcGePoint3d(2000, 0, 0), ZcGePoint3d(-36000, 0, 0),
                                   ZcGePoint3d(-700, 1200, 40)})
      EXPECT_EQ(words(base), atOrigin) << c.garment << " at " << base.x << ", " << base.y;
  }
}

// A grid given no body (every value 0, as a defaults file without its
// section leaves a family without built-in values; or its girths 0 beside
// a height, whose computation may run to its end quietly) draws nothing of
// its garment: it is not built, names what it is drawn from, and draws
// nothing at any redraw; where it breaks no shape, it says it cannot be
// built.
TEST_F(ShapeReport, AGridOfNoBodyIsNotBuilt) {
  enum class Body { kNone, kNoGirth };
  for (const Garment& g : garments::kAll)
    for (const Body body : {Body::kNone, Body::kNoGirth}) {
      auto grid = garments::newGrid(g);
      const std::wstring_view className = grid->isA()->name();
      Measurements values = body == Body::kNone ? Measurements() : garments::shippedMeasurements(g);
      for (const wchar_t* key : g.family.filerKeys) {
        const MeasurementRule* rule = measurementRule(className, key);
        if (body == Body::kNone || (rule && rule->kind == MeasurementKind::kBodyGirth)) values.setValue(key, 0.0);
      }
      const std::string where = std::string(g.name) + (body == Body::kNone ? ", no value" : ", no girth");
      grid->setMeasurements(values);
      grid->setBasePoint(ZcGePoint3d(300, 200, 0));
      const GridBuildReport report = grid->buildReport();
      EXPECT_FALSE(report.builds()) << where;
      EXPECT_FALSE(report.measurements.empty()) << where;
      for (int redraw = 0; redraw < 2; ++redraw) {
        ZcGiRecordingWorldDraw drawn;
        grid->worldDraw(&drawn);
        EXPECT_EQ(drawn.primitiveCount(), 0u) << where << ", redraw " << redraw;
      }
      zcCommandLineTake();
    }
}

}  // namespace
