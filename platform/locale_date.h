#pragma once
// Date texts of design files ("12/31/2004") read in the user's own date order.
#include <string>

// The order of day, month and year in the user's short date: 0 month first, 1 day first,
// 2 year first.
enum class DateOrder { MonthDayYear = 0, DayMonthYear = 1, YearMonthDay = 2 };

// The order of the user's short date (LC_TIME of the environment); month first when it names none.
DateOrder UserDateOrder();
// The order a strftime date pattern ("%d/%m/%Y", "%F", ...) puts its fields in.
DateOrder DateOrderOfPattern(const std::string& pattern);

// Day 1, month 0, year 2006 unless text holds three numbers separated by "/"; those are then
// taken as day, month and year in the given order, each as written.
void ParseLocaleDate(const std::string& text, int& day, int& month, int& year, DateOrder order);
void ParseLocaleDate(const std::string& text, int& day, int& month, int& year);
