#pragma once
// A stamp for the changes a list's own links cannot show (an item's name rewritten in place,
// items reordered inside their nodes): the code making them calls MarkListsChanged. Indexes built
// over a list (the parameters by name) keep this stamp and the list's links they were built at,
// and are rebuilt once either moved.
#include <cstdint>

std::uint64_t ListChangeStamp();
void MarkListsChanged();

// The same for what an annotation's record holds of its place (where it stands, the row it is
// anchored to and how far, whether it waits to be placed, the box it takes): whatever writes
// these into an annotation of a diagram's list calls MarkAnnotationsPlaced, in a step or out of
// one (a paint placing annotations, a layout anchoring them to their rows, a print putting them
// back). What is kept over the annotations (the anchors a step takes, the lowest one for the
// diagram's extent) keeps this stamp and the list's links it was made at.
std::uint64_t AnnotationPlaceStamp();
void MarkAnnotationsPlaced();
