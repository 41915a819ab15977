#include "MeasurementRules.h"

#include <charconv>
#include <cmath>
#include <cwctype>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "SessionLanguage.h"

namespace {

using K = MeasurementKind;

// Views, so that a look-up compares lengths before it reads a text.
struct KeyRule {
  std::wstring_view className;  // empty: any class without a rule of its own
  std::wstring_view key;
  MeasurementRule rule;
};

// Bounds wide enough for any adult or child body a pattern is drafted for,
// narrow enough that a slip of the keyboard (a sign, a unit, a digit too
// many) is caught, and each fit for what its key measures. Lengths in mm.
constexpr double kMaxGirth = 2500;
constexpr double kMaxSkirtLength = 1600;  // waist to floor, at the tallest
constexpr double kMaxDartLength = 400;
constexpr double kMaxEase = 300;
constexpr double kMaxAllowance = 200;
constexpr double kMaxShaping = 200;      // a shift of a line either way
constexpr double kMaxPocket = 400;

constexpr auto M = PolishGender::kMasculine;
constexpr auto F = PolishGender::kFeminine;
constexpr auto N = PolishGender::kNeuter;

constexpr KeyRule kRules[] = {
    // Girths.
    {{}, L"ot", {K::kBodyGirth, L"waist girth", L"obwód talii", M, 300, kMaxGirth}},
    {{}, L"ob", {K::kBodyGirth, L"hip girth", L"obwód bioder", M, 400, kMaxGirth}},
    {{}, L"ob.", {K::kBodyGirth, L"hip girth", L"obwód bioder", M, 400, kMaxGirth}},
    {{}, L"obt", {K::kBodyGirth, L"hip girth", L"obwód bioder", M, 400, kMaxGirth}},
    {{}, L"obt2", {K::kBodyGirth, L"girth above the hips", L"obwód powyżej bioder", M, 300, kMaxGirth}},
    {{}, L"opx", {K::kBodyGirth, L"chest girth", L"obwód klatki piersiowej", M, 400, kMaxGirth}},
    {L"Princesse", L"opx", {K::kBodyGirth, L"bust girth", L"obwód biustu", M, 400, kMaxGirth}},
    {{}, L"opx2", {K::kBodyGirth, L"chest girth above the bust", L"obwód klatki piersiowej nad biustem", M, 400,
                   kMaxGirth}},
    {{}, L"os", {K::kBodyGirth, L"neck girth", L"obwód szyi", M, 200, 800}},
    {{}, L"ol", {K::kBodyGirth, L"calf girth", L"obwód łydki", M, 150, 1000}},
    {{}, L"oh", {K::kBodyGirth, L"ankle girth", L"obwód kostki", M, 120, 600}},
    // Lengths along the body.
    {{}, L"ZWo", {K::kBodyLength, L"body height", L"wzrost", M, 500, 2500}},
    {{}, L"ZW", {K::kBodyLength, L"body height", L"wzrost", M, 500, 2500}},
    {{}, L"SyTy", {K::kBodyLength, L"back waist length", L"długość pleców do talii", F, 200, 800}},
    {{}, L"SySvXp", {K::kBodyLength, L"front length to the bust", L"długość przodu do biustu", F, 100, 600}},
    {{}, L"SySvXpTp", {K::kBodyLength, L"front length over the bust", L"długość przodu przez biust", F, 200, 900}},
    {{}, L"RvRv", {K::kBodyLength, L"shoulder width", L"szerokość ramion", F, 200, 800}},
    {{}, L"RvNv", {K::kBodyLength, L"arm length", L"długość ręki", F, 300, 1000}},
    {{}, L"ZTv", {K::kBodyLength, L"outside leg", L"długość zewnętrzna nogi", F, 400, 1600}},
    {{}, L"ZUo", {K::kBodyLength, L"inside leg", L"długość wewnętrzna nogi", F, 300, 1300}},
    {{}, L"ZKo", {K::kBodyLength, L"knee height", L"wysokość kolana", F, 150, 800}},
    {{}, L"WB", {K::kBodyLength, L"hip depth", L"głębokość bioder", F, 80, 400}},
    {{}, L"TB", {K::kBodyLength, L"hip depth", L"głębokość bioder", F, 80, 400}},
    {{}, L"AB", {K::kBodyLength, L"hip depth", L"głębokość bioder", F, 80, 400}},
    {{}, L"WS", {K::kBodyLength, L"seat depth", L"głębokość siedzenia", F, 150, 500}},
    {{}, L"WL", {K::kBodyLength, L"calf height above the knee line", L"wysokość łydki nad linią kolana", F, 0, 500}},
    // How long the garment or one of its parts is.
    {{}, L"TD", {K::kGarmentLength, L"skirt length", L"długość spódnicy", F, 100, kMaxSkirtLength}},
    {{}, L"AC", {K::kGarmentLength, L"skirt length", L"długość spódnicy", F, 100, kMaxSkirtLength}},
    {{}, L"DS", {K::kGarmentLength, L"skirt length", L"długość spódnicy", F, 100, kMaxSkirtLength}},
    {{}, L"DS.", {K::kGarmentLength, L"skirt length", L"długość spódnicy", F, 100, kMaxSkirtLength}},
    {{}, L"SD", {K::kGarmentLength, L"dress length", L"długość sukienki", F, 300, 2000}},
    {{}, L"DB", {K::kGarmentLength, L"blouse length", L"długość bluzki", F, 200, 1500}},
    {L"ShirtBase", L"DB", {K::kGarmentLength, L"shirt length", L"długość koszuli", F, 200, 1500}},
    {{}, L"DR", {K::kGarmentLength, L"sleeve length", L"długość rękawa", F, 50, 1000}},
    {{}, L"RvN", {K::kGarmentLength, L"sleeve length", L"długość rękawa", F, 50, 1000}},
    {L"Skirt_Bell", L"dk1", {K::kGarmentLength, L"addition to the skirt length", L"dodatek do długości spódnicy", M,
                             0, kMaxSkirtLength}},
    // A tunic's hem lies well below the hip; the construction lays the hem
    // off below the waist only.
    {L"BlouseSimple", L"dK3", {K::kGarmentLength, L"hem depth below the waist", L"odległość dołu bluzki od talii", F,
                               0, kMaxSkirtLength}},
    {{}, L"WD", {K::kGarmentLength, L"hem height above the floor", L"wysokość dołu nad podłogą", F, 0, 600}},
    {{}, L"WT", {K::kGarmentLength, L"waist line height", L"wysokość linii talii", F, 0, kMaxAllowance}},
    {{}, L"WPD", {K::kGarmentLength, L"height of the square leg above the hem", L"wysokość prostej nogawki nad dołem",
                  F, 0, 600}},
    {{}, L"Dt3", {K::kGarmentLength, L"height of the square leg above the hem", L"wysokość prostej nogawki nad dołem",
                  F, 0, 600}},
    // Darts and pleats.
    {{}, L"dzp", {K::kGarmentLength, L"front dart length", L"długość zaszewki przodu", F, 0, kMaxDartLength}},
    {{}, L"dzt", {K::kGarmentLength, L"back dart length", L"długość zaszewki tyłu", F, 0, kMaxDartLength}},
    {{}, L"D'D1'", {K::kGarmentLength, L"front dart length", L"długość zaszewki przodu", F, 0, kMaxDartLength}},
    {{}, L"DD1", {K::kGarmentLength, L"back dart length", L"długość zaszewki tyłu", F, 0, kMaxDartLength}},
    {{}, L"ZP", {K::kGarmentLength, L"front dart length", L"długość zaszewki przodu", F, 0, kMaxDartLength}},
    {{}, L"ZT", {K::kGarmentLength, L"back dart length", L"długość zaszewki tyłu", F, 0, kMaxDartLength}},
    {{}, L"ZPD", {K::kGarmentLength, L"front dart length below the waist", L"długość zaszewki przodu poniżej talii",
                  F, 0, kMaxDartLength}},
    {{}, L"ZTG", {K::kGarmentLength, L"back dart length above the waist", L"długość zaszewki tyłu powyżej talii", F,
                  0, kMaxDartLength}},
    {{}, L"ZTD", {K::kGarmentLength, L"back dart length below the waist", L"długość zaszewki tyłu poniżej talii", F,
                  0, kMaxDartLength}},
    {{}, L"ZG1", {K::kGarmentLength, L"first back dart length above the waist",
                  L"długość pierwszej zaszewki tyłu powyżej talii", F, 0, kMaxDartLength}},
    {{}, L"ZD1", {K::kGarmentLength, L"first back dart length below the waist",
                  L"długość pierwszej zaszewki tyłu poniżej talii", F, 0, kMaxDartLength}},
    {{}, L"ZG2", {K::kGarmentLength, L"second back dart length above the waist",
                  L"długość drugiej zaszewki tyłu powyżej talii", F, 0, kMaxDartLength}},
    {{}, L"ZD2", {K::kGarmentLength, L"second back dart length below the waist",
                  L"długość drugiej zaszewki tyłu poniżej talii", F, 0, kMaxDartLength}},
    {{}, L"FF1", {K::kGarmentLength, L"back pleat length", L"długość zakładki tyłu", F, 0, kMaxSkirtLength}},
    // Widths and girths of the garment and its parts.
    {{}, L"SN", {K::kWidth, L"leg hem width", L"szerokość nogawki na dole", F, 50, 800}},
    {{}, L"ND", {K::kWidth, L"leg hem girth", L"obwód nogawki na dole", M, 100, 1500}},
    {{}, L"SR", {K::kWidth, L"sleeve hem width", L"szerokość rękawa na dole", F, 50, 800}},
    {{}, L"SDR", {K::kWidth, L"sleeve hem width", L"szerokość rękawa na dole", F, 50, 800}},
    {{}, L"Mor", {K::kWidth, L"cuff girth", L"obwód mankietu", M, 100, 800}},
    {{}, L"Mw", {K::kWidth, L"cuff height", L"wysokość mankietu", F, 0, kMaxAllowance}},
    {{}, L"Mz", {K::kWidth, L"cuff overlap", L"zakładka mankietu", F, 0, kMaxAllowance}},
    {{}, L"Kws", {K::kWidth, L"collar stand height", L"wysokość stójki", F, 0, kMaxAllowance}},
    {{}, L"Kwk", {K::kWidth, L"collar height", L"wysokość kołnierza", F, 0, kMaxAllowance}},
    {{}, L"Kmk", {K::kWidth, L"collar point extension", L"wysunięcie rogu kołnierza", N, 0, kMaxAllowance}},
    {{}, L"Slz", {K::kWidth, L"button placket width", L"szerokość listwy", F, 0, kMaxAllowance}},
    {{}, L"SP", {K::kWidth, L"waistband width", L"szerokość paska", F, 0, kMaxAllowance}},
    {{}, L"CF", {K::kWidth, L"back pleat width", L"szerokość zakładki tyłu", F, 0, kMaxAllowance}},
    {{}, L"SKT", {K::kWidth, L"back pocket width", L"szerokość kieszeni tyłu", F, 0, kMaxPocket}},
    {{}, L"PKT", {K::kWidth, L"back pocket position", L"położenie kieszeni tyłu", N, 0, kMaxPocket}},
    {{}, L"SKP", {K::kWidth, L"front pocket width", L"szerokość kieszeni przodu", F, 0, kMaxPocket}},
    {{}, L"GKP", {K::kWidth, L"front pocket depth", L"głębokość kieszeni przodu", F, 0, kMaxPocket}},
    {{}, L"RX1", {K::kWidth, L"radius round the bust point", L"promień wokół punktu biustu", M, 0, kMaxAllowance}},
    {{}, L"DD", {K::kWidth, L"gap between the back and the front", L"odstęp między tyłem a przodem", M, 0, 1000}},
    {{}, L"uzp", {K::kWidth, L"front dart distance from the side", L"odległość zaszewki przodu od boku", F, 0, 400}},
    {{}, L"LBT", {K::kWidth, L"hip line position on the back leg", L"położenie linii bioder na tyle", N, 0,
                  kMaxAllowance}},
    {L"BaseTrousers_Virura", L"obp", {K::kWidth, L"hip width of the front leg", L"szerokość bioder przodu", F, 50,
                                      1500}},
    {L"BaseTrousers_Virura", L"obt", {K::kWidth, L"hip width of the back leg", L"szerokość bioder tyłu", F, 50,
                                      1500}},
    // Intakes: what a dart or a side seam takes in at the waist.
    {{}, L"swb", {K::kAllowance, L"side intake at the waist", L"wcięcie boku", N, 0, 300}},
    {{}, L"SWB", {K::kAllowance, L"side intake at the waist", L"wcięcie boku", N, 0, 300}},
    {{}, L"szp", {K::kAllowance, L"front dart width", L"szerokość zaszewki przodu", F, 0, kMaxAllowance}},
    {{}, L"SZP", {K::kAllowance, L"front dart width", L"szerokość zaszewki przodu", F, 0, kMaxAllowance}},
    {{}, L"szt", {K::kAllowance, L"back dart width", L"szerokość zaszewki tyłu", F, 0, kMaxAllowance}},
    {{}, L"SZT", {K::kAllowance, L"back dart width", L"szerokość zaszewki tyłu", F, 0, kMaxAllowance}},
    {{}, L"GZP", {K::kAllowance, L"front dart intake", L"szerokość zaszewki przodu", F, 0, kMaxAllowance}},
    {{}, L"GZT", {K::kAllowance, L"back dart intake", L"szerokość zaszewki tyłu", F, 0, kMaxAllowance}},
    {L"BaseTrousers_Vedavezudazid", L"DK", {K::kAllowance, L"back dart intake allowance",
                                            L"naddatek do zaszewki tyłu", M, 0, kMaxAllowance}},
    {L"Jeans", L"DK", {K::kAllowance, L"centre back take-in at the waist", L"zebranie środka tyłu w talii", N, 0,
                       kMaxAllowance}},
    // Eases.
    {{}, L"dk", {K::kAllowance, L"waist ease", L"luz w talii", M, 0, kMaxEase}},
    {{}, L"dk1", {K::kAllowance, L"waist ease", L"luz w talii", M, 0, kMaxEase}},
    {L"BaseSkirt_Virura", L"dk1", {K::kAllowance, L"hip ease", L"luz w biodrach", M, 0, kMaxEase}},
    {{}, L"dkB", {K::kAllowance, L"hip ease", L"luz w biodrach", M, 0, kMaxEase}},
    {{}, L"dKot", {K::kAllowance, L"waist ease", L"luz w talii", M, 0, kMaxEase}},
    {{}, L"dKobt", {K::kAllowance, L"hip ease", L"luz w biodrach", M, 0, kMaxEase}},
    {{}, L"dKopx", {K::kAllowance, L"chest ease", L"luz w klatce piersiowej", M, 0, kMaxEase}},
    {{}, L"DKopx", {K::kAllowance, L"chest ease", L"luz w klatce piersiowej", M, 0, kMaxEase}},
    {{}, L"DK1", {K::kAllowance, L"front crotch ease", L"luz szerokości kroku przodu", M, 0, kMaxAllowance}},
    {{}, L"dK1", {K::kAllowance, L"front crotch ease", L"luz szerokości kroku przodu", M, 0, kMaxAllowance}},
    {L"BlouseBase", L"dK1", {K::kAllowance, L"addition between the bust points", L"dodatek do rozstawu biustu", M, 0,
                             kMaxAllowance}},
    {L"BlouseSimple", L"dK1", {K::kAllowance, L"lowering of the back shoulder seam",
                               L"obniżenie szwu ramieniowego tyłu", N, 0, kMaxAllowance}},
    {L"DressBase", L"dK1", {K::kAllowance, L"addition to the back shoulder seam",
                            L"dodatek do szwu ramieniowego tyłu", M, 0, kMaxAllowance}},
    {{}, L"dT1", {K::kAllowance, L"back shoulder ease", L"luz wdawany w szew ramieniowy tyłu", M, 0,
                  kMaxAllowance}},
    // Allowances of the constructions.
    {{}, L"dt1", {K::kAllowance, L"waistband allowance", L"naddatek na wszycie paska", M, 0, kMaxAllowance}},
    {{}, L"DT", {K::kAllowance, L"waistband allowance", L"naddatek na wszycie paska", M, 0, kMaxAllowance}},
    {{}, L"dT", {K::kAllowance, L"waist elastic allowance", L"naddatek na gumę w talii", M, 0, kMaxAllowance}},
    {L"BaseTrousers_Vedavezudazid", L"dt1", {K::kAllowance, L"hip line height allowance",
                                             L"naddatek wysokości linii bioder", M, 0, kMaxAllowance}},
    {{}, L"dt2", {K::kAllowance, L"front crotch extension allowance", L"naddatek przedłużenia kroku przodu", M, 0,
                  kMaxAllowance}},
    {{}, L"dt3", {K::kAllowance, L"allowance placing B4 on the hip line", L"naddatek położenia punktu B4", M, 0,
                  kMaxAllowance}},
    {{}, L"dt4", {K::kAllowance, L"allowance placing T4 on the waist line", L"naddatek położenia punktu T4", M, 0,
                  kMaxAllowance}},
    {{}, L"dt5", {K::kAllowance, L"front hem narrowing", L"zwężenie dołu nogawki przodu", N, 0, kMaxAllowance}},
    {{}, L"dt6", {K::kAllowance, L"offset of B5 from the crease line", L"odsunięcie punktu B5 od linii zaprasowania",
                  N, 0, kMaxAllowance}},
    {{}, L"dt7", {K::kAllowance, L"lowering of U2", L"obniżenie punktu U2", N, 0, kMaxAllowance}},
    {{}, L"dt8", {K::kAllowance, L"back hip width allowance", L"naddatek szerokości bioder tyłu", M, 0,
                  kMaxAllowance}},
    {{}, L"dt9", {K::kAllowance, L"back leg widening", L"poszerzenie nogawki tyłu", N, 0, kMaxAllowance}},
    {{}, L"Dt2", {K::kAllowance, L"back leg widening", L"poszerzenie nogawki tyłu", N, 0, kMaxAllowance}},
    {{}, L"dt10", {K::kAllowance, L"allowance placing K6 on the knee line", L"naddatek położenia punktu K6", M, 0,
                   kMaxAllowance}},
    {{}, L"Dt1", {K::kAllowance, L"construction allowance of the method", L"naddatek konstrukcyjny metody", M, 0,
                  kMaxAllowance}},
    {{}, L"DK3", {K::kAllowance, L"raise of the hip curve at the waist", L"podniesienie linii boku w talii", N, 0,
                  kMaxAllowance}},
    {{}, L"DK4", {K::kAllowance, L"addition to the back crotch height", L"dodatek do wysokości kroku tyłu", M, 0,
                  kMaxAllowance}},
    {{}, L"DK6", {K::kAllowance, L"addition to the back inside seam", L"dodatek do szwu wewnętrznego tyłu", M, 0,
                  kMaxAllowance}},
    {{}, L"dK2", {K::kAllowance, L"back crotch top above the waist", L"podniesienie kroku tyłu nad talią", N, 0,
                  kMaxAllowance}},
    {L"BlouseSimple", L"dK2", {K::kAllowance, L"dart position in the shoulder seam",
                               L"położenie zaszewki w szwie ramieniowym", N, 0, 300}},
    {L"DressBase", L"dK2", {K::kAllowance, L"addition to the back armhole", L"dodatek do pachy tyłu", M, 0,
                            kMaxAllowance}},
    {{}, L"dK3", {K::kAllowance, L"raise of the waist at the side", L"podniesienie talii w boku", N, 0,
                  kMaxAllowance}},
    {L"BlouseBase", L"dK3", {K::kAllowance, L"addition to the sleeve length", L"dodatek do długości rękawa", M, 0,
                             300}},
    {{}, L"dK4", {K::kAllowance, L"addition to the sleeve width", L"dodatek do szerokości rękawa", M, 0, 300}},
    {L"BlouseSimple", L"dK4", {K::kAllowance, L"sleeve seam distance from the centre line",
                               L"odległość szwu rękawa od linii środka", F, 0, 300}},
    {{}, L"dK5", {K::kAllowance, L"sleeve narrowing at the hem", L"zwężenie rękawa na dole", N, 0, 300}},
    {L"ShirtBase", L"dK5", {K::kAllowance, L"addition to the back shoulder seam", L"dodatek do szwu ramieniowego tyłu",
                            M, 0, kMaxAllowance}},
    {{}, L"dK6", {K::kAllowance, L"addition to the front neckline", L"dodatek do dekoltu przodu", M, 0,
                  kMaxAllowance}},
    {{}, L"dKpp", {K::kAllowance, L"armhole deepening", L"pogłębienie pachy", N, 0, kMaxAllowance}},
    {{}, L"dk2", {K::kAllowance, L"gore widening at the hem", L"poszerzenie klina na dole", N, 0, 500}},
    {{}, L"Rv1", {K::kAllowance, L"lowering of the back shoulder line", L"obniżenie linii ramienia tyłu", N, 0,
                  kMaxAllowance}},
    {{}, L"Rv2", {K::kAllowance, L"lengthening of the back shoulder line", L"przedłużenie linii ramienia tyłu", N, 0,
                  kMaxAllowance}},
    {{}, L"Sp", {K::kAllowance, L"front neckline deepening", L"pogłębienie dekoltu przodu", N, 0, kMaxAllowance}},
    {{}, L"DKr", {K::kAllowance, L"addition to the sleeve cap height", L"dodatek do wysokości główki rękawa", M, 0,
                  kMaxAllowance}},
    {{}, L"LB", {K::kAllowance, L"lowering of the shoulder line", L"obniżenie linii ramion", N, 0, kMaxAllowance}},
    {{}, L"PP", {K::kAllowance, L"underarm curve deepening", L"pogłębienie łuku pod pachą", N, 0, 300}},
    {{}, L"SL", {K::kAllowance, L"boat neckline widening", L"poszerzenie dekoltu łódkowego", N, 0, 300}},
    {{}, L"GL", {K::kAllowance, L"boat neckline depth", L"głębokość dekoltu łódkowego", F, 0, 300}},
    // Shifts either way from the method's line.
    {{}, L"a", {K::kAdjustment, L"knee width adjustment", L"korekta szerokości w kolanie", F, -kMaxShaping,
                kMaxShaping}},
    {{}, L"Rvh", {K::kAdjustment, L"sleeve cap height adjustment", L"korekta wysokości główki rękawa", F,
                  -kMaxShaping, kMaxShaping}},
    {{}, L"MPP1", {K::kAdjustment, L"sideways shift of the centre front", L"przesunięcie środka przodu w bok", N,
                   -kMaxShaping, kMaxShaping}},
    {{}, L"MPP2", {K::kAdjustment, L"raise of the centre front", L"podniesienie środka przodu", N, -kMaxShaping,
                   kMaxShaping}},
    {{}, L"MLT", {K::kAdjustment, L"waist line shaping", L"kształtowanie linii talii", N, -kMaxShaping,
                  kMaxShaping}},
    {{}, L"MLK", {K::kAdjustment, L"leg shaping at the knee line", L"kształtowanie nogawki w linii kolana", N,
                  -kMaxShaping, kMaxShaping}},
    {{}, L"MPT", {K::kAdjustment, L"back crotch shaping at the waist", L"kształtowanie kroku tyłu w talii", N,
                  -kMaxShaping, kMaxShaping}},
    {{}, L"LZT", {K::kAdjustment, L"back centre line offset from the crease line",
                  L"odsunięcie linii środka tyłu od linii zaprasowania", N, -kMaxShaping, kMaxShaping}},
    {L"DressBase", L"dK3", {K::kAdjustment, L"front sleeve width adjustment at the elbow",
                            L"korekta szerokości rękawa w łokciu z przodu", F, -kMaxShaping, kMaxShaping}},
    {L"DressBase", L"dK4", {K::kAdjustment, L"back sleeve width adjustment at the elbow",
                            L"korekta szerokości rękawa w łokciu z tyłu", F, -kMaxShaping, kMaxShaping}},
    // 0 puts the hem on the knee line; a shorter skirt is a negative one.
    {L"BaseSkirt_Ruzezaduv", L"dk1", {K::kAdjustment, L"skirt length from the knee line",
                                      L"długość spódnicy od linii kolana", F, -600, 1000}},
    // The kimono's sleeve slope: how far the sleeve's end drops below the
    // shoulder line, never more than the arm is long (45 degrees).
    {{}, L"KNR", {K::kSlope, L"sleeve slope", L"nachylenie rękawa", N, 0, 1000}},
    // The leggings' shrink for elasticity: all of it would leave nothing.
    {{}, L"Shrink", {K::kPerCent, L"shrink", L"skurcz", M, 0, 1, true}},
};

// A key no rule above names is taken as an ease or construction allowance,
// of any size one may be.
constexpr MeasurementRule kAllowanceRule{K::kAllowance, L"construction allowance", L"naddatek konstrukcyjny", M, 0,
                                         500};

// Which side of a pair values given together refuse where they break it.
enum class PairSide { kLower, kUpper };

// Bounds that one key sets another: `lower` below `upper` (or at most
// equal, where `strict` is false), only where no garment is otherwise.
struct PairRule {
  std::wstring_view lower;
  std::wstring_view upper;
  bool strict;
  // Where set, `lower` is held to `upper` less this key (a length between
  // two lines), and each of the three to the other two.
  std::wstring_view less = {};
  // The side the other bounds: the garment's where the lower is the body's.
  PairSide bounded = PairSide::kLower;
};

constexpr PairRule kPairRules[] = {
    {L"ZUo", L"ZTv", true},          // the crotch lies below the waist
    {L"ZKo", L"ZUo", true},          // the knee below the crotch
    {L"WS", L"ZTv", true},           // the seat above the floor
    {L"WB", L"WS", true},            // the hip line above the seat
    {L"ZTv", L"ZWo", true},          // the waist below the head
    {L"SySvXp", L"SySvXpTp", true},  // to the bust, then on over it to the waist
    {L"KNR", L"RvNv", false},
    // A skirt reaches past its hip line; its darts end above it, and its
    // pleat, rising from the hem, below it.
    {L"TB", L"TD", true, {}, PairSide::kUpper},
    {L"AB", L"AC", true, {}, PairSide::kUpper},
    {L"dzp", L"TB", false},
    {L"dzt", L"TB", false},
    {L"DD1", L"AB", false},
    {L"D'D1'", L"AB", false},
    {L"FF1", L"AC", true},
    {L"FF1", L"AC", false, L"AB"},
};

bool startsWithVowel(const wchar_t* word) {
  return std::wstring_view(L"aeiou").find(word[0]) != std::wstring_view::npos;
}

std::wstring withArticle(const wchar_t* what, bool capital) {
  std::wstring article = startsWithVowel(what) ? L"an " : L"a ";
  if (capital) article[0] = L'A';
  return article + what;
}

// A Polish name at the start of a sentence (each starts with a letter of
// ASCII, which needs no locale to capitalise).
std::wstring capitalised(const wchar_t* what) {
  std::wstring text = what;
  if (!text.empty() && text[0] >= L'a' && text[0] <= L'z') text[0] = static_cast<wchar_t>(text[0] - L'a' + L'A');
  return text;
}

std::wstring numberText(double value) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::wstring(text, end) : std::wstring(L"?");
}

