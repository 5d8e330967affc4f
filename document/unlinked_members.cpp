// Weak stand-ins for members defined elsewhere, so that programs pulling in only part of the
// document library link. A real definition replaces its stand-in.
#include "document/model/list.h"
#include "document/model/records.h"
#include "document/timing_doc.h"

// Until the label-text part defines it: the expression and the label type, without the label
// rebuild, so that programs pulling in the bus code link.
