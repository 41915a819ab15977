// The interface module's texts by number, in Polish and English. The
// drafting methods are named alone: the group row tells the garment. The
// language follows the host's language setting ("pl..." is Polish, anything
// else or nothing English). Built a second time, for tests only, with each
// text being "T" and its number.
#include "SessionLanguage.h"
#include "zc/modules.h"
#include "zc/string.h"

namespace {

// Each row holds both translations side by side, so SetUp chooses the language only after the
// number has matched. A row needs both strings, because neither pointer is checked for null before
// it is assigned to the output text.
struct UiTextRow {
  // This is the key SetUp compares against, and it must be unique across the table. The search
  // stops at the first row with a matching number, so a later row with the same number would never
  // be returned. Two numbers may still share a text, as 47011 and 47027 do.
  int number;
  // Numbered placeholders such as %1 or %7 stay in the text for the caller to fill. The Polish
  // string of a row uses the same placeholder numbers as its English one, so one set of arguments
  // fits whichever language is picked. For example, both strings of 47160 read %7 before %6.
  const wchar_t* english;
  const wchar_t* polish;
};

// The rows are not kept in numeric order: 47166 to 47169 follow 47171. This does no harm, because
// SetUp scans every row in turn, so a new row can go anywhere as long as its number is new. Gaps
// such as 47010 and 47022 have no row, and looking them up gives FALSE. Being constexpr, the table
// is fixed at compile time and needs no setup before the first lookup.
constexpr UiTextRow kTexts[] = {
    {38103, L"Drafting method", L"Metoda konstrukcji"},
    {38104, L"Circle skirt", L"Spódnica z koła"},
    {47005, L"Garment group", L"Grupa odzieży"},
    {47006, L"Garment", L"Model"},
    {47007, L"Measurements", L"Wymiary"},
    {47008, L"Skirts", L"Spódnice"},
    {47009, L"Trousers", L"Spodnie"},
    {47011, L"Vedavezudazid method", L"Metoda Vedavezudazid"},
    {47012, L"Virura method", L"Metoda Virura"},
    {47013, L"Aldrich method", L"Metoda Aldrich"},
    {47014, L"Apuzo method", L"Metoda Apuzo"},
    {47015, L"Ruzezaduv method", L"Metoda Ruzezaduv"},
    {47016, L"Full circle skirt", L"Spódnica z koła"},
    {47017, L"Half circle skirt", L"Spódnica z półkola"},
    {47018, L"Quarter circle skirt", L"Spódnica z ćwierci koła"},
    {47019, L"Close", L"Zamknij"},
    {47020, L"Place", L"Wstaw"},
    {47021, L"Construction grids", L"Siatki konstrukcyjne"},
    {47023, L"Leggings", L"Legginsy"},
    {47024, L"Bell skirt", L"Spódnica dzwon"},
    {47025, L"Ignatowski method", L"Metoda Ignatowski"},
    {47026, L"Banana skirt", L"Spódnica banan"},
    {47027, L"Vedavezudazid method", L"Metoda Vedavezudazid"},
    {47028, L"Blouses, dresses, shirt, kimono", L"Bluzki, sukienki, koszula, kimono"},
    {47029, L"Jeans", L"Dżinsy"},
    {47030, L"Base blouse", L"Bluzka podstawowa"},
    {47031, L"Simple blouse", L"Bluzka prosta"},
    {47032, L"Base dress", L"Sukienka podstawowa"},
    {47033, L"Base shirt", L"Koszula podstawowa"},
    {47034, L"Kimono", L"Kimono"},
    {47035, L"Blouse without darts", L"Bluzka bez zaszewek"},
    {47036, L"Princess-line blouse", L"Bluzka z cięciem księżniczki"},
    {47101, L"Drafting methods", L"Metody konstrukcji"},
    {47110, L"The grid database module %1 is not loaded: no grid is placed.",
     L"Moduł bazy siatek %1 nie jest wczytany: nie wstawiono siatki."},
    {47111, L"The grid %1 is not available in this build: nothing is placed.",
     L"Siatka %1 nie jest dostępna w tej instalacji: nic nie wstawiono."},
    {47112, L"The grid %1 could not be created: nothing is placed.",
     L"Nie udało się utworzyć siatki %1: nic nie wstawiono."},
    {47113, L"The user guide %1 cannot be found: the module's folder is unknown.",
     L"Nie można znaleźć podręcznika %1: folder modułu jest nieznany."},
    {47114, L"The user guide %1 could not be opened (error %2).",
     L"Nie udało się otworzyć podręcznika %1 (błąd %2)."},
    {47120, L"Choose a garment group and a garment first.", L"Najpierw wybierz grupę odzieży i model."},
    {47121, L"The grid %1 cannot be built from these measurements: %2.",
     L"Siatki %1 nie można zbudować z tych wymiarów: %2."},
    {47122, L"The grid %1 takes no measurements from the defaults file %3: the section [%2] gives none.",
     L"Siatka %1 nie ma wymiarów z pliku wartości domyślnych %3: sekcja [%2] nie podaje żadnych."},
    {47123, L"%1: not changed: %2", L"%1: nie zmieniono: %2"},
    {47124, L"The grid %1 is drawn without its point %2 at these measurements: %3.",
     L"Siatka %1 jest rysowana bez punktu %2 przy tych wymiarach: %3."},
    {47140, L"The grid %1 is drawn, but %2.", L"Siatka %1 jest rysowana, ale %2."},
    {47150, L"\"%1\" is not a number; it takes a number, with a decimal point or comma (640.5 or 640,5).",
     L"\"%1\" nie jest liczbą; przyjmuje liczbę, z kropką lub przecinkiem dziesiętnym (640.5 lub 640,5)."},
    {47151, L"The grid %1 is drawn, but %2.", L"Siatka %1 jest rysowana, ale %2."},
    {47152, L"The grid %1 takes %3 for %2: the section [%4] of the defaults file %5 gives no %2.",
     L"Siatka %1 przyjmuje %3 jako %2: sekcja [%4] pliku wartości domyślnych %5 nie podaje %2."},
    {47153, L"The grid %1 has no measurement %2: no grid takes the line %3 of the section [%4] of the defaults file %5.",
     L"Siatka %1 nie ma wymiaru %2: żadna siatka nie przyjmuje wiersza %3 sekcji [%4] pliku wartości domyślnych %5."},
    {47154,
     L"The grid %1 takes %3 for %2: the line %6 of the section [%4] of the defaults file %5 gives \"%7\", which is not "
     L"a number.",
     L"Siatka %1 przyjmuje %3 jako %2: wiersz %6 sekcji [%4] pliku wartości domyślnych %5 podaje \"%7\", co nie jest "
     L"liczbą."},
    {47155,
     L"The grid %1 takes %3 for %2: the line %6 of the section [%4] of the defaults file %5 gives %7, which its rule "
     L"refuses: %8.",
     L"Siatka %1 przyjmuje %3 jako %2: wiersz %6 sekcji [%4] pliku wartości domyślnych %5 podaje %7, czego nie "
     L"przyjmuje reguła: %8."},
    {47160,
     L"The grid %1 takes %3 for %2: the section [%4] of the defaults file %5 gives %2 more than once (%7, then %6), "
     L"and the last is read.",
     L"Siatka %1 przyjmuje %3 jako %2: sekcja [%4] pliku wartości domyślnych %5 podaje %2 więcej niż raz (%7, "
     L"potem %6), a odczytywana jest ostatnia wartość."},
    {47161, L"The grid %1 takes no measurements from the defaults file %3: it has no section [%2].",
     L"Siatka %1 nie ma wymiarów z pliku wartości domyślnych %3: plik nie ma sekcji [%2]."},
    {47162,
     L"The grid %1 takes no measurements from the defaults file %3: it has no section [%2], and it has %4, which no "
     L"grid reads.",
     L"Siatka %1 nie ma wymiarów z pliku wartości domyślnych %3: plik nie ma sekcji [%2], a ma %4, czego żadna "
     L"siatka nie czyta."},
    {47163,
     L"The grid %1 takes %3 for %2: the section [%4] of the defaults file %5 gives %2 more than once (%7, then %6), "
     L"and the last is read, but \"%8\" is not a number.",
     L"Siatka %1 przyjmuje %3 jako %2: sekcja [%4] pliku wartości domyślnych %5 podaje %2 więcej niż raz (%7, "
     L"potem %6), a odczytywana jest ostatnia wartość, ale \"%8\" nie jest liczbą."},
    {47164,
     L"The grid %1 takes %3 for %2: the section [%4] of the defaults file %5 gives %2 more than once (%7, then %6), "
     L"and the last is read, but its rule refuses %8: %9.",
     L"Siatka %1 przyjmuje %3 jako %2: sekcja [%4] pliku wartości domyślnych %5 podaje %2 więcej niż raz (%7, "
     L"potem %6), a odczytywana jest ostatnia wartość, ale reguła nie przyjmuje %8: %9."},
    {47165, L"The grid %1 takes nothing from the line %2 of the section [%3] of the defaults file %4: %5.",
     L"Siatka %1 nic nie przyjmuje z wiersza %2 sekcji [%3] pliku wartości domyślnych %4: %5."},
    {47170,
     L"The grid %1 takes %3 for %2, which the line %6 of the section [%4] of the defaults file %5 does not give: %7.",
     L"Siatka %1 przyjmuje %3 jako %2, czego nie podaje wiersz %6 sekcji [%4] pliku wartości domyślnych %5: %7."},
    {47171, L"The grid %1 takes no measurements from the defaults file %2: the file is missing.",
     L"Siatka %1 nie ma wymiarów z pliku wartości domyślnych %2: nie ma tego pliku."},
    {47166, L"it has no \"=\"", L"nie ma w nim \"=\""},
    {47167, L"it gives no key before its \"=\"", L"nie podaje klucza przed \"=\""},
    {47168, L"its key holds a control character", L"jego klucz zawiera znak sterujący"},
    {47169,
     L"The grid %1 takes its measurements from the defaults file %3: it gives the section [%2] more than once (%4), "
     L"and the first is read.",
     L"Siatka %1 przyjmuje wymiary z pliku wartości domyślnych %3: plik podaje sekcję [%2] więcej niż raz (%4), a "
     L"odczytywana jest pierwsza."},
};

}  // namespace

