#pragma once
// Whether two records of one kind would be stored alike: the design file's writer gives the same
// bytes for both (runtime fields and the view's painted places play no part). A dialog's OK that
// leaves its record stored alike has nothing to record.
#include "document/model/records.h"

// Any waveform-list item: row with its edges, custom ruler with its graduations, or separator.
bool StoredAlike(const void* rowItem, const void* otherRowItem);
bool StoredAlike(const Edge* a, const Edge* b);
bool StoredAlike(const RulerGraduation* a, const RulerGraduation* b);
bool StoredAlike(const Annotation* a, const Annotation* b);
bool StoredAlike(const Relationship* a, const Relationship* b);
bool StoredAlike(const SampleEvent* a, const SampleEvent* b);
bool StoredAlike(const FlagEvent* a, const FlagEvent* b);
bool StoredAlike(const Drawing* a, const Drawing* b);
