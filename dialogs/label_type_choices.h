#pragma once
// The label-type choices live with the dialogs' fields, on the document side.
#include "document/drivers/label_type_choices.h"
