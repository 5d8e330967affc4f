#pragma once
// Message boxes as a service: the program installs a window-backed implementation, tests
// install a capture that records every message and answers from a script.
#include <deque>
#include <string>
#include <vector>

// Buttons (low nibble) and icon (next nibble) of a message, combined with |.
enum MessageFlags : int {
    kMsgOk = 0x00,
    kMsgOkCancel = 0x01,
    kMsgYesNoCancel = 0x03,
    kMsgYesNo = 0x04,
    kMsgButtonsMask = 0x0F,
    kMsgIconError = 0x10,
    kMsgIconQuestion = 0x20,
    kMsgIconWarning = 0x30,
    kMsgIconInformation = 0x40,
    kMsgIconMask = 0xF0,
};

// What the user answered.
enum MessageAnswer : int {
    kAnswerOk = 1,
    kAnswerCancel = 2,
    kAnswerYes = 6,
    kAnswerNo = 7,
};

struct MessageRequest {
    std::string text;
    std::string caption;
    int flags = kMsgOk;
    // A second line shown under the text (the program's own message dialog has one).
    std::string detail;
    // Own text for the OK button ("Read Only", "Save As..."); empty keeps "OK".
    std::string okLabel;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual int Show(const MessageRequest& request) = 0;
};

// The answer a message gets when nobody can be asked: the choice that changes nothing.
int SafeDefaultAnswer(int flags);

// The installed service; with none installed, messages go to standard error and get the safe
// default answer.
void SetMessageService(MessageService* service);
MessageService* GetMessageService();

int ShowMessage(const MessageRequest& request);
int ShowMessage(const std::string& text, const std::string& caption, int flags = kMsgOk);

// Installs itself for its lifetime; records every message and answers from a script.
class ScopedMessageCapture : public MessageService {
public:
    ScopedMessageCapture();
    ~ScopedMessageCapture() override;
    ScopedMessageCapture(const ScopedMessageCapture&) = delete;
    ScopedMessageCapture& operator=(const ScopedMessageCapture&) = delete;

    int Show(const MessageRequest& request) override;
    // Answers given in turn; when the script runs out, the safe default answer.
    void Answer(int answer) { m_script.push_back(answer); }

    const std::vector<MessageRequest>& Messages() const { return m_messages; }
    // Texts of every message so far, for compact assertions.
    std::vector<std::string> Texts() const;
    void Clear() { m_messages.clear(); }

private:
    MessageService* m_previous;
    std::deque<int> m_script;
    std::vector<MessageRequest> m_messages;
};
