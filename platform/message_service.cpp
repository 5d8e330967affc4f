/*
 * Routes every message box through one installed service pointer; with none installed, the message
 * goes to standard error and gets the answer that changes nothing. ScopedMessageCapture installs
 * itself when constructed and puts the previous service back when destroyed, so captures nest.
 */
#include "platform/message_service.h"

#include <cstdio>

namespace {
MessageService* g_service = nullptr;
}

// Only the buttons nibble decides: any set with Cancel gets Cancel, Yes/No gets No, anything else
// gets OK; e.g. kMsgYesNo|kMsgIconQuestion (0x24) masks to 0x04 and gives kAnswerNo.
int SafeDefaultAnswer(int flags) {
    switch (flags & kMsgButtonsMask) {
        case kMsgOkCancel:
        case kMsgYesNoCancel:
            return kAnswerCancel;
        case kMsgYesNo:
            return kAnswerNo;
        default:
            return kAnswerOk;
    }
}

void SetMessageService(MessageService* service) { g_service = service; }
MessageService* GetMessageService() { return g_service; }

int ShowMessage(const MessageRequest& request) {
    if (g_service) return g_service->Show(request);
    std::fprintf(stderr, "%s: %s%s%s\n", request.caption.c_str(), request.text.c_str(),
                 request.detail.empty() ? "" : " ", request.detail.c_str());
    return SafeDefaultAnswer(request.flags);
}

int ShowMessage(const std::string& text, const std::string& caption, int flags) {
    MessageRequest request;
    request.text = text;
    request.caption = caption;
    request.flags = flags;
    return ShowMessage(request);
}

ScopedMessageCapture::ScopedMessageCapture() : m_previous(GetMessageService()) { SetMessageService(this); }

ScopedMessageCapture::~ScopedMessageCapture() { SetMessageService(m_previous); }

int ScopedMessageCapture::Show(const MessageRequest& request) {
    m_messages.push_back(request);
    // The request is recorded before it is answered, so it shows in Messages() even when the
    // script is empty.
    if (m_script.empty()) return SafeDefaultAnswer(request.flags);
    const int answer = m_script.front();
    m_script.pop_front();
    return answer;
}

std::vector<std::string> ScopedMessageCapture::Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : m_messages) texts.push_back(m.text);
    return texts;
}