// "a length from 300 to 2500 mm", "długość od 300 do 2500 mm"; a per cent
// as typed ("a per cent from 0 to under 100"), or as held, where the
// reader types the fraction ("a fraction from 0 to under 1, 0.2 for 20 %").
std::wstring rangeText(const MeasurementRule& rule, bool polish, MeasurementUnits units) {
  const bool perCent = rule.kind == K::kPerCent;
  const bool fraction = perCent && units == MeasurementUnits::kHeld;
  const double scale = fraction ? 1.0 : measurementDisplayScale(rule.kind);
  const std::wstring tail = fraction  ? (polish ? L", 0,2 oznacza 20 %" : L", 0.2 for 20 %")
                            : perCent ? L""
                                      : std::wstring(L" ") + measurementUnit(rule.kind);
  const std::wstring min = numberText(rule.min * scale), max = numberText(rule.max * scale);
  const wchar_t* what = fraction ? (polish ? L"ułamek" : L"a fraction")
                        : perCent ? (polish ? L"procent" : L"a per cent")
                                  : (polish ? L"długość" : L"a length");
  if (polish) return std::wstring(what) + L" od " + min + L" do " + (rule.maxExcluded ? L"poniżej " : L"") + max + tail;
  return std::wstring(what) + L" from " + min + L" to " + (rule.maxExcluded ? L"under " : L"") + max + tail;
}

