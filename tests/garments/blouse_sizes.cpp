// The size-sweep table of the blouse garments: body measurements, checks and
// failure lines per method.
#include "SizeSweep.h"

namespace size_sweep {

namespace {

// The front length arcs start at the back neck point, the chart's at the side
// of the neck: the chart does not give them.
constexpr BodyKey kBaseBody[] = {
    {L"ZWo", Kind::Length},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"obt", Kind::Girth, "seat", 1.0, Region::Lower},
    {L"opx", Kind::Girth, "chest", 1.0, Region::Upper},
    {L"SyTy", Kind::Length, "hpsToWaistBack"},
    {L"SySvXp", Kind::Length},
    {L"SySvXpTp", Kind::Length},
    {L"os", Kind::Girth, "neck", 1.0, Region::Upper},
    {L"DB", Kind::Length},
    {L"RvNv", Kind::Length, "shoulderToWrist"},
};

constexpr BodyKey kSimpleBody[] = {
    {L"ZWo", Kind::Length},
    {L"opx", Kind::Girth, "chest", 1.0, Region::Upper},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"obt", Kind::Girth, "seat", 1.0, Region::Lower},
    {L"RvRv", Kind::Length, "shoulderToShoulder"},
    {L"RvN", Kind::Length, "shoulderToWrist"},
};

constexpr BodyKey kNoTuckBody[] = {
    {L"ZWo", Kind::Length},
    {L"opx", Kind::Girth, "chest", 1.0, Region::Upper},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"obt", Kind::Girth, "seat", 1.0, Region::Lower},
};

const Method kMethods[] = {
    {garments::named("BlouseBase"), kBaseBody, {}},
    {garments::named("BlouseSimple"), kSimpleBody, {}},
    {garments::named("BlouseNoTuck"), kNoTuckBody, {}},
};

}  // namespace

std::span<const Method> blouseMethods() { return kMethods; }

}  // namespace size_sweep
