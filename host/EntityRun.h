// The runs of entities other readers need, held by both readers: after a
// block reference whose attributes follow, only its ATTRIBs up to its
// SEQEND; after a POLYLINE, only its VERTEXes up to its SEQEND; each in the
// owner's own block or space (DxfEntityRun states the rule).
#pragma once

#include <string>

#include "DrawingImage.h"

namespace host {

// Puts the image's runs right where the repair is plain, saying what it did
// among the image's notes: an entity that stands inside a run goes after
// the run's SEQEND, and a run without its SEQEND gets one (a new handle,
// the owner's layer). False, naming the run, where no single repair exists:
// a member of another kind than the run's, one that belongs to another
// owner, or one in another block or space than the owner it follows. The
// order is the one a save writes: the file order (kept.entityOrder), else
// the records', stated whole where the file's leaves records out; an entity
// of no block is model space's, as the builder puts it.
bool mendEntityRuns(DrawingImage& image, std::wstring& error);

}  // namespace host