// The comparative agreeing with the name: "krótszy", "krótsza", "krótsze".
std::wstring polishComparative(const wchar_t* stem, PolishGender gender) {
  const wchar_t* ending = gender == PolishGender::kMasculine ? L"y" : gender == PolishGender::kFeminine ? L"a" : L"e";
  return std::wstring(stem) + ending;
}

std::wstring outOfRange(const MeasurementRule& rule, bool polish, MeasurementUnits units) {
  if (polish) return capitalised(rule.polish) + L" to " + rangeText(rule, true, units) + L".";
  return withArticle(rule.what, true) + L" is " + rangeText(rule, false, units) + L".";
}

// What a value is held to: another key's value, or two keys' values taken
// together ("AC - AB", "FF1 + AB").
struct PairBound {
  std::wstring keys;    // "TB", "AC - AB"
  std::wstring what;    // "hip depth", "skirt length less the hip depth"
  std::wstring polish;  // "głębokość bioder", "długość spódnicy minus głębokość bioder"
  double value;
};

// `rule`'s value held to `bound`: below it where `isLower`, above it else;
// `strict` as the pair has it.
std::wstring outOfPair(const MeasurementRule& rule, bool isLower, bool strict, const PairBound& bound, bool polish) {
  const std::wstring held = L" (" + bound.keys + L", " + numberText(bound.value) + L" mm).";
  if (polish) {
    // Strictly shorter, or at most as long: "nie może być dłuższy niż".
    const bool shorter = isLower == strict;
    const std::wstring comparative = polishComparative(shorter ? L"krótsz" : L"dłuższ", rule.gender);
    return capitalised(rule.polish) + (strict ? L" musi być " : L" nie może być ") + comparative + L" niż " +
           bound.polish + held;
  }
  // A requirement, not a statement: the value given breaks it.
  const wchar_t* relation = isLower ? (strict ? L" must be shorter than the " : L" must be at most the ")
                                    : (strict ? L" must be longer than the " : L" must be at least the ");
  return withArticle(rule.what, true) + relation + bound.what + held;
}

}  // namespace

