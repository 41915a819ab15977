// The grid dialog driven as a user drives it, through the input queue:
// every garment of the catalogue, edits of the measurement rows, several
// placements while it is open, the bibliography and the help command.
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "GridCatalogue.h"
#include "MeasurementRules.h"
#include "UiModuleFixture.h"

namespace {

using GridDialog = UiModuleFixture;

// Row numbers of the form: the group row, the model row, the group of
// measurements and its rows.
constexpr const wchar_t* kGroupRow = L"1";
constexpr const wchar_t* kModelRow = L"2";

std::wstring number(int n) { return std::to_wstring(n); }

// The option numbers of an entry in the group and model rows.
std::pair<int, int> optionNumbers(const CatalogueEntry& entry) {
  int group = 0;
  for (const CatalogueGroup& g : catalogueGroups()) {
    ++group;
    if (g.id == entry.group) break;
  }
  int model = 0;
  for (const CatalogueEntry& e : catalogueEntries()) {
    if (e.group != entry.group) continue;
    ++model;
    if (&e == &entry) break;
  }
  return {group, model};
}

bool registered(const wchar_t* className) {
  ZcRxDictionary* classes = zcrxClassDictionary();
  return classes && classes->at(className) != nullptr;
}

// Each entry once through the dialog: a registered class is placed with the
// section's values as its rows showed them; another says so in one line and
// leaves nothing. With the test texts and without any text library alike.
TEST_F(GridDialog, EveryCatalogueEntryPlacesItsGridOrSaysItIsMissing) {
  for (TextLibrary library : {TextLibrary::kTestTexts, TextLibrary::kAbsent}) {
    TearDown();
    SetUp();
    install(library);
    ASSERT_TRUE(loadUi());
    for (const CatalogueEntry& entry : catalogueEntries()) {
      SCOPED_TRACE(CString(entry.className).toUtf8());
      const auto [group, model] = optionNumbers(entry);
      presenter.shows.clear();
      const std::size_t before = entities().size();
      const std::size_t live = zcrxLiveAllocations();
      const std::wstring printed = run(L"SelvarGrids", {std::wstring(kGroupRow) + L" = " + number(group),
                                                         std::wstring(kModelRow) + L" = " + number(model),
                                                         L"click 1", L"250,100", L"cancel"});
      // The form after the model was chosen: the section's keys, none hidden.
      ASSERT_GE(presenter.shows.size(), 3u);
      const ShownDialog& shown = presenter.shows[2];
      const Measurements expected = familyMeasurements(entry.family);
      std::vector<std::wstring> keys;
      for (const auto& [key, value] : expected.values())
        if (key[0] != L'_') keys.push_back(key.str());
      ASSERT_EQ(shown.rows.size(), 3 + keys.size());
      for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(shown.rows[3 + i].name, keys[i]);
        EXPECT_EQ(shown.rows[3 + i].depth, 1);
      }
      const auto ids = entities();
      if (registered(entry.className)) {
        ASSERT_FALSE(keys.empty()) << "the shipped defaults have the section";
        // Built from the shipped values, which the rules take: nothing to report.
        for (const wchar_t* said : {L"T4712", L"#4712", L"T4714", L"#4714", L"T4715", L"#4715"})
          EXPECT_EQ(printed.find(said), std::wstring::npos) << CString(printed).toUtf8();
        ASSERT_EQ(ids.size(), before + 1);
        withGrid(ids.back(), [&](const std::wstring& className, DynamicGridEnt* grid) {
          EXPECT_EQ(className, entry.className);
          // The hidden values come along too.
          for (const auto& [key, value] : expected.values()) EXPECT_EQ(grid->getMeasurement(key), value) << key.toUtf8();
          EXPECT_EQ(grid->getBasePoint(), ZcGePoint3d(250, 100, 0));
        });
      } else {
        EXPECT_EQ(ids.size(), before);
        EXPECT_EQ(zcrxLiveAllocations(), live);
        EXPECT_NE(printed.find(L"\nT47111: " + std::wstring(entry.className) + L"\n"), std::wstring::npos);
      }
    }
  }
}

