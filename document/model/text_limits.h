#pragma once
// The longest text the program keeps in one field, for every reader and writer of a diagram (the
// design file, TDML): a reader accepts any text up to it, so whatever the program holds and
// writes reads back; only a damaged or hostile file goes beyond it.
#include <cstddef>

constexpr std::size_t kMaxFieldTextLength = 64u * 1024u * 1024u;
