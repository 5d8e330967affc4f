#pragma once
// Numbering templates: a name or label split into its text and its last number, and a number put
// back into such a template. Used by unique parameter names and running Increment labels.
#include <string>

// When text holds a decimal digit: number = the value of the last run of digits (saturating at
// the largest int), and text becomes the text before that run, with "%d" and whatever followed
// the run kept behind it when the run does not end the text (D7x -> D%dx). Returns true. Without
// a digit, number = 0, text unchanged, false.
bool SplitTrailingNumber(std::string& text, int* number);
// True when the text's first character is not a decimal digit (an empty text included).
bool IsNotDigit(const char* text);
// Appends "%d" to a text that holds no "%".
void EnsureNumberPlaceholder(std::string& text);
// The template with its first "%d" replaced by the number, or the number appended when it has
// none. Every other character, "%" included, stands for itself: a user's text is never a format.
std::string FormatNumberTemplate(const std::string& text, int number);