namespace {

// The rows of a table that name each key, in the table's order: a grid's
// report holds every key of the grid to its rules at each edit and
// placement, the tables are long, and few rows name any one key.
template <class Row>
class RowsByKey {
 public:
  // `names(row, add)` calls `add` with each key the row names.
  template <std::size_t N, class Names>
  RowsByKey(const Row (&table)[N], Names names) {
    for (const Row& row : table) names(row, [&](std::wstring_view key) { byKey_[key].push_back(&row); });
  }
  std::span<const Row* const> operator[](std::wstring_view key) const {
    const auto found = byKey_.find(key);
    return found == byKey_.end() ? std::span<const Row* const>() : std::span<const Row* const>(found->second);
  }

 private:
  // Keys are a few code units: the tables' own hash reads them in a few
  // instructions, where the library's hashes bytes by the word.
  struct KeyHash {
    std::size_t operator()(std::wstring_view key) const { return KeyView::hashOf(key); }
  };
  std::unordered_map<std::wstring_view, std::vector<const Row*>, KeyHash> byKey_;
};

std::span<const KeyRule* const> rulesOfKey(std::wstring_view key) {
  static const RowsByKey<KeyRule> index(kRules, [](const KeyRule& r, const auto& add) { add(r.key); });
  return index[key];
}

}  // namespace

