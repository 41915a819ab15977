// The three placement commands over every keyword: the grid created, its
// measurements, its place, and nothing left behind when the drag does not
// end with a pick.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "GridCatalogue.h"
#include "INI.h"
#include "MeasurementRules.h"
#include "UiModuleFixture.h"

namespace {

struct CommandCase {
  const wchar_t* command;
  const PlacementCommand& (*table)();
};

const CommandCase kCommandCases[] = {
    {L"SKIRT", &skirtCommand},
    {L"CircleSkirt", &circleSkirtCommand},
    {L"SelvarTrousers", &trousersCommand},
};

using Placement = UiModuleFixture;

TEST_F(Placement, EveryKeywordPlacesItsGridWithTheDefaultsOnAPick) {
  install();
  ASSERT_TRUE(loadUi());
  for (const CommandCase& c : kCommandCases) {
    for (const PlacementKeyword& row : c.table().keywords) {
      SCOPED_TRACE(CString(row.keyword).toUtf8());
      const std::size_t before = entities().size();
      // A sample on the way, then the pick.
      run(c.command, {row.keyword, L"hover 5,5", L"120,-40,3"});
      const auto ids = entities();
      ASSERT_EQ(ids.size(), before + 1);
      const Measurements expected = familyMeasurements(row.family);
      ASSERT_FALSE(expected.isEmpty()) << "the shipped defaults have the section";
      withGrid(ids.back(), [&](const std::wstring& className, DynamicGridEnt* grid) {
        EXPECT_EQ(className, row.className);
        ASSERT_NE(grid, nullptr);
        for (const auto& [key, value] : expected.values()) EXPECT_EQ(grid->getMeasurement(key), value) << key.toUtf8();
        EXPECT_EQ(grid->getBasePoint(), ZcGePoint3d(120, -40, 3));
      });
    }
  }
}

TEST_F(Placement, CancelOrEndOfInputLeavesNothing) {
  install();
  ASSERT_TRUE(loadUi());
  for (const CommandCase& c : kCommandCases) {
    const wchar_t* keyword = c.table().keywords.front().keyword;
    const std::vector<std::vector<std::wstring>> sessions = {
        {L"*Cancel*"},                          // at the prompt
        {keyword, L"*Cancel*"},                 // during the drag
        {keyword, L"hover 1,1", L"*Cancel*"},   // after a sample
        {keyword},                              // input ends during the drag
        {L"notAKeyword", L"", L"x", L"y", L"z"},// wrong answers run out
    };
    for (const auto& answers : sessions) {
      const std::size_t live = zcrxLiveAllocations();
      run(c.command, answers);
      EXPECT_TRUE(entities().empty()) << CString(c.command).toUtf8();
      EXPECT_EQ(zcrxLiveAllocations(), live) << CString(c.command).toUtf8() << " " << answers.size();
      zcedInputReset();
    }
  }
}

TEST_F(Placement, ASampleCloserThanTheMinimumChangesNothing) {
  install();
  ASSERT_TRUE(loadUi());
  // The first sample at the origin itself is no move; the pick there places
  // the grid where it was made.
  run(L"SKIRT", {L"wgApuzzo", L"hover 0.00005,0", L"0,0"});
  const auto ids = entities();
  ASSERT_EQ(ids.size(), 1u);
  withGrid(ids.back(), [](const std::wstring& className, DynamicGridEnt* grid) {
    EXPECT_EQ(className, L"BaseSkirt_Apuzo");
    EXPECT_EQ(grid->getBasePoint(), ZcGePoint3d::kOrigin);
  });
}

TEST_F(Placement, TheDatabaseModuleUnloadedAndLoadedAgainIsFoundAfresh) {
  install();
  ASSERT_TRUE(loadUi());
  run(L"SKIRT", {L"wgViruraa", L"1,1"});
  ASSERT_EQ(zcDocManager->newDrawing(), Zcad::eOk);
  ASSERT_TRUE(zcrxDynamicLinker()->unloadModule(L"SelvarDB.zrx", false));
  const std::wstring printed = run(L"SKIRT", {L"wgViruraa", L"1,1"});
  EXPECT_NE(printed.find(L"\nT47110: SelvarDB.zrx\n"), std::wstring::npos);  // the test texts: number and argument
  ASSERT_TRUE(zcrxDynamicLinker()->loadModule(path("SelvarDB.zrx").c_str(), false));
  run(L"SKIRT", {L"wgViruraa", L"2,2"});
  ASSERT_EQ(entities().size(), 1u);
}

// A grid's starting measurements follow the defaults file as it is now,
// though every grid of a drawing shares what the last reading made.
// Puts a section before the shipped one of that name, which it hides.
std::size_t occurrences(const std::wstring& text, const std::wstring& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

void prependSection(const fs::path& file, const wchar_t* section, const std::wstring& lines) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  ASSERT_TRUE(bytes.starts_with("\xFF\xFE"));
  std::string added;
  for (wchar_t ch : L"[" + std::wstring(section) + L"]\r\n" + lines) {
    added += static_cast<char>(ch & 0xFF);
    added += static_cast<char>(ch >> 8);
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.insert(2, added);
}

TEST_F(Placement, AnEditedDefaultsFileIsWhatTheNextGridStartsWith) {
  install();
  ASSERT_TRUE(loadUi());
  const PlacementKeyword& row = skirtCommand().keywords.front();
  const Measurements shipped = familyMeasurements(row.family);
  ASSERT_FALSE(shipped.isEmpty());
  const CString key = shipped.values().front().first;
  prependSection(folder / "Config" / "SelvarDefaults.ini", row.family.section, key.str() + L"=1234.5\r\n");

  EXPECT_EQ(familyMeasurements(row.family).getValue(key), 1234.5);
  run(L"SKIRT", {row.keyword, L"0,0"});
  const auto ids = entities();
  ASSERT_FALSE(ids.empty());
  withGrid(ids.back(), [&](const std::wstring&, DynamicGridEnt* grid) {
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getMeasurement(key), 1234.5);
  });
}

// Placing a grid checks the defaults file once per reading: the next grid of
// the class starts from the very table the first did, faults and all,
// until the file is read again.
TEST_F(Placement, TheDefaultsFileIsCheckedOncePerReading) {
  install();
  ASSERT_TRUE(loadUi());
  const PlacementKeyword& row = skirtCommand().keywords[1];
  const fs::path file = folder / "Config" / "SelvarDefaults.ini";
  // A fault makes the checked table the family's own, not the file's.
  prependSection(file, row.family.section, L"ot = 780\r\ndzt = 300\r\n");
  const StartingMeasurements first = startingMeasurements(row.className, row.family);
  ASSERT_FALSE(first.faults.empty());
  const StartingMeasurements again = startingMeasurements(row.className, row.family);
  EXPECT_TRUE(again.table.sharesTableWith(first.table));
  EXPECT_EQ(again.faults.size(), first.faults.size());
  prependSection(file, row.family.section, L"ot = 1234.5\r\n");
  const StartingMeasurements edited = startingMeasurements(row.className, row.family);
  EXPECT_FALSE(edited.table.sharesTableWith(first.table));
  EXPECT_EQ(edited.table.getValue(L"ot"), 1234.5);
}

// The grids of a drawing are read one after another, each setting its filed
// values in a copy of its family's starting measurements: the next grid
// finds its keys in the one set the grids before it drew with, not by a
// search of its own (what OPEN of many grids pays).
TEST_F(Placement, GridsOfAFamilyReadOneAfterAnotherShareItsKeys) {
  install();
  ASSERT_TRUE(loadUi());
  for (const CatalogueEntry& entry : catalogueEntries()) {
    SCOPED_TRACE(CString(entry.className).toUtf8());
    Measurements drawn = familyMeasurements(entry.family);
    ASSERT_FALSE(drawn.isEmpty());
    const auto [key, value] = drawn.values().back();
    drawn.setValue(key, value + 1.0);
    EXPECT_EQ(drawn.getValue(key), value + 1.0);
    Measurements next = familyMeasurements(entry.family);
    next.setValue(key, value + 2.0);
    EXPECT_TRUE(next.sharesKeysWith(drawn));
  }
}

// The shipped defaults file (UTF-16LE with BOM) as text.
std::wstring shippedDefaults(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::wstring text;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return text;
}

std::wstring replaced(std::wstring text, const std::wstring& from, const std::wstring& to) {
  const std::size_t at = text.find(from);
  return at == std::wstring::npos ? text : text.replace(at, from.size(), to);
}

// A defaults file saved as UTF-8 without a byte-order mark gives its
// measurements; a section that gives none is said once the grid is placed,
// naming the grid, the section and the file. A section with some keys
// gives those; the keys it lacks read as 0, each said on its own line.
TEST_F(Placement, ADefaultsFileInUtf8ReadsAndASectionWithoutMeasurementsIsSaid) {
  install();
  ASSERT_TRUE(loadUi());
  const fs::path file = folder / "Config" / "SelvarDefaults.ini";
  const std::wstring shipped = shippedDefaults(file);
  const std::wstring header = L"[BaseSkirt-Virura]\r\n";
  ASSERT_NE(shipped.find(header), std::wstring::npos);
  const PlacementKeyword& row = skirtCommand().keywords[1];
  ASSERT_EQ(std::wstring_view(row.className), L"BaseSkirt_Virura");
  const Measurements expected = familyMeasurements(row.family);
  ASSERT_GT(expected.getValue(L"ot"), 0.0);
  struct Case {
    const char* what;
    std::string bytes;
    const wchar_t* said;  // the text number said of the section, if any
    double ot;  // the placed grid's waist
  };
  const std::string utf8 = CString(shipped).toUtf8();
  const Case cases[] = {
      {"UTF-8 without BOM", utf8, nullptr, expected.getValue(L"ot")},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8, nullptr, expected.getValue(L"ot")},
      {"no such section", CString(replaced(shipped, header, L"[Kimono]\r\n")).toUtf8(), L"T47161", 0.0},
      {"the section holds no key", CString(replaced(shipped, header, header + L"[Other]\r\n")).toUtf8(), L"T47122",
       0.0},
      {"a section of one key", CString(replaced(shipped, header, header + L"ot = 700\r\n[Other]\r\n")).toUtf8(),
       nullptr, 700.0},
  };
  const std::wstring said = L": BaseSkirt_Virura, BaseSkirt-Virura, " + file.wstring() + L"\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    const std::wstring printed = run(L"SKIRT", {row.keyword, L"hover 5,5", L"10,10"});
    EXPECT_EQ(occurrences(printed, said), c.said ? 1u : 0u) << CString(printed).toUtf8();
    if (c.said) {
      EXPECT_EQ(occurrences(printed, L"\n" + std::wstring(c.said) + said), 1u) << CString(printed).toUtf8();
    }
    const auto ids = entities();
    ASSERT_FALSE(ids.empty());
    withGrid(ids.back(), [&](const std::wstring&, DynamicGridEnt* grid) {
      ASSERT_NE(grid, nullptr);
      EXPECT_EQ(grid->getMeasurement(L"ot"), c.ot);
      if (!c.said && c.ot == expected.getValue(L"ot")) {
        for (const auto& [key, value] : expected.values()) EXPECT_EQ(grid->getMeasurement(key), value) << key.toUtf8();
      }
    });
  }
  // Cancelled, nothing is placed and nothing said.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "[Other]\n";
  EXPECT_EQ(run(L"SKIRT", {row.keyword, L"*Cancel*"}).find(L"T4716"), std::wstring::npos);
}

