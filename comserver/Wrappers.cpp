// The 22 wrappers' own data.
#include "WrapperData.h"

namespace {

// The two back ids, visibility 103 and colour 113, that a wrapper lists in its property map
// although its part table has no property for them. BaseSkirt_Ignatowski and Leggins pair this
// with kFourParts, so their maps still carry all six part ids while only four of them answer as
// properties. Skirt_Banana also takes kFourParts but pairs it with kNoExtraMapIds, so its map
// holds only 101, 102, 111 and 112.
constexpr DISPID kBackIdsInMapOnly[] = {103, 113};
// A default-constructed span has null data and size 0, so a wrapper holding it adds nothing to its
// property map beyond its own properties. It needs no backing array, which is why it can be
// constexpr here. Every row of kWrappers except the two named above takes it.
constexpr std::span<const DISPID> kNoExtraMapIds;

// The six of most wrappers.
constexpr PartProperty kSixParts[] = {
    {101, Part::kVisConstruction, L"Włącz/Wyłącz konstrukcję "},
    {102, Part::kVisFront, L"Włącz/Wyłącz przód "},
    {103, Part::kVisBack, L"Włącz/Wyłącz tył "},
    {111, Part::kConstructionColor, L"Kolor konstrukcji ."},
    {112, Part::kFrontColor, L"Kolor przodu ."},
    {113, Part::kBackColor, L"Kolor tyłu."},
};

// Four, without the back: the wrappers of grids whose back the palette does not reach.
constexpr PartProperty kFourParts[] = {
    {101, Part::kVisConstruction, L"Włącz/Wyłącz konstrukcję "},
    {102, Part::kVisFront, L"Włącz/Wyłącz przód "},
    {111, Part::kConstructionColor, L"Kolor konstrukcji ."},
    {112, Part::kFrontColor, L"Kolor przodu ."},
};

// Six, with the two base trousers' own help texts.
constexpr PartProperty kTrouserParts[] = {
    {101, Part::kVisConstruction, L"Włącz/Wyłącz konstrukcję "},
    {102, Part::kVisFront, L"Włącz/Wyłącz przód"},
    {103, Part::kVisBack, L"Włącz/Wyłącz tył"},
    {111, Part::kConstructionColor, L"Kolor konstrukcji."},
    {112, Part::kFrontColor, L"Kolor przodu."},
    {113, Part::kBackColor, L"Kolor tyłu."},
};

// Four; the front is the whole circle ("formę").
constexpr PartProperty kFullCircleParts[] = {
    {101, Part::kVisConstruction, L"Włącz/Wyłącz konstrukcję "},
    {102, Part::kVisFront, L"Włącz/Wyłącz formę "},
    {111, Part::kConstructionColor, L"Kolor konstrukcji ."},
    {112, Part::kFrontColor, L"Kolor formy."},
};

// As the full circle's, without the trailing blank.
constexpr PartProperty kHalfCircleParts[] = {
    {101, Part::kVisConstruction, L"Włącz/Wyłącz konstrukcję "},
    {102, Part::kVisFront, L"Włącz/Wyłącz formę"},
    {111, Part::kConstructionColor, L"Kolor konstrukcji ."},
    {112, Part::kFrontColor, L"Kolor formy."},
};

// Eight: the front and back are wedges 1 and 3, wedges 2 and 4 have their own colours.
constexpr PartProperty kBellParts[] = {
    {101, Part::kVisConstruction, L"Włącz/Wyłącz konstrukcję "},
    {102, Part::kVisFront, L"Włącz/Wyłącz przód "},
    {103, Part::kVisBack, L"Włącz/Wyłącz tył "},
    {111, Part::kConstructionColor, L"Kolor konstrukcji ."},
    {112, Part::kFrontColor, L"Kolor klina 1."},
    {113, Part::kWedge2Color, L"Kolor klina 2 ."},
    {114, Part::kBackColor, L"Kolor klina 3 ."},
    {115, Part::kWedge4Color, L"Kolor klina 4."},
};

// Eight measurements with DISPIDs 3 to 10 in row order: AB is 3, ot is 5 and DpD1p is 10. Only the
// last row has a key. Its property name has no apostrophes, while entityKey() hands the entity
// "D'D1'". Every scale is 1.0, so the palette shows the entity's values unchanged.
constexpr MeasurementProperty kBaseSkirt_ApuzoMeasurements[] = {
    {L"AB", nullptr, L"wysokość linii bioder od linii talii D'D1' - długość zaszewki przodu", nullptr, 1.0},
    {L"AC", nullptr, L"Długość spódnicy", nullptr, 1.0},
    {L"ot", nullptr, L"obwód talii", nullptr, 1.0},
    {L"ob", nullptr, L"obwód bioder", nullptr, 1.0},
    {L"DD1", nullptr, L"długość zaszewki tyłu", nullptr, 1.0},
    {L"CF", nullptr, L"szerokość zakładki tyłu", nullptr, 1.0},
    {L"FF1", nullptr, L"długość zakładki tyłu", nullptr, 1.0},
    {L"DpD1p", L"D'D1'", L"długość zaszewki przodu", nullptr, 1.0},
};

// Three measurements: ZWo is DISPID 3, ot is 4 and ob is 5. No row has a key or a put help, so
// entityKey() returns each name and helpOfPut() returns each help. This wrapper's part table is
// kFourParts, and kBackIdsInMapOnly still puts 103 and 113 into its map.
constexpr MeasurementProperty kBaseSkirt_IgnatowskiMeasurements[] = {
    {L"ZWo", nullptr, L"wzrost", nullptr, 1.0},
    {L"ot", nullptr, L"obwód talii.", nullptr, 1.0},
    {L"ob", nullptr, L"obwód bioder.", nullptr, 1.0},
};

// ZW is the only row with its own put help. helpOfPut() returns "Wzrost." with a dot, while the
// get side of DISPID 3 shows "Wzrost", so the two accessors carry different texts. The four rows
// end at DISPID 6 with dk1. It has no key here, so the entity is asked for "dk1" as spelled,
// unlike tables where dk1 is keyed "dK1" or "DK1".
constexpr MeasurementProperty kBaseSkirt_RuzezaduvMeasurements[] = {
    {L"ZW", nullptr, L"Wzrost", L"Wzrost.", 1.0},
    {L"ot", nullptr, L"obwód pasa.", nullptr, 1.0},
    {L"ob", nullptr, L"obwód obwód bioder.", nullptr, 1.0},
    {L"dk1", nullptr, L"dodatek konstrukcyjny długości spódnicy, gdzie wartość 0mm odpowiada wysokości linii dołu spódnicy na linii kolan", nullptr, 1.0},
};

// Twelve measurements run from ZWo at DISPID 3 to dk1 at DISPID 14, with no keys and no put helps.
// The wrapper using this table is one of the two rows in kWrappers whose nonExtensible is false.
constexpr MeasurementProperty kBaseSkirt_ViruraMeasurements[] = {
    {L"ZWo", nullptr, L"wzrost", nullptr, 1.0},
    {L"ot", nullptr, L"obwód pasa", nullptr, 1.0},
    {L"obt", nullptr, L"obwód bioder z uwzględnieniem wypukłości brzucha", nullptr, 1.0},
    {L"TB", nullptr, L"wysokość linii bioder (od linii talii); zakres wskazany przez Autora 200-220mm", nullptr, 1.0},
    {L"TD", nullptr, L"długość wyrobu odzieżowego", nullptr, 1.0},
    {L"dzp", nullptr, L"długość zaszewki w przodzie; zakres wskazany przez Autora 60-80mm", nullptr, 1.0},
    {L"dzt", nullptr, L"długość zaszewki w tyle; zakres wskazany przez Autora 140-150mm", nullptr, 1.0},
    {L"uzp", nullptr, L"umiejscowienie zaszewki przodu; zakres wskazany przez Autora to 60-80mm odsunięcia zaszewki od boku", nullptr, 1.0},
    {L"swb", nullptr, L"wcięcie boku", nullptr, 1.0},
    {L"szt", nullptr, L"szerokość zaszewki tyłu", nullptr, 1.0},
    {L"szp", nullptr, L"szerokość zaszewki przodu", nullptr, 1.0},
    {L"dk1", nullptr, L"dodatek konstrukcyjny do szerokości spódnicy na linii bioder", nullptr, 1.0},
};

// Eight measurements, DISPIDs 3 to 10. As in the Ruzezaduv table, ZWo alone has a put help, and it
// differs from its help only by a trailing dot. The wrapper using this table is the other row of
// kWrappers with nonExtensible false.
constexpr MeasurementProperty kBaseSkirt_VedavezudazidMeasurements[] = {
    {L"ZWo", nullptr, L"Wzrost", L"Wzrost.", 1.0},
    {L"ot", nullptr, L"obwód pasa.", nullptr, 1.0},
    {L"obt", nullptr, L"obwód bioder z uwzględnieniem wypukłości brzucha", nullptr, 1.0},
    {L"TD", nullptr, L"długość wyrobu odzieżowego", nullptr, 1.0},
    {L"dzp", nullptr, L"Długość zaszewki w przodzie", nullptr, 1.0},
    {L"dzt", nullptr, L"Długość zaszewki w tyle", nullptr, 1.0},
    {L"dk1", nullptr, L"dodatek konstrukcyjny do obwodu talii przeznaczony na luz odzieżowy", nullptr, 1.0},
    {L"dt1", nullptr, L"dodatek technologiczny do obwodu talii, przeznaczony na skurcz podczas wszywania paska", nullptr, 1.0},
};

// Six measurements, DISPIDs 3 to 8. ob, DISPID 4, is read and written in the entity under "ob."
// with a dot, while its palette name has none. The same pairing of "ob" and "ob." recurs in the
// Virura trousers and leggins tables. A change to either spelling therefore has to leave
// entityKey() matching the key the entity holds.
constexpr MeasurementProperty kBaseTrousers_AldrichMeasurements[] = {
    {L"ot", nullptr, L"obwód talii.", nullptr, 1.0},
    {L"ob", L"ob.", L"obwód bioder.", nullptr, 1.0},
    {L"WB", nullptr, L"wysokość linii bioder (mierzona od linii talii)", nullptr, 1.0},
    {L"WS", nullptr, L"wysokość siedzenia (mierzona od linii talii do podstawy, na siedząco, lub z tabeli wymiarów wg W. Aldrich)", nullptr, 1.0},
    {L"ZTv", nullptr, L"zewnętrzna długość nogawki", nullptr, 1.0},
    {L"SN", nullptr, L"szerokość dołu nogawki", nullptr, 1.0},
};

// The longest table: 27 measurements, from ot at DISPID 3 to DK6 at DISPID 29. That is still far
// below the part ids, which start at 101. Two rows have keys: ob becomes "ob." at DISPID 4, and
// dk1 becomes "DK1" at DISPID 13. DISPIDs follow row position, so inserting or removing a row
// renumbers every later measurement.
constexpr MeasurementProperty kBaseTrousers_ViruraMeasurements[] = {
    {L"ot", nullptr, L"obwód talii.", nullptr, 1.0},
    {L"ob", L"ob.", L"obwód bioder.", nullptr, 1.0},
    {L"obp", nullptr, L"szerokość bioder dla przedniej nogawki.", nullptr, 1.0},
    {L"obt", nullptr, L"szerokość biodr dla tylnej nogawki.", nullptr, 1.0},
    {L"ZTv", nullptr, L"zewnętrzna długość nogi.", nullptr, 1.0},
    {L"ZUo", nullptr, L"wewnętrzna długość nogi.", nullptr, 1.0},
    {L"ND", nullptr, L"obwód dołu nogawki.", nullptr, 1.0},
    {L"WT", nullptr, L"wysokość linii talii.", nullptr, 1.0},
    {L"WS", nullptr, L"wysokość siedzenia (wymiar od linii talii do podstawy na siedząco, lub wg tabeli wymiarów Viruraa).", nullptr, 1.0},
    {L"WD", nullptr, L"wysokość linii dołu.", nullptr, 1.0},
    {L"dk1", L"DK1", L"dodatek konstrukcyjny do szerokości podkroju przodu.", nullptr, 1.0},
    {L"WPD", nullptr, L"wysokość prostopadłości nogawek na dole (kąt prosty od linii dołu).", nullptr, 1.0},
    {L"MPP1", nullptr, L"modelowanie podkroju przodu na wysokości linii talii (odchylenie środka przodu spodni).", nullptr, 1.0},
    {L"MPP2", nullptr, L"modelowanie podkroju przodu na wysokości linii talii (podwyższenie środka przodu spodni).", nullptr, 1.0},
    {L"MLT", nullptr, L"modelowanie linii talii.", nullptr, 1.0},
    {L"GZP", nullptr, L"głębokość zaszewki przodu.", nullptr, 1.0},
    {L"DT", nullptr, L"dodatek technologiczny dla wdawania podczas wszywania paska.", nullptr, 1.0},
    {L"DK3", nullptr, L"dodatek konstrukcyjny do podwyższenia łuku biodrowego na linii talii.", nullptr, 1.0},
    {L"MLK", nullptr, L"modelowanie nogawki na linii kolan.", nullptr, 1.0},
    {L"ZP", nullptr, L"długość zaszewki przodu.", nullptr, 1.0},
    {L"LZT", nullptr, L"odchylenie linii środka tyłu - liia zaprasowania (kant).", nullptr, 1.0},
    {L"LBT", nullptr, L"wyznaznie pozycji linii bioder na tylnej nogawce.", nullptr, 1.0},
    {L"DK4", nullptr, L"dodatek konstrukcyjny do wysokości szczytu podkroju tylnej części nogawki (w zalezności od kształtu pośladków).", nullptr, 1.0},
    {L"MPT", nullptr, L"modelowanie podkroju tyłu na wysokości linii talii.", nullptr, 1.0},
    {L"GZT", nullptr, L"głębokość zaszewki tyłu.", nullptr, 1.0},
    {L"ZT", nullptr, L"długość zaszewki tyłu.", nullptr, 1.0},
    {L"DK6", nullptr, L"dodatek konstrukcyjny długości wewnętrznej linii nogawki tyłu.", nullptr, 1.0},
};

// Twelve measurements, DISPIDs 3 to 14. Only the last row, dk at DISPID 14, has a key, "DK". The
// wrapper using this table takes kTrouserParts, whose help texts differ from kSixParts only in
// spacing.
constexpr MeasurementProperty kBaseTrousers_VedavezudazidMeasurements[] = {
    {L"ZWo", nullptr, L"wzrost.", nullptr, 1.0},
    {L"ot", nullptr, L"obwód talii.", nullptr, 1.0},
    {L"obt", nullptr, L"obwód bioder z uwzględnieniem wypukłości brzucha.", nullptr, 1.0},
    {L"ZTv", nullptr, L"wysokość talii - zewnętrzna długość nogi.", nullptr, 1.0},
    {L"ZUo", nullptr, L"wyskość krocza - wewnętrzna długość nogi.", nullptr, 1.0},
    {L"ZKo", nullptr, L"wysokość kolana (mierzona od podstawy).", nullptr, 1.0},
    {L"SN", nullptr, L"szerokość nogawki dołem.", nullptr, 1.0},
    {L"SP", nullptr, L"szerokość paska.", nullptr, 1.0},
    {L"a", nullptr, L"szerokość nogawki na linii kolan.", nullptr, 1.0},
    {L"ZP", nullptr, L"długość zaszewki przodu.", nullptr, 1.0},
    {L"ZT", nullptr, L"długość zaszewki tyłu.", nullptr, 1.0},
    {L"dk", L"DK", L"dodatek konstrukcyjne do wyliczenia zebrania w zaszewkach, na który składa się: wyrównanie linii podkroju talii + luz w obwodzi talii + dodatek technologczny do wszywania paska.", nullptr, 1.0},
};

// Twenty-three measurements, DISPIDs 3 to 25. Six names reach the entity under a different
// spelling: dk1 as "dK1" (13), szp as "SZP" (16), szt as "SZT" (17), swb as "SWB" (18), DK3 as
// "dK3" (23) and DK4 as "dK4" (24). dK5 at 25 has no key because its name already matches the key.
constexpr MeasurementProperty kBlouseBaseMeasurements[] = {
    {L"ZWo", nullptr, L"wzrost", nullptr, 1.0},
    {L"opx", nullptr, L"obwód klatki piersiowej", nullptr, 1.0},
    {L"dKopx", nullptr, L"dodatek konstrukcyjny do obwodu klatki piersiowej przeznaczony na luz odzieżowy", nullptr, 1.0},
    {L"ot", nullptr, L"obwód talii.", nullptr, 1.0},
    {L"obt", nullptr, L"obwód bioder z uwzględnieniem wypukłości brzucha", nullptr, 1.0},
    {L"dKobt", nullptr, L"dodatek konstrukcyjny do obwodu bioder przeznaczony na luz odzieżowy", nullptr, 1.0},
    {L"SyTy", nullptr, L"łuk długości pleców", nullptr, 1.0},
    {L"SySvXp", nullptr, L"łuk długości przodu do piersi", nullptr, 1.0},
    {L"SySvXpTp", nullptr, L"łuk długości przodu przez piersi", nullptr, 1.0},
    {L"os", nullptr, L"obwód szyi", nullptr, 1.0},
    {L"dk1", L"dK1", L"dodatek konstrukcyjny do szerokości międzypiersiowej", nullptr, 1.0},
    {L"dKpp", nullptr, L"dodatek konstrukcyjny na pogłębienie pachy", nullptr, 1.0},
    {L"DB", nullptr, L"długość wyrobu odzieżowego", nullptr, 1.0},
    {L"szp", L"SZP", L"szerokość zszewki w przodzie na linii talii", nullptr, 1.0},
    {L"szt", L"SZT", L"szerokość zszewki w tyle na linii talii", nullptr, 1.0},
    {L"swb", L"SWB", L"szerokość wcięcia bocznego na linii talii", nullptr, 1.0},
    {L"ZPD", nullptr, L"regulacja długości zaszewki przodu w dół", nullptr, 1.0},
    {L"ZTG", nullptr, L"regulacja długości zaszewki tyłu w górę", nullptr, 1.0},
    {L"ZTD", nullptr, L"regulacja długości zaszewki tyłu w dół", nullptr, 1.0},
    {L"RvNv", nullptr, L"długość ręki", nullptr, 1.0},
    {L"DK3", L"dK3", L"dodatek konstrukcyjny do długości rękawa", nullptr, 1.0},
    {L"DK4", L"dK4", L"dodatek konstrukcyjny do szerokości rękawa", nullptr, 1.0},
    {L"dK5", nullptr, L"wielkość zwęźająca szerokość rękawa na linii dołu, względem szerokości na linii łokcia", nullptr, 1.0},
};

// Twelve measurements, DISPIDs 3 to 14. dk1 (8) is keyed "dK1", DK3 (10) is keyed "dK3" and DK4
// (11) is keyed "dK4". dK2 (9) has no key, so the entity is asked for "dK2" as named.
constexpr MeasurementProperty kBlouseSimpleMeasurements[] = {
    {L"ZWo", nullptr, L"wzrost", nullptr, 1.0},
    {L"opx", nullptr, L"obwód obwód klatki piersiowej.", nullptr, 1.0},
    {L"ot", nullptr, L"obwód talii.", nullptr, 1.0},
    {L"obt", nullptr, L"obwód bioder.", nullptr, 1.0},
    {L"RvRv", nullptr, L"szerokość ramion.", nullptr, 1.0},
    {L"dk1", L"dK1", L"obniżenie szwu barkowego tyłu.", nullptr, 1.0},
    {L"dK2", nullptr, L"umiejscowienie zaszewki w szwie barkowym.", nullptr, 1.0},
    {L"DK3", L"dK3", L"wyznaczenie linii dołu bluzki (pomiar od linii talii.", nullptr, 1.0},
    {L"DK4", L"dK4", L"odległość szwu rękawa od linii środka", nullptr, 1.0},
    {L"RX1", nullptr, L"promień okręgu dla punktu szczytu piersiwego, określający skrócenie zaszewki", nullptr, 1.0},
    {L"RvN", nullptr, L"długość rękawa", nullptr, 1.0},
    {L"SDR", nullptr, L"szerokość dołu rękawa", nullptr, 1.0},
};

// Twenty measurements, DISPIDs 3 to 22. Four rows have keys: dk1 as "dK1" (11), dt1 as "dT1" (12),
// DK3 as "dK3" (21) and DK4 as "dK4" (22). The ranges quoted in some help texts are text only; no
// row or scale enforces them.
constexpr MeasurementProperty kDressBaseMeasurements[] = {
    {L"ZWo", nullptr, L"wzrost", nullptr, 1.0},
    {L"opx", nullptr, L"obwód klatki piersiowej.", nullptr, 1.0},
    {L"ot", nullptr, L"obwód talii.", nullptr, 1.0},
    {L"obt", nullptr, L"obwód bioder z uwzględnieniem wypukłości brzucha", nullptr, 1.0},
    {L"RvNv", nullptr, L"długość ręki", nullptr, 1.0},
    {L"SR", nullptr, L"szerokość rękawa na linii dołu", nullptr, 1.0},
    {L"SD", nullptr, L"długość sukni", nullptr, 1.0},
    {L"DD", nullptr, L"dowolny dodatek na przerwę pomiędzy tyłem i przodem", nullptr, 1.0},
    {L"dk1", L"dK1", L"dodatek konstrukcyjny do szwu barkowego tyłu", nullptr, 1.0},
    {L"dt1", L"dT1", L"dodatek technologiczny do szwu barkowego tyłu na wdanie", nullptr, 1.0},
    {L"dK2", nullptr, L"dodatek konstrukcyjny do podkroju pachy tyłu -> zakres [1,3-1,5]", nullptr, 1.0},
    {L"dKopx", nullptr, L"dodatek konstrukcyjny do obwodu w klatce piersiowej", nullptr, 1.0},
    {L"dKot", nullptr, L"dodatek konstrukcyjny do obwodu talii [1 - 3]", nullptr, 1.0},
    {L"dKobt", nullptr, L"dodatek konstrukcyjny do obwodu bioder [1 - 2]", nullptr, 1.0},
    {L"ZG1", nullptr, L"regulacja długości 1 zaszewki tyłu w górę", nullptr, 1.0},
    {L"ZD1", nullptr, L"regulacja długości 1 zaszewki tyłu w dół", nullptr, 1.0},
    {L"ZG2", nullptr, L"regulacja długości 2 zaszewki tyłu w górę", nullptr, 1.0},
    {L"ZD2", nullptr, L"regulacja długości 2 zaszewki tyłu w dół", nullptr, 1.0},
    {L"DK3", L"dK3", L"regulacja szerokości rękawa na linii łokcia - przód [1 - 1,5]", nullptr, 1.0},
    {L"DK4", L"dK4", L"regulacja szerokości rękawa na linii łokcia - tył [1 - 1,5] ", nullptr, 1.0},
};

// Three rows: ot at DISPID 3, DS at 4 and dk at 5. The half-circle and quarter-circle tables hold
// the same rows as separate arrays, so an edit here leaves the other two unchanged.
constexpr MeasurementProperty kFullCircleMeasurements[] = {
    {L"ot", nullptr, L"obwód talii.", nullptr, 1.0},
    {L"DS", nullptr, L"długość spódnicy.", nullptr, 1.0},
    {L"dk", nullptr, L"dodatek konstrukcyjny do obwodu talii", nullptr, 1.0},
};

// The same rows and DISPIDs as the full-circle table. Its wrapper differs from the full-circle one
// in its part table, kHalfCircleParts, whose visibility help for 102 lacks the trailing blank.
constexpr MeasurementProperty kHalfCircleMeasurements[] = {
    {L"ot", nullptr, L"obwód talii.", nullptr, 1.0},
    {L"DS", nullptr, L"długość spódnicy.", nullptr, 1.0},
    {L"dk", nullptr, L"dodatek konstrukcyjny do obwodu talii", nullptr, 1.0},
};

// Thirteen measurements, DISPIDs 3 to 15. Only dk, at DISPID 10, has a key: "DK". The rows a and
// SKT after it take DISPIDs 11 and 12.
constexpr MeasurementProperty kJeansMeasurements[] = {
    {L"ZWo", nullptr, L"wzrost", nullptr, 1.0},
    {L"ot", nullptr, L"obwód talii.", nullptr, 1.0},
    {L"obt", nullptr, L"obwód bioder.", nullptr, 1.0},
    {L"ZTv", nullptr, L"wysokość talii - zewnętrzna długość nogi.", nullptr, 1.0},
    {L"ZUo", nullptr, L"wyskość krocza - wewnętrzna długość nogi.", nullptr, 1.0},
    {L"ZKo", nullptr, L"wysokość kolana (mierzona od podstawy).", nullptr, 1.0},
    {L"SN", nullptr, L"szerokość nogawki dołem.", nullptr, 1.0},
    {L"dk", L"DK", L"wielkość wcięcia środka tyłu.", nullptr, 1.0},
    {L"a", nullptr, L"szerokość nogawki na linii kolan", nullptr, 1.0},
    {L"SKT", nullptr, L"szerokość kieszeni tyłu.", nullptr, 1.0},
    {L"PKT", nullptr, L"położenie kieszeni tyłu.", nullptr, 1.0},
    {L"SKP", nullptr, L"szerokość kieszeni przodu", nullptr, 1.0},
    {L"GKP", nullptr, L"głębokość kieszeni przodu.", nullptr, 1.0},
};

// Twelve measurements, DISPIDs 3 to 14, with no keys and no put helps. The entity is asked for
// each value under the property's own name, and get and put share one help text.
constexpr MeasurementProperty kKimonoMeasurements[] = {
    {L"ZWo", nullptr, L"wzrost", nullptr, 1.0},
    {L"opx", nullptr, L"obwód klatki piersiowej", nullptr, 1.0},
    {L"os", nullptr, L"obwód szyi", nullptr, 1.0},
    {L"SyTy", nullptr, L"łuk długości pleców do talii", nullptr, 1.0},
    {L"RvRv", nullptr, L"łuk szerokości barków", nullptr, 1.0},
    {L"RvNv", nullptr, L"długość ręki", nullptr, 1.0},
    {L"LB", nullptr, L"obniżenie linii barków", nullptr, 1.0},
    {L"SR", nullptr, L"szerokość rękawa na linii dołu", nullptr, 1.0},
    {L"KNR", nullptr, L"kąt nachylenia rękawa", nullptr, 1.0},
    {L"PP", nullptr, L"pogłębienie podkroju kimona", nullptr, 1.0},
    {L"SL", nullptr, L"poszerzenie podkroju szyi typu 'łódka'", nullptr, 1.0},
    {L"GL", nullptr, L"głębokość podkroju szyi typu 'łódka'", nullptr, 1.0},
};

// Fourteen measurements, DISPIDs 3 to 16. Shrink, the last one, is the only scale other than 1.0.
// With 100, an entity value of 0.05 is shown as 5, in per cent. Keys: ob as "ob." (4), dk1 as
// "dK1" (12), DK3 as "dK3" (14) and DT as "dT" (15).
constexpr MeasurementProperty kLegginsMeasurements[] = {
    {L"ot", nullptr, L"obwód talii.", nullptr, 1.0},
    {L"ob", L"ob.", L"obwód bioder.", nullptr, 1.0},
    {L"ol", nullptr, L"obwód łydki.", nullptr, 1.0},
    {L"oh", nullptr, L"obwód kostki.", nullptr, 1.0},
    {L"ZTv", nullptr, L"zewnętrzna długość nogi.", nullptr, 1.0},
    {L"ZUo", nullptr, L"wewnętrzna długość nogi.", nullptr, 1.0},
    {L"WS", nullptr, L"wysokość siedzenia (wymiar od linii talii do podstawy na siedząco, lub z listy wymiarów wg Viruraa).", nullptr, 1.0},
    {L"WL", nullptr, L"wysokość łydki (mierzona od linii kolan; miejsce nawiększego obwodu).", nullptr, 1.0},
    {L"WD", nullptr, L"wysokość dołu nogawki (mierzona od podstawy).", nullptr, 1.0},
    {L"dk1", L"dK1", L"dodatek konstrukcyjny do szerokości podkroju przodu.", nullptr, 1.0},
    {L"dK2", nullptr, L"szczyt podkroju tyłu na linii talii.", nullptr, 1.0},
    {L"DK3", L"dK3", L"podyższenie łuku biodrowego.", nullptr, 1.0},
    {L"DT", L"dT", L"dodatek technologiczny na wyskość gumy w talii.", nullptr, 1.0},
    {L"Shrink", nullptr, L"wykurcz na elastyczność podaj wartość w % .", nullptr, 100.0},
};

// Ten measurements, DISPIDs 3 to 12. dKopx (7) is keyed "DKopx" and SP (10) is keyed "Sp". The
// wrapper using this table has stem NoTuck but entityClass "BlouseNoTuck", so its entity is looked
// up under the longer name.
constexpr MeasurementProperty kNoTuckMeasurements[] = {
    {L"ZWo", nullptr, L"wzrost", nullptr, 1.0},
    {L"opx", nullptr, L"obwód klatki piersiowej", nullptr, 1.0},
    {L"ot", nullptr, L"obwód talii", nullptr, 1.0},
    {L"obt", nullptr, L"obwód bioder", nullptr, 1.0},
    {L"dKopx", L"DKopx", L"dodatek konstrukcyjny do obwodu klatki piersiowej", nullptr, 1.0},
    {L"Rv1", nullptr, L"obniżenie linii barku tyłu", nullptr, 1.0},
    {L"Rv2", nullptr, L"wydłużenie linii barku w tyle", nullptr, 1.0},
    {L"SP", L"Sp", L"pogłębienie podkroju szyi w przodzie", nullptr, 1.0},
    {L"Rvh", nullptr, L"regulacja wysokości główki rękawa", nullptr, 1.0},
    {L"DKr", nullptr, L"dodatek konstrukcyjny regulujący wysokość kuli rękawa", nullptr, 1.0},
};

// Five measurements, DISPIDs 3 to 7. opx2 comes before opx, so it is 4 and opx is 5. Swapping the
// two rows would swap their DISPIDs.
constexpr MeasurementProperty kPrincesseMeasurements[] = {
    {L"ZWo", nullptr, L"wzrost", nullptr, 1.0},
    {L"opx2", nullptr, L"obwód klatki piersiowej nad piersiami", nullptr, 1.0},
    {L"opx", nullptr, L"obwód gorsu/klatki piersiowej przez piersi", nullptr, 1.0},
    {L"ot", nullptr, L"obwód talii", nullptr, 1.0},
    {L"ob", nullptr, L"obwód bioder", nullptr, 1.0},
};

// The same three rows as the full-circle table, ot 3, DS 4 and dk 5. Unlike the other two circle
// wrappers, the one using this table takes kSixParts with its back visibility and colour.
constexpr MeasurementProperty kQuarterCircleMeasurements[] = {
    {L"ot", nullptr, L"obwód talii.", nullptr, 1.0},
    {L"DS", nullptr, L"długość spódnicy.", nullptr, 1.0},
    {L"dk", nullptr, L"dodatek konstrukcyjny do obwodu talii", nullptr, 1.0},
};

// Twenty-three measurements, DISPIDs 3 to 25. Only DK6, at DISPID 15, has a key: "dK6". dK5 just
// before it keeps its own name as the entity's key.
constexpr MeasurementProperty kShirtBaseMeasurements[] = {
    {L"ZWo", nullptr, L"wzrost", nullptr, 1.0},
    {L"opx", nullptr, L"obwód klatki piersiowej.", nullptr, 1.0},
    {L"ot", nullptr, L"obwód talii.", nullptr, 1.0},
    {L"obt", nullptr, L"obwód bioder z uwzględnieniem wypukłości brzucha.", nullptr, 1.0},
    {L"DB", nullptr, L"długość bluzki.", nullptr, 1.0},
    {L"DR", nullptr, L"długość rękawa.", nullptr, 1.0},
    {L"Slz", nullptr, L"szerokość listwy zapięcia.", nullptr, 1.0},
    {L"SR", nullptr, L"szerokość dołu rękawa.", nullptr, 1.0},
    {L"dKopx", nullptr, L"dodatek konstrukcyjny do połowy obwodu klatki piersiowej.", nullptr, 1.0},
    {L"dKot", nullptr, L"dodatek konstrukcyjny do połowy obwodu talii.", nullptr, 1.0},
    {L"dKobt", nullptr, L"dodatek konstrukcyjny do połowy obwodu bioder.", nullptr, 1.0},
    {L"dK5", nullptr, L"dodatek konstrukcyjny do długości szwu ramieniowego tyłu [1 - 1,5].", nullptr, 1.0},
    {L"DK6", L"dK6", L"dodatek konstrukcyjny do łuku podkroju szyi w przodzie [0 - 0,3].", nullptr, 1.0},
    {L"ZG1", nullptr, L"regulacja długości 1 zaszewki tyłu w górę.", nullptr, 1.0},
    {L"ZD1", nullptr, L"regulacja długości 1 zaszewki tyłu w dół.", nullptr, 1.0},
    {L"ZG2", nullptr, L"regulacja długości 2 zaszewki tyłu w górę.", nullptr, 1.0},
    {L"ZD2", nullptr, L"regulacja długości 2 zaszewki tyłu w dół.", nullptr, 1.0},
    {L"Kws", nullptr, L"kołnierz - wysokość stójki.", nullptr, 1.0},
    {L"Kwk", nullptr, L"kołnierz - wysokość.", nullptr, 1.0},
    {L"Kmk", nullptr, L"kołnierz - kształt kąta.", nullptr, 1.0},
    {L"Mw", nullptr, L"mankiet - wysokość.", nullptr, 1.0},
    {L"Mor", nullptr, L"mankiet - obwód.", nullptr, 1.0},
    {L"Mz", nullptr, L"mankiet - zapięcie.", nullptr, 1.0},
};

// Five measurements, DISPIDs 3 to 7. DS, the last, reaches the entity as "DS." with a dot. The
// wrapper using this table takes kFourParts without extra map ids.
constexpr MeasurementProperty kSkirt_BananaMeasurements[] = {
    {L"ZWo", nullptr, L"wzrost", nullptr, 1.0},
    {L"ot", nullptr, L"obwód talii.", nullptr, 1.0},
    {L"obt", nullptr, L"obwód bioder.", nullptr, 1.0},
    {L"obt2", nullptr, L"obwód nad biodrami (obwód mierzyć pomiędzy obwodem talii a obwodem bioder właściwym).", nullptr, 1.0},
    {L"DS", L"DS.", L"długość spódnicy.", nullptr, 1.0},
};

// Five measurements, DISPIDs 3 to 7. dK2 (7) is keyed "dk2". The wrapper using this table takes
// kBellParts, where id 113 is wedge 2's colour and the back colour moves to 114. The same id can
// therefore reach a different part in a different wrapper.
constexpr MeasurementProperty kSkirt_BellMeasurements[] = {
    {L"ZW", nullptr, L"wzrost", nullptr, 1.0},
    {L"ot", nullptr, L"obwód talii.", nullptr, 1.0},
    {L"ob", nullptr, L"obwód bioder.", nullptr, 1.0},
    {L"dk1", nullptr, L"dodatek konst. do długości spódnicy.", nullptr, 1.0},
    {L"dK2", L"dk2", L"poszerzenie klinów na dole spódnicy.", nullptr, 1.0},
};

// The rows follow the class-object map order, and each part and measurement array converts to its
// span member. For most rows stem, progIdBase and entityClass are equal. The circle skirts differ:
// FullCircle yields CFullCircle_Entity, the ProgID "FullCircle_Skirt.Entity" and the class
// "FullCircle_Skirt". geometryCategory is -25 for the skirt rows and 1 for the rest. Each script
// number occurs once and differs from kAppIdScript.
constexpr WrapperDef kWrappers[] = {
    {L"BaseSkirt_Apuzo", L"BaseSkirt_Apuzo", L"BaseSkirt_Apuzo", zcGuid(L"{91230C3E-A679-4260-91F4-0BE7C1090FC4}"), zcGuid(L"{7C86582E-5794-4919-85FA-408320805B73}"), 2006, L"Failed to create skirt.", -25, true, kBaseSkirt_ApuzoMeasurements, kSixParts, kNoExtraMapIds},
    {L"BaseSkirt_Ignatowski", L"BaseSkirt_Ignatowski", L"BaseSkirt_Ignatowski", zcGuid(L"{1C2EB521-51BF-4D9E-9F6D-933A320E1144}"), zcGuid(L"{50B0F701-11A8-4E20-8A38-1F7E198BFA3B}"), 2015, L"Failed to create skirt.", -25, true, kBaseSkirt_IgnatowskiMeasurements, kFourParts, kBackIdsInMapOnly},
    {L"BaseSkirt_Ruzezaduv", L"BaseSkirt_Ruzezaduv", L"BaseSkirt_Ruzezaduv", zcGuid(L"{511DBB0A-0394-42C6-B65A-F9BE2B43B429}"), zcGuid(L"{3C1D0155-69AD-4719-9427-D1F02873C602}"), 2007, L"Failed to create skirt.", -25, true, kBaseSkirt_RuzezaduvMeasurements, kSixParts, kNoExtraMapIds},
    {L"BaseSkirt_Virura", L"BaseSkirt_Virura", L"BaseSkirt_Virura", zcGuid(L"{1EE7EB49-6FCB-4F8C-A58F-1FCD8A5F4792}"), zcGuid(L"{DF4BCE40-2E82-48AF-AB13-0798C458E480}"), 2003, L"Failed to create skirt.", -25, false, kBaseSkirt_ViruraMeasurements, kSixParts, kNoExtraMapIds},
    {L"BaseSkirt_Vedavezudazid", L"BaseSkirt_Vedavezudazid", L"BaseSkirt_Vedavezudazid", zcGuid(L"{D9ED1385-4D0E-40B1-BFB1-BD41B36981F2}"), zcGuid(L"{4C83BF08-39EB-40BA-8EFE-84DD5231FD3E}"), 2002, L"Failed to create skirt.", -25, false, kBaseSkirt_VedavezudazidMeasurements, kSixParts, kNoExtraMapIds},
    {L"BaseTrousers_Aldrich", L"BaseTrousers_Aldrich", L"BaseTrousers_Aldrich", zcGuid(L"{2CE9A1DA-1BB4-447A-A156-716B084AA361}"), zcGuid(L"{41531192-B359-4F13-BF29-72151ACDFB7B}"), 2013, L"Failed to create Base Trousers.", 1, true, kBaseTrousers_AldrichMeasurements, kSixParts, kNoExtraMapIds},
    {L"BaseTrousers_Virura", L"BaseTrousers_Virura", L"BaseTrousers_Virura", zcGuid(L"{54AF8350-0116-4DE2-B3ED-28BC643CD9BB}"), zcGuid(L"{38FADD2A-8D14-4329-A5DB-CE3D30A7580F}"), 2012, L"Failed to create Base Trousers.", 1, true, kBaseTrousers_ViruraMeasurements, kTrouserParts, kNoExtraMapIds},
    {L"BaseTrousers_Vedavezudazid", L"BaseTrousers_Vedavezudazid", L"BaseTrousers_Vedavezudazid", zcGuid(L"{2D0FBA78-2DFA-4DDE-A70F-F10DCE75D2DE}"), zcGuid(L"{BEB74D4A-4237-4E29-9644-3D9CE510E82F}"), 2011, L"Failed to create Base Trousers.", 1, true, kBaseTrousers_VedavezudazidMeasurements, kTrouserParts, kNoExtraMapIds},
    {L"BlouseBase", L"BlouseBase", L"BlouseBase", zcGuid(L"{BE2C564F-ECD5-4D91-A5F2-53FAECA89421}"), zcGuid(L"{300EC173-2A49-46F9-B49E-12CC6A3ECFDB}"), 2019, L"Failed to create Base blouse.", 1, true, kBlouseBaseMeasurements, kSixParts, kNoExtraMapIds},
    {L"BlouseSimple", L"BlouseSimple", L"BlouseSimple", zcGuid(L"{51AD3FB7-8E13-4AA5-983F-EB3DE194A911}"), zcGuid(L"{8DD6CE64-893C-4BB8-B9B5-AF1D292D9A12}"), 2020, L"Failed to create Simple Blouse.", 1, true, kBlouseSimpleMeasurements, kSixParts, kNoExtraMapIds},
    {L"DressBase", L"DressBase", L"DressBase", zcGuid(L"{B0F59F1B-6CC0-47DA-834F-1E2C0F33D015}"), zcGuid(L"{7AF9D4CE-6895-4558-88DA-C92165886D83}"), 2022, L"Failed to create Base dress.", 1, true, kDressBaseMeasurements, kSixParts, kNoExtraMapIds},
    {L"FullCircle", L"FullCircle_Skirt", L"FullCircle_Skirt", zcGuid(L"{4610E0DF-8210-4944-9A70-D11290DEAD69}"), zcGuid(L"{B438CAB6-EBB3-4F87-A8DC-0F43BF8695BF}"), 2008, L"Failed to create skirt.", -25, true, kFullCircleMeasurements, kFullCircleParts, kNoExtraMapIds},
    {L"HalfCircle", L"HalfCircle_Skirt", L"HalfCircle_Skirt", zcGuid(L"{CB09261C-7AD0-4A9A-B250-961C1A3B50F4}"), zcGuid(L"{CA5E9038-7C1A-4353-AFC6-631CAECA326D}"), 2009, L"Failed to create skirt.", -25, true, kHalfCircleMeasurements, kHalfCircleParts, kNoExtraMapIds},
    {L"Jeans", L"Jeans", L"Jeans", zcGuid(L"{12985E46-20D6-4283-AB81-F985C0C2AF52}"), zcGuid(L"{5518D43F-B160-40C3-9D38-539250545DF4}"), 2018, L"Failed to create Jeans.", 1, true, kJeansMeasurements, kSixParts, kNoExtraMapIds},
    {L"Kimono", L"Kimono", L"Kimono", zcGuid(L"{4A47A5C5-05F2-449A-A8FF-D9A43D03457A}"), zcGuid(L"{A44EE49F-D8FF-426F-86C8-D591ED68A8A3}"), 2023, L"Failed to create Kimono.", 1, true, kKimonoMeasurements, kSixParts, kNoExtraMapIds},
    {L"Leggins", L"Leggins", L"Leggins", zcGuid(L"{CFFC09A6-B51E-4A19-95CC-DC9258AF50EF}"), zcGuid(L"{0D805B94-19D7-458C-87CE-C3968902EC65}"), 2014, L"Failed to create Leggins.", 1, true, kLegginsMeasurements, kFourParts, kBackIdsInMapOnly},
    {L"NoTuck", L"NoTuck", L"BlouseNoTuck", zcGuid(L"{33016044-B6CB-423F-B15F-B11592456A8B}"), zcGuid(L"{E36F2AE4-1F03-48B1-92F7-2208758D245D}"), 2025, L"Failed to create NoTuck blouse.", 1, true, kNoTuckMeasurements, kSixParts, kNoExtraMapIds},
    {L"Princesse", L"Princesse", L"Princesse", zcGuid(L"{6CDAD4F3-39D8-4B3C-9B76-6F7EA8B8F783}"), zcGuid(L"{4BC19A0A-61CC-4DB0-8681-035B2583C466}"), 2024, L"Failed to create blouse princesse.", 1, true, kPrincesseMeasurements, kSixParts, kNoExtraMapIds},
    {L"QuarterCircle", L"QuarterCircle_Skirt", L"QuarterCircle_Skirt", zcGuid(L"{90307D2F-2934-495C-AA6D-B697E845358D}"), zcGuid(L"{149DCB62-30A7-4A22-90BF-AB9BBC2A45D5}"), 2010, L"Failed to create skirt.", -25, true, kQuarterCircleMeasurements, kSixParts, kNoExtraMapIds},
    {L"ShirtBase", L"ShirtBase", L"ShirtBase", zcGuid(L"{030D0633-78DE-40D6-9C9E-5A48DFEE7BC3}"), zcGuid(L"{5127DF9F-3FAB-44B8-AAB5-0CA208C61314}"), 2021, L"Failed to create Shirt base.", 1, true, kShirtBaseMeasurements, kSixParts, kNoExtraMapIds},
    {L"Skirt_Banana", L"Skirt_Banana", L"Skirt_Banana", zcGuid(L"{0CBC0F9D-3B8C-4145-A873-4F6E8BA959C6}"), zcGuid(L"{7CDE3C80-E391-40A2-9A43-D0C5B3EF8A5C}"), 2016, L"Failed to create skirt.", -25, true, kSkirt_BananaMeasurements, kFourParts, kNoExtraMapIds},
    {L"Skirt_Bell", L"Skirt_Bell", L"Skirt_Bell", zcGuid(L"{43C6924B-A8B0-4174-8D39-1D4D9CC4BD2E}"), zcGuid(L"{25200677-1BA0-4CA4-8EE0-E936D41E9EE0}"), 2017, L"Failed to create skirt.", -25, true, kSkirt_BellMeasurements, kBellParts, kNoExtraMapIds},
};

}  // namespace

// Returns a view of the static array, so it holds all 22 rows in map order and stays valid for the
// whole program. Callers receive no copy of the rows.
std::span<const WrapperDef> wrapperDefs() { return kWrappers; }