const MeasurementRule* measurementRule(std::wstring_view className, std::wstring_view key) {
  if (key.empty() || key.front() == L'_') return nullptr;
  const MeasurementRule* common = nullptr;
  for (const KeyRule* row : rulesOfKey(key)) {
    const KeyRule& r = *row;
    if (r.className.empty()) common = &r.rule;
    else if (className == r.className) return &r.rule;
  }
  return common ? common : &kAllowanceRule;
}

double measurementDisplayScale(MeasurementKind kind) { return kind == K::kPerCent ? 100.0 : 1.0; }

const wchar_t* measurementUnit(MeasurementKind kind) { return kind == K::kPerCent ? L"%" : L"mm"; }

namespace {

// Whether `key` is the side of `pair` that values given together refuse.
bool boundedBy(const PairRule& pair, std::wstring_view key) {
  return key == (pair.bounded == PairSide::kLower ? pair.lower : pair.upper);
}

std::span<const PairRule* const> pairsNaming(std::wstring_view key) {
  static const RowsByKey<PairRule> index(kPairRules, [](const PairRule& pair, const auto& add) {
    add(pair.lower);
    add(pair.upper);
    if (!pair.less.empty()) add(pair.less);
  });
  return index[key];
}

// Why `value` cannot be `key` by a pair rule: any that names it, or only
// those that bound it (`boundedOnly`).
std::optional<std::wstring> pairRefusal(std::wstring_view className, std::wstring_view key, double value,
                                        const MeasurementRule& rule, const MeasurementLookup& others,
                                        bool boundedOnly) {
  const auto valueOf = [&others](std::wstring_view other) { return others ? others(other) : 0.0; };
  for (const PairRule* named : pairsNaming(key)) {
    const PairRule& pair = *named;
    const bool isLower = key == pair.lower;
    const bool isUpper = key == pair.upper;
    // Of a length between two lines (`lower` <= `upper` - `less`), `less`
    // too is held: an edit of any of the three that breaks it is refused.
    const bool isLess = !pair.less.empty() && key == pair.less;
    if (!isLower && !isUpper && !isLess) continue;
    if (boundedOnly && !boundedBy(pair, key)) continue;
    // The other side, as the edited key is held to it.
    double bound = 0.0;
    const bool heldBelow = isLower || isLess;
    if (pair.less.empty()) {
      bound = valueOf(isLower ? pair.upper : pair.lower);
      if (!(bound > 0.0)) continue;
    } else {
      const double lower = isLower ? 0.0 : valueOf(pair.lower);
      const double upper = isUpper ? 0.0 : valueOf(pair.upper);
      const double less = isLess ? 0.0 : valueOf(pair.less);
      // The two keys besides the one edited.
      if (!((isLower || lower > 0.0) && (isUpper || upper > 0.0) && (isLess || less > 0.0))) continue;
      bound = isLower ? upper - less : isUpper ? lower + less : upper - lower;
    }
    const bool holds = heldBelow ? (pair.strict ? value < bound : value <= bound)
                                 : (pair.strict ? value > bound : value >= bound);
    if (holds) continue;
    const auto ruleOf = [&className](std::wstring_view k) { return measurementRule(className, k); };
    PairBound said{{}, {}, {}, bound};
    if (pair.less.empty()) {
      const std::wstring_view otherKey = isLower ? pair.upper : pair.lower;
      said.keys = otherKey;
      said.what = ruleOf(otherKey)->what;
      said.polish = ruleOf(otherKey)->polish;
    } else {
      // "AC - AB", "FF1 + AB", "AC - FF1".
      const std::wstring_view first = isLower || isLess ? pair.upper : pair.lower;
      const std::wstring_view second = isLower ? pair.less : isUpper ? pair.less : pair.lower;
      const bool plus = isUpper;
      said.keys = std::wstring(first) + (plus ? L" + " : L" - ") + std::wstring(second);
      said.what = std::wstring(ruleOf(first)->what) + (plus ? L" plus the " : L" less the ") + ruleOf(second)->what;
      said.polish = std::wstring(ruleOf(first)->polish) + (plus ? L" plus " : L" minus ") + ruleOf(second)->polish;
    }
    return outOfPair(rule, heldBelow, pair.strict, said, polishSession());
  }
  return std::nullopt;
}

}  // namespace