TEST_F(GridDialog, ShowsTheTextsAndChoosingAGroupSelectsItsFirstModel) {
  install();
  ASSERT_TRUE(loadUi());
  run(L"SelvarGrids", {L"T47005 = t47009", L"cancel"});
  ASSERT_EQ(presenter.shows.size(), 2u);
  const ShownDialog& empty = presenter.shows[0];
  EXPECT_EQ(empty.title, L"T47021");
  ASSERT_EQ(empty.rows.size(), 3u);
  EXPECT_EQ(empty.rows[0].name, L"T47005");
  EXPECT_EQ(empty.rows[0].options, (std::vector<std::wstring>{L"T47008", L"T47009", L"T47028"}));
  EXPECT_EQ(empty.rows[1].name, L"T47006");
  EXPECT_TRUE(empty.rows[1].options.empty());
  EXPECT_EQ(empty.rows[2].name, L"T47007");
  const std::vector<std::pair<int, std::wstring>> buttons = {{1, L"T47020"}, {2, L"T47019"}, {38203, L"?"}};
  for (const auto& button : buttons)
    EXPECT_NE(std::find(empty.controls.begin(), empty.controls.end(), button), empty.controls.end());

  const ShownDialog& trousers = presenter.shows[1];
  EXPECT_EQ(trousers.rows[1].value, L"T47012");
  EXPECT_EQ(trousers.rows[1].options,
            (std::vector<std::wstring>{L"T47012", L"T47027", L"T47013", L"T47023", L"T47029"}));
  const Measurements virura = familyMeasurements(findCatalogueEntry(catalogue::kTrousersGroup, 2)->family);
  std::size_t shownKeys = 0;
  for (const auto& [key, value] : virura.values()) shownKeys += key[0] != L'_';
  EXPECT_EQ(trousers.rows.size(), 3u + shownKeys);
  EXPECT_EQ(presenter.closedCount, 1);
}

TEST_F(GridDialog, EditedValuesReadBackExactlyAndTwoOksGiveTwoGrids) {
  install();
  ASSERT_TRUE(loadUi());
  run(L"SelvarGrids", {L"1 = 1", L"2 = 2", L"ot = 662,5", L"click 1", L"10,10", L"ot = 662.5", L"choose obt = 1001.25",
                       L"click 1", L"hover 20,20", L"30,30", L"cancel"});
  // The row shows 662.5, not a rounded 662 or 663.
  const ShownDialog& edited = presenter.shows[3];
  auto ot = std::find_if(edited.rows.begin(), edited.rows.end(), [](const ShownRow& r) { return r.name == L"ot"; });
  ASSERT_NE(ot, edited.rows.end());
  EXPECT_EQ(ot->value, L"662.5");
  EXPECT_EQ(presenter.hiddenCount, 2);

  const auto ids = entities();
  ASSERT_EQ(ids.size(), 2u);
  ASSERT_NE(ids[0], ids[1]);
  withGrid(ids[0], [](const std::wstring&, DynamicGridEnt* grid) {
    EXPECT_EQ(grid->getMeasurement(L"ot"), 662.5);
    EXPECT_EQ(grid->getBasePoint(), ZcGePoint3d(10, 10, 0));
  });
  withGrid(ids[1], [](const std::wstring&, DynamicGridEnt* grid) {
    EXPECT_EQ(grid->getMeasurement(L"ot"), 662.5);
    EXPECT_EQ(grid->getMeasurement(L"obt"), 1001.25);
    EXPECT_EQ(grid->getBasePoint(), ZcGePoint3d(30, 30, 0));
  });
}

// Every garment's measurements as it ships pass the rules the dialog and
// the palette hold values to.
TEST_F(GridDialog, EveryShippedGarmentPassesItsMeasurementRules) {
  install();
  ASSERT_TRUE(loadUi());
  for (const CatalogueEntry& entry : catalogueEntries()) {
    const Measurements shipped = familyMeasurements(entry.family);
    EXPECT_FALSE(shipped.isEmpty()) << CString(entry.className).toUtf8();
    for (const auto& [key, why] : measurementRefusals(entry.className, shipped))
      ADD_FAILURE() << CString(entry.className).toUtf8() << " " << key.toUtf8() << ": " << CString(why).toUtf8();
  }
}

