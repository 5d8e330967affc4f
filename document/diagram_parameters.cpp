/*
 * Ties the parameter part to its document, held by reference.
 */
#include "document/diagram_parameters.h"

DiagramParameters::DiagramParameters(CTimingDoc& doc) : m_doc(doc) {}

DiagramParameters::~DiagramParameters() = default;