namespace {

bool outsideRange(const MeasurementRule& rule, double value) {
  return !std::isfinite(value) || value < rule.min || value > rule.max || (rule.maxExcluded && value == rule.max);
}

}  // namespace

std::optional<std::wstring> measurementRefusal(std::wstring_view className, std::wstring_view key, double value,
                                               const MeasurementLookup& others, MeasurementUnits units) {
  const MeasurementRule* rule = measurementRule(className, key);
  if (!rule) return std::nullopt;
  if (outsideRange(*rule, value)) return outOfRange(*rule, polishSession(), units);
  return pairRefusal(className, key, value, *rule, others, false);
}

bool measurementPaired(std::wstring_view key) { return !pairsNaming(key).empty(); }

std::optional<std::wstring> ruledMeasurementRefusal(std::wstring_view className, std::wstring_view key,
                                                    const MeasurementRule& rule, double value,
                                                    const MeasurementLookup* others) {
  if (outsideRange(rule, value)) return outOfRange(rule, polishSession(), MeasurementUnits::kTyped);
  if (!others) return std::nullopt;
  return pairRefusal(className, key, value, rule, *others, false);
}

std::optional<std::wstring> boundedMeasurementRefusal(std::wstring_view className, std::wstring_view key, double value,
                                                      const MeasurementLookup& others) {
  const MeasurementRule* rule = measurementRule(className, key);
  return rule ? pairRefusal(className, key, value, *rule, others, true) : std::nullopt;
}