// What the defaults file gives a grid is held to the rules a typed value is
// held to: a misspelt key, a key the section lacks, a value that is no
// number alone and one its rule refuses are each said once as the grid is
// placed, and none of them reaches the grid: it takes 0 (the family's
// built-in value where it has one) and says so. The dialog shows the rows
// the grid gets, and says what of the file its rows still hold.
TEST_F(Placement, WhatTheDefaultsFileGivesIsHeldToTheRulesAndEachFaultSaidOnce) {
  install();
  ASSERT_TRUE(loadUi());
  const fs::path file = folder / "Config" / "SelvarDefaults.ini";
  std::wstring text = shippedDefaults(file);
  for (const auto& [from, to] : {std::pair<std::wstring, std::wstring>{L"TB = 200", L"TP = 190"},
                                 {L"dzp = 60", L"dzp = 6 cm"},
                                 {L"TD = 640", L"TD = 1800"},
                                 {L"Shrink = 0.2", L"Shrink = 20"}}) {
    ASSERT_NE(text.find(from), std::wstring::npos) << CString(from).toUtf8();
    text = replaced(text, from, to);
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << CString(text).toUtf8();
  const std::wstring in = L", BaseSkirt-Virura, " + file.wstring();
  const std::wstring faults[] = {
      L"\nT47153: BaseSkirt_Virura, TP, \"TP = 190\"" + in + L"\n",
      L"\nT47152: BaseSkirt_Virura, TB, 0 mm" + in + L"\n",
      L"\nT47155: BaseSkirt_Virura, TD, 0 mm" + in +
          L", \"TD = 1800\", 1800 mm, a skirt length is a length from 100 to 1600 mm\n",
      L"\nT47154: BaseSkirt_Virura, dzp, 0 mm" + in + L", \"dzp = 6 cm\", 6 cm\n",
  };
  const PlacementKeyword& virura = skirtCommand().keywords[1];
  ASSERT_EQ(std::wstring_view(virura.className), L"BaseSkirt_Virura");
  const std::wstring printed = run(L"SKIRT", {virura.keyword, L"hover 5,5", L"10,10"});
  for (const std::wstring& fault : faults)
    EXPECT_EQ(occurrences(printed, fault), 1u) << CString(fault).toUtf8() << "\n" << CString(printed).toUtf8();
  EXPECT_EQ(occurrences(printed, L"T4715"), 4u) << CString(printed).toUtf8();
  ASSERT_EQ(entities().size(), 1u);
  withGrid(entities().back(), [](const std::wstring&, DynamicGridEnt* grid) {
    EXPECT_EQ(grid->getMeasurement(L"TB"), 0.0);
    EXPECT_EQ(grid->getMeasurement(L"TD"), 0.0);
    EXPECT_EQ(grid->getMeasurement(L"dzp"), 0.0);
    EXPECT_EQ(grid->getMeasurement(L"TP"), 0.0);
    EXPECT_EQ(grid->getMeasurement(L"ot"), 780.0);
  });
  // The grid's per cent in the unit the dialog shows it; the file's
  // fraction as the file gives it, with its rule in the same unit.
  const PlacementKeyword* leggings = nullptr;
  for (const PlacementKeyword& r : trousersCommand().keywords)
    if (std::wstring_view(r.className) == L"Leggins") leggings = &r;
  if (leggings) {
    const std::wstring said = run(L"SelvarTrousers", {leggings->keyword, L"10,10"});
    EXPECT_EQ(occurrences(said, L"\nT47155: Leggins, Shrink, 0 %, Leggins, " + file.wstring() +
                                    L", \"Shrink = 20\", 20, a shrink is a fraction from 0 to under 1, 0.2 for 20 %\n"),
              1u)
        << CString(said).toUtf8();
    withGrid(entities().back(), [](const std::wstring&, DynamicGridEnt* grid) {
      EXPECT_EQ(grid->getMeasurement(L"Shrink"), 0.0);
    });
  }
  // The dialog: no row for the misspelt key, a row for the one it lacks;
  // what the user typed over is no longer the file's to say.
  const std::size_t before = entities().size();
  const std::wstring dialog =
      run(L"SelvarGrids", {L"1 = 1", L"2 = 2", L"TB = 190", L"TD = 640", L"show", L"click 1", L"20,20", L"cancel"});
  ASSERT_EQ(entities().size(), before + 1);
  const ShownDialog& shown = presenter.shows.back();
  const auto rowNamed = [&shown](const wchar_t* name) {
    return std::find_if(shown.rows.begin(), shown.rows.end(), [name](const ShownRow& r) { return r.name == name; });
  };
  EXPECT_EQ(rowNamed(L"TP"), shown.rows.end());
  ASSERT_NE(rowNamed(L"TB"), shown.rows.end());
  EXPECT_EQ(rowNamed(L"TB")->value, L"190");
  EXPECT_EQ(occurrences(dialog, faults[0]), 1u) << CString(dialog).toUtf8();
  EXPECT_EQ(occurrences(dialog, faults[3]), 1u) << CString(dialog).toUtf8();
  EXPECT_EQ(occurrences(dialog, L"T4715"), 2u) << CString(dialog).toUtf8();
  withGrid(entities().back(), [](const std::wstring&, DynamicGridEnt* grid) {
    EXPECT_EQ(grid->getMeasurement(L"TB"), 190.0);
    EXPECT_EQ(grid->getMeasurement(L"TD"), 640.0);
  });
}

// The Virura skirt's intakes close its waist. A defaults file that gives a
// waist with intakes spread for another has the placement say the waist
// does not add up; one that gives the waist but none of its intakes has
// them spread from it, as typing the waist in the palette spreads them,
// and says each is missing with the value spread.
TEST_F(Placement, TheWaistTheDefaultsFileGivesIsClosedOrSaid) {
  install();
  ASSERT_TRUE(loadUi());
  const fs::path file = folder / "Config" / "SelvarDefaults.ini";
  const std::wstring shipped = shippedDefaults(file);
  const std::wstring intakes = L"szp = 15\r\nszt = 35\r\nswb = 80\r\n";
  ASSERT_NE(shipped.find(L"ot = 780"), std::wstring::npos);
  ASSERT_NE(shipped.find(intakes), std::wstring::npos);
  const PlacementKeyword& virura = skirtCommand().keywords[1];
  ASSERT_EQ(std::wstring_view(virura.className), L"BaseSkirt_Virura");

  std::ofstream(file, std::ios::binary | std::ios::trunc) << CString(replaced(shipped, L"ot = 780", L"ot = 600")).toUtf8();
  const std::wstring unclosed = run(L"SKIRT", {virura.keyword, L"hover 5,5", L"10,10"});
  const std::wstring said = L"\nT47140: BaseSkirt_Virura, its waist does not add up to half the waist girth with its ease: ";
  ASSERT_EQ(occurrences(unclosed, said), 1u) << CString(unclosed).toUtf8();
  // The intakes, and what the waist the intakes do not close makes of them.
  const std::size_t at = unclosed.find(said) + said.size();
  const std::wstring named = unclosed.substr(at, unclosed.find(L'\n', at) - at);
  EXPECT_EQ(named, L"szp 15, szt 35, swb 80, where ot 600, obt 1040, dk1 10 make szp 25, szt 60, swb 135")
      << CString(named).toUtf8();

  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << CString(replaced(replaced(shipped, L"ot = 780", L"ot = 700"), intakes, L"")).toUtf8();
  const std::wstring spread = run(L"SKIRT", {virura.keyword, L"hover 5,5", L"10,10"});
  EXPECT_EQ(spread.find(L"T47140"), std::wstring::npos) << CString(spread).toUtf8();
  const std::wstring in = L", BaseSkirt-Virura, " + file.wstring() + L"\n";
  for (const wchar_t* missing : {L"\nT47152: BaseSkirt_Virura, szp, 20 mm", L"\nT47152: BaseSkirt_Virura, szt, 45 mm",
                                 L"\nT47152: BaseSkirt_Virura, swb, 105 mm"})
    EXPECT_EQ(occurrences(spread, missing + in), 1u) << CString(missing).toUtf8() << "\n" << CString(spread).toUtf8();
  ASSERT_EQ(entities().size(), 2u);
  withGrid(entities().back(), [](const std::wstring&, DynamicGridEnt* grid) {
    EXPECT_EQ(grid->getMeasurement(L"ot"), 700.0);
    EXPECT_EQ(grid->getMeasurement(L"swb"), 105.0);
    EXPECT_EQ(grid->getMeasurement(L"szt"), 45.0);
    EXPECT_EQ(grid->getMeasurement(L"szp"), 20.0);
  });
  // The dialog shows the values spread, and places them.
  const std::wstring dialog = run(L"SelvarGrids", {L"1 = 1", L"2 = 2", L"show", L"click 1", L"20,20", L"cancel"});
  ASSERT_EQ(entities().size(), 3u);
  const ShownDialog& shown = presenter.shows.back();
  for (const auto& [name, value] : {std::pair{L"swb", L"105"}, {L"szt", L"45"}, {L"szp", L"20"}}) {
    const auto row = std::find_if(shown.rows.begin(), shown.rows.end(), [name](const ShownRow& r) { return r.name == name; });
    ASSERT_NE(row, shown.rows.end()) << CString(name).toUtf8();
    EXPECT_EQ(row->value, value) << CString(name).toUtf8();
  }
  EXPECT_EQ(dialog.find(L"T47140"), std::wstring::npos) << CString(dialog).toUtf8();
  withGrid(entities().back(), [](const std::wstring&, DynamicGridEnt* grid) {
    EXPECT_EQ(grid->getMeasurement(L"swb"), 105.0);
  });
}

// The Virura skirt's intakes are made of the waist, the hip and the hip's
// ease: a new value of any of them spreads the three anew, alike where the
// defaults file gives it without intakes, where the palette changes it and
// where a dialog row does, and the waist then closes.
TEST_F(Placement, TheIntakesAreSpreadAfterEveryValueTheyAreMadeOf) {
  install();
  ASSERT_TRUE(loadUi());
  const fs::path file = folder / "Config" / "SelvarDefaults.ini";
  const std::wstring shipped = shippedDefaults(file);
  const std::wstring intakes = L"szp = 15\r\nszt = 35\r\nswb = 80\r\n";
  ASSERT_NE(shipped.find(intakes), std::wstring::npos);
  const PlacementKeyword& virura = skirtCommand().keywords[1];
  ASSERT_EQ(std::wstring_view(virura.className), L"BaseSkirt_Virura");
  struct Case {
    const wchar_t* key;
    const wchar_t* shippedValue;
    const wchar_t* value;
    double swb, szt, szp;
  };
  // The shipped ot 780, obt 1040, dk1 10 leave an intake of 130: 80, 35, 15.
  const Case cases[] = {
      {L"ot", L"780", L"700", 105, 45, 20},   // intake 170
      {L"obt", L"1040", L"1060", 85, 40, 15}, // 140
      {L"dk1", L"10", L"20", 85, 40, 15},     // 140
      {L"dk1", L"10", L"0", 75, 30, 15},      // 120
  };
  const auto holds = [&](const Case& c, const char* how) {
    withGrid(entities().back(), [&](const std::wstring&, DynamicGridEnt* grid) {
      const std::string what = CString(c.key).toUtf8() + " " + CString(c.value).toUtf8() + ", " + how;
      EXPECT_EQ(grid->getMeasurement(c.key), std::stod(CString(c.value).toUtf8())) << what;
      EXPECT_EQ(grid->getMeasurement(L"swb"), c.swb) << what;
      EXPECT_EQ(grid->getMeasurement(L"szt"), c.szt) << what;
      EXPECT_EQ(grid->getMeasurement(L"szp"), c.szp) << what;
    });
  };
  for (const Case& c : cases) {
    const std::wstring given = std::wstring(c.key) + L" = " + c.value;
    const std::wstring line = std::wstring(c.key) + L" = " + c.shippedValue + L"\r\n";
    ASSERT_NE(shipped.find(line), std::wstring::npos) << CString(line).toUtf8();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << CString(replaced(replaced(shipped, line, given + L"\r\n"), intakes, L"")).toUtf8();
    const std::wstring fromFile = run(L"SKIRT", {virura.keyword, L"hover 5,5", L"10,10"});
    EXPECT_EQ(fromFile.find(L"T47140"), std::wstring::npos) << CString(fromFile).toUtf8();
    holds(c, "from the defaults file");

    std::ofstream(file, std::ios::binary | std::ios::trunc) << CString(shipped).toUtf8();
    run(L"SKIRT", {virura.keyword, L"hover 5,5", L"10,10"});
    ZcDbEntity* entity = nullptr;
    ASSERT_EQ(zcdbOpenObject(entity, entities().back(), ZcDb::kForWrite), Zcad::eOk);
    asDynamicGridEnt(entity)->setMeasurementValue(c.key, std::stod(CString(c.value).toUtf8()));
    entity->close();
    holds(c, "in the palette");

    const std::wstring fromRow = run(L"SelvarGrids", {L"1 = 1", L"2 = 2", given, L"click 1", L"20,20", L"cancel"});
    EXPECT_EQ(fromRow.find(L"T47140"), std::wstring::npos) << CString(fromRow).toUtf8();
    holds(c, "in a dialog row");
  }
}

// The sentence of a grid a defaults file gives wrong names what the file
// gave that the shape reads, each shape and each clause once: intakes
// spread for another waist are named with what the file's waist, hip and
// ease make of them, and a line that fails in any way is said alike.
TEST_F(Placement, TheDefaultsFilesWrongGridIsNamedByWhatTheFileGave) {
  install();
  ASSERT_TRUE(loadUi());
  const fs::path file = folder / "Config" / "SelvarDefaults.ini";
  const std::wstring shipped = shippedDefaults(file);
  struct Case {
    const char* what;
    std::vector<std::pair<std::wstring, std::wstring>> edits;  // lines of the shipped file and what stands instead
    std::size_t keyword;                                       // of the SKIRT command
    const wchar_t* said;                                       // the grid's sentence, after its class name
  };
  const Case cases[] = {
      {"a size-52 waist and hip with the shipped intakes",
       {{L"ot = 780", L"ot = 940"}, {L"obt = 1040", L"obt = 1080"}},
       1,
       L"T47140: BaseSkirt_Virura, its waist does not add up to half the waist girth with its ease: szp 15, szt 35, "
       L"swb 80, where ot 940, obt 1080, dk1 10 make szp 5, szt 20, swb 45"},
      {"more ease at the hip with the shipped intakes",
       {{L"dk1 = 10", L"dk1 = 20"}},
       1,
       L"T47140: BaseSkirt_Virura, its waist does not add up to half the waist girth with its ease: szt 35, swb 80, "
       L"where ot 780, obt 1040, dk1 20 make szt 40, swb 85"},
      {"a side intake changed", {{L"swb = 80", L"swb = 90"}}, 1,
       L"T47140: BaseSkirt_Virura, its waist does not add up to half the waist girth with its ease: swb 90, where "
       L"ot 780, obt 1040, dk1 10 make swb 80"},
      // A grid of no body is not built, whatever its lines about nothing
      // break.
      {"no section of the Apuzo skirt", {{L"[BaseSkirt-Apuzo]", L"[BaseSkirt-Apuzzo]"}}, 2,
       L"T47121: BaseSkirt_Apuzo, AB 0, AC 0, ot 0, ob 0"},
      // The line's fault is said beside it: the sentence names the value
      // alone, whatever the line's fault.
      {"no \"=\"", {{L"TD = 640", L"TD: 640"}}, 1, L"T47140: BaseSkirt_Virura, its hem lies above the hip line: TD 0"},
      {"no value", {{L"TD = 640", L"TD ="}}, 1, L"T47140: BaseSkirt_Virura, its hem lies above the hip line: TD 0"},
      {"a second \"=\"", {{L"TD = 640", L"TD = = 640"}}, 1,
       L"T47140: BaseSkirt_Virura, its hem lies above the hip line: TD 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::wstring text = shipped;
    for (const auto& [from, to] : c.edits) {
      ASSERT_NE(text.find(from), std::wstring::npos) << CString(from).toUtf8();
      text = replaced(text, from, to);
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << CString(text).toUtf8();
    const std::wstring printed = run(L"SKIRT", {skirtCommand().keywords[c.keyword].keyword, L"hover 5,5", L"10,10"});
    EXPECT_EQ(occurrences(printed, L"\n" + std::wstring(c.said) + L"\n"), 1u) << CString(printed).toUtf8();
    EXPECT_EQ(occurrences(printed, L"\nT47121: ") + occurrences(printed, L"\nT47124: ") +
                  occurrences(printed, L"\nT47140: "),
              1u)
        << CString(printed).toUtf8();
  }
  // The size-52 file in the dialog, its waist typed again as it stands:
  // the intakes are spread from it, as the palette spreads them.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << CString(replaced(replaced(shipped, L"ot = 780", L"ot = 940"), L"obt = 1040", L"obt = 1080")).toUtf8();
  for (const wchar_t* typed : {L"ot = 940", L"ot = 940,0"}) {
    const std::wstring printed = run(L"SelvarGrids", {L"1 = 1", L"2 = 2", typed, L"click 1", L"20,20", L"cancel"});
    EXPECT_EQ(printed.find(L"T47140"), std::wstring::npos) << CString(printed).toUtf8();
    withGrid(entities().back(), [typed](const std::wstring&, DynamicGridEnt* grid) {
      EXPECT_EQ(grid->getMeasurement(L"ot"), 940.0) << CString(typed).toUtf8();
      EXPECT_EQ(grid->getMeasurement(L"swb"), 45.0) << CString(typed).toUtf8();
      EXPECT_EQ(grid->getMeasurement(L"szt"), 20.0) << CString(typed).toUtf8();
      EXPECT_EQ(grid->getMeasurement(L"szp"), 5.0) << CString(typed).toUtf8();
    });
  }
}

// Every line of the defaults file is held to its own fault: a bad line is
// said once and refused alone, the good values beside it reach the grid,
// a pair rule refuses the value it bounds, and the reports that follow name values
// the grid holds, never none. Each case edits the shipped file.
TEST_F(Placement, EachLineOfTheDefaultsFileIsRefusedForItsOwnFaultOnly) {
  install();
  ASSERT_TRUE(loadUi());
  const fs::path file = folder / "Config" / "SelvarDefaults.ini";
  const std::wstring shipped = shippedDefaults(file);
  const std::wstring in = L", BaseSkirt-Virura, " + file.wstring();
  const auto edited = [&shipped](std::initializer_list<std::pair<std::wstring, std::wstring>> edits) {
    std::wstring text = shipped;
    for (const auto& [from, to] : edits) {
      EXPECT_NE(text.find(from), std::wstring::npos) << CString(from).toUtf8();
      text = replaced(text, from, to);
    }
    return text;
  };
  std::wstring crCrLf;  // every line ending "\r\r\n", as an earlier release read it
  for (wchar_t ch : shipped) {
    if (ch == L'\r') crCrLf += L'\r';
    crCrLf += ch;
  }
  struct Case {
    const char* what;
    std::wstring text;
    std::vector<std::pair<const wchar_t*, double>> taken;  // what the Virura skirt holds
    std::vector<std::wstring> said;                        // each said once
    std::size_t defaultsLines;                             // lines about the file in all
    std::vector<std::wstring> unsaid;
  };
  const Case cases[] = {
      {"a dart past the hip line takes no hip depth with it",
       edited({{L"dzt = 140", L"dzt = 300"}}),
       {{L"dzt", 0}, {L"TB", 200}, {L"TD", 640}},
       {L"\nT47155: BaseSkirt_Virura, dzt, 0 mm" + in +
        L", \"dzt = 300\", 300 mm, a back dart length must be at most the hip depth (TB, 200 mm)\n"},
       1,
       {L"TB 0", L"T47155: BaseSkirt_Virura, TB"}},
      {"a length that is no number holds nothing else to itself",
       edited({{L"TD = 640", L"TD = 64 cm"}}),
       {{L"TD", 0}, {L"TB", 200}, {L"dzt", 140}},
       {L"\nT47154: BaseSkirt_Virura, TD, 0 mm" + in + L", \"TD = 64 cm\", 64 cm\n"},
       1,
       {L"TB 0", L"T47155"}},
      {"nor does a number with two points",
       edited({{L"TD = 640", L"TD = 7.0.0"}}),
       {{L"TD", 0}, {L"TB", 200}},
       {L"\nT47154: BaseSkirt_Virura, TD, 0 mm" + in + L", \"TD = 7.0.0\", 7.0.0\n"},
       1,
       {L"TB 0", L"T47155"}},
      {"a pair broken by the later line refuses that line",
       edited({{L"TD = 640", L"TD = 150"}}),
       {{L"TD", 0}, {L"TB", 200}},
       {L"\nT47155: BaseSkirt_Virura, TD, 0 mm" + in +
        L", \"TD = 150\", 150 mm, a skirt length must be longer than the hip depth (TB, 200 mm)\n"},
       1,
       {L"TB 0", L"T47155: BaseSkirt_Virura, TB"}},
      {"a key given twice: the last is taken, and said",
       edited({{L"ot = 780", L"ot = 780\r\not = 900"}}),
       {{L"ot", 900}, {L"TB", 200}},
       {L"\nT47160: BaseSkirt_Virura, ot, 900 mm" + in + L", \"ot = 900\", \"ot = 780\"\n"},
       1,
       {}},
      {"a key in another letter case is the key",
       edited({{L"ot = 780", L"OT = 700"}, {L"TB = 200", L"Tb = 190"}}),
       {{L"ot", 700}, {L"TB", 190}},
       {},
       0,
       {L"OT", L"Tb"}},
      {"a line ending in a stray carriage return",
       crCrLf,
       {{L"ot", 780}, {L"TB", 200}, {L"TD", 640}, {L"dzt", 140}, {L"swb", 80}},
       {},
       0,
       {}},
      {"white space after a value",
       edited({{L"ot = 780", L"ot = 780 \t\u00A0"}}),
       {{L"ot", 780}},
       {},
       0,
       {}},
      {"a misspelt section is missing, and the report names what the method and its checks read",
       edited({{L"[BaseSkirt-Virura]", L"[BaseSkirt-Virur]"}}),
       {{L"ot", 0}, {L"TB", 0}},
       {L"\nT47162: BaseSkirt_Virura, BaseSkirt-Virura, " + file.wstring() + L", [BaseSkirt-Virur]\n"},
       1,
       {L"T47122", L", \n"}},
  };
  const PlacementKeyword& virura = skirtCommand().keywords[1];
  ASSERT_EQ(std::wstring_view(virura.className), L"BaseSkirt_Virura");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << CString(c.text).toUtf8();
    const std::wstring printed = run(L"SKIRT", {virura.keyword, L"hover 5,5", L"10,10"});
    const std::string shown = CString(printed).toUtf8();
    for (const std::wstring& line : c.said)
      EXPECT_EQ(occurrences(printed, line), 1u) << CString(line).toUtf8() << "\n" << shown;
    EXPECT_EQ(occurrences(printed, L"\nT4715") + occurrences(printed, L"\nT4716") +
                  occurrences(printed, L"\nT47122"),
              c.defaultsLines)
        << shown;
    for (const std::wstring& part : c.unsaid)
      EXPECT_EQ(printed.find(part), std::wstring::npos) << CString(part).toUtf8() << "\n" << shown;
    ASSERT_FALSE(entities().empty());
    withGrid(entities().back(), [&c](const std::wstring&, DynamicGridEnt* grid) {
      ASSERT_NE(grid, nullptr);
      for (const auto& [key, value] : c.taken) EXPECT_EQ(grid->getMeasurement(key), value) << CString(key).toUtf8();
    });
  }
}

// A defaults file of that text, as the shipped one is written: UTF-16LE
// with its mark, so that a NUL is a character of the text.
void writeUtf16(const fs::path& file, const std::wstring& text) {
  std::string bytes = "\xFF\xFE";
  for (wchar_t ch : text) {
    bytes += static_cast<char>(ch & 0xFF);
    bytes += static_cast<char>((ch >> 8) & 0xFF);
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A value of the defaults file is taken or refused as the same text typed
// in the dialog's row is, whatever line it stands on, and what the file
// gives that the grid does not take is said once, in one sentence quoting
// the line as written, in English and in Polish. Each case writes lines in
// place of one of the shipped file's; where they are a row's edit, the
// dialog is given the same text on the shipped file.
TEST_F(Placement, EachLineIsTakenAsThePaletteTakesItsTextAndItsFaultSaidOnceQuotingIt) {
  install(TextLibrary::kShipped);
  ASSERT_TRUE(loadUi());
  const fs::path file = folder / "Config" / "SelvarDefaults.ini";
  const std::wstring shipped = shippedDefaults(file);
  const std::wstring f = file.wstring();
  const std::wstring of = L" of the section [BaseSkirt-Virura] of the defaults file " + f;
  const std::wstring sekcji = L" sekcji [BaseSkirt-Virura] pliku wartości domyślnych " + f;
  const std::wstring grid = L"The grid BaseSkirt_Virura ", siatka = L"Siatka BaseSkirt_Virura ";
  const std::wstring td0 = grid + L"takes 0 mm for TD", td0pl = siatka + L"przyjmuje 0 mm jako TD";
  const std::wstring twice = L": the section [BaseSkirt-Virura] of the defaults file " + f +
                             L" gives TD more than once (\"TD = 640\", then ";
  const std::wstring dwa = L": sekcja [BaseSkirt-Virura] pliku wartości domyślnych " + f +
                           L" podaje TD więcej niż raz (\"TD = 640\", potem ";
  struct Case {
    const char* what;
    std::wstring from, to;  // a line of the shipped file, and what stands there instead
    const wchar_t* typed;   // the same text as a dialog's row edit, if it is one
    const wchar_t* key;     // the value looked at
    double taken;           // what the grid placed from the file holds (the dialog's, where it takes the text)
    std::vector<std::wstring> english, polish;  // each said once, and nothing else of the file
  };
  const std::wstring nul(L"ot \0= 30", 8);
  // A line whose value is no number, said of TD.
  const auto notANumber = [&](const std::wstring& line, const std::wstring& value) {
    return td0 + L": the line \"" + line + L"\"" + of + L" gives \"" + value + L"\", which is not a number.";
  };
  const auto nieLiczba = [&](const std::wstring& line, const std::wstring& value) {
    return td0pl + L": wiersz \"" + line + L"\"" + sekcji + L" podaje \"" + value + L"\", co nie jest liczbą.";
  };
  const Case cases[] = {
      {"a plus sign", L"TD = 640", L"TD = +650", L"TD = +650", L"TD", 650, {}, {}},
      {"a decimal comma", L"TD = 640", L"TD = 650,5", L"TD = 650,5", L"TD", 650.5, {}, {}},
      {"an exponent", L"TD = 640", L"TD = 6.5e2", L"TD = 6.5e2", L"TD", 650, {}, {}},
      {"another letter case", L"TD = 640", L"td = 650", L"td = 650", L"TD", 650, {}, {}},
      {"a unit", L"TD = 640", L"TD = 64 cm", L"TD = 64 cm", L"TD", 0,
       {notANumber(L"TD = 64 cm", L"64 cm")},
       {nieLiczba(L"TD = 64 cm", L"64 cm")}},
      {"a second \"=\" before the value", L"TD = 640", L"TD = = 640", L"TD = = 640", L"TD", 0,
       {notANumber(L"TD = = 640", L"= 640")},
       {nieLiczba(L"TD = = 640", L"= 640")}},
      {"a second \"=\" after the value", L"TD = 640", L"TD = 640 = 650", L"TD = 640 = 650", L"TD", 0,
       {notANumber(L"TD = 640 = 650", L"640 = 650")},
       {nieLiczba(L"TD = 640 = 650", L"640 = 650")}},
      {"no value", L"TD = 640", L"TD =", L"TD =", L"TD", 0,
       {notANumber(L"TD =", L"")},
       {nieLiczba(L"TD =", L"")}},
      {"a value its bounds refuse", L"TD = 640", L"TD = 1800", L"TD = 1800", L"TD", 0,
       {td0 + L": the line \"TD = 1800\"" + of +
        L" gives 1800 mm, which its rule refuses: a skirt length is a length from 100 to 1600 mm."},
       {td0pl + L": wiersz \"TD = 1800\"" + sekcji +
        L" podaje 1800 mm, czego nie przyjmuje reguła: długość spódnicy to długość od 100 do 1600 mm."}},
      {"a value its pair refuses", L"TD = 640", L"TD = 150", L"TD = 150", L"TD", 0,
       {td0 + L": the line \"TD = 150\"" + of +
        L" gives 150 mm, which its rule refuses: a skirt length must be longer than the hip depth (TB, 200 mm)."},
       {td0pl + L": wiersz \"TD = 150\"" + sekcji +
        L" podaje 150 mm, czego nie przyjmuje reguła: długość spódnicy musi być dłuższa niż głębokość bioder (TB, "
        L"200 mm)."}},
      {"no \"=\"", L"TD = 640", L"TD: 640", nullptr, L"TD", 0,
       {td0 + L", which the line \"TD: 640\"" + of + L" does not give: it has no \"=\"."},
       {td0pl + L", czego nie podaje wiersz \"TD: 640\"" + sekcji + L": nie ma w nim \"=\"."}},
      {"no key", L"TD = 640", L"TD = 640\r\n= 640", nullptr, L"TD", 640,
       {grid + L"takes nothing from the line \"= 640\"" + of + L": it gives no key before its \"=\"."},
       {siatka + L"nic nie przyjmuje z wiersza \"= 640\"" + sekcji + L": nie podaje klucza przed \"=\"."}},
      {"a key holding a NUL", L"ot = 780", nul, nullptr, L"ot", 0,
       {grid + L"takes 0 mm for ot, which the line \"ot <U+0000>= 30\"" + of +
        L" does not give: its key holds a control character."},
       {siatka + L"przyjmuje 0 mm jako ot, czego nie podaje wiersz \"ot <U+0000>= 30\"" + sekcji +
        L": jego klucz zawiera znak sterujący."}},
      {"a key given twice", L"TD = 640", L"TD = 640\r\nTD = 650", L"TD = 650", L"TD", 650,
       {grid + L"takes 650 mm for TD" + twice + L"\"TD = 650\"), and the last is read."},
       {siatka + L"przyjmuje 650 mm jako TD" + dwa + L"\"TD = 650\"), a odczytywana jest ostatnia wartość."}},
      {"a key given twice, the last no number", L"TD = 640", L"TD = 640\r\nTD = 7.0.0", L"TD = 7.0.0", L"TD", 0,
       {td0 + twice + L"\"TD = 7.0.0\"), and the last is read, but \"7.0.0\" is not a number."},
       {td0pl + dwa + L"\"TD = 7.0.0\"), a odczytywana jest ostatnia wartość, ale \"7.0.0\" nie jest liczbą."}},
      {"a key given twice, the last refused", L"TD = 640", L"TD = 640\r\nTD = 1800", L"TD = 1800", L"TD", 0,
       {td0 + twice +
        L"\"TD = 1800\"), and the last is read, but its rule refuses 1800 mm: a skirt length is a length from 100 "
        L"to 1600 mm."},
       {td0pl + dwa +
        L"\"TD = 1800\"), a odczytywana jest ostatnia wartość, ale reguła nie przyjmuje 1800 mm: długość spódnicy "
        L"to długość od 100 do 1600 mm."}},
      {"a section given twice", L"swb = 80", L"swb = 80\r\n[baseskirt-virura]\r\nTD = 500", nullptr, L"TD", 640,
       {grid + L"takes its measurements from the defaults file " + f +
        L": it gives the section [BaseSkirt-Virura] more than once (\"[BaseSkirt-Virura]\", "
        L"\"[baseskirt-virura]\"), and the first is read."},
       {siatka + L"przyjmuje wymiary z pliku wartości domyślnych " + f +
        L": plik podaje sekcję [BaseSkirt-Virura] więcej niż raz (\"[BaseSkirt-Virura]\", "
        L"\"[baseskirt-virura]\"), a odczytywana jest pierwsza."}},
      {"a misspelt section", L"[BaseSkirt-Virura]", L"[BaseSkirt-Virur]", nullptr, L"TD", 0,
       {grid + L"takes no measurements from the defaults file " + f +
        L": it has no section [BaseSkirt-Virura], and it has [BaseSkirt-Virur], which no grid reads."},
       {siatka + L"nie ma wymiarów z pliku wartości domyślnych " + f +
        L": plik nie ma sekcji [BaseSkirt-Virura], a ma [BaseSkirt-Virur], czego żadna siatka nie czyta."}},
  };
  const PlacementKeyword& virura = skirtCommand().keywords[1];
  ASSERT_EQ(std::wstring_view(virura.className), L"BaseSkirt_Virura");
  const auto placedValue = [](const wchar_t* key) {
    double value = -1;
    withGrid(entities().back(), [&](const std::wstring&, DynamicGridEnt* g) { value = g->getMeasurement(key); });
    return value;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.typed) {
      // The dialog on the shipped file, the same text typed in the row.
      writeUtf16(file, shipped);
      zcSetHostLanguage(L"");
      const std::wstring typed = run(L"SelvarGrids", {L"1 = 1", L"2 = 2", c.typed, L"click 1", L"20,20", L"cancel"});
      const bool refused = typed.find(L"\n" + std::wstring(c.key) + L": not changed: ") != std::wstring::npos;
      EXPECT_EQ(refused, c.taken == 0) << CString(typed).toUtf8();
      if (!refused) {
        EXPECT_EQ(placedValue(c.key), c.taken);
      }
    }
    ASSERT_NE(shipped.find(c.from), std::wstring::npos);
    writeUtf16(file, replaced(shipped, c.from, c.to));
    for (const bool polish : {false, true}) {
      zcSetHostLanguage(polish ? L"pl_PL" : L"");
      const std::wstring printed = run(L"SKIRT", {virura.keyword, L"10,10"});
      const std::string shown = CString(printed).toUtf8();
      const std::vector<std::wstring>& said = polish ? c.polish : c.english;
      for (const std::wstring& line : said)
        EXPECT_EQ(occurrences(printed, L"\n" + line + L"\n"), 1u) << CString(line).toUtf8() << "\n" << shown;
      EXPECT_EQ(occurrences(printed, polish ? L"pliku wartości domyślnych" : L"the defaults file"), said.size())
          << shown;
      EXPECT_EQ(placedValue(c.key), c.taken);
    }
  }
  zcSetHostLanguage(L"");
}

// The placement of the file that a NUL in a key made fail: the section
// gives no key, which is said as such beside the line, and the grid is
// placed from the dialog all the same.
TEST_F(Placement, AKeyHoldingANulIsAnUnreadableLineAndTheGridIsPlaced) {
  install();
  ASSERT_TRUE(loadUi());
  const fs::path file = folder / "Config" / "SelvarDefaults.ini";
  writeUtf16(file, std::wstring(L"[BaseSkirt-Virura]\r\not \0= 30\r\n", 30));
  const std::wstring printed = run(L"SelvarGrids", {L"1 = 1", L"2 = 2", L"click 1", L"0,0", L"cancel"});
  const std::string shown = CString(printed).toUtf8();
  EXPECT_EQ(printed.find(L"failed"), std::wstring::npos) << shown;
  EXPECT_EQ(occurrences(printed, L"\nT47122: BaseSkirt_Virura, BaseSkirt-Virura, " + file.wstring() + L"\n"), 1u)
      << shown;
  EXPECT_EQ(occurrences(printed, L"\nT47165: BaseSkirt_Virura, \"ot <U+0000>= 30\", BaseSkirt-Virura, " +
                                     file.wstring() + L", T47168\n"),
            1u)
      << shown;
  EXPECT_EQ(entities().size(), 1u);
}

// A pair rule refuses the value it bounds, whichever of the two lines comes
// first: for every pair of every garment's section, a value breaking it
// written above the line of the key that bounds it and below that line
// gives the same measurements and the same one fault, on that value.
TEST_F(Placement, BothOrdersOfEachPairRuleGiveTheSameGrid) {
  install();
  ASSERT_TRUE(loadUi());
  const fs::path file = folder / "Config" / "SelvarDefaults.ini";
  const std::wstring shipped = shippedDefaults(file);
  std::size_t pairs = 0;
  for (const CatalogueEntry& entry : catalogueEntries()) {
    writeUtf16(file, shipped);
    const Measurements values = familyMeasurements(entry.family);
    for (const wchar_t* key : entry.family.filerKeys) {
      for (const std::wstring_view bound : measurementBoundingKeys(key)) {
        if (!values.hasValue(CString(bound)) || !values.hasValue(key)) continue;
        // A value its own bounds take that the pair refuses.
        std::optional<double> broken;
        for (const double scale : {1.05, 1.1, 1.5, 2.0, 3.0, 0.5, 0.25, 0.1}) {
          const double v = std::round(values.getValue(CString(bound)) * scale);
          if (!measurementRefusal(entry.className, key, v, MeasurementLookup{}) &&
              boundedMeasurementRefusal(entry.className, key, v, values)) {
            broken = v;
            break;
          }
        }
        if (!broken) continue;
        SCOPED_TRACE(CString(entry.className).toUtf8() + " " + CString(key).toUtf8() + " " + CString(bound).toUtf8());
        ++pairs;
        std::wstring others;
        const auto line = [](const CString& k, double v) {
          char digits[64];
          const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
          return k.str() + L" = " + std::wstring(digits, ec == std::errc() ? end : digits) + L"\r\n";
        };
        for (const auto& [k, v] : values.values())
          if (k != INI::kNameKey && k != key) others += line(k, v);
        const std::wstring given = line(key, *broken);
        const std::wstring header = L"[" + std::wstring(entry.family.section) + L"]\r\n";
        std::vector<StartingMeasurements> orders;
        for (const std::wstring& text : {header + given + others, header + others + given}) {
          writeUtf16(file, text);
          orders.push_back(startingMeasurements(entry.className, entry.family));
        }
        ASSERT_EQ(orders[0].faults.size(), 1u);
        ASSERT_EQ(orders[1].faults.size(), 1u);
        for (const StartingMeasurements& start : orders) {
          EXPECT_EQ(start.faults[0].kind, DefaultsFault::kRefused);
          EXPECT_EQ(start.faults[0].key, CString(key));
        }
        EXPECT_EQ(orders[0].faults[0].why, orders[1].faults[0].why);
        EXPECT_EQ(orders[0].table.values(), orders[1].table.values());
      }
    }
  }
  // The skirts' darts, lengths and pleat, the trousers' levels, the blouse's
  // fronts, the kimono's sleeve.
  EXPECT_GE(pairs, 16u);
}

// A section the file lacks gives the dialog a row of 0 for every value the
// grid has, and the grid placed from it says the section is missing and
// names, as what it cannot be built from, values its palette shows (never
// the bell skirt's hidden allowances).
TEST_F(Placement, AMissingSectionIsSaidAndItsGridNamesWhatThePaletteShows) {
  install();
  ASSERT_TRUE(loadUi());
  const fs::path file = folder / "Config" / "SelvarDefaults.ini";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << CString(replaced(shippedDefaults(file), L"[Skirt-Bell]", L"[Skirt-Belll]")).toUtf8();
  const std::wstring printed = run(L"SelvarGrids", {L"1 = 1", L"2 = 9", L"show", L"click 1", L"20,20", L"cancel"});
  const std::string shown = CString(printed).toUtf8();
  ASSERT_EQ(entities().size(), 1u);
  withGrid(entities().back(), [](const std::wstring& className, DynamicGridEnt* grid) {
    EXPECT_EQ(className, L"Skirt_Bell");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getMeasurement(L"ot"), 0.0);
    EXPECT_EQ(grid->getMeasurement(L"_dt1"), 10.0);  // its built-in value
  });
  const ShownDialog& dialog = presenter.shows.back();
  for (const wchar_t* key : {L"ZW", L"ot", L"ob", L"dk1", L"dk2"}) {
    const auto row = std::find_if(dialog.rows.begin(), dialog.rows.end(),
                                  [key](const ShownRow& r) { return r.name == key; });
    ASSERT_NE(row, dialog.rows.end()) << CString(key).toUtf8();
    EXPECT_EQ(row->value, L"0");
  }
  EXPECT_EQ(occurrences(printed, L"\nT47161: Skirt_Bell, Skirt-Bell, " + file.wstring() + L"\n"), 1u) << shown;
  EXPECT_EQ(printed.find(L"T47122"), std::wstring::npos) << shown;
  EXPECT_EQ(printed.find(L"_dt"), std::wstring::npos) << shown;
  EXPECT_EQ(printed.find(L", \n"), std::wstring::npos) << shown;
}

// A grid a command places that cannot be built from its measurements (here
// the defaults file's own: a waist the trousers' back cannot hold) says so
// once, as it is placed, after the failure line of its redraw.
TEST_F(Placement, AKeywordGridThatCannotBeBuiltSaysSoOnceWhenPlaced) {
  install();
  ASSERT_TRUE(loadUi());
  const PlacementKeyword* row = nullptr;
  for (const PlacementKeyword& r : trousersCommand().keywords)
    if (std::wstring_view(r.className) == L"BaseTrousers_Vedavezudazid") row = &r;
  ASSERT_NE(row, nullptr);
  std::wstring lines;
  for (const auto& [key, value] : familyMeasurements(row->family).values())
    if (key != L"__NAME") lines += key.str() + L"=" + (key == L"ot" ? L"975" : std::to_wstring(value)) + L"\r\n";
  prependSection(folder / "Config" / "SelvarDefaults.ini", row->family.section, lines);

  const std::wstring printed = run(L"SelvarTrousers", {row->keyword, L"hover 5,5", L"120,-40"});
  ASSERT_EQ(entities().size(), 1u);
  const std::wstring report = L"\nT47121: BaseTrousers_Vedavezudazid, ";
  const std::size_t at = printed.find(report);
  ASSERT_NE(at, std::wstring::npos) << CString(printed).toUtf8();
  EXPECT_EQ(printed.find(report, at + 1), std::wstring::npos) << "once";
  const std::wstring named = printed.substr(at + report.size(), printed.find(L'\n', at + 1) - at - report.size());
  EXPECT_NE(named.find(L"ot 975"), std::wstring::npos) << CString(named).toUtf8();
  // The redraws' failure line ends its line.
  EXPECT_NE(printed.find(L"T9'\n"), std::wstring::npos);
  EXPECT_EQ(printed.find(L"T9'P"), std::wstring::npos);
}

}  // namespace
