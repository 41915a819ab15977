// The three placement commands over every keyword: the grid created, its
// measurements, its place, and nothing left behind when the drag does not
// end with a pick.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "GridCatalogue.h"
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
      {"no such section", CString(replaced(shipped, header, L"[Other]\r\n")).toUtf8(), L"T47161", 0.0},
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
      L"\nT47153: BaseSkirt_Virura, TP, 190" + in + L"\n",
      L"\nT47152: BaseSkirt_Virura, TB, 0 mm" + in + L"\n",
      L"\nT47155: BaseSkirt_Virura, TD, 0 mm" + in + L", 1800 mm, a skirt length is a length from 100 to 1600 mm\n",
      L"\nT47154: BaseSkirt_Virura, dzp, 0 mm" + in + L", 6 cm\n",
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
                                    L", 20, a shrink is a fraction from 0 to under 1, 0.2 for 20 %\n"),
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
  const std::wstring said = L"\nT47140: BaseSkirt_Virura, its waist does not add up to half the waist girth with its ease, ";
  ASSERT_EQ(occurrences(unclosed, said), 1u) << CString(unclosed).toUtf8();
  // Among the values named, the waist the intakes do not close.
  const std::size_t at = unclosed.find(said) + said.size();
  const std::wstring named = unclosed.substr(at, unclosed.find(L'\n', at) - at);
  EXPECT_NE((L", " + named + L",").find(L", ot 600,"), std::wstring::npos) << CString(named).toUtf8();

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

// Every line of the defaults file is held to its own fault: a bad line is
// said once and refused alone, the good values beside it reach the grid,
// a pair rule holds a value to the values the grid takes before it (in the
// order the section gives them), and the reports that follow name values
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
        L", 300 mm, a back dart length must be at most the hip depth (TB, 200 mm)\n"},
       1,
       {L"TB 0", L"T47155: BaseSkirt_Virura, TB"}},
      {"a length that is no number holds nothing else to itself",
       edited({{L"TD = 640", L"TD = 64 cm"}}),
       {{L"TD", 0}, {L"TB", 200}, {L"dzt", 140}},
       {L"\nT47154: BaseSkirt_Virura, TD, 0 mm" + in + L", 64 cm\n"},
       1,
       {L"TB 0", L"T47155"}},
      {"nor does a number with two points",
       edited({{L"TD = 640", L"TD = 7.0.0"}}),
       {{L"TD", 0}, {L"TB", 200}},
       {L"\nT47154: BaseSkirt_Virura, TD, 0 mm" + in + L", 7.0.0\n"},
       1,
       {L"TB 0", L"T47155"}},
      {"a pair broken by the later line refuses that line",
       edited({{L"TD = 640", L"TD = 150"}}),
       {{L"TD", 0}, {L"TB", 200}},
       {L"\nT47155: BaseSkirt_Virura, TD, 0 mm" + in +
        L", 150 mm, a skirt length must be longer than the hip depth (TB, 200 mm)\n"},
       1,
       {L"TB 0", L"T47155: BaseSkirt_Virura, TB"}},
      {"a key given twice: the last is taken, and said",
       edited({{L"ot = 780", L"ot = 780\r\not = 900"}}),
       {{L"ot", 900}, {L"TB", 200}},
       {L"\nT47160: BaseSkirt_Virura, ot, 900 mm" + in + L", 900, 780\n"},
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
      {"a misspelt section is missing, and the report names what the method reads",
       edited({{L"[BaseSkirt-Virura]", L"[BaseSkirt-Virur]"}}),
       {{L"ot", 0}, {L"TB", 0}},
       {L"\nT47161: BaseSkirt_Virura, BaseSkirt-Virura, " + file.wstring() + L"\n"},
       1,
       {L"T47122", L", \n", L"ZWo"}},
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
