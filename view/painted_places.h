#pragma once
// Where the view's last paint put the arrows of relationships, the lanes of sample events, the
// tops of flag events, the bottom lines of rows and the graduation lines of custom rulers, kept by the view rather than in the records: the paint reads the model and
// writes nothing into it. The mouse code finds objects by them, an area paint looks where an arrow
// was, and the document asks for them where it stores or anchors to them.
#include "view/pointer_table.h"

namespace view {

struct PaintedPlace {
    double t = 0.0;      // relationship: the earlier end's time
    double depth = 0.0;  // relationship, sample event: the lane's depth; flag event: its top; row: its bottom
    double span = 0.0;   // relationship: later minus earlier end time, negative when reversed
    // A custom ruler's graduation lines run from depth down to bottom.
    double bottom = 0.0;
};

class PaintedPlaces {
public:
    // None when the object was not painted since the places were last dropped.
    const PaintedPlace* Find(const void* object) const { return m_places.Find(object); }
    // Not painted yet: at time 0 and depth 0.
    const PaintedPlace& Of(const void* object) const {
        const PaintedPlace* p = Find(object);
        return p ? *p : kNone;
    }
    // The object's place, for the paint to fill in; good until the next At.
    PaintedPlace& At(const void* object) { return m_places[object]; }
    // Objects may have come or gone (a whole change): a new object made where a gone one was
    // starts unplaced.
    void Drop() { m_places.Clear(); }

private:
    static constexpr PaintedPlace kNone{};
    // A paint looks up thousands in no order: one flat array, no nodes to chase.
    PointerTable<PaintedPlace> m_places;
};

}  // namespace view
