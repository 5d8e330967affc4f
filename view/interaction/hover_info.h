#pragma once
// The one-line facts about the object under a point that the information strip shows.
#include <string>

#include "view/interaction/hit_test.h"

namespace view {

class ViewTransform;

// The strip's text for a hit; empty for kinds that have none.
std::string HoverInfoText(const ViewTransform& view, const HitResult& hit);

}  // namespace view
