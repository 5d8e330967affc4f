#pragma once
// Operations on parameter lists that need no document: copies, freeing, sorting helpers and the
// "names" relation between parameters (a parameter names another when a name token of its
// expression equals the other's name without its argument list, any case). The document's own
// operations are members of DiagramParameters (document/diagram_parameters.h).
#include <cstdint>
#include <set>
#include <string>

#include "document/model/list.h"
#include "document/model/records.h"

// Message of a parameter whose value depends on itself, directly or through others.
extern const char* const kMsgCircularReference;

// FreeParameter; the item deleter of the spreadsheet.
std::int32_t FreeParameterItem(void* item);
// Destroys the list with every record and sets *list to none; nothing for none.
void FreeParameterList(ListHeader** list);
// A new record with copies of the texts, the valid, couple and violated flags and the values;
// the runtime fields start as a new parameter's. Throws -3 when out of memory.
Parameter* CopyParameter(const Parameter* parameter);
// Appends the record to the list; out of memory frees the record and throws -3.
void AppendParameter(ListHeader* list, Parameter* parameter);
// None for none; otherwise copies in the same order.
ListHeader* CopyParameterList(const ListHeader* list);
// Each parameter of list named exactly as one of changed takes that one's texts, flags and
// values (as CopyParameter copies them); the records stay where they are.
void AssignChangedParameters(ListHeader* list, const ListHeader* changed);
// The node of the alphabetically first name (the first of equal names); none for an empty list.
DListNode* FindLowestParameterName(const ListHeader* list);
// Every relationship of the list (items Relationship*) gets a copy of name as its value
// expression; the list's nodes are freed. Nothing for none.
void SetRelationshipsParameter(ListHeader* relationships, const char* name);

// The name tokens of expression folded to lower case, up to its end, a token it cannot read or
// its first maxTokens tokens; none for none.
std::set<std::string> FoldedNameTokens(const char* expression, std::size_t maxTokens = SIZE_MAX);
// True when a name token of expression equals name cut before its argument list.
bool ExpressionNamesParameter(const char* expression, const char* name);
// The names of the parameters of the list, folded to lower case and cut before their argument lists.
std::set<std::string> FoldedParameterStems(const ListHeader* parameters);
// True when a name token of expression, folded to lower case, is one of foldedStems (names
// folded to lower case and cut before their argument lists).
bool ExpressionNamesAnyOf(const char* expression, const std::set<std::string>& foldedStems);
// True when the parameter's value depends on itself through the parameters of the list. The
// formal arguments of a user function's body are not references to other parameters.
bool IsParameterInCycle(const ListHeader* parameters, const Parameter* parameter);
// Every parameter of the list whose value depends on itself.
std::set<const Parameter*> FindCyclicParameters(const ListHeader* parameters);
// The parameters of entries (a list of some of them) whose value depends on itself through the
// parameters of the list; a set that may also hold others of the list.
std::set<const Parameter*> FindCyclicAmong(const ListHeader* parameters, const ListHeader* entries);
// Reorders the items of a dependant list so that every parameter comes after the parameters of
// the list that it names (the first entries stay first where they can). Parameters that depend on
// themselves lose their valid flag: evaluating them can only reproduce a stale value.
void OrderParametersByDependency(ListHeader* dependants);

// Longest parameter name, argument list included.
constexpr std::size_t kMaxParameterNameLength = 50;
// 0 when text is a parameter name: one name, optionally followed by a bracketed list of
// argument names separated by commas, and no more; else the message id that refuses it (62126
// "This is not an allowed Parameter", 62128 "Parameter Length limited to 50 characters").
int CheckParameterName(const char* text);