// Fills the text of that number; FALSE, with the text left as it is, for a
// number without one.
ZC_MODULE_EXPORT BOOL SetUp(int number, CString* text) {
  // A null output pointer returns FALSE before any lookup. That is the same result as an unknown
  // number, so the caller cannot tell the two cases apart from the return value alone.
  if (!text) return FALSE;
  // This is a linear scan over the whole table. For a number with no row, such as 47022, the loop
  // runs to its end without a match and falls through to the FALSE below.
  for (const UiTextRow& row : kTexts) {
    // A row whose number differs is skipped at once, so neither of its strings is read and the
    // language is not consulted.
    if (row.number != number) continue;
#ifdef SELVAR_LP_TEST_TEXTS
    // In the test build every known number becomes "T" followed by its digits, whatever the
    // session language; for example, 47019 gives "T47019". The text then carries no %n
    // placeholders, so nothing the caller substitutes shows up in it. An unknown number still
    // returns FALSE, so a test can tell which numbers have a row.
    text->Format(L"T%d", number);
#else
    *text = polishSession() ? row.polish : row.english;
#endif
    // TRUE is returned only after the output text has been written, in either build, and the scan
    // ends at this first matching row.
    return TRUE;
  }
  // This is reached only when no row carries the number. The output text has not been touched, so
  // whatever the caller had in it before stays as it was.
  return FALSE;
}
