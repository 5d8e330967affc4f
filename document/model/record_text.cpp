#include <cstdlib>
#include <cstring>

#include "document/model/large_pages.h"
#include "document/model/records.h"

// Heap texts use malloc/free: the program and the TDML library free each other's strings.
char* CopyHeapText(const char* text) {
    if (!text) return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (!copy) throw -3;
    AdviseLargePages(copy, size);  // a long text (a parameters file's expression) faults in fewer pages
    std::memcpy(copy, text, size);
    return copy;
}

char* CopyHeapTextOrNone(const char* text) { return (text && *text) ? CopyHeapText(text) : nullptr; }

void FreeHeapText(char* text) { std::free(text); }

void SetHeapText(char** slot, const char* text) {
    char* copy = CopyHeapTextOrNone(text);  // copy first: text may be *slot itself
    std::free(*slot);
    *slot = copy;
}

void CopyInlineText(char* dst, std::size_t capacity, const char* text) {
    if (!dst || capacity == 0) return;
    std::size_t n = text ? strnlen(text, capacity - 1) : 0;
    std::memmove(dst, text ? text : "", n);
    dst[n] = '\0';
}

std::int32_t FreeHeapTextItem(void* item) {
    std::free(item);
    return 0;
}
