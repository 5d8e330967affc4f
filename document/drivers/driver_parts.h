#pragma once
// Small pieces the object drivers share.
#include <string>

#include "document/model/list.h"
#include "document/model/name_match.h"

class DiagramContent;
struct Waveform;

// The waveform row of that name; none for an empty name or a row that is gone.
Waveform* RowNamed(const DiagramContent& doc, const char* name);
// A time in whole display units (half away from zero), as "%d".
std::string WholeUnits(const DiagramContent& doc, double femtoseconds);
// A time typed in display units (its leading number), or the stored time when the text is still
// as it was shown: a shown time may be rounded, and reading it back would move it.
double TypedTime(const DiagramContent& doc, const std::string& text, const std::string& shown, double stored);
// "This name is already in use. Choose a different one" under "Error found".
void ShowNameInUse();

// The name an object shows: its display name, else its identifier.
template <class T>
const char* ShownName(const T* object) {
    return object->displayName[0] ? object->displayName : object->name;
}

// Another object of the list (not self) shows the name, any case.
template <class T>
bool ShownNameTaken(const ListHeader* list, const char* name, const T* self) {
    for (const T* object : SItems<T>(list))
        if (object != self && SameName(ShownName(object), name)) return true;
    return false;
}