std::vector<std::wstring_view> measurementBoundingKeys(std::wstring_view key) {
  std::vector<std::wstring_view> keys;
  for (const PairRule& pair : kPairRules) {
    if (!boundedBy(pair, key)) continue;
    keys.push_back(pair.bounded == PairSide::kLower ? pair.upper : pair.lower);
    if (!pair.less.empty()) keys.push_back(pair.less);
  }
  return keys;
}

std::optional<double> typedMeasurementNumber(std::wstring_view text) {
  constexpr std::wstring_view kBlanks = L" \t\n\r\v\f";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::wstring_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  // Only ASCII can belong to a number; a comma is the decimal point too.
  std::string ascii;
  for (wchar_t c : text) {
    if (c <= L' ' || c > L'~') return std::nullopt;
    ascii += c == L',' ? '.' : static_cast<char>(c);
  }
  const char* begin = ascii.data() + (ascii.front() == '+' ? 1 : 0);
  const char* end = ascii.data() + ascii.size();
  double value = 0.0;
  const auto [last, error] = std::from_chars(begin, end, value, std::chars_format::general);
  if (error != std::errc() || last != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::wstring refusalPhrase(std::wstring sentence) {
  while (!sentence.empty() && (sentence.back() == L'.' || sentence.back() == L' ')) sentence.pop_back();
  if (!sentence.empty() && std::iswupper(sentence[0]) && (sentence.size() == 1 || !std::iswupper(sentence[1])))
    sentence[0] = static_cast<wchar_t>(std::towlower(sentence[0]));
  return sentence;
}
