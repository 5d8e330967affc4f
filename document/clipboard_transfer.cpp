/*
 * Binds the clipboard helper to its document.
 */
#include "document/clipboard_transfer.h"

// Holds a reference only, so the document must outlive it.
ClipboardTransfer::ClipboardTransfer(CTimingDoc& doc) : m_doc(doc) {}
