/*
 * Binds the file I/O part to the document it reads and writes, held by reference.
 */
#include "document/design_files.h"

DesignFiles::DesignFiles(CTimingDoc& doc) : m_doc(doc) {}