// The dialog refuses what the palette refuses, in the same words, and the
// row keeps its value; the shrink shows and takes a per cent, as the
// palette has it.
TEST_F(GridDialog, RefusedValuesChangeNoRowAndSayWhy) {
  install();
  ASSERT_TRUE(loadUi());
  const std::wstring printed = run(L"SelvarGrids", {L"1 = 2", L"2 = 4",  // the leggings
                                                     L"Shrink = 20", L"Shrink = 100", L"show", L"ot = -825",
                                                     L"show", L"ot = 0", L"show", L"ot = 1e9", L"show",
                                                     L"ZUo = 1100", L"show", L"Shrink = 12,5", L"click 1", L"10,10",
                                                     L"1 = 2", L"2 = 5",  // the jeans
                                                     L"ot = -5", L"show", L"ot = 0,001", L"show", L"ot = 800",
                                                     L"click 1", L"20,20", L"cancel"});
  const ShownDialog& leggings = presenter.shows[2];
  auto shrink = std::find_if(leggings.rows.begin(), leggings.rows.end(),
                             [](const ShownRow& r) { return r.name == L"Shrink"; });
  ASSERT_NE(shrink, leggings.rows.end());
  EXPECT_EQ(shrink->value, L"20");
  for (const wchar_t* line : {L"T47123: Shrink, a shrink is a per cent from 0 to under 100.\n",
                              L"T47123: ot, a waist girth is a length from 300 to 2500 mm.\n",
                              L"T47123: ZUo, an inside leg must be shorter than the outside leg (ZTv, 1060 mm).\n"})
    EXPECT_NE(printed.find(line), std::wstring::npos) << CString(line).toUtf8();
  const auto waistRefusals = [&] {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = printed.find(L"T47123: ot, a waist girth", at)) != std::wstring::npos; ++at) ++n;
    return n;
  };
  EXPECT_EQ(waistRefusals(), 5u) << CString(printed).toUtf8();
  const auto ids = entities();
  ASSERT_EQ(ids.size(), 2u);
  withGrid(ids[0], [](const std::wstring& className, DynamicGridEnt* grid) {
    EXPECT_EQ(className, L"Leggins");
    EXPECT_EQ(grid->getMeasurement(L"Shrink"), 0.125);
    EXPECT_EQ(grid->getMeasurement(L"ot"), 760);
    EXPECT_EQ(grid->getMeasurement(L"ZUo"), 795);
  });
  withGrid(ids[1], [](const std::wstring& className, DynamicGridEnt* grid) {
    EXPECT_EQ(className, L"Jeans");
    EXPECT_EQ(grid->getMeasurement(L"ot"), 800);
  });
}

// The drop-down options are Polish in a Polish session; typed without the
// letters' marks they are found too.
TEST_F(GridDialog, OptionsAreChosenWithoutPolishLetters) {
  install(TextLibrary::kShipped);
  zcSetHostLanguage(L"pl");
  ASSERT_TRUE(loadUi());
  run(L"SelvarGrids", {L"1 = spodnice", L"2 = spodnica z cwierci kola", L"click 1", L"5,5", L"cancel"});
  zcSetHostLanguage(L"");
  const auto ids = entities();
  ASSERT_EQ(ids.size(), 1u);
  withGrid(ids[0], [](const std::wstring& className, DynamicGridEnt*) { EXPECT_EQ(className, L"QuarterCircle_Skirt"); });
}

TEST_F(GridDialog, CancelDuringTheDragDeletesTheGridAndTheDialogComesBack) {
  install();
  ASSERT_TRUE(loadUi());
  const std::size_t live = zcrxLiveAllocations();
  run(L"SelvarGrids", {L"1 = 1", L"2 = 9", L"click 1", L"hover 3,3", L"*Cancel*", L"show", L"click 2"});
  EXPECT_TRUE(entities().empty());
  EXPECT_EQ(zcrxLiveAllocations(), live);
  EXPECT_EQ(presenter.hiddenCount, 1);
  // After the drag the dialog is shown again, and "show" shows it once more.
  EXPECT_EQ(presenter.shows.size(), 5u);
  EXPECT_EQ(presenter.closedCount, 1);
  // OK without a garment chosen places nothing and says what is missing;
  // wrong actions run out.
  const std::wstring printed =
      run(L"SelvarGrids", {L"click 1", L"nonsense", L"9 = 1", L"click Nothing", L"2 = 1", L"x", L"y"});
  EXPECT_NE(printed.find(L"T47120\n"), std::wstring::npos) << CString(printed).toUtf8();
  EXPECT_TRUE(entities().empty());
  EXPECT_EQ(presenter.closedCount, 2);
}

