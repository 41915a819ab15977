// The size-sweep table of the skirts: body measurements, checks and failure
// lines per method.
#include "SizeSweep.h"

namespace size_sweep {

namespace {

constexpr BodyKey kViruraBody[] = {
    {L"ZWo", Kind::Length},
    {L"ot", Kind::Girth, "waist", 1.0, Region::Lower},
    {L"obt", Kind::Girth, "seat", 1.0, Region::Lower},
    {L"TB", Kind::Length, "waistToSeat"},
    {L"TD", Kind::Length},
};

const Method kMethods[] = {
    {garments::named("BaseSkirt_Virura"), kViruraBody, {}},
};

}  // namespace

std::span<const Method> skirtMethods() { return kMethods; }

}  // namespace size_sweep
