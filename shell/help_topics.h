#pragma once
// The help book as numbers: which topic each command opens, which popup text each command shows,
// and which page of the help folder holds each topic.
#include <string>
#include <vector>

constexpr int kContentsTopic = 1000;
constexpr int kOtherCommandTopic = 1246;

// The topic a command's help opens (kOtherCommandTopic for a command without one of its own).
int CommandHelpTopic(int command);
// The popup text number of a command; 0 when it has none.
int CommandPopupText(int command);

struct HelpPage {
    int topic;
    const char* file;   // in the help folder
    const char* title;
};
// Every topic the program opens, each with its page.
const std::vector<HelpPage>& HelpPages();
// The page of a topic; none when the topic has no page.
const HelpPage* FindHelpPage(int topic);
// Topics the dialogs' Help buttons open (each dialog passes its own).
const std::vector<int>& DialogHelpTopics();
// Every popup text number the commands use.
std::vector<int> PopupTextNumbers();