const CatalogueEntry& entryOf(const wchar_t* className) {
  for (const CatalogueEntry& e : catalogueEntries())
    if (std::wstring_view(e.className) == className) return e;
  throw std::invalid_argument(CString(className).toUtf8());
}

// The dialog's actions that choose the garment, set the rows and place it
// at (250, 100).
std::vector<std::wstring> placing(const wchar_t* className, const std::vector<std::wstring>& rows) {
  const auto [group, model] = optionNumbers(entryOf(className));
  std::vector<std::wstring> actions = {std::wstring(kGroupRow) + L" = " + number(group),
                                       std::wstring(kModelRow) + L" = " + number(model)};
  actions.insert(actions.end(), rows.begin(), rows.end());
  actions.insert(actions.end(), {L"click 1", L"hover 10,10", L"250,100", L"cancel"});
  return actions;
}

std::size_t occurrences(const std::wstring& text, const std::wstring& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The dialog gives the grid the palette gives: each row changed is an edit
// of the grid in the order made, as the palette makes it (the Virura skirt
// regrades its intakes from the waist and hips), and the rows show what the
// grid then holds.
TEST_F(GridDialog, EditedRowsGiveThePalettesGrid) {
  install();
  ASSERT_TRUE(loadUi());
  const std::pair<const wchar_t*, int> edits[] = {{L"ot", 1027}, {L"obt", 1213}, {L"TB", 325}};
  std::vector<std::wstring> rows;
  for (const auto& [key, value] : edits) rows.push_back(std::wstring(key) + L" = " + number(value));
  rows.push_back(L"show");
  run(L"SelvarGrids", placing(L"BaseSkirt_Virura", rows));
  run(L"SelvarGrids", placing(L"BaseSkirt_Virura", {}));
  const auto ids = entities();
  ASSERT_EQ(ids.size(), 2u);
  // The second, placed with the defaults, edited as the palette edits it.
  ZcDbEntity* entity = nullptr;
  ASSERT_EQ(zcdbOpenObject(entity, ids[1], ZcDb::kForWrite), Zcad::eOk);
  for (const auto& [key, value] : edits) asDynamicGridEnt(entity)->setMeasurementValue(key, value);
  entity->close();
  const std::pair<const wchar_t*, double> intakes[] = {{L"swb", 60}, {L"szt", 25}, {L"szp", 8}};
  withGrid(ids[0], [&](const std::wstring&, DynamicGridEnt* placed) {
    withGrid(ids[1], [&](const std::wstring&, DynamicGridEnt* edited) {
      for (const wchar_t* key : entryOf(L"BaseSkirt_Virura").family.filerKeys)
        EXPECT_EQ(placed->getMeasurement(key), edited->getMeasurement(key)) << CString(key).toUtf8();
    });
    for (const auto& [key, value] : intakes) EXPECT_EQ(placed->getMeasurement(key), value) << CString(key).toUtf8();
  });
  const auto shown = std::find_if(presenter.shows.begin(), presenter.shows.end(), [](const ShownDialog& d) {
    return std::any_of(d.rows.begin(), d.rows.end(),
                       [](const ShownRow& r) { return r.name == L"TB" && r.value == L"325"; });
  });
  ASSERT_NE(shown, presenter.shows.end());
  for (const auto& intake : intakes) {
    const wchar_t* key = intake.first;
    const auto row =
        std::find_if(shown->rows.begin(), shown->rows.end(), [key](const ShownRow& r) { return r.name == key; });
    ASSERT_NE(row, shown->rows.end()) << CString(key).toUtf8();
    EXPECT_EQ(row->value, number(static_cast<int>(intake.second))) << CString(key).toUtf8();
  }
  // A value the method makes outside its rule is said as the palette says
  // it, beside a grid that is drawn.
  const std::wstring said = run(L"SelvarGrids", placing(L"BaseSkirt_Virura", {L"ot = 1200"}));
  EXPECT_EQ(occurrences(said, L"\nT47151: BaseSkirt_Virura, swb -80 (made of ot 1200) lies outside its rule: a side "
                              L"intake at the waist is a length from 0 to 300 mm\n"),
            1u)
      << CString(said).toUtf8();
  // A row the method does not change keeps the text given (7 % is not
  // shown again as 0.07 times 100).
  presenter.shows.clear();
  run(L"SelvarGrids", placing(L"Leggins", {L"Shrink = 7", L"show"}));
  const auto leggings = std::find_if(presenter.shows.rbegin(), presenter.shows.rend(), [](const ShownDialog& d) {
    return std::any_of(d.rows.begin(), d.rows.end(), [](const ShownRow& r) { return r.name == L"Shrink"; });
  });
  ASSERT_NE(leggings, presenter.shows.rend());
  for (const ShownRow& r : leggings->rows) {
    if (r.name == L"Shrink") {
      EXPECT_EQ(r.value, L"7");
    }
  }
}

// A grid that cannot be built from its measurements says so once, as it is
// placed, naming the garment and the measurements; its redraws say nothing
// more, and it draws nothing absurd.
TEST_F(GridDialog, AGridThatCannotBeBuiltSaysSoOnceWhenPlaced) {
  struct Case {
    const wchar_t* className;
    std::vector<std::wstring> rows;
    const wchar_t* said;  // after the class name
  };
  const Case cases[] = {
      // The two circles that place the front neck miss.
      {L"BlouseBase", {L"opx = 692,9", L"SyTy = 347", L"SySvXpTp = 542.8"},
       L"T47121: BlouseBase, opx 692.9, SyTy 347, SySvXpTp 542.8"},
      {L"BlouseBase", {L"SyTy = 566"}, L"T47121: BlouseBase, SyTy 566"},
      // Below its range the sleeve cannot be made.
      {L"BlouseSimple", {L"opx = 600"}, L"T47121: BlouseSimple, opx 600"},
      // A short skirt over wide hips: the outer edge cannot take the inner
      // one, and the skirt is drawn without its mark. The hips set back
      // alone do not mend it: so short, over the shipped hips, the outer
      // edge loops across itself.
      {L"Skirt_Banana", {L"DS. = 400", L"obt = 1300"}, L"T47124: Skirt_Banana, L5, DS. 400"},
      {L"Skirt_Banana", {L"DS. = 300"}, L"T47124: Skirt_Banana, L5, DS. 300"},
      // Drawn whole, but breaking a shape the method promises.
      {L"BaseSkirt_Vedavezudazid", {L"dzt = 300"},
       L"T47140: BaseSkirt_Vedavezudazid, its back dart ends below the hip line: dzt 300"},
      {L"BaseSkirt_Virura", {L"uzp = 240"}, L"T47140: BaseSkirt_Virura, its front dart passes the centre front: uzp 240"},
      // A hem below the floor.
      {L"BaseSkirt_Virura", {L"TD = 1152"}, L"T47140: BaseSkirt_Virura, its hem lies below the floor: TD 1152"},
      {L"DressBase", {L"SD = 1442"}, L"T47140: DressBase, its hem lies below the floor: SD 1442"},
      {L"BlouseSimple", {L"dK3 = 1137"}, L"T47140: BlouseSimple, its hem lies below the floor: dK3 1137"},
  };
  install();
  ASSERT_TRUE(loadUi());
  for (const Case& c : cases) {
    const std::string what = CString(c.said).toUtf8();
    const std::size_t before = entities().size();
    const std::wstring printed = run(L"SelvarGrids", placing(c.className, c.rows));
    EXPECT_EQ(occurrences(printed, L"\nT47121: ") + occurrences(printed, L"\nT47124: ") +
                  occurrences(printed, L"\nT47140: "),
              1u)
        << what << "\n" << CString(printed).toUtf8();
    EXPECT_NE(printed.find(L"\n" + std::wstring(c.said) + L"\n"), std::wstring::npos)
        << what << "\n" << CString(printed).toUtf8();
    const auto ids = entities();
    ASSERT_EQ(ids.size(), before + 1) << what;
    withGrid(ids.back(), [&](const std::wstring&, DynamicGridEnt* grid) {
      ZcGiRecordingWorldDraw draw;
      grid->worldDraw(&draw);
      const std::wstring redrawn = zcCommandLineTake();
      EXPECT_EQ(redrawn.find(L"T471"), std::wstring::npos) << what;
      EXPECT_EQ(draw.rejectedCount(), 0u) << what;
      for (const ZcGiPrimitive& p : draw.primitives())
        for (const ZcGePoint3d& point : p.points)
          EXPECT_LT(point.distanceTo(ZcGePoint3d(250, 100, 0)), 5000.0) << what;
    });
  }
}

// The simple blouse lays its hem off below the waist only: the dialog
// refuses a hem above it, and the blouse is placed as it was.
TEST_F(GridDialog, TheSimpleBlousesHemIsRefusedAboveTheWaist) {
  install();
  ASSERT_TRUE(loadUi());
  const std::wstring printed = run(L"SelvarGrids", placing(L"BlouseSimple", {L"dK3 = -200"}));
  EXPECT_NE(printed.find(L"T47123: dK3, a hem depth below the waist is a length from 0 to 1600 mm.\n"),
            std::wstring::npos)
      << CString(printed).toUtf8();
  EXPECT_EQ(printed.find(L"T4714"), std::wstring::npos) << CString(printed).toUtf8();
  const auto ids = entities();
  ASSERT_EQ(ids.size(), 1u);
  withGrid(ids[0], [](const std::wstring&, DynamicGridEnt* grid) { EXPECT_GE(grid->getMeasurement(L"dK3"), 0.0); });
}

// The dialog's report names a key as the dialog's row and the defaults
// file do ("ob.", "dK3"), not as the palette's row ("ob", "DK3").
TEST_F(GridDialog, AReportNamesEachKeyAsTheDialogsRow) {
  const struct {
    const wchar_t* className;
    const wchar_t* row;
    const wchar_t* said;     // the key and its value, as the dialog shows them
    const wchar_t* palette;  // the same, as the palette's row shows them
  } cases[] = {
      {L"BaseTrousers_Aldrich", L"ob. = 1800", L"ob. 1800", L" ob 1800"},
      {L"Leggins", L"ob. = 2000", L"ob. 2000", L" ob 2000"},
      {L"BaseTrousers_Virura", L"DK1 = 200", L"DK1 200", L"dk1 200"},
      {L"BlouseSimple", L"dK3 = 1137", L"dK3 1137", L"DK3 1137"},
  };
  install();
  ASSERT_TRUE(loadUi());
  for (const auto& c : cases) {
    SCOPED_TRACE(CString(std::wstring(c.className) + L" " + c.row).toUtf8());
    const std::wstring printed = run(L"SelvarGrids", placing(c.className, {c.row}));
    EXPECT_NE(printed.find(L"T47140: " + std::wstring(c.className) + L", "), std::wstring::npos)
        << CString(printed).toUtf8();
    EXPECT_NE(printed.find(c.said), std::wstring::npos) << CString(printed).toUtf8();
    EXPECT_EQ(printed.find(c.palette), std::wstring::npos) << CString(printed).toUtf8();
  }
}

TEST_F(GridDialog, TheReportIsInTheSessionsLanguage) {
  install(TextLibrary::kShipped);
  ASSERT_TRUE(loadUi());
  const auto actions = placing(L"BlouseBase", {L"SyTy = 566"});
  EXPECT_NE(run(L"SelvarGrids", actions)
                .find(L"\nThe grid BlouseBase cannot be built from these measurements: SyTy 566.\n"),
            std::wstring::npos);
  zcSetHostLanguage(L"pl_PL");
  EXPECT_NE(run(L"SelvarGrids", actions).find(L"\nSiatki BlouseBase nie można zbudować z tych wymiarów: SyTy 566.\n"),
            std::wstring::npos);
  EXPECT_NE(run(L"SelvarGrids", placing(L"Skirt_Banana", {L"DS. = 300"}))
                .find(L"\nSiatka Skirt_Banana jest rysowana bez punktu L5 przy tych wymiarach: DS. 300.\n"),
            std::wstring::npos);
  EXPECT_NE(run(L"SelvarGrids", placing(L"BaseSkirt_Vedavezudazid", {L"TD = 150"}))
                .find(L"\nSiatka BaseSkirt_Vedavezudazid jest rysowana, ale dół leży powyżej linii bioder: TD 150.\n"),
            std::wstring::npos);
  EXPECT_NE(run(L"SelvarGrids", placing(L"BaseSkirt_Virura", {L"TD = 1152"}))
                .find(L"\nSiatka BaseSkirt_Virura jest rysowana, ale dół leży poniżej podłogi: TD 1152.\n"),
            std::wstring::npos);
  // A refused value too: the dialog's words and the rule's; a text that is
  // no number, the palette's reason.
  const std::wstring refused =
      run(L"SelvarGrids", placing(L"BaseSkirt_Virura", {L"dzt = 1000", L"TD = 150", L"ot = abc"}));
  for (const wchar_t* line : {L"\ndzt: nie zmieniono: długość zaszewki tyłu to długość od 0 do 400 mm.\n",
                              L"\nTD: nie zmieniono: długość spódnicy musi być dłuższa niż głębokość bioder (TB, 200 mm).\n",
                              L"\not: nie zmieniono: \"abc\" nie jest liczbą; przyjmuje liczbę, z kropką lub przecinkiem "
                              L"dziesiętnym (640.5 lub 640,5).\n"})
    EXPECT_NE(refused.find(line), std::wstring::npos) << CString(refused).toUtf8();
  zcSetHostLanguage(L"");
  const std::wstring english = run(L"SelvarGrids", placing(L"BaseSkirt_Virura", {L"dzt = 1000", L"ot = 900mm"}));
  for (const wchar_t* line : {L"\ndzt: not changed: a back dart length is a length from 0 to 400 mm.\n",
                              L"\not: not changed: \"900mm\" is not a number; it takes a number, with a decimal point or "
                              L"comma (640.5 or 640,5).\n"})
    EXPECT_NE(english.find(line), std::wstring::npos) << CString(english).toUtf8();
  EXPECT_NE(run(L"SelvarGrids", placing(L"ShirtBase", {L"DB = 1443"}))
                .find(L"\nThe grid ShirtBase is drawn, but its hem lies below the floor: DB 1443.\n"),
            std::wstring::npos);
}

// A garment whose defaults-file section gives no measurements says so in
// the session's language when its grid is placed from the dialog.
TEST_F(GridDialog, ASectionWithoutMeasurementsIsSaidInTheSessionsLanguage) {
  install(TextLibrary::kShipped);
  const fs::path file = folder / "Config" / "SelvarDefaults.ini";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "[Kimono]\nZWo = 1680\n[Jeans]\n";
  ASSERT_TRUE(loadUi());
  const auto actions = placing(L"Jeans", {});
  const std::wstring english = L"\nThe grid Jeans takes no measurements from the defaults file " + file.wstring() +
                               L": the section [Jeans] gives none.\n";
  EXPECT_EQ(occurrences(run(L"SelvarGrids", actions), english), 1u);
  zcSetHostLanguage(L"pl_PL");
  const std::wstring polish = L"\nSiatka Jeans nie ma wymiarów z pliku wartości domyślnych " + file.wstring() +
                              L": sekcja [Jeans] nie podaje żadnych.\n";
  EXPECT_EQ(occurrences(run(L"SelvarGrids", actions), polish), 1u);
  ASSERT_EQ(entities().size(), 2u);
  // A section the file lacks is said as missing.
  const std::wstring missing = L"\nSiatka BlouseBase nie ma wymiarów z pliku wartości domyślnych " + file.wstring() +
                               L": plik nie ma sekcji [BlouseBase-DedodaredVedavezudazid].\n";
  EXPECT_EQ(occurrences(run(L"SelvarGrids", placing(L"BlouseBase", {})), missing), 1u);
  zcSetHostLanguage(L"");
  const std::wstring missingEnglish = L"\nThe grid BlouseBase takes no measurements from the defaults file " +
                                      file.wstring() + L": it has no section [BlouseBase-DedodaredVedavezudazid].\n";
  EXPECT_EQ(occurrences(run(L"SelvarGrids", placing(L"BlouseBase", {})), missingEnglish), 1u);
  zcSetHostLanguage(L"pl_PL");
  ASSERT_EQ(entities().size(), 4u);
  // A garment whose section gives measurements names each key it lacks
  // instead, in the session's language too.
  const std::wstring kimono = run(L"SelvarGrids", placing(L"Kimono", {}));
  EXPECT_EQ(kimono.find(L"nie podaje żadnych"), std::wstring::npos);
  EXPECT_EQ(occurrences(kimono, L"\nSiatka Kimono przyjmuje 0 mm jako opx: sekcja [Kimono] pliku wartości domyślnych " +
                                    file.wstring() + L" nie podaje opx.\n"),
            1u)
      << CString(kimono).toUtf8();
  EXPECT_EQ(occurrences(kimono, L"jako ZWo"), 0u);
}

struct BibliographyCase {
  const char* name;
  std::optional<std::string> bytes;
  const wchar_t* text;
};

TEST_F(GridDialog, TheQuestionMarkShowsTheBibliography) {
  const BibliographyCase cases[] = {
      {"shipped", std::nullopt, nullptr},
      {"absent", std::string("-"), L""},
      {"empty", std::string(), L""},
      {"three lines", std::string("\xFF\xFE" "A\0\r\0\n\0B\0\n\0\x06\x01\0", 14), L"A\nB\nĆ"},
  };
  for (const BibliographyCase& c : cases) {
    TearDown();
    SetUp();
    install();
    const fs::path file = folder / "Config" / "Bibliography.txt";
    if (c.bytes && *c.bytes == "-") fs::remove(file);
    else if (c.bytes) std::ofstream(file, std::ios::binary) << *c.bytes;
    ASSERT_TRUE(loadUi());
    const std::wstring printed = run(L"SelvarGrids", {L"click ?", L"click 1", L"cancel"});
    const auto shown = std::find_if(presenter.shows.begin(), presenter.shows.end(),
                                    [](const ShownDialog& d) { return d.templateId == 38201; });
    ASSERT_NE(shown, presenter.shows.end()) << c.name;
    EXPECT_EQ(shown->title, L"T47101");
    auto box = std::find_if(shown->controls.begin(), shown->controls.end(),
                            [](const auto& control) { return control.first == 38202; });
    ASSERT_NE(box, shown->controls.end());
    if (!c.text) {
      EXPECT_NE(box->second.find(L"Base skirt, Virura"), std::wstring::npos) << c.name;
      EXPECT_EQ(std::count(box->second.begin(), box->second.end(), L'\n'), 21) << "one line per method";
    } else {
      EXPECT_EQ(box->second, c.text) << c.name;
      // The message or the echo as it stands, with no line end of its own:
      // the next prompt starts its line.
      const std::wstring line = box->second.empty() ? L"Failed to load: " + file.wstring() : std::wstring(c.text);
      EXPECT_NE(printed.find(L"click ?\n" + line + L"\nDialog action: click 1"), std::wstring::npos)
          << c.name << ": " << CString(printed).toUtf8();
    }
    EXPECT_EQ(presenter.closedCount, 2) << "the bibliography, then the grid dialog";
  }
}

TEST_F(GridDialog, HelpOpensTheDocumentByItsFullPathOrSaysItIsMissing) {
  install();
  std::vector<std::wstring> opened;
  zcSetDocumentOpener([&](const std::wstring& document) {
    opened.push_back(document);
    return true;
  });
  ASSERT_TRUE(loadUi());
  const fs::path document = folder / "Norvalith_Selvar_Grids.pdf";
  EXPECT_EQ(run(L"Norvalith:KT:Help", {}), document.wstring() + L" missing !");
  EXPECT_TRUE(opened.empty());

  std::ofstream(document) << "%PDF-1.4\n";
  EXPECT_EQ(run(L"Norvalith:KT:Pomoc", {}), L"");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(fs::path(opened[0]), document);

  // The opener fails: one line says so.
  zcSetDocumentOpener([](const std::wstring&) { return false; });
  EXPECT_EQ(run(L"Norvalith:KT:Help", {}).rfind(L"\nT47114: " + document.wstring() + L", ", 0), 0u);
}

}  // namespace
